// scorecheck: asks for the goals of the home and the away team of one
// football match and says who won, or that the match was drawn.
#include "console.h"

#include <cstdint>

namespace {

// One line: home team ahead, away team ahead, or level, tested in that order.
void stampa_risultato(std::int32_t rsq1, std::int32_t rsq2) {
  if (rsq1 > rsq2)
    console::say("vince la squadra di casa\n");
  else if (rsq1 < rsq2)
    console::say("vince la squarda ospite\n");
  else
    console::say("le due squadre sono pari\n");
}

} // namespace

int main() {
  console::start("scorecheck");
  std::int32_t rsq1 = 0, rsq2 = 0;
  console::say("inserisci le reti della squarda in casa\n");
  bool letto1 = console::read_int(rsq1);
  console::say("inserisci le reti della squadra ospite\n");
  bool letto2 = console::read_int(rsq2);
  // Without both answers there is no score to compare.
  if (letto1 && letto2)
    stampa_risultato(rsq1, rsq2);
  else
    console::complain("era atteso un numero intero");
  return console::finish();
}
