// The directory of boards (the binary file `init`) and the user's category
// choices. `init` is little-endian with no padding: a 16-bit signed count N,
// then N records of 47 bytes: a 35-byte NUL-terminated name, then page-1,
// page-2 and page-0 category bits, each an unsigned 32-bit number.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/data_file.h"

namespace bbsdir {

constexpr std::size_t kRecordSize = 47;
constexpr std::size_t kNameFieldSize = 35;  // at most 34 characters and the NUL
constexpr int kMaxRecords = 32767;          // the largest count the 16-bit field holds

struct DirectoryRecord {
  std::string name;
  std::uint32_t page1_bits = 0;
  std::uint32_t page2_bits = 0;
  std::uint32_t page0_bits = 0;
};

struct DirectoryTable {
  std::vector<DirectoryRecord> records;
  int count() const { return static_cast<int>(records.size()); }
};

// wanted[p] holds the categories chosen on selection page p; 0 chooses nothing.
struct Criteria {
  std::array<std::uint32_t, 3> wanted{};
};

// The six groups of page 0's bits; bits 26-31 belong to none.
constexpr std::array<std::uint32_t, 6> kPage0Groups = {0x000001FF, 0x00000200, 0x00007C00,
                                                       0x00078000, 0x00080000, 0x03F00000};

// Decodes one stored record. A name without its NUL keeps its first 34 characters.
DirectoryRecord decode_record(std::span<const std::uint8_t, kRecordSize> bytes);
std::array<std::uint8_t, kRecordSize> encode_record(const DirectoryRecord& record);
// The whole `init` file for these records: the count, then each record.
std::string encode_directory(const std::vector<DirectoryRecord>& records);

// Reads `init`. Empty when it cannot be opened. The count is trusted only as
// far as the file backs it: a negative count, or one larger than the whole
// records present, loads every whole record present; a file shorter than the
// count field loads none.
std::optional<DirectoryTable> load_directory(const DataDirectory& files);

// True when the record belongs to the selection: on pages 1 and 2 together it
// needs one chosen category (when any is chosen there); on page 0 it needs one
// chosen category of every group in which any is chosen.
bool matches(const DirectoryRecord& record, const Criteria& criteria);

}  // namespace bbsdir
