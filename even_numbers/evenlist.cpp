// evenlist: asks how many integers follow (0 to 99), reads them, and lists
// the even ones on one line, in the order typed.
#include "console.h"

#include <cstdint>

namespace {

const char *const manca = "era atteso un numero intero";

// Asks for the count until it lies in 0..99; false when an answer is missing,
// since the same unread text or the end of input would only come back.
bool leggi_quanti(std::int32_t &quanti) {
  for (;;) {
    console::say("inserisci un numero che deve essere compreso tra 0 e 99\n");
    if (!console::read_int(quanti)) return false;
    if (quanti > 99) console::say("il numero e' troppo elevato\n");
    if (quanti >= 0 && quanti <= 99) return true;
  }
}

// Reads up to quanti numbers; returns how many were given before one was
// missing.
std::int32_t leggi_numeri(std::int32_t numeri[], std::int32_t quanti) {
  for (std::int32_t i = 0; i < quanti; ++i) {
    console::say("inserisci un numero\n");
    if (!console::read_int(numeri[i])) return i;
  }
  return quanti;
}

// The listing stays on one line and is left open.
void stampa_pari(const std::int32_t numeri[], std::int32_t letti) {
  for (std::int32_t i = 0; i < letti; ++i) {
    if (numeri[i] % 2 == 0) {
      console::say(numeri[i], "  e' pari ");
    }
  }
}

} // namespace

int main() {
  console::start("evenlist");
  std::int32_t quanti = 0;
  std::int32_t numeri[100] = {};
  if (!leggi_quanti(quanti)) {
    console::complain(manca);
    return console::finish();
  }
  std::int32_t letti = leggi_numeri(numeri, quanti);
  if (letti < quanti) console::complain(manca);
  stampa_pari(numeri, letti);
  return console::finish();
}
