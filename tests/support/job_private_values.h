#pragma once
// The administrator's cupsd.conf lines that keep the secret job options
// private (resources/cups/job-privacy.conf), as the tests read them, and a
// job's options as the scheduler reads them.
#include <cups/cups.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace zqtest {

// The lines as the administrator adds them (the file's lines that are no
// comments).
inline std::vector<std::string> JobPrivacyLines() {
  std::ifstream in(ZQ_SOURCE_DIR "/resources/cups/job-privacy.conf");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  return lines;
}

// The attribute names the JobPrivateValues lines keep private ("all", or
// names, "default" among them).
inline std::set<std::string> JobPrivateValueNames() {
  std::set<std::string> names;
  for (const std::string& line : JobPrivacyLines()) {
    std::istringstream words(line);
    std::string word;
    if (!(words >> word) || word != "JobPrivateValues") continue;
    while (words >> word) names.insert(word);
  }
  return names;
}

// Whether the lines keep a job option of that name from other users.
inline bool KeptPrivate(const std::string& name) {
  const std::set<std::string> names = JobPrivateValueNames();
  return names.count("all") != 0 || names.count(name) != 0;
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
