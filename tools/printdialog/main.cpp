// printdialog: the headless print dialog. Opens a queue's or a file's PPD,
// loads the extension bundles, drives their panels by a script and prints
// the resulting ticket.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "dialog.h"
#include "zqp/events.h"
#include "zqp/host.h"
#include "zqp/ppd.h"
#include "zqp/program_places.h"
#include "zqp/system.h"
#include "zqp/system_files.h"
#include "zqp/utf8.h"

namespace {

constexpr const char* kUsage =
    "usage: printdialog (--printer QUEUE | --ppd FILE [--printer ID]) [--bundles DIR] [--settings FILE]\n"
    "                   [--destination printer|file|preview|fax] [--script FILE|-]\n"
    "                   [--ticket | --cups-options] [--orientation O] [--clock \"YYYY-MM-DD HH:MM\"]\n"
    "                   [--snapshots DIR]\n"
    "--printer QUEUE alone opens the queue's PPD from the CUPS scheduler (CUPS_SERVER),\n"
    "with the queue's defaults; with --ppd FILE it only names the printer.\n"
    "Without --script the dialog only prints (as the script \"print\" would).\n"
    "--ticket prints the ticket as key=value lines; --cups-options the whole job as\n"
    "one option string for lp -o: the ticket and the choices marked in the PPD.\n"
    "--settings FILE holds the starting ticket: key=value lines, key=[a,b] for an\n"
    "array, blank lines and lines starting with # skipped.\n";

int Usage(const std::string& message) {
  std::cerr << "printdialog: " << message << "\n" << kUsage;
  return 2;
}

// The whole of a file, a pipe or ("-") standard input; nullopt with the
// reason in why. A folder opens like a file but holds no text to run: it is
// refused rather than read as an empty script.
std::optional<std::string> ReadAll(const std::string& path, std::string& why) {
  if (path == "-") {
    std::optional<std::string> text = zqp::ReadToEnd(STDIN_FILENO);
    if (!text) why = std::strerror(errno);
    return text;
  }
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  std::optional<std::string> text;
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    why = std::strerror(errno);
  } else if (S_ISDIR(st.st_mode)) {
    why = "it is " + std::string(zqp::FileTypeText(st.st_mode));
  } else if (!(text = zqp::ReadToEnd(fd))) {
    why = std::strerror(errno);
  }
  close(fd);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  // The bundles of where this program is (its build tree, or the prefix it
  // was installed into), unless --bundles names others.
  std::string ppdPath, bundles = zqp::ThisProgramPlaces().bundles, printer, settingsPath, script;
  std::string destination = "printer", snapshots, orientation, clock;
  bool ticket = false, cupsOptions = false, haveScript = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    bool ok = true;
    if (a == "--ppd") ok = value(ppdPath);
    else if (a == "--bundles") ok = value(bundles);
    else if (a == "--printer") ok = value(printer);
    else if (a == "--settings") ok = value(settingsPath);
    else if (a == "--destination") ok = value(destination);
    else if (a == "--script") ok = haveScript = value(script);
    else if (a == "--snapshots") ok = value(snapshots);
    else if (a == "--orientation") ok = value(orientation);
    else if (a == "--clock") ok = value(clock);
    else if (a == "--ticket") ticket = true;
    else if (a == "--cups-options") cupsOptions = true;
    else if (a == "--help" || a == "-h") {
      std::cout << kUsage << "Script commands, one a line:\n" << printdialog::CommandList();
      return 0;
    } else {
      return Usage("unknown argument " + a);
    }
    if (!ok) return Usage(a + " needs a value");
  }
  if (ppdPath.empty() && printer.empty()) return Usage("--printer QUEUE or --ppd FILE is required");
  if (ticket && cupsOptions) return Usage("--ticket and --cups-options exclude each other");
  zqp::DestinationType dest;
  if (!zqp::ParseDestinationType(destination, dest)) return Usage("unknown destination " + destination);

  zqp::Orientation orient = zqp::Orientation::kPortrait;
  if (!orientation.empty() && !printdialog::ParseOrientation(orientation, orient)) {
    return Usage("unknown orientation " + orientation);
  }
  std::time_t clockTime = 0;
  if (!clock.empty() && !printdialog::ParseClockOption(clock, clockTime)) {
    return Usage("--clock needs \"YYYY-MM-DD HH:MM\", not " + clock);
  }

  std::error_code ec;
  if (!std::filesystem::is_directory(bundles, ec)) return Usage("no bundle folder " + bundles);

  std::string error;
  // A queue's PPD is the one its scheduler hands out: the queue's defaults
  // (lpadmin -o) are marked in it, so the panels start from them. A file's
  // is as shipped.
  auto ppd = ppdPath.empty() ? zqp::PpdFile::OpenQueue(printer, &error) : zqp::PpdFile::Open(ppdPath, &error);
  if (!ppd) {
    std::cerr << "printdialog: " << error << "\n";
    return 2;
  }
  zqp::Host host(ppd->get());
  // The printer's ID: the queue, given, or the PPD's file name without its
  // extension.
  if (printer.empty()) {
    printer = ppdPath.substr(ppdPath.find_last_of('/') + 1);
    printer = printer.substr(0, printer.find_last_of('.'));
  }
  host.session().SetCurrentPrinterID(printer);
  host.session().SetDestinationType(dest);
  host.session().pageFormat().SetOrientation(orient);
  if (!clock.empty()) zqp::SetClockForTesting([clockTime] { return clockTime; });
  if (!settingsPath.empty()) {
    const std::optional<std::string> text = ReadAll(settingsPath, error);
    if (!text) {
      std::cerr << "printdialog: cannot read settings " << settingsPath << ": " << error << "\n";
      return 2;
    }
    // The file may be anything (a binary named by mistake): what the
    // message quotes of it reaches the terminal escaped.
    if (!host.settings().ParseLines(*text, &error)) {
      std::cerr << "printdialog: settings " << settingsPath << ": " << zqp::EscapeForLog(error) << "\n";
      return 2;
    }
  }
  std::vector<std::string> lines{"print"};
  if (haveScript) {
    const std::optional<std::string> text = ReadAll(script, error);
    if (!text) {
      std::cerr << "printdialog: cannot read script " << script << ": " << error << "\n";
      return 2;
    }
    lines = zqp::ScriptLines(*text);
  }

  zqp::EventLog::Shared().SetListener([](const zqp::Event& e) { std::cerr << e.Line() << "\n"; });
  int status = 0;
  {
    printdialog::Dialog dialog(host, std::cerr);
    dialog.LoadBundles(bundles, std::cerr);
    try {
      dialog.Run(lines);
      if (dialog.printAsked() && !dialog.printAllowed()) status = 1;
    } catch (const zqp::ScriptError& e) {
      std::cerr << "printdialog: script error: " << zqp::EscapeForLog(e.message) << "\n";
      status = 2;
    }
    // One picture per panel, as the script left it; not the script's
    // fault when one cannot be written.
    try {
      if (status != 2 && !snapshots.empty()) dialog.WriteSnapshots(snapshots);
    } catch (const zqp::ScriptError& e) {
      std::cerr << "printdialog: cannot save the panels' snapshots: " << e.message << "\n";
      status = 2;
    }
  }
  zqp::EventLog::Shared().SetListener({});
  zqp::SetClockForTesting({});
  if (status != 2) {
    if (ticket) std::cout << host.settings().ToLines();
    // A refused print is no job: its options would be the settings the
    // dialog started from (an earlier job's pass codes among them), and
    // `lp -o "$(printdialog ...)"` does not look at the exit status.
    if (cupsOptions && status == 0) std::cout << host.CupsJobOptions() << "\n";
  }
  return status;
}
