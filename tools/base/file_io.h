// Whole files in and bytes out, the toolkit's one way of each.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace bbsdir::tools {

// Writes every byte to `fd`, going on after a signal interrupts the write.
// False on an error (errno says which).
bool write_all(int fd, std::string_view bytes);

// A file's bytes, read whole; empty when it cannot be opened or read (not a
// regular file, missing, unreadable), with the reason in `error` if given.
std::optional<std::string> read_whole_file(const std::filesystem::path& path,
                                           std::string* error = nullptr);

}  // namespace bbsdir::tools
