// The loader of `init`: whatever the count field claims, it loads exactly the
// whole records the file backs (all of them for a negative count, never more
// than 32,767), each decoded the same as on its own; and matching any
// criteria against them stays quiet. The input is the file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "formats/criteria.h"
#include "formats/init_file.h"
#include "fuzz_support.h"

using namespace bbsdir;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ScratchFolder& folder = fuzz::ScratchFolder::get();
  folder.write("init", std::string_view(reinterpret_cast<const char*>(data), size));
  const std::optional<InitContents> table = load_init(DataDirectory(folder.path()));
  FUZZ_CHECK(table.has_value(), "an existing init does not load");
  // The toolkit's decoder of the same bytes finds the same.
  const InitContents decoded =
      decode_init(std::string_view(reinterpret_cast<const char*>(data), size));
  FUZZ_CHECK(decoded.records.size() == table->records.size() &&
                 decoded.whole_records == table->whole_records &&
                 decoded.trailing_bytes == table->trailing_bytes &&
                 decoded.declared_count == table->declared_count,
             "the file reader and the byte decoder disagree");

  std::size_t expected = 0;
  if (size >= 2) {
    const auto count = static_cast<std::int16_t>(data[0] | data[1] << 8);
    const std::size_t whole = (size - 2) / kRecordSize;
    expected = count < 0 ? std::min<std::size_t>(whole, kMaxRecords)
                         : std::min<std::size_t>(whole, static_cast<std::size_t>(count));
  }
  FUZZ_CHECK(table->records.size() == expected, "loaded " + std::to_string(table->records.size()) +
                                                    " records, expected " +
                                                    std::to_string(expected));

  Criteria criteria;
  for (std::size_t i = 0; i < table->records.size(); ++i) {
    const DirectoryRecord& record = table->records[i];
    const std::span<const std::uint8_t, kRecordSize> bytes(data + 2 + i * kRecordSize, kRecordSize);
    FUZZ_CHECK(record.name.size() < kNameFieldSize, "name longer than its field");
    FUZZ_CHECK(record.name.find('\0') == std::string::npos, "NUL inside a name");
    const DirectoryRecord alone = decode_record(bytes);
    FUZZ_CHECK(alone.name == record.name && alone.page0_bits == record.page0_bits &&
                   alone.page1_bits == record.page1_bits && alone.page2_bits == record.page2_bits,
               "record decoded differently in the file");
    // Round trip: encoding the decoded record and decoding again changes nothing.
    const auto again = decode_record(encode_record(record));
    FUZZ_CHECK(again.name == record.name && again.page0_bits == record.page0_bits,
               "encode and decode disagree");
    // Every record's own categories, chosen on all pages, select it.
    criteria.wanted = {record.page0_bits, record.page1_bits, record.page2_bits};
    FUZZ_CHECK(matches(record, criteria), "a record does not match its own categories");
  }
  return 0;
}
