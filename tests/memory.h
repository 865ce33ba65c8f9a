// A console in memory, for the fault tests and the dialogue fuzz targets:
// standard input is a byte string handed over a few bytes per read, as a
// pipe may, what the program writes is kept, and the platform calls can be
// made to fail, to come up short or to find a descriptor not ready.
#pragma once

#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>

namespace memory {

struct faults {
  std::size_t chunk = 4096;   // the most that one read hands over or one write takes
  std::size_t first_read = 0; // the most that the first read hands over, if not 0
  bool not_ready = false;     // every read and write first finds its descriptor not ready
  int failed_read = 0;        // the read call, counted from 1, that fails; 0 for none
  bool failed_close = false;  // of standard output
  bool failed_wait = false;   // the first wait for a descriptor to be ready fails
  bool failed_errors = false; // every write of standard error fails
  bool own_window = false;    // the program has a console window of its own, as after a
                              // double click
  // Standard input is a terminal that edits lines, which can't be asked its
  // mode if mode_fails, as one that has hung up.
  bool terminal = false;
  bool mode_fails = false;
  int reason = EIO; // the reason that every failure gives
  // A partner's next answer, sent only once what the program has written
  // ends with answer_after: until then, a read that finds nothing else
  // would wait for good.
  std::string_view answer = {};
  std::string_view answer_after = {};
};

void feed(std::string_view input, const faults &f = {});
// A fuzz input as answers: its first byte sets how many bytes a read hands
// over (1 to 16), its second the faults, the rest is the input. False for a
// fuzz input shorter than two bytes.
bool feed_fuzz(const unsigned char *data, std::size_t size, std::string_view &input);

const std::string &output();
const std::string &errors();
const std::string &screen(); // both, in the order written, as a terminal shows them
// Whether a read or a write was tried again on a descriptor that it had
// found not ready, without a wait for it in between: a busy loop.
bool spun();
bool read_failed(); // the failing read has come
// Whether the program waited for an answer that would come only after it had
// written more: it would wait for good, and its run was ended there.
bool hung();
bool close_failed();     // standard output was closed, and that failed
bool waited_for_enter(); // the program waited for Enter before its window closed

// Runs a program's main; its status, whether it returns or exits.
int run(int (*main)());

} // namespace memory
