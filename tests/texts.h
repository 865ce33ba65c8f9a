// The dialogue's texts as the tests expect them, each written out once, here,
// apart from the programs' sources, so that a change to a program's text shows
// up as a failing test: the transcripts, the terminal tests and the fuzz
// models all build what they expect from these.
#pragma once

#include <array>
#include <string>

namespace texts {

// scorecheck
inline const std::string casa_prompt = "inserisci le reti della squarda in casa\n";
inline const std::string ospite_prompt = "inserisci le reti della squadra ospite\n";
inline const std::string score_prompts = casa_prompt + ospite_prompt;
inline const std::string casa = "vince la squadra di casa\n";
inline const std::string ospite = "vince la squarda ospite\n";
inline const std::string pari = "le due squadre sono pari\n";

// tilltally
inline std::string till_prompt(int reparto, int giorno) {
  return "Inserisci l'incasso del reparto " + std::to_string(reparto) + " del " +
         std::to_string(giorno) + " giorno\n\n";
}
// The first n of the 60 prompts, ten departments a day.
inline std::string till_prompts(int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += till_prompt(i % 10 + 1, i / 10 + 1);
  return r;
}
inline std::string till_day(int giorno, const std::string &total) {
  return "Gli incassi giornalieri del giorno " + std::to_string(giorno) + "\n\n\n e' " + total +
         "\n\n\n";
}
inline std::string till_totals(const std::string &media, const std::string &totale) {
  return "\nLa media totale e' " + media + " \n\nIl calcolo totale e'" + totale + "\n";
}
inline std::string till_report(const std::array<std::string, 6> &days, const std::string &media,
                               const std::string &totale) {
  std::string r;
  for (int d = 0; d < 6; ++d) r += till_day(d + 1, days[std::size_t(d)]);
  return r + till_totals(media, totale);
}

// evenlist
inline const std::string conta = "inserisci un numero che deve essere compreso tra 0 e 99\n";
inline const std::string troppo = "il numero e' troppo elevato\n";
inline const std::string chiedi = "inserisci un numero\n";
inline std::string listed(long long v) { return std::to_string(v) + "  e' pari "; }

// The messages on standard error, each naming its program.
inline std::string no_number(const std::string &program) {
  return program + ": era atteso un numero intero\n";
}
inline std::string read_error(const std::string &program, const std::string &reason) {
  return program + ": errore di lettura: " + reason + "\n";
}
inline std::string write_error(const std::string &program, const std::string &reason) {
  return program + ": errore di scrittura: " + reason + "\n";
}

} // namespace texts
