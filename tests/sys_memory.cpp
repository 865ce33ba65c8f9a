// The console's platform calls, over memory.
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

// What sys::exit throws, to end the program's main.
struct exited {
  int status;
};

} // namespace

namespace memory {

void feed(std::string_view input, const faults &f) {
  in = input;
  fault = f;
  out.clear();
  err.clear();
  both.clear();
  read_calls = wait_calls = 0;
  closed = false;
  owed_read = owed_write = f.not_ready;
  unready_read = unready_write = spinning = enter_awaited = false;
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

source open_input(int, int &) { return source::stream; }

bool edits_lines(int, bool &lines, int &) {
  lines = false;
  return true;
}

long read(int, void *buf, std::size_t len, int &e) {
  spinning |= unready_read;
  if (owed_read) {
    owed_read = false;
    unready_read = true;
    return again;
  }
  owed_read = fault.not_ready;
  if (++read_calls == fault.failed_read) {
    e = memory::reason;
    return -1;
  }
  std::size_t most = read_calls == 1 && fault.first_read ? fault.first_read : fault.chunk;
  std::size_t n = len < most ? len : most;
  if (n > in.size()) n = in.size();
  std::memcpy(buf, in.data(), n);
  in.remove_prefix(n);
  return long(n);
}

long write(int fd, const void *buf, std::size_t len, int &e) {
  if (fd != 1 && fd != 2) {
    e = 9; // EBADF: only standard output and standard error are open for writing
    return -1;
  }
  spinning |= unready_write;
  if (owed_write) {
    owed_write = false;
    unready_write = true;
    return again;
  }
  owed_write = fault.not_ready;
  std::size_t n = len < fault.chunk ? len : fault.chunk;
  (fd == 2 ? err : out).append(static_cast<const char *>(buf), n);
  both.append(static_cast<const char *>(buf), n);
  return long(n);
}

bool wait(int, bool for_writing, int &e) {
  (for_writing ? unready_write : unready_read) = false;
  if (++wait_calls > 1 || !fault.failed_wait) return true;
  e = memory::reason;
  return false;
}

bool hung_up(int, int &) { return false; }

bool close(int fd, int &e) {
  closed = fd == 1;
  if (!closed || !fault.failed_close) return true;
  e = memory::reason;
  return false;
}

bool alone_in_a_window() { return fault.own_window; }
void await_enter() { enter_awaited = !closed; }

const char *describe(int e) { return std::strerror(e); }

void exit(int status) { throw exited{status}; }

} // namespace console::sys
