// scorecheck's whole dialogue on arbitrary input, handed over a few bytes at
// a time: it always ends, writes exactly the dialogue that the answers call
// for, and gives a verdict only on two answers that were given.
#include "dialogue.h"
#include "internals.h"
#include "memory.h"
#include "reference.h"
#include "texts.h"

#include <cstdint>
#include <cstdlib>

#define main scorecheck_main
#include "../match_result/scorecheck.cpp"
#undef main

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::string_view input;
  if (!memory::feed_fuzz(data, size, input)) return 0;
  int status = memory::run(scorecheck_main);

  std::string out = texts::score_prompts;
  std::string err;
  const std::string text = ref::answers(input);
  std::size_t pos = 0;
  std::int32_t a = 0, b = 0;
  bool got_a = ref::read_int(text, pos, a);
  bool got_b = ref::read_int(text, pos, b);
  if (got_a && got_b)
    out += a > b ? texts::casa : a < b ? texts::ospite : texts::pari;
  else
    err = texts::no_number("scorecheck");
  ref::check_run("scorecheck", status, out, err);
  return 0;
}
