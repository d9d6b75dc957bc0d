#pragma once
// The print-settings ticket: what the extensions write and the job filter
// receives as job options. Keys keep the order in which they were first
// written, because that is the order the ticket is handed on in.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "zqp/export.h"
#include "zqp/status.h"

namespace zqp {

using SettingValue = std::variant<std::string, std::vector<std::string>>;

class ZQP_API PrintSettings {
 public:
  struct Entry {
    std::string key;
    SettingValue value;
    bool locked = false;
  };

  // Stores a text value. An empty key gives kParamErr; a key that was
  // written locked refuses any later change with kPermErr. `lock` marks the
  // entry as final.
  Status SetValue(const std::string& key, const std::string& value, bool lock);
  Status SetArray(const std::string& key, const std::vector<std::string>& values, bool lock);

  // kParamErr for an empty key, a missing key or a value of the other kind;
  // `out` is then left as it was.
  Status GetValue(const std::string& key, std::string& out) const;
  Status GetArray(const std::string& key, std::vector<std::string>& out) const;

  const SettingValue* Find(const std::string& key) const;
  bool Has(const std::string& key) const { return Find(key) != nullptr; }
  bool IsLocked(const std::string& key) const;
  // Removes an unlocked entry; its place in the write order is forgotten.
  Status Remove(const std::string& key);

  const std::vector<Entry>& Entries() const { return entries_; }
  size_t Size() const { return entries_.size(); }

  // Reads `key=value` lines (the starting ticket of the print dialog).
  // Blank lines and lines starting with '#' are skipped; a value of the form
  // [a,b] becomes an array. Returns false with a message on a line without
  // '=' or with an empty key; entries read before the bad line stay.
  bool ParseLines(const std::string& text, std::string* error);
  // `key=value` lines in write order, arrays as key=[a,b].
  std::string ToLines() const;
  // A remembered value: what a panel keeps of the user's last entry, under
  // printer ID + namespace + setting + "Reference". It is the dialog's own
  // memory; no filter reads it.
  static bool IsRememberedValue(std::string_view key) {
    constexpr std::string_view kSuffix = "Reference";
    return key.size() >= kSuffix.size() && key.substr(key.size() - kSuffix.size()) == kSuffix;
  }
  // One option string of the entries a job's filter reads, each arriving
  // at the filter as the ticket holds it, whether the string goes to a
  // filter's argv[5] or through lp and the scheduler. Arrays and remembered
  // values are left out. Every job option becomes a job attribute of the
  // scheduler, which other local users can read, so nothing but what the
  // job needs is handed on. This is the ticket's part of a job's options;
  // the dialog's whole job adds the marked PPD choices
  // (Host::CupsJobOptions).
  //
  // lp guesses the type of an option libcups does not know (every ticket
  // key: an IPP attribute's name holds no dot) from its value: true or
  // false in any letter case becomes a truth value, which the filter reads
  // in lower case, and a value beginning with "{" a collection, which the
  // scheduler drops. Such a value of a ticket key goes in the escaped form
  // the filters decode (EscapedTicketText), so typed text arrives as typed;
  // a lower-case true or false, which arrives unchanged, stays as it is.
  std::string ToCupsOptions() const;

 private:
  Entry* FindEntry(const std::string& key);
  Status Store(const std::string& key, SettingValue value, bool lock);
  std::vector<Entry> entries_;
};

// The longest escaped value the job filters decode whole.
inline constexpr size_t kEscapedTicketValueMaxBytes = 1023;

// The escaped form of a ticket text, which the job filters decode: "/" and
// the decimal code of every byte ("a,b" gives "/97/44/98"). At most
// maxBytes long, cut only between whole UTF-8 characters.
ZQP_API std::string EscapedTicketText(std::string_view text, size_t maxBytes = std::string_view::npos);

// Appends name=value to an option string (a space before it unless the
// string is empty), the value quoted where cupsParseOptions would otherwise
// read it differently. False, and nothing appended, for a name no option
// string can carry (empty, or with a space, '=' or a quote).
ZQP_API bool AppendCupsOption(std::string& out, const std::string& name, const std::string& value);

}  // namespace zqp
