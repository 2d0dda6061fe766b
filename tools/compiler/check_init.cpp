/*
 * Judges the init file the way the browser's reader sees it. check_init decodes the bytes and
 * gives up with an error when even the record count is absent. Otherwise it compares the count
 * with the whole records present, then checks each loaded record's name field and category bits.
 * Messages are labelled with record_label. The loaded records are returned for the detail-file
 * check.
 */
#include "tools/compiler/check_init.h"

#include "formats/data_names.h"
#include "tools/compiler/page_items.h"

namespace bbsdir::tools {

namespace {

void check_count(const InitContents& init, const std::string& where, Diagnostics& diagnostics) {
  const std::string whole = std::to_string(init.whole_records);
  const std::string count = std::to_string(init.declared_count);
  const std::string loads = "; the browser loads the " + whole + " whole records present";
  // A negative count or a count above the whole records is an error. A count below them is only a
  // warning, because the extra records are ignored.
  if (init.declared_count < 0) {
    diagnostics.error(where, "the record count " + count + " is negative" + loads);
  } else if (init.declared_count > init.whole_records) {
    // For example, a count of 5 with 3 whole records reports 5 × kRecordSize bytes needed.
    diagnostics.error(where, "the record count " + count + " needs " +
                                 std::to_string(init.declared_count * kRecordSize) +
                                 " bytes of records, but the file holds " + whole +
                                 " whole records" + loads);
  } else if (init.declared_count < init.whole_records) {
    diagnostics.warning(where, "the file holds " + whole + " whole records but the count is " +
                                   count + "; the browser ignores the rest");
  }
  // Trailing bytes are reported separately, so this warning can come with any of the count
  // messages.
  if (init.trailing_bytes != 0)
    diagnostics.warning(where, "ends with " + std::to_string(init.trailing_bytes) +
                                   " bytes that make no whole record");
}

void check_name(RecordBytes bytes, const std::string& where, Diagnostics& diagnostics) {
  const NameField name = inspect_name_field(bytes);
  // The else-if gives each record at most one name message.
  if (!name.terminated) {
    diagnostics.error(where, "the name has no NUL in its 35 bytes; the browser shows its first 34");
  } else if (name.bytes_after_nul) {
    diagnostics.warning(where, "bytes after the name's NUL, which the browser ignores");
  }
}

void check_bits(const DirectoryRecord& record, const PageBits& offered, const std::string& where,
                Diagnostics& diagnostics) {
  const PageBits bits = {record.page0_bits, record.page1_bits, record.page2_bits};
  for (int page = 0; page < kSelectionPages; ++page) {
    for (int bit = 0; bit < 32; ++bit) {
      const std::uint32_t mask = 1u << bit;
      // A missing page was given all bits offered, so its records raise no warnings here.
      if ((bits[page] & mask) != 0 && (offered[page] & mask) == 0)
        diagnostics.warning(where, "page " + std::to_string(page) + " bit " + std::to_string(bit) +
                                       " is offered by no option of " + page_file_name(page));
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
  InitContents init = decode_init(bytes);
  // Fewer than 2 bytes leaves no count, so no record is read and the detail check receives
  // nothing.
  if (!init.has_count) {
    diagnostics.error(where, "the file is " + std::to_string(bytes.size()) +
                                 " bytes; the record count alone needs 2");
    return {};
  }
  check_count(init, where, diagnostics);
  // This loops over the records decode_init loaded, not over the declared count.
  for (int i = 0; i < static_cast<int>(init.records.size()); ++i) {
    const std::string record_where = where + ": " + record_label(i, init.records[i]);
    // The name is judged from the raw bytes of record i, where the NUL and the bytes after it can
    // still be seen.
    check_name(record_bytes(bytes, i), record_where, diagnostics);
    check_bits(init.records[i], offered, record_where, diagnostics);
  }
  return std::move(init.records);
}

}  // namespace bbsdir::tools
