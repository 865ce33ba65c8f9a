// Runs a built program: with its answers on a pipe or in a file, or at a
// pseudo-terminal, with every run bounded in time.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>
#include <termios.h>
#include <vector>

namespace harness {

struct outcome {
  std::string out, err;
  int status = -1;        // exit status, or -1 when the program did not exit
  bool timed_out = false; // killed at the time limit, still running
  // The processes that held the program's pipes open after it exited (as a
  // helper that it started may), by name; empty if none did.
  std::string held_by;
};

// How a run ended, in words, for a test's message.
std::string ending(const outcome &r);

enum class stdin_kind {
  pipe,
  file,
  closed,
  directory,
  reset_connection, // a TCP connection that its other end has reset
};

// One answer of a partner that waits for each prompt: it is sent once the
// program has written `after` bytes in all.
struct turn {
  std::size_t after;
  std::string answer;
};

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
  const char *stderr_path = nullptr; // the same, for standard error
  bool close_stdout = false;
  // Nobody reads the output: no process holds its pipe's reading end.
  bool reader_gone = false;
  // The output is a file, and the file size limit (as `ulimit -f 0` sets it)
  // lets it hold nothing.
  bool past_size_limit = false;
  const char *launcher = nullptr; // runs the program, as `launcher program`
  // A partner that answers one prompt at a time (the input is then unused) and
  // never hangs up the answers' pipe.
  std::vector<turn> turns;
  int seconds = 20;
};

outcome run(const char *program, std::string_view input, const options &opt = {});

// A program at a pseudo-terminal, with echo and output processing off so that
// what it writes arrives unchanged. Standard error goes to the terminal too,
// unless the program runs as under nohup.
enum class line_mode {
  canonical,
  raw,         // no line editing, each key handed over as it is typed (VMIN 1)
  enter_is_cr, // as after `stty raw`: besides, no signal keys, and Enter sends a CR
  polled,      // no line editing, and a read with nothing typed returns nothing (VMIN 0, TIME 0)
  extproc,     // canonical, but the lines are edited by another process (EXTPROC), as a
               // telnet server in line mode does: each key is handed over as it arrives
};

// How the program is started at its terminal.
enum class job {
  foreground,
  nohup,         // as under nohup, but still reading its terminal: it ignores SIGHUP,
                 // and its standard output and standard error are pipes (screen() and
                 // errors())
  nohup_hung_up, // as under nohup, at a terminal that has already hung up
};

// The state of process pid as /proc gives it ('R', 'S', 'Z', ...), or 0 if
// there is no such process.
char process_state(pid_t pid);

// Why the tests can't tell when a program at a terminal waits for input, or
// empty if they can.
std::string cannot_watch();

class terminal {
public:
  explicit terminal(const char *program, line_mode mode = line_mode::canonical,
                    job how = job::foreground);
  ~terminal();
  terminal(const terminal &) = delete;
  terminal &operator=(const terminal &) = delete;

  void type(std::string_view keys);
  // The terminal's mode changes, as by stty or a shell's line editor.
  void set_mode(line_mode mode);
  // True once the program has written exactly `screen` in all and is blocked
  // reading its terminal; false if it wrote anything else or the time ran out.
  bool waits_with(const std::string &screen, int seconds = 10);
  // True once the program has ended having written exactly `screen`.
  bool ends_with(const std::string &screen, int &status, int seconds = 10);
  const std::string &screen() const { return seen; }
  const std::string &errors() const { return errs; }
  // The terminal goes away, as when its window is closed.
  void hang_up();
  // Job control's stop and continue (Ctrl+Z, fg); stop() returns once the
  // program is stopped.
  void stop();
  void resume();

private:
  bool drain(int wait_ms);
  bool blocked_reading();
  pid_t pid = -1;
  int master = -1, slave = -1;
  termios initial{};      // the mode that a new pseudo-terminal has
  int out = -1, err = -1; // under nohup
  std::string seen, errs;
};

} // namespace harness
