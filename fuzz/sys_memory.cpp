// The console's platform calls, over memory.
#include "../console/sys.h"
#include "memory.h"

#include <cstring>

namespace {

std::string_view in;
std::size_t chunk_size = 1;
std::string out, err;

} // namespace

namespace memory {

void feed(std::string_view input, std::size_t chunk) {
  in = input;
  chunk_size = chunk;
  out.clear();
  err.clear();
}

bool feed_fuzz(const unsigned char *data, std::size_t size, std::string_view &input) {
  if (size == 0) return false;
  input = std::string_view(reinterpret_cast<const char *>(data) + 1, size - 1);
  feed(input, data[0] % 16 + 1);
  return true;
}

const std::string &output() { return out; }
const std::string &errors() { return err; }

} // namespace memory

namespace console::sys {

bool open_input(int) { return false; }

long read(int, void *buf, std::size_t len) {
  std::size_t n = len < chunk_size ? len : chunk_size;
  if (n > in.size()) n = in.size();
  std::memcpy(buf, in.data(), n);
  in.remove_prefix(n);
  return long(n);
}

bool write(int fd, const void *buf, std::size_t len, int &) {
  (fd == 2 ? err : out).append(static_cast<const char *>(buf), len);
  return true;
}

bool close(int, int &) { return true; }

const char *describe(int) { return "?"; }

} // namespace console::sys
