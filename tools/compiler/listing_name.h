// boards.json, the boards' structured fields: import writes it into the
// source tree (tools/listing reads and writes its contents) and build copies
// it as it stands into the data folder, where the browser never reads it and
// export, diff and the web edition find it.
#pragma once

namespace bbsdir::tools {

inline constexpr const char* kListingFileName = "boards.json";

}  // namespace bbsdir::tools
