// The integer reader against a 64-bit reference reduced modulo 2^32: the
// same values, found or not, and the same bytes used up, read after read.
#include "console.h"
#include "reference.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::string text(reinterpret_cast<const char *>(data), size);
  console::input in;
  console::open_text(in, text.data(), text.size());
  std::size_t pos = 0;
  for (int reads = 0; reads < 1000; ++reads) {
    std::int32_t got = 12345, want = 12345;
    bool found = console::read_int(in, got);
    bool ref_found = ref::read_int(text, pos, want);
    if (found != ref_found || got != want) std::abort();
    if (std::size_t(in.pos - reinterpret_cast<const unsigned char *>(text.data())) != pos)
      std::abort();
    if (!found) break; // what stopped it stops every later read too
  }
  return 0;
}
