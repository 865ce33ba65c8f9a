#include "console.h"
#include "sys.h"

#include <cstdlib>

namespace console {

namespace {

const char *program = "";

// One line "NAME: MESSAGE" on standard error, written at once.
void put_error(const char *message, const char *reason) {
  const char *parts[] = {program, ": ", message, reason, "\n"};
  char line[512];
  std::size_t n = 0;
  for (const char *s : parts)
    for (; *s && n < sizeof line - 1; ++s) line[n++] = *s;
  if (line[n - 1] != '\n') line[n++] = '\n';
  int ignored;
  sys::write(2, line, n, ignored);
}

[[noreturn]] void fail_write(int err) {
  put_error("errore di scrittura: ", sys::describe(err));
  std::exit(1);
}

} // namespace

output_buffer out;

void start(const char *name) {
  program = name;
  open_standard_input();
}

void flush() {
  if (out.len == 0) return;
  int err;
  std::size_t n = out.len;
  out.len = 0;
  if (!sys::write(1, out.data, n, err)) fail_write(err);
}

void complain(const char *message) {
  flush();
  put_error(message, "");
}

int finish(int status) {
  flush();
  int err;
  if (!sys::close(1, err)) fail_write(err);
  return status;
}

} // namespace console
