// Runs a program with its standard output where a Windows user may send it,
// its standard input and standard error this program's own, and exits with
// its status:
//   stdout_to pipe SIZE PROGRAM  a byte pipe with a buffer of SIZE bytes,
//                                its writing end in no-wait mode (PIPE_NOWAIT),
//                                read slowly, a few bytes at a time; what was
//                                read is then written to standard output
//   stdout_to file PATH PROGRAM  a new file at PATH
// A program that writes more than a megabyte into the pipe is stopped, and
// the status is then 2, as it is when this program can't do its part.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr std::size_t most = 1 << 20;

int fail(const char *what) {
  std::fprintf(stderr, "stdout_to: %s: Windows error %lu\n", what, GetLastError());
  return 2;
}

HANDLE inheritable(HANDLE h) {
  HANDLE copy = INVALID_HANDLE_VALUE;
  DuplicateHandle(GetCurrentProcess(), h, GetCurrentProcess(), &copy, 0, TRUE,
                  DUPLICATE_SAME_ACCESS);
  return copy;
}

} // namespace

int main(int argc, char **argv) {
  if (argc != 4 || (std::strcmp(argv[1], "pipe") != 0 && std::strcmp(argv[1], "file") != 0)) {
    std::fprintf(stderr, "usage: stdout_to pipe SIZE PROGRAM | file PATH PROGRAM\n");
    return 2;
  }
  bool to_pipe = std::strcmp(argv[1], "pipe") == 0;
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE reader = INVALID_HANDLE_VALUE, out;
  if (to_pipe) {
    char name[64];
    std::snprintf(name, sizeof name, "\\\\.\\pipe\\stdout_to-%lu", GetCurrentProcessId());
    DWORD size = DWORD(std::strtoul(argv[2], nullptr, 10));
    reader = CreateNamedPipeA(name, PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, size, size,
                              0, nullptr);
    if (reader == INVALID_HANDLE_VALUE) return fail("CreateNamedPipe");
    out = CreateFileA(name, GENERIC_WRITE, 0, &inherit, OPEN_EXISTING, 0, nullptr);
    if (out == INVALID_HANDLE_VALUE) return fail("CreateFile of the pipe");
    DWORD mode = PIPE_READMODE_BYTE | PIPE_NOWAIT;
    if (!SetNamedPipeHandleState(out, &mode, nullptr, nullptr))
      return fail("SetNamedPipeHandleState");
  } else {
    out = CreateFileA(argv[2], GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
    if (out == INVALID_HANDLE_VALUE) return fail(argv[2]);
  }

  STARTUPINFOA start = {};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = inheritable(GetStdHandle(STD_INPUT_HANDLE));
  start.hStdOutput = out;
  start.hStdError = inheritable(GetStdHandle(STD_ERROR_HANDLE));
  std::string command = std::string("\"") + argv[3] + "\"";
  PROCESS_INFORMATION child;
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start,
                      &child))
    return fail(argv[3]);
  CloseHandle(out); // the pipe then breaks when the program ends

  std::string read;
  if (to_pipe) {
    char buf[16];
    DWORD got;
    while (ReadFile(reader, buf, sizeof buf, &got, nullptr)) {
      read.append(buf, got);
      if (read.size() > most) {
        TerminateProcess(child.hProcess, 2);
        std::fprintf(stderr, "stdout_to: the program wrote over %zu bytes\n", most);
        return 2;
      }
      Sleep(1); // a slow reader: the program finds the pipe full again and again
    }
    if (GetLastError() != ERROR_BROKEN_PIPE) return fail("ReadFile of the pipe");
  }
  DWORD status = 2;
  if (WaitForSingleObject(child.hProcess, INFINITE) != WAIT_OBJECT_0 ||
      !GetExitCodeProcess(child.hProcess, &status))
    return fail("the program's status");
  DWORD written = 0;
  if (!read.empty() && (!WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), read.data(), DWORD(read.size()),
                                   &written, nullptr) ||
                        written != read.size()))
    return fail("WriteFile of what was read");
  return int(status);
}
