// Bytes out to the terminal or a pipe, all of them: the one loop the
// terminal front end and its guard share. Safe in a signal handler: it calls
// write(2) and reads errno, nothing else.
#pragma once

#include <string_view>

namespace bbsdir {

// Writes every byte to `fd`, going on after a signal interrupts the write.
// False when the other end is gone or writing fails; errno is left as
// write(2) set it.
bool write_all(int fd, std::string_view bytes);

}  // namespace bbsdir
