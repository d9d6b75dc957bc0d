/*
 * Builds and runs the three-edge trimmer dialog. For each of adjust, height and width it holds a
 * millimetre and an inch field, each paired with a stepper, plus range and unit labels, and a
 * radio pair chooses which unit is shown. The window reads the sheet's long and short edges,
 * derives from them every control's limits and the bases of height and width, and must refresh
 * both (GetTrimmerPaperSize, then UpdateTrimmerIniDate) before they are read. Fields and steppers
 * store trims but show base minus trim; a field's check leaves an error flag in the window that
 * ShowErrMsg later takes. LinksOf wires the controls so that a change in one unit reaches its
 * stepper and the hidden other unit.
 */
#include "features_trimmer_top_window.h"

#include <zqp/bundle.h>
#include <zqp/print_session.h>
#include <zqp/print_settings.h>
#include <zqp/view.h>
#include <zqp/window.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "features_panel.h"
#include "features_trimmer_texts.h"
#include "finishing_defaults.h"
#include "zqpde/input_filter.h"
#include "zqpde/number_text.h"

// A macro rather than kTicketNamespace, so adjacent string literals join it into each ticket key
// at compile time.
#define NS "com.tavelle.qdm.printsettings."

namespace zqfeat {

// ---- tables ------------------------------------------------------------------------

namespace {

// Indexes kKinds and the window's per-kind arrays; the rows of kKinds run height, width, adjust,
// so the enumerators must hold 0, 1 and 2 in that order.
constexpr size_t Index(TrimmerKind kind) { return static_cast<size_t>(kind); }

// Tags of a kind, from its first: inch range label, inch unit label, inch
// field, inch stepper, millimetre range label, millimetre unit label,
// millimetre field, millimetre stepper.
enum Slot { kInchLabel, kInchSide, kInchEdit, kInchStep, kMMLabel, kMMSide, kMMEdit, kMMStep, kSlotCount };
// Each kind's eight tags follow its first: 9001–9008, 9011–9018 and 9019–9026, with the two radio
// tags in the gap after the first kind.
constexpr int32_t kFirstTag[] = {9001, 9011, 9019};
constexpr int32_t kInchRadioTag = 9009, kMMRadioTag = 9010;
constexpr int32_t kTitleTag = 9027, kOKTag = 9028, kCancelTag = 9029, kDefaultTag = 9030, kHelpTag = 9031;

constexpr uint32_t kText = zqpde::kValueTypeText;
constexpr uint32_t kNumber = zqpde::kValueTypeNumber;
// Byte filters given as a range count followed by inclusive ranges; the signed one also admits
// '-', and only the adjust row uses it.
#define POINT_DIGITS {2, {{'.', '.'}, {'0', '9'}}}
#define SIGNED_POINT_DIGITS {3, {{'-', '-'}, {'.', '.'}, {'0', '9'}}}

// One row per kind, in Index order, giving each control its initial data, the shared byte filter
// with its error key, and the ticket keys of the kind's two fields and two steppers.
struct KindTable {
    const char* mmLabelKey;
    const char* inchLabelKey;
    const char* editTitle;
    zqpde::TextEditIniData mmIni, inchIni;
    zqpde::LittleArrayIniData mmStep, inchStep;
    zqpde::TextEditFilterData filter;
    zqpde::AccessInfo mmEdit, inchEdit, mmStepper, inchStepper;
};

// All three rows name Message51 as the error key; ShowErrMsg swaps in another message when a cut
// check failed.
const KindTable kKinds[] = {
    {"Trimmer Height MM Static Text", "Trimmer Height Inch Static Text", "Trimmer Height Edit Text",
     {nullptr, kTrimDefaultTextMM[0], 1, 5}, {nullptr, kTrimDefaultTextInches[0], 1, 5},
     {0, TrimmerDefaultTrimMM(TrimmerKind::kHeight), 0, 0, 9999, 1},
     {0, TrimmerDefaultTrimInches(TrimmerKind::kHeight), 0, 0, 99, 1},
     {POINT_DIGITS, POINT_DIGITS, "Message51"},
     {kText, kText, NS "TrimmerHeightMMTextEditTicket", nullptr},
     {kText, kText, NS "TrimmerHeightInchesTextEditTicket", nullptr},
     {kNumber, kNumber, NS "TrimmerHeightMMSizeTicket", nullptr},
     {kNumber, kNumber, NS "TrimmerHeightInchesShiftTicket", nullptr}},
    {"Trimmer Width MM Static Text", "Trimmer Width Inch Static Text", "Trimmer Width Edit Text",
     {nullptr, kTrimDefaultTextMM[1], 1, 5}, {nullptr, kTrimDefaultTextInches[1], 1, 4},
     {0, TrimmerDefaultTrimMM(TrimmerKind::kWidth), 0, 0, 9999, 1},
     {0, TrimmerDefaultTrimInches(TrimmerKind::kWidth), 0, 0, 99, 1},
     {POINT_DIGITS, POINT_DIGITS, "Message51"},
     {kText, kText, NS "TrimmerWidthMMTextEditTicket", nullptr},
     {kText, kText, NS "TrimmerWidthInchesTextEditTicket", nullptr},
     {kNumber, kNumber, NS "TrimmerWidthMMSizeTicket", nullptr},
     {kNumber, kNumber, NS "TrimmerWidthInchesShiftTicket", nullptr}},
    {"Trimmer Adjust MM Static Text", "Trimmer Adjust Inch Static Text", "Trimmer Adjust Edit Text",
     {nullptr, kTrimDefaultTextMM[2], 1, 5}, {nullptr, kTrimDefaultTextInches[2], 1, 5},
     {0, TrimmerDefaultTrimMM(TrimmerKind::kAdjust), 0, 0, 9999, 1},
     {0, TrimmerDefaultTrimInches(TrimmerKind::kAdjust), 0, 0, 99, 1},
     {SIGNED_POINT_DIGITS, SIGNED_POINT_DIGITS, "Message51"},
     {kText, kText, NS "TrimmerAdjustMMTextEditTicket", nullptr},
     {kText, kText, NS "TrimmerAdjustInchesTextEditTicket", nullptr},
     {kNumber, kNumber, NS "TrimmerAdjustMMSizeTicket", nullptr},
     {kNumber, kNumber, NS "TrimmerAdjustInchesShiftTicket", nullptr}},
};
#undef POINT_DIGITS
#undef SIGNED_POINT_DIGITS

// The two radios store their states under separate ticket keys.
const zqpde::AccessInfo kInchRadioAccess = {kNumber, kNumber, NS "TrimmerTopLowerInchesRadioTicket", nullptr};
const zqpde::AccessInfo kMMRadioAccess = {kNumber, kNumber, NS "TrimmerTopLowerMMRadioTicket", nullptr};
const zqpde::RadioButtonIniData kInchRadioIni = {0, 0, -1, "Trimmer Inches Radio Button Title",
                                                  "Trimmer Summary for Inches Radio Button Title"};
const zqpde::RadioButtonIniData kMMRadioIni = {1, 1, -1, "Trimmer MM Radio Button Title",
                                               "Trimmer Summary for MM Radio Button Title"};
constexpr const char* kMMSideKey = "Trimmer MM Side Static Text";
constexpr const char* kInchSideKey = "Trimmer Inches Side Static Text";

// The lists that tie the controls together: a field updates its stepper,
// then the other unit's field of its kind; a stepper updates (and checks)
// its field; a radio hides, while off, its unit's views of every kind.
struct Links {
    // tags[k][s] is kFirstTag[k] + s, following the Slot order above.
    int32_t tags[3][kSlotCount];
    // Null-terminated lists: a field's list names its stepper, then the other unit's field of the
    // same kind; a stepper's list names its field.
    const int32_t* editList[3][2][3];
    const int32_t* stepList[3][2][2];
    zqpde::ConstrainTagList editLists[3][2][1], stepLists[3][2][1];
    zqpde::ConstrainInfo edit[3][2], step[3][2];
    // Zero-terminated lists of the field tags a control checks.
    int32_t validateStep[3][2][2];
    // Three kinds times four views each, plus a null terminator.
    const int32_t* views[2][13];  // [inches?][...]
    const int32_t* toOther[2][2];
    zqpde::ConstrainTagList hide[2][1], update[2][2];
    zqpde::ConstrainInfo radio[2];
    int32_t validateRadio[2][4];  // [inches radio?]: the fields of the unit it leaves
    int32_t radioTags[2];
};

// Fills the function-local statics on the first call and returns them unchanged afterwards. Every
// list points into this one object, so the ConstrainInfo handed to the controls stays valid for
// the program's life. made is set only after the whole table is filled.
const Links& LinksOf() {
    static Links l;
    static bool made = false;
    if (made) return l;
    // Index 0 is the millimetre radio and 1 the inch radio, matching u below, where 0 means
    // millimetres and 1 inches.
    l.radioTags[0] = kMMRadioTag;
    l.radioTags[1] = kInchRadioTag;
    for (int k = 0; k < 3; ++k) {
        for (int s = 0; s < kSlotCount; ++s) l.tags[k][s] = kFirstTag[k] + s;
        for (int u = 0; u < 2; ++u) {
            const int32_t* t = l.tags[k];
            const int edit = u ? kInchEdit : kMMEdit, step = u ? kInchStep : kMMStep, other = u ? kMMEdit : kInchEdit;
            // For the first kind's millimetre field (9007) this gives {9008 stepper, 9003 inch
            // field, null}.
            l.editList[k][u][0] = &t[step], l.editList[k][u][1] = &t[other], l.editList[k][u][2] = nullptr;
            l.stepList[k][u][0] = &t[edit], l.stepList[k][u][1] = nullptr;
            l.editLists[k][u][0] = l.editList[k][u];
            l.stepLists[k][u][0] = l.stepList[k][u];
            l.edit[k][u] = {{}, {}, zqpde::ConstrainListsOf(l.editLists[k][u])};
            l.step[k][u] = {{}, {}, zqpde::ConstrainListsOf(l.stepLists[k][u])};
            l.validateStep[k][u][0] = t[edit], l.validateStep[k][u][1] = 0;
            // The inch radio (u = 1) lists the millimetre fields, and the millimetre radio lists
            // the inch fields.
            l.validateRadio[u][k] = t[u ? kMMEdit : kInchEdit];
        }
    }
    for (int u = 0; u < 2; ++u) {
        int n = 0;
        // Per kind: field, stepper, range label and unit label, all in this radio's unit.
        for (int k = 0; k < 3; ++k)
            for (int s : u ? std::array<int, 4>{kInchEdit, kInchStep, kInchLabel, kInchSide}
                           : std::array<int, 4>{kMMEdit, kMMStep, kMMLabel, kMMSide})
                l.views[u][n++] = &l.tags[k][s];
        l.views[u][n] = nullptr;
        // Each radio's update list names the other radio: toOther[1] points at the millimetre
        // radio's tag.
        l.toOther[u][0] = &l.radioTags[u ? 0 : 1], l.toOther[u][1] = nullptr;
        l.hide[u][0] = l.views[u];
        l.update[u][0] = l.update[u][1] = l.toOther[u];
        l.radio[u] = {{}, zqpde::ConstrainListsOf(l.hide[u]), zqpde::ConstrainListsOf(l.update[u])};
        // Terminates the three field tags written in the kind loop above.
        l.validateRadio[u][3] = 0;
    }
    made = true;
    return l;
}

// Null when the panel is not the trimmer window; every caller checks for that.
PFTrimmerTopLowerWndARK* TopLowerWindowOf(zqpde::BasePrintPanel* panel) {
    return dynamic_cast<PFTrimmerTopLowerWndARK*>(panel);
}

// The trimmer window's parent is the features panel; this gives null for any other window or
// parent.
PrintFeaturesPDEr15* FeaturesPanelOf(zqpde::BasePrintPanel* window) {
    auto* w = dynamic_cast<zqpde::PopupWinInPanel*>(window);
    return w != nullptr ? dynamic_cast<PrintFeaturesPDEr15*>(w->GetParentWnd()) : nullptr;
}

// Inch values are hundredths and millimetre values tenths, so the same integer is written
// differently for each unit.
std::string ValueText(bool inches, int32_t value) { return inches ? HundredthsText(value) : TenthsText(value); }

// Without a panel, the default string table is used.
std::string Translated(zqp::Bundle* bundle, const zqpde::BasePrintPanel* panel, const char* key) {
    return bundle->localizedString(key, zqp::kNoTranslation,
                                   panel != nullptr ? panel->StringTable() : zqp::kDefaultStringTable);
}

// The field's formatter accepts only text that TopLowerTypedValue reads with the field's scale and
// sign rule and that lies within the range, when one is set. Unlike the field's own IsNumberValid,
// it makes no cut check and sets no flag.
class TopLowerFormatter : public PFNumInSeqTextEditFormatterARK {
public:
    TopLowerFormatter(int32_t scale, bool negative, const zqpde::TextEditFilterData* filter,
                      const zqcommon::InchMMValueRange* range, uint32_t maxLength, zqpde::TextEditCtrl* field)
        : PFNumInSeqTextEditFormatterARK(filter, range, maxLength, field), scale_(scale), negative_(negative) {}
    bool IsNumberValid(const std::string& text) override {
        const auto v = TopLowerTypedValue(text, scale_, negative_);
        return v && (editValueRangeDataPtr == nullptr ||
                     (*v >= editValueRangeDataPtr->minimum && *v <= editValueRangeDataPtr->maximum));
    }

private:
    int32_t scale_;
    bool negative_;
};

}  // namespace

// ---- fields --------------------------------------------------------------------------

PFTrimmerTopLowerWndARK* PFTrimmerTopLowerTextEditCtrlARK::Window() const { return TopLowerWindowOf(ctrlParentPanelPtr); }

// Text longer than the field's maximum length keeps only its first characters; missing ini data or
// a maximum of 0 leaves it whole.
std::string PFTrimmerTopLowerTextEditCtrlARK::TextOf(int32_t value) const {
    std::string text = ValueText(inches_, value);
    if (const int32_t max = textEditIniDataPtr != nullptr ? static_cast<int32_t>(textEditIniDataPtr->maxLength) : 0;
        max > 0 && text.size() > static_cast<size_t>(max))
        text.resize(static_cast<size_t>(max));
    return text;
}

// Negative input is allowed for the adjustment only. textEditIniDataPtr must already be set when
// this is called.
std::shared_ptr<zqp::Formatter> PFTrimmerTopLowerTextEditCtrlARK::CreateUnitFormatter() {
    return std::make_shared<TopLowerFormatter>(Scale(), m_trimmerType_flag == TrimmerKind::kAdjust,
                                               textEditFilterDataPtr, getRangeDataPtr(),
                                               textEditIniDataPtr->maxLength, this);
}

// Clears the unit's flag first so a stale one is not reported, then applies the byte filter, the
// syntax rule and the field's range. A failure there leaves the flag clear, which ShowErrMsg
// reports as the range alert. Only after these does the cut check run, using the height's base for
// every kind and the adjustment typed so far; its flag is kept for ShowErrMsg.
bool PFTrimmerTopLowerTextEditCtrlARK::IsNumberValid(const std::string& text) {
    PFTrimmerTopLowerWndARK* w = Window();
    if (w != nullptr) w->SetErrorFlag(inches_, kTrimmerCutOK);
    if (textEditFilterDataPtr != nullptr)
        for (unsigned char c : text)
            if (!zqpde::ISByteValid(c, &textEditFilterDataPtr->byteFilter)) return false;
    const auto v = TopLowerTypedValue(text, Scale(), m_trimmerType_flag == TrimmerKind::kAdjust);
    if (!v || *v < inchMMEditValueRangeData.minimum || *v > inchMMEditValueRangeData.maximum) return false;
    if (w == nullptr) return true;
    const int32_t flag =
        inches_ ? TrimmerCutCheckInches(m_trimmerType_flag, *v, w->BaseOf(TrimmerKind::kHeight, true), w->AdjustInput(true))
                : TrimmerCutCheckMM(m_trimmerType_flag, *v, w->BaseOf(TrimmerKind::kHeight, false), w->AdjustInput(false));
    w->SetErrorFlag(inches_, flag);
    return flag == kTrimmerCutOK;
}

// A field being invalidated carries no cut error.
bool PFTrimmerTopLowerTextEditCtrlARK::InvalidateData() {
    if (PFTrimmerTopLowerWndARK* w = Window()) w->SetErrorFlag(inches_, kTrimmerCutOK);
    return PFNumInSeqTextEditCtrlARK::InvalidateData();
}

// An adjustment field also records its value in the window so the height checks see it at once;
// text that does not parse counts as 0.
void PFTrimmerTopLowerTextEditCtrlARK::ShowValueText(const std::string& text) {
    ShowText(text);
    if (m_trimmerType_flag != TrimmerKind::kAdjust) return;
    if (PFTrimmerTopLowerWndARK* w = Window())
        w->SetAdjustInput(inches_, TopLowerTypedValue(text, Scale(), true).value_or(0));
}

// The event is taken as the field's current text. The stepper follows only text that parses, while
// an adjustment that does not parse is recorded as 0. The constraint pass then reaches the stepper
// and the other unit's field.
int32_t PFTrimmerTopLowerTextEditCtrlARK::OnRawKeyUp(void* event) {
    const char* text = static_cast<const char*>(event);
    if (text == nullptr) return 0;
    SetUIText(text);
    const auto v = TopLowerTypedValue(text, Scale(), m_trimmerType_flag == TrimmerKind::kAdjust);
    if (m_trimmerType_flag == TrimmerKind::kAdjust)
        if (PFTrimmerTopLowerWndARK* w = Window()) w->SetAdjustInput(inches_, v.value_or(0));
    if (v)
        if (auto* stepper = dynamic_cast<PFInchMMLittleArrowControlARK*>(GetLittleArrayForNumberEdit()))
            stepper->ShowValue(*v);
    DoControlUpdateConstrain();
    return 0;
}

std::string PFTrimmerTopLowerTextEditCtrlARK::TextOfValue(int32_t value) { return ValueText(inches_, value); }

// Runs when the other unit's field changes, and acts only while this field is hidden, meaning its
// unit is not shown. The other field's text is checked with that field's scale (10 for
// millimetres, 100 for inches), then converted with the limits and bases, and the stepper takes
// the same value.
int32_t PFTrimmerTopLowerTextEditCtrlARK::Update() {
    PFTrimmerTopLowerWndARK* w = Window();
    auto* other = dynamic_cast<zqp::TextField*>(GetTextEditForNumberEdit() != nullptr
                                                    ? GetTextEditForNumberEdit()->GetControlPtr()
                                                    : nullptr);
    if (GetHideCount() <= 0 || w == nullptr || other == nullptr) return 0;
    const std::string typed = other->stringValue();
    // Only a number the other field can hold is carried over.
    if (!TopLowerTypedValue(typed, inches_ ? 10 : 100, m_trimmerType_flag == TrimmerKind::kAdjust)) return 0;
    // The raw number in the other unit: millimetres for the inch field, inches for the millimetre
    // field.
    const double number = std::strtod(typed.c_str(), nullptr);
    const TrimmerLimits& limits = w->LimitsOf(m_trimmerType_flag);
    const int32_t v = inches_ ? TopLowerHiddenInches(number, limits)
                              : TopLowerHiddenMM(m_trimmerType_flag, number, limits,
                                                 w->BaseOf(m_trimmerType_flag, false),
                                                 w->BaseOf(m_trimmerType_flag, true));
    ShowValueText(TextOf(v));
    if (auto* stepper = dynamic_cast<PFInchMMLittleArrowControlARK*>(GetLittleArrayForNumberEdit()))
        stepper->ShowValue(v);
    return 0;
}

// The field's stored text is the trim as a whole number; anything else counts as 0.
int32_t PFTrimmerTopLowerTextEditCtrlARK::CommittedTrim() { return zqpde::DecimalInt32(GetText()).value_or(0); }

// Shows base minus trim in this field's unit; without the window, nothing changes.
void PFTrimmerTopLowerTextEditCtrlARK::SetCuttingSize(int32_t trim) {
    PFTrimmerTopLowerWndARK* w = Window();
    if (w == nullptr) return;
    ShowValueText(TextOf(TopLowerShown(m_trimmerType_flag, w->BaseOf(m_trimmerType_flag, inches_), trim)));
}

// A stored text that is not a number shows an empty field rather than a converted 0.
bool PFTrimmerTopLowerTextEditCtrlARK::SetControlValueToUI() {
    if (ctrlDataBlkPtr.empty() || ctrlDataAccessInfoPtr == nullptr || ControlPtr == nullptr) return false;
    if (!zqpde::DecimalInt32(GetText())) {
        ShowValueText("");
        return true;
    }
    SetCuttingSize(CommittedTrim());
    return true;
}

// The typed value is the shown one, so TopLowerShown turns it back into the trim: with base 2100
// and 2050 typed, 50 is stored. Unreadable text stores an empty string.
bool PFTrimmerTopLowerTextEditCtrlARK::SetValueFromUIToControl() {
    PFTrimmerTopLowerWndARK* w = Window();
    if (ctrlDataBlkPtr.empty() || w == nullptr) return false;
    const std::string typed = GetUIData() != nullptr ? std::string(GetUIData()) : std::string();
    const auto v = TopLowerTypedValue(typed, Scale(), m_trimmerType_flag == TrimmerKind::kAdjust);
    ConvertFromPreferenceString(
        v ? std::to_string(TopLowerShown(m_trimmerType_flag, w->BaseOf(m_trimmerType_flag, inches_), *v)) : "");
    return true;
}

// Both units start from the millimetre base.
bool PFTrimmerTopLowerTextEditCtrlARK::SetDefaultValueToUI() {
    PFTrimmerTopLowerWndARK* w = Window();
    if (w == nullptr) return false;
    const int32_t mmBase = w->BaseOf(m_trimmerType_flag, false);
    ShowValueText(TextOf(inches_ ? TopLowerDefaultShownInches(m_trimmerType_flag, mmBase)
                                 : TopLowerDefaultShownMM(m_trimmerType_flag, mmBase)));
    return true;
}

// The ticket trim must lie in the trim range of the current edges; a missing or out-of-range value
// returns false without touching the control's data.
bool PFTrimmerTopLowerTextEditCtrlARK::GetValueToPreset() {
    PFTrimmerTopLowerWndARK* w = Window();
    if (w == nullptr) return false;
    const zqcommon::InchMMValueRange range = w->TrimRangeOf(m_trimmerType_flag, inches_);
    const std::optional<int32_t> trim = ReadTicketInteger(range.minimum, range.maximum);
    if (!trim) return false;
    ConvertFromPreferenceString(std::to_string(*trim));
    return true;
}

bool PFTrimmerTopLowerTextEditCtrlARK::ToGetSummaryText() {
    PrintFeaturesPDEr15* panel = FeaturesPanelOf(ctrlParentPanelPtr);
    // The three-edge values are in use only with the list on its third
    // item; the boolean switch does not exist with that list.
    PFTrimmerTopLowerWndARK* w = Window();
    return panel != nullptr && w != nullptr && w->InchUnitCommitted() == inches_ && panel->getTrimmerListValue() == 3;
}

// The title is added even when there is no committed number, with an empty value; otherwise the
// value is the shown number followed by the unit label.
int32_t PFTrimmerTopLowerTextEditCtrlARK::GetSummaryText(zqpde::SummaryDictionary* dictionary,
                                                         zqpde::SummaryOrder* order) {
    PFTrimmerTopLowerWndARK* w = Window();
    if (dictionary == nullptr || order == nullptr || w == nullptr || titletextRef.empty() || !ToGetSummaryText())
        return 0;
    std::string value;
    if (zqpde::DecimalInt32(GetText())) {
        value = ValueText(inches_,
                          TopLowerShown(m_trimmerType_flag, w->BaseOf(m_trimmerType_flag, inches_), CommittedTrim()));
        value += " " + Localized(PanelBundle(), inches_ ? kInchSideKey : kMMSideKey);
    }
    const std::string title = Localized(PanelBundle(), titletextRef.c_str());
    (*dictionary)[title] = value;
    order->push_back(title);
    return 0;
}

// Taking the flag clears it, so each check alerts at most once. Any flag outside the four below
// shows nothing.
void PFTrimmerTopLowerTextEditCtrlARK::ShowErrMsg() {
    PFTrimmerTopLowerWndARK* w = Window();
    zqp::Bundle* bundle = PanelBundle();
    if (w == nullptr || bundle == nullptr || textEditFilterDataPtr == nullptr ||
        textEditFilterDataPtr->errorMessageKey == nullptr)
        return;
    const int32_t flag = w->TakeErrorFlag(inches_);
    if (flag != kTrimmerCutOK && flag != kTrimmerCutOutOfBounds && flag != kTrimmerHeightTooSmall &&
        flag != kTrimmerSheetTooSmall)
        return;
    const char* key = textEditFilterDataPtr->errorMessageKey;
    // The cut messages state the height range; the range alert that of the
    // field's kind.
    const TrimmerLimits& range = w->LimitsOf(flag == kTrimmerCutOK ? m_trimmerType_flag : TrimmerKind::kHeight);
    const int32_t low = inches_ ? range.inchesMin : range.mmMin, high = inches_ ? range.inchesMax : range.mmMax;
    // Both cut flags use Message67 and a too-small sheet uses Message66; a clear flag keeps the
    // filter's own key.
    if (flag == kTrimmerCutOutOfBounds || flag == kTrimmerHeightTooSmall) key = "Message67";
    if (flag == kTrimmerSheetTooSmall) key = "Message66";
    zqp::Alert alert;
    alert.addButtonWithTitle(Translated(bundle, ctrlParentPanelPtr, "Alert OK Btn"));
    alert.setMessageText("");
    alert.setInformativeText(FillTrimmerPlaceholders(Translated(bundle, ctrlParentPanelPtr, key),
                                                     {ValueText(inches_, low), ValueText(inches_, high)}));
    alert.setInformativeKey(key);
    alert.setAlertStyle(zqp::AlertStyle::kWarning);
    alert.setIconFromFile(bundle->resourcePath() + "/AlertIcon.png");
    alert.runModal();
    // Focus returns to the field once the modal alert closes.
    if (ControlPtr != nullptr)
        if (zqp::Window* window = ControlPtr->window()) window->makeFirstResponder(ControlPtr);
}

// ---- steppers ------------------------------------------------------------------------

PFTrimmerTopLowerWndARK* PFTrimmerTopLowerLittleArrowControlARK::Window() const {
    return TopLowerWindowOf(ctrlParentPanelPtr);
}

// Without the window the base is 0.
int32_t PFTrimmerTopLowerLittleArrowControlARK::Base() const {
    PFTrimmerTopLowerWndARK* w = Window();
    return w != nullptr ? w->BaseOf(m_trimmerType_flag, inches_) : 0;
}

// minimum_ and maximum_ are kept for the clamps in SetCuttingSize and SetValueToTicket.
void PFTrimmerTopLowerLittleArrowControlARK::SetLimits(const TrimmerLimits& limits) {
    minimum_ = inches_ ? limits.inchesMin : limits.mmMin;
    maximum_ = inches_ ? limits.inchesMax : limits.mmMax;
    SetRange(minimum_, maximum_);
}

void PFTrimmerTopLowerLittleArrowControlARK::SetCuttingSize(int32_t trim) {
    // std::max keeps the clamp's bounds ordered if the limits are inverted.
    ShowValue(std::clamp(TopLowerShown(m_trimmerType_flag, Base(), trim), minimum_, std::max(minimum_, maximum_)));
}

// The block holds the trim, which is shown as a finished value; the simulated event then runs the
// constraints as if the user had changed it.
bool PFTrimmerTopLowerLittleArrowControlARK::SetControlValueToUI() {
    if (GetControlBlkPtr() == nullptr) return false;
    SetCuttingSize(GetValue());
    SimulationUIEventHandler();
    return true;
}

bool PFTrimmerTopLowerLittleArrowControlARK::SetValueFromUIToControl() {
    if (GetControlBlkPtr() == nullptr || GetValueFromUIDataBlk() == nullptr) return false;
    // The stepper's UI value is the shown one, while the block keeps the trim.
    SetBlockInt(GetControlBlkPtr(), TopLowerShown(m_trimmerType_flag, Base(), BlockInt(GetValueFromUIDataBlk())));
    return true;
}

bool PFTrimmerTopLowerLittleArrowControlARK::SetDefaultValueToUI() {
    PFTrimmerTopLowerWndARK* w = Window();
    if (w == nullptr) return false;
    const int32_t mmBase = w->BaseOf(m_trimmerType_flag, false);
    ShowValue(inches_ ? TopLowerDefaultShownInches(m_trimmerType_flag, mmBase)
                      : TopLowerDefaultShownMM(m_trimmerType_flag, mmBase));
    return true;
}

int32_t PFTrimmerTopLowerLittleArrowControlARK::DoControlUpdateConstrain() {
    auto* field = dynamic_cast<PFTrimmerTopLowerTextEditCtrlARK*>(GetNumberEditFromLittleArrow());
    auto* view = dynamic_cast<zqp::Stepper*>(ControlPtr);
    if (field != nullptr && view != nullptr) {
        const int32_t v = view->integerValue();
        std::string text = ValueText(inches_, v);
        if (const int32_t max = field->GetEditMaxLength(); max > 0 && text.size() > static_cast<size_t>(max))
            text.resize(static_cast<size_t>(max));
        field->ShowValueText(text);
        // The other unit's field follows while it is hidden, as after
        // typing. This also runs when the window shows the committed
        // values: the unit shown keeps its own, never the other's converted.
        field->DoControlUpdateConstrain();
    }
    return zqpde::LittleArray::DoControlUpdateConstrain();
}

bool PFTrimmerTopLowerLittleArrowControlARK::GetValueToPreset() {
    PFTrimmerTopLowerWndARK* w = Window();
    if (w == nullptr) return false;
    const zqcommon::InchMMValueRange range = w->TrimRangeOf(m_trimmerType_flag, inches_);
    const std::optional<int32_t> trim = ReadTicketInteger(range.minimum, range.maximum);
    if (!trim) return false;
    SetBlockInt(GetControlBlkPtr(), *trim);
    return true;
}

// Succeeds without writing while the trimmer list is not on three-edge. Otherwise the edges and
// limits are refreshed and an unknown sheet fails. The trim written comes from the shown value
// clamped to the limits: base 2100, limits 1000–2000 and trim 50 show 2050, which is clamped to
// 2000, so 100 is written.
bool PFTrimmerTopLowerLittleArrowControlARK::SetValueToTicket(zqp::PrintSettings* settings, bool lock) {
    PFTrimmerTopLowerWndARK* w = Window();
    if (GetControlBlkPtr() == nullptr || ctrlDataAccessInfoPtr == nullptr || ctrlDataAccessInfoPtr->ticketKey == nullptr)
        return false;
    if (w != nullptr && !w->IsThreeEdgeChosen()) return true;
    if (w != nullptr) {
        w->GetTrimmerPaperSize();
        w->UpdateTrimmerIniDate();
    }
    if (w != nullptr && !w->SheetKnown()) return false;
    const int32_t shown =
        std::clamp(TopLowerShown(m_trimmerType_flag, Base(), GetValue()), minimum_, std::max(minimum_, maximum_));
    return StoreTicketText(settings, std::to_string(TopLowerShown(m_trimmerType_flag, Base(), shown)), lock);
}

// A stored size of 2050 on a base of 2100 gives a trim of 50.
bool PFTrimmerTopLowerMMLittleArrowControlARK::GetValueToPreset() {
    PFTrimmerTopLowerWndARK* w = Window();
    std::string text;
    if (w == nullptr || GetControlBlkPtr() == nullptr || !ReadTicketText(text)) return false;
    // The size is the finished value on the sheet it was written for: the
    // trim comes back from it and the sheet; a size outside the sheet's
    // limits gives the default.
    w->GetTrimmerPaperSize();
    w->UpdateTrimmerIniDate();
    const TrimmerLimits& l = w->LimitsOf(m_trimmerType_flag);
    const auto size = zqpde::DecimalInt32(text, l.mmMin, l.mmMax);
    if (!size) return false;
    SetBlockInt(GetControlBlkPtr(), TopLowerShown(m_trimmerType_flag, Base(), *size));
    return true;
}

bool PFTrimmerTopLowerMMLittleArrowControlARK::SetValueToTicket(zqp::PrintSettings* settings, bool lock) {
    PFTrimmerTopLowerWndARK* w = Window();
    if (GetControlBlkPtr() == nullptr || ctrlDataAccessInfoPtr == nullptr || ctrlDataAccessInfoPtr->ticketKey == nullptr)
        return false;
    if (w == nullptr) return false;
    // Not three-edge: there is nothing to write, and that is not a failure.
    if (!w->IsThreeEdgeChosen()) return true;
    w->GetTrimmerPaperSize();
    w->UpdateTrimmerIniDate();
    // No sheet, no size: an earlier job's size would be for another sheet.
    if (!w->SheetKnown()) {
        if (settings != nullptr) settings->Remove(ctrlDataAccessInfoPtr->ticketKey);
        return false;
    }
    const std::optional<int32_t> size = SizeToWrite();
    if (!size) return false;
    return StoreTicketText(settings, std::to_string(*size), lock);
}

// Returns nullopt without the window or block; otherwise ThreeEdgeSize turns the trim and the
// sheet's edges into the size.
std::optional<int32_t> PFTrimmerTopLowerMMLittleArrowControlARK::SizeToWrite() {
    PFTrimmerTopLowerWndARK* w = Window();
    if (w == nullptr || GetControlBlkPtr() == nullptr) return std::nullopt;
    int32_t trim = GetValue();
    if (w->InchUnitCommitted()) {
        // Inches left at their default give the millimetre default, not its
        // conversion; otherwise this stepper followed the inch value.
        auto* inchEdit = w->Edit(m_trimmerType_flag, true);
        if (inchEdit != nullptr && inchEdit->CommittedTrim() == TopLowerDefaultTrimInches(m_trimmerType_flag))
            trim = TopLowerDefaultTrimMM(m_trimmerType_flag);
    }
    return ThreeEdgeSize(m_trimmerType_flag, w->Edges(), trim);
}

// ---- labels --------------------------------------------------------------------------

PFTrimmerTopLowerStaticTextEditControlARK::PFTrimmerTopLowerStaticTextEditControlARK(int32_t fathomFlag,
                                                                                   TrimmerKind kind, const char* key)
    : m_fathomFlag(fathomFlag), m_trimmer_flag(kind), key_(key) {}

// Flag 2 marks the title, which is used as written; 0 fills in the inch range and 1 the millimetre
// range, as "min - max" in that unit.
bool PFTrimmerTopLowerStaticTextEditControlARK::InitializeTitle(zqp::Bundle* bundle) {
    if (bundle == nullptr) return false;
    std::string text = Localized(bundle, key_.c_str());
    if (PFTrimmerTopLowerWndARK* w = TopLowerWindowOf(ctrlParentPanelPtr); w != nullptr && m_fathomFlag != 2) {
        const bool inches = m_fathomFlag == 0;
        const TrimmerLimits& l = w->LimitsOf(m_trimmer_flag);
        text = FillTrimmerPlaceholders(text, {ValueText(inches, inches ? l.inchesMin : l.mmMin) + " - " +
                                              ValueText(inches, inches ? l.inchesMax : l.mmMax)});
    }
    return SetExternalValueToUI(text.c_str(), static_cast<int32_t>(text.size()));
}

// ---- the window ----------------------------------------------------------------------

PFTrimmerTopLowerWndARK::PFTrimmerTopLowerWndARK(zqp::Window* window)
    : PFFeatureWndARK(window, "Trimmer Window Title String") {
    // Controls are added in this order: title, adjust group, height group, the two radios, width
    // group. labels_ holds the title at 0 and each kind's millimetre and inch range labels at 1 +
    // 2k and 2 + 2k.
    const Links& l = LinksOf();
    zqp::Window* w = GetWindowRef();
    auto view = [&](int32_t tag) { return w != nullptr ? w->viewWithTag(tag) : nullptr; };
    auto label = [&](size_t at, int32_t tag, int32_t fathom, TrimmerKind kind, const char* key) {
        auto c = std::make_unique<PFTrimmerTopLowerStaticTextEditControlARK>(fathom, kind, key);
        c->CreateControl(view(tag), nullptr, nullptr, nullptr, nullptr, nullptr, key);
        labels_[at] = AddNewControl(std::move(c));
    };
    auto side = [&](int32_t tag, const char* key) {
        auto c = std::make_unique<zqpde::StaticTextEditControl>();
        c->CreateControl(view(tag), nullptr, nullptr, nullptr, nullptr, nullptr, key);
        AddNewControl(std::move(c));
    };
    auto group = [&](TrimmerKind kind) {
        const size_t k = Index(kind);
        const KindTable& t = kKinds[k];
        const int32_t* tags = l.tags[k];
        label(1 + 2 * k, tags[kMMLabel], 1, kind, t.mmLabelKey);
        label(2 + 2 * k, tags[kInchLabel], 0, kind, t.inchLabelKey);
        side(tags[kMMSide], kMMSideKey);
        side(tags[kInchSide], kInchSideKey);
        std::unique_ptr<PFTrimmerTopLowerTextEditCtrlARK> mm = std::make_unique<PFTrimmerTopLowerMMTextEditCtrlARK>(kind);
        std::unique_ptr<PFTrimmerTopLowerTextEditCtrlARK> in = std::make_unique<KPFTRIMMERTOPLOWERINCHESTEXTEDITCTRL>(kind);
        // A wide starting range, which UpdateTrimmerIniDate replaces with the sheet's limits.
        const zqcommon::InchMMValueRange wide = {-9999, 9999};
        mm->CreateControl(view(tags[kMMEdit]), &t.mmIni, &l.edit[k][0], &t.mmEdit, nullptr, &t.filter, t.editTitle, &wide);
        in->CreateControl(view(tags[kInchEdit]), &t.inchIni, &l.edit[k][1], &t.inchEdit, nullptr, &t.filter, t.editTitle,
                          &wide);
        edits_[k][0] = AddNewControl(std::move(mm));
        edits_[k][1] = AddNewControl(std::move(in));
        std::unique_ptr<PFTrimmerTopLowerLittleArrowControlARK> mmStep =
            std::make_unique<PFTrimmerTopLowerMMLittleArrowControlARK>(kind);
        std::unique_ptr<PFTrimmerTopLowerLittleArrowControlARK> inStep =
            std::make_unique<PFTrimmerTopLowerInchesLittleArrowControlARK>(kind);
        // Each stepper checks its own field through its zero-terminated tag list.
        mmStep->CreateControl(view(tags[kMMStep]), &t.mmStep, &l.step[k][0], &t.mmStepper, nullptr, "Trimmer Text",
                              l.validateStep[k][0]);
        inStep->CreateControl(view(tags[kInchStep]), &t.inchStep, &l.step[k][1], &t.inchStepper, nullptr,
                              "Trimmer Text", l.validateStep[k][1]);
        steppers_[k][0] = AddNewControl(std::move(mmStep));
        steppers_[k][1] = AddNewControl(std::move(inStep));
    };
    label(0, kTitleTag, 2, TrimmerKind::kHeight, "Trimmer TopLower Title Text");
    group(TrimmerKind::kAdjust);
    group(TrimmerKind::kHeight);
    InchMmGroupPtr = std::make_unique<zqpde::RadioGroup>();
    // Leaving a unit checks that unit's fields of every kind.
    inchRadio_ = AddNewControl(std::make_unique<PFInchMMRadioButtonARK>(view(kInchRadioTag), &kInchRadioIni,
                                                                        &l.radio[1], &kInchRadioAccess,
                                                                        l.validateRadio[1]));
    mmRadio_ = AddNewControl(std::make_unique<PFInchMMRadioButtonARK>(view(kMMRadioTag), &kMMRadioIni, &l.radio[0],
                                                                      &kMMRadioAccess, l.validateRadio[0]));
    // A radio missing from the window is left out of the group.
    if (inchRadio_ != nullptr) InchMmGroupPtr->RunTimeAddNewControl(inchRadio_);
    if (mmRadio_ != nullptr) InchMmGroupPtr->RunTimeAddNewControl(mmRadio_);
    group(TrimmerKind::kWidth);

    AddWindowButtons(*this, view(kOKTag), view(kCancelTag), view(kDefaultTag), view(kHelpTag), "ThreeEdgeTrimmer.htm",
                     nullptr);
}

PFTrimmerTopLowerWndARK::~PFTrimmerTopLowerWndARK() = default;

// The PPD comes from the window, else its panel, and the settings from the panel, else the window.
// The mapped media name and the dialog's paper size are passed only when found. If no edges come
// back, the lengths from the previous read are kept.
void PFTrimmerTopLowerWndARK::GetTrimmerPaperSize() {
    zqpde::BasePrintPanel* panel = GetParentWnd();
    ppd_file_t* ppd = GetCurrentPPD() != nullptr ? GetCurrentPPD() : panel != nullptr ? panel->GetCurrentPPD() : nullptr;
    zqp::PrintSettings* settings = panel != nullptr ? panel->GetCurrentPMPrintSettings() : GetCurrentPMPrintSettings();
    std::optional<std::string> mappingName;
    if (std::string name; settings != nullptr &&
                          settings->GetValue("com.apple.print.PageToPaperMappingMediaName", name) == zqp::kNoErr)
        mappingName = name;
    TrimmerPaper dialogPaper;
    zqp::PrintSession* session = panel != nullptr ? panel->GetCurrentPrintSession() : nullptr;
    if (zqp::Rect r; session != nullptr && session->pageFormat().GetUnadjustedPaperRect(r) == zqp::kNoErr)
        dialogPaper = {r.right - r.left, r.bottom - r.top};
    if (const auto edges = TrimmerSheetEdgesOf(ppd, mappingName, dialogPaper)) {
        m_fLongsideLength = edges->longEdge;
        m_fShortsideLength = edges->shortEdge;
    }
}

// An unknown sheet passes. Sizes are checked in adjust, height, width order and the first refusal
// ends the check; a kind whose size cannot be computed is skipped.
bool PFTrimmerTopLowerWndARK::SizesFitTheSheet() {
    GetTrimmerPaperSize();
    UpdateTrimmerIniDate();
    if (!SheetKnown()) return true;  // nothing is written then
    // In the window's order: the adjustment moves the height's cuts.
    int32_t adjust = 0;
    for (TrimmerKind kind : {TrimmerKind::kAdjust, TrimmerKind::kHeight, TrimmerKind::kWidth}) {
        auto* stepper = dynamic_cast<PFTrimmerTopLowerMMLittleArrowControlARK*>(Stepper(kind, false));
        const std::optional<int32_t> size = stepper != nullptr ? stepper->SizeToWrite() : std::nullopt;
        if (!size) continue;
        if (kind == TrimmerKind::kAdjust) adjust = *size;
        const int32_t refusal = TrimmerSizeRefusal(true, kind, Edges(), *size, adjust);
        if (refusal == kTrimmerCutOK) continue;
        // The field of the unit shown says why, as at OK: a value out of its
        // range with the range alert.
        const bool inches = InchUnitCommitted();
        SetErrorFlag(inches, refusal == kTrimmerOutOfLimits ? kTrimmerCutOK : refusal);
        if (PFTrimmerTopLowerTextEditCtrlARK* field = Edit(kind, inches)) field->ShowErrMsg();
        return false;
    }
    return true;
}

// Recomputes the limits from the stored edge lengths and hands each kind's range to its two fields
// and two steppers; GetTrimmerPaperSize must come first for the edges to be current.
void PFTrimmerTopLowerWndARK::UpdateTrimmerIniDate() {
    limits_ = TopLowerLimitsOfEdges(m_fLongsideLength, m_fShortsideLength);
    for (TrimmerKind kind : {TrimmerKind::kHeight, TrimmerKind::kWidth, TrimmerKind::kAdjust}) {
        const size_t k = Index(kind);
        const TrimmerLimits& l = LimitsOf(kind);
        for (int u = 0; u < 2; ++u) {
            if (edits_[k][u] != nullptr)
                *edits_[k][u]->getRangeDataPtr() = {u ? l.inchesMin : l.mmMin, u ? l.inchesMax : l.mmMax};
            if (steppers_[k][u] != nullptr) steppers_[k][u]->SetLimits(l);
        }
    }
}

const TrimmerLimits& PFTrimmerTopLowerWndARK::LimitsOf(TrimmerKind kind) const {
    return kind == TrimmerKind::kHeight ? limits_.height : kind == TrimmerKind::kWidth ? limits_.width : limits_.adjust;
}

// Height takes the short side and width the long side, each in the requested unit; the adjustment
// has base 0, and TopLowerShown returns its trim as it is anyway.
int32_t PFTrimmerTopLowerWndARK::BaseOf(TrimmerKind kind, bool inches) const {
    if (kind == TrimmerKind::kHeight)
        return inches ? TrimmerShortEdgeInches(m_fShortsideLength) : TrimmerShortEdgeMM(m_fShortsideLength);
    if (kind == TrimmerKind::kWidth)
        return inches ? TrimmerHalfEdgeInches(m_fLongsideLength) : TrimmerHalfEdgeMM(m_fLongsideLength);
    return 0;
}

// For height and width, the shown limits become trims as base minus limit, so the ends swap: base
// 2100 with limits 1000–2000 gives trims 100–1100.
zqcommon::InchMMValueRange PFTrimmerTopLowerWndARK::TrimRangeOf(TrimmerKind kind, bool inches) const {
    // From the edges as they stand, which a restore may have read since the
    // limits were last handed to the controls.
    const TopLowerLimits all = TopLowerLimitsOfEdges(m_fLongsideLength, m_fShortsideLength);
    const TrimmerLimits& l =
        kind == TrimmerKind::kHeight ? all.height : kind == TrimmerKind::kWidth ? all.width : all.adjust;
    const int32_t low = inches ? l.inchesMin : l.mmMin, high = std::max(low, inches ? l.inchesMax : l.mmMax);
    if (kind == TrimmerKind::kAdjust) return {low, high};
    const int32_t base = BaseOf(kind, inches);
    return {base - high, base - low};
}

// Reading clears the flag, so the same error is not reported twice.
int32_t PFTrimmerTopLowerWndARK::TakeErrorFlag(bool inches) {
    int32_t& flag = inches ? enInchesErrorFlag : enMMErrorFlag;
    const int32_t was = flag;
    flag = kTrimmerCutOK;
    return was;
}

PFTrimmerTopLowerTextEditCtrlARK* PFTrimmerTopLowerWndARK::Edit(TrimmerKind kind, bool inches) const {
    return edits_[Index(kind)][inches ? 1 : 0];
}

PFTrimmerTopLowerLittleArrowControlARK* PFTrimmerTopLowerWndARK::Stepper(TrimmerKind kind, bool inches) const {
    return steppers_[Index(kind)][inches ? 1 : 0];
}

int32_t PFTrimmerTopLowerWndARK::getTrimmerShiftValueDisplayStyle() const {
    return UnitRadiosDisplayStyle(inchRadio_, mmRadio_);
}

// Reads the inch radio's stored value, not what the window shows; without the radio or its block,
// the unit counts as millimetres.
bool PFTrimmerTopLowerWndARK::InchUnitCommitted() const {
    return inchRadio_ != nullptr && inchRadio_->GetControlBlkPtr() != nullptr && inchRadio_->GetValue() == 1;
}

// Without a features panel as parent, three-edge counts as chosen; otherwise the list must be on
// its third item.
bool PFTrimmerTopLowerWndARK::IsThreeEdgeChosen() {
    auto* panel = dynamic_cast<PrintFeaturesPDEr15*>(GetParentWnd());
    return panel == nullptr || panel->getTrimmerListValue() == 3;
}

// Order matters: edges first, then limits, then the labels whose range text needs those limits.
// Hide counts and the radios' remembered state are reset before the base activation runs.
int32_t PFTrimmerTopLowerWndARK::ActivateWindow() {
    if (GetWindowRef() == nullptr) return 0;
    GetTrimmerPaperSize();
    UpdateTrimmerIniDate();
    for (PFTrimmerTopLowerStaticTextEditControlARK* label : labels_)
        if (label != nullptr) label->InitializeTitle(GetPDEBundleRef());
    // Hide counts start afresh so the unit shown follows the radios.
    ResetCurrentControlStatus();
    for (auto& c : fCtrlGroupArray)
        if (auto* radio = dynamic_cast<PFInchMMRadioButtonARK*>(c.get())) radio->ForgetShownState();
    return PFFeatureWndARK::ActivateWindow();
}

}  // namespace zqfeat
