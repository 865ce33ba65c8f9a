// tilltally: asks for a store's takings in each of its 10 departments on each
// of 6 days, then writes each day's total, the mean daily takings and the
// grand total. Every sum is single precision, built one term at a time, and
// each result is rounded to single precision before it is used again.
#include "console.h"

#include <cstdint>

namespace {

float incassi[6][10];         // [day][department]; filled by inserisci_incassi
float incassi_giornalieri[6]; // [day]; filled by calcola_giornalieri

void inserisci_incassi() {
  for (std::int32_t giorno = 1; giorno <= 6; ++giorno) {
    for (std::int32_t reparto = 1; reparto <= 10; ++reparto) {
      console::say("Inserisci l'incasso del reparto ", reparto, " del ", giorno, " giorno\n\n");
      // A missing answer stores nothing: the amount stays 0.
      (void)console::read_amount(incassi[giorno - 1][reparto - 1]);
      console::skip_line();
    }
  }
}

void calcola_giornalieri() {
  for (std::int32_t giorno = 1; giorno <= 6; ++giorno) {
    for (std::int32_t reparto = 1; reparto <= 10; ++reparto)
      incassi_giornalieri[giorno - 1] = console::round_to_float(incassi_giornalieri[giorno - 1] +
                                                                incassi[giorno - 1][reparto - 1]);
    console::say("Gli incassi giornalieri del giorno ", giorno, "\n\n\n e' ",
                 incassi_giornalieri[giorno - 1], "\n\n\n");
  }
}

float somma_giornalieri() {
  float somma = 0;
  for (std::int32_t giorno = 1; giorno <= 6; ++giorno)
    somma = console::round_to_float(somma + incassi_giornalieri[giorno - 1]);
  return somma;
}

// The mean per day: the grand total over the 6 days.
float media_totale() { return console::round_to_float(somma_giornalieri() / 6); }

float calcolo_totale() { return somma_giornalieri(); }

void stampa_totali(float media, float totale) {
  console::say("\n");
  console::say("La media totale e' ", media, " \n");
  console::say("\n");
  console::say("Il calcolo totale e'", totale, "\n");
}

} // namespace

int main() {
  console::start("tilltally");
  inserisci_incassi();
  calcola_giornalieri();
  float media = media_totale();
  float totale = calcolo_totale();
  stampa_totali(media, totale);
  return console::finish();
}
