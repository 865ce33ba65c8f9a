// What the dialogue fuzz targets share: where the answers start, and the
// check of a run against its model, whatever faults the memory console had.
#pragma once

#include "memory.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace ref {

// The text that the dialogue reads in the input: a UTF-8 byte-order mark at
// the very start is skipped; after a UTF-16 one, in either byte order, each
// code unit is its character in the ASCII range and, beyond it, a character
// that no number holds, and a last lone byte is nothing.
inline std::string answers(std::string_view input) {
  if (input.substr(0, 3) == "\xef\xbb\xbf") return std::string(input.substr(3));
  bool le = input.substr(0, 2) == "\xff\xfe";
  if (!le && input.substr(0, 2) != "\xfe\xff") return std::string(input);
  std::string text;
  for (std::size_t i = 2; i + 1 < input.size(); i += 2) {
    unsigned lo = static_cast<unsigned char>(input[le ? i : i + 1]);
    unsigned hi = static_cast<unsigned char>(input[le ? i + 1 : i]);
    text += hi == 0 && lo < 0x80 ? char(lo) : '?';
  }
  return text;
}

// A run whose model writes out and err and ends with status 0. After a failed
// read, the program has written a beginning of out and the read's message;
// after a failed close, all of out and err and the write's message.
inline void check_run(const std::string &name, int status, const std::string &out,
                      const std::string &err) {
  const std::string &got = memory::output();
  const std::string why =
      "errore di input/output\n"; // the memory console's reason, EIO, in Italian
  bool ok;
  if (memory::read_failed())
    ok = status == 1 && out.compare(0, got.size(), got) == 0 &&
         memory::errors() == name + ": errore di lettura: " + why;
  else if (memory::close_failed())
    ok = status == 1 && got == out &&
         memory::errors() == err + name + ": errore di scrittura: " + why;
  else
    ok = status == 0 && got == out && memory::errors() == err;
  if (!ok) std::abort();
}

} // namespace ref
