#pragma once
// A job's options as the scheduler reads them.
#include <cups/cups.h>

#include <map>
#include <string>

namespace zqtest {

// An option string (printdialog --cups-options, lp -o) by name.
inline std::map<std::string, std::string> ParsedOptions(const std::string& text) {
  cups_option_t* parsed = nullptr;
  const int n = cupsParseOptions(text.c_str(), 0, &parsed);
  std::map<std::string, std::string> out;
  for (int i = 0; i < n; ++i) out[parsed[i].name] = parsed[i].value;
  cupsFreeOptions(n, parsed);
  return out;
}

}  // namespace zqtest
