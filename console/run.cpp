// The run's life and its ends: the program's name for its messages, the
// start, the messages on standard error, the end of a run that wrote all it
// had to, and the end of one whose read or write failed.
#include "internals.h"
#include "sys.h"

#include <cerrno>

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
  write_all(2, line, n, ignored);
}

// Why a read or a write failed: the reasons that these programs meet, in the
// dialogue's Italian; any other as the system gives it.
struct known_reason {
  int err;
  const char *text;
};
constexpr known_reason reasons[] = {
    {EIO, "errore di input/output"}, // a terminal that has hung up, too
    {ENOSPC, "spazio esaurito sul dispositivo"},
#ifdef EDQUOT
    {EDQUOT, "quota del disco superata"},
#endif
    {EFBIG, "file troppo grande"},
    {EBADF, "descrittore di file non valido"},
    {EISDIR, "e' una directory"},
    {EPIPE, "pipe interrotta"},
    {EACCES, "permesso negato"},
    {EPERM, "operazione non permessa"},
    {ENXIO, "dispositivo inesistente"},
    {EINVAL, "argomento non valido"}, // on Windows, a handle that can't be read
};

const char *reason(int err) {
  for (const known_reason &r : reasons)
    if (r.err == err) return r.text;
  return sys::describe(err);
}

[[noreturn]] void fail(const char *message, int err) {
  put_error(message, reason(err));
  sys::exit(1);
}

} // namespace

void start(const char *name) {
  program = name;
  open_standard_input();
}

void complain(const char *message) {
  flush();
  put_error(message, "");
}

void fail_read(int err) {
  flush();
  fail("errore di lettura: ", err);
}

void fail_write(int err) { fail("errore di scrittura: ", err); }

namespace {

// Started by a double click, the program's window would close with the
// result on it: it stays until Enter is pressed.
void hold_the_window() {
  say("\npremi Invio per chiudere la finestra");
  flush();
  sys::await_enter();
}

} // namespace

int finish() {
  if (sys::alone_in_a_window()) hold_the_window();
  flush();
  int err;
  if (!sys::close(1, err)) fail_write(err);
  return 0;
}

} // namespace console
