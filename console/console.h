// The console conventions that the three programs share: how a number is
// read from standard input, how the rest of an answer line is thrown away,
// how text and numbers are written to standard output, and what happens when
// standard input or standard output fails.
#pragma once

#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace console {

// Names the program in its messages and opens standard input.
void start(const char *name);

// Reading stops at the first byte that cannot continue the number; that byte
// stays unread for the next read. A read that finds no number leaves v as it
// was and returns false; what it took in (a sign, a point, an exponent
// letter) is used up. At a terminal the end-of-input key ends only the read
// under way; from a file or a pipe the end of input is for good.
bool read_int(std::int32_t &v);
bool read_amount(float &v);

// Throws away the rest of the current answer line, its line end included: an
// LF, a CR, or a CR LF. At a line-mode terminal that is only what has arrived
// (an end-of-input key may have ended the line early); elsewhere it reads on
// to the line end.
void skip_line();

// x rounded to single precision. Where the compiler keeps float results in
// wider registers (the x87 unit: FLT_EVAL_METHOD 2), only a store to memory
// rounds them; the wider result of one addition or division of two floats
// rounds to the same float as the exact one would, so nothing is rounded
// twice. Elsewhere every float result is already single precision.
[[gnu::always_inline]] inline float round_to_float(float x) {
#if FLT_EVAL_METHOD == 0
  return x;
#else
  volatile float stored = x;
  return stored;
#endif
}

// Standard output is buffered; it is flushed before every wait for input and
// at the end. A failed write ends the program: one line on standard error,
// "NAME: errore di scrittura: REASON", and exit status 1. A failed read, a
// terminal that hangs up included, ends it the same way, after what is
// pending: "NAME: errore di lettura: REASON". A descriptor that doesn't block
// is waited on, never taken for an error.

// Writes out what is pending.
void flush();

// Formatters: write into buf, return the length, never a terminating NUL.
constexpr std::size_t int_max = 11;    // "-2147483648"
constexpr std::size_t amount_max = 48; // '-', 39 digits, ".000000"
std::size_t format_int(char *buf, std::int32_t v);
std::size_t format_amount(char *buf, float v);

// Pending output. It is declared here, and say() is a template that the
// programs expand, so that a line's parts are copied in place with one check
// of the room left. This shows the programs the buffer, a price paid for the
// start-up bounds of bench/run.sh: tilltally writes 60 prompts of 5 parts,
// and a call into the library for each part costs more than the few hundred
// instructions left under the bound of the dynamically linked build.
struct output_buffer {
  char data[4096];
  std::size_t len;
};
extern output_buffer pending;

namespace detail {
// The most that one part of a line takes.
template <class T> struct room;
template <std::size_t N> struct room<char[N]> : std::integral_constant<std::size_t, N - 1> {};
template <> struct room<std::int32_t> : std::integral_constant<std::size_t, int_max> {};
template <> struct room<float> : std::integral_constant<std::size_t, amount_max> {};

template <std::size_t N> char *emit(char *p, const char (&text)[N]) {
  std::memcpy(p, text, N - 1);
  return p + (N - 1);
}
inline char *emit(char *p, std::int32_t v) { return p + format_int(p, v); }
inline char *emit(char *p, float v) { return p + format_amount(p, v); }
} // namespace detail

// Writes its parts one after another: literal text as it stands, integers
// and amounts as the dialogue writes them.
//   say("Inserisci l'incasso del reparto ", reparto, " del ", giorno, " giorno\n\n");
template <class... T> [[gnu::always_inline]] inline void say(const T &...parts) {
  constexpr std::size_t need = (detail::room<T>::value + ...);
  static_assert(need <= sizeof pending.data);
  if (sizeof pending.data - pending.len < need) flush();
  char *p = pending.data + pending.len;
  ((p = detail::emit(p, parts)), ...);
  pending.len = std::size_t(p - pending.data);
}

// One line "NAME: MESSAGE" on standard error, after what is pending on
// standard output.
void complain(const char *message);
// Flushes and closes standard output, and returns the exit status: 0 for a
// run that wrote all it had to, 1 if a message on standard error could not
// be written; a failed write of standard output ends the program instead.
int finish();

} // namespace console
