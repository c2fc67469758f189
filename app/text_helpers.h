// Small texts many places build the same way: slot numbers with three digits
// and names without their padding.
#pragma once

#include <cstdio>
#include <string>

namespace pel {

// A number as three digits with leading zeros ("007"; "-01" for -1).
inline std::string Digits3(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%03d", n);
  return buf;
}

// The text without the blanks at its end.
inline std::string TrimmedRight(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);  // npos + 1: all blanks
  return s;
}

// The text without the blanks before and after it.
inline std::string Trimmed(const std::string& s) {
  const auto a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// The text without the blanks and tabs before and after it.
inline std::string TrimmedBlanksAndTabs(const std::string& s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

}  // namespace pel
