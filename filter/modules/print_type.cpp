// Print type: hold commands for secure, sample, delayed and mailbox print,
// with the user name, pass code and document name the device files the
// job under.
#include "../core/identity.h"
#include "modules.h"
#include "table_support.h"
#include "zqp/utf8.h"

namespace zqf {

using namespace cond;

namespace {

// Room for a ticket value read whole: the unescaped value at most, in any
// printer text.
constexpr size_t kWholeValue = 4 * kUnescapeBufferSize;

const char* PrintTypeWords(int32_t type) {
  switch (type) {
    case OptionSecurePrint: return "Secure print";
    case OptionSamplePrint: return "Sample print";
    case OptionDelayPrint: return "Delayed print";
    case OptionMBN: return "Mailbox print";
    default: return "Print type";
  }
}

bool AsksForAHold(int32_t type) { return type >= OptionSecurePrint && type <= OptionMBN; }

// True when the printer gets nothing of a value (the text a PJL string
// carries), or, unless spaces count, nothing but spaces.
bool Blank(const std::string& value, bool spacesCount) {
  const std::string safe = PjlSafe(value);
  return spacesCount ? safe.empty() : IsAllSpace(safe);
}

bool Given(const Job& job, const TicketData& row) {
  const char* value = job.options.Get(row.key);
  return value != nullptr && *value != '\0';
}

// A row's value as the getter makes it within `size` bytes: the row's own
// size gives what the printer gets, kWholeValue the value whole.
std::string RowValue(Job& job, const TicketData& row, size_t size) {
  std::string value;
  row.getter(job, row.key, job.options, &value, size);
  return value;
}

// Why a row's value does not reach the printer as the row writes it, in
// words for the job log (never the value: it may be a secret); empty when
// it does.
std::string NotCarried(Job& job, const TicketData& row, bool spacesCount) {
  if (!Given(job, row)) return "none was given";
  const std::string value = RowValue(job, row, row.size);
  if (PjlSafe(value).empty()) return "the printer cannot take its characters";
  if (Blank(value, spacesCount)) return "the printer would get nothing but spaces";
  return {};
}

// How a user name fits its field: the characters the printer text has no
// form for, which the conversion leaves out (TELD and ARK take text
// character by character), and whether the field fills before the name
// ends. Walked as the row converts the name, a character at a time.
struct NameFit {
  size_t leftOut = 0;
  bool longer = false;
};

NameFit FitInField(const Job& job, const TicketData& row) {
  NameFit fit;
  const std::string name = Unescaped(job.options.Get(row.key));
  const size_t limit = row.size - 1;
  size_t used = 0, pos = 0;
  std::string converted;
  char32_t cp;
  while (pos < name.size()) {
    if (used == limit) {
      fit.longer = true;
      break;
    }
    const size_t start = pos;
    zqp::NextCodePoint(name, pos, cp);
    const std::string_view character = std::string_view(name).substr(start, pos - start);
    const size_t bytes = ConvertUTF8ToEncoding(job, character, converted, 8);
    if (bytes == 0) {
      ++fit.leftOut;
    } else if (used + bytes > limit) {
      fit.longer = true;
      break;
    } else {
      used += bytes;
    }
  }
  return fit;
}

// The characters a printer text has no form for, in words.
const char* Formless(TextEncoding text) {
  switch (text) {
    case TextEncoding::Utf8: return "outside the Basic Multilingual Plane";
    case TextEncoding::Latin1: return "outside Latin-1";
    case TextEncoding::ShiftJisX0213: break;
  }
  return "that Shift-JIS has no form for";
}

// Why a start time is not one the printer takes, empty when it is:
// "YYYY:MM:DD:HH:MM", as the dialog's clock writes it, each field within its
// range, on a day the calendar has. Anything else the printer would not take
// for a time, and would print the job at once.
std::string StartTimeFault(std::string_view text) {
  static constexpr size_t kDigits[] = {4, 2, 2, 2, 2};
  static constexpr int kLeast[] = {0, 1, 1, 0, 0}, kMost[] = {9999, 12, 31, 23, 59};
  static constexpr int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const std::string notATime = "it is not a time of the form YYYY:MM:DD:HH:MM";
  int fields[5] = {};
  size_t pos = 0;
  for (size_t field = 0; field < 5; ++field) {
    if (field > 0 && (pos >= text.size() || text[pos++] != ':')) return notATime;
    int value = 0;
    for (size_t digit = 0; digit < kDigits[field]; ++digit, ++pos) {
      if (pos >= text.size() || text[pos] < '0' || text[pos] > '9') return notATime;
      value = value * 10 + (text[pos] - '0');
    }
    if (value < kLeast[field] || value > kMost[field]) return notATime;
    fields[field] = value;
  }
  if (pos != text.size()) return notATime;
  // The calendar's own days (the Gregorian leap years); there is no year 0.
  const int year = fields[0], month = fields[1], day = fields[2];
  const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  if (year == 0 || day > kMonthDays[month - 1] + (month == 2 && leap ? 1 : 0)) return "its date does not exist";
  return {};
}

const TicketData* Row(const Job& job, const TicketTable& rows, std::string_view name) {
  const std::string key = job.Key(name);
  for (const TicketData& row : rows) {
    if (row.key == key) return &row;
  }
  return nullptr;
}

// The job's owner as a held job's user name: the name the user-name rule
// made of the user CUPS gave the filter, cut to the field at a character
// boundary; empty where the rule could not keep that user's name, or the
// printer would get it blank.
std::string OwnerName(const Job& job, size_t field, bool spacesCount) {
  if (job.StdUserName == kUnknownUser && job.Arg(2) != kUnknownUser) return {};
  std::string name = job.StdUserName.substr(0, CutPoint(job.StdUserName, job.edition.printerText, field - 1));
  return Blank(name, spacesCount) ? std::string() : name;
}

// A job that asks to be held is held or not printed: the device prints at
// once a job whose hold it does not get whole. A secure or sample job whose
// user name is longer than the field is held under the part the field
// keeps; one whose user name comes to nothing on the printer is held under
// its owner's name; either with a WARNING. Where the owner's name cannot
// reach the printer either, or a pass code, mailbox password or start time
// that the job asks for cannot, the job is refused with an ERROR line (and
// the filter writes none of it).
void SettleHold(Job& job, const TicketTable& rows, const HoldSupport& support) {
  auto& r = job.mod.printType;
  const std::string what = PrintTypeWords(r.printType);
  const auto refuse = [&job](const std::string& why) { job.Log("ERROR", "Job not printed: " + why); };
  const TicketData* user = Row(job, rows, "PrintTypeUserNameTicketKey");
  const TicketData* pass = Row(job, rows, "PrintTypePasswordTicketKey");
  const TicketData* start = Row(job, rows, "DelayPrintTicketKey");
  const TicketData* boxPass = Row(job, rows, "PrintTypeMBNPasswordTicketKey");
  if (user == nullptr || pass == nullptr || start == nullptr || boxPass == nullptr) return;
  std::string why;
  switch (r.printType) {
    case OptionSecurePrint:
    case OptionSamplePrint:
      if (r.printType == OptionSecurePrint && Given(job, *pass)) {
        why = NotCarried(job, *pass, true);
        if (!why.empty()) {
          return refuse("the pass code set in PrintTypePasswordTicketKey cannot reach the printer (" + why +
                        "), and without it the held job would be open to anyone at the printer");
        }
      }
      why = NotCarried(job, *user, support.blankUserName);
      if (why.empty()) {
        // A name is held under what the printer text and the field keep of
        // it (whole characters): that is the name the printer lists.
        const NameFit fit = FitInField(job, *user);
        if (fit.leftOut > 0) {
          job.Log("WARNING", what + ": the job is held under the user name set in PrintTypeUserNameTicketKey " +
                                 "without its " + std::to_string(fit.leftOut) +
                                 (fit.leftOut == 1 ? " character " : " characters ") +
                                 Formless(job.edition.printerText) + ", which the printer cannot take");
        }
        if (fit.longer) {
          const size_t kept = RowValue(job, *user, user->size).size();
          job.Log("WARNING", what + ": the job is held under the first " + std::to_string(kept) +
                                 " bytes of the user name set in PrintTypeUserNameTicketKey, which is longer than the " +
                                 std::to_string(user->size - 1) + " bytes the printer takes");
        }
      } else {
        const std::string owner = OwnerName(job, user->size, support.blankUserName);
        if (owner.empty()) {
          return refuse(what + " holds it under a user name, and the printer can take neither the one set in "
                               "PrintTypeUserNameTicketKey (" + why + ") nor the job owner's, so it would print "
                               "the job at once");
        }
        r.userName = owner;
        // Shown as the printer will list it, in the log's UTF-8.
        std::string shown;
        if (!DecodeText(owner, job.edition.printerText, shown)) shown = job.Arg(2);
        job.Log("WARNING", what + ": the job is held under its owner's name \"" + shown +
                               "\", as the user name set in PrintTypeUserNameTicketKey cannot reach the printer (" +
                               why + ")");
      }
      return;
    case OptionDelayPrint:
      if (!support.delayedAndMailbox) {
        return refuse("this printer has no delayed print, so it would print the job at once");
      }
      why = NotCarried(job, *start, false);
      if (why.empty()) why = StartTimeFault(RowValue(job, *start, kWholeValue));
      if (!why.empty()) {
        refuse("delayed print needs the start time set in DelayPrintTicketKey, which cannot reach the printer (" +
               why + "), so it would print the job at once");
      }
      return;
    case OptionMBN:
      if (!support.delayedAndMailbox) {
        return refuse("this printer has no mailbox print, so it would print the job at once");
      }
      if (!Given(job, *boxPass)) return;
      why = NotCarried(job, *boxPass, true);
      if (!why.empty()) {
        refuse("the mailbox password set in PrintTypeMBNPasswordTicketKey cannot reach the printer (" + why +
               "), and without it the mailbox would keep the job unprotected");
      }
      return;
    default:
      return;
  }
}

}  // namespace

TicketTable PrintTypeticketData(Job& job, size_t userNameSize, size_t documentNameSize, TicketGetter nameGetter) {
  auto& r = job.mod.printType;
  const auto text = GetTicketStringConvertedToPrtLang;
  return {
      {job.Key("PrintTypeTicketKey"), &r.printType, 4, GetTicketInteger},
      {job.Key("PrintTypeUserNameTicketKey"), &r.userName, userNameSize, nameGetter},
      {job.Key("PrintTypePasswordTicketKey"), &r.passCode, 17, text},
      {job.Key("DocumentNameTypeTicketKey"), &r.documentNameType, 4, GetTicketInteger},
      {job.Key("DocumentNameTicketKey"), &r.documentName, documentNameSize, nameGetter},
      {job.Key("DelayPrintTicketKey"), &r.startTime, 17, text},
      {job.Key("PrintTypeMBNTicketKey"), &r.mailboxNumber, 5, text},
      {job.Key("PrintTypeMBNPasswordTicketKey"), &r.mailboxPassword, 30, text},
  };
}

TicketTable PrintTypeticketData(Job& job) {
  return PrintTypeticketData(job, PRINTTYPEUSERNAMEDMAXLEN, 193, GetTicketStringConvertedToPrtLang);
}

FmtTable PrintTypeFmtTable(Job& job, const int32_t* userNameBound) {
  auto& r = job.mod.printType;
  const auto secure = Is(r.printType, OptionSecurePrint);
  const auto sample = Is(r.printType, OptionSamplePrint);
  const auto delayed = Is(r.printType, OptionDelayPrint);
  const auto mailbox = Is(r.printType, OptionMBN);
  const auto held = IsNot(r.printType, OptionSecurePrintNone);
  const auto user = Filled(r.userName);
  const auto pass = Filled(r.passCode);
  const auto mailboxPass = Filled(r.mailboxPassword);

  Comparation store{{secure, user}};
  if (userNameBound != nullptr) store.items.push_back(ShorterThan(r.userName, *userNameBound));
  return {
      {"@PJL SET HOLD=STORE\n", {}, store},
      {"@PJL SET HOLDTYPE=PRIVATE\n", {}, {{secure, user, pass}}},
      {"@PJL SET HOLD=PROOF\n", {}, {{sample, user}}},
      {"@PJL SET HOLD=BOXSTORE\n", {}, {{mailbox}}},
      {"@PJL SET HOLDTYPE=PRIVATE\n", {}, {{mailbox, mailboxPass}}},
      {"@PJL SET BOXNUMBER=%s%c%c", {{&r.mailboxNumber, CR, LF}}, {{mailbox}}},
      {"@PJL SET BOXENCRYPTKEY=%c%s%c%c%c", {{Q, &r.mailboxPassword, Q, CR, LF}}, {{mailbox, mailboxPass}}},
      {"@PJL SET USERNAME=%c%s%c%c%c",
       {{Q, &r.userName, Q, CR, LF}},
       {{held, IsNot(r.printType, OptionDelayPrint), IsNot(r.printType, OptionMBN), user}}},
      {"@PJL SET HOLDENCRYPTKEY=%c%s%c%c%c", {{Q, &r.passCode, Q, CR, LF}}, {{secure, user, pass}}},
      {"@PJL SET JOBNAME=%c%s%c\r\n",
       {{Q, &job.PTStdDocumentName, Q}},
       {{held, Is(r.documentNameType, OptionDocumentNameAutoRetrieve), Filled(job.PTStdDocumentName)}}},
      {"@PJL SET JOBNAME=%c%s%c\r\n",
       {{Q, &r.documentName, Q}},
       {{held, Is(r.documentNameType, OptionDocumentNameEnterName), Filled(r.documentName)}}},
      {"@PJL SET JOBATTR=%c@PRTM=%s%c\r\n", {{Q, &r.startTime, Q}}, {{delayed, Filled(r.startTime)}}},
  };
}

FmtTable PrintTypeFmtPartTable(const FmtTable& full) {
  // Secure and sample print only: no mailbox rows, no start time.
  FmtTable part;
  for (size_t row : {0, 1, 2, 7, 8, 9, 10}) part.push_back(full[row]);
  return part;
}

void PrintTypeInializeDescriptionTableFromFilter(Job& job) {
  job.mod.printType.fmt = PrintTypeFmtTable(job, &PRINTTYPEUSERNAMEDMAXLEN);
}

void ReadPrintTypeTicket(Job& job, const TicketTable& rows, const HoldSupport& support) {
  GetTicketFromArray(job, rows);
  if (job.options.Get(job.Key("PrintTypeTicketKey")) != nullptr) return SettleHold(job, rows, support);
  // A job set up in another family's dialog (secure print for a TELD
  // printer sent to an ARK queue) carries its print type under that
  // family's keys, which this edition does not read: printed, it would come
  // out at once where the user looks for a held job.
  const std::string other = std::string(job.profile.ns) == kArkNamespace ? kKvbNamespace : kArkNamespace;
  int32_t type = OptionSecurePrintNone;
  if (GetTicketInteger(job, other + "PrintTypeTicketKey", job.options, &type, 4) == 0) return;
  if (AsksForAHold(type)) {
    job.Log("ERROR", std::string("Job not printed: its print type (") + PrintTypeWords(type) +
                         ") was set for another printer family, whose settings this printer does not read, so it "
                         "would print the job at once");
  } else if (type != OptionSecurePrintNone) {
    job.Log("WARNING", "Print type not applied: the job's print type was set for another printer family");
  }
}

void PrintTypeGetTicketFromPDE(Job& job) { ReadPrintTypeTicket(job, PrintTypeticketData(job), {}); }

void PrintTypeOutputEPJLCommandFromFilter(Job& job) { OutputEPJLCommandFromArray(job, job.mod.printType.fmt); }

const FilterModule PrintTypeModule{"PrintType", PrintTypeInializeDescriptionTableFromFilter, PrintTypeGetTicketFromPDE,
                                   PrintTypeOutputEPJLCommandFromFilter, nullptr};

}  // namespace zqf
