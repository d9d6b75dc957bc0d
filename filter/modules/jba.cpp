// Job-based authentication and accounting: who sends the job from where
// (host, login user, N-up) and the user or administrator credentials the
// device checks before it prints.
#include "modules.h"
#include "table_support.h"

namespace zqf {

using namespace cond;

namespace {

// Eight paper-rectangle keys, each read into r.paperRect at the same index. The first four carry
// the page-format prefix and the last four lack it, both in the index order 1, 0, 2, 3.
constexpr const char* kPaperRectKeys[8] = {
    "com.apple.print.subTicket.page_format_ticket..d.com.apple.print.subTicket.paper_info_ticket..d.com.apple."
    "print.PaperInfo.PMUnadjustedPaperRect..a.1..n.",
    "com.apple.print.subTicket.page_format_ticket..d.com.apple.print.subTicket.paper_info_ticket..d.com.apple."
    "print.PaperInfo.PMUnadjustedPaperRect..a.0..n.",
    "com.apple.print.subTicket.page_format_ticket..d.com.apple.print.subTicket.paper_info_ticket..d.com.apple."
    "print.PaperInfo.PMUnadjustedPaperRect..a.2..n.",
    "com.apple.print.subTicket.page_format_ticket..d.com.apple.print.subTicket.paper_info_ticket..d.com.apple."
    "print.PaperInfo.PMUnadjustedPaperRect..a.3..n.",
    "com.apple.print.subTicket.paper_info_ticket..d.com.apple.print.PaperInfo.PMUnadjustedPaperRect..a.1..n.",
    "com.apple.print.subTicket.paper_info_ticket..d.com.apple.print.PaperInfo.PMUnadjustedPaperRect..a.0..n.",
    "com.apple.print.subTicket.paper_info_ticket..d.com.apple.print.PaperInfo.PMUnadjustedPaperRect..a.2..n.",
    "com.apple.print.subTicket.paper_info_ticket..d.com.apple.print.PaperInfo.PMUnadjustedPaperRect..a.3..n.",
};

using jobattr::Fixed;
using jobattr::Quoted;

}  // namespace

// Every row points into job.mod.jba or other Job fields, so the table is only valid while the job
// lives. For the TELD spec the table has 36 rows: 2 host rows, 2 info lists, 5 layout rows, 8
// paper rows, 3 radios, the absent flag, user ID and password, 11 credential and input rows, and
// date and time.
TicketTable JBAticketDataCommon(Job& job, const JBATicketSpec& spec) {
  auto& r = job.mod.jba;
  const auto text = GetTicketStringConvertedToPrtLang;
  const auto integer = GetTicketInteger;
  const auto name = spec.nameGetter;
  TicketTable rows = {
      {job.Key("JBAMacHostNameStringTicket"), &r.macHostName, 33, text},
      {job.Key("JBAIPAddressStringTicket"), &r.ipAddress, 46, text},
  };
  // The info-list rows read through the job's key namespace (job.Key), as the JBA rows below do.
  if (spec.infoLists) {
    rows.push_back({job.Key("JBAInfoListTicketKey"), &r.infoList, 4, integer});
    rows.push_back({job.Key("JBAInfoSetListTicketKey"), &r.infoSetList, 4, integer});
  }
  // "number-up" is read twice, once through the N-up getter into StdNUpInfo and once as text into
  // StdLayoutInfo. Only the first row takes its width from the job profile.
  const TicketTable layout = {
      {"number-up", &job.StdNUpInfo, job.profile.widths.nupInfo, GetNumberUpTicketString},
      {"number-up", &job.StdLayoutInfo, 10, text},
      {kLayoutDirectionKey, &job.StdLayoutDirectionInfo, 10, text},
      {kLayoutRowsKey, &job.StdLayoutRowInfo, 10, text},
      {kLayoutColumnsKey, &job.StdLayoutColumnInfo, 10, text},
  };
  rows.insert(rows.end(), layout.begin(), layout.end());
  // Paper rows use the raw keys, not job.Key, so they are the same in every namespace.
  for (size_t i = 0; i < 8; ++i) rows.push_back({kPaperRectKeys[i], &r.paperRect[i], 20, text});

  const auto add = [&rows](const TicketTable& more) { rows.insert(rows.end(), more.begin(), more.end()); };
  add({{job.Key("JBAManageTypeListTicketKey"), &r.manageType, 4, integer},
       {job.Key("JBAUserSettingRadioBtnTicket"), &r.userSetting, 4, integer},
       {job.Key("JBAUserIDListCtrlTicket"), &r.userIDSource, 4, integer}});
  // Reads the same key as the user-ID row below, through CheckTicketKey, into a separate field; it
  // comes first in the table.
  if (spec.userIDAbsentFlag) add({{job.Key("JBAUserIDTextEditTicket"), &r.userIDAbsent, 4, CheckTicketKey}});
  // The user-ID and storage-ID rows go through spec.nameGetter, and the password and account rows
  // through text. Their widths come from the spec and are reused for the matching input-window
  // rows.
  add({{job.Key("JBAUserIDTextEditTicket"), &r.userID, spec.userID, name},
       {job.Key("JBAUserPasswordTextEditTicket"), &r.userPassword, spec.password, text}});
  // With the TELD spec (domains false) these rows are not read, and the domain fields keep
  // whatever the record already held.
  if (spec.domains) {
    add({{job.Key("JBADomainNameTextEditTicket"), &r.domainName, 65, text},
         {job.Key("JBAInputDomainNameTextEditTicket"), &r.inputDomainName, 65, text}});
  }
  add({{job.Key("JBAAccountIDTextEditTicket"), &r.accountID, spec.account, text},
       {job.Key("JBAStorageIDTextEditTicket"), &r.storageID, spec.storageID, name},
       {job.Key("JBAStoragePasswordTextEditTicket"), &r.storagePassword, spec.storagePassword, text},
       {job.Key("JBAUserInputRadioBtnTicket"), &r.userInput, 4, integer},
       {job.Key("JBAInputAuthRadioBtnTicketKey"), &r.inputAuth, 4, integer},
       {job.Key("JBAInputStrgRadioBtnTicketKey"), &r.inputStorage, 4, integer},
       {job.Key("JBAInputStorageIDTextEditTicket"), &r.inputStorageID, spec.storageID, name},
       {job.Key("JBAInputStoragePasswordTextEditTicket"), &r.inputStoragePassword, spec.storagePassword, text},
       {job.Key("JBAInputUserIDTextEditTicket"), &r.inputUserID, spec.userID, name},
       {job.Key("JBAInputUserPasswordTextEditTicket"), &r.inputUserPassword, spec.password, text},
       {job.Key("JBAInputAccountIDTextEditTicket"), &r.inputAccountID, spec.account, text}});
  if (spec.printDateTime) {
    add({{job.Key("JBAMrvnPrintDateTicketKey"), &r.printDate, 17, text},
         {job.Key("JBAMrvnPrintTimeTicketKey"), &r.printTime, 17, text}});
  }
  return rows;
}

// The administrator table has 8 rows with the TELD spec: 3, no domain row, then 5. It shares the
// spec widths with the user side.
TicketTable JBAticketDataAdmin(Job& job, const JBATicketSpec& spec) {
  auto& r = job.mod.jba;
  const auto text = GetTicketStringConvertedToPrtLang;
  TicketTable rows = {
      {job.Key("JBAAdminUserSettingRadioBtnTicket"), &r.adminSetting, 4, GetTicketInteger},
      {job.Key("JBAAdminUserIDListCtrlTicket"), &r.adminIDSource, 4, GetTicketInteger},
      {job.Key("JBAAdminUserIDTextEditTicket"), &r.adminUserID, spec.userID, spec.nameGetter},
  };
  if (spec.domains) rows.push_back({job.Key("JBAAdminDomainNameTextEditTicket"), &r.adminDomainName, 65, text});
  const TicketTable more = {
      {job.Key("JBAAdminUserPasswordTextEditTicket"), &r.adminPassword, spec.password, text},
      {job.Key("JBAAdminAccountIDTextEditTicket"), &r.adminAccountID, spec.account, text},
      {job.Key("JBAAdminStorageIDTextEditTicket"), &r.adminStorageID, spec.storageID, spec.nameGetter},
      {job.Key("JBAAdminStoragePasswordTextEditTicket"), &r.adminStoragePassword, spec.storagePassword, text},
      {job.Key("JBAAdminUserInputRadioBtnTicket"), &r.adminInput, 4, GetTicketInteger},
  };
  rows.insert(rows.end(), more.begin(), more.end());
  return rows;
}

const JBATicketSpec& TeldJBATicketSpec() {
  // Aggregate order follows JBATicketSpec: widths userID 97, password 255, account 33, storageID
  // 73, storagePassword 17, then infoLists, userIDAbsentFlag, domains and printDateTime, then the
  // name getter. The function-local static is built once and shared by all callers.
  static const JBATicketSpec spec{97, 255, 33, 73, 17, true, true, false, true, GetTicketStringConvertedToPrtLang};
  return spec;
}

TicketTable JBAticketDataCommon(Job& job) { return JBAticketDataCommon(job, TeldJBATicketSpec()); }
TicketTable JBAticketDataAdmin(Job& job) { return JBAticketDataAdmin(job, TeldJBATicketSpec()); }

// Both tables fill the same job.mod.jba record; the common table is read first.
void JBAGetTicket(Job& job, const JBATicketSpec& spec) {
  GetTicketFromArray(job, JBAticketDataCommon(job, spec));
  GetTicketFromArray(job, JBAticketDataAdmin(job, spec));
}

// The side holds references to the record's fields (JBASide members are references), so it must
// not outlive job. Mode is true for management type 2.
JBASide JBAUserSide(Job& job) {
  auto& r = job.mod.jba;
  return {Is(r.manageType, JBAModeListUser), Is(r.userSetting, OptionUserInputTypeSelected),
          Is(r.userInput, OptionUserInputTypeSelected), r.userIDSource, r.userID, r.userPassword, r.domainName,
          r.accountID, r.storageID, r.storagePassword};
}

// Same shape as the user side, but mode tests management type 1 and the setting and input radios
// are the administrator's.
JBASide JBAAdminSide(Job& job) {
  auto& r = job.mod.jba;
  return {Is(r.manageType, JBAModeListAdmin), Is(r.adminSetting, OptionUserInputTypeSelectedAdmin),
          Is(r.adminInput, OptionUserInputTypeSelectedAdmin), r.adminIDSource, r.adminUserID, r.adminPassword,
          r.adminDomainName, r.adminAccountID, r.adminStorageID, r.adminStoragePassword};
}

// Each row's condition starts with mode and setting. Login source writes only password lines,
// since the caller writes the login ID. For example, source 2, ID "abc" and empty password give
// the JOAU line plus a bare "JOEP=".
FmtTable JBACredentialRows(const JBASide& s, const ComparationItem& loginKnown) {
  const auto login = Is(s.idSource, OptionComInUserTypeUseLogin);
  const auto entered = Is(s.idSource, OptionComInUserTypeEnterName);
  return {
      Quoted("JOAU", s.userID, {{s.mode, s.setting, entered, Filled(s.userID)}}),
      Quoted("JOEP", s.password, {{s.mode, s.setting, login, loginKnown, Filled(s.password)}}),
      Fixed("JOEP=", false, {{s.mode, s.setting, login, loginKnown, Empty(s.password)}}),
      Quoted("JOEP", s.password, {{s.mode, s.setting, entered, Filled(s.userID), Filled(s.password)}}),
      Fixed("JOEP=", false, {{s.mode, s.setting, entered, Filled(s.userID), Empty(s.password)}}),
  };
}

// Every row requires the storage radio. JOAU=UnknownUser and JOEP= come out whenever storage is
// chosen, even with no storage ID. ACID and ACEP need a filled storage ID.
FmtTable JBAInputStorageRows(Job& job, const JBASide& s) {
  const auto& r = job.mod.jba;
  const auto storage = Is(r.inputStorage, OptionUserInputTypeSelected);
  const auto id = Filled(r.inputStorageID);
  return {
      Quoted("ACID", r.inputStorageID, {{s.mode, s.input, storage, id}}),
      Fixed("JOAU=UnknownUser", true, {{s.mode, s.input, storage}}),
      Fixed("JOEP=", true, {{s.mode, s.input, storage}}),
      Quoted("ACEP", r.inputStoragePassword, {{s.mode, s.input, storage, id, Filled(r.inputStoragePassword)}}),
      Fixed("ACEP=", false, {{s.mode, s.input, storage, id, Empty(r.inputStoragePassword)}}),
  };
}

// Each identity line has a fallback. An empty host or user name gives the Unknown text, and HOAD
// prefers the ticket's IP address over the job's, writing nothing when both are empty. NLPP is
// written only when N-up info was read.
FmtTable JBAIdentityRows(Job& job) {
  auto& r = job.mod.jba;
  using jobattr::QuotedLF;
  return {
      QuotedLF("CNAM", job.HostNameStr, {{Filled(job.HostNameStr)}}),
      Fixed("CNAM=UnknownHost", true, {{Empty(job.HostNameStr)}}),
      QuotedLF("LUNA", job.StdUserName, {{Filled(job.StdUserName)}}),
      Fixed("LUNA=UnknownUser", true, {{Empty(job.StdUserName)}}),
      QuotedLF("HOAD", r.ipAddress, {{Filled(r.ipAddress)}}),
      QuotedLF("HOAD", job.IPAddressStr, {{Empty(r.ipAddress), Filled(job.IPAddressStr)}}),
      QuotedLF("NLPP", job.StdNUpInfo, {{Filled(job.StdNUpInfo)}}),
  };
}

namespace {

// The login line, the credentials and the input window of one side.
FmtTable TeldAccountRows(Job& job, const JBASide& s) {
  const auto& r = job.mod.jba;
  // Tests StdUserName, although the login line below writes StdJBAUserName.
  const auto loginKnown = Filled(job.StdUserName);
  FmtTable rows = {Quoted("JOAU", job.StdJBAUserName,
                          {{s.mode, s.setting, Is(s.idSource, OptionComInUserTypeUseLogin), loginKnown}})};
  // The credential rows receive the same loginKnown, so the login password lines appear only when
  // the login JOAU line does.
  const FmtTable credentials = JBACredentialRows(s, loginKnown);
  rows.insert(rows.end(), credentials.begin(), credentials.end());
  // Input-window rows depend on s.input, not on s.setting. The fields are shared, so either side
  // can write them when its input radio is selected.
  const FmtTable input = {
      Quoted("JOAU", r.inputUserID, {{s.mode, s.input, Filled(r.inputUserID)}}),
      Quoted("JOEP", r.inputUserPassword, {{s.mode, s.input, Filled(r.inputUserID), Filled(r.inputUserPassword)}}),
      Fixed("JOEP=", false, {{s.mode, s.input, Empty(r.inputUserPassword), Filled(r.inputUserID)}}),
  };
  rows.insert(rows.end(), input.begin(), input.end());
  return rows;
}

}  // namespace

void JBAInializeDescriptionTableFromFilter(Job& job) {
  auto& r = job.mod.jba;
  // Administrator settings (management type 1), then the date, time and
  // document comments, the identity lines and the user settings
  // (management type 2).
  r.admin = TeldAccountRows(job, JBAAdminSide(job));
  // Date and time are only filled when the spec reads the print date and time rows. With an empty
  // value the comment line is skipped.
  r.common = {
      {"@PJL COMMENT DATE=%s%c", {{&r.printDate, LF}}, {{Filled(r.printDate)}}},
      {"@PJL COMMENT TIME=%s%c", {{&r.printTime, LF}}, {{Filled(r.printTime)}}},
      {"@PJL COMMENT DNAME=%s%c", {{&job.PTStdDocumentName, LF}}, {{Filled(job.PTStdDocumentName)}}},
  };
  const FmtTable identity = JBAIdentityRows(job);
  r.common.insert(r.common.end(), identity.begin(), identity.end());
  // User-side rows come after the identity lines, so they are written after CNAM, LUNA, HOAD and
  // NLPP.
  const FmtTable user = TeldAccountRows(job, JBAUserSide(job));
  r.common.insert(r.common.end(), user.begin(), user.end());
}

void JBAGetTicketFromPDE(Job& job) { JBAGetTicket(job, TeldJBATicketSpec()); }

// Writes the administrator table before the common table, the order in which the init hook built
// them. Both must have been built by JBAInializeDescriptionTableFromFilter first.
void JBAOutputEPJLCommandFromFilter(Job& job) {
  OutputEPJLCommandFromArray(job, job.mod.jba.admin);
  OutputEPJLCommandFromArray(job, job.mod.jba.common);
}

// Name, then the init, ticket-reading and PJL-output hooks; the last hook is left null.
const FilterModule JBAModule{"JBA", JBAInializeDescriptionTableFromFilter, JBAGetTicketFromPDE,
                             JBAOutputEPJLCommandFromFilter, nullptr};

}  // namespace zqf
