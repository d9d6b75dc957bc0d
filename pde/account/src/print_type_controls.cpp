/*
 * Provides the text fields, popup list and restore button of a print-type panel: user name,
 * document name, pass code, mailbox number and document-name type. Each name field picks its
 * length table (ini) and character table (filter) from edition rows, from the owning panel's
 * product type, or from whether the PPD declares UTF-8, and then attaches a formatter that checks
 * each keystroke. Validation runs in stages: PreInvalidateData commits the edit, pulls the UI text
 * and checks emptiness or length, and InvalidateData then checks device-blank text, width and
 * filter characters. Failures show a localized alert and return false. Some fields mirror their
 * value into a string or int held by the owning PrintTypePDEr15, found by walking up the parent
 * panels, and summary methods add a localized key and its value to a dictionary and append the key
 * to an order list.
 */
#include "print_type_controls.h"

#include <zqp/bundle.h>
#include <zqp/pjl_text.h>
#include <zqp/print_settings.h>
#include <zqp/system.h>
#include <zqp/utf8.h>
#include <zqp/view.h>
#include <zqp/window.h>

#include <algorithm>
#include <cstring>

#include "print_type_panel.h"
#include "print_type_tables.h"
#include "print_type_windows.h"
#include "start_time.h"
#include "zqpde/number_text.h"
#include "zqpde/ppd_util.h"
#include "zqpde/scope_filter.h"
#include "zqpde/text_util.h"
#include "zqpde/ticket_value.h"

namespace zqacct {

namespace {

constexpr const char* kMiddleDot = "\xEF\xBD\xA5";  // U+FF65, one per character of a pass code

// Counts UTF-16 code units, so a character outside the Basic Multilingual Plane uses 2 of
// maxlength.
size_t Units(const std::string& text) { return zqp::Utf16Length(text); }

// Every "[n]" of text replaced by the number (and the suffix).
std::string FillNumber(std::string text, int32_t number, const char* suffix = "") {
    // Example: "Use [n] or more" with number 4 gives "Use 4 or more"; with suffix " " and 99 each
    // "[n]" becomes "99 ".
    const std::string value = std::to_string(number) + suffix;
    // The search resumes after the inserted value, so each "[n]" is replaced once and the loop
    // ends even when the value is long.
    for (size_t at = 0; (at = text.find("[n]", at)) != std::string::npos; at += value.size())
        text.replace(at, 3, value);
    return text;
}

// Counts bytes that are not UTF-8 continuation bytes (10xxxxxx), i.e. code points: "é" takes two
// bytes but counts 1.
size_t CharacterCount(const std::string& text) {
    size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

// Climbs GetParentPanel, then GetParentWnd, up to the first PrintTypePDEr15. Null when there is
// none, and callers then use product type 0 and no OPS-PDF.
PrintTypePDEr15* OwningPrintTypePanel(const zqpde::BaseControl& control) {
    for (zqpde::BasePrintPanel* p = control.GetParentPanel(); p != nullptr; p = p->GetParentWnd())
        if (auto* panel = dynamic_cast<PrintTypePDEr15*>(p)) return panel;
    return nullptr;
}

// The text is judged as the device would get it: the PjlSafe conversion first, then IsAllSpace on
// the result.
bool IsBlankOnDevice(const std::string& text) { return zqpde::IsAllSpace(zqp::PjlSafe(text)); }

// Returns true only when the edition flag allows it and the PPD attribute is exactly "UTF-8",
// compared case-sensitively. A missing attribute or value gives false.
bool IsUTF8Printer(ppd_file_t* ppd) {
    if (!edition::kHonoursEncodingAttribute) return false;
    ppd_attr_t* a = zqpde::ppdFindAttr_ALT(ppd, "ZQPrinterLanguageEncoding", nullptr);
    return a != nullptr && a->value != nullptr && std::strcmp(a->value, "UTF-8") == 0;
}

// Always returns 0. Nothing is added when any pointer is null, when the control is not a
// PopUpButton, or when the key is empty.
int32_t PopupSummary(zqpde::PopupControl& popup, zqp::Bundle* bundle, const std::string& table,
                     const std::string& summaryKey, zqpde::SummaryDictionary* dictionary,
                     zqpde::SummaryOrder* order) {
    auto* view = dynamic_cast<zqp::PopUpButton*>(popup.GetControlPtr());
    if (bundle == nullptr || dictionary == nullptr || order == nullptr || view == nullptr || summaryKey.empty())
        return 0;
    // The key is looked up in the given string table, or in "Localizable" when the table is empty,
    // and the value is the selected item's title.
    const std::string key = bundle->localizedString(summaryKey, zqp::kNoTranslation, table.empty() ? "Localizable" : table);
    (*dictionary)[key] = view->titleOfSelectedItem();
    order->push_back(key);
    return 0;
}

// ---- formatter -----------------------------------------------------------------------------

bool PTTextEditFormatterUTF8ARK::isPartialStringValid(const std::string& partial, std::string*,
                                                      std::string* errorDescription) {
    // Accepts an edit whose UTF-16 length is within maxlength and which is empty or passes the
    // UTF-8 filter. Otherwise it sets the description, beeps and refuses the keystroke.
    if (Units(partial) <= maxlength && (partial.empty() || zqpde::validateInputForUTF8(partial, FilterDataPtr)))
        return true;
    if (errorDescription != nullptr) *errorDescription = "String too long.";
    zqp::Beep();
    return false;
}

// The first matching row wins, so row order matters. productType matches when it is kAnyProduct or
// equal. opsPdf below 0 matches either driver, 1 matches only OPS-PDF and 0 matches only others.
// Null makes callers fall back to the built-in tables.
const NameFieldRow* EditionNameRow(std::span<const NameFieldRow> rows, int32_t productType, bool opsPdf) {
    for (const NameFieldRow& row : rows)
        if ((row.productType == kAnyProduct || row.productType == productType) &&
            (row.opsPdf < 0 || (row.opsPdf == 1) == opsPdf))
            return &row;
    return nullptr;
}

int32_t PassCodeLimitFromAttribute(ppd_file_t* ppd, int32_t current) {
    // An edition whose PPD states the shortest pass code as an attribute: its
    // first decimal number wins, on every device model.
    const char* key = edition::kPassCodeLimitAttribute;
    // Example: current 4 with attribute value 6 gives 6. With no attribute key, or a negative
    // result, current 4 stays.
    const int32_t limit = key != nullptr ? zqpde::GetMorvanePWMiniIntValueFromPPD(ppd, key) : -1;
    return limit >= 0 ? limit : current;
}

// Both the keystroke formatter and CheckNameText measure with this, so text accepted while typing
// is measured the same way at the final check.
size_t NameWidth(const std::string& text) {
    // The same count whether or not the driver is an OPS-PDF one.
    return edition::kLatin1NameWidths ? zqpde::GetUTF8StringLength(text) : zqpde::GetStringLength(text);
}

bool NameFieldFormatter::isPartialStringValid(const std::string& partial, std::string*,
                                              std::string* errorDescription) {
    // Empty text is accepted before the filter and width checks run, so deleting the whole field
    // is never refused.
    if (partial.empty() || (zqpde::validateInput(partial, FilterDataPtr) && NameWidth(partial) <= maxlength))
        return true;
    if (errorDescription != nullptr) *errorDescription = "String too long.";
    zqp::Beep();
    return false;
}

// ---- PTTextEditCtrlARK -----------------------------------------------------------------------

void PTTextEditCtrlARK::CreateControl(zqp::View* view, const zqpde::TextEditIniData* iniData,
                                      const zqpde::ConstrainInfo* constrain, const zqpde::AccessInfo* accessInfo,
                                      const zqp::PrefUser* usernamein, const zqpde::TextEditFilterData* filterData,
                                      const char* summaryInfo) {
    // A null summaryInfo is stored as empty, which makes GetSummaryText add nothing.
    zqpde::TextEditCtrl::CreateControl(view, iniData, constrain, accessInfo, usernamein, filterData);
    summarytextRef = summaryInfo != nullptr ? summaryInfo : "";
}

bool PTTextEditCtrlARK::InitializeCtrl(zqp::Bundle* bundle, ppd_file_t* ppd) {
    // ppd_ is kept for the later IsUTF8Printer and scope lookups.
    ppd_ = ppd;
    return zqpde::TextEditCtrl::InitializeCtrl(bundle, ppd);
}

bool PTTextEditCtrlARK::ReInitializeCtrl(zqp::Bundle* bundle, ppd_file_t* ppd) {
    // A null PPD on re-initialization keeps the earlier one, so UTF-8 and scope checks still have
    // a PPD to read.
    if (ppd != nullptr) ppd_ = ppd;
    return zqpde::TextEditCtrl::ReInitializeCtrl(bundle, ppd);
}

// Checks run only for a field with access info that is neither hidden nor constrained (both counts
// zero). Otherwise every validate method here returns true.
bool PTTextEditCtrlARK::ToValidate() {
    // A field made without data holds nothing, so there is nothing to check.
    return ctrlDataAccessInfoPtr != nullptr && ctrlHideCount == 0 && ctrlConstrainCount == 0;
}

// Clearing the first responder ends editing, so typed text is committed before GetValueFromUI
// reads it. Without this the last edit could be missed.
void PTTextEditCtrlARK::EndEditing() {
    if (ControlPtr != nullptr)
        if (zqp::Window* w = ControlPtr->window()) w->makeFirstResponder(nullptr);
}

std::string PTTextEditCtrlARK::Text(const char* key) {
    zqp::Bundle* bundle = PanelBundle();
    // Empty when the panel has no bundle or the key is null.
    return bundle != nullptr && key != nullptr ? Localized(bundle, key) : std::string();
}

bool PTTextEditCtrlARK::PreInvalidateData() {
    if (!ToValidate()) return true;
    EndEditing();
    GetValueFromUI();
    // Only an empty field is refused, and only when the ini table sets a minimum length.
    if (ctrlDataSize == 0 && textEditIniDataPtr != nullptr && textEditIniDataPtr->minLength != 0) {
        ShowErrMsg();
        return false;
    }
    return true;
}

bool PTTextEditCtrlARK::InvalidateData() {
    if (!ToValidate()) return true;
    EndEditing();
    GetValueFromUI();
    // A null UI buffer is treated as empty text.
    const std::string text = GetUIData() != nullptr ? GetUIData() : "";
    // Non-empty text that would reach the device as blank is refused before the base class checks
    // run.
    if (!text.empty() && IsBlankOnDevice(text)) {
        ShowErrMsg();
        return false;
    }
    return zqpde::TextEditCtrl::InvalidateData();
}

void PTTextEditCtrlARK::ShowErrMsg(const std::string& text) {
    zqp::Bundle* bundle = PanelBundle();
    // With no bundle or no text, no alert is shown.
    if (bundle == nullptr || text.empty()) return;
    const std::string ok = Localized(bundle, "Alert OK Btn");
    zqp::Alert alert;
    alert.addButtonWithTitle(ok);
    alert.setMessageText("");
    alert.setInformativeText(text);
    alert.setAlertStyle(zqp::AlertStyle::kWarning);
    alert.setIconFromFile(bundle->resourcePath() + "/AlertIcon.png");
    alert.runModal();
    // After the modal alert, focus goes back to the field so the user can correct it.
    if (ControlPtr != nullptr)
        if (zqp::Window* w = ControlPtr->window()) w->makeFirstResponder(ControlPtr);
}

bool PTTextEditCtrlARK::ToGetSummaryText() { return true; }

int32_t PTTextEditCtrlARK::GetSummaryText(zqpde::SummaryDictionary* dictionary, zqpde::SummaryOrder* order) {
    // Always returns 0. Nothing is added without both outputs or a summary key, or when
    // ToGetSummaryText says no.
    if (dictionary == nullptr || order == nullptr || summarytextRef.empty() || !ToGetSummaryText()) return 0;
    if (ctrlDataAccessInfoPtr == nullptr) return 0;
    const std::string key = Text(summarytextRef.c_str());
    if (key.empty()) return 0;
    const std::string value = GetText();
    // A plain text value is shown as typed. A password shows one dot per code point ("abc" gives
    // three dots). Any other value type adds nothing and does not touch order.
    if (ctrlDataAccessInfoPtr->valueType == zqpde::kValueTypeText) {
        (*dictionary)[key] = value;
    } else if (ctrlDataAccessInfoPtr->valueType == zqpde::kValueTypePassword) {
        std::string dots;
        for (size_t i = CharacterCount(value); i > 0; --i) dots += kMiddleDot;
        (*dictionary)[key] = dots;
    } else {
        return 0;
    }
    order->push_back(key);
    return 0;
}

bool PTTextEditCtrlARK::CorrectCtrlUI() { return true; }

bool PTTextEditCtrlARK::CheckUTF8Text(const std::string& text) {
    // Empty text passes here, since emptiness is PreInvalidateData's check.
    if (text.empty() || textEditIniDataPtr == nullptr) return true;
    const size_t n = Units(text);
    // Length is in UTF-16 units. Example: with limits 1 and 32, a 33-unit name is refused.
    if (n < textEditIniDataPtr->minLength || n > textEditIniDataPtr->maxLength ||
        (textEditFilterDataPtr != nullptr && !zqpde::validateInputForUTF8(text, textEditFilterDataPtr))) {
        ShowErrMsg();
        return false;
    }
    return true;
}

bool PTTextEditCtrlARK::UseNameRow(const NameFieldRow& row, bool mailbox, bool opsPdf, const char* scopeAttribute,
                                   const char* scopeMessageKey) {
    // The field points into row and does not copy it, so row must stay alive while the field uses
    // these tables.
    textEditIniDataPtr = &row.ini;
    textEditFilterDataPtr = mailbox ? &row.mailboxFilter : &row.filter;
    // A scope read from the PPD replaces the row's filter whenever one is returned. The field owns
    // it in scopeFilter_, so the pointer lives as long as the control.
    scopeFilter_ = zqpde::CopyMorvaneScopeInfoFromPPD(ppd_, scopeAttribute);
    if (scopeFilter_) {
        scopeFilter_->errorMessageKey = scopeMessageKey;
        textEditFilterDataPtr = &*scopeFilter_;
    }
    // OPS-PDF fields get no keystroke formatter; only the final checks apply.
    if (opsPdf) return true;
    if (auto* f = dynamic_cast<zqp::TextField*>(ControlPtr))
        f->setFormatter(std::make_shared<NameFieldFormatter>(textEditFilterDataPtr, textEditIniDataPtr->maxLength));
    return true;
}

bool PTTextEditCtrlARK::CheckNameText(const std::string& text) {
    if (text.empty() || textEditIniDataPtr == nullptr) return true;
    // Same bounds as CheckUTF8Text, but width comes from NameWidth and characters from
    // validateInput.
    const size_t width = NameWidth(text);
    if (width < textEditIniDataPtr->minLength || width > textEditIniDataPtr->maxLength ||
        (textEditFilterDataPtr != nullptr && !zqpde::validateInput(text, textEditFilterDataPtr))) {
        ShowErrMsg();
        return false;
    }
    return true;
}

bool PTTextEditCtrlARK::AttachFormatter() {
    // Non-UTF-8 printers use the base formatting. UTF-8 printers get the UTF-16 formatter only
    // when the control is a TextField and both tables are set, and the result is true either way.
    if (!IsUTF8Printer(ppd_)) return zqpde::TextEditCtrl::InitializeCtrlFormat();
    if (auto* f = dynamic_cast<zqp::TextField*>(ControlPtr); f && textEditIniDataPtr && textEditFilterDataPtr)
        f->setFormatter(std::make_shared<PTTextEditFormatterUTF8ARK>(textEditFilterDataPtr, textEditIniDataPtr->maxLength));
    return true;
}

// ---- fields showing the panel's texts ------------------------------------------------------------

bool PTPanelTextEditCtrlARK::SetControlValueToUI() {
    // Runs only when the field has data and an owning panel. The panel's string is converted into
    // the data block and then copied to the UI block, so the field shows the panel's value.
    if (std::string* text = HasData() ? PanelText() : nullptr) {
        if (ctrlDataBlkPtr.empty()) return false;
        ConvertFromPreferenceString(*text);
        std::copy(ctrlDataBlkPtr.begin(), ctrlDataBlkPtr.end(), ctrlUIDataBlkPtr.begin());
    }
    return zqpde::TextEditCtrl::SetControlValueToUI();
}

bool PTPanelTextEditCtrlARK::SetValueFromUIToControl() {
    // Writes the UI text back to the panel's string before the base class stores it.
    if (std::string* text = HasData() ? PanelText() : nullptr) *text = GetUIData() != nullptr ? GetUIData() : "";
    return zqpde::TextEditCtrl::SetValueFromUIToControl();
}

// ---- user ID --------------------------------------------------------------------------------------

bool PTUITextEditCtrlARK::InitializeCtrlFormat() {
    // Without a panel, product type 0 and no OPS-PDF are used.
    PrintTypePDEr15* panel = OwningPrintTypePanel(*this);
    const bool opsPdf = panel != nullptr && panel->getOPSPDFDriver();
    // Tables are chosen in order: edition rows; else product type 2; else a UTF-8 printer whose
    // panel supports the keyword; else a UTF-8 printer; else the plain tables.
    if (const NameFieldRow* row = EditionNameRow(edition::kUserNameRows, panel != nullptr ? panel->getPDEType() : 0, opsPdf)) {
        NULLStringMsg = row->emptyKey;
        // The product with its own tables keeps them whatever the PPD's scope says.
        const bool scoped = row->productType != kKanaProduct;
        // A null scope attribute keeps the row's own filter.
        return UseNameRow(*row, false, opsPdf, scoped ? edition::kUserNameScopeAttribute : nullptr,
                          row->filter.errorMessageKey);
    }
    const bool utf8 = IsUTF8Printer(ppd_);
    const bool reduced = panel != nullptr && panel->IsKeywordSupported();
    if (panel != nullptr && panel->getPDEType() == 2) {
        textEditIniDataPtr = &printTypeUserNameIniDataDefault02;
        textEditFilterDataPtr = &printTypeUserNameFilterDataDefault02;
        NULLStringMsg = "Message42b";
    } else if (utf8 && reduced) {
        textEditIniDataPtr = &printTypeLoginEtxtIniData;
        textEditFilterDataPtr = &printTypeLoginEtxtFilterDataUTF8;
        NULLStringMsg = "Message63";
    } else if (utf8) {
        textEditIniDataPtr = &printTypeUserNameIniData;
        textEditFilterDataPtr = &printTypeUserNameFilterDataUTF8;
        NULLStringMsg = "Message59";
    } else {
        textEditIniDataPtr = &printTypeUserNameIniData;
        textEditFilterDataPtr = &printTypeUserNameFilterData;
        NULLStringMsg = "Message42";
    }
    return AttachFormatter();
}

bool PTUITextEditCtrlARK::PreInvalidateData() {
    if (!ToValidate()) return true;
    EndEditing();
    GetValueFromUI();
    const std::string text = GetUIData() != nullptr ? GetUIData() : "";
    // Non-empty text always passes here. Only an empty required field with a filter gets the
    // NULLStringMsg alert.
    if (!text.empty()) return true;
    if (textEditIniDataPtr == nullptr || textEditIniDataPtr->minLength == 0 || textEditFilterDataPtr == nullptr)
        return true;
    ShowErrMsg(Text(NULLStringMsg));
    return false;
}

bool PTUITextEditCtrlARK::InvalidateData() {
    if (!ToValidate()) return true;
    // With edition rows, the checks are a device-blank test followed by CheckNameText. The UTF-8
    // paths below are then not used.
    if (!edition::kUserNameRows.empty()) {
        EndEditing();
        GetValueFromUI();
        const std::string text = GetUIData() != nullptr ? GetUIData() : "";
        if (!text.empty() && IsBlankOnDevice(text)) {
            ShowErrMsg();
            return false;
        }
        return CheckNameText(text);
    }
    // Non-UTF-8 printers use the parent's checks: device-blank test, then the base class.
    if (!IsUTF8Printer(ppd_)) return PTTextEditCtrlARK::InvalidateData();
    EndEditing();
    GetValueFromUI();
    const std::string text = GetUIData() != nullptr ? GetUIData() : "";
    PrintTypePDEr15* panel = OwningPrintTypePanel(*this);
    const bool reduced = panel != nullptr && panel->IsKeywordSupported();
    // The reduced product takes a name of spaces, but not one the printer
    // would get empty.
    if (!text.empty() && (reduced ? zqp::PjlSafe(text).empty() : IsBlankOnDevice(text))) {
        ShowErrMsg();
        return false;
    }
    return CheckUTF8Text(text);
}

bool PTUITextEditCtrlARK::PreInvalidateDataOnCancel() {
    if (!ToValidate()) return true;
    // On cancel no alert is shown, and only an empty required field is refused.
    return !(GetText().empty() && textEditIniDataPtr != nullptr && textEditIniDataPtr->minLength != 0);
}

std::string* PTUITextEditCtrlARK::PanelText() {
    PrintTypePDEr15* panel = OwningPrintTypePanel(*this);
    // Points at the panel's user-name string, or null without a panel.
    return panel != nullptr ? &panel->getPrintTypeUserNameDataBlk() : nullptr;
}

// The login field never loads a value from preferences.
bool PTWndLoginTECtrlARK::GetValueFromPreference() { return false; }
bool PTWndLoginTECtrlARK::GetValueFromPreferenceWithPrinterSettings() { return false; }

std::string LoginNameForField(const std::string& login, const zqpde::TextEditFilterData* filter, size_t maxBytes) {
    // Falls back to "UnknownUser" when the login is empty, there is no filter, or the login fails
    // the UTF-8 filter. Otherwise the login is passed through Utf8Prefix with maxBytes.
    if (login.empty() || filter == nullptr || !zqpde::validateInputForUTF8(login, filter)) return "UnknownUser";
    return std::string(zqp::Utf8Prefix(login, maxBytes));
}

// ---- document name ----------------------------------------------------------------------------

bool PTDUTextEditCtrlARK::InitializeCtrlFormat() {
    PrintTypePDEr15* panel = OwningPrintTypePanel(*this);
    const int32_t type = panel != nullptr ? panel->getPDEType() : 0;
    const bool utf8 = IsUTF8Printer(ppd_);
    // The mailbox document-name field uses the mailbox filter variants.
    const bool mailbox = GetControlTag() == MailBoxDocumentNameTag;
    const bool opsPdf = panel != nullptr && panel->getOPSPDFDriver();
    if (const NameFieldRow* row = EditionNameRow(edition::kDocumentNameRows, type, opsPdf))
        // A scope from the PPD carries no message: a refused character only beeps.
        return UseNameRow(*row, mailbox, opsPdf,
                          row->productType != kKanaProduct ? edition::kDocumentNameScopeAttribute : nullptr, nullptr);
    // Types 2 and 3 have their own tables. Type 5 with UTF-8 uses one filter for both mailbox and
    // plain fields. Every other type uses the default tables.
    switch (type) {
        case 2:
            textEditIniDataPtr = &documentNameIniDataDefault02;
            textEditFilterDataPtr = mailbox ? &mailBoxDocumentNameFilterDataDefault02 : &documentNameFilterDataDefault02;
            break;
        case 3:
            textEditIniDataPtr = &documentNameIniDataDefault03;
            if (utf8)
                textEditFilterDataPtr =
                    mailbox ? &mailBoxDocumentNameFilterDataDefault03UTF8 : &documentNameFilterDataDefault03UTF8;
            else
                textEditFilterDataPtr =
                    mailbox ? &mailBoxDocumentNameFilterDataDefault03 : &documentNameFilterDataDefault03;
            break;
        case 5:
            textEditIniDataPtr = &documentNameIniData;
            if (utf8) textEditFilterDataPtr = &documentNameFilterDataDefault04UTF8;
            else textEditFilterDataPtr = mailbox ? &mailBoxDocumentNameFilterData : &documentNameFilterData;
            break;
        default:
            textEditIniDataPtr = &documentNameIniData;
            if (utf8) textEditFilterDataPtr = mailbox ? &mailBoxDocumentNameFilterDataUTF8 : &documentNameFilterDataUTF8;
            else textEditFilterDataPtr = mailbox ? &mailBoxDocumentNameFilterData : &documentNameFilterData;
            break;
    }
    return AttachFormatter();
}

bool PTDUTextEditCtrlARK::InvalidateData() {
    if (!ToValidate()) return true;
    EndEditing();
    GetValueFromUI();
    // With edition rows, only CheckNameText runs, with no device-blank test.
    if (!edition::kDocumentNameRows.empty()) return CheckNameText(GetUIData() != nullptr ? GetUIData() : "");
    if (!IsUTF8Printer(ppd_)) return zqpde::TextEditCtrl::InvalidateData();
    const std::string text = GetUIData() != nullptr ? GetUIData() : "";
    return CheckUTF8Text(text);
}

std::string* PTDUTextEditCtrlARK::PanelText() {
    PrintTypePDEr15* panel = OwningPrintTypePanel(*this);
    return panel != nullptr ? &panel->getPrintTypeDocumentNameDataBlk() : nullptr;
}

// ---- pass codes --------------------------------------------------------------------------------

bool PTPassCodeTextEditCtrlARK::ConvertToPreferenceString(std::string& out) {
    std::string plain;
    // When conversion fails, out is left untouched and false is returned.
    if (!ConvertToTickectData(plain)) return false;
    // The stored preference holds the scrambled form, never the plain pass code.
    out = RememberedPassCode(plain);
    return true;
}

bool PTPassCodeTextEditCtrlARK::ConvertFromPreferenceString(const std::string& text) {
    // A remembered value that is not a scrambled pass code is forgotten.
    return zqpde::TextEditCtrl::ConvertFromPreferenceString(PassCodeFromRemembered(text).value_or(""));
}

std::optional<std::string> PrintTypeTextFromTicket(const zqp::PrintSettings* settings, const char* key) {
    std::string text;
    // Gives nullopt when settings or key are missing or the read fails.
    if (settings == nullptr || key == nullptr || settings->GetValue(key, text) != zqp::kNoErr) return std::nullopt;
    // An escaped value takes up to four bytes for each byte it stands for.
    if (text.size() > 4 * zqpde::kTicketTextMaxBytes) return std::nullopt;
    // After numstrtochar the text must fit the byte limit and be valid UTF-8. Example: with limit
    // M, a 4M-byte escaped value can pass the first test, while anything longer is refused before
    // conversion.
    zqpde::numstrtochar(text);
    if (text.size() > zqpde::kTicketTextMaxBytes || !zqp::IsValidUtf8(text)) return std::nullopt;
    return text;
}

bool PTPWTextEditCtrlARK::GetValueToPreset() {
    std::string text;
    // Returns false when no ticket text is read, leaving the field unchanged.
    if (!ReadTicketText(text)) return false;
    // Too long to be a scrambled pass code: the field is left empty.
    return ConvertFromPreferenceString(text.size() > zqpde::kTicketTextMaxBytes ? std::string() : text);
}

bool PTPWTextEditCtrlARK::InitializeCtrl(zqp::Bundle* bundle, ppd_file_t* ppd) {
    // The base result is returned even when the minimum lookups below find nothing.
    const bool ok = PTTextEditCtrlARK::InitializeCtrl(bundle, ppd);
    if (!kPPDMainKey.empty() && zqpde::CheckPPDKeyIsExist(ppd, kPPDMainKey.c_str())) {
        const int minimum = zqpde::GetPWMiniIntValueFromPPD(ppd, kPPDMainKey.c_str());
        // The PPD main key sets the minimum only when present with a non-negative value. The
        // edition attribute below can then override it.
        if (minimum >= 0) iMinPasscode = minimum;
    }
    iMinPasscode = PassCodeLimitFromAttribute(ppd, iMinPasscode);
    return ok;
}

bool PTPWTextEditCtrlARK::LengthInRange(size_t length) const {
    // The maximum falls back to 12 without ini data, and a negative minimum counts as 0. Example:
    // minimum 4 and maximum 12 accept lengths 4 to 12 and refuse 3.
    const size_t maximum = textEditIniDataPtr != nullptr ? textEditIniDataPtr->maxLength : 12;
    return length >= static_cast<size_t>(std::max(iMinPasscode, 0)) && length <= maximum;
}

bool PTPWTextEditCtrlARK::PreInvalidateData() {
    if (!ToValidate()) return true;
    EndEditing();
    GetValueFromUI();
    // A negative data size is clamped to 0 before the range check.
    if (!LengthInRange(static_cast<size_t>(std::max(ctrlDataSize, 0)))) {
        ShowInivalidCharErrMsg();
        return false;
    }
    return true;
}

bool PTPWTextEditCtrlARK::PreInvalidateDataOnCancel() {
    if (!ToValidate()) return true;
    // On cancel the length of the current text is checked, without any alert.
    return LengthInRange(zqpde::GetStringLength(GetText()));
}

bool PTPWTextEditCtrlARK::InvalidateData() {
    if (!ToValidate()) return true;
    // The length check runs first, and then each character is checked against the filter.
    if (!PreInvalidateData()) return false;
    const std::string text = GetUIData() != nullptr ? GetUIData() : "";
    if (!text.empty() && textEditFilterDataPtr != nullptr && !zqpde::validateInput(text, textEditFilterDataPtr)) {
        ShowInivalidCharErrMsg();
        return false;
    }
    return true;
}

bool PTPWTextEditCtrlARK::InvalidateDataOnPrintCommand() {
    if (!ToValidate()) return true;
    GetValueFromUI();
    const std::string text = GetUIData() != nullptr ? GetUIData() : "";
    const size_t maximum = textEditIniDataPtr != nullptr ? textEditIniDataPtr->maxLength : 12;
    const size_t width = zqpde::GetStringLength(text);
    // Refused characters or too much length come first, with the invalid-character message. A
    // too-short code is checked only after that.
    if ((!text.empty() && textEditFilterDataPtr != nullptr && !zqpde::validateInput(text, textEditFilterDataPtr)) ||
        width > maximum) {
        ShowInivalidCharErrMsg();
        // Such a pass code cannot reach the device: the job does not print.
        if (PrintTypePDEr15* panel = OwningPrintTypePanel(*this)) panel->setJobStatus(kJobMayNotPrint);
        return false;
    }
    if (width < static_cast<size_t>(std::max(iMinPasscode, 0))) {
        // Too short for the device: only the notice's OK (print as a normal
        // job) lets the job go; the plain message keeps it back.
        if (PrintTypePDEr15* panel = OwningPrintTypePanel(*this)) panel->setJobStatus(kJobMayNotPrint);
        ShowErrMsg();
        return false;
    }
    return true;
}

void PTPWTextEditCtrlARK::ShowInivalidCharErrMsg() {
    if (textEditFilterDataPtr == nullptr || textEditFilterDataPtr->errorMessageKey == nullptr) return;
    // The message's "[n]" is filled with iMinPasscode as stored.
    ShowErrMsg(FillNumber(Text(textEditFilterDataPtr->errorMessageKey), iMinPasscode));
}

void PTPWTextEditCtrlARK::ShowErrMsg() {
    PrintTypePDEr15* panel = OwningPrintTypePanel(*this);
    // A notice window is used only when the panel reports the PPD pass-code key and has a notice.
    // The job status is set before the modal run.
    if (panel != nullptr && panel->IsPPDkeyPassCodeExist()) {
        if (AboutWindow* notice = panel->getPassCodeAboutWndPtr()) {
            // Only the notice's OK lets the job print; a notice closed any
            // other way keeps it back.
            panel->setJobStatus(kJobMayNotPrint);
            notice->RunModel();
            return;
        }
    }
    // The message names the shortest pass code: fill it in, never show "[n]".
    if (textEditFilterDataPtr != nullptr && textEditFilterDataPtr->errorMessageKey != nullptr)
        ShowErrMsg(FillNumber(Text(textEditFilterDataPtr->errorMessageKey), std::max(iMinPasscode, 0)));
    else
        zqpde::TextEditCtrl::ShowErrMsg();
}

int32_t PTPWTextEditCtrlARK::GetSummaryText(zqpde::SummaryDictionary* dictionary, zqpde::SummaryOrder* order) {
    // Always returns 0. Unlike the base version, the value is masked whatever the value type is.
    if (dictionary == nullptr || order == nullptr || ctrlDataAccessInfoPtr == nullptr || !ToGetSummaryText()) return 0;
    std::string key = Text(summarytextRef.c_str());
    // A key with "[n]" needs the title label's minimum. With no label, or a negative minimum,
    // nothing is added.
    if (key.find("[n]") != std::string::npos) {
        zqpde::BasePrintPanel* window = GetParentPanel();
        auto* label = window != nullptr ? dynamic_cast<PTPWStaticTextEditControlARK*>(
                                              window->GetPanelControl(&SecurePrintTypePasscodeTitleTag))
                                        : nullptr;
        if (label == nullptr || label->getMiniPasscode() < 0) return 0;
        const size_t maximum = textEditIniDataPtr != nullptr ? textEditIniDataPtr->maxLength : 12;
        // Example: minimum 4 and maximum 12 turn "Pass code ([n])" into "Pass code (4 to 12)".
        const std::string range = std::to_string(label->getMiniPasscode()) + " to " + std::to_string(maximum);
        // Every "[n]" is replaced. The range has no "[n]" in it, so the loop ends.
        for (size_t at; (at = key.find("[n]")) != std::string::npos;) key.replace(at, 3, range);
    }
    std::string dots;
    for (size_t i = CharacterCount(GetText()); i > 0; --i) dots += kMiddleDot;
    (*dictionary)[key] = dots;
    order->push_back(key);
    return 0;
}

// The minimum is read like the pass-code field's, from the PPD main key and then the edition
// attribute, so the title and the field show the same number.
bool PTPWStaticTextEditControlARK::InitializeCtrl(zqp::Bundle* bundle, ppd_file_t* ppd) {
    zqpde::BaseControl::InitializeCtrl(bundle, ppd);
    if (!kPPDMainKey.empty() && zqpde::CheckPPDKeyIsExist(ppd, kPPDMainKey.c_str()))
        iMiniValue = zqpde::GetPWMiniIntValueFromPPD(ppd, kPPDMainKey.c_str());
    iMiniValue = PassCodeLimitFromAttribute(ppd, iMiniValue);
    InitializeTitle(bundle);
    return true;
}

bool PTPWStaticTextEditControlARK::InitializeTitle(zqp::Bundle* bundle) {
    if (bundle == nullptr || summarytextRef.empty()) return false;
    std::string text = Localized(bundle, summarytextRef.c_str());
    // "[n]" is filled only when the minimum is non-negative. Otherwise the localized title is
    // shown as is.
    if (iMiniValue >= 0) text = FillNumber(text, iMiniValue);
    if (zqp::TextField* l = Label()) l->setStringValue(text);
    return true;
}

// ---- mailbox -------------------------------------------------------------------------------------

bool PTMBNTextEditCtrlARK::InitializeCtrl(zqp::Bundle* bundle, ppd_file_t* ppd) {
    const bool ok = PTTextEditCtrlARK::InitializeCtrl(bundle, ppd);
    // Without a main key the maximum mailbox number keeps its earlier value.
    if (!kPPDMainKey.empty()) iMaxMailBoxNumber = zqpde::GetMBMaxNumberFromPPD(ppd, kPPDMainKey.c_str());
    return ok;
}

bool PTMBNTextEditCtrlARK::NumberValid(const std::string& text) const {
    // At most 3 bytes and a decimal value from 1 to iMaxMailBoxNumber. Example: with maximum 100,
    // "150" fails on range and "1000" fails on length.
    return text.size() <= 3 && zqpde::DecimalInt32(text, 1, iMaxMailBoxNumber).has_value();
}

bool PTMBNTextEditCtrlARK::PreInvalidateData() {
    if (!ToValidate()) return true;
    EndEditing();
    GetValueFromUI();
    if (!NumberValid(GetUIData() != nullptr ? GetUIData() : "")) {
        ShowInivalidCharErrMsg();
        return false;
    }
    return true;
}

bool PTMBNTextEditCtrlARK::PreInvalidateDataOnCancel() {
    if (!ToValidate()) return true;
    return NumberValid(GetText());
}

bool PTMBNTextEditCtrlARK::SetValueFromUIToControl() {
    // Returns false when the control has no data block.
    if (ctrlDataBlkPtr.empty()) return false;
    std::string text = GetUIData() != nullptr ? GetUIData() : "";
    // The UI text goes through filterHeadZero before it is stored.
    zqpde::filterHeadZero(text);
    return ConvertFromPreferenceString(text);
}

void PTMBNTextEditCtrlARK::ShowInivalidCharErrMsg() {
    if (textEditFilterDataPtr == nullptr || textEditFilterDataPtr->errorMessageKey == nullptr) return;
    // Filled with the maximum plus a space, e.g. "[n]" with 100 becomes "100 ".
    ShowErrMsg(FillNumber(Text(textEditFilterDataPtr->errorMessageKey), iMaxMailBoxNumber, " "));
}

bool PTMBNTextEditCtrlExtARK::PreInvalidateData() {
    if (!ToValidate()) return true;
    EndEditing();
    GetValueFromUI();
    const std::string text = GetUIData() != nullptr ? GetUIData() : "";
    // The extended mailbox field accepts any text of up to 20 bytes.
    if (text.size() > 20) {
        ShowErrMsg();
        return false;
    }
    return true;
}

// ---- document-name type ------------------------------------------------------------------------

void PTListCtrlExtARK::CreateControl(zqp::View* view, const zqpde::ListCtrlIniData* iniData,
                                     const zqpde::ConstrainInfo* constrain, const zqpde::AccessInfo* accessInfo,
                                     const zqp::PrefUser* usernamein, const int32_t* const* validation,
                                     const char* summaryInfo, const char* titleInfo) {
    zqpde::PopupControl::CreateControl(view, iniData, constrain, accessInfo, usernamein);
    // validation is a null-terminated array of tag pointers, walked in UIEventHandler.
    validateControlArray = validation;
    summarytextRef = summaryInfo != nullptr ? summaryInfo : "";
    titletextRef = titleInfo != nullptr ? titleInfo : "";
}

// Product types 2 and 4 default to 2; every other type defaults to 1.
int32_t DocumentNameTypeDefault(int32_t productType) { return productType == 2 || productType == 4 ? 2 : 1; }

bool PTListCtrlExtARK::InitializeCtrl(zqp::Bundle* bundle, ppd_file_t* ppd) {
    PrintTypePDEr15* panel = OwningPrintTypePanel(*this);
    // Without ini data, -1 is passed as the ini value.
    KeepIniValues(true, DocumentNameTypeDefault(panel != nullptr ? panel->getPDEType() : 0),
                  listctrlIniDataPtr != nullptr ? listctrlIniDataPtr->iniData : -1);
    return zqpde::PopupControl::InitializeCtrl(bundle, ppd);
}

bool PTListCtrlExtARK::UIEventHandler() {
    auto* view = dynamic_cast<zqp::PopUpButton*>(ControlPtr);
    const char* ui = GetValueFromUIDataBlk();
    // The stored value is 1-based and the index 0-based, so stored 2 with index 1 means no change
    // and no checks.
    if (view != nullptr && ui != nullptr && BlockInt(ui) != view->indexOfSelectedItem() + 1 &&
        validateControlArray != nullptr && ctrlParentPanelPtr != nullptr) {
        for (const int32_t* const* tag = validateControlArray; *tag != nullptr; ++tag) {
            zqpde::BaseControl* c = ctrlParentPanelPtr->GetPanelControl(*tag);
            // The first listed control that fails validation puts back the previous selection, and
            // the base handler is not called.
            if (c != nullptr && !c->InvalidateData()) {
                view->selectItemAtIndex(zqpde::ItemIndexOf(BlockInt(ui)));
                return false;
            }
        }
    }
    return zqpde::PopupControl::UIEventHandler();
}

bool PTListCtrlExtARK::SetControlValueToUI() {
    // Without data the list neither shows nor changes the panel's document-name type.
    PrintTypePDEr15* panel = ctrlDataAccessInfoPtr != nullptr ? OwningPrintTypePanel(*this) : nullptr;
    if (panel != nullptr && GetControlBlkPtr() != nullptr) {
        // A disabled list forces the panel's document-name type to 1 before it is shown.
        if (ControlPtr != nullptr && !ControlPtr->isEnabled()) panel->getPrintTypeDocumentListDataBlk() = 1;
        SetBlockInt(GetControlBlkPtr(), panel->getPrintTypeDocumentListDataBlk());
    }
    return zqpde::PopupControl::SetControlValueToUI();
}

bool PTListCtrlExtARK::SetValueFromUIToControl() {
    if (GetControlBlkPtr() == nullptr || GetValueFromUIDataBlk() == nullptr) return false;
    const int32_t v = BlockInt(GetValueFromUIDataBlk());
    SetBlockInt(GetControlBlkPtr(), v);
    // The control block is always updated, but the panel's type is updated only when the control
    // has access info.
    if (ctrlDataAccessInfoPtr == nullptr) return true;
    if (PrintTypePDEr15* panel = OwningPrintTypePanel(*this)) panel->getPrintTypeDocumentListDataBlk() = v;
    return true;
}

bool PTListCtrlExtARK::ToGetSummaryText() {
    // Summary is given only when the control is shown and not constrained. Access info is not
    // checked.
    return ctrlHideCount == 0 && ctrlConstrainCount == 0 && ControlPtr != nullptr && !ControlPtr->isHidden();
}

int32_t PTListCtrlExtARK::GetSummaryText(zqpde::SummaryDictionary* dictionary, zqpde::SummaryOrder* order) {
    if (!ToGetSummaryText()) return 0;
    PrintTypePDEr15* panel = OwningPrintTypePanel(*this);
    // An empty table from a missing panel makes PopupSummary use "Localizable".
    return PopupSummary(*this, PanelBundle(), panel != nullptr ? panel->TextTable() : std::string(), summarytextRef,
                        dictionary, order);
}


// ---- restore button ----------------------------------------------------------------------------

bool PTDefaultButtonARK::UIEventHandler() {
    if (ctrlParentPanelPtr != nullptr) {
        // Defaults go into the UI first, so the following store reads them into each control.
        // Swapping the two calls would store the old values.
        ctrlParentPanelPtr->SetDefaultValueToUI();
        ctrlParentPanelPtr->SetValueFromUIToControl();
    }
    return true;
}

}  // namespace zqacct
