/*
 * Reads and writes the init table of boards and tests one record against the category choices.
 * decode_record and encode_record map a 47-byte record to and from DirectoryRecord at fixed
 * little-endian offsets; encode_directory puts a two-byte count before them; load_directory reads
 * the count, then decodes records block by block until the count or the file runs out.
 */
#include "formats/directory.h"

#include <algorithm>

namespace bbsdir {

namespace {

// Little-endian: bytes 01 02 03 04 give 0x04030201.
std::uint32_t read_u32(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

void write_u32(std::uint8_t* bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The three bit fields follow the 35-byte name directly; the last ends at byte 47, the record's
// size.
constexpr std::size_t kPage1Offset = 35;
constexpr std::size_t kPage2Offset = 39;
constexpr std::size_t kPage0Offset = 43;

// Reads up to `size` bytes; fewer only at the end of the file.
std::size_t read_bytes(DataFile& file, std::uint8_t* out, std::size_t size) {
  return file.read(out, size);
}

}  // namespace

DirectoryRecord decode_record(std::span<const std::uint8_t, kRecordSize> bytes) {
  DirectoryRecord record;
  const auto* name = bytes.data();
  // The search stops before the field's last byte, so a name lacking its NUL keeps 34 bytes and
  // byte 34 is never read as name.
  const auto* end = std::find(name, name + kNameFieldSize - 1, 0);
  record.name.assign(name, end);
  record.page1_bits = read_u32(bytes.data() + kPage1Offset);
  record.page2_bits = read_u32(bytes.data() + kPage2Offset);
  record.page0_bits = read_u32(bytes.data() + kPage0Offset);
  return record;
}

std::array<std::uint8_t, kRecordSize> encode_record(const DirectoryRecord& record) {
  // Zero-filled, so a short name is padded with NULs and byte 34 stays 0 even for a name cut to 34
  // characters.
  std::array<std::uint8_t, kRecordSize> bytes{};
  const std::size_t length = std::min(record.name.size(), kNameFieldSize - 1);
  std::copy_n(record.name.begin(), length, bytes.begin());
  write_u32(bytes.data() + kPage1Offset, record.page1_bits);
  write_u32(bytes.data() + kPage2Offset, record.page2_bits);
  write_u32(bytes.data() + kPage0Offset, record.page0_bits);
  return bytes;
}

std::string encode_directory(const std::vector<DirectoryRecord>& records) {
  std::string bytes;
  const auto count = static_cast<std::uint16_t>(records.size());
  // Low byte first: 300 records give 0x2C then 0x01.
  bytes.push_back(static_cast<char>(count & 0xFF));
  bytes.push_back(static_cast<char>(count >> 8));
  for (const DirectoryRecord& record : records) {
    const auto encoded = encode_record(record);
    bytes.append(encoded.begin(), encoded.end());
  }
  return bytes;
}

std::optional<DirectoryTable> load_directory(const DataDirectory& files) {
  std::optional<DataFile> file = files.open("init");
  if (!file) return std::nullopt;
  DirectoryTable table;
  std::uint8_t count_bytes[2];
  if (read_bytes(*file, count_bytes, 2) < 2) return table;
  // Sign-extended from 16 bits: bytes FF FF give -1.
  const auto count = static_cast<std::int16_t>(count_bytes[0] | count_bytes[1] << 8);
  // A negative count is no count at all: the whole records present are loaded.
  const int wanted = count < 0 ? kMaxRecords : count;
  if (count > 0) table.records.reserve(static_cast<std::size_t>(count));
  // Records are read a block at a time; a cut record at the end is dropped.
  constexpr int kBlockRecords = 512;
  std::vector<std::uint8_t> block(kBlockRecords * kRecordSize);
  // A count of 1000 asks for 512 records, then 488; a short read decodes only its whole records
  // and ends the loop, and a count of 0 reads nothing.
  while (table.count() < wanted) {
    const std::size_t asked =
        static_cast<std::size_t>(std::min(kBlockRecords, wanted - table.count())) * kRecordSize;
    const std::size_t got = read_bytes(*file, block.data(), asked);
    for (std::size_t at = 0; at + kRecordSize <= got; at += kRecordSize) {
      table.records.push_back(decode_record(
          std::span<const std::uint8_t, kRecordSize>(block.data() + at, kRecordSize)));
    }
    if (got < asked) break;
  }
  return table;
}

bool matches(const DirectoryRecord& record, const Criteria& criteria) {
  const auto& wanted = criteria.wanted;
  // Evaluated without early exits: on a large table the branches would
  // mispredict more than the few extra operations cost.
  bool selected = (wanted[1] | wanted[2]) == 0 ||
                  ((record.page1_bits & wanted[1]) | (record.page2_bits & wanted[2])) != 0;
  const std::uint32_t page0_met = record.page0_bits & wanted[0];
  for (std::uint32_t group : kPage0Groups) {
    // Example: wanted[0] of 0x201 chooses from groups 0x1FF and 0x200; page-0 bits 0x1 meet the
    // first but not the second, so the record is not selected. Chosen bits 26-31 lie in no group
    // and change nothing.
    selected &= (wanted[0] & group) == 0 || (page0_met & group) != 0;
  }
  return selected;
}

}  // namespace bbsdir
