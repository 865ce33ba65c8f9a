// Whole dialogues: each program run with its answers on a pipe and in a file,
// its entire output compared byte for byte, with standard error and the exit
// status.
#include "harness.h"
#include "texts.h"
#include "utf16.h"

#include <array>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace texts;

#ifndef LAUNCHER
#define LAUNCHER ""
#endif
#ifdef CRLF
#define WINDOWS_PROGRAMS "1"
#else
#define WINDOWS_PROGRAMS ""
#endif

// What the environment says, or what this build says.
const char *setting(const char *name, const char *built) {
  const char *v = std::getenv(name);
  return v && *v ? v : built;
}

// The programs under test are this build's, unless PROGRAMS names a folder
// that holds them (a release archive's, say). LAUNCHER, if set, runs them:
// the emulator of another machine, or wine; WINDOWS=1 says that they are
// Windows programs.
const bool crlf = *setting("WINDOWS", WINDOWS_PROGRAMS) != 0;
const char *const launcher_setting = setting("LAUNCHER", LAUNCHER);
const char *const launcher = *launcher_setting ? launcher_setting : nullptr;

std::string program(const char *name, const char *built) {
  const char *dir = std::getenv("PROGRAMS");
  return dir && *dir ? std::string(dir) + "/" + name + (crlf ? ".exe" : "") : built;
}

const std::string scorecheck_path = program("scorecheck", SCORECHECK);
const std::string tilltally_path = program("tilltally", TILLTALLY);
const std::string evenlist_path = program("evenlist", EVENLIST);
const char *const scorecheck = scorecheck_path.c_str();
const char *const tilltally = tilltally_path.c_str();
const char *const evenlist = evenlist_path.c_str();

// What the program writes for text: on Windows each line end is CR LF.
std::string written(const std::string &text) {
  if (!crlf) return text;
  std::string r;
  for (char c : text) r += c == '\n' ? "\r\n" : std::string(1, c);
  return r;
}

std::string times(int n, const std::string &s) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

struct transcript {
  const char *name;
  const char *program;
  std::string input, out, err;
  int status = 0;
};

void PrintTo(const transcript &t, std::ostream *os) { *os << t.name; }

// scorecheck

const std::string no_score = no_number("scorecheck");

transcript score(const char *name, std::string input, const std::string &verdict) {
  return {name, scorecheck, std::move(input), score_prompts + verdict, ""};
}

transcript no_verdict(const char *name, std::string input) {
  return {name, scorecheck, std::move(input), score_prompts, no_score};
}

const transcript scorecheck_cases[] = {
    score("home_wins", "3\n1\n", casa),
    score("away_wins", "0\n2\n", ospite),
    score("draw", "2\n2\n", pari),
    score("goalless_draw", "0\n0\n", pari),
    score("negative_compared_as_is", "-1\n0\n", ospite),
    score("one_line_answers_both", "2 1\n", casa),
    score("plus_sign", "+3\n1\n", casa),
    score("blank_lines_skipped", "\n\n3\n\n\n1\n", casa),
    score("crlf_line_ends", "3\r\n1\r\n", casa),
    score("no_final_line_end", "3\n1", casa),
    score("wraps_to_one", "4294967297\n0\n", casa),
    score("wraps_to_negative", "2147483648\n0\n", ospite),
    score("extremes", "2147483647\n-2147483648\n", casa),
    score("text_after_second_answer", "1\n1 goal\n", pari),
    no_verdict("empty_input", ""),
    no_verdict("only_blank_lines", "\n\n \n"),
    no_verdict("letter_first", "x\n3\n"),
    no_verdict("letter_second", "3\nx\n"),
    no_verdict("lone_sign_first", "-\n5\n"),
    no_verdict("lone_sign_second", "5\n+\n"),
    no_verdict("input_ends_before_second", "3\n"),
    no_verdict("letter_after_first", "3abc\n"),
    score("byte_order_mark_first",
          "\xef\xbb\xbf"
          "3\n1\n",
          casa),
    no_verdict("byte_order_mark_later", "3\n\xef\xbb\xbf"
                                        "1\n"),
    no_verdict("part_of_a_byte_order_mark", "\xef\xbb"
                                            "3\n1\n"),
    score("utf16le_answer_file", utf16("3\r\n1\r\n"), casa),
    score("utf16be_answer_file", utf16be("0\r\n2\r\n"), ospite),
    // a character beyond ASCII stops a number, as in any other text
    no_verdict("utf16_beyond_ascii", utf16("3\r\n") + std::string("\xe9\0"
                                                                  "1\0",
                                                                  4)),
};

// tilltally

transcript till(const char *name, std::string input, std::array<std::string, 6> days,
                const std::string &media, const std::string &totale) {
  return {name, tilltally, std::move(input), till_prompts(60) + till_report(days, media, totale),
          ""};
}

// The report of six days with the same total.
transcript till_every_day(const char *name, std::string input, const std::string &day,
                          const std::string &media, const std::string &totale) {
  return till(name, std::move(input), {day, day, day, day, day, day}, media, totale);
}

// The report of an amount on day 1 alone.
transcript till_day1(const char *name, std::string input, const std::string &day1,
                     const std::string &media) {
  const std::string z = "0.000000";
  return till(name, std::move(input), {day1, z, z, z, z, z}, media, day1);
}

const std::string z6 = "0.000000";

const transcript tilltally_cases[] = {
    till_every_day("all_ones", times(60, "1\n"), "10.000000", "10.000000", "60.000000"),
    till_every_day("all_zeros", times(60, "0\n"), z6, z6, z6),
    till_every_day("empty_input", "", z6, z6, z6),
    till_every_day("all_9_99", times(60, "9.99\n"), "99.899986", "99.899986", "599.399902"),
    till_every_day("all_12_34", times(60, "12.34\n"), "123.399994", "123.400002", "740.400024"),
    till_every_day("all_1_1", times(60, "1.1\n"), "11.000001", "11.000001", "66.000008"),
    till_every_day("all_minus_one", times(60, "-1\n"), "-10.000000", "-10.000000", "-60.000000"),
    till_every_day("crlf_answer_file", times(60, "1\r\n"), "10.000000", "10.000000", "60.000000"),
    till_every_day("cr_answer_file", times(60, "1\r"), "10.000000", "10.000000", "60.000000"),
    till_every_day("mixed_line_ends", times(20, "1 x\r1\n1\r\n"), "10.000000", "10.000000",
                   "60.000000"),
    till_day1("cr_ends_the_thrown_away_rest", "7 8\r\r5\r\n\n\r6 9\r", "18.000000", "3.000000"),
    till_every_day("byte_order_mark_first", "\xef\xbb\xbf" + times(60, "1\n"), "10.000000",
                   "10.000000", "60.000000"),
    till_every_day("utf16le_answer_file", utf16(times(60, "1\r\n")), "10.000000", "10.000000",
                   "60.000000"),
    till_every_day("utf16be_answer_file", utf16be(times(60, "9.99\n")), "99.899986", "99.899986",
                   "599.399902"),
    till_day1("day_one_only", times(10, "10\n") + times(50, "0\n"), "100.000000", "16.666666"),
    till_day1("day_one_then_input_ends", times(10, "10\n"), "100.000000", "16.666666"),
    till_day1("one_128th", "0.0078125\n", "0.007813", "0.001302"),
    till_day1("tiny_negative_keeps_sign", "-0.0000001\n", "-0.000000", "-0.000000"),
    till_day1("beyond_range_is_infinite", "1e39\n", "1.#INF00", "1.#INF00"),
    till_day1("opposite_infinities_undefined", "1e39\n-1e39\n", "-1.#IND00", "-1.#IND00"),
    till_day1("comma_is_no_point", "12,50\n", "12.000000", "2.000000"),
    till_day1("rest_of_line_thrown_away", "7 8 9\n1\n", "8.000000", "1.333333"),
    till_day1("text_after_amount", "12.5 euro\n2\n", "14.500000", "2.416667"),
    till_day1("letters_store_nothing", "abc\n5\n", "5.000000", "0.833333"),
    till_day1("lone_sign_and_point", "-\n.\n3\n", "3.000000", "0.500000"),
    till_day1("blank_lines_answer_nothing", "\n\n1\n\n\n2\n", "3.000000", "0.500000"),
    till_day1("no_final_line_end", "1\n2", "3.000000", "0.500000"),
    till_day1("line_longer_than_a_block", "3" + times(100000, " x") + "\n4\n", "7.000000",
              "1.166667"),
};

// evenlist

const std::string no_count = no_number("evenlist");

transcript even(const char *name, std::string input, std::string out, std::string err = "") {
  return {name, evenlist, std::move(input), std::move(out), std::move(err)};
}

std::string one_to(int n) {
  std::string r;
  for (int i = 1; i <= n; ++i) r += std::to_string(i) + "\n";
  return r;
}

std::string evens_to(int n) {
  std::string r;
  for (int i = 2; i <= n; i += 2) r += listed(i);
  return r;
}

const transcript evenlist_cases[] = {
    even("count_100_then_99", "100\n99\n" + one_to(99),
         conta + troppo + conta + times(99, chiedi) + evens_to(99)),
    even("count_0", "0\n", conta),
    even("count_minus_one_asks_again", "-1\n2\n4\n6\n",
         conta + conta + times(2, chiedi) + listed(4) + listed(6)),
    even("one_two_three", "3\n1\n2\n3\n", conta + times(3, chiedi) + listed(2)),
    even("zero_and_negative", "2\n0\n-6\n", conta + times(2, chiedi) + listed(0) + listed(-6)),
    even("odd_only", "2\n-3\n7\n", conta + times(2, chiedi)),
    even("one_line", "3 2 4 6\n", conta + times(3, chiedi) + evens_to(6)),
    even("blank_lines", "\n\n2\n\n4\n\n5\n", conta + times(2, chiedi) + listed(4)),
    even("count_wraps", "4294967297\n8\n", conta + chiedi + listed(8)),
    even("huge_count_wraps_negative", "2147483648\n0\n", conta + conta),
    even("least_integer", "1\n-2147483648\n", conta + chiedi + listed(-2147483648)),
    even("empty_input", "", conta, no_count),
    even("letter_at_count", "x\n3\n", conta, no_count),
    even("lone_sign_at_count", "-\n3\n1\n2\n4\n", conta, no_count),
    even("letter_after_negative_count", "-5\n-7\nx", conta + conta + conta, no_count),
    even("too_high_then_end", "150\n", conta + troppo + conta, no_count),
    even("letter_among_numbers", "3\n2\nx\n4\n", conta + times(2, chiedi) + listed(2), no_count),
    even("input_ends_among_numbers", "3\n2\n4", conta + times(3, chiedi) + evens_to(4), no_count),
    even("many_negative_counts", times(1000, "-1\n"), times(1001, conta), no_count),
    even("byte_order_mark_first",
         "\xef\xbb\xbf"
         "2\n2\n4\n",
         conta + times(2, chiedi) + listed(2) + listed(4)),
    even("utf16le_answer_file", utf16("3 2 4 6\r\n"), conta + times(3, chiedi) + evens_to(6)),
    even("utf16be_answer_file", utf16be("2\r\n-8\r\n7\r\n"), conta + times(2, chiedi) + listed(-8)),
};

class Transcript : public testing::TestWithParam<std::tuple<transcript, harness::stdin_kind>> {};

TEST_P(Transcript, MatchesByteForByte) {
  const auto &[t, kind] = GetParam();
  harness::options opt;
  opt.in = kind;
  opt.launcher = launcher;
  harness::outcome r = harness::run(t.program, t.input, opt);
  ASSERT_FALSE(r.timed_out) << harness::ending(r);
  EXPECT_EQ(r.out, written(t.out));
  EXPECT_EQ(r.err, written(t.err));
  EXPECT_EQ(r.status, t.status);
}

std::string case_name(const testing::TestParamInfo<Transcript::ParamType> &info) {
  return std::string(std::get<0>(info.param).name) +
         (std::get<1>(info.param) == harness::stdin_kind::pipe ? "_pipe" : "_file");
}

const auto kinds = testing::Values(harness::stdin_kind::pipe, harness::stdin_kind::file);

INSTANTIATE_TEST_SUITE_P(Scorecheck, Transcript,
                         testing::Combine(testing::ValuesIn(scorecheck_cases), kinds), case_name);
INSTANTIATE_TEST_SUITE_P(Tilltally, Transcript,
                         testing::Combine(testing::ValuesIn(tilltally_cases), kinds), case_name);
INSTANTIATE_TEST_SUITE_P(Evenlist, Transcript,
                         testing::Combine(testing::ValuesIn(evenlist_cases), kinds), case_name);

// A failed read is no end of input: what came before it, then the reason, and
// status 1.

struct read_failure {
  const char *name;
  const char *program;
  std::string before; // what the program writes before its first read
};

void PrintTo(const read_failure &f, std::ostream *os) { *os << f.name; }

class ReadFailure : public testing::TestWithParam<std::tuple<read_failure, harness::stdin_kind>> {};

// The reason each kind of failing input gives. wine hands a closed
// descriptor over as a handle that can't be read, as it does a directory:
// EINVAL for both.
const char *reason_of(harness::stdin_kind kind) {
  if (crlf) return "tipo di file non adatto all'operazione";
  switch (kind) {
  case harness::stdin_kind::closed:
    return "descrittore di file non valido";
  case harness::stdin_kind::directory:
    return "si tratta di una directory";
  default:
    return "connessione interrotta dal corrispondente";
  }
}

TEST_P(ReadFailure, EndsAfterWhatCameBefore) {
  const auto &[f, kind] = GetParam();
  if (crlf && kind == harness::stdin_kind::reset_connection)
    GTEST_SKIP() << "a Windows program's standard input is no Linux socket";
  harness::options opt;
  opt.in = kind;
  opt.launcher = launcher;
  harness::outcome r = harness::run(f.program, "", opt);
  ASSERT_FALSE(r.timed_out) << harness::ending(r);

  EXPECT_EQ(r.out, written(f.before));
  EXPECT_EQ(r.err, written(read_error(f.name, reason_of(kind))));
  EXPECT_EQ(r.status, 1);
}

std::string read_failure_name(const testing::TestParamInfo<ReadFailure::ParamType> &info) {
  static const char *const suffix[] = {"", "", "_closed", "_directory", "_reset_connection"};
  return std::string(std::get<0>(info.param).name) + suffix[int(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(
    Programs, ReadFailure,
    testing::Combine(testing::Values(read_failure{"scorecheck", scorecheck, casa_prompt},
                                     read_failure{"tilltally", tilltally, till_prompts(1)},
                                     read_failure{"evenlist", evenlist, conta}),
                     testing::Values(harness::stdin_kind::closed, harness::stdin_kind::directory,
                                     harness::stdin_kind::reset_connection)),
    read_failure_name);

// Descriptors that don't block, with a slow program at the other end of each
// pipe that never hangs up: the answers come late and the output is read
// late, and nothing is lost.

class NonBlocking : public testing::TestWithParam<transcript> {};

TEST_P(NonBlocking, WaitsForTheSlowPartner) {
  const transcript &t = GetParam();
  harness::options opt;
  opt.nonblocking = true;
  opt.stall_ms = 300;
  opt.hold_input = true;
  opt.launcher = launcher;
  harness::outcome r = harness::run(t.program, t.input, opt);
  ASSERT_FALSE(r.timed_out) << harness::ending(r);
  EXPECT_TRUE(r.out == written(t.out)) << r.out.size() << " bytes of " << written(t.out).size();
  EXPECT_EQ(r.err, written(t.err));
  EXPECT_EQ(r.status, t.status);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, NonBlocking,
    testing::Values(score("scorecheck", "3\n1\n", casa),
                    till_every_day("tilltally", times(60, "1\n"), "10.000000", "10.000000",
                                   "60.000000"),
                    // over a megabyte of prompts: the output pipe fills many times
                    even("evenlist", times(20000, "-1\n") + "x\n", times(20001, conta), no_count)),
    [](const testing::TestParamInfo<transcript> &info) { return std::string(info.param.name); });

// A partner at the other end of the pipes that waits for each prompt before
// it answers, and ends each answer with a CR, as scripts written for
// terminals do: every answer line ends there, and nothing waits for more.
TEST(Partner, AnswersEndingInACarriageReturnEachAnswerOnePrompt) {
  harness::options opt;
  opt.launcher = launcher;
  for (int i = 1; i <= 60; ++i)
    opt.turns.push_back({written(till_prompts(i)).size(), i == 1 ? "7 8\r" : "1\r"});
  harness::outcome r = harness::run(tilltally, "", opt);
  ASSERT_FALSE(r.timed_out) << harness::ending(r);
  std::array<std::string, 6> days = {"16.000000", "10.000000", "10.000000",
                                     "10.000000", "10.000000", "10.000000"};
  EXPECT_EQ(r.out, written(till_prompts(60) + till_report(days, "11.000000", "66.000000")));
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

// A failed write is never a success.

struct write_failure {
  const char *name; // the program's, as its messages give it
  const char *program;
  std::string input;
  const char *row;
};

void PrintTo(const write_failure &w, std::ostream *os) { *os << w.name; }

class WriteFailure : public testing::TestWithParam<write_failure> {};

// Each way the output can fail, and how the program then ends: its status,
// and the reason on standard error (none for a signal); a status of -1 for a
// fault that Windows programs can't meet.
struct output_fault {
  const char *what;
  void (*set)(harness::options &);
  int status;
  const char *reason;
};

const output_fault output_faults[] = {
    {"a full disk", [](harness::options &o) { o.stdout_path = "/dev/full"; }, 1,
     "spazio esaurito sul dispositivo"},
    {"a closed descriptor", [](harness::options &o) { o.close_stdout = true; }, 1,
     "descrittore di file non valido"},
    // A closed pipe ends a program the usual way, by SIGPIPE. Windows has no
    // such signal: the write fails there.
    {"a pipe that nobody reads", [](harness::options &o) { o.reader_gone = true; },
     crlf ? 1 : 128 + SIGPIPE, crlf ? "pipe interrotta" : nullptr},
    // So does the file size limit, by SIGXFSZ.
    {"the file size limit", [](harness::options &o) { o.past_size_limit = true; },
     crlf ? -1 : 128 + SIGXFSZ, nullptr},
};

TEST_P(WriteFailure, EndsAsTheOutputLetsIt) {
  for (const output_fault &f : output_faults) {
    if (f.status < 0) continue;
    SCOPED_TRACE(f.what);
    harness::options opt;
    f.set(opt);
    opt.launcher = launcher;
    harness::outcome r = harness::run(GetParam().program, GetParam().input, opt);
    EXPECT_EQ(r.status, f.status);
    EXPECT_EQ(r.err, f.reason ? written(write_error(GetParam().name, f.reason)) : "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Programs, WriteFailure,
    testing::Values(write_failure{"scorecheck", scorecheck, "3\n1\n", "scorecheck"},
                    write_failure{"scorecheck", scorecheck, "", "scorecheck_no_answers"},
                    write_failure{"tilltally", tilltally, "1\n", "tilltally"},
                    write_failure{"evenlist", evenlist, "2\n2\n4\n", "evenlist"}),
    [](const testing::TestParamInfo<write_failure> &info) { return std::string(info.param.row); });

// A message that standard error can't take makes the run a failure, though
// standard output took all: nobody would learn that an answer was missing.
TEST(ErrorsLost, AreAFailure) {
  harness::options opt;
  opt.stderr_path = "/dev/full";
  opt.launcher = launcher;
  harness::outcome r = harness::run(scorecheck, "x\n", opt);
  ASSERT_FALSE(r.timed_out) << harness::ending(r);
  EXPECT_EQ(r.out, written(score_prompts));
  EXPECT_EQ(r.status, 1);
}

} // namespace
