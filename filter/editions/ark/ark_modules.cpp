/*
 * Builds this edition's PrintType, JBA and Comment modules: the description tables of PJL rows,
 * the ticket readers that fill job.mod, and the output step. Each FilterModule at the end bundles
 * a name, an initialiser, a ticket reader and an output function. The rows take their conditions
 * and values from job fields, including the StdJBAUserName and StdDocumentName that
 * PrepareIdentityArk prepares. Whether the product reads UTF-8 picks the name getters and,
 * together with a PPD choice, whether PrintType uses its reduced part table.
 */
#include "ark_modules.h"

#include "../../core/platform_points.h"
#include "../../modules/modules.h"
#include "../../modules/table_support.h"
#include "zqp/utf8.h"

namespace zqf::ark {

using namespace cond;
using jobattr::Fixed;
using jobattr::Quoted;

namespace {

// Together with ZQXPrintTypeSettings, this choice selects the part table on UTF-8 products.
constexpr const char* kPPDPrintTypeNibName = "Default04";

TicketGetter NameGetter(bool utf8) {
  return utf8 ? GetTicketStringConvertedToPrtLangForUTF8 : GetTicketStringConvertedToPrtLang;
}

// The account rows of one side, in the device's order. With the info set
// "Case_8" the input window's user becomes "UnknownUser" and its password
// and account go empty.
FmtTable AccountRows(Job& job, const JBASide& s) {
  const auto& r = job.mod.jba;
  const auto& m = s.mode;
  const auto& set = s.setting;
  const auto& in = s.input;
  const auto login = Is(s.idSource, OptionComInUserTypeUseLogin);
  const auto user = Filled(job.StdUserName);
  const auto infoGiven = IsNot(r.infoList, JBAInfoListNotExist);
  const auto case8 = Is(r.infoSetList, Case_8);
  const auto notCase8 = IsNot(r.infoSetList, Case_8);
  const auto auth = Is(r.inputAuth, OptionUserInputTypeSelected);
  const auto storage = Is(r.inputStorage, OptionUserInputTypeSelected);
  const std::string& loginName = job.StdJBAUserName;
  const std::string& doc = job.StdDocumentName;
  // Login rows by info list. With no info list, the login name is sent if filled. Billing select
  // sends UnknownUser. User/account or all select sends the login name. With Case_8, any info list
  // sends UnknownUser.
  FmtTable rows = {
      Quoted("JOAU", loginName, {{m, set, login, user, Is(r.infoList, JBAInfoListNotExist)}}),
      Fixed("JOAU=UnknownUser", true, {{m, set, login, infoGiven, Is(r.infoList, JBAInfoListBillingSelect), notCase8}}),
      Quoted("JOAU", loginName,
             {{m, set, login, user, infoGiven, Is(r.infoList, JBAInfoListUserAccntSelect), notCase8}}),
      Quoted("JOAU", loginName, {{m, set, login, user, infoGiven, Is(r.infoList, JBAInfoListAllSelect), notCase8}}),
      Fixed("JOAU=UnknownUser", true, {{m, set, login, infoGiven, case8}}),
  };
  // Credential rows follow the five login rows and precede the domain and account rows.
  const FmtTable credentials = JBACredentialRows(s, user);
  rows.insert(rows.end(), credentials.begin(), credentials.end());
  // Each value has a Quoted row for a filled field and a Fixed bare-key row for an empty one, so
  // at most one row of each pair applies.
  const FmtTable more = {
      Quoted("JOAD", s.domain, {{m, set, Filled(s.domain)}}),
      Quoted("DAID", s.account, {{m, set, Filled(s.account)}}),
      Fixed("DAID=", false, {{m, set, Empty(s.account)}}),
      Quoted("ACID", s.storageID, {{m, set, Filled(s.storageID)}}),
      Quoted("ACNA", doc, {{m, set, Filled(doc)}}),
      Quoted("ACEP", s.storagePassword, {{m, set, Filled(s.storageID), Filled(s.storagePassword)}}),
      Fixed("ACEP=", false, {{m, set, Filled(s.storageID), Empty(s.storagePassword)}}),
      // The input window at print time.
      Quoted("JOAU", r.inputUserID, {{m, in, auth, Filled(r.inputUserID), notCase8}}),
      Fixed("JOAU=UnknownUser", false, {{m, in, auth, case8}}),
      Fixed("JOAU=UnknownUser", false, {{m, in, auth, Empty(r.inputUserID), notCase8}}),
      Quoted("JOEP", r.inputUserPassword,
             {{m, in, auth, Filled(r.inputUserID), Filled(r.inputUserPassword), notCase8}}),
      Fixed("JOEP=", false, {{m, in, auth, case8}}),
      Fixed("JOEP=", false, {{m, in, auth, Empty(r.inputUserPassword), Filled(r.inputUserID), notCase8}}),
      Fixed("JOEP=", false, {{m, in, auth, Empty(r.inputUserID), notCase8}}),
      Quoted("JOAD", r.inputDomainName, {{m, in, auth, Filled(r.inputDomainName)}}),
      Quoted("DAID", r.inputAccountID, {{m, in, auth, Filled(r.inputAccountID), notCase8}}),
      Fixed("DAID=", false, {{m, in, auth, Filled(r.inputAccountID), case8}}),
      Fixed("DAID=", false, {{m, in, auth, Empty(r.inputAccountID)}}),
      Fixed("DAID=", false, {{m, in, storage, infoGiven}}),
  };
  rows.insert(rows.end(), more.begin(), more.end());
  // The document name follows the input window's storage ID.
  FmtTable storageRows = JBAInputStorageRows(job, s);
  // Position 1 puts ACNA right after the first storage row; this needs JBAInputStorageRows to
  // return at least one row.
  storageRows.insert(storageRows.begin() + 1, Quoted("ACNA", doc, {{m, in, Filled(doc)}}));
  rows.insert(rows.end(), storageRows.begin(), storageRows.end());
  return rows;
}

void JBAInializeDescriptionTable(Job& job) {
  auto& r = job.mod.jba;
  // The admin side is kept apart; common is the identity rows followed by the user side.
  r.admin = AccountRows(job, JBAAdminSide(job));
  FmtTable user = AccountRows(job, JBAUserSide(job));
  // Without the user-ID key at all (no accounting settings were made), the
  // login name is the job's user, whatever the mode.
  user.insert(user.begin() + 5,
              Quoted("JOAU", job.StdJBAUserName, {{Is(r.userIDAbsent, JBAUserNameNotExist)}}));
  r.common = JBAIdentityRows(job);
  r.common.insert(r.common.end(), user.begin(), user.end());
}

void JBAGetTicketFromPDE(Job& job) { JBAGetTicket(job, JBATicketSpecFor(job.edition.utf8Product)); }

void PrintTypeInializeDescriptionTable(Job& job) {
  auto& r = job.mod.printType;
  // The part table is derived from the full table, so the full one must be built first.
  r.fmt = PrintTypeFmtTable(job, &PRINTTYPEUSERNAMEDMAXLEN);
  r.fmtPart = PrintTypeFmtPartTable(r.fmt);
}

void PrintTypeGetTicketFromPDE(Job& job) {
  // The part table reads a blank user name; only the full table reads delayed and mailbox
  // settings.
  const bool reduced = UsesPrintTypePartTable(job);
  ReadPrintTypeTicket(job, PrintTypeticketData(job, job.edition.utf8Product),
                      {.blankUserName = reduced, .delayedAndMailbox = !reduced});
}

// The job's title as the log shows it: control characters and bytes that
// are not UTF-8 as \xHH (a line end would start a log line of its own),
// cut at a character after 80 bytes.
std::string TitleForLog(std::string_view title) {
  constexpr size_t kShown = 80;
  const bool utf8 = zqp::IsValidUtf8(title);
  // Text that is not valid UTF-8 is cut at exactly 80 bytes, and every byte at or above 0x80 is
  // escaped. Valid UTF-8 keeps its multibyte characters.
  const std::string_view shown = utf8 ? zqp::Utf8Prefix(title, kShown) : title.substr(0, kShown);
  std::string text;
  for (const char c : shown) {
    const auto b = static_cast<unsigned char>(c);
    // For example, "Q1\tplan" shows as "Q1\x09plan", and a lone 0xE9 in text that is not UTF-8
    // shows as "\xE9".
    if (b < 0x20 || b == 0x7F || (b >= 0x80 && !utf8)) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      text += "\\x";
      text += kHex[b >> 4];
      text += kHex[b & 0xF];
    } else {
      text += c;
    }
  }
  // A 100-byte title shows its first 80 bytes or fewer, plus "...".
  return shown.size() < title.size() ? text + "..." : text;
}

void PrintTypeOutputEPJLCommandFromFilter(Job& job) {
  const auto& r = job.mod.printType;
  // Uses the same test as the ticket read, so the rows output match the table that was read.
  OutputEPJLCommandFromArray(job, UsesPrintTypePartTable(job) ? r.fmtPart : r.fmt);
  // A held job asked to take its name from the document, whose title the
  // printer refuses, is filed on the device without a name: the user
  // looking for it at the panel should learn why.
  if (r.printType != OptionSecurePrintNone && r.documentNameType == OptionDocumentNameAutoRetrieve &&
      !job.documentNameRefusal.empty()) {
    // The refusal text comes from PrepareIdentityArk or the document-name checks in the identity
    // code.
    job.Log("WARNING", "Document name left out: the printer does not take the job title \"" + TitleForLog(job.Arg(3)) +
                           "\" as a document name (it takes " + job.documentNameRefusal +
                           "). Retitle the document to fit, or type a document name in the print dialog "
                           "(Document Name: Enter a Name).");
  }
}

void CommentGetTicketFromPDE(Job& job) { CommentReadTicket(job, CommentticketDataCommon(job)); }

}  // namespace

TicketTable PrintTypeticketData(Job& job, bool utf8) {
  // The user-name getter is the only part that depends on utf8.
  return zqf::PrintTypeticketData(job, PRINTTYPEUSERNAMEDMAXLEN, 193, NameGetter(utf8));
}

// Of these fields, only the name getter depends on utf8.
zqf::JBATicketSpec JBATicketSpecFor(bool utf8) { return {97, 255, 33, 73, 17, true, true, true, false, NameGetter(utf8)}; }

bool UsesPrintTypePartTable(const Job& job) {
  // Needs both a UTF-8 product and PPD support for the Default04 choice.
  return job.edition.utf8Product &&
         CheckIfPPDKeywordSupported(job.ppd.get(), "ZQXPrintTypeSettings", kPPDPrintTypeNibName);
}

void OutputEPJLCommandforComment(Job& job) {
  const JobInfoVersion block = JobInfoBlock(job);
  // When JobInfoBlock gives None, no comment block is written; High selects the high-version form.
  if (block != JobInfoVersion::None) OutputEPJLCommandforCommentBlock(job, block == JobInfoVersion::High);
}

const FilterModule ArkPrintTypeModule{"PrintType", PrintTypeInializeDescriptionTable, PrintTypeGetTicketFromPDE,
                                      PrintTypeOutputEPJLCommandFromFilter, nullptr};
const FilterModule ArkJBAModule{"JBA", JBAInializeDescriptionTable, JBAGetTicketFromPDE,
                                JBAOutputEPJLCommandFromFilter, nullptr};
// The Comment module only reads its ticket: it has no initialiser and no output step.
const FilterModule ArkCommentModule{"Comment", nullptr, CommentGetTicketFromPDE, nullptr, nullptr};

}  // namespace zqf::ark
