#include "harness.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace harness {

namespace {

using clock = std::chrono::steady_clock;

int exit_status(int wstatus) {
  return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
}

// Reads what is there into s; false once the other end is closed.
bool read_some(int fd, std::string &s) {
  char buf[65536];
  ssize_t n = read(fd, buf, sizeof buf);
  if (n > 0) s.append(buf, std::size_t(n));
  return n > 0 || (n < 0 && (errno == EAGAIN || errno == EINTR));
}

int temp_file_with(std::string_view text) {
  char name[] = "/tmp/answersXXXXXX";
  int fd = mkstemp(name);
  if (fd < 0) std::abort();
  unlink(name);
  for (std::size_t done = 0; done < text.size();) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) std::abort();
    done += std::size_t(n);
  }
  lseek(fd, 0, SEEK_SET);
  return fd;
}

} // namespace

outcome run(const char *program, std::string_view input, const options &opt) {
  std::signal(SIGPIPE, SIG_IGN);
  std::string answers;                                        // a partner's, one after another
  std::vector<std::pair<std::size_t, std::size_t>> turn_ends; // (output awaited, end of answer)
  for (const turn &t : opt.turns) {
    answers += t.answer;
    turn_ends.emplace_back(t.after, answers.size());
  }
  if (!opt.turns.empty()) input = answers;
  bool hold_input = opt.hold_input || !opt.turns.empty();
  int in[2] = {-1, -1}, out[2], err[2];
  if (opt.in == stdin_kind::file)
    in[0] = temp_file_with(input);
  else if (opt.in == stdin_kind::directory)
    in[0] = open("/", O_RDONLY | O_DIRECTORY);
  else if (opt.in == stdin_kind::pipe && pipe(in) != 0)
    std::abort();
  if (pipe(out) != 0 || pipe(err) != 0) std::abort();
  if (opt.reader_gone) {
    close(out[0]);
    out[0] = -1;
  }
  pid_t pid = fork();
  if (pid == 0) {
    std::signal(SIGPIPE, SIG_DFL); // the tests ignore it; the program meets it as users do
    if (in[0] >= 0)
      dup2(in[0], 0);
    else
      close(0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
      if (fd > 2) close(fd);
    if (opt.nonblocking)
      for (int fd : {0, 1}) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    if (opt.stdout_path) {
      int fd = open(opt.stdout_path, O_WRONLY);
      dup2(fd, 1);
      close(fd);
    }
    if (opt.close_stdout) close(1);
    // A library preloaded into every process (libfaketime, as reprotest's
    // time variation has it) may open a file as the program starts, which
    // takes the lowest free descriptor: the one closed here.
    if (opt.close_stdout || opt.in == stdin_kind::closed) unsetenv("LD_PRELOAD");
    if (opt.launcher)
      execl(opt.launcher, opt.launcher, program, static_cast<char *>(nullptr));
    else
      execl(program, program, static_cast<char *>(nullptr));
    _exit(127);
  }
  if (in[0] >= 0) close(in[0]);
  close(out[1]);
  close(err[1]);
  int to = in[1];
  if (to >= 0) fcntl(to, F_SETFL, O_NONBLOCK);
  if (out[0] >= 0) fcntl(out[0], F_SETFL, O_NONBLOCK);
  fcntl(err[0], F_SETFL, O_NONBLOCK);

  outcome r;
  std::size_t sent = 0;
  if (to >= 0 && input.empty() && !hold_input) {
    close(to);
    to = -1;
  }
  bool out_open = out[0] >= 0, err_open = true;
  auto now = clock::now();
  auto deadline = now + std::chrono::seconds(opt.seconds);
  auto stall = std::chrono::milliseconds(opt.stall_ms);
  auto send_from = now + stall, read_from = send_from + stall;
  while (out_open || err_open) {
    now = clock::now();
    if (now > deadline) {
      kill(pid, SIGKILL);
      r.timed_out = true;
      break;
    }
    bool all_sent = to < 0 || sent == input.size();
    std::size_t next = 0; // the turn of the next byte to send
    while (next < turn_ends.size() && turn_ends[next].second <= sent) ++next;
    bool sending = !all_sent && now >= send_from &&
                   (next == turn_ends.size() || r.out.size() >= turn_ends[next].first);
    bool reading = opt.stall_ms == 0 || (all_sent && now >= read_from);
    pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {to, POLLOUT, 0}};
    fds[0].fd = out_open && reading ? out[0] : -1;
    fds[1].fd = err_open && reading ? err[0] : -1;
    fds[2].fd = sending ? to : -1;
    poll(fds, 3, 10);
    if (out_open && fds[0].revents) out_open = read_some(out[0], r.out);
    if (err_open && fds[1].revents) err_open = read_some(err[0], r.err);
    if (sending && fds[2].revents) {
      std::size_t upto = next < turn_ends.size() ? turn_ends[next].second : input.size();
      ssize_t n = write(to, input.data() + sent, upto - sent);
      if (n > 0) sent += std::size_t(n);
      if (n < 0 && errno == EPIPE) sent = input.size();
      if (sent == input.size()) {
        read_from = clock::now() + stall;
        if (!hold_input) {
          close(to);
          to = -1;
        }
      }
    }
  }
  if (to >= 0) close(to);
  if (out[0] >= 0) close(out[0]);
  close(err[0]);
  int wstatus = 0;
  while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
  }
  if (!r.timed_out) r.status = exit_status(wstatus);
  return r;
}

terminal::terminal(const char *program, line_mode mode, job how) {
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) std::abort();
  tcgetattr(slave, &initial);
  set_mode(mode);
  bool nohup = how != job::foreground;
  if (how == job::nohup_hung_up) hang_up();
  int out_pipe[2] = {-1, -1}, err_pipe[2] = {-1, -1};
  if (nohup && (pipe(out_pipe) != 0 || pipe(err_pipe) != 0)) std::abort();
  pid = fork();
  if (pid == 0) {
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, 0);
    dup2(nohup ? out_pipe[1] : slave, 1);
    dup2(nohup ? err_pipe[1] : slave, 2);
    if (nohup) std::signal(SIGHUP, SIG_IGN);
    for (int fd : {slave, master, out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]})
      if (fd > 2) close(fd);
    execl(program, program, static_cast<char *>(nullptr));
    _exit(127);
  }
  fcntl(master, F_SETFL, O_NONBLOCK);
  if (nohup) {
    close(out_pipe[1]);
    close(err_pipe[1]);
    out = out_pipe[0];
    err = err_pipe[0];
    fcntl(out, F_SETFL, O_NONBLOCK);
    fcntl(err, F_SETFL, O_NONBLOCK);
  }
}

terminal::~terminal() {
  if (pid > 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  for (int fd : {master, slave, out, err})
    if (fd >= 0) close(fd);
}

void terminal::set_mode(line_mode mode) {
  termios tio = initial;
  if (mode == line_mode::enter_is_cr) cfmakeraw(&tio);
  tio.c_lflag &= ~tcflag_t(ECHO | ECHOE | ECHOK | ECHONL | ECHOCTL);
  if (mode == line_mode::extproc) tio.c_lflag |= EXTPROC;
  if (mode != line_mode::canonical && mode != line_mode::extproc) {
    tio.c_lflag &= ~tcflag_t(ICANON);
    tio.c_cc[VMIN] = mode == line_mode::polled ? 0 : 1;
    tio.c_cc[VTIME] = 0;
  }
  tio.c_oflag &= ~tcflag_t(OPOST);
  if (tcsetattr(slave, TCSANOW, &tio) != 0) std::abort();
}

void terminal::hang_up() {
  close(master);
  master = -1;
}

void terminal::stop() {
  kill(pid, SIGSTOP);
  int wstatus;
  while (waitpid(pid, &wstatus, WUNTRACED) < 0 && errno == EINTR) {
  }
}

void terminal::resume() { kill(pid, SIGCONT); }

void terminal::type(std::string_view keys) {
  if (write(master, keys.data(), keys.size()) != ssize_t(keys.size())) std::abort();
}

bool terminal::drain(int wait_ms) {
  int screen_fd = out >= 0 ? out : master;
  pollfd p[2] = {{screen_fd, POLLIN, 0}, {err, POLLIN, 0}};
  bool any = false;
  while (poll(p, 2, any ? 0 : wait_ms) > 0 && ((p[0].revents | p[1].revents) & POLLIN)) {
    std::size_t before = seen.size() + errs.size();
    if (p[0].revents & POLLIN) read_some(screen_fd, seen);
    if (p[1].revents & POLLIN) read_some(err, errs);
    if (seen.size() + errs.size() == before) break;
    any = true;
  }
  return any;
}

namespace {

// The call that process pid is asleep in, as /proc shows it ("NUMBER ARGS..."),
// or empty if it isn't asleep.
std::string sleeping_call(pid_t pid) {
  std::string path = "/proc/" + std::to_string(pid), stat, call;
  std::getline(std::ifstream(path + "/stat"), stat);
  std::getline(std::ifstream(path + "/syscall"), call);
  auto state = stat.rfind(") ");
  return state != std::string::npos && stat.compare(state, 3, ") S") == 0 ? call : "";
}

// The number of the call that a child of the tests is asleep in, as /proc
// shows it, once `call` has put it to sleep on the read end of a pipe with 1
// among the arguments after the first; empty if /proc shows none.
std::string asleep_in(void (*call)(int fd)) {
  int p[2];
  if (pipe(p) != 0) std::abort();
  pid_t child = fork();
  if (child == 0) {
    call(p[0]);
    _exit(0);
  }
  std::string number;
  for (int i = 0; i < 5000 && number.empty(); ++i) {
    std::string sys = sleeping_call(child);
    auto space = sys.find(' ');
    if (space != std::string::npos && sys.find(" 0x1 ", space) != std::string::npos)
      number = sys.substr(0, space);
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(p[0]);
  close(p[1]);
  return number;
}

void read_from(int fd) {
  char c;
  if (read(fd, &c, 1) < 0) _exit(1);
}

void poll_on(int fd) {
  pollfd p = {fd, POLLIN, 0};
  poll(&p, 1, -1);
}

// How /proc shows a program asleep in a read, and in a poll: by the calls'
// numbers on the kernel's own architecture. That is the tests' and the
// programs' architecture, but for an emulated root under qemu-user, where the
// kernel sees the host's calls that the emulator makes for them; so they are
// learnt from a child asleep in each.
struct sleeping_calls {
  std::string read, poll;
};

const sleeping_calls &calls() {
  static const sleeping_calls c = {asleep_in(read_from), asleep_in(poll_on)};
  return c;
}

} // namespace

std::string cannot_watch() {
  if (calls().read.empty() || calls().poll.empty())
    return "/proc/PID/syscall doesn't show which call a process is asleep in";
  return "";
}

// Asleep in a read of standard input, or waiting for it to be ready, with
// nothing typed left unread.
bool terminal::blocked_reading() {
  const std::string read_of_stdin = calls().read + " 0x0 ", poll_call = calls().poll + " ";
  int pending = 0;
  if (ioctl(slave, FIONREAD, &pending) != 0 || pending != 0) return false;
  std::string call = sleeping_call(pid);
  return call.rfind(read_of_stdin, 0) == 0 || call.rfind(poll_call, 0) == 0;
}

bool terminal::waits_with(const std::string &screen, int seconds) {
  auto deadline = clock::now() + std::chrono::seconds(seconds);
  while (clock::now() < deadline) {
    drain(10);
    if (screen.compare(0, seen.size(), seen) != 0 || seen.size() > screen.size()) return false;
    if (seen.size() == screen.size() && blocked_reading()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (!drain(0) && blocked_reading()) return true;
    }
  }
  return false;
}

bool terminal::ends_with(const std::string &screen, int &status, int seconds) {
  auto deadline = clock::now() + std::chrono::seconds(seconds);
  while (clock::now() < deadline) {
    drain(10);
    int wstatus;
    if (waitpid(pid, &wstatus, WNOHANG) == pid) {
      pid = -1;
      status = exit_status(wstatus);
      drain(0);
      return seen == screen;
    }
  }
  return false;
}

} // namespace harness
