// The console's platform calls, over memory.
#include "../console/console.h"
#include "../console/sys.h"
#include "memory.h"

#include <cstring>

namespace {

std::string_view in;
memory::faults fault;
std::string out, err, both;
int read_calls, wait_calls;
bool closed;
bool owed_read, owed_write;       // a not-ready descriptor is still to be found
bool unready_read, unready_write; // found not ready, and not waited for since
bool spinning;
bool enter_awaited;
bool hanging;

// What sys::exit throws, to end the program's main.
struct exited {
  int status;
};

} // namespace

namespace memory {

void feed(std::string_view input, const faults &f) {
  console::pending.len = 0; // what a run that was cut short left unwritten
  in = input;
  fault = f;
  out.clear();
  err.clear();
  both.clear();
  read_calls = wait_calls = 0;
  closed = false;
  owed_read = owed_write = f.not_ready;
  unready_read = unready_write = spinning = enter_awaited = hanging = false;
}

bool feed_fuzz(const unsigned char *data, std::size_t size, std::string_view &input) {
  if (size < 2) return false;
  input = std::string_view(reinterpret_cast<const char *>(data) + 2, size - 2);
  faults f;
  f.chunk = data[0] % 16 + 1;
  switch (data[1] & 3) {
  case 1:
    f.not_ready = true;
    break;
  case 2:
    f.failed_read = data[1] >> 2;
    break;
  case 3:
    f.failed_close = true;
    break;
  }
  feed(input, f);
  return true;
}

const std::string &output() { return out; }
const std::string &errors() { return err; }
const std::string &screen() { return both; }
bool spun() { return spinning; }
bool waited_for_enter() { return enter_awaited; }
bool hung() { return hanging; }
bool read_failed() { return fault.failed_read != 0 && read_calls >= fault.failed_read; }
bool close_failed() { return closed && fault.failed_close; }

int run(int (*main)()) {
  try {
    return main();
  } catch (const exited &e) {
    return e.status;
  }
}

} // namespace memory

namespace console::sys {

source_kind open_input(int, int &) {
  return fault.terminal ? source_kind::terminal : source_kind::stream;
}

bool edits_lines(int, bool &lines, int &e) {
  if (fault.mode_fails) {
    e = fault.reason;
    return false;
  }
  lines = fault.terminal;
  return true;
}

namespace {

// A descriptor that isn't ready, found once before every call when asked
// for: whether this call finds it so. A call that finds it unready twice
// without a wait in between is a busy loop.
bool finds_unready(bool &owed, bool &unready) {
  spinning |= unready;
  if (owed) {
    owed = false;
    unready = true;
    return true;
  }
  owed = fault.not_ready;
  return false;
}

// What a read finds when the answers given so far are used up: the
// partner's next answer, once the program has written what it waits for.
void answer_if_due() {
  if (!in.empty() || fault.answer.empty()) return;
  if (out.size() < fault.answer_after.size() ||
      out.compare(out.size() - fault.answer_after.size(), std::string::npos, fault.answer_after) !=
          0) {
    hanging = true;
    throw exited{-1};
  }
  in = fault.answer;
  fault.answer = {};
}

} // namespace

long read(int, void *buf, std::size_t len, int &e) {
  if (finds_unready(owed_read, unready_read)) return again;
  if (++read_calls == fault.failed_read) {
    e = fault.reason;
    return -1;
  }
  answer_if_due();
  std::size_t most = read_calls == 1 && fault.first_read ? fault.first_read : fault.chunk;
  std::size_t n = len < most ? len : most;
  if (n > in.size()) n = in.size();
  std::memcpy(buf, in.data(), n);
  in.remove_prefix(n);
  return long(n);
}

long write(int fd, const void *buf, std::size_t len, int &e) {
  if (fd != 1 && fd != 2) { // only standard output and standard error are open for writing
    e = EBADF;
    return -1;
  }
  if (fd == 2 && fault.failed_errors) {
    e = fault.reason;
    return -1;
  }
  if (finds_unready(owed_write, unready_write)) return again;
  std::size_t n = len < fault.chunk ? len : fault.chunk;
  (fd == 2 ? err : out).append(static_cast<const char *>(buf), n);
  both.append(static_cast<const char *>(buf), n);
  return long(n);
}

bool wait(int, bool for_writing, int &e) {
  (for_writing ? unready_write : unready_read) = false;
  if (++wait_calls > 1 || !fault.failed_wait) return true;
  e = fault.reason;
  return false;
}

bool close(int fd, int &e) {
  closed = fd == 1;
  if (!closed || !fault.failed_close) return true;
  e = fault.reason;
  return false;
}

bool alone_in_a_window() { return fault.own_window; }
void await_enter() { enter_awaited = !closed; }

void exit(int status) { throw exited{status}; }

} // namespace console::sys
