#include "cups_server.h"

#include "../support/sample_jobs.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace zqtest {
namespace {

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

std::string ReadFd(int fd) {
  std::string data;
  char buf[8192];
  ssize_t n;
  lseek(fd, 0, SEEK_SET);
  while ((n = read(fd, buf, sizeof buf)) > 0) data.append(buf, static_cast<size_t>(n));
  return data;
}

void Sleep(double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }

}  // namespace

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

namespace {

DialogJob RunDialogOn(const char* what, const std::string& name, const std::string& script) {
  DialogJob job;
  job.run = RunCommand({std::string(ZQ_BIN_DIR) + "/printdialog", what, name, "--bundles",
                        std::string(ZQ_BUNDLES_DIR), "--script", script, "--cups-options"});
  job.options = {job.run.out};
  return job;
}

}  // namespace

DialogJob RunDialog(const std::string& ppd, const std::string& script) { return RunDialogOn("--ppd", ppd, script); }

DialogJob RunQueueDialog(const std::string& queue, const std::string& script) {
  return RunDialogOn("--printer", queue, script);
}

CommandResult RunSampleDialog(const SampleJob& sample, const std::string& work, const std::vector<std::string>& open,
                              const std::vector<std::string>& prefix, const std::string& more) {
  return RunCommand(SampleDialogWords(sample, work, open, prefix, std::string(ZQ_BIN_DIR) + "/printdialog", more));
}

CommandResult RunCommand(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv) {
  CommandResult r;
  FILE* out = tmpfile();
  FILE* err = tmpfile();
  // Without its files or a process the command does not run, and says so:
  // waitpid() is never asked for some other child of the test's (the
  // scheduler's) in its place.
  const pid_t pid = out != nullptr && err != nullptr ? fork() : -1;
  if (pid < 0) {
    r.err = "cannot run " + argv.front() + ": " + std::strerror(errno);
    if (out != nullptr) fclose(out);
    if (err != nullptr) fclose(err);
    return r;
  }
  if (pid == 0) {
    dup2(fileno(out), 1);
    dup2(fileno(err), 2);
    int devnull = open("/dev/null", O_RDONLY);
    dup2(devnull, 0);
    for (const auto& e : extraEnv) putenv(strdup(e.c_str()));
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.out = ReadFd(fileno(out));
  r.err = ReadFd(fileno(err));
  fclose(out);
  fclose(err);
  return r;
}

CupsServer::CupsServer(const std::vector<std::string>& filters) {
  if (geteuid() != 0) {
    error_ = "the scheduler needs root to start";
    return;
  }
  // In the test program's temporary folder, which goes with the program
  // however it ends (its children, this scheduler's holder among them,
  // ended first).
  const char* tmp = std::getenv("TMPDIR");
  std::string templ = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/zqcupsXXXXXX";
  if (mkdtemp(templ.data()) == nullptr) {
    error_ = "mkdtemp failed";
    return;
  }
  // private-cupsd makes its ROOT, which must be new or empty, inside the
  // test's own folder, which the filters (user lp) and the clients pass
  // through, and no other user lists; the scheduler's log and the slow
  // device lie beside it, root's alone. The folder is named as
  // private-cupsd names it, with every link resolved: the scheduler says
  // which socket it listens on by that name.
  std::error_code resolved;
  top_ = std::filesystem::canonical(templ, resolved).string();
  if (resolved) top_ = templ;
  ::chmod(top_.c_str(), 0711);
  root_ = top_ + "/root";
  // The slow device writes into ROOT/out, which is root's alone: cupsd runs
  // a backend of mode 0700 as root.
  const std::string slow = top_ + "/zqslow";
  std::error_code copied;
  std::filesystem::copy_file(ZQ_E2E_SLOW_BACKEND, slow, copied);
  if (copied || ::chmod(slow.c_str(), 0700) != 0) {
    error_ = "the slow device cannot be copied to " + slow;
    return;
  }
  // The scheduler is the same one the demo starts: scripts/private-cupsd
  // lays out the folder and runs cupsd in the foreground.
  std::vector<std::string> argv = {ZQ_PRIVATE_CUPSD, root_};
  argv.insert(argv.end(), filters.begin(), filters.end());
  argv.push_back("--");
  argv.push_back(slow);
  pid_ = fork();
  if (pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlive the test (kept across exec)
    int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, 0);
    int log = open(LogFile().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(log, 1);
    dup2(log, 2);
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  setenv("CUPS_SERVER", socket().c_str(), 1);
  // libcups takes a queue's PPD straight from the server folder of a local
  // scheduler: this one's, never the machine's /etc/cups.
  setenv("CUPS_SERVERROOT", root_.c_str(), 1);
  cupsSetServer(socket().c_str());
  for (int i = 0; i < 100; ++i) {
    if (RunCommand({"lpstat", "-r"}).out.find("is running") != std::string::npos) {
      if (!LogPages()) {
        error_ = "the scheduler did not take the page log on: " + ErrorLog();
        Stop();
      }
      return;
    }
    int status;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      error_ = "the scheduler exited: " + ReadFile(LogFile());
      return;
    }
    Sleep(0.1);
  }
  error_ = "the scheduler did not come up";
  Stop();
}

CupsServer::~CupsServer() {
  Stop();
  if (!top_.empty() && std::getenv("ZQ_KEEP_E2E") == nullptr) {
    RunCommand({"rm", "-rf", top_});
  }
}

void CupsServer::Stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  for (int i = 0; i < 50; ++i) {
    int status;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return;
    }
    Sleep(0.1);
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

bool CupsServer::LogPages() {
  // Debian's stock cupsd.conf turns the page log off with an empty format;
  // a scheduler that keeps page quotas or accounts pages logs them in
  // CUPS's own format.
  const std::string conf = root_ + "/cupsd.conf";
  std::string text = ReadFile(conf);
  const size_t at = text.find("\nPageLogFormat");
  if (at == std::string::npos) return true;
  const size_t end = std::min(text.find('\n', at + 1), text.size());
  if (text.find_first_not_of(" \t", at + 14) < end) return true;
  text.replace(at + 1, end - at - 1, "PageLogFormat " + kPageLogFormat);
  WriteText(conf, text);
  return Reload();
}

std::string CupsServer::PagesLogged(const std::string& queue, int job) const {
  // "QUEUE USER JOB [TIME] total N ...": the scheduler's line for the job's total.
  std::istringstream log(ReadFile(root_ + "/log/page_log"));
  std::string total;
  for (std::string line; std::getline(log, line);) {
    std::istringstream words(line);
    std::string q, user, id;
    words >> q >> user >> id;
    const size_t time = line.find("] ");
    if (q != queue || id != std::to_string(job) || time == std::string::npos) continue;
    std::istringstream rest(line.substr(time + 2));
    std::string page, count;
    rest >> page >> count;
    if (page == "total") total = count;
  }
  return total;
}

bool CupsServer::AddQueue(const std::string& name, const std::string& ppd, bool slow,
                          const std::vector<std::string>& defaults) {
  const std::string copy = root_ + "/ppd/" + name + ".ppd";
  WriteText(copy, ReadFile(ppd));
  const std::string uri = (slow ? "zqslow:" : "file://") + OutputFile(name);
  // A job the filter refuses ends as aborted instead of stopping the queue.
  std::vector<std::string> argv = {"lpadmin", "-p", name, "-E", "-v", uri, "-P", copy,
                                   "-o", "printer-error-policy=abort-job"};
  for (const auto& d : defaults) {
    argv.push_back("-o");
    argv.push_back(d);
  }
  auto r = RunCommand(argv);
  if (r.status != 0) error_ = r.err;
  return r.status == 0;
}

int CupsServer::Submit(const std::string& queue, const std::string& file, const std::vector<std::string>& options,
                       const std::string& title, const std::vector<std::string>& as) {
  std::vector<std::string> argv = as;
  argv.insert(argv.end(), {"lp", "-d", queue, "-t", title});
  for (const auto& o : options) {
    argv.push_back("-o");
    argv.push_back(o);
  }
  argv.push_back(file);
  auto r = RunCommand(argv);
  const auto pos = r.out.find(queue + "-");
  if (r.status != 0 || pos == std::string::npos) {
    error_ = r.err;
    return 0;
  }
  return std::atoi(r.out.c_str() + pos + queue.size() + 1);
}

JobState CupsServer::Query(int job) {
  JobState s;
  s.id = job;
  cups_job_t* jobs = nullptr;
  const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
  for (int i = 0; i < n; ++i) {
    if (jobs[i].id == job) s.state = jobs[i].state;
  }
  cupsFreeJobs(n, jobs);
  static const char* names[] = {"", "", "", "pending", "held", "processing", "stopped", "canceled", "aborted",
                                "completed"};
  s.stateText = (s.state >= 3 && s.state <= 9) ? names[s.state] : "unknown";
  return s;
}

JobState CupsServer::Wait(int job, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    // The scheduler runs in one thread, and ends a job in one turn of its
    // loop, once every process of the job has ended and all it wrote to
    // the scheduler has been read: what the job's end logs (its processes'
    // ends, its pages, its end) is in the logs before the scheduler answers
    // that the job has ended.
    JobState s = Query(job);
    if (s.state >= IPP_JSTATE_STOPPED) return s;
    Sleep(0.1);
  }
  return JobState{job, 0, "timeout"};
}

bool CupsServer::WaitProcessing(int job, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (Query(job).state == IPP_JSTATE_PROCESSING) return true;
    Sleep(0.02);
  }
  return false;
}

std::string CupsServer::JobAttribute(int job, const std::string& name) {
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr,
               ("ipp://localhost/jobs/" + std::to_string(job)).c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, "root");
  const char* asked = name.c_str();
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1, nullptr, &asked);
  ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
  std::string value;
  if (ipp_attribute_t* attr = ippFindAttribute(response, name.c_str(), IPP_TAG_ZERO)) {
    char text[1024];
    ippAttributeString(attr, text, sizeof text);
    value = text;
  }
  ippDelete(response);
  return value;
}

bool CupsServer::Cancel(int job) { return RunCommand({"cancel", std::to_string(job)}).status == 0; }

std::string CupsServer::ErrorLog() const { return ReadFile(root_ + "/log/error_log"); }

namespace {

// Opens a connection to the scheduler's socket and closes it again: an
// event that turns the scheduler's loop.
void Knock(const std::string& socket) {
  sockaddr_un address{};
  if (socket.size() >= sizeof address.sun_path) return;
  address.sun_family = AF_UNIX;
  socket.copy(address.sun_path, socket.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  ::close(fd);
}

// Whether the scheduler answers a request on a connection of its own (a
// socket that merely takes connections is its holder's, whoever listens
// behind it).
bool Answers(const std::string& socket) {
  http_t* http = httpConnect2(socket.c_str(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1, 30000, nullptr);
  if (http == nullptr) return false;
  httpSetTimeout(http, 30, nullptr, nullptr);
  ipp_t* response = cupsDoRequest(http, ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/");
  httpClose(http);
  ippDelete(response);
  return response != nullptr;
}

}  // namespace

bool CupsServer::WaitReloaded(size_t logSize) {
  // A reload takes a few tenths of a second, alone or beside a busy
  // machine's builds, in either build: 30 s leave it all the room a
  // loaded machine asks.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  do {
    // Done once the new scheduler has read its configuration, listens on
    // the socket and answers there.
    const std::string log = ErrorLog();
    const size_t done = log.find("reload complete", std::min(logSize, log.size()));
    if (done != std::string::npos && log.find("Listening to " + socket(), done) != std::string::npos &&
        Answers(socket()))
      return true;
    // cupsd looks for a reload it was asked for (SIGHUP) once a turn of its
    // loop, and then waits for its next event (a signal ends that wait): a
    // SIGHUP that comes between the look and the wait, as a busy machine
    // makes likely (cupsd yields the processor right there), is seen at the
    // next event only, which never comes where nobody asks the scheduler
    // for anything. A connection is such an event.
    Knock(socket());
    Sleep(0.1);
  } while (std::chrono::steady_clock::now() < end);
  return false;
}

bool CupsServer::Reload() {
  const size_t logSize = ErrorLog().size();
  return pid_ > 0 && kill(pid_, SIGHUP) == 0 && WaitReloaded(logSize);
}

std::string CupsServer::JobLog(int job) const {
  std::istringstream in(ErrorLog());
  std::string line, out;
  const std::string tag = "[Job " + std::to_string(job) + "]";
  while (std::getline(in, line)) {
    if (line.find(tag) != std::string::npos) out += line + "\n";
  }
  return out;
}

}  // namespace zqtest
