/*
 * Keeps print settings as an ordered list of entries, each a key with a string or string-array
 * value and a lock flag, and turns them into and out of two text forms. Store is the one path that
 * sets a value: a locked entry refuses both replacement and removal with kPermErr, and a new key
 * is appended, so ToLines and ToCupsOptions emit keys in the order they were first stored.
 * ParseLines reads key=value lines, where a bracketed value becomes an array, and ToLines writes
 * the same form. ToCupsOptions renders string entries as a cupsParseOptions-style option string
 * through AppendCupsOption.
 */
#include "zqp/print_settings.h"

#include <strings.h>

#include <algorithm>

#include "zqp/utf8.h"

namespace zqp {

PrintSettings::Entry* PrintSettings::FindEntry(const std::string& key) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; });
  return it == entries_.end() ? nullptr : &*it;
}

const SettingValue* PrintSettings::Find(const std::string& key) const {
  for (const auto& e : entries_) {
    if (e.key == key) return &e.value;
  }
  return nullptr;
}

bool PrintSettings::IsLocked(const std::string& key) const {
  for (const auto& e : entries_) {
    if (e.key == key) return e.locked;
  }
  return false;
}

// An empty key is kParamErr. A locked entry is left untouched and kPermErr returned; an unlocked
// one takes both the new value and the new lock while keeping its place in the order, so storing
// with lock true seals it against later changes.
Status PrintSettings::Store(const std::string& key, SettingValue value, bool lock) {
  if (key.empty()) return kParamErr;
  if (Entry* e = FindEntry(key)) {
    if (e->locked) return kPermErr;
    e->value = std::move(value);
    e->locked = lock;
    return kNoErr;
  }
  entries_.push_back(Entry{key, std::move(value), lock});
  return kNoErr;
}

Status PrintSettings::SetValue(const std::string& key, const std::string& value, bool lock) {
  return Store(key, value, lock);
}

Status PrintSettings::SetArray(const std::string& key, const std::vector<std::string>& values, bool lock) {
  return Store(key, values, lock);
}

// kParamErr, with out untouched, for an empty key, an absent key, or a key that holds an array;
// GetArray below mirrors this for a key that holds a string.
Status PrintSettings::GetValue(const std::string& key, std::string& out) const {
  const SettingValue* v = key.empty() ? nullptr : Find(key);
  const auto* s = v ? std::get_if<std::string>(v) : nullptr;
  if (s == nullptr) return kParamErr;
  out = *s;
  return kNoErr;
}

Status PrintSettings::GetArray(const std::string& key, std::vector<std::string>& out) const {
  const SettingValue* v = key.empty() ? nullptr : Find(key);
  const auto* a = v ? std::get_if<std::vector<std::string>>(v) : nullptr;
  if (a == nullptr) return kParamErr;
  out = *a;
  return kNoErr;
}

// An absent key is kParamErr and a locked one kPermErr; the remaining entries keep their order.
Status PrintSettings::Remove(const std::string& key) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; });
  if (it == entries_.end()) return kParamErr;
  if (it->locked) return kPermErr;
  entries_.erase(it);
  return kNoErr;
}

namespace {

// Splits on every comma: "a,b" gives {a, b}, "a," gives {a, ""}, and an empty inner text gives no
// elements, so "[]" is an empty array.
std::vector<std::string> SplitArray(const std::string& inner) {
  std::vector<std::string> out;
  if (inner.empty()) return out;
  size_t start = 0;
  while (true) {
    size_t comma = inner.find(',', start);
    out.push_back(inner.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

bool IsOptionSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Characters that cupsParseOptions treats specially in a value.
bool NeedsQuoting(const std::string& v) {
  // An empty value is quoted so it is written as name='' rather than a bare name=.
  if (v.empty()) return true;
  for (char c : v) {
    if (IsOptionSpace(c) || c == '\'' || c == '"' || c == '\\' || c == '{' || c == '}') return true;
  }
  return false;
}

// The name is written unquoted, so whitespace, '=', quotes and backslash would break the option
// apart.
bool UsableOptionName(const std::string& k) {
  if (k.empty()) return false;
  for (char c : k) {
    if (IsOptionSpace(c) || c == '=' || c == '\'' || c == '"' || c == '\\') return false;
  }
  return true;
}

// Whether lp would hand the filter something else than this value of a
// ticket key (see ToCupsOptions).
bool LpReinterprets(const std::string& name, const std::string& value) {
  if (name.find('.') == std::string::npos) return false;  // an option libcups may know
  if (!value.empty() && value.front() == '{') return true;
  // Only a case variant of true or false counts: "TRUE" or "False" is reinterpreted, exact "true"
  // or "false" is not.
  const bool truth = strcasecmp(value.c_str(), "true") == 0 || strcasecmp(value.c_str(), "false") == 0;
  return truth && value != "true" && value != "false";
}

// A piece of a line for a message: at most 80 bytes of it (a line of a
// file that is no settings file may be megabytes long).
std::string Quoted(std::string_view text) {
  constexpr size_t kShown = 80;
  const std::string_view shown = Utf8Prefix(text, kShown);
  // "..." marks that the line was cut.
  return std::string(shown) + (shown.size() < text.size() ? "..." : "");
}

}  // namespace

// Each byte becomes '/' followed by its decimal value, costing 2, 3 or 4 bytes. The first loop
// counts how many bytes fit in maxBytes; for "{x" (123, 120), maxBytes 6 keeps only the first
// byte, giving "/123", since a second would make 8. The kept count is then passed through
// Utf8Prefix before encoding.
std::string EscapedTicketText(std::string_view text, size_t maxBytes) {
  size_t keep = 0, length = 0;
  for (; keep < text.size(); ++keep) {
    const auto byte = static_cast<unsigned char>(text[keep]);
    const size_t code = byte >= 100 ? 4 : byte >= 10 ? 3 : 2;
    if (length + code > maxBytes) break;
    length += code;
  }
  std::string out;
  out.reserve(length);
  for (const char c : Utf8Prefix(text, keep)) {
    out += '/';
    out += std::to_string(static_cast<unsigned char>(c));
  }
  return out;
}

bool PrintSettings::ParseLines(const std::string& text, std::string* error) {
  size_t pos = 0;
  int lineNo = 0;
  // The <= reads a last line that lacks a newline; pos then becomes size+1 and ends the loop, and
  // a trailing newline yields an empty final line that is skipped.
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
    pos = nl == std::string::npos ? text.size() + 1 : nl + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    size_t eq = line.find('=');
    if (eq == std::string::npos || eq == 0) {
      if (error) *error = "line " + std::to_string(lineNo) + ": expected key=value: " + Quoted(line);
      return false;
    }
    // The key ends at the first '=', so a value may itself contain '='; lines stored before a
    // failing line stay stored.
    std::string key = line.substr(0, eq);
    std::string value = line.substr(eq + 1);
    Status st;
    // "[a,b]" is stored as an array and "[]" as an empty one; a lone "[" stays a string. Lines are
    // stored unlocked, so a key already locked fails here.
    if (value.size() >= 2 && value.front() == '[' && value.back() == ']') {
      st = SetArray(key, SplitArray(value.substr(1, value.size() - 2)), false);
    } else {
      st = SetValue(key, value, false);
    }
    if (st != kNoErr) {
      if (error) *error = "line " + std::to_string(lineNo) + ": cannot store " + Quoted(key);
      return false;
    }
  }
  return true;
}

std::string PrintSettings::ToLines() const {
  std::string out;
  for (const auto& e : entries_) {
    out += e.key;
    out += '=';
    if (const auto* s = std::get_if<std::string>(&e.value)) {
      out += *s;
    } else {
      const auto& a = std::get<std::vector<std::string>>(e.value);
      out += '[';
      for (size_t i = 0; i < a.size(); ++i) {
        if (i) out += ',';
        out += a[i];
      }
      out += ']';
    }
    out += '\n';
  }
  return out;
}

// Returns false and leaves out unchanged for an unusable name; options are separated by one space.
// Example: note with value it's becomes note='it\'s'.
bool AppendCupsOption(std::string& out, const std::string& name, const std::string& value) {
  if (!UsableOptionName(name)) return false;
  if (!out.empty()) out += ' ';
  out += name;
  out += '=';
  if (!NeedsQuoting(value)) {
    out += value;
    return true;
  }
  // Inside single quotes cupsParseOptions still takes a backslash as an
  // escape, so both the quote and the backslash are escaped.
  out += '\'';
  for (char c : value) {
    if (c == '\'' || c == '\\') out += '\\';
    out += c;
  }
  out += '\'';
  return true;
}

// Arrays and remembered keys are skipped. A dotted key whose value lp would reinterpret is sent in
// the escaped form, capped at kEscapedTicketValueMaxBytes. A false return from AppendCupsOption
// only drops that entry.
std::string PrintSettings::ToCupsOptions() const {
  std::string out;
  for (const auto& e : entries_) {
    const auto* s = std::get_if<std::string>(&e.value);
    if (s == nullptr || IsRememberedValue(e.key)) continue;
    AppendCupsOption(out, e.key,
                     LpReinterprets(e.key, *s) ? EscapedTicketText(*s, kEscapedTicketValueMaxBytes) : *s);
  }
  return out;
}

}  // namespace zqp
