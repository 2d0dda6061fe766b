/*
 * Encodes and decodes the init table of boards and reports how a file's size bears out its
 * declared count. fill_sizes works out from the size alone whether the count is present, how many
 * whole records follow and what bytes are left over; records_to_load then caps the declared count
 * by what that size backs. decode_init works over bytes already in memory and load_init reads the
 * file block by block, both in that order; all_records_present ignores the count.
 */
#include "formats/init_file.h"

#include <algorithm>

#include "formats/data_names.h"

namespace bbsdir {

namespace {

std::uint32_t read_u32(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

void write_u32(std::uint8_t* bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

constexpr std::size_t kPage1Offset = 35;
constexpr std::size_t kPage2Offset = 39;
constexpr std::size_t kPage0Offset = 43;

// How many records a reader takes: the count when the file backs it, else
// every whole record present.
int records_to_load(int declared_count, long long whole_records) {
  const long long present = std::min<long long>(whole_records, kMaxRecords);
  if (declared_count < 0) return static_cast<int>(present);
  return static_cast<int>(std::min<long long>(declared_count, present));
}

void fill_sizes(InitContents& contents, std::size_t file_size) {
  contents.file_size = file_size;
  // Too short to hold the count: has_count is not set and no records or trailing bytes are worked
  // out.
  if (file_size < kCountSize) return;
  contents.has_count = true;
  const std::size_t record_bytes = file_size - kCountSize;
  // A size of kCountSize + 2*47 + 5 bytes gives 2 whole records and 5 trailing bytes.
  contents.whole_records = static_cast<long long>(record_bytes / kRecordSize);
  contents.trailing_bytes = record_bytes % kRecordSize;
}

int decode_count(const std::uint8_t* bytes) {
  // Sign-extended from 16 bits: bytes 00 80 give -32768, FF 7F give 32767.
  return static_cast<std::int16_t>(bytes[0] | bytes[1] << 8);
}

}  // namespace

DirectoryRecord decode_record(RecordBytes bytes) {
  DirectoryRecord record;
  const auto* name = bytes.data();
  // Only the first 34 bytes are searched, so a name lacking its NUL keeps 34 and the field's last
  // byte never becomes name.
  const auto* end = std::find(name, name + kNameFieldSize - 1, 0);
  record.name.assign(name, end);
  record.page1_bits = read_u32(bytes.data() + kPage1Offset);
  record.page2_bits = read_u32(bytes.data() + kPage2Offset);
  record.page0_bits = read_u32(bytes.data() + kPage0Offset);
  return record;
}

std::array<std::uint8_t, kRecordSize> encode_record(const DirectoryRecord& record) {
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
  bytes.push_back(static_cast<char>(count & 0xFF));
  bytes.push_back(static_cast<char>(count >> 8));
  for (const DirectoryRecord& record : records) {
    const auto encoded = encode_record(record);
    bytes.append(encoded.begin(), encoded.end());
  }
  return bytes;
}

NameField inspect_name_field(RecordBytes bytes) {
  const auto* end = bytes.data() + kNameFieldSize;
  // Unlike decode_record, all 35 bytes are searched; bytes_after_nul flags any nonzero byte
  // between the NUL and the field's end.
  const auto* nul = std::find(bytes.data(), end, 0);
  NameField field;
  field.terminated = nul != end;
  field.bytes_after_nul =
      field.terminated && std::any_of(nul, end, [](std::uint8_t byte) { return byte != 0; });
  return field;
}

InitContents decode_init(std::string_view bytes) {
  InitContents contents;
  fill_sizes(contents, bytes.size());
  if (!contents.has_count) return contents;
  contents.declared_count = decode_count(reinterpret_cast<const std::uint8_t*>(bytes.data()));
  // loaded never exceeds whole_records, so each span record_bytes returns lies within bytes.
  const int loaded = records_to_load(contents.declared_count, contents.whole_records);
  contents.records.reserve(static_cast<std::size_t>(loaded));
  for (int i = 0; i < loaded; ++i)
    contents.records.push_back(decode_record(record_bytes(bytes, i)));
  return contents;
}

std::vector<DirectoryRecord> all_records_present(std::string_view bytes) {
  std::vector<DirectoryRecord> records;
  // Every whole record after the count field, past the declared count and the kMaxRecords cap;
  // input holding no whole record gives none.
  for (std::size_t at = kCountSize; at + kRecordSize <= bytes.size(); at += kRecordSize)
    records.push_back(decode_record(
        RecordBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()) + at, kRecordSize)));
  return records;
}

RecordBytes record_bytes(std::string_view bytes, int index) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  // The caller keeps index below the whole records present; index 2 starts at byte kCountSize +
  // 94.
  return RecordBytes(data + kCountSize + static_cast<std::size_t>(index) * kRecordSize,
                     kRecordSize);
}

std::optional<InitContents> load_init(const DataDirectory& files) {
  std::optional<DataFile> file = files.open(kInitName);
  if (!file) return std::nullopt;
  InitContents contents;
  // The size, not the count, bounds how many records are read; a size that cannot be told reads as
  // 0 and leaves no count.
  fill_sizes(contents, file->size());
  std::uint8_t count_bytes[kCountSize];
  if (!contents.has_count || file->read(count_bytes, kCountSize) < kCountSize) return contents;
  contents.declared_count = decode_count(count_bytes);
  const int wanted = records_to_load(contents.declared_count, contents.whole_records);
  contents.records.reserve(static_cast<std::size_t>(wanted));
  // Records are read a block at a time; a record cut short by a file that
  // shrank while it was read is dropped.
  constexpr int kBlockRecords = 512;
  std::vector<std::uint8_t> block(kBlockRecords * kRecordSize);
  // At most 512 records per read; a short read keeps its whole records and ends the loop, and a
  // file grown since its size was taken is read only to that size.
  while (static_cast<int>(contents.records.size()) < wanted) {
    const int left = wanted - static_cast<int>(contents.records.size());
    const std::size_t asked = static_cast<std::size_t>(std::min(kBlockRecords, left)) * kRecordSize;
    const std::size_t got = file->read(block.data(), asked);
    for (std::size_t at = 0; at + kRecordSize <= got; at += kRecordSize)
      contents.records.push_back(decode_record(RecordBytes(block.data() + at, kRecordSize)));
    if (got < asked) break;
  }
  return contents;
}

}  // namespace bbsdir
