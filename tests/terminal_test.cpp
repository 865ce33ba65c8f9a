// The programs at a pseudo-terminal: a prompt is on the screen before the
// program waits, an empty line answers nothing, and the end-of-input key
// (Ctrl+D) ends only the read under way.
#include "harness.h"

#include <gtest/gtest.h>
#include <string>

namespace {

const std::string casa_prompt = "inserisci le reti della squarda in casa\n";
const std::string ospite_prompt = "inserisci le reti della squadra ospite\n";
const char eof_key[] = "\x04";

TEST(ScorecheckAtATerminal, PromptIsShownBeforeTheWait) {
  harness::terminal t(SCORECHECK);
  ASSERT_TRUE(t.waits_with(casa_prompt)) << t.screen();
  t.type("3\n");
  ASSERT_TRUE(t.waits_with(casa_prompt + ospite_prompt)) << t.screen();
  t.type("1\n");
  int status = -1;
  EXPECT_TRUE(t.ends_with(casa_prompt + ospite_prompt + "vince la squadra di casa\n", status))
      << t.screen();
  EXPECT_EQ(status, 0);
}

TEST(ScorecheckAtATerminal, EmptyLinesAnswerNothing) {
  harness::terminal t(SCORECHECK);
  ASSERT_TRUE(t.waits_with(casa_prompt)) << t.screen();
  t.type("\n");
  ASSERT_TRUE(t.waits_with(casa_prompt)) << t.screen();
  t.type("  \n\n");
  ASSERT_TRUE(t.waits_with(casa_prompt)) << t.screen();
  t.type("2 2\n");
  int status = -1;
  EXPECT_TRUE(t.ends_with(casa_prompt + ospite_prompt + "le due squadre sono pari\n", status))
      << t.screen();
}

TEST(ScorecheckAtATerminal, EndOfInputKeyEndsOnlyTheReadUnderWay) {
  harness::terminal t(SCORECHECK);
  ASSERT_TRUE(t.waits_with(casa_prompt)) << t.screen();
  t.type(eof_key);
  ASSERT_TRUE(t.waits_with(casa_prompt + ospite_prompt)) << t.screen();
  t.type("1\n");
  int status = -1;
  EXPECT_TRUE(t.ends_with(casa_prompt + ospite_prompt + "scorecheck: era atteso un numero intero\n",
                          status))
      << t.screen();
  EXPECT_EQ(status, 0);
}

TEST(ScorecheckAtATerminal, EndOfInputKeyAfterDigitsEndsTheNumber) {
  harness::terminal t(SCORECHECK);
  ASSERT_TRUE(t.waits_with(casa_prompt)) << t.screen();
  t.type("12");
  t.type(eof_key); // hands over "12" without a line end; the read goes on
  ASSERT_TRUE(t.waits_with(casa_prompt)) << t.screen();
  t.type(eof_key);
  ASSERT_TRUE(t.waits_with(casa_prompt + ospite_prompt)) << t.screen();
  t.type("13\n");
  int status = -1;
  EXPECT_TRUE(t.ends_with(casa_prompt + ospite_prompt + "vince la squarda ospite\n", status))
      << t.screen();
}

TEST(ScorecheckAtATerminal, TheComplaintComesAfterThePendingPrompt) {
  harness::terminal t(SCORECHECK);
  ASSERT_TRUE(t.waits_with(casa_prompt)) << t.screen();
  t.type("x\n"); // stops the second read too, which then needs no wait
  int status = -1;
  EXPECT_TRUE(t.ends_with(casa_prompt + ospite_prompt + "scorecheck: era atteso un numero intero\n",
                          status))
      << t.screen();
}

std::string till_prompt(int reparto, int giorno) {
  return "Inserisci l'incasso del reparto " + std::to_string(reparto) + " del " +
         std::to_string(giorno) + " giorno\n\n";
}

TEST(TilltallyAtATerminal, RestOfTheLineIsThrownAwayAndTheEndKeyEndsOneAnswer) {
  harness::terminal t(TILLTALLY);
  std::string screen = till_prompt(1, 1);
  ASSERT_TRUE(t.waits_with(screen)) << t.screen();
  t.type("\n");
  ASSERT_TRUE(t.waits_with(screen)) << t.screen();
  t.type("7 8 9\n"); // 7 for department 1; 8 and 9 are thrown away
  screen += till_prompt(2, 1);
  ASSERT_TRUE(t.waits_with(screen)) << t.screen();
  t.type(eof_key);
  screen += till_prompt(3, 1);
  ASSERT_TRUE(t.waits_with(screen)) << t.screen();
  t.type("2.5 euro\n");
  for (int i = 3; i < 60; ++i) {
    screen += till_prompt(i % 10 + 1, i / 10 + 1);
    ASSERT_TRUE(t.waits_with(screen)) << "prompt " << i + 1;
    t.type(eof_key);
  }
  const std::string z = "0.000000";
  screen += "Gli incassi giornalieri del giorno 1\n\n\n e' 9.500000\n\n\n";
  for (int d = 2; d <= 6; ++d)
    screen +=
        "Gli incassi giornalieri del giorno " + std::to_string(d) + "\n\n\n e' " + z + "\n\n\n";
  screen += "\nLa media totale e' 1.583333 \n\nIl calcolo totale e'9.500000\n";
  int status = -1;
  EXPECT_TRUE(t.ends_with(screen, status)) << t.screen();
}

std::string till_days(const std::string &day1, const std::string &others) {
  std::string r;
  for (int d = 1; d <= 6; ++d)
    r += "Gli incassi giornalieri del giorno " + std::to_string(d) + "\n\n\n e' " +
         (d == 1 ? day1 : others) + "\n\n\n";
  return r;
}

// Without line editing each key arrives on its own, however slowly it is
// typed: the rest of the answer line is still thrown away up to its end.
TEST(TilltallyAtARawTerminal, RestOfTheLineIsThrownAwayUpToItsEnd) {
  harness::terminal t(TILLTALLY, harness::line_mode::raw);
  std::string screen = till_prompt(1, 1);
  ASSERT_TRUE(t.waits_with(screen)) << t.screen();
  for (char key : std::string("7 8 9")) {
    t.type(std::string(1, key));
    ASSERT_TRUE(t.waits_with(screen)) << "after '" << key << "': " << t.screen();
  }
  t.type("\n");
  screen += till_prompt(2, 1);
  ASSERT_TRUE(t.waits_with(screen)) << t.screen();
  std::string rest; // 1 for each of the other 59 departments, typed at once
  for (int i = 2; i < 60; ++i) {
    rest += "1\n";
    screen += till_prompt(i % 10 + 1, i / 10 + 1);
  }
  t.type(rest + "1\n");
  screen += till_days("16.000000", "10.000000") +
            "\nLa media totale e' 11.000000 \n\nIl calcolo totale e'66.000000\n";
  int status = -1;
  EXPECT_TRUE(t.ends_with(screen, status)) << t.screen();
}

const std::string conta = "inserisci un numero che deve essere compreso tra 0 e 99\n";
const std::string chiedi = "inserisci un numero\n";

TEST(EvenlistAtATerminal, OneLineAnswersEveryPromptWithoutWaiting) {
  harness::terminal t(EVENLIST);
  ASSERT_TRUE(t.waits_with(conta)) << t.screen();
  t.type("3 2 4 6\n");
  int status = -1;
  EXPECT_TRUE(
      t.ends_with(conta + chiedi + chiedi + chiedi + "2  e' pari 4  e' pari 6  e' pari ", status))
      << t.screen();
}

TEST(EvenlistAtATerminal, EachPromptWaitsForItsAnswer) {
  harness::terminal t(EVENLIST);
  ASSERT_TRUE(t.waits_with(conta)) << t.screen();
  t.type("-1\n");
  ASSERT_TRUE(t.waits_with(conta + conta)) << t.screen();
  t.type("\n2\n");
  ASSERT_TRUE(t.waits_with(conta + conta + chiedi)) << t.screen();
  t.type("10\n");
  ASSERT_TRUE(t.waits_with(conta + conta + chiedi + chiedi)) << t.screen();
  t.type(eof_key);
  int status = -1;
  EXPECT_TRUE(t.ends_with(conta + conta + chiedi + chiedi +
                              "evenlist: era atteso un numero intero\n10  e' pari ",
                          status))
      << t.screen();
}

} // namespace
