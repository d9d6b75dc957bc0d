// The filter program as the scheduler runs it: its command line, failures
// that must not look like empty jobs, the job copy, and the two signals.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <thread>

#include "core_test_support.h"
#include "filter_harness.h"

namespace {

using coretest::TempDir;
using Env = std::vector<std::pair<std::string, std::string>>;

struct Outcome {
  int status = -1;     // exit status, or -1 when ended by a signal
  int signal = 0;
  std::string out;
  std::string err;
};

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// Starts the filter with argv[1..] = args; standard input, output and error
// are the given descriptors (-1: /dev/null, a memory file, a memory file).
struct Child {
  pid_t pid = -1;
  int outFd = -1;
  int errFd = -1;
};

// inChild runs in the child before the filter starts (limits, for one).
Child Start(const std::vector<std::string>& args, const Env& env, int inFd = -1, int outFd = -1, int errFd = -1,
            const std::function<void()>& inChild = nullptr) {
  Child c;
  c.outFd = outFd >= 0 ? -1 : memfd_create("out", 0);
  c.errFd = errFd >= 0 ? -1 : memfd_create("err", 0);
  const int out = outFd >= 0 ? outFd : c.outFd;
  const int err = errFd >= 0 ? errFd : c.errFd;
  const std::string program = zqtest::BinPath("teld-job-filter");
  c.pid = fork();
  if (c.pid == 0) {
    const int in = inFd >= 0 ? inFd : ::open("/dev/null", O_RDONLY);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    // Nothing else of the test's: a pipe end kept open here would keep the
    // pipe alive.
    for (int fd = 3; fd < 1024; ++fd) ::close(fd);
    for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
    if (inChild) inChild();
    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  return c;
}

Outcome Finish(Child& c) {
  int status = 0;
  waitpid(c.pid, &status, 0);
  Outcome o;
  if (WIFEXITED(status)) o.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) o.signal = WTERMSIG(status);
  if (c.outFd >= 0) {
    o.out = zqtest::ReadAll(c.outFd);
    ::close(c.outFd);
  }
  if (c.errFd >= 0) {
    o.err = zqtest::ReadAll(c.errFd);
    ::close(c.errFd);
  }
  return o;
}

Outcome RunFilter(const std::vector<std::string>& args, const Env& env = {}) {
  Child c = Start(args, env);
  return Finish(c);
}

TEST(FilterProgram, WrongArgumentCountGivesUsage) {
  for (const auto& args : std::vector<std::vector<std::string>>{
           {}, {"1", "alice", "title", "1"}, {"1", "alice", "title", "1", "", "/dev/null", "extra"}}) {
    const Outcome o = RunFilter(args);
    EXPECT_EQ(o.status, 1) << args.size();
    EXPECT_NE(o.err.find("Usage:"), std::string::npos) << args.size();
    EXPECT_EQ(o.out, "") << args.size();
  }
}

TEST(FilterProgram, UnreadableInputIsAnErrorWithoutJobStream) {
  const Outcome o = RunFilter({"1", "alice", "title", "1", "", "/nonexistent/job.ps"});
  EXPECT_NE(o.status, 0);
  EXPECT_EQ(o.signal, 0);
  EXPECT_NE(o.err.find("ERROR: "), std::string::npos);
  EXPECT_NE(o.err.find("/nonexistent/job.ps"), std::string::npos);
  EXPECT_EQ(o.out, "");
}

TEST(FilterProgram, InputThatCannotBeReadIsAnError) {
  TempDir dir;
  const Outcome o = RunFilter({"1", "alice", "title", "1", "", dir.path()});
  EXPECT_NE(o.status, 0);
  EXPECT_EQ(o.signal, 0);
  EXPECT_NE(o.err.find("ERROR: Unable to open print file \"" + dir.path() + "\": Is a directory"), std::string::npos)
      << o.err;
  // Settled before the first byte: no job that looks complete and empty.
  EXPECT_EQ(o.out, "");
}

TEST(FilterProgram, TemporaryFileThatCannotBeMadeIsAnError) {
  zqtest::PpdBuilder ppd;
  ppd.QuotedAttr("ZQPSDecompMode", "1");
  const std::string ppdPath = ppd.Write();
  zqtest::TempFile notADirectory("");
  zqtest::TempFile input("%!PS\nshowpage\n");
  const Outcome o = RunFilter({"1", "alice", "title", "1", "", input.path()},
                              {{"PPD", ppdPath}, {"TMPDIR", notADirectory.path()}});
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("ERROR: "), std::string::npos);
  EXPECT_EQ(o.out, "");
}

TEST(FilterProgram, RunsWithoutPpdAndFromStandardInput) {
  zqtest::TempFile input("%!PS\nshowpage\n");
  const int in = ::open(input.path().c_str(), O_RDONLY);
  Child c = Start({"1", "alice", "title", "1", ""}, {}, in);
  ::close(in);
  const Outcome o = Finish(c);
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out.rfind(coretest::kUel + "@PJL JOB MODE=PRINTER\r\n", 0), 0u);
  EXPECT_EQ(zqtest::PostScriptPart(o.out), "%!PS\nshowpage\n");
  EXPECT_EQ(o.out.substr(o.out.size() - coretest::kTrailer.size() - 1), "\x04" + coretest::kTrailer);
}

// The PPD says what the printer has (its finishing, how it holds a job):
// one named that cannot be read is a broken queue, and the job is not
// printed without it, said with the file and the reason before any byte.
// Run by hand without a PPD, the filter says so and prints the job as its
// options name it, a hold included.
TEST(FilterProgram, APpdThatCannotBeReadEndsTheJobSayingWhy) {
  TempDir dir;
  const std::string missing = dir.path() + "/missing.ppd";
  const std::string fifo = dir.path() + "/fifo.ppd";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  zqtest::TempFile garbage(std::string("\x00\xff*PPD-Adobe: \"4.3\n*OpenUI *\n\x1b", 20), ".ppd");
  // A PPD in a folder only root may enter, read as the scheduler's user.
  zqtest::PpdBuilder builder;
  const std::string privatePpd = dir.path() + "/private.ppd";
  std::filesystem::copy_file(builder.Write(), privatePpd);
  const std::function<void()> asNobody = [] {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) _exit(90);
  };
  zqtest::TempFile input("%!PS\nshowpage\n");
  const std::string held = "com.tavelle.kvb.printsettings.PrintTypeTicketKey=2 "
                           "com.tavelle.kvb.printsettings.PrintTypeUserNameTicketKey=alice "
                           "com.tavelle.kvb.printsettings.PrintTypePasswordTicketKey=1234";
  const struct {
    const char* what;
    std::optional<std::string> ppd;  // nullopt: PPD not set
    std::string why;                 // empty: the job prints
    std::function<void()> inChild = nullptr;
  } cases[] = {
      {"a missing file", missing, "No such file or directory"},
      {"a folder", dir.path(), "it is a folder, not a PPD file"},
      {"a FIFO, never waited on", fifo, "it is a FIFO, not a PPD file"},
      {"garbage", garbage.path(), "Missing PPD-Adobe-4.x header (line 1)"},
      {"a file its user may not read", privatePpd, "Permission denied", asNobody},
      {"no PPD set", std::nullopt, ""},
      {"an empty name", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.inChild && ::geteuid() != 0) continue;  // only root becomes another user
    Env env;
    if (c.ppd) env.push_back({"PPD", *c.ppd});
    Child child = Start({"1", "alice", "title", "1", held, input.path()}, env, -1, -1, -1, c.inChild);
    const Outcome o = Finish(child);
    if (c.why.empty()) {
      EXPECT_EQ(o.status, 0);
      EXPECT_EQ(o.err, zqtest::kNoPpdWarning + "PAGE:1 1\n");
      EXPECT_NE(o.out.find("@PJL SET HOLD=STORE\n"), std::string::npos) << o.out;
      EXPECT_NE(o.out.find("%!PS\nshowpage\n"), std::string::npos);
    } else {
      EXPECT_EQ(o.status, 1);
      EXPECT_EQ(o.err, "ERROR: Unable to open PPD file \"" + *c.ppd + "\": " + c.why +
                           "; the job is not printed without the printer's options\n");
      EXPECT_EQ(o.out, "");
    }
  }
}

// --- job copy -----------------------------------------------------------------

std::vector<std::string> JobCopies(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& n : dir.Entries()) {
    if (n.rfind("zq", 0) == 0 && n.size() > 4 && n.substr(n.size() - 4) == ".job") names.push_back(n);
  }
  std::sort(names.begin(), names.end());
  return names;
}

struct JobCopyFixture : testing::Test {
  TempDir tmp;
  TempDir switches;
  std::string switchFile = switches.path() + "/zqjobcopy";
  Env env{{"TMPDIR", tmp.path()}, {"ZQ_JOBCOPY_SWITCH", switchFile}};
  zqtest::TempFile input{zqtest::SamplePostScript(2)};
  void SetUp() override { std::ofstream(switchFile) << ""; }
  Outcome Job(const std::string& title = "Report") {
    return RunFilter({"1", "alice", title, "1", "", input.path()}, env);
  }
};

TEST_F(JobCopyFixture, CopyEqualsTheJobStream) {
  const Outcome o = Job();
  ASSERT_EQ(o.status, 0);
  const auto copies = JobCopies(tmp);
  ASSERT_EQ(copies.size(), 1u);
  const std::string path = tmp.path() + "/" + copies[0];
  EXPECT_TRUE(coretest::SameBytes(ReadFile(path), o.out));
  struct stat st {};
  ASSERT_EQ(::lstat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST_F(JobCopyFixture, EveryJobGetsItsOwnFile) {
  const Outcome a = Job();
  const Outcome b = Job();
  const Outcome c = Job();
  const auto copies = JobCopies(tmp);
  ASSERT_EQ(copies.size(), 3u);
  for (const auto& name : copies) EXPECT_TRUE(coretest::SameBytes(ReadFile(tmp.path() + "/" + name), a.out));
  EXPECT_EQ(a.out, b.out);
  EXPECT_EQ(b.out, c.out);
}

TEST_F(JobCopyFixture, ExistingFilesAndLinksAreLeftAlone) {
  TempDir elsewhere;
  const std::string target = elsewhere.path() + "/precious";
  std::ofstream(target) << "keep";
  // Whatever second the job starts in, its first name is taken: by a file
  // for even seconds, by a link to the precious file for odd ones.
  const std::time_t now = std::time(nullptr);
  std::vector<std::string> taken;
  for (std::time_t t = now - 1; t <= now + 5; ++t) {
    const std::string path = tmp.path() + "/" + zqtest::JobCopyName(t);
    if (t % 2 == 0) {
      std::ofstream(path) << "old";
    } else {
      ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
    }
    taken.push_back(zqtest::JobCopyName(t));
  }
  const Outcome o = Job();
  ASSERT_EQ(o.status, 0);
  EXPECT_EQ(ReadFile(target), "keep");
  std::vector<std::string> fresh;
  for (const auto& name : JobCopies(tmp)) {
    if (std::find(taken.begin(), taken.end(), name) == taken.end()) fresh.push_back(name);
  }
  ASSERT_EQ(fresh.size(), 1u);
  EXPECT_TRUE(coretest::SameBytes(ReadFile(tmp.path() + "/" + fresh[0]), o.out));
  for (std::time_t t = now - 1; t <= now + 5; ++t) {
    const std::string path = tmp.path() + "/" + zqtest::JobCopyName(t);
    struct stat st {};
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    if (t % 2 == 0) {
      EXPECT_EQ(ReadFile(path), "old");
    } else {
      EXPECT_TRUE(S_ISLNK(st.st_mode));
    }
  }
}

// A job copy that cannot be written whole (TMPDIR full, or the file-size
// limit reached) would pass for the job: it is removed and the log says so,
// while the job stream reaches the device whole and the job ends well.
TEST_F(JobCopyFixture, ACopyCutShortIsRemovedAndTheJobPrintsWhole) {
  const zqtest::TempFile big{zqtest::SamplePostScript(400, std::string(1000, '%') + "\n")};
  const std::vector<std::string> args{"1", "alice", "Report", "1", "", big.path()};
  const Outcome whole = RunFilter(args, env);
  ASSERT_EQ(whole.status, 0) << whole.err;
  ASSERT_GT(whole.out.size(), 256u << 10) << "more than one output buffer";

  // A 64 KB file system of its own, in a private mount namespace: root only.
  const std::string full = tmp.path() + "/full";
  std::filesystem::create_directory(full);
  const bool mounted = geteuid() == 0 && ::unshare(CLONE_NEWNS) == 0 &&
                       ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                       ::mount("tmpfs", full.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0700") == 0;
  const std::string limited = tmp.path() + "/limited";
  std::filesystem::create_directory(limited);
  struct Case {
    const char* what;
    std::string dir;
    std::function<void()> inChild;
    const char* error;
  } cases[] = {
      {"TMPDIR full", full, nullptr, "No space left on device"},
      {"the file-size limit reached", limited,
       [] {
         const struct rlimit limit{64 << 10, 64 << 10};
         ::setrlimit(RLIMIT_FSIZE, &limit);
       },
       "File too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.dir == full && !mounted) {
      std::cout << "note: \"" << c.what << "\" not tried: it needs root for a file system of its own\n";
      continue;
    }
    Env caseEnv = env;
    caseEnv[0].second = c.dir;  // TMPDIR
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    Child child = Start(args, caseEnv, -1, fds[1], -1, c.inChild);
    ::close(fds[1]);
    std::string out;
    char buf[65536];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    const Outcome o = Finish(child);
    EXPECT_EQ(o.signal, 0) << "a write past the limit must not end the filter";
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(coretest::SameBytes(out, whole.out));
    const size_t at = o.err.find("WARNING: Job copy \"" + c.dir + "/zq");
    EXPECT_NE(at, std::string::npos) << o.err;
    EXPECT_NE(o.err.find(".job\" could not be written whole (" + std::string(c.error) + "); removed\n",
                         at == std::string::npos ? o.err.size() : at),
              std::string::npos)
        << o.err;
    EXPECT_TRUE(std::filesystem::is_empty(c.dir)) << "no partial copy is left";
  }
  if (mounted) ::umount2(full.c_str(), MNT_DETACH);
}

// A job that asks for a hold the device would not get is refused before
// its first byte: no job stream the scheduler could print, no copy.
TEST_F(JobCopyFixture, ARefusedJobWritesNoByteAnywhere) {
  const Outcome o =
      RunFilter({"1", "alice", "Report", "1", "com.tavelle.kvb.printsettings.PrintTypeTicketKey=4", input.path()}, env);
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err.rfind(zqtest::kNoPpdWarning + "ERROR: Job not printed: delayed print needs the start time", 0), 0u)
      << o.err;
  EXPECT_TRUE(tmp.Entries().empty());
}

TEST_F(JobCopyFixture, NoSwitchNoCopy) {
  ::unlink(switchFile.c_str());
  const Outcome o = Job();
  EXPECT_EQ(o.status, 0);
  EXPECT_TRUE(tmp.Entries().empty());
}

// --- signals -----------------------------------------------------------------------

TEST(FilterProgram, BrokenPipeGivesStatusOne) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  zqtest::TempFile input(zqtest::SamplePostScript(50, std::string(2000, '%') + "\n"));
  Child c = Start({"1", "alice", "title", "1", "", input.path()}, {}, -1, fds[1]);
  ::close(fds[0]);  // nobody reads the job stream
  ::close(fds[1]);
  const Outcome o = Finish(c);
  EXPECT_EQ(o.signal, 0);
  EXPECT_EQ(o.status, 1);
  // Said to the scheduler, and no page billed that never left.
  EXPECT_NE(o.err.find("ERROR: Unable to write print data"), std::string::npos) << o.err;
  EXPECT_EQ(o.err.find("PAGE:"), std::string::npos) << o.err;
}

TEST(FilterProgram, BrokenPipeAfterSomeOutput) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  std::string big;
  while (big.size() < 8u << 20) big += "(a long line of text that the device would print) show\n";
  zqtest::TempFile input(big);
  Child c = Start({"1", "alice", "title", "1", "", input.path()}, {}, -1, fds[1]);
  ::close(fds[1]);
  char buf[4096];
  ASSERT_GT(::read(fds[0], buf, sizeof buf), 0);
  ::close(fds[0]);
  const Outcome o = Finish(c);
  EXPECT_EQ(o.signal, 0);
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("ERROR:"), std::string::npos) << o.err;
}

// Into a pipe the filter asks for a wide one, so the reader is woken once
// per output buffer rather than every 64 KB; the stream is unchanged.
TEST(FilterProgram, OutputPipeIsWidenedAndCarriesTheWholeJob) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  zqtest::TempFile input(zqtest::SamplePostScript(3));
  Child c = Start({"1", "alice", "title", "1", "", input.path()}, {}, -1, fds[1]);
  ::close(fds[1]);
  std::string out;
  char buf[65536];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
  EXPECT_GE(::fcntl(fds[0], F_GETPIPE_SZ), 1 << 18);
  ::close(fds[0]);
  const Outcome o = Finish(c);
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_NE(out.find(zqtest::SamplePostScript(3)), std::string::npos);
}

// Reads from fd until text appears or the time is up.
bool WaitFor(int fd, const std::string& text, std::string& seen) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (seen.find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    char buf[256];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) return false;
    seen.append(buf, static_cast<size_t>(n));
  }
  return true;
}

void WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

// --- reading the job -----------------------------------------------------------

// Writes head, then the pattern again and again, into the file, to about
// size bytes; returns its path.
std::string WriteRepeated(const std::string& path, const std::string& head, const std::string& pattern, size_t size) {
  std::ofstream f(path, std::ios::binary);
  f << head;
  for (size_t done = head.size(); done < size; done += pattern.size()) f << pattern;
  return path;
}

// The filter's peak memory on a job read from its file, or fed into its
// standard input through a pipe, with a watermark on every page. It runs
// under /usr/bin/time: a process forked from this one would count what this
// one had resident as its own; and under AddressSanitizer with no freed
// memory held back, so what is measured is what the filter keeps.
struct Peak {
  int status = -1;
  long kilobytes = 0;
  std::string err;
};
Peak MeasuredRun(const std::string& file, bool throughPipe) {
  const std::string ns = "com.tavelle.kvb.printsettings.";
  const char* asan = std::getenv("ASAN_OPTIONS");
  const auto quoted = [](const std::string& text) { return "'" + text + "'"; };
  const std::string filter = "ASAN_OPTIONS=" + quoted(std::string(asan != nullptr ? asan : "") + ":quarantine_size_mb=0") +
                             " /usr/bin/time -f %M -o " + quoted(file + ".peak") + " " +
                             quoted(zqtest::BinPath("teld-job-filter")) + " 1 alice title 1 " +
                             quoted(ns + "WMARKNameTicket=4472616674 " + ns + "WMARKTypeTicket=0 " + ns +
                                    "WMARKTextTicket=(DRAFT) " + ns + "WMARKFontTicket=Courier " + ns +
                                    "WMARKFontSizeTicket=48");
  const std::string command = throughPipe ? "cat " + quoted(file) + " | " + filter : filter + " " + quoted(file);
  const int status = std::system((command + " > /dev/null 2> " + quoted(file + ".log")).c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::atol(ReadFile(file + ".peak").c_str()),
          ReadFile(file + ".log")};
}

// The filter's memory does not grow with the job: a larger spool file, or
// embedded documents nested ever deeper.
TEST(FilterProgram, MemoryStaysFlatWhateverTheJob) {
  TempDir dir;
  std::string pages = "%%Page: 1 1\nbp\n";
  for (int line = 0; line < 60; ++line) pages += "72 " + std::to_string(720 - line * 11) + " moveto (a line) show\n";
  pages += "ep\n";
  const std::string head = zqtest::SamplePostScript(1).substr(0, zqtest::SamplePostScript(1).find("%%Page:"));
  constexpr size_t kSmall = 8u << 20, kLarge = 64u << 20;
  const Peak base = MeasuredRun(WriteRepeated(dir.path() + "/small.ps", head, pages, kSmall), true);
  ASSERT_EQ(base.status, 0) << base.err;
  ASSERT_GT(base.kilobytes, 0);
  const struct {
    const char* name;
    Peak peak;
  } runs[] = {
      {"a job 8 times larger, from its file", MeasuredRun(WriteRepeated(dir.path() + "/large.ps", head, pages, kLarge),
                                                          false)},
      {"embedded documents nested as deep as they fill it, through a pipe",
       MeasuredRun(WriteRepeated(dir.path() + "/nested.ps", "%!PS-Adobe-3.0\n%%Page: 1 1\n", "%%BeginDocument: x\n",
                                 kLarge),
                   true)},
  };
  for (const auto& r : runs) {
    EXPECT_EQ(r.peak.status, 0) << r.name << "\n" << r.peak.err;
    EXPECT_LE(r.peak.kilobytes, base.kilobytes + 2048)
        << r.name << ": " << r.peak.kilobytes << " KB against " << base.kilobytes << " KB for 8 MB through a pipe";
  }
}

// The input is read from where it stands (a spool file handed on an open
// descriptor after a part was read). A file that is cut short while the
// job is read ends it with an ERROR line and status 1, never a signal;
// nothing of the file past the cut is sent as if the job were whole, and
// the job stream is closed.
TEST(FilterProgram, AFileIsReadFromItsPositionAndACutIsAnError) {
  TempDir dir;
  const std::string doc = zqtest::SamplePostScript(3);
  {
    const std::string path = dir.path() + "/positioned.ps";
    std::ofstream(path, std::ios::binary) << std::string(3u << 20, '%') << "\n" << doc;
    const int in = ::open(path.c_str(), O_RDONLY);
    ASSERT_EQ(::lseek(in, (3 << 20) + 1, SEEK_SET), (3 << 20) + 1);
    Child c = Start({"1", "alice", "title", "1", ""}, {}, in);
    ::close(in);
    const Outcome o = Finish(c);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(zqtest::PostScriptPart(o.out), doc);
  }
  const std::string page = "%%Page: 1 1\nbp\n(" + std::string(60, 'x') + ") show\nep\n";
  for (bool onStandardInput : {false, true}) {
    SCOPED_TRACE(onStandardInput ? "the file on standard input" : "the file named");
    const std::string path = dir.path() + "/spool.ps";
    WriteRepeated(path, "", page, 16u << 20);
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const int in = onStandardInput ? ::open(path.c_str(), O_RDONLY) : -1;
    std::vector<std::string> args = {"1", "alice", "title", "1", ""};
    if (!onStandardInput) args.push_back(path);
    Child c = Start(args, {}, in, out[1]);
    if (in >= 0) ::close(in);
    ::close(out[1]);
    // The filter has read little when its first bytes come: the rest of
    // the file is cut off before it reads on.
    char buf[65536];
    ssize_t n = ::read(out[0], buf, sizeof buf);
    ASSERT_GT(n, 0);
    ASSERT_EQ(::truncate(path.c_str(), 100000), 0);
    std::string stream;
    for (; n > 0; n = ::read(out[0], buf, sizeof buf)) stream.append(buf, static_cast<size_t>(n));
    ::close(out[0]);
    const Outcome o = Finish(c);
    EXPECT_EQ(o.signal, 0);
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("ERROR: Unable to read print data: the print file was cut short while it was read"),
              std::string::npos)
        << o.err;
    EXPECT_LT(stream.size(), 4u << 20);
    EXPECT_EQ(stream.substr(stream.size() - coretest::kTrailer.size()), coretest::kTrailer);
  }
}

// The job copy is on: the copy of a job cut short by a cancel is not the
// job, so it goes, with a word.
TEST(FilterProgram, TerminateCancelsAtTheNextPageEnd) {
  const std::string doc = zqtest::SamplePostScript(3);
  const std::string page2 = "(Page 2) show\n";
  const size_t split = doc.find(page2) + page2.size();
  TempDir tmp, switches;
  std::ofstream(switches.path() + "/zqjobcopy") << "";
  int in[2], err[2];
  ASSERT_EQ(::pipe(in), 0);
  ASSERT_EQ(::pipe(err), 0);
  Child c = Start({"1", "alice", "title", "4", ""},
                  {{"TMPDIR", tmp.path()}, {"ZQ_JOBCOPY_SWITCH", switches.path() + "/zqjobcopy"}}, in[0], -1, err[1]);
  ::close(in[0]);
  ::close(err[1]);

  WriteAll(in[1], doc.substr(0, split));
  std::string log;
  ASSERT_TRUE(WaitFor(err[0], "PAGE:1 4\n", log)) << log;
  ASSERT_EQ(::kill(c.pid, SIGTERM), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  WriteAll(in[1], doc.substr(split));
  ::close(in[1]);
  std::string rest;
  char buf[256];
  ssize_t n;
  while ((n = ::read(err[0], buf, sizeof buf)) > 0) rest.append(buf, static_cast<size_t>(n));
  ::close(err[0]);
  const Outcome o = Finish(c);

  EXPECT_EQ(o.signal, 0);
  EXPECT_EQ(o.status, 0);
  // The job ends before the second page's "ep": no third page, no 0x04,
  // but the trailer.
  const std::string end = page2 + coretest::kTrailer;
  ASSERT_GE(o.out.size(), end.size());
  EXPECT_EQ(o.out.substr(o.out.size() - end.size()), end);
  EXPECT_EQ(o.out.find("(Page 3)"), std::string::npos);
  EXPECT_EQ(o.out.find('\x04'), std::string::npos);
  EXPECT_EQ(rest.find("PAGE:2"), std::string::npos);
  EXPECT_TRUE(tmp.Entries().empty()) << "no copy of a part of the job is left";
  const size_t at = rest.find("WARNING: Job copy \"" + tmp.path() + "/zq");
  ASSERT_NE(at, std::string::npos) << rest;
  EXPECT_NE(rest.find(".job\" does not hold the whole job, which was cancelled; removed\n", at), std::string::npos)
      << rest;
}

}  // namespace
