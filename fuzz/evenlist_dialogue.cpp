// evenlist's whole dialogue on arbitrary input, handed over a few bytes at a
// time: it always ends, never repeats the count prompt on an answer that is
// not there, and lists only numbers that were given.
#include "console.h"
#include "dialogue.h"
#include "memory.h"
#include "reference.h"

#include <cstdint>
#include <cstdlib>

#define main evenlist_main
#include "../even_numbers/evenlist.cpp"
#undef main

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::string_view text;
  if (!memory::feed_fuzz(data, size, text)) return 0;
  int status = memory::run(evenlist_main);

  const std::string missing = "evenlist: era atteso un numero intero\n";
  std::string out, err;
  std::size_t pos = ref::first_answer(text);
  std::int32_t count = 0;
  bool have_count;
  for (;;) {
    out += "inserisci un numero che deve essere compreso tra 0 e 99\n";
    have_count = ref::read_int(text, pos, count);
    if (!have_count) break;
    if (count > 99) out += "il numero e' troppo elevato\n";
    if (count >= 0 && count <= 99) break;
  }
  std::string listing;
  if (!have_count) err = missing;
  for (std::int32_t i = 0; have_count && i < count; ++i) {
    out += "inserisci un numero\n";
    std::int32_t v;
    if (!ref::read_int(text, pos, v)) {
      err = missing;
      break;
    }
    if (v % 2 == 0) listing += std::to_string(v) + "  e' pari ";
  }
  out += listing;
  ref::check_run("evenlist", status, out, err);
  return 0;
}
