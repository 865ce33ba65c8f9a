// The programs at a pseudo-terminal: a prompt is on the screen before the
// program waits, an empty line answers nothing, the end-of-input key
// (Ctrl+D) ends only the read under way, a terminal without line editing has
// no such key, what ends an answer follows the terminal's mode at the time,
// and a terminal that hangs up ends the program by SIGHUP or, with SIGHUP
// ignored, is a failed read, even before the start.
#include "harness.h"
#include "texts.h"

#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace harness {
void PrintTo(line_mode m, std::ostream *os) {
  switch (m) {
  case line_mode::canonical:
    *os << "canonical";
    break;
  case line_mode::raw:
    *os << "raw";
    break;
  case line_mode::enter_is_cr:
    *os << "enter_is_cr";
    break;
  case line_mode::polled:
    *os << "polled";
    break;
  case line_mode::extproc:
    *os << "extproc";
    break;
  }
}
} // namespace harness

namespace {

using namespace texts;

const char eof_key[] = "\x04";

// Every test here waits for the program to be asleep reading its terminal.
class Watchable : public testing::Environment {
  void SetUp() override {
    std::string why = harness::cannot_watch();
    if (!why.empty()) GTEST_SKIP() << why;
  }
};
testing::Environment *const watchable = testing::AddGlobalTestEnvironment(new Watchable);

// A dialogue typed in turns: each turn's keys are typed once the program
// waits with the turn's screen; then the program ends with the last screen.
struct turn {
  std::string screen, keys;
};

struct scripted_case {
  const char *name;
  const char *program;
  harness::line_mode mode;
  std::vector<turn> turns;
  std::string end;
};

void PrintTo(const scripted_case &c, std::ostream *os) { *os << c.name; }

class Scripted : public testing::TestWithParam<scripted_case> {};

TEST_P(Scripted, EachPromptIsOnTheScreenBeforeItsWait) {
  const scripted_case &c = GetParam();
  harness::terminal t(c.program, c.mode);
  for (const turn &step : c.turns) {
    ASSERT_TRUE(t.waits_with(step.screen)) << t.screen();
    t.type(step.keys);
  }
  int status = -1;
  EXPECT_TRUE(t.ends_with(c.end, status)) << t.screen();
  EXPECT_EQ(status, 0);
}

const std::string evenlist_no_number = no_number("evenlist");
const std::string scorecheck_no_number = no_number("scorecheck");

INSTANTIATE_TEST_SUITE_P(
    Programs, Scripted,
    testing::Values(
        scripted_case{"scorecheck_answer_by_answer",
                      SCORECHECK,
                      harness::line_mode::canonical,
                      {{casa_prompt, "3\n"}, {score_prompts, "1\n"}},
                      score_prompts + casa},
        scripted_case{"scorecheck_empty_lines_answer_nothing",
                      SCORECHECK,
                      harness::line_mode::canonical,
                      {{casa_prompt, "\n"}, {casa_prompt, "  \n\n"}, {casa_prompt, "2 2\n"}},
                      score_prompts + pari},
        // the end-of-input key ends only the read under way
        scripted_case{"scorecheck_end_key_ends_one_read",
                      SCORECHECK,
                      harness::line_mode::canonical,
                      {{casa_prompt, eof_key}, {score_prompts, "1\n"}},
                      score_prompts + scorecheck_no_number},
        // after digits it hands them over without a line end, and the read
        // goes on
        scripted_case{"scorecheck_end_key_after_digits_ends_the_number",
                      SCORECHECK,
                      harness::line_mode::canonical,
                      {{casa_prompt, std::string("12") + eof_key},
                       {casa_prompt, eof_key},
                       {score_prompts, "13\n"}},
                      score_prompts + ospite},
        // x stops the second read too, which then needs no wait; the
        // complaint comes after the pending prompt
        scripted_case{"scorecheck_complaint_after_the_pending_prompt",
                      SCORECHECK,
                      harness::line_mode::canonical,
                      {{casa_prompt, "x\n"}},
                      score_prompts + scorecheck_no_number},
        // a read that returns nothing (VMIN 0) is a pause, not the end of input
        scripted_case{"scorecheck_pause_at_a_polled_terminal",
                      SCORECHECK,
                      harness::line_mode::polled,
                      {{casa_prompt, "1"}, {casa_prompt, "2\n"}, {score_prompts, "3\n"}},
                      score_prompts + casa},
        scripted_case{"evenlist_one_line_answers_every_prompt",
                      EVENLIST,
                      harness::line_mode::canonical,
                      {{conta, "3 2 4 6\n"}},
                      conta + chiedi + chiedi + chiedi + listed(2) + listed(4) + listed(6)},
        scripted_case{"evenlist_each_prompt_waits_for_its_answer",
                      EVENLIST,
                      harness::line_mode::canonical,
                      {{conta, "-1\n"},
                       {conta + conta, "\n2\n"},
                       {conta + conta + chiedi, "10\n"},
                       {conta + conta + chiedi + chiedi, eof_key}},
                      conta + conta + chiedi + chiedi + evenlist_no_number + listed(10)}),
    [](const testing::TestParamInfo<scripted_case> &info) { return std::string(info.param.name); });

// The six days' totals: day 1's, then the same for each other day.
std::string till_days(const std::string &day1, const std::string &others) {
  std::string r;
  for (int d = 1; d <= 6; ++d) r += till_day(d, d == 1 ? day1 : others);
  return r;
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
  screen += till_days("9.500000", "0.000000") + till_totals("1.583333", "9.500000");
  int status = -1;
  EXPECT_TRUE(t.ends_with(screen, status)) << t.screen();
  EXPECT_EQ(status, 0);
}

// Without line editing each key arrives on its own, however slowly it is
// typed: the rest of the answer line is still thrown away up to its end. So
// it is where another process edits the lines (EXTPROC).
class TilltallyKeyByKey : public testing::TestWithParam<harness::line_mode> {};

TEST_P(TilltallyKeyByKey, RestOfTheLineIsThrownAwayUpToItsEnd) {
  harness::terminal t(TILLTALLY, GetParam());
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
  screen += till_days("16.000000", "10.000000") + till_totals("11.000000", "66.000000");
  int status = -1;
  EXPECT_TRUE(t.ends_with(screen, status)) << t.screen();
  EXPECT_EQ(status, 0);
}

INSTANTIATE_TEST_SUITE_P(Terminals, TilltallyKeyByKey,
                         testing::Values(harness::line_mode::raw, harness::line_mode::extproc),
                         [](const testing::TestParamInfo<harness::line_mode> &info) {
                           return info.param == harness::line_mode::raw ? "raw" : "extproc";
                         });

// The report of 60 answers at a terminal: day 1's total, then 10 a day.
std::string till_report_after(const std::string &day1, const std::string &media,
                              const std::string &totale) {
  return till_days(day1, "10.000000") + till_totals(media, totale);
}

// With the third prompt on the screen: a 1 typed at once for it and each
// later one, and those later prompts.
void answer_the_rest_with_ones(harness::terminal &t, std::string &screen, const char *enter) {
  std::string rest;
  for (int i = 2; i < 60; ++i) {
    rest += std::string("1") + enter;
    if (i > 2) screen += till_prompt(i % 10 + 1, i / 10 + 1);
  }
  t.type(rest);
}

// Where an answer line ends, at each kind of terminal: the first answer is
// 12, the rest of its line is thrown away, and the next line answers the
// next prompt (5), the others 1 each.
struct answer_line_case {
  const char *name;
  harness::line_mode mode;
  std::vector<std::string> first; // typed in turn, each once the program waits again
  const char *enter;              // what the Enter key sends
};

void PrintTo(const answer_line_case &c, std::ostream *os) { *os << c.name; }

class TilltallyAnswerLine : public testing::TestWithParam<answer_line_case> {};

TEST_P(TilltallyAnswerLine, EndsWhereTheTerminalEndsIt) {
  const answer_line_case &c = GetParam();
  harness::terminal t(TILLTALLY, c.mode);
  std::string screen = till_prompt(1, 1);
  ASSERT_TRUE(t.waits_with(screen)) << t.screen();
  for (std::size_t i = 0; i + 1 < c.first.size(); ++i) {
    t.type(c.first[i]);
    ASSERT_TRUE(t.waits_with(screen)) << t.screen();
  }
  t.type(c.first.back());
  screen += till_prompt(2, 1);
  ASSERT_TRUE(t.waits_with(screen)) << t.screen();
  t.type(std::string("5") + c.enter);
  screen += till_prompt(3, 1);
  ASSERT_TRUE(t.waits_with(screen)) << t.screen();
  answer_the_rest_with_ones(t, screen, c.enter);
  screen += till_report_after("25.000000", "12.500000", "75.000000");
  int status = -1;
  EXPECT_TRUE(t.ends_with(screen, status)) << t.screen();
  EXPECT_EQ(status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, TilltallyAnswerLine,
    testing::Values(
        // the end-of-input key in mid-line hands over what was typed: that is
        // the whole answer line
        answer_line_case{"end_key_in_mid_line",
                         harness::line_mode::canonical,
                         {std::string("12 8") + eof_key},
                         "\n"},
        // as after `stty raw`: Enter sends a CR, which ends the line
        answer_line_case{"enter_sends_cr", harness::line_mode::enter_is_cr, {"12 8\r"}, "\r"},
        // a read that returns nothing (VMIN 0) is a pause in the line
        answer_line_case{
            "pause_at_a_polled_terminal", harness::line_mode::polled, {"12 8", " 9\n"}, "\n"}),
    [](const testing::TestParamInfo<answer_line_case> &info) {
      return std::string(info.param.name);
    });

// The terminal's mode changes under the program: while it waits (in a read,
// or for a terminal at VMIN 0 to be ready), or while it is stopped, as a shell
// does when a job started with `&` is brought back with `fg`. The keys typed
// next are taken as the new mode has them.
struct mode_change_case {
  const char *name;
  const char *program;
  const std::string first_prompt;
  harness::line_mode from, to;
  bool while_stopped;
  const char *keys;
  std::string next_screen; // where the program waits again
};

void PrintTo(const mode_change_case &c, std::ostream *os) { *os << c.name; }

class ModeChange : public testing::TestWithParam<mode_change_case> {};

TEST_P(ModeChange, TheNextAnswerFollowsTheNewMode) {
  const mode_change_case &c = GetParam();
  harness::terminal t(c.program, c.from);
  ASSERT_TRUE(t.waits_with(c.first_prompt)) << t.screen();
  if (c.while_stopped) t.stop();
  t.set_mode(c.to);
  if (c.while_stopped) t.resume();
  ASSERT_TRUE(t.waits_with(c.first_prompt)) << t.screen();
  t.type(c.keys);
  EXPECT_TRUE(t.waits_with(c.next_screen)) << t.screen();
}

using harness::line_mode;

INSTANTIATE_TEST_SUITE_P(
    Terminals, ModeChange,
    testing::Values(
        // the end-of-input key that a canonical terminal now has ends the read
        mode_change_case{"raw_to_canonical_while_stopped", SCORECHECK, casa_prompt, line_mode::raw,
                         line_mode::canonical, true, eof_key, casa_prompt + ospite_prompt},
        mode_change_case{"polled_to_canonical_while_waiting", SCORECHECK, casa_prompt,
                         line_mode::polled, line_mode::canonical, false, eof_key,
                         casa_prompt + ospite_prompt},
        // a read that returns nothing at VMIN 0 is a pause: the next prompt waits
        mode_change_case{"canonical_to_polled_while_waiting", TILLTALLY, till_prompt(1, 1),
                         line_mode::canonical, line_mode::polled, false, "5\n",
                         till_prompt(1, 1) + till_prompt(2, 1)},
        mode_change_case{"canonical_to_polled_while_stopped", TILLTALLY, till_prompt(1, 1),
                         line_mode::canonical, line_mode::polled, true, "5\n",
                         till_prompt(1, 1) + till_prompt(2, 1)}),
    [](const testing::TestParamInfo<mode_change_case> &info) {
      return std::string(info.param.name);
    });

// A terminal that hangs up sends its program SIGHUP, whose default action the
// programs keep: it ends with no word of its own.
TEST(HangUp, EndsTheProgramBySighup) {
  harness::terminal t(SCORECHECK);
  ASSERT_TRUE(t.waits_with(casa_prompt)) << t.screen();
  t.hang_up();
  int status = -1;
  EXPECT_TRUE(t.ends_with(casa_prompt, status)) << t.screen();
  EXPECT_EQ(status, 128 + SIGHUP);
}

// A terminal that hangs up, with SIGHUP ignored and the output elsewhere (as
// under nohup, though nohup takes the terminal from standard input too):
// whenever it comes, it is a failed read.
std::string hung_up(const char *program) { return read_error(program, "errore di input/output"); }

// A terminal that has hung up before the program starts is no empty input:
// its first read fails, after the first prompt.
struct hung_up_case {
  const char *program, *name;
  std::string first_prompt;
};

void PrintTo(const hung_up_case &c, std::ostream *os) { *os << c.name; }

class HungUpAtTheStart : public testing::TestWithParam<hung_up_case> {};

TEST_P(HungUpAtTheStart, TheFirstReadFails) {
  const hung_up_case &c = GetParam();
  harness::terminal t(c.program, harness::line_mode::canonical, harness::job::nohup_hung_up);
  int status = -1;
  EXPECT_TRUE(t.ends_with(c.first_prompt, status)) << t.screen();
  EXPECT_EQ(t.errors(), hung_up(c.name));
  EXPECT_EQ(status, 1);
}

INSTANTIATE_TEST_SUITE_P(Programs, HungUpAtTheStart,
                         testing::Values(hung_up_case{SCORECHECK, "scorecheck", casa_prompt},
                                         hung_up_case{TILLTALLY, "tilltally", till_prompt(1, 1)},
                                         hung_up_case{EVENLIST, "evenlist", conta}),
                         [](const testing::TestParamInfo<hung_up_case> &info) {
                           return std::string(info.param.name);
                         });

TEST(HangUp, WhileBlockedInARead) {
  harness::terminal t(EVENLIST, harness::line_mode::canonical, harness::job::nohup);
  ASSERT_TRUE(t.waits_with(conta)) << t.screen();
  t.type("1\n");
  ASSERT_TRUE(t.waits_with(conta + chiedi)) << t.screen();
  t.hang_up();
  int status = -1;
  EXPECT_TRUE(t.ends_with(conta + chiedi, status)) << t.screen();
  EXPECT_EQ(t.errors(), hung_up("evenlist"));
  EXPECT_EQ(status, 1);
}

TEST(HangUp, WhileStopped) {
  harness::terminal t(TILLTALLY, harness::line_mode::canonical, harness::job::nohup);
  std::string screen = till_prompt(1, 1);
  ASSERT_TRUE(t.waits_with(screen)) << t.screen();
  t.type("5\n");
  screen += till_prompt(2, 1);
  ASSERT_TRUE(t.waits_with(screen)) << t.screen();
  t.stop();
  t.hang_up();
  t.resume();
  int status = -1;
  EXPECT_TRUE(t.ends_with(screen, status)) << t.screen();
  EXPECT_EQ(t.errors(), hung_up("tilltally"));
  EXPECT_EQ(status, 1);
}

// The answer typed while the program was stopped goes with the terminal.
TEST(HangUp, AfterTheLastAnswerWasTyped) {
  harness::terminal t(SCORECHECK, harness::line_mode::canonical, harness::job::nohup);
  ASSERT_TRUE(t.waits_with(casa_prompt)) << t.screen();
  t.type("3\n");
  ASSERT_TRUE(t.waits_with(casa_prompt + ospite_prompt)) << t.screen();
  t.stop();
  t.type("1\n");
  t.hang_up();
  t.resume();
  int status = -1;
  EXPECT_TRUE(t.ends_with(casa_prompt + ospite_prompt, status)) << t.screen();
  EXPECT_EQ(t.errors(), hung_up("scorecheck"));
  EXPECT_EQ(status, 1);
}

} // namespace
