// Runs a built program: with its answers on a pipe or in a file, or at a
// pseudo-terminal, with every run bounded in time.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

namespace harness {

struct outcome {
  std::string out, err;
  int status = -1;        // exit status, or -1 when the program did not exit
  bool timed_out = false; // killed after the time limit
};

enum class stdin_kind { pipe, file, closed, directory };

struct options {
  stdin_kind in = stdin_kind::pipe;
  // Both pipes don't block, and the other end is slow: it sends nothing for
  // stall_ms, and reads nothing until stall_ms after the last answer is sent.
  bool nonblocking = false;
  int stall_ms = 0;
  // The answers' pipe stays open until the program ends, as a partner's that
  // answers prompts would, so the program never sees its end.
  bool hold_input = false;
  const char *stdout_path = nullptr; // a file to write to instead of a pipe
  bool close_stdout = false;
  const char *launcher = nullptr; // runs the program, as `launcher program`
  int seconds = 20;
};

outcome run(const char *program, std::string_view input, const options &opt = {});

// A program at a pseudo-terminal, with echo and output processing off so that
// what it writes arrives unchanged. Standard error goes to the terminal too.
enum class line_mode { canonical, raw };

class terminal {
public:
  // raw: no line editing, each key handed over as it is typed (VMIN 1).
  explicit terminal(const char *program, line_mode mode = line_mode::canonical);
  ~terminal();
  terminal(const terminal &) = delete;
  terminal &operator=(const terminal &) = delete;

  void type(std::string_view keys);
  // True once the program has written exactly `screen` in all and is blocked
  // reading its terminal; false if it wrote anything else or the time ran out.
  bool waits_with(const std::string &screen, int seconds = 10);
  // True once the program has ended having written exactly `screen`.
  bool ends_with(const std::string &screen, int &status, int seconds = 10);
  const std::string &screen() const { return seen; }

private:
  bool drain(int wait_ms);
  bool blocked_reading();
  pid_t pid = -1;
  int master = -1, slave = -1;
  std::string seen;
};

} // namespace harness
