/*
 * Builds the pop-up windows of the print features panel and the controls inside them: three
 * whole-number windows (a field paired with a stepper) and a separator page-list window.
 * CreateFeatureWindows loads the nib, then makes a window object for each window whose printer
 * option is in the PPD. Each number window is built from its row in kEditors; LinksOf gives the
 * field and stepper constraint lists that point at each other's tag. Typing goes through the
 * formatter's getObjectValue, which passes valid text to the field's OnRawKeyUp to update the UI
 * block and stepper; moving the stepper rewrites the field in DoControlUpdateConstrain.
 */
#include "features_number_windows.h"

#include <zqp/bundle.h>
#include <zqp/nib.h>
#include <zqp/print_settings.h>
#include <zqp/system.h>
#include <zqp/utf8.h>
#include <zqp/view.h>
#include <zqp/window.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

#include "features_controls.h"
#include "features_margin_windows.h"
#include "features_panel.h"
#include "features_trimmer_windows.h"
#include "features_trimmer_top_window.h"
#include "finishing_defaults.h"
#include "zqpde/input_filter.h"
#include "zqpde/ticket_value.h"

// String-literal concatenation joins this prefix to each ticket key below to make the full key.
#define NS "com.tavelle.qdm.printsettings."

namespace zqfeat {

namespace {

// The features panel that owns the window a control sits in.
PrintFeaturesPDEr15* PanelOf(zqpde::BasePrintPanel* window) {
    // Returns null if the control's window is not a PopupWinInPanel or its parent is not the
    // features panel.
    auto* w = dynamic_cast<zqpde::PopupWinInPanel*>(window);
    return w != nullptr ? dynamic_cast<PrintFeaturesPDEr15*>(w->GetParentWnd()) : nullptr;
}




}  // namespace

// Reads up to the first NUL or the block's end, whichever comes first, so a block with no
// terminator yields at most block.size() bytes; an empty block gives an empty string.
std::string BlockText(const std::vector<char>& block) {
    if (block.empty()) return {};
    return std::string(block.data(), strnlen(block.data(), block.size()));
}

// Zeroes the whole block, then copies the UTF-8 prefix of at most size-1 bytes, so the last byte
// always stays NUL. Example: a 4-byte block given "12345" holds "123\0". An empty block is left
// untouched.
void SetBlockText(std::vector<char>& block, const std::string& text) {
    if (block.empty()) return;
    std::fill(block.begin(), block.end(), 0);
    const std::string_view cut = zqp::Utf8Prefix(text, block.size() - 1);
    std::memcpy(block.data(), cut.data(), cut.size());
}

// Does nothing if bundle, panel or key is null. The key is looked up in the panel's string table,
// and fill, when set, may rewrite that text before it is shown.
void ShowFieldAlert(zqpde::BaseControl& control, zqp::Bundle* bundle, zqpde::BasePrintPanel* panel, const char* key,
                    zqp::AlertStyle style, const std::function<std::string(const std::string&)>& fill) {
    if (bundle == nullptr || panel == nullptr || key == nullptr) return;
    const std::string tableName = panel->StringTable();
    const std::string text = bundle->localizedString(key, zqp::kNoTranslation, tableName);
    zqp::Alert alert;
    alert.addButtonWithTitle(bundle->localizedString("Alert OK Btn", zqp::kNoTranslation, tableName));
    // The message line stays empty; the localized text goes into the informative text.
    alert.setMessageText("");
    alert.setInformativeText(fill ? fill(text) : text);
    alert.setInformativeKey(key);
    alert.setAlertStyle(style);
    alert.setIconFromFile(bundle->resourcePath() + "/AlertIcon.png");
    alert.runModal();
    // After the modal alert returns, focus goes back to the control's view so the user can keep
    // editing that field.
    if (zqp::View* v = control.GetControlPtr())
        if (zqp::Window* w = v->window()) w->makeFirstResponder(v);
}

// ---- steppers -----------------------------------------------------------------

bool PFInchMMLittleArrowControlARK::SetExternalValueToUI(const void* value, int32_t) {
    // Fails if value is null or the control's view is not a stepper. The size argument is ignored
    // and exactly four bytes are copied; memcpy avoids an unaligned read. lastValue keeps matching
    // what the stepper shows.
    auto* view = dynamic_cast<zqp::Stepper*>(ControlPtr);
    if (value == nullptr || view == nullptr) return false;
    int32_t v;
    std::memcpy(&v, value, sizeof v);
    view->setIntegerValue(v);
    lastValue = v;
    return true;
}

// Touches only the UI data block and the stepper, not the committed block, so typing moves the
// stepper without committing a value.
void PFInchMMLittleArrowControlARK::ShowValue(int32_t value) {
    if (!ctrlUIDataBlkPtr.empty()) SetBlockInt(ctrlUIDataBlkPtr.data(), value);
    SetExternalValueToUI(&value, sizeof value);
}

// Unlike ShowValue, also writes the committed block through GetControlBlkPtr.
void PFInchMMLittleArrowControlARK::TakePresetValue(int32_t value) {
    SetBlockInt(GetControlBlkPtr(), value);
    // The committed value is shown too, so the window opens with it.
    if (!ctrlUIDataBlkPtr.empty()) SetBlockInt(ctrlUIDataBlkPtr.data(), value);
    if (auto* s = dynamic_cast<zqp::Stepper*>(ControlPtr)) s->setIntegerValue(value);
    lastValue = value;
}

bool PFInchMMLittleArrowControlARK::GetValueToPreset() {
    // What the window shows is what is written again: a number outside the
    // stepper's range gives its default.
    const std::optional<int32_t> v = ReadTicketInteger(minimum_, maximum_);
    // With no usable ticket value, both blocks and the stepper are left as they were and false is
    // returned.
    if (!v) return false;
    TakePresetValue(*v);
    return true;
}

// When the stepper moves, the paired field is rewritten with the stepper's integer, cut to the
// field's maximum length. This is skipped when that length is zero or less, or when the paired
// control is not a number field.
int32_t PFNumInSeqLittleArrowControlARK::DoControlUpdateConstrain() {
    if (auto* field = dynamic_cast<PFNumInSeqTextEditCtrlARK*>(GetNumberEditFromLittleArrow())) {
        auto* view = dynamic_cast<zqp::Stepper*>(ControlPtr);
        if (view != nullptr && field->GetEditMaxLength() > 0)
            field->ShowText(field->CutToEditMaxLength(std::to_string(view->integerValue())));
    }
    return zqpde::LittleArray::DoControlUpdateConstrain();
}

// ---- formatter -------------------------------------------------------------------

PFNumInSeqTextEditFormatterARK::PFNumInSeqTextEditFormatterARK(const zqpde::TextEditFilterData* filter,
                                                               const zqcommon::InchMMValueRange* range,
                                                               uint32_t maxLength, zqpde::TextEditCtrl* field)
    : zqpde::TextEditFormatter(filter, maxLength), editValueRangeDataPtr(range), BrotherContrl(field) {}

// With no range attached, any text passes. Otherwise the text must be non-empty and its value must
// lie in [minimum, maximum].
bool PFNumInSeqTextEditFormatterARK::IsNumberValid(const std::string& text) {
    if (editValueRangeDataPtr == nullptr) return true;
    const int64_t v = DigitsValue(text, editValueRangeDataPtr->maximum);
    return !text.empty() && v >= editValueRangeDataPtr->minimum && v <= editValueRangeDataPtr->maximum;
}

// Always returns true and sets object to the typed string, so typing is never rejected here.
// Unchanged text returns early. Valid text is remembered in lastString; invalid text does not
// replace it.
bool PFNumInSeqTextEditFormatterARK::getObjectValue(std::string& object, const std::string& string, std::string*) {
    object = string;
    if (string == lastString) return true;
    std::string handed;
    if (IsNumberValid(string)) {
        lastString = string;
        // A longer text is handed over empty rather than cut to another number.
        if (string.size() <= kNumberHandOverMaxBytes) {
            handed = string;
            if (BrotherContrl != nullptr) BrotherContrl->OnRawKeyUp(handed.data());
        }
    }
    // What is being typed is not committed: only the UI text follows.
    if (auto* field = dynamic_cast<PFNumInSeqTextEditCtrlARK*>(BrotherContrl)) field->SetUIText(handed);
    return true;
}

// ---- whole-number fields ------------------------------------------------------------

bool PFNumInSeqTextEditCtrlARK::IsNumberValid(const std::string& text) {
    // Unlike the formatter's check, each byte must also pass the field's filter, which for these
    // editors allows only digits. Example: for the number-in-sequence editor, "0" and "255" fail
    // and "254" passes.
    if (!BytesPassFilter(text)) return false;
    const int64_t v = DigitsValue(text, inchMMEditValueRangeData.maximum);
    return !text.empty() && v >= inchMMEditValueRangeData.minimum && v <= inchMMEditValueRangeData.maximum;
}

// ctrlDataSize records the byte length actually stored, after any cut to the block, not the length
// of the text asked for.
void PFNumInSeqTextEditCtrlARK::SetUIText(const std::string& text) {
    if (ctrlUIDataBlkPtr.empty()) return;
    SetBlockText(ctrlUIDataBlkPtr, text);
    ctrlDataSize = static_cast<int32_t>(BlockText(ctrlUIDataBlkPtr).size());
}

// Keeps the display text, the text field view and the UI block in step.
void PFNumInSeqTextEditCtrlARK::ShowText(const std::string& text) {
    SetDisplayText(text);
    if (auto* field = dynamic_cast<zqp::TextField*>(ControlPtr)) field->setStringValue(text);
    SetUIText(text);
}

// The event is a NUL-terminated C string, as the formatter passes handed.data(); a null event is
// ignored. The UI block is updated first, then the paired stepper is moved to the text's value.
// Always returns 0.
int32_t PFNumInSeqTextEditCtrlARK::OnRawKeyUp(void* event) {
    const char* text = static_cast<const char*>(event);
    if (text == nullptr) return 0;
    SetUIText(text);
    if (auto* stepper = dynamic_cast<PFInchMMLittleArrowControlARK*>(GetLittleArrayForNumberEdit()))
        stepper->ShowValue(ValueOfText(text));
    DoControlUpdateConstrain();
    return 0;
}

// Rewrites the field from the stepper's current integer, so the field shows what the stepper
// holds. Returns whether a UI value is present.
bool PFNumInSeqTextEditCtrlARK::CorrectCtrlUI() {
    if (auto* stepper = dynamic_cast<zqpde::LittleArray*>(GetLittleArrayForNumberEdit())) {
        auto* view = dynamic_cast<zqp::Stepper*>(stepper->GetControlPtr());
        if (view != nullptr) {
            SetDisplayText(TextOfValue(view->integerValue()));
            if (auto* field = dynamic_cast<zqp::TextField*>(ControlPtr)) field->setStringValue(DisplayText());
        }
    }
    return GetValueFromUI() != nullptr;
}

int32_t PFNumInSeqTextEditCtrlARK::ValueOfText(const std::string& text) {
    // The 64-bit result is narrowed to int32_t.
    return static_cast<int32_t>(DigitsValue(text, inchMMEditValueRangeData.maximum));
}

std::string PFNumInSeqTextEditCtrlARK::TextOfValue(int32_t value) { return std::to_string(value); }

std::shared_ptr<zqp::Formatter> PFNumInSeqTextEditCtrlARK::CreateUnitFormatter() {
    // The formatter gets this field as its brother control, so getObjectValue can call back into
    // OnRawKeyUp and SetUIText.
    return std::make_shared<PFNumInSeqTextEditFormatterARK>(textEditFilterDataPtr, getRangeDataPtr(),
                                                            textEditIniDataPtr->maxLength, this);
}

bool PFNumInSeqTextEditCtrlARK::ToGetSummaryText() {
    PrintFeaturesPDEr15* panel = PanelOf(ctrlParentPanelPtr);
    // Summarised only when the panel reports number-in-sequence on and the field is not hidden
    // (hide count zero or less).
    return panel != nullptr && panel->IsNumberInSequence() && GetHideCount() <= 0;
}

bool PFOffsetStackingPagesTextEditCtrlARK::ToGetSummaryText() {
    PrintFeaturesPDEr15* panel = PanelOf(ctrlParentPanelPtr);
    // Mode 4 is the stored value of the offset pop-up's item index 3; see UIEventHandler.
    return panel != nullptr && panel->getOffsetStackingValue() == 4;
}

bool PFOffsetStackingUnitsTextEditCtrlARK::ToGetSummaryText() {
    PrintFeaturesPDEr15* panel = PanelOf(ctrlParentPanelPtr);
    // Mode 5 is the stored value of the pop-up's item index 4.
    return panel != nullptr && panel->getOffsetStackingValue() == 5;
}

// Always returns 0. The value comes from the text field view when there is one, else from GetText.
// Each call appends the title to order, so a repeated call adds a duplicate title there while the
// dictionary entry is overwritten.
int32_t PFNumInSeqTextEditCtrlARK::GetSummaryText(zqpde::SummaryDictionary* dictionary, zqpde::SummaryOrder* order) {
    if (dictionary == nullptr || order == nullptr || titletextRef.empty() || !ToGetSummaryText()) return 0;
    auto* field = dynamic_cast<zqp::TextField*>(ControlPtr);
    const std::string title = Localized(PanelBundle(), titletextRef.c_str());
    (*dictionary)[title] = field != nullptr ? field->stringValue() : GetText();
    order->push_back(title);
    return 0;
}

// ---- the separator page list -----------------------------------------------------

void PFSepTextEditCtrlARK::CreateControl(zqp::View* view, const zqpde::TextEditIniData* iniData,
                                         const zqpde::ConstrainInfo* constrain, const zqpde::AccessInfo* accessInfo,
                                         const zqp::PrefUser* usernamein, const zqpde::TextEditFilterData* filterData,
                                         const char* titleInfo, int32_t maxPages) {
    // The base class sets up the field first; then the title key and the page limit used by
    // IsPageInputValid are stored.
    zqpde::TextEditCtrl::CreateControl(view, iniData, constrain, accessInfo, usernamein, filterData);
    titletextRef = titleInfo != nullptr ? titleInfo : "";
    maxPageDefineNum = maxPages;
}

int32_t PFSepTextEditCtrlARK::IsPageInputValid(const std::string& text) const {
    // Returns a verdict code that Check compares with kSeparatorListValid and passes to
    // ShowErrMsg.
    return SeparatorPageListCheck(text, maxPageDefineNum);
}

bool PFSepTextEditCtrlARK::ToValidate() {
    // A missing, hidden or disabled field is not validated, and Check counts that as passing.
    if (ControlPtr == nullptr || ControlPtr->isHidden() || !ControlPtr->isEnabled()) return false;
    return GetValueFromUI() != nullptr;
}

// With no ini data, the check passes. Otherwise the text must be non-empty, its byte length must
// be within [minLength, maxLength] (1 to 99 here), and every byte must pass the filter.
bool PFSepTextEditCtrlARK::PreInvalidateData() {
    if (textEditIniDataPtr == nullptr) return true;
    const std::string text = GetUIData() != nullptr ? std::string(GetUIData()) : std::string();
    if (text.empty() || text.size() < textEditIniDataPtr->minLength || text.size() > textEditIniDataPtr->maxLength)
        return false;
    return textEditFilterDataPtr == nullptr || zqpde::validateInput(text, textEditFilterDataPtr);
}

bool PFSepTextEditCtrlARK::Check(bool alert) {
    if (!ToValidate()) return true;
    // The verdict starts as malformed, so text that fails the pre-check reports a malformed list
    // without the page check running.
    int32_t verdict = kSeparatorListMalformed;
    if (PreInvalidateData()) verdict = IsPageInputValid(GetUIData() != nullptr ? GetUIData() : "");
    if (verdict == kSeparatorListValid) return true;
    if (alert) ShowErrMsg(verdict);
    return false;
}

// The two entry points differ only in whether a failure shows the alert.
bool PFSepTextEditCtrlARK::InvalidateData() { return Check(true); }
bool PFSepTextEditCtrlARK::InvalidateDataAndReturnError() { return Check(false); }

// A zero ctrlDataSize means the UI text is empty, and the ticket then gets an empty string with no
// conversion.
bool PFSepTextEditCtrlARK::SetValueFromUIToControl() {
    if (ctrlDataBlkPtr.empty()) return false;
    const std::string typed = GetUIData() != nullptr ? std::string(GetUIData()) : std::string();
    SetBlockText(ctrlDataBlkPtr, ctrlDataSize != 0 ? SeparatorPagesForTicket(typed) : std::string());
    return true;
}

// Converts the ticket form to the screen form and writes it to the view, the UI block and
// ctrlDataSize, so all three agree.
bool PFSepTextEditCtrlARK::SetControlValueToUI() {
    if (ctrlDataBlkPtr.empty()) return false;
    const std::string shown = SeparatorPagesForScreen(BlockText(ctrlDataBlkPtr));
    if (zqp::TextField* f = Field()) f->setStringValue(shown);
    SetBlockText(ctrlUIDataBlkPtr, shown);
    ctrlDataSize = static_cast<int32_t>(shown.size());
    return true;
}

// The ticket text goes through numstrtochar in place before it is stored, then SetControlValueToUI
// shows it.
bool PFSepTextEditCtrlARK::GetValueToPreset() {
    std::string text;
    if (ctrlDataBlkPtr.empty() || !ReadTicketText(text)) return false;
    zqpde::numstrtochar(text);
    SetBlockText(ctrlDataBlkPtr, text);
    SetControlValueToUI();
    return true;
}

// Only an empty field fails when the window is cancelled; its content is not checked.
bool PFSepTextEditCtrlARK::PreInvalidateDataOnCancel() {
    if (textEditIniDataPtr == nullptr) return true;
    return !GetText().empty();
}

bool PFSepTextEditCtrlARK::InvalidateDataOnCancel() {
    if (!ToValidate() || PreInvalidateDataOnCancel()) return true;
    ShowErrMsg(kSeparatorListMalformed);
    return false;
}

bool PFSepTextEditCtrlARK::SetValueToPreference() {
    // A hidden field leaves the preferences unchanged and still reports success.
    if (ControlPtr != nullptr && ControlPtr->isHidden()) return true;
    return zqpde::TextEditCtrl::SetValueToPreference();
}

int32_t PFSepTextEditCtrlARK::GetSummaryText(zqpde::SummaryDictionary* dictionary, zqpde::SummaryOrder* order) {
    if (dictionary == nullptr || order == nullptr || titletextRef.empty()) return 0;
    // Only a text-valued field is summarised, and only while the panel's separator setting is on.
    if (ctrlDataAccessInfoPtr == nullptr || ctrlDataAccessInfoPtr->valueType != zqpde::kValueTypeText) return 0;
    PrintFeaturesPDEr15* panel = PanelOf(ctrlParentPanelPtr);
    if (panel == nullptr || panel->IsSeparatorOff()) return 0;
    const std::string title = Localized(PanelBundle(), titletextRef.c_str());
    (*dictionary)[title] = GetText();
    order->push_back(title);
    return 0;
}

void PFSepTextEditCtrlARK::ShowErrMsg() { ShowErrMsg(kSeparatorListMalformed); }

// Nothing is shown unless the filter has an error key. That key is only checked for presence: the
// verdict picks the alert text, Message22d for too many pages and Message22c for anything else.
void PFSepTextEditCtrlARK::ShowErrMsg(int32_t which) {
    if (textEditFilterDataPtr == nullptr || textEditFilterDataPtr->errorMessageKey == nullptr) return;
    ShowFieldAlert(*this, PanelBundle(), ctrlParentPanelPtr,
                   which == kSeparatorListTooMany ? "Message22d" : "Message22c", zqp::AlertStyle::kInformational);
}

// ---- windows ---------------------------------------------------------------------

int32_t PFFeatureWndARK::ActivateWindow() {
    // The window is marked active and loaded with the current values before it runs modally.
    // Returns 0 whether or not there is a window.
    zqp::Window* w = GetWindowRef();
    if (w == nullptr) return 0;
    ChangeActivedStatus(true);
    SetCurrentValueToUI();
    zqp::Application::Shared().runModalForWindow(*w);
    return 0;
}

namespace {

// A filter set written as a count of character ranges followed by the ranges: digits only here,
// and space, comma and digits for the page list.
#define DIGITS {1, {{'0', '9'}}}
#define PAGE_LIST {3, {{' ', ' '}, {',', ','}, {'0', '9'}}}

// One whole-number editor: its tables and its keys.
struct NumberEditor {
    // The table row that names the window and the tags of its label, field, stepper and buttons.
    NumberWindowTable window;
    zqpde::TextEditIniData ini;
    zqpde::TextEditFilterData filter;
    zqcommon::InchMMValueRange range;
    zqpde::LittleArrayIniData stepper;
    zqpde::AccessInfo fieldAccess;
    zqpde::AccessInfo stepperAccess;
    const char* summaryKey;
    // LinksOf stores pointers to these two tags, so the array must keep static storage.
    int32_t tags[2];  // field, stepper: what the update lists point at
};

// Short aliases for the value types used in the access entries below.
constexpr uint32_t kText = zqpde::kValueTypeText;
constexpr uint32_t kNumber = zqpde::kValueTypeNumber;

// An editor from what sets it apart: its window, its default (the text and
// the stepper's value), the field's widest text, the range, the alert and
// the keys; the field takes digits only and the stepper moves in the range.
constexpr NumberEditor Editor(const NumberWindowTable& window, const char* defaultText, int32_t defaultValue,
                              uint32_t maxLength, zqcommon::InchMMValueRange range, const char* alertKey,
                              const char* fieldKey, const char* stepperKey, const char* summaryKey) {
    // Field ini: no title, the default text, length 1 to maxLength. The field takes text and the
    // stepper takes numbers. The stepper's default is defaultValue and its bounds are the editor's
    // range.
    return {window,
            {nullptr, defaultText, 1, maxLength},
            {DIGITS, DIGITS, alertKey},
            range,
            {0, defaultValue, 0, range.minimum, range.maximum, 1},
            {kText, kText, fieldKey, nullptr},
            {kNumber, kNumber, stepperKey, nullptr},
            summaryKey,
            {window.fieldTag, window.stepperTag}};
}

// Indexed by NumberWindowKind cast to size_t, so the rows must follow the enum's order. Each
// maxLength equals the digit count of its maximum: 3 for 254, 5 for 65000, 4 for 9999.
constexpr NumberEditor kEditors[] = {
    Editor({"PFNumInSequenceWnd", "Number In Sequence Window", 611, "Number In Sequence Static Text", 612, 613, 617,
            616, 615, 614, "NumberInSequence.htm"},
           kNumInSequenceDefaultText, kNumInSequenceDefault, 3, {1, 254}, "Message22k",
           NS "NumInSequenceTextEditTicket", NS "NumInSequenceLArrowTicket", "Number In Sequence Text"),
    Editor({"PFOffsetStackingPagesWnd", "Offset Per Page Window", 601, "Offset Stacking Pages Static Text", 602, 603,
            604, 605, 606, 607, "PageOffset.htm"},
           kOffsetPagesDefaultText, kOffsetPagesDefault, 5, {2, 65000}, "Message22l",
           NS "OffsetStackingPagesTextEditTicket", NS "OffsetStackingPagesLArrowTicket", "Offset Stacking Pages Text"),
    Editor({"PFOffsetStackingUnitsWnd", "Offset Per Copy Window", 701, "Offset Stacking Copies Static Text", 702, 703,
            704, 705, 706, 707, "PageOffset.htm"},
           kOffsetCopiesDefaultText, kOffsetCopiesDefault, 4, {2, 9999}, "Message22m",
           NS "OffsetStackingUnitsTextEditTicket", NS "OffsetStackingUnitsLArrowTicket", "Offset Stacking Copies Text"),
};

// The field's update list names its stepper; the stepper's names its field.
struct EditorLinks {
    const int32_t* fieldList[2];
    const int32_t* stepperList[2];
    zqpde::ConstrainTagList fieldLists[1];
    zqpde::ConstrainTagList stepperLists[1];
    zqpde::ConstrainInfo field;
    zqpde::ConstrainInfo stepper;
    int32_t validate[2];
};

// Built on first call into static storage, so the ConstrainInfo pointers handed to controls stay
// valid for the program's life. The index must be a row of kEditors.
EditorLinks& LinksOf(size_t i) {
    static EditorLinks links[std::size(kEditors)];
    static bool made = false;
    if (!made) {
        for (size_t k = 0; k < std::size(kEditors); ++k) {
            EditorLinks& l = links[k];
            l.fieldList[0] = &kEditors[k].tags[1];
            l.fieldList[1] = nullptr;
            l.stepperList[0] = &kEditors[k].tags[0];
            l.stepperList[1] = nullptr;
            l.fieldLists[0] = l.fieldList;
            l.stepperLists[0] = l.stepperList;
            l.field = {{}, {}, zqpde::ConstrainListsOf(l.fieldLists)};
            l.stepper = {{}, {}, zqpde::ConstrainListsOf(l.stepperLists)};
            // The stepper's validate list names the field's tag and is ended by 0.
            l.validate[0] = kEditors[k].tags[0];
            l.validate[1] = 0;
        }
        made = true;
    }
    return links[i];
}

// No title, an empty default, and 1 to 99 bytes, which PreInvalidateData enforces.
const zqpde::TextEditIniData kSepPageIniData = {nullptr, "", 1, 99};
const zqpde::TextEditFilterData kSepPageFilterData = {PAGE_LIST, PAGE_LIST, "Message22c"};
const zqpde::AccessInfo kSepPageTextEditAccessInfo = {kText, kText, NS "SeparatorPageTicket", nullptr};
const int32_t kSeparatorPopUpTag = tags::kSeparatorList;
// A null-terminated list naming the separator pop-up tag, given to the separator window's cancel
// button.
const int32_t* const kSeparatorCancelDefaults[] = {&kSeparatorPopUpTag, nullptr};
// The page limit passed to SeparatorPageListCheck through maxPageDefineNum.
constexpr int32_t kMaxSeparatorPages = 20;

#undef DIGITS
#undef PAGE_LIST

template <class Window>
auto Adder(Window& window) {
    zqp::Window* w = window.GetWindowRef();
    return [w](int32_t tag) { return w != nullptr ? w->viewWithTag(tag) : nullptr; };
}

void AddLabel(zqpde::BasePrintPanel& window, zqp::View* view, const char* key) {
    // A static label showing the localized key; it has no ini, constraint, access or filter data.
    auto c = std::make_unique<zqpde::StaticTextEditControl>();
    c->CreateControl(view, nullptr, nullptr, nullptr, nullptr, nullptr, key);
    window.AddNewControl(std::move(c));
}


}  // namespace

// A caller may pass its own cancel button subclass; a null one gets the default class.
// cancelDefaults goes only to the cancel button.
void AddWindowButtons(zqpde::BasePrintPanel& window, zqp::View* ok, zqp::View* cancel, zqp::View* defaults,
                      zqp::View* help, const char* helpPage, const int32_t* const* cancelDefaults,
                      std::unique_ptr<PFWndCancelButtonARK> cancelButton) {
    window.AddNewControl(std::make_unique<PFWndOKButtonARK>(ok, "OK Button Title"));
    if (cancelButton == nullptr) cancelButton = std::make_unique<PFWndCancelButtonARK>();
    cancelButton->CreateControl(cancel, "Cancel Button Title", cancelDefaults);
    window.AddNewControl(std::move(cancelButton));
    window.AddNewControl(std::make_unique<PFWndRestoreDefaultButtonARK>(defaults, "Default Button Title"));
    auto h = std::make_unique<PHelpButtonARK>();
    h->CreateControl(help, helpPage);
    window.AddNewControl(std::move(h));
}

const NumberWindowTable& NumberWindowTableOf(NumberWindowKind kind) {
    // Uses the same kind-to-row indexing as kEditors, so kind must be one of its three values.
    return kEditors[static_cast<size_t>(kind)].window;
}

PFNumberWndARK::PFNumberWndARK(zqp::Window* window, NumberWindowKind kind)
    : PFFeatureWndARK(window, kEditors[static_cast<size_t>(kind)].window.titleKey), kind_(kind) {
    const size_t i = static_cast<size_t>(kind);
    const NumberEditor& e = kEditors[i];
    EditorLinks& links = LinksOf(i);
    auto view = Adder(*this);
    AddLabel(*this, view(e.window.labelTag), e.window.labelKey);

    std::unique_ptr<PFNumInSeqTextEditCtrlARK> field;
    // The subclass only decides when the field is summarised, tied to the panel's settings for
    // that kind.
    if (kind == NumberWindowKind::kOffsetStackingPages)
        field = std::make_unique<PFOffsetStackingPagesTextEditCtrlARK>();
    else if (kind == NumberWindowKind::kOffsetStackingUnits)
        field = std::make_unique<PFOffsetStackingUnitsTextEditCtrlARK>();
    else
        field = std::make_unique<PFNumInSeqTextEditCtrlARK>();
    // The range is passed too, for the field's own IsNumberValid check.
    field->CreateControl(view(e.window.fieldTag), &e.ini, &links.field, &e.fieldAccess, nullptr, &e.filter,
                         e.summaryKey, &e.range);
    field_ = AddNewControl(std::move(field));

    auto stepper = std::make_unique<PFNumInSeqLittleArrowControlARK>();
    stepper->CreateControl(view(e.window.stepperTag), &e.stepper, &links.stepper, &e.stepperAccess, nullptr, nullptr,
                           links.validate);
    stepper_ = AddNewControl(std::move(stepper));

    // No cancel defaults list and the default cancel button.
    AddWindowButtons(*this, view(e.window.okTag), view(e.window.cancelTag), view(e.window.defaultTag),
                     view(e.window.helpTag), e.window.helpPage, nullptr);
}

// The separator field gets no constraint info, since it has no paired stepper.
PFSeparatorWndARK::PFSeparatorWndARK(zqp::Window* window) : PFFeatureWndARK(window, "Separator Window Title String") {
    auto view = Adder(*this);
    AddLabel(*this, view(kLabel), "Separator Page Statics Text");
    auto field = std::make_unique<PFSepTextEditCtrlARK>();
    field->CreateControl(view(kField), &kSepPageIniData, nullptr, &kSepPageTextEditAccessInfo, nullptr,
                         &kSepPageFilterData, "Separator Location Title", kMaxSeparatorPages);
    field_ = AddNewControl(std::move(field));
    AddLabel(*this, view(kSideLabel), "Separator Location Side Title");
    AddWindowButtons(*this, view(kOK), view(kCancel), view(kDefault), view(kHelp), "SpecifyPosition.htm",
                     kSeparatorCancelDefaults);
}

// ---- the offset-stacking pop-up ---------------------------------------------------

bool PFOffsetStackingListCtrlARK::UIEventHandler() {
    // Item indices start at 0 and stored values at 1, so item + 1 is compared with the UI block.
    // Only a change to item 3 or 4 opens a window before the base handler runs. Example: picking
    // item 4 while the block holds 4 opens the per-copy window.
    auto* popUp = dynamic_cast<zqp::PopUpButton*>(ControlPtr);
    const int32_t item = popUp != nullptr ? popUp->indexOfSelectedItem() : -1;
    if (item + 1 != BlockInt(GetValueFromUIDataBlk()) && (item == 3 || item == 4)) {
        auto* panel = dynamic_cast<PrintFeaturesPDEr15*>(ctrlParentPanelPtr);
        const FeatureWindow which = item == 4 ? FeatureWindow::kOffsetStackingUnits : FeatureWindow::kOffsetStackingPages;
        // The window opens on the choice, which is not stored yet.
        auto it = panel != nullptr ? panel->FeatureWindowOf(which) : nullptr;
        if (it != nullptr) it->ActivateWindow();
    }
    return PFOwnKeyListARK::UIEventHandler();
}

// ---- the panel's windows -----------------------------------------------------------

void PrintFeaturesPDEr15::CreateFeatureWindows(zqp::Bundle* bundle, ppd_file_t* ppd) {
    // Runs at most once per panel: once any window exists, later calls return. A null bundle or
    // PPD also makes no windows.
    if (!featureWindows_.empty() || bundle == nullptr || ppd == nullptr) return;
    struct Wanted {
        FeatureWindow role;
        const char* option;
        const char* outlet;
    };
    // Both offset windows depend on one option and both trimmer windows on another, so each pair
    // is made together or not at all.
    const Wanted wanted[] = {
        {FeatureWindow::kSeparator, "ZQIntSheet", kSeparatorWindowOutlet},
        {FeatureWindow::kNumInSeq, "ZQTabNumberInSequence",
         NumberWindowTableOf(NumberWindowKind::kNumInSequence).outlet},
        {FeatureWindow::kOffsetStackingPages, "ZQJog",
         NumberWindowTableOf(NumberWindowKind::kOffsetStackingPages).outlet},
        {FeatureWindow::kOffsetStackingUnits, "ZQJog",
         NumberWindowTableOf(NumberWindowKind::kOffsetStackingUnits).outlet},
        {FeatureWindow::kTabMargin, "ZQTabMarginShiftEx", MarginWindowOutlet(MarginWindowKind::kTab)},
        // The booklet window comes with the panel's booklet margin switch.
        {FeatureWindow::kBookletMargin, nullptr, MarginWindowOutlet(MarginWindowKind::kBooklet)},
        {FeatureWindow::kTrimmer, "ZQTrimming", kTrimmerWindowOutlet},
        {FeatureWindow::kTrimmerTopLower, "ZQTrimming", kTrimmerTopLowerWindowOutlet},
    };
    std::map<std::string, zqp::Window*> windows;
    zqp::Outlets outlets;
    // Each outlet is bound to a map slot that operator[] creates as null. The bound references
    // stay valid because std::map does not move its elements on insertion.
    for (const Wanted& w : wanted) outlets.bind(w.outlet, windows[w.outlet]);
    std::string error;
    // If the nib fails to load, the error is logged and no window is made, so the next call tries
    // again.
    if (!zqp::LoadNib(*bundle, kFeatureWindowsNib, outlets, windowNibObjs_, &error)) {
        zqp::Log("PrintFeaturesPDE : %s", error.c_str());
        return;
    }
    for (const Wanted& w : wanted) {
        zqp::Window* window = windows[w.outlet];
        if (window == nullptr) continue;
        // A window is skipped if the nib gave none, if its option is not in the PPD, or, for the
        // booklet margin window, if the panel has no booklet margin check box.
        if (w.option != nullptr ? ppdFindOption(ppd, w.option) == nullptr : pfBookletMarginCheckBoxPtr == nullptr)
            continue;
        std::unique_ptr<zqpde::PopupWinInPanel> made;
        if (w.role == FeatureWindow::kSeparator)
            made = std::make_unique<PFSeparatorWndARK>(window);
        else if (w.role == FeatureWindow::kNumInSeq)
            made = std::make_unique<PFNumberWndARK>(window, NumberWindowKind::kNumInSequence);
        else if (w.role == FeatureWindow::kTabMargin)
            made = std::make_unique<PFMarginWndARK>(window, MarginWindowKind::kTab);
        else if (w.role == FeatureWindow::kBookletMargin)
            made = std::make_unique<PFMarginWndARK>(window, MarginWindowKind::kBooklet);
        else if (w.role == FeatureWindow::kTrimmer)
            made = std::make_unique<PFTrimmerWndARK>(window, ppd, GetCurrentPDECallbackObj());
        else if (w.role == FeatureWindow::kTrimmerTopLower)
            made = std::make_unique<PFTrimmerTopLowerWndARK>(window);
        else if (w.role == FeatureWindow::kOffsetStackingPages)
            made = std::make_unique<PFNumberWndARK>(window, NumberWindowKind::kOffsetStackingPages);
        else
            made = std::make_unique<PFNumberWndARK>(window, NumberWindowKind::kOffsetStackingUnits);
        // The raw pointer stays valid after the move, because moving the unique_ptr does not move
        // the window object.
        RunTimeAddNewWindow(made.get());
        featureWindows_[w.role] = std::move(made);
    }
}

zqpde::BasePrintPanel* PrintFeaturesPDEr15::GetFeatureWindow(FeatureWindow which) {
    // Either offset role is replaced by the pop-up's current mode: 4 gives the per-page window, 5
    // the per-copy window, and any other mode gives null.
    if (which == FeatureWindow::kOffsetStackingPages || which == FeatureWindow::kOffsetStackingUnits) {
        // The setup button opens the window of the pop-up's mode.
        const int32_t mode = getOffsetStackingValue();
        if (mode == 4)
            which = FeatureWindow::kOffsetStackingPages;
        else if (mode == 5)
            which = FeatureWindow::kOffsetStackingUnits;
        else
            return nullptr;
    }
    if (which == FeatureWindow::kTrimmer || which == FeatureWindow::kTrimmerTopLower) {
        // A trimmer switch opens the single cut; the trimmer list its
        // second item the single cut, its third the three edges.
        ppd_file_t* ppd = GetCurrentPPD();
        ppd_option_t* option = ppd != nullptr ? ppdFindOption(ppd, "ZQTrimming") : nullptr;
        if (option == nullptr) return nullptr;
        // A boolean trimming option always opens the single-cut window. A pick-one option opens it
        // for list value 2 and the three-edge window for 3; any other value, or a PPD without the
        // option, gives null.
        if (option->ui == PPD_UI_BOOLEAN)
            which = FeatureWindow::kTrimmer;
        else if (option->ui == PPD_UI_PICKONE && getTrimmerListValue() == 2)
            which = FeatureWindow::kTrimmer;
        else if (option->ui == PPD_UI_PICKONE && getTrimmerListValue() == 3)
            which = FeatureWindow::kTrimmerTopLower;
        else
            return nullptr;
    }
    return FeatureWindowOf(which);
}

zqpde::PopupWinInPanel* PrintFeaturesPDEr15::FeatureWindowOf(FeatureWindow which) const {
    // Gives null for any role whose window CreateFeatureWindows did not make.
    auto it = featureWindows_.find(which);
    return it != featureWindows_.end() ? it->second.get() : nullptr;
}

}  // namespace zqfeat
