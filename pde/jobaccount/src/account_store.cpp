/*
 * Moves job-accounting values between AccountValues, the print ticket and the preferences store.
 * One table of eleven fields drives this, naming each key, how its text is read and written, and
 * which member it fills. The first six fields are kept for all users, with the administrator
 * password in its own store, and the last five for the current user; login fields are only ever
 * written to the ticket. Preferences are used only below kPreferencesEndVersion, and shared values
 * must be found before user values are restored.
 */
#include "account_store.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zqp/preferences.h>
#include <zqp/system.h>

#include <cerrno>
#include <span>

#include "host_values.h"
#include "string_codecs.h"

namespace pellora {
namespace {

// How a field's text is turned into a value and back; kLogin fields are never taken from a store.
enum class Kind { kMode, kText, kLogin, kPassword };

struct Field {
  const char* key;
  Kind kind;
  // Exactly one member pointer is set: mode for kMode fields, text for every other kind.
  int AccountValues::*mode = nullptr;
  std::string AccountValues::*text = nullptr;
};

// The eleven values in the order they are written; the administrator's six
// first, then the user's five.
constexpr Field kFields[] = {
    {keys::kManageType, Kind::kMode, &AccountValues::chromalogMode},
    {keys::kAdminGroupID, Kind::kText, nullptr, &AccountValues::adminGroupID},
    {keys::kAdminAccountMode, Kind::kMode, &AccountValues::adminAccountMode},
    {keys::kAdminLogin, Kind::kLogin, nullptr, &AccountValues::adminLoginUserID},
    {keys::kAdminInputUserID, Kind::kText, nullptr, &AccountValues::adminInputUserID},
    {keys::kAdminPassword, Kind::kPassword, nullptr, &AccountValues::adminPassword},
    {keys::kUserGroupID, Kind::kText, nullptr, &AccountValues::userGroupID},
    {keys::kUserAccountMode, Kind::kMode, &AccountValues::userAccountMode},
    {keys::kUserLogin, Kind::kLogin, nullptr, &AccountValues::userLoginUserID},
    {keys::kUserInputUserID, Kind::kText, nullptr, &AccountValues::userInputUserID},
    {keys::kUserPassword, Kind::kPassword, nullptr, &AccountValues::userPassword},
};
// These spans depend on the table's order; moving a row across index 6 changes which store its
// value goes to.
const std::span<const Field> kSharedFields(kFields, 6);
const std::span<const Field> kUserFields(kFields + 6, 5);

constexpr zqp::PrefHost kPrefHost = zqp::PrefHost::kCurrentHost;

bool KeepsPreferences() { return OSVersionCode() < kPreferencesEndVersion; }

// Where a field is kept for all users: the administrator password has a
// store of its own.
const char* SharedApplication(const Field& f) {
  return f.kind == Kind::kPassword ? kAdminPasswordApplication : zqp::kAnyApplication;
}

// Reads one stored text into its value; true when the value was taken.
bool TakeStored(const Field& f, const std::string& stored, zqp::TextEncoding encoding, bool escaped,
                AccountValues& values) {
  switch (f.kind) {
    case Kind::kMode:
      // Only "1" and "2" are accepted; anything else leaves the current mode and returns false.
      if (auto mode = ModeFromText(stored)) {
        values.*f.mode = *mode;
        return true;
      }
      return false;
    case Kind::kText: {
      // Ticket text is escaped and must decode; preference text is taken as it is.
      auto text = escaped ? CopyDecodedString(stored, encoding) : std::optional<std::string>(stored);
      if (!text) return false;
      values.*f.text = std::move(*text);
      return true;
    }
    case Kind::kPassword: {
      // An empty stored password is taken as an empty password without decryption.
      if (stored.empty()) {
        values.*f.text = std::string();
        return true;
      }
      auto password = CreateDecryptedString(stored, encoding);
      // One that could not be scrambled again is not taken.
      if (!password || CreateEncryptedString(*password, encoding).status != PasswordStatus::kOk) return false;
      values.*f.text = std::move(*password);
      return true;
    }
    case Kind::kLogin: return false;
  }
  return false;
}

// The stored form of a value for the preferences; nothing when it cannot
// be stored.
std::optional<std::string> StoredForm(const Field& f, const AccountValues& values, zqp::TextEncoding encoding) {
  switch (f.kind) {
    case Kind::kMode: return ModeText(values.*f.mode);
    case Kind::kText:
    case Kind::kLogin: return values.*f.text;
    case Kind::kPassword: {
      const ScrambledPassword s = CreateEncryptedString(values.*f.text, encoding);
      // An empty password is stored as empty text; any other failure stores nothing for the key,
      // since the save loops skip a nullopt.
      if (s.status == PasswordStatus::kEmpty) return std::string();
      if (s.status != PasswordStatus::kOk) return std::nullopt;
      return s.text;
    }
  }
  return std::nullopt;
}

// The administrator password's store: readable and writable by its owner
// and the administrators' group only (its owner alone where the group
// cannot be given), from before its first byte, never by other users.
bool SynchronizeAdministratorPassword() {
  const auto write = [](mode_t mode, const std::string& group) {
    return zqp::Preferences::Synchronize(kAdminPasswordApplication, zqp::PrefUser::kAnyUser, kPrefHost, mode, group);
  };
  // The group-writable form is tried first; only when that synchronize fails is the store written
  // for its owner alone.
  return write(S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP, zqp::AdminGroupName()) || write(S_IRUSR | S_IWUSR, {});
}

// Other users cannot open the administrator password's store; that is not
// a damaged file, so it is not read at all.
bool MayRead(const Field& f) {
  if (f.kind != Kind::kPassword) return true;
  const std::string path = zqp::Preferences::StorePath(SharedApplication(f), zqp::PrefUser::kAnyUser, kPrefHost);
  // A store that does not exist yet is read and finds nothing; one that exists but cannot be read
  // is skipped.
  return access(path.c_str(), R_OK) == 0 || errno == ENOENT;
}

}  // namespace

std::string FullTicketKey(const char* name) { return std::string(kTicketNamespace) + name; }

std::vector<std::string> PasswordTicketKeys() {
  std::vector<std::string> keys;
  for (const Field& f : kFields)
    if (f.kind == Kind::kPassword) keys.push_back(FullTicketKey(f.key));
  return keys;
}

std::string FullPreferenceKey(const std::string& printerID, const char* name) {
  // The printer ID comes first, so each printer keeps its own values under the same namespaced
  // name.
  return printerID + FullTicketKey(name);
}

std::optional<int> ModeFromText(const std::string& text) {
  if (text == "1") return 0;
  if (text == "2") return 1;
  return std::nullopt;
}

// The inverse of ModeFromText: 0 becomes "1" and any other mode "2".
std::string ModeText(int mode) { return mode == 0 ? "1" : "2"; }

HostInfo CurrentHostInfo() {
  HostInfo host;
  host.hostName = HostNameText();
  if (auto address = copyHostIPv4Address()) host.ipAddressText = IPAddressTicketText(*address);
  std::string machine = zqp::MachineName();
  // An empty machine name leaves computerName unset, so WriteTicket then writes no kMacHostName
  // entry.
  if (!machine.empty()) host.computerName = std::move(machine);
  host.now = zqp::Now();
  return host;
}

void RestoreFromTicket(const zqp::PrintSettings& settings, zqp::TextEncoding encoding, AccountValues& values) {
  const AccountValues initial;
  for (const Field& f : kFields) {
    if (f.kind == Kind::kLogin) continue;
    std::string stored;
    // A key missing from the ticket resets the member to a default-constructed AccountValues'
    // value.
    if (settings.GetValue(FullTicketKey(f.key), stored) != zqp::kNoErr) {
      if (f.mode != nullptr) values.*f.mode = initial.*f.mode;
      else values.*f.text = initial.*f.text;
      continue;
    }
    // A mode that is not one of the two values reads as absent.
    if (!TakeStored(f, stored, encoding, true, values) && f.kind == Kind::kMode) values.*f.mode = initial.*f.mode;
  }
}

void WriteTicket(zqp::PrintSettings& settings, const AccountValues& values, const HostInfo& host,
                 zqp::TextEncoding encoding) {
  auto set = [&settings](const char* key, const std::string& value) {
    settings.SetValue(FullTicketKey(key), value, false);
  };
  set(keys::kVersion, kTicketVersion);
  set(keys::kHostName, host.hostName);
  set(keys::kIPAddress, host.ipAddressText);
  // The computer name is written only when present and only when it can be encoded.
  if (host.computerName)
    if (auto escaped = CopyEncodedString(*host.computerName, encoding)) set(keys::kMacHostName, *escaped);
  set(keys::kDate, DateText(host.now));
  set(keys::kTime, TimeText(host.now));

  for (const Field& f : kFields) {
    switch (f.kind) {
      case Kind::kMode: set(f.key, ModeText(values.*f.mode)); break;
      case Kind::kText:
      case Kind::kLogin:
        // A text or login that cannot be encoded is not written at all.
        if (auto escaped = CopyEncodedString(values.*f.text, encoding)) set(f.key, *escaped);
        break;
      case Kind::kPassword: {
        const ScrambledPassword s = CreateEncryptedString(values.*f.text, encoding);
        // A password that cannot be scrambled is logged and sent as empty text, so the key is
        // always written.
        if (s.status != PasswordStatus::kOk && s.status != PasswordStatus::kEmpty)
          zqp::Log("job accounting: a password the printer cannot take is sent empty");
        set(f.key, s.status == PasswordStatus::kOk ? s.text : std::string());
        break;
      }
    }
  }
}

bool RestoreFromPreferences(const std::string& printerID, zqp::TextEncoding encoding, AccountValues& values) {
  if (!KeepsPreferences()) return false;
  // User values are restored only when at least one shared value was found; false tells the caller
  // nothing came from the preferences.
  if (!RestoreFromSharedPreferences(printerID, encoding, values)) return false;
  RestoreFromUserPreferences(printerID, encoding, values);
  return true;
}

bool RestoreFromSharedPreferences(const std::string& printerID, zqp::TextEncoding encoding, AccountValues& values) {
  if (printerID.empty()) return false;
  bool found = false;
  for (const Field& f : kSharedFields) {
    if (f.kind == Kind::kLogin || !MayRead(f)) continue;
    auto stored = zqp::Preferences::CopyString(FullPreferenceKey(printerID, f.key), SharedApplication(f),
                                               zqp::PrefUser::kAnyUser, kPrefHost);
    // found becomes true when any one shared field is taken, even if others fail.
    if (stored && TakeStored(f, *stored, encoding, false, values)) found = true;
  }
  return found;
}

void RestoreFromUserPreferences(const std::string& printerID, zqp::TextEncoding encoding, AccountValues& values) {
  if (printerID.empty()) return;
  for (const Field& f : kUserFields) {
    if (f.kind == Kind::kLogin) continue;
    auto stored = zqp::Preferences::CopyString(FullPreferenceKey(printerID, f.key), zqp::kAnyApplication,
                                               zqp::PrefUser::kCurrentUser, kPrefHost);
    // A stored value that fails to convert leaves that member as it was.
    if (stored) TakeStored(f, *stored, encoding, false, values);
  }
}

bool SaveToPreferences(const std::string& printerID, const AccountValues& values, zqp::TextEncoding encoding) {
  if (!KeepsPreferences()) return false;
  SaveSharedPreferences(printerID, values, encoding);
  SaveUserPreferences(printerID, values, encoding);
  // True whenever preferences are kept, whether or not the writes and synchronizes succeeded.
  return true;
}

void SaveSharedPreferences(const std::string& printerID, const AccountValues& values, zqp::TextEncoding encoding) {
  if (printerID.empty()) return;
  for (const Field& f : kSharedFields) {
    if (f.kind == Kind::kLogin) continue;
    if (auto stored = StoredForm(f, values, encoding))
      zqp::Preferences::SetValue(FullPreferenceKey(printerID, f.key), *stored, SharedApplication(f),
                                 zqp::PrefUser::kAnyUser, kPrefHost);
  }
  // Writing for all users needs the right to (the administrators' group);
  // a refusal is logged by the preferences and the panel goes on.
  zqp::Preferences::Synchronize(zqp::kAnyApplication, zqp::PrefUser::kAnyUser, kPrefHost);
  // The administrator password's store is synchronized separately, with its own restricted mode.
  SynchronizeAdministratorPassword();
}

void SaveUserPreferences(const std::string& printerID, const AccountValues& values, zqp::TextEncoding encoding) {
  if (printerID.empty()) return;
  for (const Field& f : kUserFields) {
    if (f.kind == Kind::kLogin) continue;
    if (auto stored = StoredForm(f, values, encoding))
      zqp::Preferences::SetValue(FullPreferenceKey(printerID, f.key), *stored, zqp::kAnyApplication,
                                 zqp::PrefUser::kCurrentUser, kPrefHost);
  }
  // Changes are flushed once for the user's store after all its fields are set.
  zqp::Preferences::Synchronize(zqp::kAnyApplication, zqp::PrefUser::kCurrentUser, kPrefHost);
}

}  // namespace pellora
