// The console library over a console in memory whose platform calls fail,
// come up short or find their descriptor not ready.
#include "internals.h"
#include "memory.h"
#include "printable.h"
#include "texts.h"
#include "utf16.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

const std::string long_text(10000, 'x'); // more than the output buffer holds

// Writes text through say(), a line at a time.
void say_text(const std::string &text) {
  for (std::size_t i = 0; i < text.size(); i += 100) {
    char line[101] = {};
    text.copy(line, 100, i);
    console::say(reinterpret_cast<const char(&)[101]>(line));
  }
}

TEST(Faults, ShortWritesLoseNothing) {
  memory::faults f;
  f.chunk = 7;
  memory::feed("", f);
  int status = memory::run([] {
    console::start("prog");
    say_text(long_text);
    return console::finish();
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(memory::output(), long_text);
  EXPECT_EQ(memory::errors(), "");
}

// A short read after a long one: what the long one left beyond the new
// bytes is no answer, however much white space comes before it.
TEST(Faults, AShortReadEndsWhereItsBytesEnd) {
  memory::faults f;
  f.first_read = 10;
  f.chunk = 3;
  const std::string input = "        12"
                            "   "
                            "5\n";
  memory::feed(input, f);
  console::start("prog");
  std::int32_t first = 0, second = 0;
  EXPECT_TRUE(console::read_int(first));
  EXPECT_TRUE(console::read_int(second));
  EXPECT_EQ(first, 12);
  EXPECT_EQ(second, 5);
}

// However little is pending, the end writes it.
TEST(Faults, TheEndWritesASingleBytePending) {
  memory::feed("");
  int status = memory::run([] {
    console::start("prog");
    console::say("x");
    return console::finish();
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(memory::output(), "x");
}

TEST(Faults, DescriptorsThatAreNotReadyAreWaitedOn) {
  memory::faults f;
  f.not_ready = true;
  f.chunk = 1;
  memory::feed("12 -3\n", f);
  static std::int32_t a, b;
  int status = memory::run([] {
    console::start("prog");
    console::say("domanda\n");
    if (!console::read_int(a) || !console::read_int(b)) return 9;
    console::say("fine\n");
    return console::finish();
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(a, 12);
  EXPECT_EQ(b, -3);
  EXPECT_EQ(memory::output(), "domanda\nfine\n");
  EXPECT_FALSE(memory::spun()) << "a descriptor not ready was tried again without a wait";
}

const std::string read_error = texts::read_error("prog", "errore di input/output");
const std::string write_error = texts::write_error("prog", "errore di input/output");

// Each way that a call of standard output's can fail ends the program with a
// failed write, and what it kept of the output.
struct failing_output_call {
  const char *name;
  memory::faults f;
  std::string kept;
};

void PrintTo(const failing_output_call &c, std::ostream *os) { *os << c.name; }

class OutputFault : public testing::TestWithParam<failing_output_call> {};

TEST_P(OutputFault, IsAFailedWrite) {
  memory::feed("1\n", GetParam().f);
  int status = memory::run([] {
    console::start("prog");
    console::say("risultato\n");
    return console::finish();
  });
  EXPECT_EQ(status, 1);
  EXPECT_EQ(memory::output(), GetParam().kept);
  EXPECT_EQ(memory::errors(), write_error);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, OutputFault,
    testing::Values(failing_output_call{"wait", {.not_ready = true, .failed_wait = true}, ""},
                    failing_output_call{"close", {.failed_close = true}, "risultato\n"}),
    [](const testing::TestParamInfo<failing_output_call> &info) {
      return std::string(info.param.name);
    });

// Each way that a call of standard input's can fail is a failed read, never
// the end of input, which would leave the answer missing and the status 0.
struct failing_input_call {
  const char *name;
  memory::faults f;
};

void PrintTo(const failing_input_call &c, std::ostream *os) { *os << c.name; }

class InputFault : public testing::TestWithParam<failing_input_call> {};

TEST_P(InputFault, IsAFailedReadAndNoEndOfInput) {
  memory::feed("", GetParam().f);
  int status = memory::run([] {
    console::start("prog");
    console::skip_line();
    float v;
    if (!console::read_amount(v)) console::complain("manca");
    return console::finish();
  });
  EXPECT_EQ(status, 1);
  EXPECT_EQ(memory::output(), "");
  EXPECT_EQ(memory::errors(), read_error);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, InputFault,
    testing::Values(failing_input_call{"wait", {.not_ready = true, .failed_wait = true}},
                    failing_input_call{"read", {.failed_read = 1}}),
    [](const testing::TestParamInfo<failing_input_call> &info) {
      return std::string(info.param.name);
    });

TEST(Faults, AFailedReadEndsTheProgramAfterThePendingOutput) {
  memory::faults f;
  f.chunk = 2;
  f.failed_read = 2;
  memory::feed("4\n5\n", f);
  static std::int32_t a, b;
  int status = memory::run([] {
    console::start("prog");
    console::say("prima\n");
    (void)console::read_int(a);
    console::say("seconda\n");
    (void)console::read_int(b);
    console::say("mai\n");
    return console::finish();
  });
  EXPECT_EQ(status, 1);
  EXPECT_EQ(a, 4);
  EXPECT_EQ(memory::output(), "prima\nseconda\n");
  EXPECT_EQ(memory::errors(), read_error);
}

// Every reason that a read, a write or a close can give on a terminal, a
// file, a pipe or a socket, as their manual pages list them (read(2),
// write(2), close(2), socket(7), tcp(7)), and those that Windows' codes are
// taken for: each is said in Italian, in ASCII, and no two alike.
const int every_reason[] = {
    EIO,        EROFS,        ENOSPC,       EFBIG,    EBADF,        EISDIR,    EINVAL,
    EPIPE,      EACCES,       EPERM,        ENXIO,    ENODEV,       EFAULT,    EINTR,
    ENOMEM,     ENOBUFS,      EBUSY,        ENOSYS,   ENOTSUP,      ECANCELED, ETIMEDOUT,
    ECONNRESET, ECONNABORTED, ECONNREFUSED, ENOTCONN, EDESTADDRREQ, ENETDOWN,  ENETUNREACH,
    ENETRESET,  EHOSTUNREACH, EMSGSIZE,     EPROTO,   ENOLINK,
#ifdef EDQUOT
    EDQUOT,
#endif
#ifdef EHOSTDOWN
    EHOSTDOWN,
#endif
#ifdef ESHUTDOWN
    ESHUTDOWN,
#endif
#ifdef ECOMM
    ECOMM,
#endif
#ifdef EREMOTEIO
    EREMOTEIO,
#endif
#ifdef ESTALE
    ESTALE,
#endif
};

// The reason a failed read gives for err.
std::string reason_for(int err) {
  memory::faults f;
  f.failed_read = 1;
  f.reason = err;
  memory::feed("", f);
  int status = memory::run([] {
    console::start("prog");
    std::int32_t v;
    (void)console::read_int(v);
    return console::finish();
  });
  EXPECT_EQ(status, 1);
  const std::string lead = "prog: errore di lettura: ";
  const std::string &e = memory::errors();
  EXPECT_EQ(e.substr(0, lead.size()), lead);
  EXPECT_EQ(e.back(), '\n');
  return e.size() > lead.size() ? e.substr(lead.size(), e.size() - lead.size() - 1) : "";
}

TEST(Reasons, EachIsItalianPlainTextAndItsOwn) {
  std::map<std::string, int> seen;
  for (int err : every_reason) {
    SCOPED_TRACE("errno " + std::to_string(err));
    std::string r = reason_for(err);
    EXPECT_EQ(r.find("errore di sistema"), std::string::npos) << "no Italian reason: " << r;
    EXPECT_FALSE(r.empty());
    for (char c : r) EXPECT_TRUE(c >= ' ' && c <= '~') << "not plain ASCII: " << r;
    auto [at, fresh] = seen.emplace(r, err);
    // Linux gives ENOTSUP and EOPNOTSUPP one number; Windows two, one text.
    EXPECT_TRUE(fresh || r == "operazione non supportata")
        << r << " is also errno " << at->second << "'s reason";
  }
  EXPECT_EQ(reason_for(EIO), "errore di input/output");
  EXPECT_EQ(reason_for(ECONNRESET), "connessione interrotta dal corrispondente");
}

// A code that the table doesn't name still gets an Italian line, with its
// number: the C library's, or the platform's own, which comes as minus itself.
TEST(Reasons, AnyOtherIsASystemErrorByNumber) {
  EXPECT_EQ(reason_for(4242), "errore di sistema 4242");
  EXPECT_EQ(reason_for(-1231), "errore di sistema 1231");
  EXPECT_EQ(reason_for(-2147483647 - 1), "errore di sistema -2147483648");
}

// A message that standard error can't take is a failure, though standard
// output took all: nobody would learn that an answer was missing.
TEST(Faults, AMessageLostOnStandardErrorIsAFailure) {
  memory::faults f;
  f.failed_errors = true;
  memory::feed("x", f);
  int status = memory::run([] {
    console::start("prog");
    console::say("domanda\n");
    std::int32_t v;
    if (!console::read_int(v)) console::complain("manca");
    return console::finish();
  });
  EXPECT_EQ(status, 1);
  EXPECT_EQ(memory::output(), "domanda\n");
  EXPECT_EQ(memory::errors(), "");
}

// A read that fails outside a refill, as when the terminal can't be asked
// its mode, still writes what was pending first.
TEST(Faults, AFailedReadAtATerminalWritesWhatWasPending) {
  memory::faults f;
  f.terminal = true;
  f.mode_fails = true;
  memory::feed("", f);
  int status = memory::run([] {
    console::start("prog");
    console::say("domanda\n");
    console::skip_line();
    return console::finish();
  });
  EXPECT_EQ(status, 1);
  EXPECT_EQ(memory::output(), "domanda\n");
  EXPECT_EQ(memory::errors(), read_error);
}

// Started by a double click, the program keeps its window, and the result
// on it, until Enter is pressed; elsewhere it ends at once.
TEST(Faults, AWindowOfItsOwnStaysUntilEnter) {
  for (bool own : {true, false}) {
    SCOPED_TRACE(own ? "its own window" : "a shared console");
    memory::faults f;
    f.own_window = own;
    memory::feed("", f);
    int status = memory::run([] {
      console::start("prog");
      console::say("risultato\n");
      return console::finish();
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(memory::output(),
              own ? "risultato\n\npremi Invio per chiudere la finestra" : "risultato\n");
    EXPECT_EQ(memory::waited_for_enter(), own);
  }
}

// The line that asks for Enter is output like any other: its failed write
// is a failed write.
TEST(Faults, AFailedWriteOfTheLastLineIsAFailedWrite) {
  memory::faults f;
  f.own_window = true;
  f.not_ready = true;
  f.failed_wait = true;
  memory::feed("", f);
  int status = memory::run([] {
    console::start("prog");
    return console::finish();
  });
  EXPECT_EQ(status, 1);
  EXPECT_EQ(memory::errors(), write_error);
  EXPECT_FALSE(memory::waited_for_enter());
}

TEST(Faults, AComplaintComesAfterThePendingOutput) {
  memory::feed("x");
  int status = memory::run([] {
    console::start("prog");
    std::int32_t v;
    (void)console::read_int(v); // reads "x", which stops the next read without a wait
    console::say("domanda\n");
    if (!console::read_int(v)) console::complain("manca");
    return console::finish();
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(memory::screen(), "domanda\nprog: manca\n");
}

// A byte-order mark at the very start of standard input, handed over a byte
// at a time or at once.
struct mark_case {
  std::string input;
  bool found;
  std::int32_t value;
};

void PrintTo(const mark_case &c, std::ostream *os) { *os << printable(c.input); }

class ByteOrderMark : public testing::TestWithParam<std::tuple<mark_case, std::size_t>> {};

TEST_P(ByteOrderMark, IsSkippedOnlyAtTheVeryStart) {
  const auto &[c, chunk] = GetParam();
  memory::faults f;
  f.chunk = chunk;
  memory::feed(c.input, f);
  console::start("prog");
  std::int32_t v = 99;
  EXPECT_EQ(console::read_int(v), c.found);
  EXPECT_EQ(v, c.found ? c.value : 99);
}

INSTANTIATE_TEST_SUITE_P(Marks, ByteOrderMark,
                         testing::Combine(testing::Values(mark_case{"\xef\xbb\xbf"
                                                                    "7",
                                                                    true, 7},
                                                          mark_case{"\xef\xbb\xbf", false, 0},
                                                          mark_case{"\xef\xbb\xbf\xef\xbb\xbf"
                                                                    "7",
                                                                    false, 0},
                                                          mark_case{"\xef\xbb"
                                                                    "7",
                                                                    false, 0},
                                                          mark_case{"\xef", false, 0},
                                                          mark_case{"\xef\xbb\xbe"
                                                                    "7",
                                                                    false, 0},
                                                          mark_case{" \xef\xbb\xbf"
                                                                    "7",
                                                                    false, 0},
                                                          mark_case{"7", true, 7},
                                                          // UTF-16, either byte order
                                                          mark_case{utf16("12"), true, 12},
                                                          mark_case{utf16be("12"), true, 12},
                                                          mark_case{utf16(" \r\n-3"), true, -3},
                                                          // a unit beyond ASCII stops a number
                                                          mark_case{std::string("\xff\xfe"
                                                                                "1\0\xe9\0"
                                                                                "2\0",
                                                                                8),
                                                                    true, 1},
                                                          mark_case{std::string("\xff\xfe"
                                                                                "\xe9\0"
                                                                                "2\0",
                                                                                6),
                                                                    false, 0},
                                                          mark_case{std::string("\xfe\xff"
                                                                                "\x01\x31",
                                                                                4),
                                                                    false, 0},
                                                          // half a unit at the end is no character
                                                          mark_case{std::string("\xff\xfe"
                                                                                "7",
                                                                                3),
                                                                    false, 0},
                                                          // not a mark: ordinary bytes
                                                          mark_case{"\xff"
                                                                    "7",
                                                                    false, 0},
                                                          mark_case{"\xfe", false, 0}),
                                          testing::Values(std::size_t(1), std::size_t(2),
                                                          std::size_t(4096))));

// Input that begins as a mark may begin and goes on as none is read as it
// stands, without a wait for more: a partner that answers only the next
// question gets it.
TEST(Faults, APartOfAMarkThatGoesOnAsNoneWaitsForNothingMore) {
  for (const char *start : {"\xef", "\xef\xbb", "\xff", "\xfe"}) {
    SCOPED_TRACE(printable(start));
    memory::faults f;
    f.first_read = std::strlen(start);
    f.answer = "8\n";
    f.answer_after = "domanda\n";
    const std::string input = std::string(start) + " 7\n";
    memory::feed(input, f);
    static std::int32_t v;
    v = 0;
    int status = memory::run([] {
      console::start("prog");
      std::int32_t ignored;
      (void)console::read_int(ignored); // what may be a mark is no number
      console::skip_line();
      console::say("domanda\n");
      if (!console::read_int(v)) return 9;
      return console::finish();
    });
    EXPECT_FALSE(memory::hung()) << "waited for more of the mark before the question";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(v, 8);
  }
}

// The read that completes a mark split over reads may fill the buffer, and no
// more: the number across the buffer's end is read whole.
TEST(Faults, AMarkSplitOverReadsThenAReadThatFillsTheBuffer) {
  memory::faults f;
  f.first_read = 1;
  f.chunk = std::size_t(1) << 20; // more than the buffer holds
  const std::string input = "\xef\xbb\xbf" + std::string(65530, ' ') + "123456789\n";
  memory::feed(input, f);
  console::start("prog");
  std::int32_t v = 0;
  EXPECT_TRUE(console::read_int(v));
  EXPECT_EQ(v, 123456789);
}

// Reads that bring half a UTF-16 code unit, or a mark alone, hand over no
// character: the line thrown away and the reads after it meet the end of the
// input where it is.
TEST(Faults, ReadsThatBringNoCharacterMoveNothing) {
  for (std::size_t chunk : {std::size_t(1), std::size_t(3)}) {
    memory::faults f;
    f.chunk = chunk;
    const std::string input = utf16be("5 euro\n") + "3";
    memory::feed(input, f);
    console::start("prog");
    float v = 0;
    EXPECT_TRUE(console::read_amount(v));
    EXPECT_EQ(v, 5.0f);
    console::skip_line();
    EXPECT_FALSE(console::read_amount(v));
    console::skip_line();
    std::int32_t i = 7;
    EXPECT_FALSE(console::read_int(i));
    EXPECT_EQ(i, 7);
  }
}

} // namespace
