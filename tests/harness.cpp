#include "harness.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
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

// One end of a TCP connection on the loopback whose other end has reset it,
// once the reset has arrived: its next read fails with ECONNRESET.
int reset_connection() {
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  if (listener < 0 || bind(listener, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 ||
      listen(listener, 1) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr *>(&a), &len) != 0)
    std::abort();
  int near = socket(AF_INET, SOCK_STREAM, 0);
  if (near < 0 || connect(near, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) std::abort();
  int far = accept(listener, nullptr, nullptr);
  if (far < 0) std::abort();
  linger now = {1, 0}; // a close that resets the connection
  setsockopt(far, SOL_SOCKET, SO_LINGER, &now, sizeof now);
  close(far);
  close(listener);
  pollfd p = {near, POLLIN, 0};
  while (poll(&p, 1, -1) < 0 && errno == EINTR) {
  }
  return near;
}

// The answers that a run sends, and for a partner that waits for each prompt,
// where each turn's answer ends: (output awaited, end of answer).
struct script {
  std::string text;
  std::vector<std::pair<std::size_t, std::size_t>> turns;
};

script script_of(std::string_view input, const options &opt) {
  script s;
  for (const turn &t : opt.turns) {
    s.text += t.answer;
    s.turns.emplace_back(t.after, s.text.size());
  }
  if (opt.turns.empty()) s.text = input;
  return s;
}

// The tests' ends of the program's standard streams; -1 where there is none.
struct ends {
  int to = -1, out = -1, err = -1;
};

// Starts program with its standard streams as opt asks, the answers in a
// file already written if it reads one.
pid_t spawn(const char *program, const script &s, const options &opt, ends &e) {
  int in[2] = {-1, -1}, out[2], err[2];
  if (opt.in == stdin_kind::file)
    in[0] = temp_file_with(s.text);
  else if (opt.in == stdin_kind::directory)
    in[0] = open("/", O_RDONLY | O_DIRECTORY);
  else if (opt.in == stdin_kind::reset_connection)
    in[0] = reset_connection();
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
    std::signal(SIGXFSZ, SIG_DFL); // whatever the tests were started with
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
    if (opt.stderr_path) {
      int fd = open(opt.stderr_path, O_WRONLY);
      dup2(fd, 2);
      close(fd);
    }
    if (opt.past_size_limit) {
      int fd = temp_file_with("");
      dup2(fd, 1);
      close(fd);
      rlimit none = {0, 0};
      setrlimit(RLIMIT_FSIZE, &none);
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
  e = {in[1], out[0], err[0]};
  for (int fd : {e.to, e.out, e.err})
    if (fd >= 0) fcntl(fd, F_SETFL, O_NONBLOCK);
  return pid;
}

// The other end of the pipes: it sends the answers as they fall due and
// reads what the program writes, as opt's partner does.
class partner {
public:
  partner(const script &s, const options &opt, ends e)
      : s(s), e(e), hold(opt.hold_input || !opt.turns.empty()),
        stall(std::chrono::milliseconds(opt.stall_ms)) {
    send_from = clock::now() + stall;
    read_from = send_from + stall;
    if (e.to >= 0 && s.text.empty() && !hold) hang_up();
  }
  ~partner() {
    for (int fd : {e.to, e.out, e.err})
      if (fd >= 0) close(fd);
  }
  partner(const partner &) = delete;
  partner &operator=(const partner &) = delete;

  // Whether the program's output or error pipe may still bring something.
  bool listening() const { return e.out >= 0 || e.err >= 0; }
  // Waits up to 10 ms for something to send or to read, and does it.
  void step(outcome &r);
  // After the program's exit: takes what it left in its pipes. The pipe that
  // some other process still holds open, or -1.
  int take_the_rest(outcome &r);

private:
  // The turn whose answer is being sent, as (output awaited, end of answer),
  // or nullptr past the last turn.
  const std::pair<std::size_t, std::size_t> *pending_turn() const;
  void send();
  void hang_up() {
    close(e.to);
    e.to = -1;
  }
  static void take(int &fd, std::string &into) {
    if (!read_some(fd, into)) {
      close(fd);
      fd = -1;
    }
  }

  const script &s;
  ends e;
  bool hold;
  std::chrono::milliseconds stall;
  clock::time_point send_from, read_from;
  std::size_t sent = 0;
};

const std::pair<std::size_t, std::size_t> *partner::pending_turn() const {
  for (const auto &t : s.turns)
    if (t.second > sent) return &t;
  return nullptr;
}

void partner::send() {
  const auto *turn = pending_turn();
  std::size_t upto = turn ? turn->second : s.text.size();
  ssize_t n = write(e.to, s.text.data() + sent, upto - sent);
  if (n > 0) sent += std::size_t(n);
  if (n < 0 && errno == EPIPE) sent = s.text.size();
  if (sent < s.text.size()) return;
  read_from = clock::now() + stall;
  if (!hold) hang_up();
}

void partner::step(outcome &r) {
  auto now = clock::now();
  bool all_sent = e.to < 0 || sent == s.text.size();
  const auto *turn = pending_turn();
  bool due = !turn || r.out.size() >= turn->first; // the prompt that it waits for has come
  bool sending = !all_sent && now >= send_from && due;
  bool reading = stall.count() == 0 || (all_sent && now >= read_from);
  pollfd fds[3] = {{reading ? e.out : -1, POLLIN, 0},
                   {reading ? e.err : -1, POLLIN, 0},
                   {sending ? e.to : -1, POLLOUT, 0}};
  poll(fds, 3, 10);
  if (fds[0].revents) take(e.out, r.out);
  if (fds[1].revents) take(e.err, r.err);
  if (fds[2].revents) send();
}

int partner::take_the_rest(outcome &r) {
  for (auto [fd, into] : {std::pair{&e.out, &r.out}, std::pair{&e.err, &r.err}})
    while (*fd >= 0) {
      std::size_t before = into->size();
      take(*fd, *into);
      if (*fd >= 0 && into->size() == before) return *fd; // empty, and held open
    }
  return -1;
}

// The processes other than the tests that hold a pipe of theirs open: the
// pipe of fd, by name.
std::string holders_of(int fd) {
  struct stat pipe_stat;
  if (fstat(fd, &pipe_stat) != 0) return "";
  const std::string link = "pipe:[" + std::to_string(pipe_stat.st_ino) + "]";
  const std::string self = std::to_string(getpid());
  std::string names;
  std::error_code ec;
  for (const auto &proc : std::filesystem::directory_iterator("/proc", ec)) {
    std::string pid = proc.path().filename();
    if (pid.find_first_not_of("0123456789") != std::string::npos || pid == self) continue;
    for (const auto &f : std::filesystem::directory_iterator(proc.path() / "fd", ec)) {
      if (std::filesystem::read_symlink(f.path(), ec) != link) continue;
      std::string name;
      std::getline(std::ifstream(proc.path() / "comm"), name);
      names += (names.empty() ? "" : ", ") + name + " (" + pid + ")";
      break;
    }
  }
  return names;
}

} // namespace

outcome run(const char *program, std::string_view input, const options &opt) {
  std::signal(SIGPIPE, SIG_IGN);
  script s = script_of(input, opt);
  ends e;
  pid_t pid = spawn(program, s, opt, e);
  partner talk(s, opt, e);
  outcome r;
  auto deadline = clock::now() + std::chrono::seconds(opt.seconds);
  int wstatus = 0;
  // The run ends when the program does: what it wrote is in its pipes by
  // then, whoever else may hold them open.
  while (waitpid(pid, &wstatus, WNOHANG) != pid) {
    if (clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      r.timed_out = true;
      return r;
    }
    if (talk.listening())
      talk.step(r);
    else
      poll(nullptr, 0, 10);
  }
  r.status = exit_status(wstatus);
  int held = talk.take_the_rest(r);
  if (held >= 0) r.held_by = holders_of(held);
  return r;
}

std::string ending(const outcome &r) {
  if (r.timed_out)
    return "killed at the time limit, still running, having written " +
           std::to_string(r.out.size()) + " bytes";
  std::string s = "exited with status " + std::to_string(r.status);
  if (!r.held_by.empty()) s += "; its pipes were still held open by " + r.held_by;
  return s;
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
    std::signal(SIGHUP, nohup ? SIG_IGN : SIG_DFL); // whatever the tests were started with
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

char process_state(pid_t pid) {
  std::string stat;
  std::getline(std::ifstream("/proc/" + std::to_string(pid) + "/stat"), stat);
  auto state = stat.rfind(") ");
  return state != std::string::npos && state + 2 < stat.size() ? stat[state + 2] : 0;
}

namespace {

// The call that process pid is asleep in, as /proc shows it ("NUMBER ARGS..."),
// or empty if it isn't asleep.
std::string sleeping_call(pid_t pid) {
  std::string call;
  std::getline(std::ifstream("/proc/" + std::to_string(pid) + "/syscall"), call);
  return process_state(pid) == 'S' ? call : "";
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
