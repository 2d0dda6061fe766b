/*
 * Checks the init file, a signed 16-bit little-endian record count followed by fixed-size records,
 * and decodes the records the browser loads. records_loaded first settles how many load. Each of
 * those is then decoded, and its name field and page bits are checked. Problems the browser
 * tolerates are warnings; problems that change what it loads are errors.
 */
#include "tools/check_init.h"

#include <algorithm>
#include <array>

#include "tools/data_names.h"
#include "tools/page_items.h"

namespace bbsdir::tools {

namespace {

constexpr std::size_t kCountSize = 2;

// How many records the browser loads (see load_directory): the count when
// the file backs it, else every whole record present.
int records_loaded(int count, int whole, const std::string& where, Diagnostics& diagnostics) {
  const std::string loads =
      "; the browser loads the " + std::to_string(whole) + " whole records present";
  if (count < 0) {
    diagnostics.error(where, "the record count " + std::to_string(count) + " is negative" + loads);
    return whole;
  }
  // A count of 5 with 3 whole records is an error and loads 3. A count of 2 with 3 whole records
  // is a warning and loads 2.
  if (count > whole) {
    diagnostics.error(where, "the record count " + std::to_string(count) + " needs " +
                                 std::to_string(count * kRecordSize) +
                                 " bytes of records, but the file holds " + std::to_string(whole) +
                                 " whole records" + loads);
    return whole;
  }
  if (count < whole)
    diagnostics.warning(where, "the file holds " + std::to_string(whole) +
                                   " whole records but the count is " + std::to_string(count) +
                                   "; the browser ignores the rest");
  return count;
}

void check_name(std::span<const std::uint8_t, kRecordSize> bytes, const std::string& where,
                Diagnostics& diagnostics) {
  const auto* end = bytes.data() + kNameFieldSize;
  // Only the first kNameFieldSize bytes hold the name. A missing NUL is an error, but stray
  // non-zero bytes after the NUL are only a warning, since they are never read.
  const auto* nul = std::find(bytes.data(), end, 0);
  if (nul == end) {
    diagnostics.error(where, "the name has no NUL in its 35 bytes; the browser shows its first 34");
  } else if (std::any_of(nul, end, [](std::uint8_t byte) { return byte != 0; })) {
    diagnostics.warning(where, "bytes after the name's NUL, which the browser ignores");
  }
}

void check_bits(const DirectoryRecord& record, const PageBits& offered, const std::string& where,
                Diagnostics& diagnostics) {
  // The three masks are gathered into PageBits so one loop can index them by page. Each set bit
  // that no option of its page offers gives its own warning.
  const PageBits bits = {record.page0_bits, record.page1_bits, record.page2_bits};
  for (int page = 0; page < kPages; ++page) {
    for (int bit = 0; bit < 32; ++bit) {
      const std::uint32_t mask = 1u << bit;
      if ((bits[page] & mask) != 0 && (offered[page] & mask) == 0)
        diagnostics.warning(where, "page " + std::to_string(page) + " bit " + std::to_string(bit) +
                                       " is offered by no option of " + page_name(page));
    }
  }
}

}  // namespace

std::string record_label(int index, const DirectoryRecord& record) {
  return "record " + std::to_string(index) + " (" + readable(record.name) + ")";
}

std::vector<DirectoryRecord> check_init(const std::string& bytes, const PageBits& offered,
                                        Diagnostics& diagnostics) {
  const std::string where(kInitName);
  if (bytes.size() < kCountSize) {
    diagnostics.error(where, "the file is " + std::to_string(bytes.size()) +
                                 " bytes; the record count alone needs 2");
    return {};
  }
  // Bytes 0xFF 0xFF give -1, which records_loaded reports as negative and replaces with the
  // whole-record count.
  const auto count = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[0]) |
                                               (static_cast<std::uint8_t>(bytes[1]) << 8));
  const std::size_t record_bytes = bytes.size() - kCountSize;
  // A trailing fragment shorter than a record is warned about below but never decoded.
  const int whole = static_cast<int>(record_bytes / kRecordSize);
  const int loaded = records_loaded(count, whole, where, diagnostics);
  if (const std::size_t leftover = record_bytes % kRecordSize; leftover != 0)
    diagnostics.warning(
        where, "ends with " + std::to_string(leftover) + " bytes that make no whole record");

  std::vector<DirectoryRecord> records;
  for (int i = 0; i < loaded; ++i) {
    std::array<std::uint8_t, kRecordSize> field;
    // Record i starts at kCountSize + i * kRecordSize. Because loaded never exceeds whole, every
    // copy stays inside bytes.
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(kCountSize + i * kRecordSize),
                kRecordSize, field.begin());
    records.push_back(decode_record(field));
    const std::string record_where = where + ": " + record_label(i, records.back());
    check_name(field, record_where, diagnostics);
    check_bits(records.back(), offered, record_where, diagnostics);
  }
  return records;
}

}  // namespace bbsdir::tools
