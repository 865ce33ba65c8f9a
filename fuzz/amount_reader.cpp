// The amount reader against the C library's correctly rounded conversion of
// the text it accepted: the same single-precision value to the bit, and the
// same bytes used up, read after read.
#include "console.h"
#include "reference.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::string text(reinterpret_cast<const char *>(data), size);
  console::input in;
  console::open_text(in, text.data(), text.size());
  std::size_t pos = 0;
  for (int reads = 0; reads < 1000; ++reads) {
    float got = 0.25f, want = 0.25f;
    bool found = console::read_amount(in, got);
    bool ref_found = ref::read_amount(text, pos, want);
    if (found != ref_found) std::abort();
    if (std::bit_cast<std::uint32_t>(got) != std::bit_cast<std::uint32_t>(want)) std::abort();
    if (std::size_t(in.pos - reinterpret_cast<const unsigned char *>(text.data())) != pos)
      std::abort();
    if (!found) break;
  }
  return 0;
}
