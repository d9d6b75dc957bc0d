/*
 * Builds and runs two modal pop-up windows of a print panel: an information window, admin or user
 * flavour depending on its Spec, that holds account settings, and an input window where the job's
 * IDs, passwords, domain, account and billing values are typed. Text fields check their length and
 * filters, counting UTF-16 units on UTF-8 printers, and under prompt rules write "UnknownUser" or
 * nothing to the print settings; some remember their values scrambled. Radios and lists check
 * dependent fields by tag list before taking a click, and check boxes hide one field of each twin
 * pair, so SycnContents copies the shown twin into the hidden one before OK checks every control
 * in creation order. Each window opens the same way: it starts again or is marked active, loads
 * values into the UI, applies its constraints and runs modally. Its OK button writes the UI values
 * back and deactivates it.
 */
#include "jba_windows.h"

#include <zqp/bundle.h>
#include <zqp/system.h>
#include <zqp/utf8.h>
#include <zqp/view.h>
#include <zqp/window.h>

#include <cstring>

#include "jba_panel.h"
#include "start_time.h"
#include "print_type_tables.h"
#include "zqpde/app_resources.h"
#include "zqpde/os_version.h"
#include "zqpde/ppd_util.h"
#include "zqpde/settings_access.h"
#include "zqpde/text_entry.h"
#include "zqpde/text_util.h"

namespace zqacct {

namespace {

constexpr int32_t kPrintSettingsPreferencesVersion = 0x1070;  // remembered values in the print settings from here
constexpr int32_t kRadioPairVersion = 0x1080;                 // an undone click resets the other radio too
const zqp::PrefUser kCurrentUser = zqp::PrefUser::kCurrentUser;
const zqp::PrefUser kAnyUser = zqp::PrefUser::kAnyUser;

// When the OS version code reaches kPrintSettingsPreferencesVersion, remembered values are read
// and written through the print-settings variants. SetDefaultValueToPreference and
// ReloadRemembered both switch on this, so values are read back from where they were written.
bool FromPrinterSettings() { return zqpde::OSVersionCode() >= kPrintSettingsPreferencesVersion; }

// PDE types 5 through 7 get domain behaviour: their password fields use the Default03 format data,
// and key views point at the domain twins. A null panel gives type 0 and so false.
bool DomainProduct(const JBAPDEr15* panel) {
    const int32_t type = panel != nullptr ? panel->getPDEType() : 0;
    return type >= 5 && type <= 7;
}

// The selected item of a pop-up control; -1 without one.
int32_t SelectedItem(const zqpde::BaseControl* control) {
    // A control whose view is not a pop-up button fails the dynamic_cast and also gives -1, the
    // same as a null control.
    auto* view = control != nullptr ? dynamic_cast<zqp::PopUpButton*>(control->GetControlPtr()) : nullptr;
    return view != nullptr ? view->indexOfSelectedItem() : -1;
}

// Walks a null-terminated array of tag pointers and calls f on each control the panel finds. Tags
// with no control are skipped silently, and a null panel or list does nothing.
template <class F>
void ForTags(zqpde::BasePrintPanel* where, zqpde::ConstrainTagList list, F f) {
    if (where == nullptr || list == nullptr) return;
    for (const int32_t* const* t = list; *t != nullptr; ++t)
        if (zqpde::BaseControl* c = where->GetPanelControl(*t)) f(*c);
}

// The information and input windows are parented by the panel. A null window, or a parent of
// another type, gives null.
JBAPDEr15* PanelOf(zqpde::BasePrintPanel* window) {
    return window != nullptr ? dynamic_cast<JBAPDEr15*>(window->GetParentWnd()) : nullptr;
}

// The information window of the panel's account mode; nullptr for another mode.
JBAInfoWindowARK* ModeWindowOf(const JBAPDEr15* panel) {
    if (panel == nullptr) return nullptr;
    // Account mode 0 picks the admin window and mode 1 the user window. Other modes have no
    // window, and KeepsLastEntries reads that as keeping last entries.
    switch (panel->getAccountMode()) {
        case 0: return panel->getjbaInfoAdminWnd();
        case 1: return panel->getjbaInfoWnd();
        default: return nullptr;
    }
}

// Summaries of the information windows' fields are produced only in these two modes.
bool ModeIsZeroOrOne(const JBAPDEr15* panel) {
    return panel != nullptr && (panel->getAccountMode() == 0 || panel->getAccountMode() == 1);
}

// Every control starts again from its current value with clean counts.
void StartAgain(zqpde::PopupWinInPanel& window) {
    // The pane is rebuilt before the stored values are copied into its UI data. The counts are
    // cleared last, so constraints applied afterwards start from zero.
    window.ReInitializeUserPane();
    window.SetUIDataToIniData();
    window.ResetCurrentControlStatus();
}

// A window opened before starts again; the first opening marks it active.
void StartAgainOrMarkActive(zqpde::PopupWinInPanel& window) {
    if (window.IsActived()) StartAgain(window);
    else window.ChangeActivedStatus(true);
}

// A null UI value reads as an empty string, so the length and blank checks see zero characters.
std::string UIText(zqpde::TextEditCtrl& field) {
    const char* t = field.GetValueFromUI();
    return t != nullptr ? t : "";
}

}  // namespace

// A control's parent panel is the window it was added to. A control of the other window, or of no
// window, gives null.
JBAInfoWindowARK* OwningInfoWindow(const zqpde::BaseControl& control) {
    return dynamic_cast<JBAInfoWindowARK*>(control.GetParentPanel());
}

JBAInputWindowARK* OwningInputWindow(const zqpde::BaseControl& control) {
    return dynamic_cast<JBAInputWindowARK*>(control.GetParentPanel());
}

// ---- text family ----------------------------------------------------------------------------------------

void JBAWndTextEditCtrlARK::CreateControl(zqp::View* view, const zqpde::TextEditIniData* iniData,
                                          const zqpde::AccessInfo* accessInfo, const zqp::PrefUser* usernamein,
                                          const zqpde::TextEditFilterData* filterData, const char* titleTextRef,
                                          bool canAllSpace, PromptRule rule) {
    // The constrain info is passed as nullptr. bCanAllSpace feeds the blank checks, and rule_
    // feeds the ticket rules below.
    PTTextEditCtrlARK::CreateControl(view, iniData, nullptr, accessInfo, usernamein, filterData, titleTextRef);
    bCanAllSpace = canAllSpace;
    rule_ = rule;
}

JBAInfoWindowARK* JBAWndTextEditCtrlARK::InfoWindow() const { return OwningInfoWindow(*this); }

// Decided from the PPD. It selects UTF-16 length counting and the UTF-8 filter check.
bool JBAWndTextEditCtrlARK::UTF8() const { return IsUTF8Printer(ppd_); }

std::string JBAWndTextEditCtrlARK::UIText() { return zqacct::UIText(*this); }

// A field that is hidden or constrained (a nonzero count), or that has no UI value, is not
// checked, so InvalidateData lets it pass.
bool JBAWndTextEditCtrlARK::ToValidate() {
    return ctrlHideCount == 0 && ctrlConstrainCount == 0 && GetValueFromUI() != nullptr;
}

// The blank check comes first: unless all-space input is allowed, text the device counts as blank
// is refused when ctrlDataSize is nonzero. Text that passes gets the base text-edit check.
bool JBAWndTextEditCtrlARK::CheckPlain() {
    const std::string text = UIText();
    if (!bCanAllSpace && ctrlDataSize != 0 && IsBlankOnDevice(text)) {
        ShowErrMsg();
        return false;
    }
    return zqpde::TextEditCtrl::InvalidateData();
}

// Lengths are counted in UTF-16 units. With lengthOfEmptyToo false, empty text skips the min/max
// check. For example, with min 1 and max 32, empty text passes with false but shows the error with
// true. Empty text, or a field with no filter, ends the check as valid.
bool JBAWndTextEditCtrlARK::CheckUTF8(bool lengthOfEmptyToo) {
    const std::string text = UIText();
    if (!bCanAllSpace && !text.empty() && IsBlankOnDevice(text)) {
        ShowErrMsg();
        return false;
    }
    const size_t n = zqp::Utf16Length(text);
    if (textEditIniDataPtr != nullptr && (lengthOfEmptyToo || !text.empty()) &&
        (n < textEditIniDataPtr->minLength || n > textEditIniDataPtr->maxLength)) {
        ShowErrMsg();
        return false;
    }
    if (text.empty() || textEditFilterDataPtr == nullptr) return true;
    if (!zqpde::validateInputForUTF8(text, textEditFilterDataPtr)) {
        ShowErrMsg();
        return false;
    }
    return true;
}

// Fields that ToValidate excludes pass; every other field gets the plain check.
bool JBAWndTextEditCtrlARK::InvalidateData() { return !ToValidate() || CheckPlain(); }

// For domain products, the three password fields take the Default03 format and filter data. These
// are set before the base call, so the base formats the control with them.
bool JBAWndTextEditCtrlARK::InitializeCtrlFormat() {
    const int32_t tag = GetControlTag();
    if (DomainProduct(OwningJBAPanel(*this)) &&
        (tag == AdminWndTags::UserPw || tag == UserWndTags::UserPw || tag == InputWndTags::UserPw)) {
        textEditIniDataPtr = &jbaWndUserIDPwEtxtIniDataDefault03;
        textEditFilterDataPtr = &jbaWndUserIDPwEtxtFltrDataDefault03;
    }
    return zqpde::TextEditCtrl::InitializeCtrlFormat();
}

// Only a field with no hide count writes its value to the preferences.
bool JBAWndTextEditCtrlARK::ToRemember() { return ctrlHideCount == 0; }

// A summary line needs a shown field with a summary key, an account mode of 0 or 1, and the owning
// window's job input radio off.
bool JBAWndTextEditCtrlARK::ToGetSummaryText() {
    const JBAInfoWindowARK* window = InfoWindow();
    return ctrlHideCount == 0 && !summarytextRef.empty() && ModeIsZeroOrOne(OwningJBAPanel(*this)) &&
           window != nullptr && !window->getbEnterUserDetails();
}

bool JBAWndTextEditCtrlARK::CorrectCtrlUI() { return zqpde::TextEditCtrl::CorrectCtrlUI(); }

namespace {

// Whether a prompt rule replaces the field's value now.
bool PromptRuleApplies(const zqpde::BaseControl& field, PromptRule rule) {
    // A field without a prompt rule (kOwnValue), a panel with no customized user prompt, or a
    // missing info list means the rule never replaces the value.
    const JBAPDEr15* panel = OwningJBAPanel(field);
    if (rule == PromptRule::kOwnValue || panel == nullptr || !panel->checkIsCostomizeUserPromptExist()) return false;
    const JBAInfoListCtrlARK* info = panel->getjbaInfoListCtrlPtr();
    if (info == nullptr) return false;
    // Info list item 1 triggers the unknown-user and no-ID rules, and item 0 triggers the
    // no-storage rule. Info-set item 7 also triggers both no-ID rules. For example, with info item
    // 2 and info-set item 7, kEmptyWithoutID applies and kUnknownUserForBilling does not.
    const int32_t item = SelectedItem(info);
    const bool case8 = panel->getjbaInfoSetListCtrlPtr() != nullptr && SelectedItem(panel->getjbaInfoSetListCtrlPtr()) == 7;
    switch (rule) {
        case PromptRule::kUnknownUserForBilling: return item == 1;
        case PromptRule::kUnknownUserWithoutID:
        case PromptRule::kEmptyWithoutID: return item == 1 || case8;
        case PromptRule::kEmptyWithoutStorage: return item == 0;
        default: return false;
    }
}

}  // namespace

// Only the two "empty" rules send nothing to the ticket, and only while PromptRuleApplies holds.
bool JBAWndTextEditCtrlARK::IsOutputNullToTicket() {
    return (rule_ == PromptRule::kEmptyWithoutID || rule_ == PromptRule::kEmptyWithoutStorage) &&
           PromptRuleApplies(*this, rule_);
}

// The unknown-user rules write the literal "UnknownUser" under the field's ticket key in place of
// the typed text; a zero return from the helper counts as success. A field with no ticket key
// fails, and the other rules use the base write.
bool JBAWndTextEditCtrlARK::SetValueToTicket(zqp::PrintSettings* settings, bool lock) {
    if ((rule_ == PromptRule::kUnknownUserForBilling || rule_ == PromptRule::kUnknownUserWithoutID) &&
        PromptRuleApplies(*this, rule_)) {
        if (ctrlDataAccessInfoPtr == nullptr || ctrlDataAccessInfoPtr->ticketKey == nullptr) return false;
        return zqpde::SetValueToSettingsWithTicketKeyAndLock("UnknownUser", settings, ctrlDataAccessInfoPtr->ticketKey,
                                                             lock) == 0;
    }
    return PTTextEditCtrlARK::SetValueToTicket(settings, lock);
}

// On UTF-8 printers the UTF-16 path runs, and it checks even empty text against the minimum.
// Otherwise the GetStringLength count is checked against min and max before the blank and base
// checks.
bool JBAWndUserIDTextEditCtrlARK::InvalidateData() {
    if (!ToValidate()) return true;
    if (UTF8()) return CheckUTF8(true);
    const size_t n = zqpde::GetStringLength(UIText());
    if (textEditIniDataPtr != nullptr && (n < textEditIniDataPtr->minLength || n > textEditIniDataPtr->maxLength)) {
        ShowErrMsg();
        return false;
    }
    return CheckPlain();
}

// Formats with the data given at creation; there is no product switch here.
bool JBAWndUserIDTextEditCtrlARK::InitializeCtrlFormat() { return AttachFormatter(); }

// This is the complement of the login field's rule: the user ID is summarized only when the list
// does not pick the login name, so at most one of the two appears.
bool JBAWndUserIDTextEditCtrlARK::ToGetSummaryText() {
    const JBAInfoWindowARK* window = InfoWindow();
    return JBAWndTextEditCtrlARK::ToGetSummaryText() && !window->getbUseLoginNameSelect();
}

// The system login name is fitted through LoginNameForField with the login filter and maximum
// length. It also becomes the default text, so restoring defaults refills it.
void JBAWndLoginTECtrlARK::SetLoginName() {
    loginName_ = LoginNameForField(zqp::LoginName(), &jbaWndLoginEtxtFltrData, jbaWndLoginEtxtIniData.maxLength);
    defaultText_ = loginName_;
}

// Reading the login name again here keeps it current each time the control is initialized.
bool JBAWndLoginTECtrlARK::InitializeCtrl(zqp::Bundle* bundle, ppd_file_t* ppd) {
    SetLoginName();
    return JBAWndTextEditCtrlARK::InitializeCtrl(bundle, ppd);
}

// The same conditions as the user ID field apply, plus the login-name selection, so the login
// field shows only when the list picks it.
bool JBAWndLoginTECtrlARK::ToGetSummaryText() {
    const JBAInfoWindowARK* window = InfoWindow();
    return ctrlHideCount == 0 && !summarytextRef.empty() && ModeIsZeroOrOne(OwningJBAPanel(*this)) &&
           window != nullptr && !window->getbEnterUserDetails() && window->getbUseLoginNameSelect();
}

// PDE type 1 uses the Default01 format and filter. Other types use the standard format, with the
// UTF-8 filter on UTF-8 printers.
bool JBAWndStrgIDTextEditCtrlARK::InitializeCtrlFormat() {
    const JBAPDEr15* panel = OwningJBAPanel(*this);
    if (panel != nullptr && panel->getPDEType() == 1) {
        textEditIniDataPtr = &jbaWndStrgIDEtxtIniDataForDefault01;
        textEditFilterDataPtr = &jbaWndStrgIDEtxtFltrDataForDefault01;
    } else {
        textEditIniDataPtr = &jbaWndStrgIDEtxtIniData;
        textEditFilterDataPtr = UTF8() ? &jbaWndStrgIDEtxtFltrDataUTF8 : &jbaWndStrgIDEtxtFltrData;
    }
    return AttachFormatter();
}

// On the UTF-8 path, empty text skips the length check (CheckUTF8(false)), so the billing ID may
// stay empty.
bool JBAWndStrgIDTextEditCtrlARK::InvalidateData() {
    if (!ToValidate()) return true;
    return UTF8() ? CheckUTF8(false) : CheckPlain();
}

// Stores the scrambled form of the ticket text. If the ticket conversion fails, out is left
// untouched and false is returned.
template <class Base>
bool ScrambledMemory<Base>::ConvertToPreferenceString(std::string& out) {
    std::string plain;
    if (!this->ConvertToTickectData(plain)) return false;
    out = RememberedPassCode(plain);
    return true;
}

template <class Base>
bool ScrambledMemory<Base>::ConvertFromPreferenceString(const std::string& text) {
    // A remembered value that is not a scrambled text is forgotten.
    return zqpde::TextEditCtrl::ConvertFromPreferenceString(TextFromRemembered(text).value_or(""));
}

// PrepareRemember either finishes the write itself (kDone or kFailed, returning whether it was
// kDone) or hands back text, a key and a step. Empty text is passed on as no value. Otherwise
// KeptText decides what is kept for that step, and the panel stores it for userNameinPreference.
template <class Base>
bool ScrambledMemory<Base>::SetValueToPreferenceWithPrinterSettings() {
    std::string text, key;
    using Step = zqpde::BaseControl::RememberStep;
    const Step step = this->PrepareRemember(text, key);
    if (step == Step::kDone || step == Step::kFailed) return step == Step::kDone;
    const std::optional<std::string> kept = text.empty() ? std::nullopt : this->KeptText(step, text);
    return this->GetParentPanel()->RememberText(key, kept, this->userNameinPreference);
}

// The PPD's minimum passcode length replaces iMinPasscode when the PPD gives one, that is, when
// the result is not -1. The base result is returned either way.
template <class Base>
bool StoragePassword<Base>::InitializeCtrl(zqp::Bundle* bundle, ppd_file_t* ppd) {
    const bool ok = Base::InitializeCtrl(bundle, ppd);
    // The lookup needs format data, a PPD and a key set through PPDKey.
    if (this->textEditIniDataPtr != nullptr && ppd != nullptr && !kPPDMainKey.empty()) {
        const int minimum = zqpde::GetPWMiniIntValueFromPPD(ppd, kPPDMainKey.c_str());
        if (minimum != -1) iMinPasscode = minimum;
    }
    return ok;
}

// The maximum comes from the format data, or 255 without it, and the minimum is iMinPasscode
// clamped at zero. For example, with min 4 and max 8, "abc" and "" fail and "abcd" passes. With
// min 0, empty text passes and skips the filter.
template <class Base>
bool StoragePassword<Base>::InvalidateData() {
    if (!this->ToValidate()) return true;
    const std::string text = this->UIText();
    const size_t n = zqpde::GetStringLength(text);
    const size_t maximum = this->textEditIniDataPtr != nullptr ? this->textEditIniDataPtr->maxLength : 255;
    if (n > maximum || n < static_cast<size_t>(iMinPasscode < 0 ? 0 : iMinPasscode)) {
        ShowErrMsg();
        return false;
    }
    if (n == 0 || this->textEditFilterDataPtr == nullptr) return true;
    if (!zqpde::validateInput(text, this->textEditFilterDataPtr)) {
        ShowErrMsg();
        return false;
    }
    return true;
}

// Replaces the first "[n]" in the message with iMinPasscode; with iMinPasscode 6, "[n]" is shown
// as "6". Without a filter, a message key or format data, nothing is shown.
template <class Base>
void StoragePassword<Base>::ShowErrMsg() {
    if (this->textEditFilterDataPtr == nullptr || this->textEditFilterDataPtr->errorMessageKey == nullptr ||
        this->textEditIniDataPtr == nullptr)
        return;
    std::string text = this->Text(this->textEditFilterDataPtr->errorMessageKey);
    if (const size_t at = text.find("[n]"); at != std::string::npos) text.replace(at, 3, std::to_string(iMinPasscode));
    this->ShowErrMsg(text);
}

// Explicit instantiations for each field type that uses these templates, whose bodies are defined
// in this file.
template class ScrambledMemory<JBAWndTextEditCtrlARK>;
template class StoragePassword<JBAWndTextEditCtrlExtPwdARK>;
template class ScrambledMemory<JBAInputWndTextEditCtrlARK>;
template class ScrambledMemory<JBAInputWndPasswordARK>;
template class StoragePassword<JBAInputWndPasswordARK>;
template class ScrambledMemory<JBAInputWndTextEditCtrlExtARK>;
template class ScrambledMemory<JBAInputWndStrgIDTextEditCtrlExtARK>;

// Only pulls the current UI value into the control and always returns 0.
int32_t JBAWndStrgTextEditCtrlExtPwdARK::DoSelfUpdate() {
    GetValueFromUI();
    return 0;
}

// Modes with no information window keep last entries; otherwise that window's last-input box
// decides.
bool JBAInputWndTextEditCtrlARK::KeepsLastEntries() const {
    const JBAInfoWindowARK* window = ModeWindowOf(OwningJBAPanel(*this));
    return window == nullptr || window->getbDisplayPrevious();
}

bool JBAInputWndTextEditCtrlARK::ToRemember() {
    // The input window's own rule stands in for the hidden-field rule: both
    // twins of a pair hold the same text and write the same key.
    const JBAPDEr15* panel = OwningJBAPanel(*this);
    return KeepsLastEntries() || (panel != nullptr && panel->checkIsCostomizeUserPromptExist());
}

// readBack_ records that the value came from the preferences, so ConvertToTickectData can withhold
// it if keeping last entries is turned off later.
bool JBAInputWndPasswordARK::GetValueFromPreference() {
    readBack_ = KeepsLastEntries() && JBAInputWndTextEditCtrlARK::GetValueFromPreference();
    return readBack_;
}

bool JBAInputWndPasswordARK::GetValueFromPreferenceWithPrinterSettings() {
    // Same rule as the plain preference read, for the print-settings variant.
    readBack_ = KeepsLastEntries() && JBAInputWndTextEditCtrlARK::GetValueFromPreferenceWithPrinterSettings();
    return readBack_;
}

bool JBAInputWndPasswordARK::SetControlValueToDefault() {
    // The input window run with the box off starts here: what is typed next
    // is this job's.
    readBack_ = false;
    return JBAInputWndTextEditCtrlARK::SetControlValueToDefault();
}

// A value read back from the preferences goes to the ticket as empty once last entries are no
// longer kept. Text typed after a reset to defaults still goes through.
bool JBAInputWndPasswordARK::ConvertToTickectData(std::string& out) {
    if (readBack_ && !KeepsLastEntries()) {
        out.clear();
        return true;
    }
    return JBAInputWndTextEditCtrlARK::ConvertToTickectData(out);
}

bool JBAInputWndTextEditCtrlExtARK::InitializeCtrlFormat() { return AttachFormatter(); }

// The first OK pass checks only length: UTF-16 units on UTF-8 printers, GetStringLength otherwise.
// Empty text is held to the minimum here even though InvalidateData's UTF-8 path lets it pass.
bool JBAInputWndTextEditCtrlExtARK::PreInvalidateData() {
    if (!ToValidate()) return true;
    const std::string text = UIText();
    const size_t n = UTF8() ? zqp::Utf16Length(text) : zqpde::GetStringLength(text);
    if (textEditIniDataPtr != nullptr && (n < textEditIniDataPtr->minLength || n > textEditIniDataPtr->maxLength)) {
        ShowErrMsg();
        return false;
    }
    return true;
}

bool JBAInputWndTextEditCtrlExtARK::InvalidateData() {
    if (!ToValidate()) return true;
    return UTF8() ? CheckUTF8(false) : CheckPlain();
}

// With bIsZELPDFDriver set, the field keeps its format data unchanged and reports success.
bool JBAInputWndStrgIDTextEditCtrlExtARK::InitializeCtrlFormat() {
    const JBAInputWindowARK* window = OwningInputWindow(*this);
    if (window != nullptr && window->getZELPDFDriver()) return true;
    const JBAPDEr15* panel = OwningJBAPanel(*this);
    // PDE type 1 takes the Default01 data; other types take the standard data, with the UTF-8
    // filter on UTF-8 printers.
    if (panel != nullptr && panel->getPDEType() == 1) {
        textEditIniDataPtr = &jbaInputWndStrgIDEtxtIniDataDefault01;
        textEditFilterDataPtr = &jbaInputWndStrgIDEtxtFltrDataDefault01;
    } else {
        textEditIniDataPtr = &jbaInputWndStrgIDEtxtIniData;
        textEditFilterDataPtr = UTF8() ? &jbaInputWndStrgIDEtxtFltrDataUTF8 : &jbaInputWndStrgIDEtxtFltrData;
    }
    return JBAInputWndTextEditCtrlExtARK::InitializeCtrlFormat();
}

// ---- login/input list ----------------------------------------------------------------------------------

void JBAWndListCtrlARK::CreateControl(zqp::View* view, const zqpde::ListCtrlIniData* iniData,
                                      const zqpde::ConstrainInfo* constrain, const zqpde::AccessInfo* accessInfo,
                                      const int32_t* const* validate, const int32_t* const* clear,
                                      const zqp::PrefUser* usernamein) {
    // The validate and clear arrays are null-terminated tag lists, used by ValidateConstrains and
    // by the change handler.
    zqpde::PopupControl::CreateControl(view, iniData, constrain, accessInfo, usernamein);
    validateControlArray = validate;
    clearControlArray = clear;
}

bool JBAWndListCtrlARK::UIEventHandler() {
    // Compared with the value shown before this click (the committed value
    // changes only with the window's OK).
    const char* shown = GetValueFromUIDataBlk();
    // The stored value is one-based: a selected index of 0 matches a stored "1", so picking the
    // item already shown returns at once.
    if (shown != nullptr && SelectedItem(this) + 1 == BlockInt(shown)) return true;
    // Switching between the login name and an entered name empties the password.
    bool ok = true;
    // Each listed text field is reset through CorrectCtrlUI, and once one fails the rest are
    // skipped.
    ForTags(GetParentPanel(), clearControlArray, [&](zqpde::BaseControl& c) {
        if (auto* field = dynamic_cast<zqpde::TextEditCtrl*>(&c); ok && field != nullptr) ok = field->CorrectCtrlUI();
    });
    return zqpde::PopupControl::UIEventHandler();
}

// Runs the base simulation and then reads the UI value back; the result is true regardless.
bool JBAWndListCtrlARK::SimulationUIEventHandler() {
    zqpde::PopupControl::SimulationUIEventHandler();
    GetValueFromUI();
    return true;
}

// Every listed field must pass InvalidateData. The && stops at the first refusal, so later fields
// are neither checked nor show an error.
bool JBAWndListCtrlARK::ValidateConstrains() {
    bool ok = true;
    ForTags(GetParentPanel(), validateControlArray, [&](zqpde::BaseControl& c) { ok = ok && c.InvalidateData(); });
    return ok;
}

// Summarized only when shown, in mode 0 or 1, with the job input radio off. The pop-up's entry
// uses the "JBA Specify Name" text.
int32_t JBAWndListCtrlARK::GetSummaryText(zqpde::SummaryDictionary* dictionary, zqpde::SummaryOrder* order) {
    const JBAPDEr15* panel = OwningJBAPanel(*this);
    const JBAInfoWindowARK* window = OwningInfoWindow(*this);
    if (ctrlHideCount != 0 || !ModeIsZeroOrOne(panel) || window == nullptr || window->getbEnterUserDetails()) return 0;
    return PopupSummary(*this, zqpde::pluginBundle, panel->TextTable(), "JBA Specify Name", dictionary, order);
}

// ---- radios -----------------------------------------------------------------------------------------------

JBAWndRadioButtonARK::JBAWndRadioButtonARK(zqp::View* view, const zqpde::RadioButtonIniData* iniData,
                                           const zqpde::ConstrainInfo* constrain, const zqpde::AccessInfo* accessInfo,
                                           const zqp::PrefUser* usernamein, const int32_t* const* validate,
                                           zqpde::ConstrainLists selfUpdates)
    : zqpde::RadioButton(view, iniData, constrain, accessInfo, usernamein),
      iniData_(iniData),
      validateControlArray(validate),
      selfUpdates_(selfUpdates) {}

// Same rule as the list: the first refusing field ends the check.
bool JBAWndRadioButtonARK::ValidateConstrains() {
    bool ok = true;
    ForTags(GetParentPanel(), validateControlArray, [&](zqpde::BaseControl& c) { ok = ok && c.InvalidateData(); });
    return ok;
}

// Compares the button's view state with the stored value, and an unchanged state needs nothing.
bool JBAWndRadioButtonARK::UIEventHandler() {
    zqp::Button* button = ButtonView();
    const char* shown = GetValueFromUIDataBlk();
    if (button == nullptr || shown == nullptr) return true;
    const int32_t old = BlockInt(shown);
    if (ViewState() == old) return true;
    if (ValidateConstrains()) {
        // The subclass hook runs before the base handler takes the click.
        ClickAccepted();
        return zqpde::RadioButton::UIEventHandler();
    }
    // A refused field undoes the click.
    button->setState(old);
    // From kRadioPairVersion on, the partner radio is set to the opposite of the restored state:
    // an old value of 1 gives the partner 0, so the pair shows one selection again.
    if (zqpde::OSVersionCode() >= kRadioPairVersion)
        if (zqpde::RadioButton* other = GetAnotherRadioCtrlFromGroup())
            if (auto* b = dynamic_cast<zqp::Button*>(other->GetControlPtr())) b->setState(old == 1 ? 0 : 1);
    return false;
}

// The current value picks one tag list from selfUpdates_, and each control in it runs its own
// DoSelfUpdate.
int32_t JBAWndRadioButtonARK::DoSelfUpdate() {
    ForTags(GetParentPanel(), selfUpdates_.at(GetValue()), [](zqpde::BaseControl& c) { c.DoSelfUpdate(); });
    return 0;
}

// Only the selected radio (value 1) adds an entry: the localized summary key maps to the localized
// title, and the key is appended to order.
int32_t JBAWndRadioButtonARK::GetSummaryText(zqpde::SummaryDictionary* dictionary, zqpde::SummaryOrder* order) {
    zqp::Bundle* bundle = zqpde::pluginBundle;
    if (GetValue() != 1 || iniData_ == nullptr || iniData_->titleKey == nullptr ||
        iniData_->summaryValueKey == nullptr || bundle == nullptr || dictionary == nullptr || order == nullptr)
        return 0;
    const std::string key = Localized(bundle, iniData_->summaryValueKey);
    (*dictionary)[key] = Localized(bundle, iniData_->titleKey);
    order->push_back(key);
    return 0;
}

// A positive value first makes this radio the group's current one; then the button state and the
// control data follow. A control with no data block refuses.
bool JBAWndRadioButtonARK::ReSetControlValue(int32_t value) {
    zqp::Button* button = ButtonView();
    if (GetControlBlkPtr() == nullptr) return false;
    if (value > 0) SetGrpcurRadio();
    if (button != nullptr) button->setState(value);
    // The value follows the state; the shown value is left to the event
    // that follows, so the radio's rules act on the change.
    setExternalValueToData(&value, sizeof value, 2);
    return true;
}

// With a customized prompt, the info-set list fixes this radio. Items 3 and 8 turn on the radio
// whose iModeRadioBtn is 2, and items 4 through 7 the radio whose mode is 1. For example, item 5
// sets the mode-2 radio to 0. Other items use the stored value.
bool JBAWndRadioButtonExtARK::SetControlValueToUI() {
    const JBAPDEr15* panel = OwningJBAPanel(*this);
    if (panel == nullptr || !panel->checkIsCostomizeUserPromptExist() || panel->getjbaInfoSetListCtrlPtr() == nullptr)
        return JBAWndRadioButtonARK::SetControlValueToUI();
    const int32_t item = SelectedItem(panel->getjbaInfoSetListCtrlPtr());
    if (item == 3 || item == 8) {
        zqpde::RadioButton::SetControlValueToUI();
        return ReSetControlValue(iModeRadioBtn == 2 ? 1 : 0);
    }
    if (item >= 4 && item <= 7) {
        zqpde::RadioButton::SetControlValueToUI();
        return ReSetControlValue(iModeRadioBtn == 1 ? 1 : 0);
    }
    return JBAWndRadioButtonARK::SetControlValueToUI();
}

// After an accepted click, the key view after the storage radio moves to the field now in use.
// That is the billing ID for the mode-2 radio; otherwise the domain on domain products, else the
// user ID. The "2" twin is chosen when the user-format box is on.
void JBAWndRadioButtonExtARK::ClickAccepted() {
    JBAInputWindowARK* window = OwningInputWindow(*this);
    const JBAPDEr15* panel = OwningJBAPanel(*this);
    const JBAInfoWindowARK* mode = ModeWindowOf(panel);
    JBAWndCheckBoxARK* box = mode != nullptr ? mode->getUserFrmtCboxCtrl() : nullptr;
    JBAWndRadioButtonExtARK* storage = window != nullptr ? window->getStrgRadioPtr() : nullptr;
    if (box == nullptr || storage == nullptr || storage->GetControlPtr() == nullptr) return;
    const bool masked = box->GetValue() == 1;
    int32_t target;
    if (iModeRadioBtn == 2) target = masked ? InputWndTags::StrgID2 : InputWndTags::StrgID;
    else if (DomainProduct(panel)) target = masked ? InputWndTags::Domain2 : InputWndTags::Domain;
    else target = masked ? InputWndTags::UserID2 : InputWndTags::UserID;
    if (zqpde::BaseControl* field = window->GetPanelControl(&target))
        storage->GetControlPtr()->setNextKeyView(field->GetControlPtr());
}

// ---- boxes ------------------------------------------------------------------------------------------------

bool JBAWndCheckBoxARK::InitializeTitle(zqp::Bundle* bundle) {
    // Only the user-format boxes of the admin and user windows change title, and only outside
    // domain products.
    const int32_t tag = GetControlTag();
    // Kept per control: the shared description keeps its title.
    if ((tag == AdminWndTags::UserFrmt || tag == UserWndTags::UserFrmt) && !DomainProduct(OwningJBAPanel(*this)))
        titleKey_ = "JBA User ID Format No Domain";
    return zqpde::CheckBox::InitializeTitle(bundle);
}

void JBAWndCheckBoxARK::InitializeConstrains() {
    const int32_t value = GetValue();
    // The current value picks which tag list to hide. With no lists, or a value below zero,
    // nothing happens.
    if (!ctrlConstrainsArray || value < 0) return;
    ForTags(GetParentPanel(), ctrlConstrainsArray.at(value), [](zqpde::BaseControl& c) { c.Hide(); });
}

// Unlike the text fields, boxes are summarized only when the job input radio is on, with a
// localized "On" or "Off" as the value.
int32_t JBAWndCheckBoxARK::GetSummaryText(zqpde::SummaryDictionary* dictionary, zqpde::SummaryOrder* order) {
    const JBAPDEr15* panel = OwningJBAPanel(*this);
    const JBAInfoWindowARK* window = OwningInfoWindow(*this);
    zqp::Bundle* bundle = zqpde::pluginBundle;
    if (ctrlHideCount != 0 || titleKey_.empty() || !ModeIsZeroOrOne(panel) || window == nullptr ||
        !window->getbEnterUserDetails() || bundle == nullptr || dictionary == nullptr || order == nullptr)
        return 0;
    const std::string key = Localized(bundle, titleKey_.c_str());
    (*dictionary)[key] = Localized(bundle, GetValue() == 1 ? "On" : "Off");
    order->push_back(key);
    return 0;
}

// With the box on, the input window reloads its remembered values; with it off, its listed fields
// go back to their defaults.
void JBAWndLastInputCheckBoxARK::InitializeCtrlData() {
    const JBAPDEr15* panel = OwningJBAPanel(*this);
    JBAInputWindowARK* input = panel != nullptr ? panel->getjbaInputWnd() : nullptr;
    if (input == nullptr) return;
    if (GetValue() == 1) input->ReloadRemembered();
    else input->SetControlDataToDefault();
}

// ---- the input window's case copy -------------------------------------------------------------------------

void JBAInputWndInfoSetListCtrlARK::InitializeConstrains() {
    // The copy mirrors the panel's info-set list and applies the disable and hide lists of the
    // selected case from InputWndTags::caseConstrain.
    const JBAPDEr15* panel = OwningJBAPanel(*this);
    if (panel == nullptr || !panel->checkIsCostomizeUserPromptExist() || panel->getjbaInfoSetListCtrlPtr() == nullptr)
        return;
    const int32_t item = SelectedItem(panel->getjbaInfoSetListCtrlPtr());
    if (auto* view = dynamic_cast<zqp::PopUpButton*>(ControlPtr)) view->selectItemAtIndex(item);
    // Applying the same item again is skipped, so the counts of that case are not raised twice.
    if (item == applied_) return;
    // The lists of the case applied before are lifted first, so every
    // disable and hide of this rule stays paired.
    const zqpde::ConstrainInfo& lists = InputWndTags::caseConstrain;
    ForTags(GetParentPanel(), lists.disableLists.at(applied_), [](zqpde::BaseControl& c) { c.Enable(); });
    ForTags(GetParentPanel(), lists.hideLists.at(applied_), [](zqpde::BaseControl& c) { c.Show(); });
    ForTags(GetParentPanel(), lists.disableLists.at(item), [](zqpde::BaseControl& c) { c.Disable(); });
    ForTags(GetParentPanel(), lists.hideLists.at(item), [](zqpde::BaseControl& c) { c.Hide(); });
    // Recorded so the next change lifts exactly these lists.
    applied_ = item;
}

// After a reset, nothing counts as applied, so applied_ goes back to -1.
void JBAInputWndInfoSetListCtrlARK::ResetStatus() {
    zqpde::PopupControl::ResetStatus();
    applied_ = -1;
}

// A self update only hides the copy's view.
int32_t JBAInputWndInfoSetListCtrlARK::DoSelfUpdate() {
    if (ControlPtr != nullptr) ControlPtr->setHidden(true);
    return 0;
}

// ---- buttons ------------------------------------------------------------------------------------------------

namespace {

// Every control's check in creation order; false at the first refusal.
bool CheckAll(zqpde::BasePrintPanel& window, bool firstPass) {
    if (zqpde::BasePrintPanel::ControlList* controls = window.getCtrlGroupArrayRef())
        for (auto& c : *controls) {
            // On the first pass (the input window's OK), each control's length pre-check runs
            // before its full check.
            if (firstPass && !c->PreInvalidateData()) return false;
            if (!c->InvalidateData()) return false;
        }
    return true;
}

}  // namespace

// In modes 0 and 1 the UI is synced first. Any refusal returns false and keeps the window open.
bool JBAWndOKButtonARK::UIEventHandler() {
    auto* window = OwningInfoWindow(*this);
    JBAPDEr15* panel = PanelOf(window);
    if (window == nullptr) return true;
    if (ModeIsZeroOrOne(panel)) window->SycValueFromUI();
    if (!CheckAll(*window, false)) return false;
    window->SetValueFromUIToControl();
    // When this mode does not keep last entries and a customized prompt exists, the input window's
    // listed fields are reset and their defaults written to the preferences, so earlier typed
    // values are not offered again.
    if (!window->getZELPDFDriver() && panel != nullptr && panel->checkIsCostomizeUserPromptExist()) {
        const JBAInfoWindowARK* mode = ModeWindowOf(panel);
        JBAInputWindowARK* input = panel->getjbaInputWnd();
        if (mode != nullptr && !mode->getbDisplayPrevious() && input != nullptr) {
            input->SetControlDataToDefault();
            input->SetDefaultValueToPreference();
        }
    }
    window->DeactivateWindow();
    return true;
}

// Closes without storing the UI values.
bool JBAWndCancelButtonARK::UIEventHandler() {
    if (auto* window = OwningInfoWindow(*this)) window->DeactivateWindow();
    return true;
}

// Puts the defaults into the UI only; pressing OK is still needed to store them.
bool JBAWndRestoreButtonARK::UIEventHandler() {
    if (auto* window = OwningInfoWindow(*this)) window->SetDefaultValueToUI();
    return true;
}

bool JBAInputWndOKButtonARK::UIEventHandler() {
    JBAInputWindowARK* window = OwningInputWindow(*this);
    if (window == nullptr) return true;
    // Each shown twin is copied into its hidden twin before the UI is read, so both hold the same
    // text when checked.
    window->SycnContents();
    window->SycValueFromUI();
    if (!CheckAll(*window, true)) return false;
    // Passing every check marks the job as printable before the values are stored and the window
    // closes.
    if (JBAPDEr15* panel = PanelOf(window)) panel->setJobStatus(kJobMayPrint);
    window->SetValueFromUIToControl();
    window->DeactivateWindow();
    return true;
}

bool JBAInputWndCancelButtonARK::UIEventHandler() {
    JBAInputWindowARK* window = OwningInputWindow(*this);
    if (window == nullptr) return true;
    // Cancel marks the job as not printable and stores nothing.
    if (JBAPDEr15* panel = PanelOf(window)) panel->setJobStatus(kJobMayNotPrint);
    window->DeactivateWindow();
    return true;
}

// ---- information windows ------------------------------------------------------------------------------------

namespace {

template <class T, class... Args>
std::unique_ptr<T> Make(Args&&... args) {
    return std::make_unique<T>(std::forward<Args>(args)...);
}

// An input-window field whose value the edition remembers scrambled.
template <class T>
auto MakeInputField() {
    // if constexpr picks the type at compile time, so each edition's deduced return type comes
    // from only the branch it takes.
    if constexpr (edition::kScrambledInputValues) return Make<ScrambledMemory<T>>();
    else return Make<T>();
}

}  // namespace

// Picks the admin or user tag tables by spec_.admin. The record form takes an address, for
// parameters that want a pointer.
#define ZQ_INFO_TABLE(NAME) (spec_.admin ? AdminWndTags::NAME : UserWndTags::NAME)
#define ZQ_INFO_RECORD(NAME) (spec_.admin ? &AdminWndTags::NAME : &UserWndTags::NAME)

// Views are found by the spec's tag base plus an offset; the base is 2000 for admin and 3000 for
// user, so the user window's user ID field is tag 3007. The user window adds its buttons first and
// the admin window last, which sets where they fall in the creation order that CheckAll walks.
JBAInfoWindowARK::JBAInfoWindowARK(zqp::Window* window, const char* titleKey,
                                   std::vector<zqp::View*>* qspControlIDArray, bool zelPDFDriver, ppd_file_t* ppd,
                                   const Spec& spec)
    : zqpde::PopupWinInPanel(window, titleKey), spec_(spec), bIsZELPDFDriver(zelPDFDriver) {
    currentPPD = ppd;
    const bool utf8 = IsUTF8Printer(ppd);
    const zqp::PrefUser* scope = &spec_.scope;
    const InfoWndAccess& a = *spec_.access;
    const int32_t B = spec_.base;
    if (!spec_.admin) AddButtons();

    // The job-info and job-input radios share this group, so a preference load that leaves neither
    // on falls back to defaults.
    jbaWndRgrpCtrl = std::make_unique<zqpde::RadioGroup>();
    JBAWndTextEditCtrlARK* userPw = nullptr;
    JBAWndTextEditCtrlARK* strgPw = nullptr;
    // With bIsZELPDFDriver set, only the labels, the buttons and the domain field (in editions
    // with domain names) are created.
    if (!bIsZELPDFDriver) {
        auto info = Make<JBAWndRadioButtonARK>(Item(B + 5), &jbaWndJobInfoRdioIniData, ZQ_INFO_RECORD(infoConstrain),
                                               &a.jobInfoRdio, scope, nullptr,
                                               zqpde::ConstrainListsOf(spec_.admin ? AdminWndTags::infoSelfUpdates
                                                                                   : UserWndTags::infoSelfUpdates));
        if (auto* r = AddNewControl(std::move(info))) jbaWndRgrpCtrl->RunTimeAddNewControl(r);
    }
    AddLabel(B + 10, "JBA Specify Name text");
    if (!bIsZELPDFDriver) {
        auto list = Make<JBAWndListCtrlARK>();
        list->CreateControl(Item(B + 6), &jbaWndUserIDLboxIniData, ZQ_INFO_RECORD(listConstrain), &a.userIDList,
                            ZQ_INFO_TABLE(listValidate), ZQ_INFO_TABLE(listClear), scope);
        // Kept so getbUseLoginNameSelect can read the list's value.
        userIDLbox_ = AddNewControl(std::move(list));
    }
    AddLabel(B + 11, "User ID text");
    if (!bIsZELPDFDriver) {
        auto user = Make<JBAWndUserIDTextEditCtrlARK>();
        user->CreateControl(Item(B + 7), &jbaWndUserIDEtxtIniData, &a.userID, scope,
                            utf8 ? &jbaWndUserIDEtxtFltrDataForUTF8 : &jbaWndUserIDEtxtFltrDataForNoneUTF8, "User ID",
                            false, PromptRule::kUnknownUserWithoutID);
        AddNewControl(std::move(user));
        auto login = Make<JBAWndLoginTECtrlARK>();
        login->CreateControl(Item(B + 8), &jbaWndLoginEtxtIniData, &a.login, scope, &jbaWndLoginEtxtFltrData, "User ID",
                             false, PromptRule::kUnknownUserForBilling);
        // Set here as well as in InitializeCtrl, so defaultText_ holds the login name from
        // creation on.
        login->SetLoginName();
        AddNewControl(std::move(login));
    }
    AddLabel(B + 12, "User ID Password text");
    if (!bIsZELPDFDriver) {
        auto pw = Make<JBAWndTextEditCtrlExtPwdARK>();
        pw->CreateControl(Item(B + 9), &jbaWndUserIDPwEtxtIniData, &a.userPw, scope, &jbaWndUserIDPwEtxtFltrData,
                          "User ID Password", true, PromptRule::kEmptyWithoutID);
        userPw = AddNewControl(std::move(pw));
    }
    if (!bIsZELPDFDriver && edition::kAccountAndStorageFields) {
        AddLabel(B + 15, "Billing ID text");
        auto strg = Make<JBAWndStrgIDTextEditCtrlARK>();
        strg->CreateControl(Item(B + 13), &jbaWndStrgIDEtxtIniData, &a.strgID, scope, &jbaWndStrgIDEtxtFltrData,
                            "Billing ID", false, PromptRule::kEmptyWithoutStorage);
        AddNewControl(std::move(strg));
        AddLabel(B + 16, "Billing ID Password text");
        auto spw = Make<JBAWndStrgTextEditCtrlExtPwdARK>();
        spw->CreateControl(Item(B + 14), &jbaWndStrgIDPwEtxtIniData, &a.strgPw, scope, &jbaWndStrgIDPwEtxtFltrData,
                           "Billing ID Password", false, PromptRule::kEmptyWithoutStorage);
        // The PPD key whose minimum length the storage password applies in InitializeCtrl.
        spw->PPDKey(edition::kPassCodeLimitKey);
        strgPw = AddNewControl(std::move(spw));
    }
    if (!bIsZELPDFDriver) {
        auto input = Make<JBAWndRadioButtonARK>(Item(B + 17), &jbaWndJobInputRdioIniData,
                                                ZQ_INFO_RECORD(inputConstrain), &a.jobInputRdio, scope,
                                                ZQ_INFO_TABLE(inputValidate));
        // Its value, read by getbEnterUserDetails, decides which summaries appear and whether the
        // input window's boxes are summarized.
        jobInputRdio_ = AddNewControl(std::move(input));
        if (jobInputRdio_ != nullptr) jbaWndRgrpCtrl->RunTimeAddNewControl(jobInputRdio_);
    }
    if (edition::kDomainNames) {
        AddLabel(B + 23, "Domain Name text");
        auto domain = Make<JBAWndTextEditCtrlARK>();
        domain->CreateControl(Item(B + 24), &jbaWndDomainNameEtxtIniData, &a.domain, scope,
                              &jbaWndDomainNameEtxtFltrData, "Domain Name", true);
        AddNewControl(std::move(domain));
    }
    if (!bIsZELPDFDriver && edition::kAccountAndStorageFields) {
        AddLabel(B + 19, "Account ID text");
        auto acnt = Make<JBAWndAcntTextEditCtrlARK>();
        acnt->CreateControl(Item(B + 18), &jbaWndAcntIDEtxtIniData, &a.acntID, scope, &jbaWndAcntIDEtxtFltrData,
                            "Account ID", true, PromptRule::kEmptyWithoutID);
        AddNewControl(std::move(acnt));
        lastInput_ = AddNewControl(
            Make<JBAWndLastInputCheckBoxARK>(Item(B + 20), &jbaWndLastInputCboxIniData, &jbaNoConstrain, &a.lastInput, scope));
        // The format boxes hide input-window fields through the tag lists given here;
        // GetPanelControl's fallback finds those fields in the input window.
        userFrmt_ = AddNewControl(Make<JBAWndCheckBoxARK>(Item(B + 21), &jbaWndUserFrmtCboxIniData, &jbaNoConstrain,
                                                          &a.userFrmt, scope,
                                                          zqpde::ConstrainListsOf(InputWndTags::userFrmtHides)));
        acntFrmt_ = AddNewControl(Make<JBAWndCheckBoxARK>(Item(B + 22), &jbaWndAcntFrmtCboxIniData, &jbaNoConstrain,
                                                          &a.acntFrmt, scope,
                                                          zqpde::ConstrainListsOf(InputWndTags::acntFrmtHides)));
    }
    if (spec_.admin) AddButtons();
    // Both password views are handed to the caller, the billing password first.
    if (qspControlIDArray != nullptr) {
        if (strgPw != nullptr && !bIsZELPDFDriver) qspControlIDArray->push_back(strgPw->GetControlPtr());
        if (userPw != nullptr) qspControlIDArray->push_back(userPw->GetControlPtr());
    }
}

#undef ZQ_INFO_TABLE
#undef ZQ_INFO_RECORD

JBAInfoWindowARK::~JBAInfoWindowARK() = default;

// A window with no views gives null for every tag.
zqp::View* JBAInfoWindowARK::Item(int32_t tag) const {
    return windowRef != nullptr ? windowRef->viewWithTag(tag) : nullptr;
}

void JBAInfoWindowARK::AddLabel(int32_t tag, const char* key) {
    auto label = Make<PTStaticTextEditControlARK>();
    label->CreateControl(Item(tag), key);
    AddNewControl(std::move(label));
}

// OK is always added first. The admin window adds restore before cancel, and the user window adds
// cancel before restore.
void JBAInfoWindowARK::AddButtons() {
    const int32_t B = spec_.base;
    auto ok = Make<JBAWndOKButtonARK>();
    ok->CreateControl(Item(B + 1), "JBA Info OK Btn");
    auto restore = Make<JBAWndRestoreButtonARK>();
    restore->CreateControl(Item(B + 3), "JBA Info RESTORE Btn");
    auto cancel = Make<JBAWndCancelButtonARK>();
    cancel->CreateControl(Item(B + 2), "JBA Info CANCEL Btn");
    auto help = Make<JBAWndHelpButtonARK>();
    help->CreateControl(Item(B + 4), "DetailedUS.htm");
    AddNewControl(std::move(ok));
    if (spec_.admin) {
        AddNewControl(std::move(restore));
        AddNewControl(std::move(cancel));
    } else {
        AddNewControl(std::move(cancel));
        AddNewControl(std::move(restore));
    }
    AddNewControl(std::move(help));
}

zqpde::BaseControl* JBAInfoWindowARK::GetPanelControl(const int32_t* tag) {
    if (zqpde::BaseControl* c = zqpde::PopupWinInPanel::GetPanelControl(tag)) return c;
    // The format boxes reach the input window's fields this way.
    JBAPDEr15* panel = PanelOf(this);
    // Without an input window, a tag that is not in this window is simply not found.
    JBAInputWindowARK* input = panel != nullptr ? panel->getjbaInputWnd() : nullptr;
    return input != nullptr ? input->GetPanelControl(tag) : nullptr;
}

// The panel's mode list applies its constraints to the admin window only. The info-set list
// applies to both windows unless bIsZELPDFDriver is set.
void JBAInfoWindowARK::InitializePaneConstrains() {
    JBAPDEr15* panel = PanelOf(this);
    if (panel == nullptr) return;
    if (spec_.admin)
        if (JBAListCtrlARK* mode = panel->getjbaMngTypeLboxCtrl()) mode->InitializeConstrains(this);
    if (!bIsZELPDFDriver)
        if (JBAInfoSetListCtrlARK* cases = panel->getjbaInfoSetListCtrlPtr()) cases->InitializeConstrains(this);
}

// Values are loaded into the UI before the constraints are applied, so the constraints act on what
// is shown.
int32_t JBAInfoWindowARK::ActivateWindow() {
    if (windowRef == nullptr) return 0;
    StartAgainOrMarkActive(*this);
    SetCurrentValueToUI();
    InitializePaneConstrains();
    zqp::Application::Shared().runModalForWindow(*windowRef);
    return 0;
}

// Each window is summarized only in its own mode: admin in 0, user in 1.
int32_t JBAInfoWindowARK::GetSummaryText(zqpde::SummaryDictionary* dictionary, zqpde::SummaryOrder* order) {
    const JBAPDEr15* panel = PanelOf(this);
    if (panel != nullptr && panel->getAccountMode() == (spec_.admin ? 0 : 1))
        zqpde::PopupWinInPanel::GetSummaryText(dictionary, order);
    return 0;
}

int32_t JBAInfoWindowARK::GetValueFromPreference() {
    // After loading, the radio group falls back to its defaults unless a remembered value turned
    // one radio on.
    const int32_t status = zqpde::PopupWinInPanel::GetValueFromPreference();
    jbaWndRgrpCtrl->DefaultsUnlessOneIsOn();
    return status;
}

int32_t JBAInfoWindowARK::GetValueFromPreferenceWithPrinterSettings() {
    const int32_t status = zqpde::PopupWinInPanel::GetValueFromPreferenceWithPrinterSettings();
    jbaWndRgrpCtrl->DefaultsUnlessOneIsOn();
    return status;
}

bool JBAInfoWindowARK::getbEnterUserDetails() const { return jobInputRdio_ != nullptr && jobInputRdio_->GetValue() == 1; }

// No last-input box (under bIsZELPDFDriver or in editions without account fields) counts as
// keeping last entries.
bool JBAInfoWindowARK::getbDisplayPrevious() const { return lastInput_ == nullptr || lastInput_->GetValue() == 1; }

// The hide flags are false under bIsZELPDFDriver, whatever the boxes hold.
bool JBAInfoWindowARK::getbHideUserID() const {
    return !bIsZELPDFDriver && userFrmt_ != nullptr && userFrmt_->GetValue() == 1;
}

bool JBAInfoWindowARK::getbHideAccountID() const {
    return !bIsZELPDFDriver && acntFrmt_ != nullptr && acntFrmt_->GetValue() == 1;
}

bool JBAInfoWindowARK::getbUseLoginNameSelect() const { return userIDLbox_ != nullptr && userIDLbox_->GetValue() == 1; }

// Admin flavour: tag base 2000, with preferences kept for any user.
JBAInfoAdminWndARK::JBAInfoAdminWndARK(zqp::Window* window, const char* titleKey, std::vector<zqp::View*>* qsp,
                                       bool zel, ppd_file_t* ppd)
    : JBAInfoWindowARK(window, titleKey, qsp, zel, ppd, Spec{2000, true, kAnyUser, &jbaAdminWndAccess}) {}

// User flavour: tag base 3000, with preferences kept for the current user.
JBAInfoWndARK::JBAInfoWndARK(zqp::Window* window, const char* titleKey, std::vector<zqp::View*>* qsp, bool zel,
                             ppd_file_t* ppd)
    : JBAInfoWindowARK(window, titleKey, qsp, zel, ppd, Spec{3000, false, kCurrentUser, &jbaUserWndAccess}) {}

// ---- input window -----------------------------------------------------------------------------------------------

JBAInputWindowARK::JBAInputWindowARK(zqp::Window* window, const char* titleKey,
                                     std::vector<zqp::View*>* qspControlIDArray, std::vector<int32_t> defaultArray,
                                     bool zelPDFDriver, ppd_file_t* ppd)
    : zqpde::PopupWinInPanel(window, titleKey),
      bIsZELPDFDriver(zelPDFDriver),
      jbainputwndDefaultArray(std::move(defaultArray)) {
    // Buttons come first, then the fields in creation order, which CheckAll follows at OK.
    // jbainputwndDefaultArray lists the tags that SetControlDataToDefault resets and
    // SetDefaultValueToPreference writes.
    currentPPD = ppd;
    const bool utf8 = IsUTF8Printer(ppd);
    const InputWndAccess& a = jbaInputWndAccess;
    using T = InputWndTags;
    auto label = [&](int32_t tag, const char* key) {
        auto l = Make<PTStaticTextEditControlARK>();
        l->CreateControl(Item(tag), key);
        AddNewControl(std::move(l));
    };
    auto ok = Make<JBAInputWndOKButtonARK>();
    ok->CreateControl(Item(T::OK), "JBA Input OK Btn");
    AddNewControl(std::move(ok));
    auto cancel = Make<JBAInputWndCancelButtonARK>();
    cancel->CreateControl(Item(T::Cancel), "JBA Input CANCEL Btn");
    AddNewControl(std::move(cancel));
    auto help = Make<JBAWndHelpButtonARK>();
    help->CreateControl(Item(T::Help), "EnterUD.htm");
    AddNewControl(std::move(help));

    JBAWndTextEditCtrlARK* userPw = nullptr;
    JBAWndTextEditCtrlARK* strgPw = nullptr;
    // Input fields have no summary title and use the current user's preferences.
    auto field = [&](auto made, int32_t tag, const zqpde::TextEditIniData* ini, const zqpde::AccessInfo* access,
                     const zqpde::TextEditFilterData* filter, bool canSpace) {
        made->CreateControl(Item(tag), ini, access, &kCurrentUser, filter, nullptr, canSpace);
        return AddNewControl(std::move(made));
    };
    const bool accountFields = !bIsZELPDFDriver && edition::kAccountAndStorageFields;
    if (accountFields) {
        // The auth and storage radios carry iModeRadioBtn 1 and 2, which ClickAccepted and
        // SetControlValueToUI use to pick targets and states.
        jbaInputWndRgrpCtrl = std::make_unique<zqpde::RadioGroup>();
        auto auth = Make<JBAWndRadioButtonExtARK>(Item(T::AuthRdio), &jbaInputWndAuthRdioIniData, &T::authConstrain,
                                                  &a.authRdio, &kCurrentUser, T::authValidate, 1);
        if (auto* r = AddNewControl(std::move(auth))) jbaInputWndRgrpCtrl->RunTimeAddNewControl(r);
        auto strg = Make<JBAWndRadioButtonExtARK>(Item(T::StrgRdio), &jbaInputWndStrgRdioIniData, &T::strgConstrain,
                                                  &a.strgRdio, &kCurrentUser, T::strgValidate, 2);
        if (auto* r = AddNewControl(std::move(strg))) jbaInputWndRgrpCtrl->RunTimeAddNewControl(r);
    }
    label(T::UserIDTitle, "User ID text");
    if (!bIsZELPDFDriver)
        field(MakeInputField<JBAInputWndTextEditCtrlExtARK>(), T::UserID, &jbaWndUserIDEtxtIniData, &a.userID,
              utf8 ? &jbaWndUserIDEtxtFltrDataForUTF8 : &jbaWndUserIDEtxtFltrDataForNoneUTF8, false);
    label(T::UserPwTitle, "User ID Password text");
    if (!bIsZELPDFDriver) {
        userPw = field(Make<ScrambledMemory<JBAInputWndPasswordARK>>(), T::UserPw, &jbaWndUserIDPwEtxtIniData,
                       &a.userPw, &jbaWndUserIDPwEtxtFltrData, true);
    }
    // Each ID has a twin with a "2" tag and its own filter. The format boxes hide one field of
    // each pair, and SycnContents copies the shown field's text into the other.
    if (accountFields) {
        field(MakeInputField<JBAInputWndTextEditCtrlExtARK>(), T::UserID2, &jbaWndUserIDEtxtIniData, &a.userID2,
              utf8 ? &jbaInputWndUserID2EtxtFltrDataForUTF8 : &jbaInputWndUserID2EtxtFltrData, false);
    }
    if (edition::kDomainNames) {
        label(T::DomainTitle, "Domain Name text");
        field(Make<JBAInputWndTextEditCtrlARK>(), T::Domain, &jbaWndDomainNameEtxtIniData, &a.domain,
              &jbaWndDomainNameEtxtFltrData, true);
        field(Make<JBAInputWndTextEditCtrlARK>(), T::Domain2, &jbaWndDomainNameEtxtIniData, &a.domain2,
              &jbaInputWndDomainName2EtxtFltrData, true);
    }
    if (accountFields) {
        label(T::AcntIDTitle, "Account ID text");
        field(MakeInputField<JBAInputWndTextEditCtrlARK>(), T::AcntID, &jbaWndAcntIDEtxtIniData, &a.acntID,
              &jbaWndAcntIDEtxtFltrData, true);
        field(MakeInputField<JBAInputWndTextEditCtrlARK>(), T::AcntID2, &jbaWndAcntIDEtxtIniData, &a.acntID2,
              &jbaInputWndAcntID2EtxtFltrData, true);
        label(T::StrgIDTitle, "Billing ID text");
        // The billing ID fields get no format data here; their InitializeCtrlFormat picks it by
        // PDE type.
        field(MakeInputField<JBAInputWndStrgIDTextEditCtrlExtARK>(), T::StrgID, nullptr, &a.strgID, nullptr, false);
        field(MakeInputField<JBAInputWndStrgIDTextEditCtrlExtARK>(), T::StrgID2, nullptr, &a.strgID2, nullptr, false);
        label(T::StrgPwTitle, "Billing ID Password text");
        auto spw = Make<JBAInputWndStrgTextEditCtrlPwdARK>();
        spw->PPDKey(edition::kPassCodeLimitKey);
        strgPw = field(std::move(spw), T::StrgPw, &jbaWndStrgIDPwEtxtIniData, &a.strgPw, &jbaWndStrgIDPwEtxtFltrData,
                       false);
        // A copy of the panel's info-set list. InitializePaneConstrains applies it, and a self
        // update hides it.
        auto copy = Make<JBAInputWndInfoSetListCtrlARK>();
        copy->CreateControl(Item(T::InfoSetList), &jbaMngSetInfoModeIDLboxIniData, nullptr, nullptr, &kCurrentUser);
        AddNewControl(std::move(copy));
    }
    if (qspControlIDArray != nullptr) {
        if (strgPw != nullptr) qspControlIDArray->push_back(strgPw->GetControlPtr());
        if (userPw != nullptr) qspControlIDArray->push_back(userPw->GetControlPtr());
    }
}

JBAInputWindowARK::~JBAInputWindowARK() = default;

zqp::View* JBAInputWindowARK::Item(int32_t tag) const {
    return windowRef != nullptr ? windowRef->viewWithTag(tag) : nullptr;
}

JBAInfoWindowARK* JBAInputWindowARK::ModeWindow() const {
    // PanelOf takes a non-const window, so const is cast away only for the lookup.
    return ModeWindowOf(PanelOf(const_cast<JBAInputWindowARK*>(this)));
}

// The mode window's last-input box decides whether remembered values or defaults are loaded before
// the window is shown.
void JBAInputWindowARK::InitializePaneCtrlData() {
    JBAInfoWindowARK* window = ModeWindow();
    if (window == nullptr || bIsZELPDFDriver) return;
    if (JBAWndLastInputCheckBoxARK* box = window->getLastInputCboxCtrl()) box->InitializeCtrlData();
}

// Applies the format boxes' hides and chains key views to the fields in use: after the storage
// radio the user ID or domain field, and after the user password the account ID, each taking its
// "2" twin when its box is on.
void JBAInputWindowARK::InitializePaneConstrains() {
    JBAInfoWindowARK* window = ModeWindow();
    JBAPDEr15* panel = PanelOf(this);
    int32_t format = -1;
    auto point = [this](int32_t from, int32_t to) {
        zqpde::BaseControl* a = GetPanelControl(&from);
        zqpde::BaseControl* b = GetPanelControl(&to);
        if (a != nullptr && b != nullptr && a->GetControlPtr() != nullptr)
            a->GetControlPtr()->setNextKeyView(b->GetControlPtr());
    };
    using T = InputWndTags;
    if (window != nullptr && !bIsZELPDFDriver) {
        if (JBAWndCheckBoxARK* box = window->getUserFrmtCboxCtrl()) {
            box->InitializeConstrains();
            const bool on = box->GetValue() == 1;
            if (DomainProduct(panel)) point(T::StrgRdio, on ? T::Domain2 : T::Domain);
            else point(T::StrgRdio, on ? T::UserID2 : T::UserID);
            // format records the user-format box (1 on, 0 off) for the info-set step; it stays -1
            // when there is no box, and that step is then skipped.
            format = on ? 1 : 0;
        }
        if (JBAWndCheckBoxARK* box = window->getAcntFrmtCboxCtrl()) {
            box->InitializeConstrains();
            point(T::UserPw, box->GetValue() == 1 ? T::AcntID2 : T::AcntID);
        }
    }
    if (bIsZELPDFDriver || panel == nullptr) return;
    if (JBAInputWndInfoSetListCtrlARK* copy = getjbaInfoSetListCtrlInputWndPtr()) {
        copy->InitializeConstrains();
        // Info-set item 8 points the storage radio at the billing ID twin instead, chosen by the
        // user-format box.
        if (SelectedItem(copy) == 8 && format != -1) point(T::StrgRdio, format == 1 ? T::StrgID2 : T::StrgID);
    }
}

int32_t JBAInputWindowARK::ActivateWindow() {
    if (windowRef == nullptr) return 0;
    StartAgainOrMarkActive(*this);
    // Loads remembered values or defaults before SetCurrentValueToUI, so the window opens showing
    // them.
    InitializePaneCtrlData();
    SetCurrentValueToUI();
    InitializePaneConstrains();
    zqp::Application::Shared().runModalForWindow(*windowRef);
    return 0;
}

void JBAInputWindowARK::SimulateWindow() {
    // A window run before starts again from clean counts, so the rules that
    // hide and disable are not applied twice.
    if (windowRef == nullptr && !IsActived()) StartAgain(*this);
    // Then the same steps as ActivateWindow without the modal run, ending by storing the UI values
    // as an OK would, but without the checks.
    StartAgainOrMarkActive(*this);
    InitializePaneCtrlData();
    SetCurrentValueToUI();
    InitializePaneConstrains();
    SetValueFromUIToControl();
}

// Reports which twins are hidden; both flags are false under bIsZELPDFDriver or without a mode
// window.
void JBAInputWindowARK::SycnFromTextToPw(bool* hideUserID, bool* hideAccountID) {
    const JBAInfoWindowARK* window = bIsZELPDFDriver ? nullptr : ModeWindow();
    *hideUserID = window != nullptr && window->getbHideUserID();
    *hideAccountID = window != nullptr && window->getbHideAccountID();
}

// With the user-format box on, the "2" twins are the shown ones and are copied into the plain
// ones; otherwise the copy runs the other way. For example, with the box on and "ab" in UserID2,
// UserID receives "ab". The account pair follows its own box, and copy skips any pair with a
// missing field.
void JBAInputWindowARK::SycnContents() {
    if (bIsZELPDFDriver) return;
    bool hideUser = false, hideAccount = false;
    SycnFromTextToPw(&hideUser, &hideAccount);
    auto copy = [this](int32_t visible, int32_t other) {
        auto* from = dynamic_cast<zqpde::TextEditCtrl*>(GetPanelControl(&visible));
        auto* to = dynamic_cast<zqpde::TextEditCtrl*>(GetPanelControl(&other));
        if (from == nullptr || to == nullptr) return;
        const std::string text = UIText(*from);
        to->SetExternalValueToUI(text.c_str(), static_cast<int32_t>(text.size()));
    };
    using T = InputWndTags;
    // The domain-name pair is optional: products without domain fields lack it.
    if (GetPanelControl(&T::UserID) && GetPanelControl(&T::UserID2) && GetPanelControl(&T::StrgID) &&
        GetPanelControl(&T::StrgID2)) {
        if (hideUser) {
            copy(T::UserID2, T::UserID);
            copy(T::Domain2, T::Domain);
            copy(T::StrgID2, T::StrgID);
        } else {
            copy(T::UserID, T::UserID2);
            copy(T::Domain, T::Domain2);
            copy(T::StrgID, T::StrgID2);
        }
    }
    if (hideAccount) copy(T::AcntID2, T::AcntID);
    else copy(T::AcntID, T::AcntID2);
}

// Stops at the first control that refuses its default; tags with no control are skipped.
bool JBAInputWindowARK::SetControlDataToDefault() {
    for (int32_t tag : jbainputwndDefaultArray)
        if (zqpde::BaseControl* c = GetPanelControl(&tag); c != nullptr && !c->SetControlValueToDefault()) return false;
    return true;
}

// Uses the print-settings writes from kPrintSettingsPreferencesVersion on, and stops at the first
// failed write.
bool JBAInputWindowARK::SetDefaultValueToPreference() {
    for (int32_t tag : jbainputwndDefaultArray) {
        zqpde::BaseControl* c = GetPanelControl(&tag);
        if (c == nullptr) continue;
        if (!(FromPrinterSettings() ? c->SetValueToPreferenceWithPrinterSettings() : c->SetValueToPreference()))
            return false;
    }
    return true;
}

int32_t JBAInputWindowARK::GetValueFromPreference() {
    const int32_t status = zqpde::PopupWinInPanel::GetValueFromPreference();
    // The group exists only when account fields are created, so without it no fallback is needed.
    if (jbaInputWndRgrpCtrl) jbaInputWndRgrpCtrl->DefaultsUnlessOneIsOn();
    return status;
}

int32_t JBAInputWindowARK::GetValueFromPreferenceWithPrinterSettings() {
    const int32_t status = zqpde::PopupWinInPanel::GetValueFromPreferenceWithPrinterSettings();
    if (jbaInputWndRgrpCtrl) jbaInputWndRgrpCtrl->DefaultsUnlessOneIsOn();
    return status;
}

// Same version switch as SetDefaultValueToPreference, so values are read from where they were
// written.
void JBAInputWindowARK::ReloadRemembered() {
    if (FromPrinterSettings()) GetValueFromPreferenceWithPrinterSettings();
    else GetValueFromPreference();
}

}  // namespace zqacct
