// The administrator's road through the panel, run as a user of the
// administrators' group. The user exists only inside a private mount
// namespace, where the test's own passwd and group files stand over the
// system's, so the account database is never touched and nothing is left
// behind if the run dies (it needs root for the namespace and for running as
// another user, like the end-to-end tests). Before 10.7 the administrator
// edits and remembers the settings for all users; the password stays away
// from users outside the group; from 10.7 on administrator mode is closed to
// everyone.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <vector>

#include "dialog_run.h"
#include "scramble_check.h"

namespace pellora::test {
namespace {

constexpr const char* kAdmin = "zqja-admin-test";
constexpr const char* kSecondAdmin = "zqja-admin-second";
constexpr gid_t kAdminGroup = 64102, kNoGroup = 65534;
constexpr uid_t kAdminUid = 64101;

// A write of a remembered password as strace saw it: the file's mode and
// group at that moment, and the name the file has at the end.
struct SecretWrite {
  std::string file;
  mode_t mode;
  gid_t gid;
  std::string line;
};

// Follows the files a traced run creates (the mode asked of openat less the
// umask, the creator's group, then every fchmod, fchown, chmod, chown and
// rename) and lists each write whose bytes hold a password's key.
std::vector<SecretWrite> PasswordWrites(const std::string& trace, mode_t umask, gid_t creatorGroup) {
  struct File {
    std::string name;
    mode_t mode;
    gid_t gid;
  };
  std::vector<std::unique_ptr<File>> files;
  std::map<std::string, File*> byName;
  std::map<int, File*> byFd;
  std::vector<std::pair<const File*, SecretWrite>> writes;
  const std::regex open(R"re(^openat\(AT_FDCWD, "([^"]*)", ([A-Z_|]+)(?:, (0[0-7]*))?\)\s+= (\d+))re"),
      fchmod(R"re(^fchmod\((\d+), (0[0-7]*)\)\s+= 0)re"),
      fchown(R"re(^fchown\((\d+), -?\d+, (\d+)\)\s+= 0)re"),
      chmod(R"re(^chmod\("([^"]*)", (0[0-7]*)\)\s+= 0)re"),
      chown(R"re(^chown\("([^"]*)", -?\d+, (\d+)\)\s+= 0)re"),
      rename(R"re(^rename\("([^"]*)", "([^"]*)"\)\s+= 0)re");
  const auto named = [&](const std::string& name) { return byName.count(name) ? byName[name] : nullptr; };
  const auto octal = [](const std::string& text) { return static_cast<mode_t>(std::stoul(text, nullptr, 8)); };
  std::istringstream lines(trace);
  std::smatch m;
  for (std::string line; std::getline(lines, line);) {
    line.erase(0, line.find_first_not_of(' ', line.find(' ')));  // the process id
    if (line.rfind("write(", 0) == 0 || line.rfind("pwrite64(", 0) == 0) {
      // Read by hand: the bytes make lines too long for a regular expression.
      if (line.find("Password") == std::string::npos) continue;
      if (const File* f = byFd[std::stoi(line.substr(line.find('(') + 1))])
        writes.push_back({f, {{}, f->mode, f->gid, line.substr(0, 200)}});
    } else if (std::regex_search(line, m, open)) {
      File* f = named(m[1]);
      const std::string flags = m[2];
      if (flags.find("O_CREAT") != std::string::npos && (f == nullptr || flags.find("O_EXCL") != std::string::npos)) {
        files.push_back(std::make_unique<File>(File{m[1], octal(m[3]) & ~umask, creatorGroup}));
        f = byName[m[1]] = files.back().get();
      }
      byFd[std::stoi(m[4])] = f;
    } else if (std::regex_search(line, m, fchmod)) {
      if (File* f = byFd[std::stoi(m[1])]) f->mode = octal(m[2]);
    } else if (std::regex_search(line, m, fchown)) {
      if (File* f = byFd[std::stoi(m[1])]) f->gid = static_cast<gid_t>(std::stoul(m[2]));
    } else if (std::regex_search(line, m, chmod)) {
      if (File* f = named(m[1])) f->mode = octal(m[2]);
    } else if (std::regex_search(line, m, chown)) {
      if (File* f = named(m[1])) f->gid = static_cast<gid_t>(std::stoul(m[2]));
    } else if (std::regex_search(line, m, rename)) {
      if (File* f = named(m[1])) {
        byName.erase(m[1].str());
        byName[f->name = m[2]] = f;
      }
    }
  }
  std::vector<SecretWrite> out;
  for (auto& [file, w] : writes) {
    w.file = file->name;
    out.push_back(w);
  }
  return out;
}

class AdminRoad : public DialogScript {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "a private mount namespace and another user need root";
    if (std::system("unshare --mount --propagation private true 2>/dev/null") != 0)
      GTEST_SKIP() << "no private mount namespace can be made here";
    passwd_ = dir_.Write("passwd",
                         "root:x:0:0:root:/root:/bin/sh\n"
                         "nobody:x:65534:65534:nobody:/nonexistent:/usr/sbin/nologin\n" +
                             std::string(kAdmin) + ":x:" + std::to_string(kAdminUid) +
                             ":65534::/nonexistent:/usr/sbin/nologin\n" +
                             std::string(kSecondAdmin) + ":x:64103:65534::/nonexistent:/usr/sbin/nologin\n");
    group_ = dir_.Write("group", "root:x:0:\nnogroup:x:65534:\nadmin:x:64102:" + std::string(kAdmin) + "," +
                                     kSecondAdmin + "\n");
    // The dialog runs as that user: it makes its files in the test's
    // folder, which is sticky, so that nobody but root replaces root's
    // passwd and group there; what root writes later goes into a folder of
    // root's alone.
    std::filesystem::create_directory(dir_.path() + "/traces");
    std::filesystem::permissions(dir_.path() + "/traces", std::filesystem::perms::owner_all);
    std::filesystem::permissions(dir_.path(), std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
    As(kAdmin);
  }
  // Runs the dialog as USER in a mount namespace of its own whose
  // /etc/passwd and /etc/group are the test's.
  void As(const std::string& user) {
    runAs_ = "HOME='" + dir_.path() +
             "' unshare --mount --propagation private sh -c "
             "'mount --bind \"$1\" /etc/passwd && mount --bind \"$2\" /etc/group && shift 2 && exec \"$@\"' zq '" +
             passwd_ + "' '" + group_ + "' setpriv --reuid=" + user + " --regid=nogroup --init-groups";
  }
  std::string passwd_, group_;
};

const std::string kPPD = FamilyPPD("UTF-8", "*ZQJAUsePassword: \"True\"\n");
const std::string kOld = std::string("ZQ_OS_RELEASE=") + kBeforeLion;

TEST_F(AdminRoad, BeforeTenSevenTheAdministratorSetsAndRemembersForAllUsers) {
  DialogRun r = Run("select #mode 0\ndump-tree\nclick #settings\ndump-tree\n"
                    "type #adminGroup Finance\nselect #adminOwner 1\ntype #adminName Boss\n"
                    "type #adminPassword adm1n99\nclick #adminHelp\nclick #adminOK\nclick #remember\nprint\n",
                    kPPD, "", kOld);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(r.Disabled("settings")) << r.err;
  EXPECT_TRUE(r.Hidden("adminOnly"));
  EXPECT_FALSE(r.Hidden("remember"));
  EXPECT_TRUE(r.Says("modal: open Administrator Settings")) << r.err;
  EXPECT_FALSE(r.Disabled("adminGroup"));
  EXPECT_FALSE(r.Hidden("adminPassword"));
  EXPECT_TRUE(r.Says("help: Job Accounting Help AdminModeDialog.html"));
  EXPECT_EQ(r.Ticket("JBAManageTypeListTicketKey"), "1");
  EXPECT_EQ(r.Ticket("JBAAdminGroupIDTextEditTicket"), "Finance");
  EXPECT_EQ(r.Ticket("JBAAdminUserIDListCtrlTicket"), "2");
  EXPECT_EQ(r.Ticket("JBAAdminLoginTextEditTicket"), kAdmin);
  EXPECT_EQ(r.Ticket("JBAAdminUserIDTextEditTicket"), "Boss");
  EXPECT_EQ(Unscramble(r.Ticket("JBAAdminUserPasswordTextEditTicket")), "adm1n99");

  // The administrator's next dialog has all of it back.
  DialogRun again = Run("print\n", kPPD, "", kOld);
  EXPECT_EQ(again.Ticket("JBAManageTypeListTicketKey"), "1");
  EXPECT_EQ(again.Ticket("JBAAdminGroupIDTextEditTicket"), "Finance");
  EXPECT_EQ(Unscramble(again.Ticket("JBAAdminUserPasswordTextEditTicket")), "adm1n99");

  // Another user prints with the administrator's settings but cannot read
  // the administrator's password.
  As("nobody");
  DialogRun other = Run("print\n", kPPD, "", kOld);
  ASSERT_EQ(other.status, 0) << other.err;
  EXPECT_EQ(other.Ticket("JBAManageTypeListTicketKey"), "1");
  EXPECT_EQ(other.Ticket("JBAAdminGroupIDTextEditTicket"), "Finance");
  EXPECT_EQ(other.Ticket("JBAAdminUserIDTextEditTicket"), "Boss");
  EXPECT_EQ(other.Ticket("JBAAdminUserPasswordTextEditTicket"), "");
}

// Every file that holds a remembered password has the group and mode it
// keeps before its first byte is written, so at no moment can anyone they
// leave out read it: the administrator password's own store (the
// administrators' group, 0660), a user's preferences and value cache file
// (0600), the all-users preferences (read by every user). Checked by the
// system calls of the administrator's dialogs under strace, not by a race.
TEST_F(AdminRoad, AFileThatHoldsAPasswordHasItsModeAndGroupBeforeItsFirstByte) {
  if (std::system("strace -V > /dev/null 2>&1") != 0) GTEST_SKIP() << "no strace";
  const auto slurp = [](const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  const std::string kv29 = slurp(ZQ_SOURCE_DIR "/ppd/zq-kv29-sample.ppd");
  const std::string own = "/user-" + std::string(kAdmin) + "/";  // the user's own preferences
  const std::string secure = "panel com.tavelle.kv29.pde.PrintTypeKind\nshow\nselect 101 1\ntype 1022 carol\n"
                             "type 1026 2468\nclick 1123\nprint\n";
  struct Kept {
    std::string file;  // a part of the file's name
    mode_t mode;
    gid_t gid;
  };
  struct Road {
    const char* what;
    std::string ppd, printer, release, script;
    std::vector<Kept> files;
  } roads[] = {
      {"job accounting, both passwords remembered", kPPD, "zq-pellora", kBeforeLion,
       "select #mode 1\nclick #settings\ntype #userPassword us3r99\nclick #userOK\nselect #mode 0\n"
       "click #settings\ntype #adminPassword adm1n99\nclick #adminOK\nclick #remember\nprint\n",
       {{".JobAccount.AdminPassword.json", 0660, kAdminGroup}, {own, 0600, kNoGroup}}},
      {"kv29 in the preferences: the administrator's window and a pass code", kv29, "zq-kv29", kBeforeLion,
       "panel com.tavelle.kv29.pde.AccountKind\nshow\nselect 1001 0\nclick 1002\ntype 2009 adm1n99\n"
       "type 2014 24680\nclick 2001\n" + secure,
       {{own, 0600, kNoGroup}}},
      {"kv29 in the value cache: the user's window and a pass code", kv29, "zq-kv29", "19.6.0",
       "panel com.tavelle.kv29.pde.AccountKind\nshow\nclick 1002\ntype 3009 us3r99\ntype 3014 97531\n"
       "click 3001\n" + secure,
       {{"/Tavelle/zq-kv29-", 0600, kNoGroup}}},
  };
  const mode_t mask = umask(0);
  umask(mask);
  const std::string plain = runAs_;
  for (const Road& road : roads) {
    SCOPED_TRACE(road.what);
    const std::string run = dir_.path() + "/" + std::to_string(&road - roads);
    const std::string trace = dir_.path() + "/traces/" + std::to_string(&road - roads);
    // The user's run folder is the user's alone; strace, as root, writes
    // its trace into root's.
    std::filesystem::create_directories(run);
    ASSERT_EQ(chown(run.c_str(), kAdminUid, kNoGroup), 0);
    std::filesystem::permissions(run, std::filesystem::perms::owner_all);
    runAs_ = "strace -f -qq -s 65536 -o '" + trace +
             "' -e trace=openat,fchmod,fchown,chmod,chown,write,pwrite64,rename env " + plain;
    // The leak check of a sanitizer build cannot work under ptrace (the
    // other tests run the dialog without it).
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string leaks = std::string(asan != nullptr && *asan != '\0' ? asan + std::string(":") : "") +
                              "detect_leaks=0";
    const DialogRun r = Run(road.script, road.ppd, "",
                            "ASAN_OPTIONS='" + leaks + "' ZQ_OS_RELEASE=" + road.release + " ZQ_ROOT='" + run +
                                "/root' ZQ_PREFS_DIR='" + run + "/prefs'",
                            road.printer);
    runAs_ = plain;
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_FALSE(r.Says("ignored:")) << r.err;
    const std::vector<SecretWrite> writes = PasswordWrites(slurp(trace), mask, kNoGroup);
    ASSERT_FALSE(writes.empty());
    for (const SecretWrite& w : writes) {
      struct stat st{};
      ASSERT_EQ(stat(w.file.c_str(), &st), 0) << w.file;
      EXPECT_EQ(w.mode, st.st_mode & 07777) << w.file << "\n" << w.line;
      EXPECT_EQ(w.gid, st.st_gid) << w.file << "\n" << w.line;
    }
    for (const Kept& k : road.files) {
      const auto w = std::find_if(writes.begin(), writes.end(),
                                  [&](const SecretWrite& x) { return x.file.find(k.file) != std::string::npos; });
      ASSERT_NE(w, writes.end()) << k.file;
      EXPECT_EQ(w->mode, k.mode) << w->file;
      EXPECT_EQ(w->gid, k.gid) << w->file;
    }
  }
}

// The all-users folder as the install makes it (root's, in the
// administrators' group, 2775): each administrator's save is kept, the
// second replacing what the first saved; another user's save is refused,
// says so, and changes nothing.
TEST_F(AdminRoad, TheInstalledAllUsersFolderKeepsEveryAdministratorsSaveAndRefusesOthersAloud) {
  const std::string root = dir_.path() + "/machine", folder = root + "/var/lib/zq/preferences";
  std::filesystem::create_directories(folder);
  for (std::string at = folder; at != dir_.path(); at = at.substr(0, at.rfind('/'))) chmod(at.c_str(), 0755);
  ASSERT_EQ(chown(folder.c_str(), 0, kAdminGroup), 0);
  ASSERT_EQ(chmod(folder.c_str(), 02775), 0);
  // The system's preferences, each user's own in a folder of their own.
  const auto env = [&](const std::string& user) {
    return kOld + " ZQ_PREFS_DIR= ZQ_ROOT='" + root + "' XDG_CONFIG_HOME='" + dir_.path() + "/config-" + user + "'";
  };
  const std::string remember = "click #adminOK\nclick #remember\nprint\n";
  const struct {
    const char* user;
    const char* group;
  } saves[] = {{kAdmin, "Finance"}, {kSecondAdmin, "Sales"}};
  for (const auto& s : saves) {
    SCOPED_TRACE(s.user);
    As(s.user);
    const DialogRun r = Run("select #mode 0\nclick #settings\ntype #adminGroup " + std::string(s.group) + "\n" +
                                remember, kPPD, "", env(s.user));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(r.Says("are not written")) << r.err;
  }
  As("nobody");
  const DialogRun other = Run("select #mode 0\nclick #remember\nprint\n", kPPD, "", env("nobody"));
  ASSERT_EQ(other.status, 0) << other.err;
  EXPECT_TRUE(other.Says("zq: preferences " + folder + "/host-")) << other.err;
  EXPECT_TRUE(other.Says("are not written (mode 0664): Permission denied")) << other.err;
  EXPECT_FALSE(other.Says("damaged")) << "the administrator password's store is only not the user's to read";

  As(kAdmin);
  EXPECT_EQ(Run("print\n", kPPD, "", env(kAdmin)).Ticket("JBAAdminGroupIDTextEditTicket"), "Sales");
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    struct stat st{};
    ASSERT_EQ(stat(entry.path().c_str(), &st), 0);
    EXPECT_EQ(st.st_gid, kAdminGroup) << entry.path();
    EXPECT_EQ(st.st_mode & S_IWOTH, 0u) << entry.path();
    if (entry.is_directory()) {
      EXPECT_EQ(st.st_mode & 07777, 02775u) << entry.path();
    }
  }
}

TEST_F(AdminRoad, FromTenSevenAdministratorModeIsClosedEvenToAnAdministrator) {
  DialogRun r = Run("select #mode 0\ndump-tree\nclick #settings\nselect #mode 1\ndump-tree\nprint\n", kPPD);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.Disabled("settings", 0));
  EXPECT_FALSE(r.Hidden("adminOnly", 0));
  EXPECT_TRUE(r.Says("ignored: #settings disabled"));
  EXPECT_FALSE(r.Disabled("settings", 1));
  EXPECT_TRUE(r.Hidden("remember", 0));
}

}  // namespace
}  // namespace pellora::test
