// Every sample script that prints is a job a person can print again: run a
// second time on the same machine (the same ZQ_ROOT and ZQ_PREFS_DIR, so it
// finds what the first run remembered: the kv29 value cache, the
// preferences), each prints, and prints the same job.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../platform/test_support.h"
#include "print_dialog_run.h"
#include "sample_jobs.h"

namespace {

namespace fs = std::filesystem;

// The job's options in order, those that hold the moment of the run or the
// machine's address made alike: a date or a time keeps its shape with its
// digits as '#', an address becomes "<address>".
std::vector<std::pair<std::string, std::string>> NormalisedOptions(const std::string& line) {
  static const std::regex moment(R"(\.(JBA(Date|Time)StringTicket|JBAMrvnPrint(Date|Time)TicketKey)$)");
  static const std::regex address(R"(\.JBAIPAddressStringTicket$)");
  cups_option_t* options = nullptr;
  const int n = cupsParseOptions(line.c_str(), 0, &options);
  std::vector<std::pair<std::string, std::string>> out;
  for (int i = 0; i < n; ++i) {
    std::string value = options[i].value;
    if (std::regex_search(options[i].name, moment)) {
      for (char& c : value)
        if (std::isdigit(static_cast<unsigned char>(c))) c = '#';
    } else if (std::regex_search(options[i].name, address)) {
      value = "<address>";
    }
    out.emplace_back(options[i].name, value);
  }
  cupsFreeOptions(n, options);
  return out;
}

std::string Quoted(const std::string& word) { return "'" + word + "'"; }

TEST(Samples, EverySampleThatPrintsPrintsTheSameJobAgainOnTheSameMachine) {
  const std::string source = ZQ_SOURCE_DIR;
  // A sample that prints and is missing from the list would escape the sweep.
  std::set<std::string> listed;
  for (const zqtest::SampleJob& s : zqtest::SampleJobs()) listed.insert(s.script);
  for (const auto& entry : fs::directory_iterator(source + "/samples")) {
    if (entry.path().extension() != ".script") continue;
    const std::string text = zqtest::Slurp(entry.path().string());
    if (std::regex_search(text, std::regex(R"((^|\n)print\s*(\n|$))"))) {
      EXPECT_EQ(listed.count(entry.path().filename().string()), 1u) << entry.path() << " prints but is not listed";
    }
  }

  // One machine for every run (its remembered values in one folder), open
  // to the administrator played below.
  zqtest::TempDir dir;
  const std::string top = dir.path();
  fs::create_directories(top + "/root");
  fs::create_directories(top + "/prefs");
  for (const auto& p : fs::recursive_directory_iterator(top))
    if (p.is_directory()) fs::permissions(p.path(), fs::perms::all | fs::perms::sticky_bit);
  fs::permissions(top, fs::perms::all | fs::perms::sticky_bit);
  const std::vector<std::string> admin = zqtest::AsAdministrator(top, "zq-samples-admin");

  std::map<std::string, std::vector<std::pair<std::string, std::string>>> first;
  for (int round = 1; round <= 2; ++round) {
    for (const zqtest::SampleJob& s : zqtest::SampleJobs()) {
      SCOPED_TRACE(std::string(s.script) + ", run " + std::to_string(round));
      std::string ppd = source + "/ppd/" + s.ppd;
      std::vector<std::string> prefix;
      if (s.adminPpdLine != nullptr) {
        if (admin.empty()) {
          if (round == 1) std::cout << "skipped " << s.script << ": no administrator can be played here\n";
          continue;
        }
        prefix = admin;
        const std::string text = zqtest::WithAdminPpdLine(zqtest::Slurp(ppd), s.adminPpdLine);
        ASSERT_FALSE(text.empty());
        ppd = top + "/admin-" + s.ppd;
        std::ofstream(ppd) << text;
      }
      std::string command;
      for (const std::string& word : zqtest::SampleDialogWords(s, top, {"--ppd", ppd}, prefix, ZQ_PRINTDIALOG))
        command += Quoted(word) + " ";
      const zqtest::DialogResult r = zqtest::RunPrintDialog(command, "", top);
      ASSERT_EQ(r.status, 0) << r.err;
      ASSERT_TRUE(r.has("print: allowed")) << r.err;
      const auto options = NormalisedOptions(r.out);
      ASSERT_FALSE(options.empty()) << r.out;
      if (round == 1) first[s.script] = options;
      else EXPECT_EQ(options, first[s.script]);
    }
  }
}

}  // namespace
