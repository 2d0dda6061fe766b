// Text from data, made safe to print in a message: a list, a data file or a
// board may hold any bytes, and a control character printed raw would act
// on the user's terminal (retitle it, clear it, change its colours). Every
// message a command prints shows such characters escaped instead.
#pragma once

#include <string>
#include <string_view>

namespace bbsdir::tools {

// `text` with control characters written out: ESC as \e, the other C0
// controls and DEL as \xNN, C1 controls (U+0080-U+009F) as \uNNNN, and a
// byte that begins no UTF-8 character as \xNN. Everything else, printable
// UTF-8 included, is kept as it is.
std::string shown(std::string_view text);

}  // namespace bbsdir::tools
