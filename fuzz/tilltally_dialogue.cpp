// tilltally's whole dialogue on arbitrary input, handed over a few bytes at a
// time: 60 prompts, one amount from each answer line, the rest of the line
// thrown away up to its LF, CR or CR LF, and a report of single-precision sums written as the
// reference writes them.
#include "dialogue.h"
#include "internals.h"
#include "memory.h"
#include "reference.h"
#include "texts.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#define main tilltally_main
#include "../store_takings/tilltally.cpp"
#undef main

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::string_view input;
  if (!memory::feed_fuzz(data, size, input)) return 0;
  std::memset(incassi, 0, sizeof incassi); // static storage starts at zero in every run
  std::memset(incassi_giornalieri, 0, sizeof incassi_giornalieri);
  int status = memory::run(tilltally_main);

  std::string out;
  float amounts[60] = {};
  const std::string text = ref::answers(input);
  std::size_t pos = 0;
  for (int i = 0; i < 60; ++i) {
    out += texts::till_prompt(i % 10 + 1, i / 10 + 1);
    ref::read_amount(text, pos, amounts[i]);
    std::size_t end = text.find_first_of("\r\n", pos); // a line ends at LF, CR or CR LF
    pos = end == text.npos ? text.size() : end + 1;
    if (end != text.npos && text.compare(end, 2, "\r\n") == 0) ++pos;
  }
  float total = 0;
  for (int d = 0; d < 6; ++d) {
    float day = 0;
    for (int r = 0; r < 10; ++r) day = day + amounts[d * 10 + r];
    out += texts::till_day(d + 1, ref::format_amount(day));
    total = total + day;
  }
  out += texts::till_totals(ref::format_amount(total / 6), ref::format_amount(total));
  ref::check_run("tilltally", status, out, "");
  return 0;
}
