// A test's bytes as text that a test's name or message can show: printable
// ASCII as it is, and every other byte as a C escape, so that the list of
// tests stays plain text.
#pragma once

#include <string>
#include <string_view>

inline std::string printable(std::string_view bytes) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string r = "\"";
  for (char ch : bytes) {
    auto c = static_cast<unsigned char>(ch);
    if (c == '\n')
      r += "\\n";
    else if (c == '\r')
      r += "\\r";
    else if (c == '\t')
      r += "\\t";
    else if (c == '"' || c == '\\')
      r += {'\\', ch};
    else if (c >= ' ' && c <= '~')
      r += ch;
    else
      r += {'\\', 'x', hex[c >> 4], hex[c & 15]};
  }
  return r + "\"";
}
