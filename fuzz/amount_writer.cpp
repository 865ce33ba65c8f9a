// The amount writer against an exact decimal expansion done on digit
// strings, for every single-precision value the fuzzer makes.
#include "internals.h"
#include "reference.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  for (std::size_t i = 0; i + 4 <= size; i += 4) {
    std::uint32_t bits;
    std::memcpy(&bits, data + i, 4);
    float v = std::bit_cast<float>(bits);
    char buf[console::amount_max];
    std::string got(buf, console::format_amount(buf, v));
    std::string want = ref::format_amount(v);
    if (got != want) {
      std::fprintf(stderr, "%08x: %s != %s\n", unsigned(bits), got.c_str(), want.c_str());
      std::abort();
    }
  }
  return 0;
}
