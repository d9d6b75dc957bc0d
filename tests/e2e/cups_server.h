#pragma once
// A private CUPS scheduler for end-to-end tests: its own configuration,
// spool, logs and server-bin folder in a temporary directory, reachable
// only through a local socket. Queues print to files through the "file"
// device. The scheduler is stopped, and its folder removed, when the object
// goes away and when the test program is ended by SIGINT, SIGTERM or SIGHUP
// (tests/support/private_machine_main.cpp); killed, it takes the scheduler
// with it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace zqtest {

struct CommandResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs a command as another local user, nobody, with no group of root's:
// put before its words.
inline const std::vector<std::string> kAsNobody = {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"};
// A command's words run as nobody.
inline std::vector<std::string> AsNobody(const std::vector<std::string>& argv) {
  std::vector<std::string> words = kAsNobody;
  words.insert(words.end(), argv.begin(), argv.end());
  return words;
}

// Runs a program (no shell) with the private scheduler's environment.
CommandResult RunCommand(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {});

// The headless print dialog run on a PPD file, or on a queue of the private
// scheduler (its PPD, with the queue's defaults), with a script file, and
// the options of the job it prints as the demo hands them to lp: one option
// string (--cups-options), the ticket and every PPD choice it marked.
struct DialogJob {
  CommandResult run;
  std::vector<std::string> options;
};
DialogJob RunDialog(const std::string& ppd, const std::string& script);
DialogJob RunQueueDialog(const std::string& queue, const std::string& script);

struct SampleJob;
// A sample (tests/support/sample_jobs.h) as a person runs it: its lines but
// the pictures, then `more`, from the top of the checkout, with ZQ_ROOT,
// ZQ_PREFS_DIR and HOME in the folder `work`, the dialog opened by `open`
// ({"--printer", QUEUE} or {"--ppd", FILE}) and run behind `prefix` (who
// runs it); the job's option string on standard output.
CommandResult RunSampleDialog(const SampleJob& sample, const std::string& work, const std::vector<std::string>& open,
                              const std::vector<std::string>& prefix = {}, const std::string& more = "");

struct JobState {
  int id = 0;
  int state = 0;  // IPP job state: 7 canceled, 8 aborted, 9 completed
  std::string stateText;
};

class CupsServer {
 public:
  // filters: our filter executables to install next to the system's.
  explicit CupsServer(const std::vector<std::string>& filters);
  ~CupsServer();
  CupsServer(const CupsServer&) = delete;
  CupsServer& operator=(const CupsServer&) = delete;

  bool running() const { return pid_ > 0; }
  // The scheduler's process, whose namespaces (network, mount) it runs in.
  pid_t pid() const { return pid_; }
  const std::string& error() const { return error_; }
  const std::string& root() const { return root_; }
  std::string socket() const { return root_ + "/run/cups.sock"; }

  // The pages the page log gives for a job on a queue (its "total" line),
  // "" where it logs none. The scheduler logs pages in CUPS's own format.
  std::string PagesLogged(const std::string& queue, int job) const;

  // Adds an enabled queue printing into <root>/out/<name>.prn (a folder of
  // root's alone); a slow queue takes its job stream in slowly, so a job
  // stays in progress for a while.
  // defaults are the queue's own ("OPTION=CHOICE", as lpadmin -o takes them).
  bool AddQueue(const std::string& name, const std::string& ppd, bool slow = false,
                const std::vector<std::string>& defaults = {});
  std::string OutputFile(const std::string& queue) const { return root_ + "/out/" + queue + ".prn"; }

  // Submits a file with lp, run behind `as` (who submits it: by default
  // the test's own user); returns the job ID, 0 on failure.
  int Submit(const std::string& queue, const std::string& file, const std::vector<std::string>& options,
             const std::string& title = "E2E job", const std::vector<std::string>& as = {});
  // Waits for the job to end; the state is 0 when it did not end in time.
  JobState Wait(int job, double seconds = 60);
  // Waits until the job is being processed.
  bool WaitProcessing(int job, double seconds = 30);
  JobState Query(int job);
  // A job attribute as root sees it, as text ("" when the job has none).
  std::string JobAttribute(int job, const std::string& name);
  bool Cancel(int job);
  // The scheduler's error log.
  std::string ErrorLog() const;
  // Waits (30 s at most) until the scheduler has reloaded its
  // configuration (told by SIGHUP, or by cupsctl) since the error log had
  // `logSize` bytes, listens on its socket again and answers there; false
  // when it did not.
  bool WaitReloaded(size_t logSize);
  // Reloads the configuration files now (SIGHUP), and waits for it.
  bool Reload();
  // The lines of the error log that belong to a job.
  std::string JobLog(int job) const;

 private:
  void Stop();
  // Sets CUPS's own page log format where the configuration turns the log
  // off, and reloads it.
  bool LogPages();
  std::string LogFile() const { return top_ + "/scheduler.log"; }
  std::string top_;  // the test's folder, which holds ROOT
  std::string root_;
  std::string error_;
  int pid_ = -1;
};

std::string ReadFile(const std::string& path);

// The page log format CUPS uses where cupsd.conf sets none.
inline const std::string kPageLogFormat =
    "%p %u %j %T %P %C %{job-billing} %{job-originating-host-name} %{job-name} %{media} %{sides}";

// Where no scheduler can run (not root) the test is skipped; as root a
// scheduler that did not start fails it rather than skipping every test.
#define ZQ_NEED_SCHEDULER(server)                                                    \
  do {                                                                               \
    if (!(server).running()) {                                                       \
      if (::geteuid() != 0) GTEST_SKIP() << "no private scheduler: " << (server).error(); \
      FAIL() << "no private scheduler: " << (server).error();                        \
    }                                                                                \
  } while (false)

}  // namespace zqtest
