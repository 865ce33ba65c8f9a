// The amount reader against the C library's correctly rounded conversion of
// the text it accepted: the same single-precision value to the bit, and the
// same bytes used up, read after read.
#include "internals.h"
#include "reference.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::string text(reinterpret_cast<const char *>(data), size);
  ref::in_lockstep<float>(
      text, [](console::input &in, float &v) { return console::read_amount(in, v); },
      ref::read_amount);
  return 0;
}
