// The platform calls of the console library. Only sys_*.cpp implements them,
// so that a port touches one file.
#pragma once

#include <cstddef>

namespace console::sys {

// Readies fd for reading answers; true when it is a terminal.
bool open_input(int fd);
// Bytes read, 0 at the end of input, -1 on an error.
long read(int fd, void *buf, std::size_t len);
// Writes all of buf; on failure returns false with the reason in err.
bool write(int fd, const void *buf, std::size_t len, int &err);
bool close(int fd, int &err);
const char *describe(int err);

} // namespace console::sys
