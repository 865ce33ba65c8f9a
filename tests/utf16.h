// An ASCII text as Notepad's "Unicode" or PowerShell 5.1 saves it: UTF-16,
// little-endian, after its byte-order mark; or big-endian.
#pragma once

#include <string>
#include <string_view>

inline std::string utf16(std::string_view text, bool little_endian = true) {
  std::string r = little_endian ? "\xff\xfe" : "\xfe\xff";
  for (char c : text) r += little_endian ? std::string{c, '\0'} : std::string{'\0', c};
  return r;
}

inline std::string utf16be(std::string_view text) { return utf16(text, false); }
