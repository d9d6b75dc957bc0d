#pragma once
// The administrator's cupsd.conf line that keeps the secret job options
// private (resources/cups/job-private-values.conf), as the tests read it,
// and a job's options as the scheduler reads them.
#include <cups/cups.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace zqtest {

// The line itself (the file's only line that is not a comment).
inline std::string JobPrivateValuesLine() {
  std::ifstream in(ZQ_SOURCE_DIR "/resources/cups/job-private-values.conf");
  std::string line, found;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (!found.empty()) return {};  // one line, or none usable
    found = line;
  }
  return found;
}

// The attribute names the line keeps private.
inline std::set<std::string> JobPrivateValueNames() {
  std::istringstream words(JobPrivateValuesLine());
  std::set<std::string> names;
  std::string word;
  words >> word;  // the directive
  while (words >> word) names.insert(word);
  return names;
}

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
