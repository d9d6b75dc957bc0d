/*
 * Builds and runs the tab and booklet margin windows, in which one margin can be entered in
 * millimetres or inches. A constant table per window kind holds its view tags, localization keys,
 * ticket keys and unit limits. LinksOf turns that table's tags into the link lists that tie each
 * field to its stepper and to the other unit's field, and each radio to the views it hides. The
 * window constructor makes the labels, fields, steppers and radios from the table and those links.
 * The summary and ticket code then reads the radios to choose the shown unit, and scales booklet
 * millimetres on their way to and from the ticket.
 */
#include "features_margin_windows.h"

#include <zqp/bundle.h>
#include <zqp/view.h>
#include <zqp/window.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "features_panel.h"
#include "finishing_defaults.h"
#include "zqpde/input_filter.h"

// Prefix joined to each ticket key by string-literal concatenation, so every key in the tables
// below shares it.
#define NS "com.tavelle.qdm.printsettings."

namespace zqfeat {

// Tags in one order: labels (mm, inch, mm side, inch side), fields (mm,
// inch), steppers (mm, inch), radios (inch, mm), OK, Cancel, Default, Help,
// automatic fit (0: none).
enum TagIndex { kMMLabel, kInchLabel, kMMSide, kInchSide, kMMField, kInchField, kMMStep, kInchStep, kInchRadio,
                // kTagCount sizes each window's tags array, so every table entry must list exactly
                // this many tags, fifteen.
                kMMRadio, kOK, kCancel, kDefault, kHelp, kAutoFit, kTagCount };

// One unit's part of a margin window: its field, stepper and radio.
struct MarginUnitTable {
    MarginUnit unit;
    // Initial text and length settings of the unit's text field.
    zqpde::TextEditIniData ini;
    zqpde::TextEditFilterData filter;
    // Limits of the unit's field, which Unit also copies into the stepper's bounds so both
    // controls accept the same span.
    zqcommon::InchMMValueRange range;
    zqpde::LittleArrayIniData step;
    int32_t ticketFactor;  // what the stepper's value is multiplied by in the ticket
    // Ticket access for the field, the stepper and the radio, each with its own ticket key.
    zqpde::AccessInfo fieldAccess, stepAccess, radioAccess;
    zqpde::RadioButtonIniData radioIni;
};

// Everything that sets one margin window kind apart; kTables is indexed by MarginWindowKind, so
// the entries must follow that enum's order.
struct MarginWindowTable {
    const char* outlet;
    const char* titleKey;
    const char* helpPage;
    const char* summaryKey;
    // Indexed by kMMLabel through kInchSide; the summary also takes its unit suffix from the side
    // entries.
    const char* labelKeys[4];
    // Tags in TagIndex order; a zero tag means the window has no such view, and the view lambda
    // then yields nullptr.
    int32_t tags[kTagCount];
    MarginUnitTable mm, inch;
    zqpde::AccessInfo autoFitAccess;
    zqpde::CheckBoxIniData autoFitIni;
};

namespace {

// Field access uses text values, while steppers, radios and the check box use numbers.
constexpr uint32_t kText = zqpde::kValueTypeText;
constexpr uint32_t kNumber = zqpde::kValueTypeNumber;
// Filter allowing '.' and the digits, for units that take decimals.
#define POINT_DIGITS {2, {{'.', '.'}, {'0', '9'}}}
// Filter allowing only digits, used for booklet millimetres.
#define DIGITS {1, {{'0', '9'}}}

// A unit's part from what sets it apart: the stepper moves in the field's
// range, and the radio starts on (radioOn) or off.
constexpr MarginUnitTable Unit(MarginUnit unit, zqpde::TextEditIniData ini, zqpde::InputFilterData bytes,
                               const char* alertKey, zqcommon::InchMMValueRange range, int32_t stepDefault,
                               int32_t ticketFactor, const char* fieldKey, const char* stepKey, const char* radioKey,
                               bool radioOn, const char* radioTitleKey, const char* radioSummaryKey) {
    // The millimetre radio starts on in both windows and the inch radio off.
    const int32_t on = radioOn ? 1 : 0;
    return {unit,
            ini,
            {bytes, bytes, alertKey},
            range,
            {0, stepDefault, 0, range.minimum, range.maximum, 1},
            ticketFactor,
            {kText, kText, fieldKey, nullptr},
            {kNumber, kNumber, stepKey, nullptr},
            {kNumber, kNumber, radioKey, nullptr},
            {on, on, -1, radioTitleKey, radioSummaryKey}};
}

// Tab margin: millimetres 0 to 150 and inches 0 to 59 with no auto-fit switch (tag 0); booklet
// margin: millimetres 0 to 25 with factor 2, inches 0 to 10, and an auto-fit check box.
constexpr MarginWindowTable kTables[] = {
    {"PFTabMarginWnd", "Tab Margin Window Title", "TabMarginShift.htm", "Tab Margin Text",
     {"Tab Margin MM Static Text", "Tab Margin Inch Static Text", "Tab Margin MM Side Static Text",
      "Tab Margin Inch Side Static Text"},
     {203, 201, 204, 202, 213, 211, 214, 212, 216, 215, 217, 218, 219, 220, 0},
     Unit(MarginUnit::kTabMillimetre, {nullptr, kTabMarginShiftDefaultText, 1, 4}, POINT_DIGITS, "Message22b",
          {0, 150}, kTabMarginShiftDefault, 1,
          NS "TabMarginMMTextEditTicket", NS "TabMarginMMShiftTicket", NS "TabMarginMMRadioTicket", true,
          "Tab Margin MM Radio Button Title", "Tab Margin Summary for MM Radio Button Title"),
     Unit(MarginUnit::kTabInch, {nullptr, "0.50", 1, 4}, POINT_DIGITS, "Message22b2", {0, 59}, 50, 1,
          NS "TabMarginInchesTextEditTicket", NS "TabMarginInchesShiftTicket", NS "TabMarginInchesRadioTicket", false,
          "Tab Margin Inches Radio Button Title", "Tab Margin Summary for Inches Radio Button Title"),
     {kNumber, kNumber, nullptr, nullptr},
     {0, 0, 0, nullptr}},
    {"PFBookletMarginWnd", "Booklet Margin Window Title", "Margins.htm", "Booklet Margin Text",
     {"Booklet Margin MM Static Text", "Booklet Margin Inch Static Text", "Booklet Margin MM Side Static Text",
      "Booklet Margin Inch Side Static Text"},
     {303, 301, 304, 302, 313, 311, 314, 312, 316, 315, 317, 318, 319, 320, 310},
     // The booklet millimetres go to the ticket doubled.
     Unit(MarginUnit::kBookletMillimetre, {nullptr, "0", 1, 2}, DIGITS, "Message22e", {0, 25}, 0, 2,
          NS "BookletMarginMMTextEditTicket", NS "BookletMarginMMShiftTicket", NS "BookletMarginMMRadioTicket", true,
          "Booklet Margin MM Radio Button Title", "Booklet Margin Summary for MM Radio Button Title"),
     Unit(MarginUnit::kBookletInch, {nullptr, "0.0", 1, 3}, POINT_DIGITS, "Message22e2", {0, 10}, 0, 1,
          NS "BookletMarginInchesTextEditTicket", NS "BookletMarginInchesShiftTicket",
          NS "BookletMarginInchesRadioTicket", false, "Booklet Margin Inches Radio Button Title",
          "Booklet Margin Summary for Inches Radio Button Title"),
     {kNumber, kNumber, NS "AutoFitSwitchTicket", nullptr},
     {0, 1, -1, "Booklet Margin Auto Fit Text"}},
};
#undef POINT_DIGITS
#undef DIGITS

// The lists that tie a window's controls together, made from its tags.
struct MarginLinks {
    // Each list holds pointers to tags and ends with nullptr.
    const int32_t* mmFieldList[3];
    const int32_t* inchFieldList[3];
    const int32_t* mmStepList[2];
    const int32_t* inchStepList[2];
    const int32_t* inchViews[5];
    const int32_t* mmViews[5];
    const int32_t* toMM[2];
    const int32_t* toInch[2];
    // One-entry arrays that wrap a single list so ConstrainListsOf can take it.
    zqpde::ConstrainTagList mmFieldLists[1], inchFieldLists[1], mmStepLists[1], inchStepLists[1];
    zqpde::ConstrainTagList inchHide[1], mmHide[1], inchUpdate[2], mmUpdate[2];
    zqpde::ConstrainInfo mmField, inchField, mmStep, inchStep, inchRadio, mmRadio;
    // Tags of the field a stepper or radio validates, ended by 0.
    int32_t mmOnly[2], inchOnly[2];
};

// Builds all windows' links on the first call and keeps them in static storage, since the
// ConstrainInfo records point into these arrays and into kTables and must stay valid as long as
// any window uses them.
const MarginLinks& LinksOf(size_t k) {
    static MarginLinks links[std::size(kTables)];
    static bool made = false;
    if (!made) {
        for (size_t i = 0; i < std::size(kTables); ++i) {
            const int32_t* t = kTables[i].tags;
            MarginLinks& l = links[i];
            // A field updates its stepper, then its sister in the other unit.
            l.mmFieldList[0] = &t[kMMStep], l.mmFieldList[1] = &t[kInchField], l.mmFieldList[2] = nullptr;
            l.inchFieldList[0] = &t[kInchStep], l.inchFieldList[1] = &t[kMMField], l.inchFieldList[2] = nullptr;
            l.mmStepList[0] = &t[kMMField], l.mmStepList[1] = nullptr;
            l.inchStepList[0] = &t[kInchField], l.inchStepList[1] = nullptr;
            // While a radio is off its unit's views are hidden.
            l.inchViews[0] = &t[kInchField], l.inchViews[1] = &t[kInchStep], l.inchViews[2] = &t[kInchLabel],
            l.inchViews[3] = &t[kInchSide], l.inchViews[4] = nullptr;
            l.mmViews[0] = &t[kMMField], l.mmViews[1] = &t[kMMStep], l.mmViews[2] = &t[kMMLabel],
            l.mmViews[3] = &t[kMMSide], l.mmViews[4] = nullptr;
            l.toMM[0] = &t[kMMRadio], l.toMM[1] = nullptr;
            l.toInch[0] = &t[kInchRadio], l.toInch[1] = nullptr;
            l.mmFieldLists[0] = l.mmFieldList;
            l.inchFieldLists[0] = l.inchFieldList;
            l.mmStepLists[0] = l.mmStepList;
            l.inchStepLists[0] = l.inchStepList;
            l.inchHide[0] = l.inchViews;
            l.mmHide[0] = l.mmViews;
            // Both update slots name the other unit's radio.
            l.inchUpdate[0] = l.inchUpdate[1] = l.toMM;
            l.mmUpdate[0] = l.mmUpdate[1] = l.toInch;
            l.mmField = {{}, {}, zqpde::ConstrainListsOf(l.mmFieldLists)};
            l.inchField = {{}, {}, zqpde::ConstrainListsOf(l.inchFieldLists)};
            l.mmStep = {{}, {}, zqpde::ConstrainListsOf(l.mmStepLists)};
            l.inchStep = {{}, {}, zqpde::ConstrainListsOf(l.inchStepLists)};
            l.inchRadio = {{}, zqpde::ConstrainListsOf(l.inchHide), zqpde::ConstrainListsOf(l.inchUpdate)};
            l.mmRadio = {{}, zqpde::ConstrainListsOf(l.mmHide), zqpde::ConstrainListsOf(l.mmUpdate)};
            l.mmOnly[0] = t[kMMField], l.mmOnly[1] = 0;
            l.inchOnly[0] = t[kInchField], l.inchOnly[1] = 0;
        }
        made = true;
    }
    return links[k];
}

// Returns nullptr when the panel is not a margin window.
PFMarginWndARK* MarginWindowOf(zqpde::BasePrintPanel* panel) { return dynamic_cast<PFMarginWndARK*>(panel); }

// Gives an empty string when the control is null or its view is not a text field.
std::string ViewText(zqpde::BaseControl* c) {
    auto* f = c != nullptr ? dynamic_cast<zqp::TextField*>(c->GetControlPtr()) : nullptr;
    return f != nullptr ? f->stringValue() : std::string();
}

// The booklet automatic-fit switch: summarised while the panel's booklet
// margin shift is on (the panel's echo check box).
using AutoFitCheckBox = PFStaticCheckBoxARK;

}  // namespace

// The kind is used directly as an index, so only kinds that have a table entry are valid.
const char* MarginWindowOutlet(MarginWindowKind kind) { return kTables[static_cast<size_t>(kind)].outlet; }

// ---- fields --------------------------------------------------------------------

bool PFMarginTextEditCtrlARK::IsNumberValid(const std::string& text) {
    // Text must first pass the byte filter, then parse as a margin inside the field's range for
    // its unit.
    if (!BytesPassFilter(text)) return false;
    return IsMarginTextValid(unit_, text, {inchMMEditValueRangeData.minimum, inchMMEditValueRangeData.maximum});
}

bool PFMarginTextEditFormatterARK::IsNumberValid(const std::string& text) {
    // With no range data there is nothing to check, so any text passes.
    if (editValueRangeDataPtr == nullptr) return true;
    return IsMarginTextValid(unit_, text, {editValueRangeDataPtr->minimum, editValueRangeDataPtr->maximum});
}

std::shared_ptr<zqp::Formatter> PFMarginTextEditCtrlARK::CreateUnitFormatter() {
    // The formatter is given the same unit, filter, range and maximum length as the control, so
    // typed text is judged by the same rules.
    return std::make_shared<PFMarginTextEditFormatterARK>(unit_, textEditFilterDataPtr, getRangeDataPtr(),
                                                          textEditIniDataPtr->maxLength, this);
}

int32_t PFMarginTextEditCtrlARK::ValueOfText(const std::string& text) { return MarginValueOfText(unit_, text); }

std::string PFMarginTextEditCtrlARK::TextOfValue(int32_t value) { return MarginTextOfValue(unit_, value); }

int32_t PFMarginTextEditCtrlARK::Update() {
    // Only a field that is currently hidden follows its sister; the field on show keeps what the
    // user typed.
    if (GetHideCount() <= 0) return 0;
    zqpde::BaseControl* sister = GetTextEditForNumberEdit();
    if (sister == nullptr) return 0;
    // Converts the sister's text from the other unit into this field's unit, within this field's
    // range, then shows it both as text and on the stepper.
    const int32_t v = ConvertMarginText(unit_, ViewText(sister),
                                        {inchMMEditValueRangeData.minimum, inchMMEditValueRangeData.maximum});
    ShowText(CutToEditMaxLength(TextOfValue(v)));
    if (auto* stepper = dynamic_cast<PFInchMMLittleArrowControlARK*>(GetLittleArrayForNumberEdit()))
        stepper->ShowValue(v);
    return 0;
}

bool PFMarginTextEditCtrlARK::ToGetSummaryText() {
    // The margin window is a popup whose parent window is the features panel that knows whether
    // the shift is on.
    auto* w = dynamic_cast<zqpde::PopupWinInPanel*>(ctrlParentPanelPtr);
    auto* panel = w != nullptr ? dynamic_cast<PrintFeaturesPDEr15*>(w->GetParentWnd()) : nullptr;
    auto* mw = MarginWindowOf(ctrlParentPanelPtr);
    if (panel == nullptr || mw == nullptr) return false;
    // The field of the unit the radios show (the committed one while the
    // window is closed), whichever field a cancelled switch left shown.
    const bool inches = unit_ == MarginUnit::kTabInch || unit_ == MarginUnit::kBookletInch;
    // Style 0 means only the inch radio is on and 1 only the millimetre radio, so at most one of a
    // window's two fields passes here.
    if (mw->getShiftValueDisplayStyle() != (inches ? 0 : 1)) return false;
    // No summary while the panel's shift for this window kind is off.
    return mw->Kind() == MarginWindowKind::kTab ? panel->IsTabMarginShift() : panel->IsBookletMarginShift();
}

int32_t PFMarginTextEditCtrlARK::GetSummaryText(zqpde::SummaryDictionary* dictionary, zqpde::SummaryOrder* order) {
    if (dictionary == nullptr || order == nullptr || table_ == nullptr || !ToGetSummaryText()) return 0;
    auto* mw = MarginWindowOf(ctrlParentPanelPtr);
    // What is committed: a value typed and then cancelled never reached the
    // ticket, so the summary must not show it either.
    std::string value = GetText();
    const int32_t style = mw != nullptr ? mw->getShiftValueDisplayStyle() : -1;
    // Since only one field passes ToGetSummaryText, only one writes this title key, with its own
    // unit's side label appended.
    if (style == 0) value += " " + Localized(PanelBundle(), table_->labelKeys[kInchSide]);
    if (style == 1) value += " " + Localized(PanelBundle(), table_->labelKeys[kMMSide]);
    const std::string title = Localized(PanelBundle(), table_->summaryKey);
    (*dictionary)[title] = value;
    order->push_back(title);
    return 0;
}

// ---- steppers --------------------------------------------------------------------

int32_t PFMarginLittleArrowControlARK::DoControlUpdateConstrain() {
    // The stepper's integer is written into its field as text, cut to the field's maximum length.
    if (auto* field = dynamic_cast<PFMarginTextEditCtrlARK*>(GetNumberEditFromLittleArrow())) {
        auto* view = dynamic_cast<zqp::Stepper*>(ControlPtr);
        if (view != nullptr) {
            field->ShowText(field->CutToEditMaxLength(MarginTextOfValue(unit_, view->integerValue())));
            // As typed text would: the hidden sister follows.
            field->DoControlUpdateConstrain();
        }
    }
    // The base update runs last, after the field has taken the new value.
    return zqpde::LittleArray::DoControlUpdateConstrain();
}

bool PFMarginLittleArrowControlARK::SetValueToTicket(zqp::PrintSettings* settings, bool lock) {
    // With factor 1 the stored value equals the shown one, so the base class writes it.
    if (ticketFactor_ == 1) return PFInchMMLittleArrowControlARK::SetValueToTicket(settings, lock);
    if (GetControlBlkPtr() == nullptr || ctrlDataAccessInfoPtr == nullptr || ctrlDataAccessInfoPtr->ticketKey == nullptr)
        return false;
    const int32_t v = GetValue();
    // Out-of-range values are not written and the call reports failure.
    if (v < minimum_ || v > maximum_) return false;
    // For example, a booklet margin of 12 mm is stored as "24".
    return StoreTicketText(settings, std::to_string(v * ticketFactor_), lock);
}

bool PFMarginLittleArrowControlARK::GetValueToPreset() {
    // The ticket holds the value times the factor; one the stepper cannot
    // hold gives its default.
    const std::optional<int32_t> stored = ReadTicketInteger();
    // Integer division: with factor 2 a stored 24 gives 12 and 51 gives 25, but 52 gives 26, which
    // is above the booklet limit of 25, so the preset is refused.
    if (!stored || *stored / ticketFactor_ < minimum_ || *stored / ticketFactor_ > maximum_) return false;
    TakePresetValue(*stored / ticketFactor_);
    // The field's committed text, which the summary shows and the save
    // writes, follows: left on its default it would name another margin
    // than the one the printer gets.
    if (auto* field = dynamic_cast<PFMarginTextEditCtrlARK*>(GetNumberEditFromLittleArrow()))
        field->ConvertFromPreferenceString(MarginTextOfValue(unit_, GetValue()));
    return true;
}

// Returns 0 when only the inch radio is on, 1 when only the millimetre radio is on, and -1 for
// both, neither, or a missing button.
int32_t UnitRadiosDisplayStyle(const zqpde::RadioButton* inch, const zqpde::RadioButton* mm) {
    auto state = [](const zqpde::RadioButton* r) {
        auto* b = r != nullptr ? dynamic_cast<zqp::Button*>(r->GetControlPtr()) : nullptr;
        return b != nullptr ? b->state() : 0;
    };
    const int32_t inchOn = state(inch), mmOn = state(mm);
    if (inchOn == 1 && mmOn == 0) return 0;
    if (mmOn == 1 && inchOn == 0) return 1;
    return -1;
}

// ---- the windows -----------------------------------------------------------------

PFMarginWndARK::PFMarginWndARK(zqp::Window* window, MarginWindowKind kind)
    : PFFeatureWndARK(window, kTables[static_cast<size_t>(kind)].titleKey), kind_(kind) {
    // Table and links share the kind's index, and the links outlive the window because they are
    // static.
    const MarginWindowTable& t = kTables[static_cast<size_t>(kind)];
    const MarginLinks& l = LinksOf(static_cast<size_t>(kind));
    zqp::Window* w = GetWindowRef();
    auto view = [&](TagIndex i) { return w != nullptr && t.tags[i] != 0 ? w->viewWithTag(t.tags[i]) : nullptr; };
    // Makes the four static labels, in tag order from kMMLabel to kInchSide.
    for (int i = kMMLabel; i <= kInchSide; ++i) {
        auto c = std::make_unique<zqpde::StaticTextEditControl>();
        c->CreateControl(view(static_cast<TagIndex>(i)), nullptr, nullptr, nullptr, nullptr, nullptr,
                         t.labelKeys[i]);
        AddNewControl(std::move(c));
    }
    // Only the booklet window has an auto-fit tag, so only it gets the check box.
    if (t.tags[kAutoFit] != 0)
        AddNewControl(std::make_unique<AutoFitCheckBox>(view(kAutoFit), &t.autoFitIni, nullptr, &t.autoFitAccess,
                                                        nullptr));
    // Each field is given its unit, the whole table for summary lookups, and its links to its
    // stepper and the other unit's field.
    auto field = [&](const MarginUnitTable& u, TagIndex tag, const zqpde::ConstrainInfo& links) {
        auto c = std::make_unique<PFMarginTextEditCtrlARK>(u.unit, &t);
        c->CreateControl(view(tag), &u.ini, &links, &u.fieldAccess, nullptr, &u.filter, t.summaryKey, &u.range);
        AddNewControl(std::move(c));
    };
    field(t.mm, kMMField, l.mmField);
    field(t.inch, kInchField, l.inchField);
    auto stepper = [&](const MarginUnitTable& u, TagIndex tag, const zqpde::ConstrainInfo& links,
                       const int32_t* validate) {
        // The stepper carries the unit's ticket factor so SetValueToTicket and GetValueToPreset
        // can scale it.
        auto c = std::make_unique<PFMarginLittleArrowControlARK>(u.unit, u.ticketFactor);
        c->CreateControl(view(tag), &u.step, &links, &u.stepAccess, nullptr, t.summaryKey, validate);
        AddNewControl(std::move(c));
    };
    // Each stepper validates only its own unit's field.
    stepper(t.mm, kMMStep, l.mmStep, l.mmOnly);
    stepper(t.inch, kInchStep, l.inchStep, l.inchOnly);

    InchMmGroupPtr = std::make_unique<zqpde::RadioGroup>();
    // Leaving a unit checks that unit's field.
    auto radio = [&](const MarginUnitTable& u, TagIndex tag, const zqpde::ConstrainInfo& links,
                     const int32_t* validate) {
        auto* r = AddNewControl(
            std::make_unique<PFInchMMRadioButtonARK>(view(tag), &u.radioIni, &links, &u.radioAccess, validate));
        // Both radios join one group; a radio that AddNewControl did not return stays null and
        // then reads as off in UnitRadiosDisplayStyle.
        if (r != nullptr) InchMmGroupPtr->RunTimeAddNewControl(r);
        return r;
    };
    // Switching to inches validates the millimetre field, and switching to millimetres validates
    // the inch field.
    inchRadio_ = radio(t.inch, kInchRadio, l.inchRadio, l.mmOnly);
    mmRadio_ = radio(t.mm, kMMRadio, l.mmRadio, l.inchOnly);

    // Help opens the kind's page from the table.
    AddWindowButtons(*this, view(kOK), view(kCancel), view(kDefault), view(kHelp), t.helpPage, nullptr);
}

PFMarginWndARK::~PFMarginWndARK() = default;

int32_t PFMarginWndARK::ActivateWindow() {
    // Hide counts start afresh so the unit shown follows the radios.
    ResetCurrentControlStatus();
    // Done before the base activation, so activation starts from the radios as they stand.
    zqcommon::ForgetUnitRadios(fCtrlGroupArray);
    return PFFeatureWndARK::ActivateWindow();
}

// Read from the radios, not from a stored value, so it follows their current state, including
// after a cancelled switch.
int32_t PFMarginWndARK::getShiftValueDisplayStyle() const {
    return UnitRadiosDisplayStyle(inchRadio_, mmRadio_);
}

}  // namespace zqfeat
