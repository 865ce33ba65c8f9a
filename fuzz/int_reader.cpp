// The integer reader against a 64-bit reference reduced modulo 2^32: the
// same values, found or not, and the same bytes used up, read after read.
#include "internals.h"
#include "reference.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::string text(reinterpret_cast<const char *>(data), size);
  ref::in_lockstep<std::int32_t>(
      text, [](console::input &in, std::int32_t &v) { return console::read_int(in, v); },
      ref::read_int);
  return 0;
}
