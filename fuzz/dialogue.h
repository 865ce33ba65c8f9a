// What the dialogue fuzz targets share: where the answers start, and the
// check of a run against its model, whatever faults the memory console had.
#pragma once

#include "memory.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace ref {

// A byte-order mark at the very start is skipped.
inline std::size_t first_answer(std::string_view text) {
  return text.substr(0, 3) == "\xef\xbb\xbf" ? 3 : 0;
}

// A run whose model writes out and err and ends with status 0. After a failed
// read, the program has written a beginning of out and the read's message;
// after a failed close, all of out and err and the write's message.
inline void check_run(const std::string &name, int status, const std::string &out,
                      const std::string &err) {
  const std::string &got = memory::output();
  const std::string why = std::string(std::strerror(memory::reason)) + "\n";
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
