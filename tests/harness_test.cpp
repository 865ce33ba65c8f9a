// The harness itself: a run ends when its program does, and a run that times
// out says whether the program was still running.
#include "harness.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file of its own that holds text, removed at the end of the test; it may
// be run, as a script.
class temp_file {
public:
  explicit temp_file(const std::string &text) {
    char name[] = "/tmp/harness-fileXXXXXX";
    int fd = mkstemp(name);
    if (fd < 0) std::abort();
    close(fd);
    path = name;
    std::ofstream(path) << text;
    chmod(name, 0700);
  }
  ~temp_file() { unlink(path.c_str()); }
  const char *file() const { return path.c_str(); }

private:
  std::string path;
};

// A run of the script body, with the time limit given.
harness::outcome run_script(const std::string &body, int seconds) {
  temp_file s("#!/bin/sh\n" + body + "\n");
  harness::options opt;
  opt.seconds = seconds;
  return harness::run(s.file(), "", opt);
}

// Kills a process that isn't the tests' child, and returns once it has let
// go of what it held: it is gone, or a zombie.
void kill_and_await(pid_t pid) {
  kill(pid, SIGKILL);
  for (int i = 0; i < 5000; ++i) {
    char state = harness::process_state(pid);
    if (state == 0 || state == 'Z') return;
    usleep(1000);
  }
}

TEST(Harness, RunEndsWhenTheProgramDoesThoughAHelperHoldsItsPipes) {
  // The helper is killed at the end: left to itself it would hold the
  // tests' /dev/null, its standard input, and keep a build root's /dev busy.
  temp_file pid_file("");
  harness::outcome r = run_script(
      std::string("sleep 30 & echo $! >") + pid_file.file() + "; printf 'detto'; exit 3", 10);
  pid_t helper = 0;
  std::ifstream(pid_file.file()) >> helper;
  ASSERT_GT(helper, 0);
  kill_and_await(helper);
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.out, "detto");
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.held_by.find("sleep"), std::string::npos) << r.held_by;
  EXPECT_NE(harness::ending(r).find("held open by sleep"), std::string::npos) << harness::ending(r);
}

TEST(Harness, TimeOutSaysTheProgramWasStillRunning) {
  harness::outcome r = run_script("printf 'in attesa'; exec sleep 30", 1);
  EXPECT_TRUE(r.timed_out);
  EXPECT_EQ(harness::ending(r), "killed at the time limit, still running, having written 9 bytes");
}

} // namespace
