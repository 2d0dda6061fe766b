// The directory file `init`: little-endian with no padding, a 16-bit signed
// count N, then N records of 47 bytes: a 35-byte NUL-terminated name, then
// page-1, page-2 and page-0 category bits, each an unsigned 32-bit number.
// A record's index in the file names its detail file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/data_file.h"
#include "formats/data_names.h"  // kMaxRecords

namespace bbsdir {

constexpr std::size_t kCountSize = 2;
constexpr std::size_t kRecordSize = 47;
constexpr std::size_t kNameFieldSize = 35;  // at most 34 characters and the NUL

struct DirectoryRecord {
  std::string name;
  std::uint32_t page1_bits = 0;
  std::uint32_t page2_bits = 0;
  std::uint32_t page0_bits = 0;
};

// The records a reader loaded, in file order; a record's index names its
// detail file.
struct DirectoryTable {
  std::vector<DirectoryRecord> records;
  int count() const { return static_cast<int>(records.size()); }
};

using RecordBytes = std::span<const std::uint8_t, kRecordSize>;

// Decodes one stored record. A name without its NUL keeps its first 34 characters.
DirectoryRecord decode_record(RecordBytes bytes);
std::array<std::uint8_t, kRecordSize> encode_record(const DirectoryRecord& record);
// The whole `init` file for these records: the count, then each record.
std::string encode_directory(const std::vector<DirectoryRecord>& records);

// How a record's 35-byte name field is filled.
struct NameField {
  bool terminated = true;        // a NUL within the field
  bool bytes_after_nul = false;  // non-zero bytes after the NUL, which nothing reads
};
NameField inspect_name_field(RecordBytes bytes);

// What an `init` file holds, and which records a reader takes from it. The
// count is trusted only as far as the file backs it: a negative count, or one
// larger than the whole records present, loads every whole record present (at
// most kMaxRecords); a file shorter than the count field loads none.
struct InitContents {
  std::vector<DirectoryRecord> records;  // the records loaded, in file order
  bool has_count = false;                // the file holds the 2-byte count
  int declared_count = 0;                // the count as stored (signed)
  std::size_t file_size = 0;
  long long whole_records = 0;     // whole records after the count
  std::size_t trailing_bytes = 0;  // bytes after the last whole record
};

// From the file's bytes.
InitContents decode_init(std::string_view bytes);

// Every whole record after the count, whatever the count says: what a file
// holds beyond what a reader loads, for tools that must keep it.
std::vector<DirectoryRecord> all_records_present(std::string_view bytes);

// The stored bytes of record `index` of an `init` file's bytes, which must hold it.
RecordBytes record_bytes(std::string_view bytes, int index);

// Reads `init` from the folder. Empty when it cannot be opened.
std::optional<InitContents> load_init(const DataDirectory& files);

}  // namespace bbsdir
