// Another local user may put a FIFO, a link or a folder at the name of any
// file the suite opens in a folder they can write. Every such road is run as
// the program a person or the scheduler runs, under a time limit, first with
// the file missing and then with each thing planted: it must end, do what
// it did without the file, say in its log what it refused, and leave the
// planted thing alone.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../platform/test_support.h"
#include "filter_harness.h"
#include "print_dialog_run.h"
#include "zqp/graphics.h"
#include "zqp/system_files.h"
#include "zqpde/value_cache.h"

namespace {

namespace fs = std::filesystem;

// Long enough for a dialog on a loaded machine; a road that waits on a FIFO
// never ends, and is killed.
constexpr int kTimeLimitSeconds = 60;
constexpr int kKilled = 128 + 9;  // timeout -s KILL
constexpr const char* kClock = "'2026-01-01 10:00'";

enum class Plant { kFifo, kLinkToFifo, kFolder };
constexpr Plant kPlants[] = {Plant::kFifo, Plant::kLinkToFifo, Plant::kFolder};
const char* Name(Plant p) {
  return p == Plant::kFifo ? "a FIFO" : p == Plant::kLinkToFifo ? "a link to a FIFO" : "a folder";
}

// The folders of one run: the machine's root, preferences, TMPDIR.
class Sandbox {
 public:
  Sandbox() {
    for (const char* sub : {"root", "prefs", "tmp", "elsewhere", "run"}) fs::create_directories(path(sub));
  }
  std::string path(const std::string& sub) const { return dir_.path() + "/" + sub; }
  std::string Write(const std::string& sub, const std::string& content) const { return dir_.file(sub, content); }
  std::string Environment() const {
    return "env TZ=UTC ZQ_ROOT='" + path("root") + "' ZQ_PREFS_DIR='" + path("prefs") + "' TMPDIR='" + path("tmp") +
           "' ";
  }

 private:
  zqtest::TempDir dir_;
};

struct RoadRun {
  int status = -1;
  std::string outcome;  // what the road gives: the ticket and dumps, or the job stream
  std::string log;
  bool hung() const { return status == kKilled; }
};

// The command under the time limit; its standard output and error are kept,
// the sandbox's own folder in them written "SANDBOX", so runs in two
// sandboxes compare.
zqtest::DialogResult Bounded(const Sandbox& s, const std::string& command) {
  zqtest::DialogResult r = zqtest::RunPrintDialog(
      "timeout -s KILL " + std::to_string(kTimeLimitSeconds) + " " + s.Environment() + command, "", s.path("run"));
  const std::string folder = s.path("");
  for (std::string* text : {&r.out, &r.err})
    for (size_t at; (at = text->find(folder)) != std::string::npos;) text->replace(at, folder.size(), "SANDBOX/");
  return r;
}

std::string DumpLines(const std::string& transcript) {
  std::istringstream lines(transcript);
  std::string dumps;
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("dump: ", 0) == 0 || line.rfind("alert: ", 0) == 0) dumps += line + "\n";
  return dumps;
}

// The print dialog with every bundle, the script, and more arguments.
RoadRun Dialog(const Sandbox& s, const std::string& ppd, const std::string& script, const std::string& more = "") {
  const zqtest::DialogResult r =
      Bounded(s, ZQ_PRINTDIALOG " --ppd '" + ppd + "' --bundles '" ZQ_BUNDLES_DIR "' --clock " + kClock +
                     " --script '" + s.Write("run/script", script) + "' " + more);
  return {r.status, r.out + DumpLines(r.err), r.err};
}

// ---- the roads ------------------------------------------------------------------

struct Road {
  std::string name;
  std::function<void(const Sandbox&)> prepare;
  // The names something is planted at (more than one where the road takes
  // the first free name of several).
  std::function<std::vector<std::string>(const Sandbox&)> targets;
  std::function<RoadRun(const Sandbox&)> run;
  // The log line that says what was refused; empty where the road never
  // opens a file that is there (it makes its own).
  std::function<std::string(const std::string& path, Plant)> refusal;
  std::function<void(const Sandbox&, const RoadRun&)> more = nullptr;
  // The status of a run with nothing planted.
  int status = 0;
};

// The kv29 dialog: both of its panels and print, on the sample printer.
std::string Kv29Ppd(const Sandbox& s) { return s.path("zq-kv29.ppd"); }
void PrepareKv29(const Sandbox& s) {
  fs::copy_file(ZQ_SOURCE_DIR "/ppd/zq-kv29-sample.ppd", Kv29Ppd(s));
  fs::create_directories(s.path("root/Library/Caches/Tavelle"));
}
RoadRun Kv29Dialog(const Sandbox& s) {
  return Dialog(s, Kv29Ppd(s),
                "panel com.tavelle.kv29.pde.PrintTypeKind\nshow\ndump 101\n"
                "panel com.tavelle.kv29.pde.AccountKind\nshow\ndump 1001\nprint\n",
                "--cups-options");
}
std::string CacheFile(const Sandbox& s, const std::string& name) {
  return s.path("root/Library/Caches/Tavelle/" + name);
}
std::string CacheRefusal(const std::string& path, Plant p) {
  return "zq: value cache: " + path + ": not read (" + (p == Plant::kLinkToFifo ? "a link" : "not a regular file") +
         ")";
}

// The watermark panel of the TELD sample printer, which offers pictures.
std::string WatermarkPpd(const Sandbox& s) {
  std::string text = zqtest::Slurp(ZQ_SOURCE_DIR "/ppd/zq-teld-sample.ppd");
  for (size_t at; (at = text.find("*ZQXWatermarkSettings:")) != std::string::npos;)
    text.erase(at, text.find('\n', at) - at + 1);
  const std::string anchor = "*Manufacturer: \"ZQ\"\n";
  text.insert(text.find(anchor) + anchor.size(), "*ZQXWatermarkSettings: \"Default01-TELD\"\n");
  return s.Write("zq-teld.ppd", text);
}
constexpr const char* kOpenWatermark = "panel Watermark\nshow\n";
// A picture watermark "Logo" made from a picture in a folder of the user's
// choice, and kept in the preferences.
std::string Logo(const Sandbox& s) { return s.path("pictures/logo.png"); }
void PrepareLogo(const Sandbox& s) {
  fs::create_directories(fs::path(Logo(s)).parent_path());
  zqp::GraphicsContext picture(6, 4);
  picture.setFillColor(zqp::Color{0.8, 0.1, 0.1, 1});
  picture.fillRect({0, 0, 6, 4});
  picture.writePNG(Logo(s));
  const RoadRun made = Dialog(s, WatermarkPpd(s),
                          std::string(kOpenWatermark) + "click 1006\ntype 2000 Logo\nclick 1005\nchoose-file " + Logo(s) +
                              "\nclick 1007\nclick 1030\nprint\n",
                          "--ticket");
  ASSERT_EQ(made.status, 0) << made.log;
}
std::string PreferencesFile(const Sandbox& s) {
  for (const auto& entry : fs::recursive_directory_iterator(s.path("prefs")))
    if (entry.path().filename() == "AnyApplication.json") return entry.path();
  return s.path("prefs/none");
}

// The upload client with two jobs spooled and a configuration naming two
// servers (none is asked: nothing is submitted); it shows what it prepared.
void PrepareUpload(const Sandbox& s) {
  s.Write("root/var/tlbx/tollboxprintclient.conf", "site\n50\nMain|https://localhost:1/\nOther|https://localhost:2/\n");
  s.Write("root/var/tollboxprintclient/(Earlier).ps", "%!PS\n");
  s.Write("root/var/tollboxprintclient/(Report).ps", "%!PS\n");
  const auto earlier = fs::last_write_time(s.path("root/var/tollboxprintclient/(Report).ps")) - std::chrono::hours(1);
  fs::last_write_time(s.path("root/var/tollboxprintclient/(Earlier).ps"), earlier);
  fs::create_directories(s.path("root/etc"));
}
RoadRun UploadClient(const Sandbox& s) {
  const zqtest::DialogResult r =
      Bounded(s, TOLLBOX_CLIENT " --script '" +
                     s.Write("run/script", "dump #server\ndump #message\ndump #login\ndump #document\n") + "'");
  return {r.status, DumpLines(r.err), r.err};
}
Road UploadRoad(const std::string& what, const std::string& file) {
  Road road{"upload client, " + what, PrepareUpload,
          [file](const Sandbox& s) { return std::vector<std::string>{s.path("root" + file)}; }, UploadClient,
          [file](const std::string& path, Plant p) {
            // The spool is listed without following links; the
            // configuration files are read through them.
            const bool listed = file.rfind("/var/tollboxprintclient/", 0) == 0;
            const char* what = p == Plant::kFolder           ? "a folder"
                               : p == Plant::kFifo || !listed ? "a FIFO"
                                                              : "a symbolic link";
            return "zq: Left alone, " + path + " is " + what;
          }};
  // Nothing is submitted: the job stays unsent.
  road.status = 3;
  return road;
}

// What the job filter's TMPDIR holds.
std::vector<std::string> CopyNames(const Sandbox& s) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(s.path("tmp"))) names.push_back(entry.path());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<Road> Roads() {
  return {
      {"kv29 dialog, the user's own cache file", PrepareKv29,
       [](const Sandbox& s) { return std::vector<std::string>{CacheFile(s, "zq-kv29-" + zqpde::ValueCacheLoginName())}; }, Kv29Dialog,
       CacheRefusal},
      {"kv29 dialog, the all-users cache file", PrepareKv29,
       [](const Sandbox& s) { return std::vector<std::string>{CacheFile(s, "zq-kv29")}; }, Kv29Dialog, CacheRefusal},
      {"watermark dialog, a picture chosen in an open folder", PrepareLogo,
       [](const Sandbox& s) { return std::vector<std::string>{Logo(s)}; },
       [](const Sandbox& s) {
         return Dialog(s, WatermarkPpd(s), std::string(kOpenWatermark) + "dump 1003\nprint\n",
                       "--ticket --settings '" +
                           s.Write("run/settings", "com.tavelle.kvb.printsettings.WMARKNameTicket=4c6f676f\n") + "'");
       },
       [](const std::string& path, Plant p) {
         return "zq: picture " + path + " not read (" + (p == Plant::kFolder ? "a folder" : "a FIFO") + ")";
       }},
      {"watermark dialog, the preferences file",
       [](const Sandbox& s) {
         const RoadRun made = Dialog(s, WatermarkPpd(s),
                                 std::string(kOpenWatermark) + "click 1006\ntype 2000 Draft\nclick 1030\nprint\n");
         ASSERT_EQ(made.status, 0) << made.log;
       },
       [](const Sandbox& s) { return std::vector<std::string>{PreferencesFile(s)}; },
       [](const Sandbox& s) { return Dialog(s, WatermarkPpd(s), std::string(kOpenWatermark) + "dump 1003\n"); },
       [](const std::string& path, Plant p) {
         return "zq: preferences " + path + " are not read: it is " + (p == Plant::kFolder ? "a folder" : "a FIFO");
       }},
      UploadRoad("the configuration", "/var/tlbx/tollboxprintclient.conf"),
      UploadRoad("the message file", "/var/tlbx/tollboxclientmessage.conf"),
      UploadRoad("the default server", "/var/tlbx/tollboxclientdefault.conf"),
      UploadRoad("the remembered choice", "/etc/tollboxprintclient.pref"),
      UploadRoad("the spooled job", "/var/tollboxprintclient/(Report).ps"),
      // The copy is made, never opened: a name taken by anything is passed
      // over for the next one, so there is nothing to refuse or log.
      {"job filter with its job copy on",
       [](const Sandbox& s) {
         s.Write("switch", "");
         s.Write("job.ps", zqtest::SamplePostScript(3));
       },
       [](const Sandbox& s) {
         // The copy's names for the seconds the job may start in.
         std::vector<std::string> names;
         const std::time_t now = std::time(nullptr);
         for (std::time_t t = now - 1; t <= now + 5; ++t) names.push_back(s.path("tmp/" + zqtest::JobCopyName(t)));
         return names;
       },
       [](const Sandbox& s) {
         const zqtest::DialogResult r =
             Bounded(s, "env ZQ_JOBCOPY_SWITCH='" + s.path("switch") + "' PPD='" ZQ_SOURCE_DIR
                        "/ppd/zq-teld-sample.ppd' " + zqtest::BinPath("teld-job-filter") + " 7 alice Report 1 '' '" +
                        s.path("job.ps") + "'");
         return RoadRun{r.status, r.out, r.err};
       },
       [](const std::string&, Plant) { return std::string(); },
       [](const Sandbox& s, const RoadRun& run) {
         // The job is copied whole under a name of its own.
         std::vector<std::string> copies;
         for (const std::string& name : CopyNames(s))
           if (fs::is_regular_file(fs::symlink_status(name))) copies.push_back(name);
         ASSERT_EQ(copies.size(), 1u);
         EXPECT_EQ(zqtest::Slurp(copies[0]), run.outcome);
       }},
  };
}

void PlantAt(const Sandbox& s, const std::string& path, Plant p) {
  static int made = 0;
  switch (p) {
    case Plant::kFifo: ASSERT_EQ(mkfifo(path.c_str(), 0666), 0) << path; break;
    case Plant::kLinkToFifo: {
      const std::string fifo = s.path("elsewhere/fifo" + std::to_string(++made));
      ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
      ASSERT_EQ(symlink(fifo.c_str(), path.c_str()), 0) << path;
      break;
    }
    case Plant::kFolder: ASSERT_EQ(mkdir(path.c_str(), 0777), 0) << path; break;
  }
}

bool StillPlanted(const std::string& path, Plant p) {
  const fs::file_status st = fs::symlink_status(path);
  return p == Plant::kFifo ? fs::is_fifo(st) : p == Plant::kLinkToFifo ? fs::is_symlink(st) : fs::is_directory(st);
}

void PrintTo(const Road& road, std::ostream* out) { *out << road.name; }

class PlantedFile : public ::testing::TestWithParam<Road> {};

TEST_P(PlantedFile, IsRefusedWithoutWaitingAndTheRoadGoesOnAsWithoutIt) {
  const Road& road = GetParam();
  Sandbox missing;
  road.prepare(missing);
  if (HasFatalFailure()) return;
  for (const std::string& target : road.targets(missing)) fs::remove(target);
  const RoadRun without = road.run(missing);
  ASSERT_FALSE(without.hung()) << without.log;
  ASSERT_EQ(without.status, road.status) << without.log;
  if (road.more) road.more(missing, without);

  for (Plant p : kPlants) {
    SCOPED_TRACE(Name(p));
    Sandbox s;
    road.prepare(s);
    if (HasFatalFailure()) return;
    const std::vector<std::string> targets = road.targets(s);
    for (const std::string& target : targets) {
      fs::remove(target);
      PlantAt(s, target, p);
    }
    const RoadRun run = road.run(s);
    ASSERT_FALSE(run.hung()) << "waited on " << Name(p) << " at " << targets.front() << "\n" << run.log;
    EXPECT_EQ(run.status, without.status) << run.log;
    EXPECT_EQ(run.outcome, without.outcome) << run.log;
    for (const std::string& target : targets) {
      const std::string said = road.refusal("SANDBOX/" + target.substr(s.path("").size()), p);
      if (!said.empty()) {
        EXPECT_NE(run.log.find(said + "\n"), std::string::npos) << said << "\n" << run.log;
      }
      EXPECT_TRUE(StillPlanted(target, p)) << target;
    }
    if (road.more) road.more(s, run);
  }
}

INSTANTIATE_TEST_SUITE_P(Roads, PlantedFile, ::testing::ValuesIn(Roads()),
                         [](const ::testing::TestParamInfo<Road>& info) { return zqtest::TestNameOf(info.param.name); });

// Whoever may read the all-users cache file may lock it, and hold the lock
// for good: the dialog waits a moment, then goes on as if the file were
// missing, once for all its controls.
TEST(PlantedFiles, AnAllUsersCacheFileHeldLockedStopsNoDialog) {
  const std::string group = zqp::AdministratorsGroup();
  if (geteuid() != 0 || group.empty()) GTEST_SKIP() << "needs root and an administrators' group";
  Sandbox missing;
  PrepareKv29(missing);
  const RoadRun without = Kv29Dialog(missing);
  ASSERT_EQ(without.status, 0) << without.log;

  Sandbox s;
  PrepareKv29(s);
  // A file the dialog trusts (root's, in the administrators' group, not
  // writable by others) holding another manage type than the default.
  const std::string file = s.Write(
      "root/Library/Caches/Tavelle/zq-kv29",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n<key>zq-kv29com.tavelle.kvb."
      "printsettings.JBAManageTypeListReference</key><string>1</string>\n</dict></plist>\n");
  ASSERT_EQ(chown(file.c_str(), 0, getgrnam(group.c_str())->gr_gid), 0);
  ASSERT_EQ(chmod(file.c_str(), 0664), 0);
  const RoadRun unlocked = Kv29Dialog(s);
  EXPECT_NE(unlocked.outcome, without.outcome) << "the file is read when nobody holds it";

  const int held = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  const std::time_t start = std::time(nullptr);
  const RoadRun run = Kv29Dialog(s);
  const std::time_t took = std::time(nullptr) - start;
  close(held);
  ASSERT_FALSE(run.hung()) << run.log;
  EXPECT_EQ(run.status, 0) << run.log;
  EXPECT_EQ(run.outcome, without.outcome) << run.log;
  EXPECT_NE(run.log.find("zq: value cache: SANDBOX/root/Library/Caches/Tavelle/zq-kv29: not read (locked by another "
                         "process)\n"),
            std::string::npos)
      << run.log;
  EXPECT_LT(took, 20) << "waited again for every control";
}

}  // namespace
