#include "zqp/preferences.h"

#include <grp.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>

#include "json_file.h"
#include "zqp/system.h"
#include "zqp/system_files.h"

namespace zqp {

namespace {

struct Store {
  std::map<std::string, PrefValue> values;
  // Values of other kinds, as read: nobody here understands them, but a
  // write of the file must not drop them.
  std::map<std::string, nlohmann::json> foreign;
  bool dirty = false;
  bool damaged = false;  // the file on disk is kept aside before the next write
};

std::map<std::string, Store>& Stores() {
  static std::map<std::string, Store> stores;
  return stores;
}

// Application ids become file names; anything that could leave the folder
// is replaced.
std::string SafeName(const std::string& s) {
  std::string out;
  for (char c : s) out += (c == '/' || c == '\0') ? '_' : c;
  if (out.empty() || out == "." || out == "..") out = "_" + out;
  return out;
}

Store& Load(const std::string& path) {
  auto it = Stores().find(path);
  if (it != Stores().end()) return it->second;
  Store& st = Stores()[path];
  // Whatever else stands at the name (a FIFO would never end) is read as no
  // preferences; a regular file that cannot be read is damaged.
  RegularFile file = RegularFile::Open(path, FileLinks::kFollow);
  if (file.result() == RegularFile::Result::kMissing) return st;
  if (file.result() == RegularFile::Result::kRefused) {
    Log("preferences %s are not read: it is %s", path.c_str(), file.why().c_str());
    return st;
  }
  const std::optional<std::string> text = file.ReadToEnd();
  const auto j = text ? std::optional(nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false)) : std::nullopt;
  if (!j || !j->is_object()) {
    st.damaged = true;
    // One the user may not open (the administrator password's store) is
    // not damaged; the line says so rather than blame the file.
    if (file.result() == RegularFile::Result::kFailed)
      Log("preferences %s cannot be read (%s) and are read as empty", path.c_str(), file.why().c_str());
    else
      Log("preferences %s are damaged and read as empty", path.c_str());
    return st;
  }
  for (auto e = j->begin(); e != j->end(); ++e) {
    bool ok = true;
    if (e.value().is_string()) {
      st.values[e.key()] = e.value().get<std::string>();
    } else if (e.value().is_array()) {
      std::vector<std::string> list;
      for (const auto& x : e.value()) {
        if (!x.is_string()) ok = false;
        else list.push_back(x.get<std::string>());
      }
      if (ok) st.values[e.key()] = std::move(list);
    } else {
      ok = false;
    }
    if (!ok) st.foreign[e.key()] = e.value();
  }
  return st;
}

// Where a file is kept aside: the first free name, so an earlier kept copy
// is never written over.
std::string AsidePath(const std::string& path) {
  std::string aside = path + ".damaged";
  for (int n = 1; n < 1000 && detail::FileExists(aside); ++n) aside = path + ".damaged." + std::to_string(n);
  return aside;
}

// The any-user store is read by every user: world-readable, and writable by
// the administrators' group when that group owns its folder. A user's own
// store stays private.
mode_t StoreMode(const std::string& path, PrefUser user) {
  if (user != PrefUser::kAnyUser) return 0600;
  struct stat folder{};
  const std::string group = AdministratorsGroup();
  if (!group.empty() && stat(std::filesystem::path(path).parent_path().c_str(), &folder) == 0) {
    if (const struct group* g = getgrnam(group.c_str()); g != nullptr && g->gr_gid == folder.st_gid) return 0664;
  }
  return 0644;
}

// Makes the missing folders of a store; false with the reason when they
// cannot be made. The all-users store is read by every user, so its folders
// are too, whatever the saver's umask. Inside a set-group-ID folder that its
// group may write (the install makes the all-users folder so, for the
// administrators' group) they are that group's to write as well, so the
// administrator who saves first does not shut the others out. A user's own
// folders are made as any folder the user makes.
bool MakeStoreFolders(const std::string& folder, PrefUser user, std::string* why) {
  if (user != PrefUser::kAnyUser) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) *why = ec.message();
    return !ec;
  }
  std::filesystem::path above = folder;
  struct stat st{};
  while (stat(above.c_str(), &st) != 0) {
    std::filesystem::path up = above.parent_path();
    if (up.empty()) up = ".";
    if (up == above) {
      *why = std::strerror(errno);
      return false;
    }
    above = up;
  }
  if (above == std::filesystem::path(folder)) return true;
  const bool shared = S_ISDIR(st.st_mode) && (st.st_mode & S_ISGID) != 0 && (st.st_mode & S_IWGRP) != 0;
  if (CreateFolder(folder, shared ? 02775 : 0755) == kNoErr) return true;
  *why = std::strerror(errno);
  return false;
}

bool WriteAtomically(const std::string& path, const std::string& data, PrefUser user, mode_t mode,
                     const std::string& group) {
  std::string why;
  if (MakeStoreFolders(std::filesystem::path(path).parent_path(), user, &why) &&
      WriteFileWithMode(path, data, mode, group) == kNoErr) {
    return true;
  }
  if (why.empty()) {
    const int error = errno;  // before the group look-up, which may change it
    why = !group.empty() && getgrnam(group.c_str()) == nullptr ? "no group " + group : std::strerror(error);
  }
  // The caller goes on (the job prints); the user or the administrator
  // learns here why nothing was remembered.
  Log("preferences %s are not written (mode %04o%s%s): %s", path.c_str(), static_cast<unsigned>(mode),
      group.empty() ? "" : ", group ", group.c_str(), why.c_str());
  return false;
}

}  // namespace

std::string Preferences::StorePath(const std::string& application, PrefUser user, PrefHost host) {
  std::string root;
  const char* env = std::getenv(kPrefsDirEnv);
  if (env != nullptr && *env != '\0') {
    root = std::string(env) + "/" + (user == PrefUser::kAnyUser ? "any-user" : "user-" + SafeName(LoginName()));
  } else if (user == PrefUser::kAnyUser) {
    root = SystemPath("/var/lib/zq/preferences");
  } else {
    // Never a folder others can make first (/tmp) when $HOME is unset.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    root = (xdg && *xdg) ? std::string(xdg) : HomeFolder() + "/.config";
    root += "/zq/preferences";
  }
  root += "/" + (host == PrefHost::kAnyHost ? std::string("any-host") : "host-" + SafeName(HostName()));
  return root + "/" + SafeName(application) + ".json";
}

std::optional<PrefValue> Preferences::CopyValue(const std::string& key, const std::string& application,
                                                PrefUser user, PrefHost host) {
  if (key.empty() || application.empty()) return std::nullopt;
  Store& st = Load(StorePath(application, user, host));
  auto it = st.values.find(key);
  if (it == st.values.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> Preferences::CopyString(const std::string& key, const std::string& application,
                                                   PrefUser user, PrefHost host) {
  auto v = CopyValue(key, application, user, host);
  if (!v) return std::nullopt;
  if (const auto* s = std::get_if<std::string>(&*v)) return *s;
  return std::nullopt;
}

std::optional<std::vector<PrefElement>> Preferences::CopyListElements(const std::string& key,
                                                                      const std::string& application, PrefUser user,
                                                                      PrefHost host) {
  if (key.empty() || application.empty()) return std::nullopt;
  Store& st = Load(StorePath(application, user, host));
  std::vector<PrefElement> out;
  if (auto it = st.values.find(key); it != st.values.end()) {
    const auto* list = std::get_if<std::vector<std::string>>(&it->second);
    if (list == nullptr) return std::nullopt;
    out.assign(list->begin(), list->end());
    return out;
  }
  auto it = st.foreign.find(key);
  if (it == st.foreign.end() || !it->second.is_array()) return std::nullopt;
  for (const auto& x : it->second) {
    if (x.is_string()) out.emplace_back(x.get<std::string>());
    else if (x.is_number()) out.emplace_back(x.get<double>());
    else out.emplace_back(std::monostate{});
  }
  return out;
}

void Preferences::KeepFileAsideBeforeNextWrite(const std::string& application, PrefUser user, PrefHost host) {
  if (application.empty()) return;
  const std::string path = StorePath(application, user, host);
  Store& st = Load(path);
  if (detail::FileExists(path)) st.damaged = true;
}

void Preferences::SetValue(const std::string& key, std::optional<PrefValue> value, const std::string& application,
                           PrefUser user, PrefHost host) {
  if (key.empty() || application.empty()) return;
  Store& st = Load(StorePath(application, user, host));
  st.foreign.erase(key);
  if (value) st.values[key] = std::move(*value);
  else st.values.erase(key);
  st.dirty = true;
}

bool Preferences::Synchronize(const std::string& application, PrefUser user, PrefHost host) {
  const std::string path = StorePath(application, user, host);
  return Synchronize(application, user, host, StoreMode(path, user), {});
}

bool Preferences::Synchronize(const std::string& application, PrefUser user, PrefHost host, mode_t mode,
                              const std::string& group) {
  const std::string path = StorePath(application, user, host);
  Store& st = Load(path);
  if (!st.dirty) return true;
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [k, v] : st.foreign) j[k] = v;
  for (const auto& [k, v] : st.values) {
    if (const auto* s = std::get_if<std::string>(&v)) j[k] = *s;
    else j[k] = std::get<std::vector<std::string>>(v);
  }
  if (st.damaged) {
    // Keep what could not be read rather than overwrite it.
    std::rename(path.c_str(), AsidePath(path).c_str());
    st.damaged = false;
  }
  // A value handed in that is not UTF-8 must not make the write throw (and
  // lose every other change): its broken bytes are written as U+FFFD.
  const std::string text = j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  if (!WriteAtomically(path, text, user, mode, group)) return false;
  st.dirty = false;
  return true;
}

void Preferences::ResetForTesting() { Stores().clear(); }

}  // namespace zqp
