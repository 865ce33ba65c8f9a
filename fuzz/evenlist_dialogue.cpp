// evenlist's whole dialogue on arbitrary input, handed over a few bytes at a
// time: it always ends, never repeats the count prompt on an answer that is
// not there, and lists only numbers that were given.
#include "dialogue.h"
#include "internals.h"
#include "memory.h"
#include "reference.h"
#include "texts.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#define main evenlist_main
#include "../even_numbers/evenlist.cpp"
#undef main

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::string_view input;
  if (!memory::feed_fuzz(data, size, input)) return 0;
  int status = memory::run(evenlist_main);

  // The model, from the dialogue's rules: the answers are the integers of
  // the input up to the first that is missing; the first in 0..99 is the
  // count, each above 99 before it brings the message, and each below 0 the
  // prompt alone; then come that many numbers, and the even ones, each equal
  // to twice its half truncated toward zero, are listed in order.
  std::vector<std::int32_t> answers;
  const std::string text = ref::answers(input);
  std::size_t pos = 0;
  for (std::int32_t v; ref::read_int(text, pos, v);) answers.push_back(v);
  std::string out, err;
  std::size_t next = 0;
  std::int64_t count = -1;
  bool missing = false; // an answer was wanted, and the input had no more
  while (count < 0) {
    out += texts::conta;
    if ((missing = next == answers.size())) break;
    std::int32_t a = answers[next++];
    if (a > 99) out += texts::troppo;
    if (0 <= a && a <= 99) count = a;
  }
  std::string listing;
  for (std::int64_t i = 0; i < count; ++i) {
    out += texts::chiedi;
    if ((missing = next == answers.size())) break;
    std::int32_t v = answers[next++];
    if (v == 2 * (v / 2)) listing += texts::listed(v);
  }
  if (missing) err = texts::no_number("evenlist");
  out += listing;
  ref::check_run("evenlist", status, out, err);
  return 0;
}
