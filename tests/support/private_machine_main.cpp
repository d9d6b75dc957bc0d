// The main of every test program. The suite writes to fixed places of the
// machine (the caches and preferences under /Library and /var/lib/zq, the
// user's own preferences); a test that forgets to move one of them, or a
// program it starts without the test's own folders, would change the machine
// it runs on. So every test program starts with those places (and its
// temporary folder) moved into a private folder of its own, removed again
// at the end, and a test that clears one of the variables in its TearDown
// gets it back before the next.
//
// The folder goes however the program ends but SIGKILL: ended by SIGINT
// (a terminal's Ctrl-C reaches every test program at once), SIGTERM or
// SIGHUP in the middle of a test, the program ends every child it has
// (a private scheduler's holder stops the scheduler), reaps them, removes
// the folder and dies of the signal. So too on SIGPIPE: a Ctrl-C ends
// ctest at once, and a program that goes on (std::system() ignores SIGINT
// while its command runs) dies of its next line of output.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

class PrivateMachine : public ::testing::EmptyTestEventListener {
 public:
  explicit PrivateMachine(std::vector<std::pair<std::string, std::string>> variables)
      : variables_(std::move(variables)) {}
  void Apply() const {
    for (const auto& [name, value] : variables_) {
      const char* now = getenv(name.c_str());
      if (now == nullptr || *now == '\0') setenv(name.c_str(), value.c_str(), 1);
    }
  }
  void OnTestEnd(const ::testing::TestInfo&) override { Apply(); }

 private:
  std::vector<std::pair<std::string, std::string>> variables_;
};

// Whether another user passes through every folder on the way to `folder`
// (a link on the way counts as where it leads).
bool OthersPass(const std::string& folder) {
  std::error_code error;
  std::filesystem::path at = std::filesystem::canonical(folder, error);
  if (error || !std::filesystem::is_directory(at, error)) return false;
  for (;; at = at.parent_path()) {
    struct stat st {};
    if (stat(at.c_str(), &st) != 0 || (st.st_mode & S_IXOTH) == 0) return false;
    if (at == at.root_path()) return true;
  }
}

// The folder the private folder goes into. Programs a test runs as another
// user (filters as lp, clients and the dialog as nobody) pass through it,
// and the private schedulers' sockets lie in it, whose paths hold 107
// bytes at most (sun_path): TMPDIR where others pass through it and it is
// short enough, else /tmp. A TMPDIR of mode 0700 (as libpam-tmpdir makes
// it) or a long one so still serves the tests' own files.
std::string FolderForOthers() {
  // Below the folder: the private folder and its tmp/, then a test's own
  // folder with a socket in it, 40 bytes at most (a scheduler's is
  // "/zqcupsXXXXXX/root/run/cups.sock").
  const size_t room = strlen("/zq-test-machine-XXXXXX/tmp") + 40;
  const char* tmp = getenv("TMPDIR");
  if (tmp != nullptr && *tmp != '\0' && strlen(tmp) + room <= 107 && OthersPass(tmp)) return tmp;
  return "/tmp";
}

// Everything below runs in a signal handler too: system calls and fixed
// buffers only.

// Removes the entry `name` of the folder `parent`: a folder with all it
// holds; a link is removed, never followed. True when it is gone.
bool RemoveEntry(int parent, const char* name, int depth) {
  if (unlinkat(parent, name, 0) == 0 || errno == ENOENT) return true;
  const int dir = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0) return false;
  alignas(8) char buf[2048];
  long n;
  // The folder is read again from its start after each batch, so removing
  // never disturbs the reading; a batch of which nothing goes ends it.
  bool removed = true;
  while (removed && depth < 32 && (n = syscall(SYS_getdents64, dir, buf, sizeof buf)) > 0) {
    removed = false;
    for (long at = 0; at < n;) {
      const auto* entry = reinterpret_cast<const struct dirent64*>(buf + at);
      at += entry->d_reclen;
      if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
        removed = RemoveEntry(dir, entry->d_name, depth + 1) || removed;
    }
    lseek(dir, 0, SEEK_SET);
  }
  close(dir);
  return unlinkat(parent, name, AT_REMOVEDIR) == 0;
}

char gFolder[PATH_MAX];  // the private folder
pid_t gOwner = 0;        // the process that made it (a forked child is not)

void Pause(long ms) {
  timespec t{ms / 1000, (ms % 1000) * 1000000};
  nanosleep(&t, nullptr);
}

// Sends `signal` to each child listed in the file `children` of the folder
// `task`.
void SignalListed(int task, int signal) {
  const int fd = openat(task, "children", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  char list[4096];
  const ssize_t n = read(fd, list, sizeof list);
  close(fd);
  pid_t pid = 0;
  for (ssize_t i = 0; i < n; ++i) {  // process ids, each followed by a space
    if (list[i] >= '0' && list[i] <= '9') {
      pid = pid * 10 + (list[i] - '0');
    } else {
      if (pid > 0) kill(pid, signal);
      pid = 0;
    }
  }
}

// Sends `signal` to each child of the program. /proc lists a child under
// the thread that started it: a test that runs commands from threads of
// its own (std::async) has children under each.
void SignalChildren(int signal) {
  const int tasks = open("/proc/self/task", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (tasks < 0) return;
  alignas(8) char buf[2048];
  long n;
  while ((n = syscall(SYS_getdents64, tasks, buf, sizeof buf)) > 0) {
    for (long at = 0; at < n;) {
      const auto* entry = reinterpret_cast<const struct dirent64*>(buf + at);
      at += entry->d_reclen;
      if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
      const int task = openat(tasks, entry->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (task < 0) continue;
      SignalListed(task, signal);
      close(task);
    }
  }
  close(tasks);
}

// Ends every child (SIGTERM, which also stops a private scheduler's holder,
// then SIGKILL after 20 s) and reaps it.
void EndChildren() {
  SignalChildren(SIGTERM);
  for (int i = 0; i < 400; ++i) {
    pid_t pid;
    while ((pid = waitpid(-1, nullptr, WNOHANG)) > 0) {
    }
    if (pid < 0) return;  // none is left
    Pause(50);
  }
  SignalChildren(SIGKILL);
  while (waitpid(-1, nullptr, 0) > 0) {
  }
}

void RemoveFolder() { RemoveEntry(AT_FDCWD, gFolder, 0); }

void OnEndingSignal(int signal) {
  if (getpid() == gOwner) {
    EndChildren();
    RemoveFolder();
  }
  // Dies of the signal, as it would have without this handler.
  ::signal(signal, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal);
  _exit(128 + signal);
}

const int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

sigset_t EndingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : kEndingSignals) sigaddset(&set, s);
  return set;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const std::string base = FolderForOthers();
  if (!OthersPass(base)) {
    fprintf(stderr, "no folder for the tests that other users pass through: TMPDIR and /tmp are closed to them\n");
    return 2;
  }
  std::string pattern = base + "/zq-test-machine-XXXXXX";
  // No ending signal between making the folder and knowing it.
  const sigset_t ending = EndingSignals();
  sigset_t before;
  sigprocmask(SIG_BLOCK, &ending, &before);
  if (mkdtemp(pattern.data()) == nullptr) {
    perror("mkdtemp");
    return 2;
  }
  const std::string root = pattern;
  memcpy(gFolder, root.c_str(), root.size() + 1);
  gOwner = getpid();
  struct sigaction action {};
  action.sa_handler = OnEndingSignal;
  action.sa_mask = ending;  // one clean-up, whichever comes next
  for (int s : kEndingSignals) sigaction(s, &action, nullptr);
  sigprocmask(SIG_SETMASK, &before, nullptr);
  // Another user, as whom a test runs a program, passes through the folder
  // to the temporary one (a test's folder there is its own to open to
  // them), and lists and changes nothing of root's tests.
  std::filesystem::permissions(root, std::filesystem::perms::owner_all | std::filesystem::perms::group_exec |
                                         std::filesystem::perms::others_exec);
  // Temporary files the programs leave (the watermark's picture copies, a
  // job copy) stay in the private folder too.
  const std::string tmpdir = root + "/tmp";
  std::filesystem::create_directory(tmpdir);
  std::filesystem::permissions(tmpdir, std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
  setenv("TMPDIR", tmpdir.c_str(), 1);
  auto* machine = new PrivateMachine({{"TMPDIR", tmpdir},
                                      {"ZQ_ROOT", root + "/root"},
                                      {"ZQ_PREFS_DIR", root + "/preferences"},
                                      {"XDG_CONFIG_HOME", root + "/config"}});
  machine->Apply();
  ::testing::UnitTest::GetInstance()->listeners().Append(machine);
  const int status = RUN_ALL_TESTS();
  if (getenv("ZQ_KEEP_E2E") != nullptr)
    fprintf(stderr, "kept: %s\n", root.c_str());
  else
    RemoveFolder();
  return status;
}
