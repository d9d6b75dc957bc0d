/*
 * Runs the trimmer dialog, where the user sets a finished width in millimetres or inches while the
 * ticket stores a trim, which is that width subtracted from a value derived from the sheet's long
 * edge. The window reads the sheet from the print settings, page format and PPD, derives width
 * limits from the long edge, and builds a field and a stepper for each unit, two unit radios,
 * range labels and the dialog buttons. The tag lists below wire these views together. Typing in a
 * field moves its stepper and rewrites the hidden field of the other unit. Each activation rereads
 * the sheet, reinitialises every control, snapshots values for Cancel and runs the window modally.
 * Writing the ticket clamps every stored trim into the current sheet's range.
 */
#include "features_trimmer_windows.h"

#include <zqp/bundle.h>
#include <zqp/host.h>
#include <zqp/print_session.h>
#include <zqp/print_settings.h>
#include <zqp/system.h>
#include <zqp/view.h>
#include <zqp/window.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "features_panel.h"
#include "finishing_defaults.h"
#include "zqpde/app_resources.h"
#include "zqpde/input_filter.h"
#include "zqpde/number_text.h"
#include "zqpde/settings_access.h"

// Every ticket key below is this prefix joined by string-literal concatenation.
#define NS "com.tavelle.qdm.printsettings."

namespace zqfeat {

namespace {

// Tags of the window's views.
enum : int32_t {
    // These must match the tags set on the views in the window's layout, since every control is
    // found through viewWithTag.
    kInchLabelTag = 8001,
    kInchSideTag = 8002,
    kInchEditTag = 8003,
    kInchStepTag = 8004,
    kInchRadioTag = 8005,
    kMMLabelTag = 8006,
    kMMSideTag = 8007,
    kMMEditTag = 8008,
    kMMStepTag = 8009,
    kMMRadioTag = 8010,
    kOKTag = 8011,
    kCancelTag = 8012,
    kDefaultTag = 8013,
    kHelpTag = 8014,
};

constexpr uint32_t kText = zqpde::kValueTypeText;
constexpr uint32_t kNumber = zqpde::kValueTypeNumber;

// The default trims: 8.0 mm, 0.31 in.
constexpr const char* kMMDefaultText = kTrimDefaultTextMM[static_cast<int32_t>(TrimmerKind::kWidth)];
// Each unit has its own default text, but the code below derives the inch default from the
// millimetre one, so the inch text only seeds the inch field's ini data.
constexpr const char* kInchDefaultText = kTrimDefaultTextInches[static_cast<int32_t>(TrimmerKind::kWidth)];
// These are templates: the window copies them into its members and overrides the limits per sheet,
// so the controls never point at these constants.
const zqpde::TextEditIniData TrimmerMMIniData = {nullptr, kMMDefaultText, 1, 5};
const zqpde::TextEditIniData TrimmerInchIniData = {nullptr, kInchDefaultText, 1, 4};
// These ranges are placeholders: UpdateTrimmerIniDate replaces them with the limits for the
// current long edge.
const zqcommon::InchMMValueRange TrimmerMMEditValueRangeData = {0, 9999};
const zqcommon::InchMMValueRange TrimmerInchEditValueRangeData = {0, 99};
const zqpde::LittleArrayIniData TrimmerLittleArrowMMIniData = {0, TrimmerDefaultTrimMM(TrimmerKind::kWidth), 0, 0,
                                                               9999, 1};
const zqpde::LittleArrayIniData TrimmerLittleArrowInchIniData = {0, TrimmerDefaultTrimInches(TrimmerKind::kWidth), 0,
                                                                 0, 99, 1};
// Both units accept only digits and the decimal point, and report bad input through the same
// message key; the inch filter is a copy of this one.
const zqpde::TextEditFilterData TrimmerMMFilterData = {{2, {{'.', '.'}, {'0', '9'}}}, {2, {{'.', '.'}, {'0', '9'}}},
                                                       "Message51"};
const zqpde::TextEditFilterData TrimmerInchFilterData = TrimmerMMFilterData;
const zqpde::RadioButtonIniData trimmerinchesRdioIniData = {0, 0, -1, "Trimmer Inches Radio Button Title",
                                                            "Trimmer Summary for Inches Radio Button Title"};
const zqpde::RadioButtonIniData trimmerMMRdioIniData = {1, 1, -1, "Trimmer MM Radio Button Title",
                                                        "Trimmer Summary for MM Radio Button Title"};

// Fields store their trim as ticket text and steppers store theirs as a ticket number, under
// separate keys per unit.
const zqpde::AccessInfo TrimmerMMTextEditAccessInfo = {kText, kText, NS "TrimmerMMTextEditTicket", nullptr};
const zqpde::AccessInfo TrimmerInchTextEditAccessInfo = {kText, kText, NS "TrimmerInchesTextEditTicket", nullptr};
const zqpde::AccessInfo TrimmerLittleArrayMMAccessInfo = {kNumber, kNumber, NS "TrimmerMMShiftTicket", nullptr};
const zqpde::AccessInfo TrimmerLittleArrayInchAccessInfo = {kNumber, kNumber, NS "TrimmerInchesShiftTicket",
                                                            nullptr};
const zqpde::AccessInfo TrimmerInchRadioAccessInfo = {kNumber, kNumber, NS "TrimmerInchesRadioTicket", nullptr};
const zqpde::AccessInfo TrimmerMMRadioAccessInfo = {kNumber, kNumber, NS "TrimmerMMRadioTicket", nullptr};
// Written by the window and the millimetre stepper directly, not through any control's access
// info.
constexpr const char* kCuttingSizeKey = NS "TrimmerMMCuttingSizeTicket";
constexpr const char* kSheetSizeKey = NS "TrimmerSheetSizeTicket";

// Both fields use this key as the summary title, so only the visible one adds an entry.
constexpr const char* kTitleKey = "Trimmer Text";
constexpr const char* kMMSideKey = "Trimmer MM Side Static Text";
constexpr const char* kInchSideKey = "Trimmer Inches Side Static Text";
// What the ticket's number texts may hold (a 6-byte block with its end).
constexpr size_t kTicketNumberMaxBytes = 5;

// A field updates its stepper, then its sister in the other unit; a stepper
// updates its field. While a radio is off its unit's views are hidden.
const int32_t kTags[] = {kMMStepTag, kInchEditTag, kInchStepTag, kMMEditTag, kMMRadioTag, kInchRadioTag,
                         kInchLabelTag, kInchSideTag, kMMLabelTag, kMMSideTag};
// Each list holds pointers into kTags and ends with nullptr, so reordering kTags silently rewires
// every list below.
const int32_t* const TrimmerNumberMMEditList[] = {&kTags[0], &kTags[1], nullptr};
const int32_t* const TrimmerNumberInchEditList[] = {&kTags[2], &kTags[3], nullptr};
const int32_t* const TrimmerLittleArrayMMList[] = {&kTags[3], nullptr};
const int32_t* const TrimmerLittleArrayInchList[] = {&kTags[1], nullptr};
// Each unit radio's update list names the other unit's radio.
const int32_t* const kToMM[] = {&kTags[4], nullptr};
const int32_t* const kToInch[] = {&kTags[5], nullptr};
// A unit's edit, stepper, range label and side label hide and show together.
const int32_t* const kInchViews[] = {&kTags[1], &kTags[2], &kTags[6], &kTags[7], nullptr};
const int32_t* const kMMViews[] = {&kTags[3], &kTags[0], &kTags[8], &kTags[9], nullptr};
const zqpde::ConstrainTagList kMMEditLists[] = {TrimmerNumberMMEditList};
const zqpde::ConstrainTagList kInchEditLists[] = {TrimmerNumberInchEditList};
const zqpde::ConstrainTagList kMMStepLists[] = {TrimmerLittleArrayMMList};
const zqpde::ConstrainTagList kInchStepLists[] = {TrimmerLittleArrayInchList};
const zqpde::ConstrainTagList kInchHide[] = {kInchViews};
const zqpde::ConstrainTagList kMMHide[] = {kMMViews};
const zqpde::ConstrainTagList kInchRadioUpdate[] = {kToMM, kToMM};
const zqpde::ConstrainTagList kMMRadioUpdate[] = {kToInch, kToInch};
// Plain edits and steppers have only update lists; only the radios also have hide lists.
const zqpde::ConstrainInfo TrimmerNumberMMEditCnstrnInfo = {{}, {}, zqpde::ConstrainListsOf(kMMEditLists)};
const zqpde::ConstrainInfo TrimmerNumberInchEditCnstrnInfo = {{}, {}, zqpde::ConstrainListsOf(kInchEditLists)};
const zqpde::ConstrainInfo TrimmerLittleArrayMMCnstrnInfo = {{}, {}, zqpde::ConstrainListsOf(kMMStepLists)};
const zqpde::ConstrainInfo TrimmerLittleArrayInchCnstrnInfo = {{}, {}, zqpde::ConstrainListsOf(kInchStepLists)};
const zqpde::ConstrainInfo kInchRadioCnstrnInfo = {
    {}, zqpde::ConstrainListsOf(kInchHide), zqpde::ConstrainListsOf(kInchRadioUpdate)};
const zqpde::ConstrainInfo kMMRadioCnstrnInfo = {
    {}, zqpde::ConstrainListsOf(kMMHide), zqpde::ConstrainListsOf(kMMRadioUpdate)};
// Zero-terminated tag lists: a stepper, or the radio for the other unit, validates this unit's
// field before it acts.
const int32_t TrimmerLittleArrayMMVlidateArray[] = {kMMEditTag, 0};
const int32_t TrimmerLittleArrayInchVlidateArray[] = {kInchEditTag, 0};

// Millimetre values are formatted as tenths and inch values as hundredths, the scales used for
// every number in this file.
std::string TextOf(TrimmerUnit unit, int32_t v) {
    return unit == TrimmerUnit::kMillimetre ? TenthsText(v) : HundredthsText(v);
}


// Yields empty text when there is no control or its view is not a text field, which callers then
// fail to parse.
std::string ViewText(zqpde::BaseControl* c) {
    auto* f = c != nullptr ? dynamic_cast<zqp::TextField*>(c->GetControlPtr()) : nullptr;
    return f != nullptr ? f->stringValue() : std::string();
}

}  // namespace

// ---- fields ----------------------------------------------------------------------

int32_t PFTrimmerTextEditCtrlARK::HalfEdge() const { return window_ != nullptr ? window_->HalfEdge(unit_) : 0; }

// Every width this field shows goes through this, so the unit decides the number of decimals.
std::string PFTrimmerTextEditCtrlARK::WidthText(int32_t width) const { return TextOf(unit_, width); }

// Parses the stored trim as a decimal integer; on an empty block or bad text it returns false and
// leaves *trim as it was.
bool PFTrimmerTextEditCtrlARK::Trim(int32_t* trim) {
    if (ctrlDataBlkPtr.empty()) return false;
    const std::optional<int32_t> v = zqpde::DecimalInt32(BlockText(ctrlDataBlkPtr));
    if (v) *trim = *v;
    return v.has_value();
}

// Shows the finished width, not the stored trim: with a half edge of 1485 and a trim of 85 the
// field shows the text of 1400; an unparsable trim shows an empty field.
bool PFTrimmerTextEditCtrlARK::SetControlValueToUI() {
    if (ctrlDataBlkPtr.empty() || ControlPtr == nullptr || ctrlDataAccessInfoPtr == nullptr) return false;
    int32_t trim = 0;
    ShowText(Trim(&trim) ? WidthText(HalfEdge() - trim) : std::string());
    return true;
}

// Stores the reverse of what SetControlValueToUI shows: half edge minus the typed width.
bool PFTrimmerTextEditCtrlARK::SetValueFromUIToControl() {
    if (ctrlDataBlkPtr.empty()) return false;
    const std::string typed = GetUIData() != nullptr ? std::string(GetUIData()) : std::string();
    int32_t width = 0;
    // Empty input clears the trim; text that does not parse leaves the block untouched, and the
    // call still reports success.
    if (ctrlDataSize == 0 || typed.empty())
        SetBlockText(ctrlDataBlkPtr, "");
    else if (TrimmerTextValue(unit_, typed, &width))
        SetBlockText(ctrlDataBlkPtr, std::to_string(HalfEdge() - width));
    return true;
}

// No range check here; the window clamps before it calls this when writing the ticket.
void PFTrimmerTextEditCtrlARK::SetCuttingSize(int32_t trim) { SetBlockText(ctrlDataBlkPtr, std::to_string(trim)); }

// The snapshot is copied back only when it is the same size as the live block, so a snapshot of
// another size is ignored.
void PFTrimmerTextEditCtrlARK::restoreCtrlValue() {
    if (m_cancelDataBlkPtr.size() == ctrlDataBlkPtr.size()) ctrlDataBlkPtr = m_cancelDataBlkPtr;
}

// Only the view changes; the stored trim stays until OK writes it.
bool PFTrimmerTextEditCtrlARK::SetDefaultValueToUI() {
    if (window_ == nullptr) return false;
    const int32_t hmm = window_->HalfEdge(TrimmerUnit::kMillimetre);
    const int32_t mmDefault = std::atoi(kMMDefaultText);
    // Both units start on the same width: the inch default is the
    // millimetre default converted.
    ShowText(unit_ == TrimmerUnit::kMillimetre ? WidthText(hmm - mmDefault)
                                               : WidthText(TrimmerInchDefaultFinished(hmm, mmDefault)));
    return true;
}

// The inch field stores the inch trim derived from the millimetre default, so both units keep the
// same default width.
bool PFTrimmerTextEditCtrlARK::SetControlValueToDefault() {
    if (unit_ == TrimmerUnit::kMillimetre || window_ == nullptr) return PFNumInSeqTextEditCtrlARK::SetControlValueToDefault();
    SetCuttingSize(window_->InchDefaultTrim());
    return true;
}

// Every byte must pass the filter before the text's value is checked against the finished-width
// range.
bool PFTrimmerTextEditCtrlARK::IsNumberValid(const std::string& text) {
    if (textEditFilterDataPtr != nullptr)
        for (unsigned char c : text)
            if (!zqpde::ISByteValid(c, &textEditFilterDataPtr->byteFilter)) return false;
    return IsTrimmerTextValid(unit_, text, inchMMEditValueRangeData.minimum, inchMMEditValueRangeData.maximum);
}

// Without a range every text counts as valid.
bool PFTrimmerTextEditFormatterARK::IsNumberValid(const std::string& text) {
    return editValueRangeDataPtr == nullptr ||
           IsTrimmerTextValid(unit_, text, editValueRangeDataPtr->minimum, editValueRangeDataPtr->maximum);
}

// The formatter gets this field's unit, filter, range and max length, so it formats and checks
// text as the field does.
std::shared_ptr<zqp::Formatter> PFTrimmerTextEditCtrlARK::CreateUnitFormatter() {
    return std::make_shared<PFTrimmerTextEditFormatterARK>(unit_, textEditFilterDataPtr, getRangeDataPtr(),
                                                           textEditIniDataPtr->maxLength, this);
}

// The event is read as the typed text; the stepper gets the absolute width, and constraints run
// even when the text does not parse, so the other unit's field also sees partial input.
int32_t PFTrimmerTextEditCtrlARK::OnRawKeyUp(void* event) {
    const char* text = static_cast<const char*>(event);
    if (text == nullptr) return 0;
    SetUIText(text);
    int32_t width = 0;
    if (TrimmerTextValue(unit_, text, &width))
        if (auto* stepper = dynamic_cast<PFInchMMLittleArrowControlARK*>(GetLittleArrayForNumberEdit()))
            stepper->ShowValue(std::abs(width));
    DoControlUpdateConstrain();
    return 0;
}

std::string PFTrimmerTextEditCtrlARK::TextOfValue(int32_t value) { return WidthText(value); }

// Runs as a constraint target: the hidden field of one unit converts the text just typed into the
// other unit's field.
int32_t PFTrimmerTextEditCtrlARK::Update() {
    // A visible field is never rewritten from here, so the user's own unit keeps exactly what was
    // typed.
    if (GetHideCount() <= 0 || window_ == nullptr) return 0;
    const std::string shown = ViewText(GetTextEditForNumberEdit());
    int32_t from = 0;
    // The source text is parsed in the other unit; text that does not parse stops the update.
    if (!TrimmerTextValue(unit_ == TrimmerUnit::kMillimetre ? TrimmerUnit::kInch : TrimmerUnit::kMillimetre, shown,
                          &from))
        return 0;
    // The conversion uses the raw text as a double, while the parsed integer is only compared with
    // bounds and defaults.
    const double typed = std::strtod(shown.c_str(), nullptr);
    const int32_t mmMin = window_->GetMMMin(), mmMax = window_->GetMMMax();
    const int32_t inMin = window_->GetInchesMin(), inMax = window_->GetInchesMax();
    int32_t v;
    if (unit_ == TrimmerUnit::kMillimetre) {
        v = TrimmerMMOfInches(typed);
        // A source sitting on its own bound maps to this unit's bound, so rounding cannot push the
        // converted value just inside or past the limit.
        if (v < mmMin || from == inMin) v = mmMin;
        if (v > mmMax || from == inMax) v = mmMax;
        // The inch default stands for the millimetre default, not for its
        // conversion, so the ticket keeps 8.0 mm.
        if (from == window_->HalfEdge(TrimmerUnit::kInch) - window_->InchDefaultTrim())
            v = window_->HalfEdge(TrimmerUnit::kMillimetre) - std::atoi(kMMDefaultText);
    } else {
        // The std::max keeps clamp defined even if the limits come out inverted for an odd sheet.
        v = std::clamp(TrimmerInchesOfMM(typed), inMin, std::max(inMin, inMax));
        if (from == mmMin) v = inMin;
        if (from == mmMax) v = inMax;
    }
    // The converted text is cut to the field's max length before it is shown; the stepper gets the
    // value uncut.
    std::string text = WidthText(v);
    if (const int32_t max = GetEditMaxLength(); max > 0 && text.size() > static_cast<size_t>(max))
        text.resize(static_cast<size_t>(max));
    ShowText(text);
    if (auto* stepper = dynamic_cast<PFInchMMLittleArrowControlARK*>(GetLittleArrayForNumberEdit()))
        stepper->ShowValue(v);
    return 0;
}

// The window passes its own members, rewritten in place for each sheet, so the stored pointer
// stays valid for the window's lifetime.
void PFTrimmerTextEditCtrlARK::ReInitializewithIniData(const zqpde::TextEditIniData* iniData,
                                                       const zqcommon::InchMMValueRange& range) {
    textEditIniDataPtr = iniData;
    inchMMEditValueRangeData = range;
    InitializeCtrlFormat();
}

// True only when the window sits in a popup of a trimmer-enabled features panel and this field is
// not hidden.
bool PFTrimmerTextEditCtrlARK::ToGetSummaryText() {
    auto* w = dynamic_cast<zqpde::PopupWinInPanel*>(ctrlParentPanelPtr);
    auto* panel = w != nullptr ? dynamic_cast<PrintFeaturesPDEr15*>(w->GetParentWnd()) : nullptr;
    return panel != nullptr && panel->IsTrimmer() && GetHideCount() <= 0;
}

// The value is the shown width plus the side label of the unit picked by the radios; a style other
// than 0 or 1 leaves only a trailing space.
int32_t PFTrimmerTextEditCtrlARK::GetSummaryText(zqpde::SummaryDictionary* dictionary, zqpde::SummaryOrder* order) {
    if (dictionary == nullptr || order == nullptr || window_ == nullptr || !ToGetSummaryText()) return 0;
    int32_t trim = 0;
    std::string value = Trim(&trim) ? WidthText(HalfEdge() - trim) : std::string();
    const int32_t style = window_->getTrimmerShiftValueDisplayStyle();
    value += " ";
    if (style == 0) value += Localized(PanelBundle(), kInchSideKey);
    if (style == 1) value += Localized(PanelBundle(), kMMSideKey);
    const std::string title = Localized(PanelBundle(), kTitleKey);
    (*dictionary)[title] = value;
    order->push_back(title);
    return 0;
}

// The message's placeholders become the lowest and highest width allowed in this field's unit.
void PFTrimmerTextEditCtrlARK::ShowErrMsg() {
    if (textEditFilterDataPtr == nullptr || textEditFilterDataPtr->errorMessageKey == nullptr) return;
    const std::vector<std::string> limits = {TrimmerLimitText(unit_, inchMMEditValueRangeData.minimum),
                                             TrimmerLimitText(unit_, inchMMEditValueRangeData.maximum)};
    ShowFieldAlert(*this, PanelBundle(), ctrlParentPanelPtr, textEditFilterDataPtr->errorMessageKey,
                   zqp::AlertStyle::kWarning,
                   [&limits](const std::string& text) { return FillTrimmerPlaceholders(text, limits); });
}

// ---- steppers --------------------------------------------------------------------

int32_t PFTrimmerLittleArrowControlARK::HalfEdge() const {
    return window_ != nullptr ? window_->HalfEdge(unit_) : 0;
}

// Shows half edge minus trim, clamped into the stepper's width range, with a guard against
// inverted limits.
bool PFTrimmerLittleArrowControlARK::SetControlValueToUI() {
    if (GetControlBlkPtr() == nullptr) return false;
    const int32_t shown = std::clamp(HalfEdge() - GetValue(), minimum_, std::max(minimum_, maximum_));
    ShowValue(shown);
    // Runs the stepper's event path as if the user had clicked, so its constraints update the
    // field.
    SimulationUIEventHandler();
    return true;
}

// The UI holds a width, so the stored trim is half edge minus it.
bool PFTrimmerLittleArrowControlARK::SetValueFromUIToControl() {
    if (ControlPtr == nullptr || GetControlBlkPtr() == nullptr) return false;
    SetBlockInt(GetControlBlkPtr(), HalfEdge() - BlockInt(GetValueFromUIDataBlk()));
    return true;
}

// Mirrors the field's default: the inch side shows the converted millimetre default width.
bool PFTrimmerLittleArrowControlARK::SetDefaultValueToUI() {
    if (window_ == nullptr) return false;
    const int32_t hmm = window_->HalfEdge(TrimmerUnit::kMillimetre);
    const int32_t mmDefault = std::atoi(kMMDefaultText);
    ShowValue(unit_ == TrimmerUnit::kMillimetre ? hmm - mmDefault : TrimmerInchDefaultFinished(hmm, mmDefault));
    return true;
}

// Writes the stepper's width into this unit's field, cut to the field's max length; when that
// length is not positive the field is left alone.
int32_t PFTrimmerLittleArrowControlARK::DoControlUpdateConstrain() {
    auto* view = dynamic_cast<zqp::Stepper*>(ControlPtr);
    auto* field = dynamic_cast<PFTrimmerTextEditCtrlARK*>(GetNumberEditFromLittleArrow());
    if (view != nullptr && field != nullptr) {
        const int32_t v = view->integerValue();
        std::string text = TextOf(unit_, v);
        if (const int32_t max = field->GetEditMaxLength(); max > 0) {
            if (text.size() > static_cast<size_t>(max)) text.resize(static_cast<size_t>(max));
            field->ShowText(text);
            // As typed text would: the hidden field of the other unit follows.
            // Nothing more: this also runs when the window shows its
            // committed values, and a conversion pushed from here would put
            // the shown unit's value back from the hidden one, a hundredth
            // off what was typed.
            field->DoControlUpdateConstrain();
        }
    }
    // The base constraints then run for the stepper's own tag lists.
    return zqpde::LittleArray::DoControlUpdateConstrain();
}

void PFTrimmerLittleArrowControlARK::SetCuttingSize(int32_t trim) {
    if (GetControlBlkPtr() != nullptr) SetBlockInt(GetControlBlkPtr(), trim);
}

// Writes a millimetre trim to the millimetre field and a matching inch trim to the inch stepper
// and field, but not to this stepper; a trim of 127 rounds to an inch trim of 50, and the
// millimetre default maps to InchDefaultTrim.
void PFTrimmerLittleArrowControlARK::UpdatePresetCuttingSize(int32_t trim) {
    if (window_ == nullptr) return;
    if (PFTrimmerTextEditCtrlARK* mm = window_->GetMMTextEdit()) mm->SetCuttingSize(trim);
    // The millimetre default stands for the inch default, as the inch
    // default does for it.
    const auto inches = trim == std::atoi(kMMDefaultText) ? window_->InchDefaultTrim()
                                                          : static_cast<int32_t>(std::lrint(trim / 2.5399999618530273));
    if (PFTrimmerLittleArrowControlARK* s = window_->getInchLittleArrowCtrl()) s->SetCuttingSize(inches);
    if (PFTrimmerTextEditCtrlARK* e = window_->GetInchTextEdit()) e->SetCuttingSize(inches);
}

void PFTrimmerLittleArrowControlARK::ReInitializeWithIniData(const zqpde::LittleArrayIniData& iniData) {
    littleArrayIniDataPtr = &iniData;
    KeepIniValues(true, iniData.defaultData, iniData.iniData);
    minimum_ = iniData.minimum;
    maximum_ = iniData.maximum;
    SetRange(minimum_, maximum_);
}

void PFTrimmerLittleArrowControlARK::restoreCtrlValue() {
    if (m_cancelDataBlkPtr.size() == ctrlDataBlkPtr.size()) ctrlDataBlkPtr = m_cancelDataBlkPtr;
}

// Returns false, writing nothing, when the block, the key or the window is missing, or when a
// value is out of range or too long.
bool PFTrimmerLittleArrowControlARK::SetValueToTicket(zqp::PrintSettings* settings, bool lock) {
    if (GetControlBlkPtr() == nullptr || ctrlDataAccessInfoPtr == nullptr || ctrlDataAccessInfoPtr->ticketKey == nullptr ||
        window_ == nullptr)
        return false;
    // The inch stepper writes only its own trim; the cutting size comes from the millimetre side.
    if (unit_ == TrimmerUnit::kInch) {
        // The range is that of the finished width, so that is what is checked.
        const int32_t width = HalfEdge() - GetValue();
        if (width < minimum_ || width > maximum_) return false;
        return StoreTicketText(settings, std::to_string(GetValue()), lock);
    }
    int32_t t = GetValue();
    // When inches are committed and the inch field still holds the inch default trim, the
    // stepper's stored default trim is written instead of its converted value.
    if (window_->CommittedInches()) {
        int32_t inchTrim = 0;
        PFTrimmerTextEditCtrlARK* inchEdit = window_->GetInchTextEdit();
        if (inchEdit != nullptr && inchEdit->Trim(&inchTrim) && inchTrim == window_->InchDefaultTrim())
            t = defaultValue_;
    }
    // Refreshes the long edge first, since the cutting size depends on it.
    window_->GetTrimmerPaperSize();
    // The trim key may be written empty while the cutting size still uses the trim.
    const std::string shift = IsOutputNullToTicket() ? std::string() : std::to_string(t);
    // With no cutting size for this edge and trim, nothing is written.
    const std::optional<int32_t> size = SingleCutSize(window_->GetTrimmerLongsideLength(), t);
    if (!size) return false;
    const std::string cutting = std::to_string(*size);
    // A number that does not fit is not written cut to another number.
    if (shift.size() > kTicketNumberMaxBytes || cutting.size() > kTicketNumberMaxBytes) return false;
    // The trim key's write result is ignored; success depends only on writing the cutting size.
    StoreTicketText(settings, shift, lock);
    return zqpde::SetValueToSettingsWithTicketKeyAndLock(cutting.c_str(), settings, kCuttingSizeKey, lock) == 0;
}

// Accepts a ticket trim only inside the window's trim range for this unit; anything else reads as
// absent.
bool PFTrimmerLittleArrowControlARK::GetValueToPreset() {
    if (window_ == nullptr) return false;
    // Only a trim the window allows comes back from a ticket.
    const zqcommon::InchMMValueRange range = window_->TrimRange(unit_);
    std::optional<int32_t> trim = ReadTicketInteger(range.minimum, range.maximum);
    if (unit_ == TrimmerUnit::kInch) {
        // Read after the millimetre stepper. The inch trim as it was stored
        // goes to the inch field too, not the millimetre trim converted
        // back; without one this stepper takes what the field was given.
        PFTrimmerTextEditCtrlARK* field = window_->GetInchTextEdit();
        if (int32_t given = 0; !trim && field != nullptr && field->Trim(&given)) trim = given;
        if (!trim) return false;
        TakePresetValue(*trim);
        if (field != nullptr) field->SetCuttingSize(*trim);
        return true;
    }
    // Millimetre side: the stepper shows the width, then the inch field and stepper follow through
    // UpdatePresetCuttingSize, which the later inch read may override.
    if (!trim) return false;
    TakePresetValue(*trim);
    ShowValue(HalfEdge() - *trim);
    UpdatePresetCuttingSize(*trim);
    return true;
}

// As the field does, the inch stepper stores the inch trim derived from the millimetre default.
bool PFTrimmerLittleArrowControlARK::SetControlValueToDefault() {
    if (unit_ == TrimmerUnit::kMillimetre || window_ == nullptr || GetControlBlkPtr() == nullptr)
        return PFInchMMLittleArrowControlARK::SetControlValueToDefault();
    SetCuttingSize(window_->InchDefaultTrim());
    return true;
}

// ---- labels and Cancel -----------------------------------------------------------

bool PFTrimmerStaticTextEditControlARK::InitializeTitle(zqp::Bundle* bundle) {
    // Fails when the base title cannot be set or there is no window; a view that is not a text
    // field still counts as success.
    if (!zqpde::StaticTextEditControl::InitializeTitle(bundle) || window_ == nullptr) return false;
    auto* label = dynamic_cast<zqp::TextField*>(ControlPtr);
    if (label == nullptr) return true;
    const bool mm = unit_ == TrimmerUnit::kMillimetre;
    // Placeholders in the label become "min - max" for this unit's finished-width limits.
    const std::string range = TrimmerLimitText(unit_, mm ? window_->GetMMMin() : window_->GetInchesMin()) + " - " +
                              TrimmerLimitText(unit_, mm ? window_->GetMMMax() : window_->GetInchesMax());
    label->setStringValue(FillTrimmerPlaceholders(label->stringValue(), {range}));
    return true;
}

// Returns false when any control fails its cancel checks; the checks stop at the first failure,
// and restoring and closing happen either way.
bool PFTrimmerCancelButtonARK::UIEventHandler() {
    auto* window = dynamic_cast<PFTrimmerWndARK*>(GetParentPanel());
    if (window == nullptr) return false;
    bool passed = true;
    for (auto& c : *window->getCtrlGroupArrayRef()) {
        // InvalidateDataOnCancel runs only for a control whose PreInvalidateDataOnCancel
        // succeeded.
        if (c && (!c->PreInvalidateDataOnCancel() || !c->InvalidateDataOnCancel())) {
            setCancelDefaultValueToUI();
            passed = false;
            break;
        }
    }
    // Editing pushes values between the units before OK; all of it goes.
    window->RestoreCancelValues();
    // Deactivating last means the restored values are in place before the modal run ends.
    window->DeactivateWindow();
    return passed;
}

// ---- the window ------------------------------------------------------------------

PFTrimmerWndARK::PFTrimmerWndARK(zqp::Window* window, ppd_file_t* ppd, zqp::DialogHost* host)
    : PFFeatureWndARK(window, "Trimmer Window Title String"), ppd_(ppd), host_(host) {
    // The ini copies and limits must exist before any control is created, since controls keep
    // pointers to these members.
    m_TrimmerMMIniData = TrimmerMMIniData;
    m_TrimmerInchIniData = TrimmerInchIniData;
    // The sheet is read here with the constructor's host, because there is no parent panel yet.
    GetTrimmerPaperSize();
    UpdateTrimmerIniDate();

    zqp::Window* w = GetWindowRef();
    // A missing window or tag gives a null view, which is passed to CreateControl as it stands.
    auto view = [w](int32_t tag) { return w != nullptr ? w->viewWithTag(tag) : nullptr; };
    auto rangeLabel = [&](TrimmerUnit unit, int32_t tag, const char* key) {
        auto c = std::make_unique<PFTrimmerStaticTextEditControlARK>(unit, this);
        c->CreateControl(view(tag), nullptr, nullptr, nullptr, nullptr, nullptr, key);
        AddNewControl(std::move(c));
    };
    rangeLabel(TrimmerUnit::kMillimetre, kMMLabelTag, "Trimmer MM Static Text");
    rangeLabel(TrimmerUnit::kInch, kInchLabelTag, "Trimmer Inch Static Text");
    for (auto [tag, key] : {std::pair{kMMSideTag, kMMSideKey}, std::pair{kInchSideTag, kInchSideKey}}) {
        auto c = std::make_unique<zqpde::StaticTextEditControl>();
        c->CreateControl(view(tag), nullptr, nullptr, nullptr, nullptr, nullptr, key);
        AddNewControl(std::move(c));
    }

    // Fields and steppers are created in this order and kept as raw pointers returned by
    // AddNewControl, which the window uses for per-unit work.
    auto mmEdit = std::make_unique<PFTrimmerMMTextEditCtrlARK>(this);
    mmEdit->CreateControl(view(kMMEditTag), &m_TrimmerMMIniData, &TrimmerNumberMMEditCnstrnInfo,
                          &TrimmerMMTextEditAccessInfo, nullptr, &TrimmerMMFilterData, kTitleKey,
                          &m_TrimmerMMEditValueRangeData);
    mmEdit_ = AddNewControl(std::move(mmEdit));
    auto inchEdit = std::make_unique<PFTrimmerInchesTextEditCtrlARK>(this);
    inchEdit->CreateControl(view(kInchEditTag), &m_TrimmerInchIniData, &TrimmerNumberInchEditCnstrnInfo,
                            &TrimmerInchTextEditAccessInfo, nullptr, &TrimmerInchFilterData, kTitleKey,
                            &m_TrimmerInchEditValueRangeData);
    inchEdit_ = AddNewControl(std::move(inchEdit));

    auto mmStep = std::make_unique<PFTrimmerMMLittleArrowControlARK>(this);
    mmStep->CreateControl(view(kMMStepTag), &m_TrimmerLittleArrowMMIniData, &TrimmerLittleArrayMMCnstrnInfo,
                          &TrimmerLittleArrayMMAccessInfo, nullptr, kTitleKey, TrimmerLittleArrayMMVlidateArray);
    mmStepper_ = AddNewControl(std::move(mmStep));
    auto inchStep = std::make_unique<PFTrimmerInchesLittleArrowControlARK>(this);
    inchStep->CreateControl(view(kInchStepTag), &m_TrimmerLittleArrowInchIniData, &TrimmerLittleArrayInchCnstrnInfo,
                            &TrimmerLittleArrayInchAccessInfo, nullptr, kTitleKey,
                            TrimmerLittleArrayInchVlidateArray);
    inchStepper_ = AddNewControl(std::move(inchStep));

    // Leaving a unit checks that unit's field first.
    InchMmGroupPtr = std::make_unique<zqpde::RadioGroup>();
    inchRadio_ = AddNewControl(std::make_unique<PFInchMMRadioButtonARK>(
        view(kInchRadioTag), &trimmerinchesRdioIniData, &kInchRadioCnstrnInfo, &TrimmerInchRadioAccessInfo,
        TrimmerLittleArrayMMVlidateArray));
    mmRadio_ = AddNewControl(std::make_unique<PFInchMMRadioButtonARK>(view(kMMRadioTag), &trimmerMMRdioIniData,
                                                                      &kMMRadioCnstrnInfo, &TrimmerMMRadioAccessInfo,
                                                                      TrimmerLittleArrayInchVlidateArray));
    // Both radios join one group, so choosing one unit clears the other.
    InchMmGroupPtr->RunTimeAddNewControl(inchRadio_);
    InchMmGroupPtr->RunTimeAddNewControl(mmRadio_);

    // The custom Cancel button replaces the default one, so Cancel restores every value pushed
    // between units.
    AddWindowButtons(*this, view(kOKTag), view(kCancelTag), view(kDefaultTag), view(kHelpTag), "Trimmer.htm", nullptr,
                     std::make_unique<PFTrimmerCancelButtonARK>());
}

PFTrimmerWndARK::~PFTrimmerWndARK() = default;

// When TrimmerSheetEdgesOf yields nothing, the previous long and short edges are kept.
void PFTrimmerWndARK::GetTrimmerPaperSize() {
    std::optional<std::string> mappingName;
    TrimmerPaper dialogPaper;
    // The panel's host once the window hangs off it; the one it was made with before.
    zqpde::BasePrintPanel* panel = GetParentWnd();
    // The parent panel's host is preferred when it has one; otherwise the host given to the
    // constructor is used.
    zqp::DialogHost* host = panel != nullptr && panel->GetCurrentPDECallbackObj() != nullptr
                                ? panel->GetCurrentPDECallbackObj()
                                : host_;
    if (host != nullptr) {
        std::string name;
        // The media mapping name is passed only when the settings hold it.
        if (zqp::PrintSettings* s = host->printSettings();
            s != nullptr && s->GetValue("com.apple.print.PageToPaperMappingMediaName", name) == zqp::kNoErr)
            mappingName = name;
        zqp::Rect paper;
        // Paper size is the page format's unadjusted paper rect, as width and height.
        if (zqp::PrintSession* session = host->printSession();
            session != nullptr && session->pageFormat().GetUnadjustedPaperRect(paper) == zqp::kNoErr)
            dialogPaper = {paper.right - paper.left, paper.bottom - paper.top};
    }
    if (const auto edges = TrimmerSheetEdgesOf(ppd_, mappingName, dialogPaper)) {
        m_fLongsideLength = edges->longEdge;
        m_fShortsideLength = edges->shortEdge;
    }
}

// Derives every limit from the current long edge, so GetTrimmerPaperSize must run first.
void PFTrimmerWndARK::UpdateTrimmerIniDate() {
    limits_ = TrimmerLimitsOfLongEdge(m_fLongsideLength);
    // Restarting from the templates drops limits left over from an earlier sheet.
    m_TrimmerMMIniData = TrimmerMMIniData;
    m_TrimmerInchIniData = TrimmerInchIniData;
    m_TrimmerMMEditValueRangeData = {limits_.mmMin, limits_.mmMax};
    m_TrimmerInchEditValueRangeData = {limits_.inchesMin, limits_.inchesMax};
    m_TrimmerLittleArrowMMIniData = TrimmerLittleArrowMMIniData;
    m_TrimmerLittleArrowMMIniData.minimum = limits_.mmMin;
    m_TrimmerLittleArrowMMIniData.maximum = limits_.mmMax;
    m_TrimmerLittleArrowInchIniData = TrimmerLittleArrowInchIniData;
    m_TrimmerLittleArrowInchIniData.minimum = limits_.inchesMin;
    m_TrimmerLittleArrowInchIniData.maximum = limits_.inchesMax;
}

// Labels are retitled with the new range text; fields and steppers take the rewritten ini and
// range members.
void PFTrimmerWndARK::ReInitializeCtrl() {
    // The plugin bundle is used when set, otherwise the PDE bundle.
    zqp::Bundle* bundle = zqpde::pluginBundle != nullptr ? zqpde::pluginBundle : GetPDEBundleRef();
    for (auto& c : fCtrlGroupArray)
        if (auto* label = dynamic_cast<PFTrimmerStaticTextEditControlARK*>(c.get())) label->InitializeTitle(bundle);
    if (mmEdit_ != nullptr) mmEdit_->ReInitializewithIniData(&m_TrimmerMMIniData, m_TrimmerMMEditValueRangeData);
    if (inchEdit_ != nullptr)
        inchEdit_->ReInitializewithIniData(&m_TrimmerInchIniData, m_TrimmerInchEditValueRangeData);
    if (mmStepper_ != nullptr) mmStepper_->ReInitializeWithIniData(m_TrimmerLittleArrowMMIniData);
    if (inchStepper_ != nullptr) inchStepper_->ReInitializeWithIniData(m_TrimmerLittleArrowInchIniData);
}

// Snapshots every field and stepper so the custom Cancel can put them back.
void PFTrimmerWndARK::SetCancelRestoreValue() {
    if (mmEdit_ != nullptr) mmEdit_->setCancelRestoreValue();
    if (inchEdit_ != nullptr) inchEdit_->setCancelRestoreValue();
    if (mmStepper_ != nullptr) mmStepper_->setCancelRestoreValue();
    if (inchStepper_ != nullptr) inchStepper_->setCancelRestoreValue();
}

// Radios are not restored here.
void PFTrimmerWndARK::RestoreCancelValues() {
    if (mmEdit_ != nullptr) mmEdit_->restoreCtrlValue();
    if (inchEdit_ != nullptr) inchEdit_->restoreCtrlValue();
    if (mmStepper_ != nullptr) mmStepper_->restoreCtrlValue();
    if (inchStepper_ != nullptr) inchStepper_->restoreCtrlValue();
}

// The order matters: sheet, then limits, then controls, so ranges match the current paper before
// any value is shown.
int32_t PFTrimmerWndARK::ActivateWindow() {
    zqp::Window* w = GetWindowRef();
    if (w == nullptr) return 0;
    GetTrimmerPaperSize();
    UpdateTrimmerIniDate();
    ReInitializeCtrl();
    // Hide counts start afresh so the unit shown follows the radios.
    ResetCurrentControlStatus();
    if (inchRadio_ != nullptr) inchRadio_->ForgetShownState();
    if (mmRadio_ != nullptr) mmRadio_->ForgetShownState();
    ChangeActivedStatus(true);
    // With millimetres committed the inch side follows them on this sheet.
    if (!CommittedInches() && mmStepper_ != nullptr && mmStepper_->GetControlBlkPtr() != nullptr)
        mmStepper_->UpdatePresetCuttingSize(mmStepper_->GetValue());
    // Values are shown after the inch side has followed the millimetres, so the field shows the
    // synced trim.
    SetCurrentValueToUI();
    // The snapshot is taken after the sync, so Cancel returns to what was shown on opening.
    SetCancelRestoreValue();
    // Blocks until the window is stopped, for example by OK or Cancel.
    zqp::Application::Shared().runModalForWindow(*w);
    return 0;
}

// The fields then override whatever the base showed, with defaults derived from the millimetre
// default.
int32_t PFTrimmerWndARK::SetDefaultValueToUI() {
    PFFeatureWndARK::SetDefaultValueToUI();
    if (mmEdit_ != nullptr) mmEdit_->SetDefaultValueToUI();
    if (inchEdit_ != nullptr) inchEdit_->SetDefaultValueToUI();
    return 0;
}

// Trims are half edge minus width, so the highest width gives the lowest trim: with a half edge of
// 1485 and widths 500 to 1400 the trims run from 85 to 985.
zqcommon::InchMMValueRange PFTrimmerWndARK::TrimRange(TrimmerUnit unit) const {
    const bool mm = unit == TrimmerUnit::kMillimetre;
    const TrimmerLimits l = TrimmerLimitsOfLongEdge(m_fLongsideLength);
    return {HalfEdge(unit) - (mm ? l.mmMax : l.inchesMax), HalfEdge(unit) - (mm ? l.mmMin : l.inchesMin)};
}

// The inch half edge minus the inch width that the millimetre default converts to.
int32_t PFTrimmerWndARK::InchDefaultTrim() const {
    const int32_t finished = TrimmerInchDefaultFinished(HalfEdge(TrimmerUnit::kMillimetre), std::atoi(kMMDefaultText));
    return HalfEdge(TrimmerUnit::kInch) - finished;
}

// Writes the sheet size, recomputes limits and clamps every stored trim before the base writes
// each control's keys.
int32_t PFTrimmerWndARK::SetValueToTicket(zqp::PrintSettings* settings, bool lock) {
    GetTrimmerPaperSize();
    // Without a positive long edge the cutting size key is removed and nothing else is written.
    if (!(m_fLongsideLength > 0)) {
        if (settings != nullptr) settings->Remove(kCuttingSizeKey);
        return 0;
    }
    const std::string sheet = TrimmerSheetText({m_fLongsideLength, m_fShortsideLength});
    zqpde::SetValueToSettingsWithTicketKeyAndLock(sheet.c_str(), settings, kSheetSizeKey, lock);
    // Limits are refreshed so the clamps below use this sheet's range.
    UpdateTrimmerIniDate();
    ReInitializeCtrl();
    const zqcommon::InchMMValueRange mm = TrimRange(TrimmerUnit::kMillimetre);
    const zqcommon::InchMMValueRange in = TrimRange(TrimmerUnit::kInch);
    int32_t trim = 0;
    if (mmStepper_ != nullptr && mmStepper_->GetControlBlkPtr() != nullptr) {
        // A trim stored for another sheet is pulled into this sheet's range before anything else
        // reads it.
        const int32_t t = std::clamp(mmStepper_->GetValue(), mm.minimum, mm.maximum);
        mmStepper_->SetCuttingSize(t);
        // The millimetres are what the printer gets: the inch side follows
        // them on this sheet, so its keys show the same width.
        if (!CommittedInches()) mmStepper_->UpdatePresetCuttingSize(t);
    }
    // The trim variable is reused; each store is guarded by its own successful parse.
    if (mmEdit_ != nullptr && mmEdit_->Trim(&trim)) mmEdit_->SetCuttingSize(std::clamp(trim, mm.minimum, mm.maximum));
    if (inchEdit_ != nullptr && inchEdit_->Trim(&trim)) inchEdit_->SetCuttingSize(std::clamp(trim, in.minimum, in.maximum));
    if (inchStepper_ != nullptr && inchStepper_->GetControlBlkPtr() != nullptr)
        inchStepper_->SetCuttingSize(std::clamp(inchStepper_->GetValue(), in.minimum, in.maximum));
    // Each control then writes its own ticket keys from the clamped values.
    return PFFeatureWndARK::SetValueToTicket(settings, lock);
}

// Both units are derived from the same long edge, so a sheet change moves them together.
int32_t PFTrimmerWndARK::HalfEdge(TrimmerUnit unit) const {
    return unit == TrimmerUnit::kMillimetre ? TrimmerHalfEdgeMM(m_fLongsideLength)
                                            : TrimmerHalfEdgeInches(m_fLongsideLength);
}

// 0 selects the inch side label and 1 the millimetre one in the summary.
int32_t PFTrimmerWndARK::getTrimmerShiftValueDisplayStyle() const {
    return UnitRadiosDisplayStyle(inchRadio_, mmRadio_);
}

// True only when the inch radio is on and the millimetre radio is off; a missing radio reads as
// millimetres.
bool PFTrimmerWndARK::CommittedInches() const {
    return inchRadio_ != nullptr && mmRadio_ != nullptr && inchRadio_->GetValue() == 1 && mmRadio_->GetValue() == 0;
}

}  // namespace zqfeat
