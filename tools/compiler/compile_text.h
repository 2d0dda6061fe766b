// Turns a readable text screen or detail text into its scrambled string
// file: each line one stored string, ended by the line-feed marker.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tools/base/diagnostics.h"
#include "tools/compiler/source_text.h"

namespace bbsdir::tools {

// `label` names the file in reports. Empty when a line is in error.
std::optional<std::string> compile_text_file(std::string_view text, const std::string& label,
                                             Diagnostics& diagnostics);

// The readable form of a text file's strings (and its unterminated end).
std::string render_text_file(const std::vector<SourceString>& strings);

// Reports a string whose stored form does not fit a buffer of `buffer_size`
// bytes (its NUL included). True when it fits.
bool check_stored_length(const SourceString& value, std::size_t buffer_size,
                         const std::string& where, Diagnostics& diagnostics);

// Checks the \z of line `index` of `count`: only the last string may leave the file unterminated.
bool check_unterminated(const SourceString& value, std::size_t index, std::size_t count,
                        const std::string& where, Diagnostics& diagnostics);

}  // namespace bbsdir::tools
