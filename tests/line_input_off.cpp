// Turns line input and echo off in the console that standard input is, as
// another program sharing the console may: each key is then handed over as
// it is pressed.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

int main() {
  HANDLE h = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode;
  if (!GetConsoleMode(h, &mode)) return 1;
  return SetConsoleMode(h, mode & ~DWORD(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT)) ? 0 : 1;
}
