/*
 * Binds dialog controls (a popup menu, a checkbox, a stepper, a slider and a static label) to one
 * PPD option key each. CreateControl or the constructor stores the key. InitializeMenu or
 * InitializeCtrl then fills each control's choice list from the PPD and the panel's constraint
 * hash, reads the option's default and title, and keeps the option record. Open reads the marked
 * choice into the control block and shows it. A user event calls SetPPD, which asks the panel's
 * host to mark the matching choice. On acceptance the panel refreshes conflicts and valueDidChange
 * is set; on refusal the UI goes back to its previous value.
 */
#include "zqpde/ppd_controls.h"

#include <zqp/host.h>
#include <zqp/ppd_switch.h>
#include <zqp/utf8.h>
#include <zqp/view.h>
#include <zqp/window.h>

#include <algorithm>
#include <cstring>

#include "zqpde/base_print_panel.h"
#include "zqpde/constraint_hash.h"
#include "zqpde/number_text.h"

namespace zqpde {
namespace {

// Value of an entry's fourth field that flags its choice as in conflict;
// UpdateConflictsPanelControlFromPPD disables the menu item of each such entry.
constexpr const char* kConflictTrue = "ConflictTrue";

// Returns, as an owned string, the prefix zqp::Utf8Prefix gives for s within maxBytes; menu items
// and summary texts go through it before reaching the UI.
std::string Cut(const std::string& s, size_t maxBytes) { return std::string(zqp::Utf8Prefix(s, maxBytes)); }

// Fills list from the PPD and the panel's hash; false (list left empty) when
// either or the key is missing.
bool FillChoiceList(BaseControl& c, ppd_file_t* ppd, const std::string& key, std::vector<PPDChoiceEntry>& list) {
    // Cleared first, so a failing call never leaves entries from an earlier fill behind.
    list.clear();
    BasePrintPanel* panel = c.GetParentPanel();
    ConstraintHash* hash = panel != nullptr ? panel->Geteppd() : nullptr;
    if (ppd == nullptr || hash == nullptr || key.empty()) return false;
    // The shown code reads each entry's field [1] as the choice keyword, [2] as its shown text and
    // [3] as its conflict flag.
    InitializeValueFromPPD(ppd, *hash, &list, key.c_str());
    return true;
}

// The option record and its PDEChoice array.
void KeepOption(BaseControl& c, ppd_file_t* ppd, const std::string& key) {
    // With no PPD or key, the control keeps a null option and whatever ArrayFromPPDOption builds
    // from null; m_paPPDChoices is what the PPDMarkOptionByIndex methods index into.
    ppd_option_t* option = ppd != nullptr && !key.empty() ? ppdFindOption(ppd, key.c_str()) : nullptr;
    c.setPPDOptions(option);
    c.setPPDChoices(ArrayFromPPDOption(option));
}

// Asks the panel's host to mark the choice.
bool AskHostToMark(BaseControl& c, const std::string& key, const PDEChoice& choice) {
    BasePrintPanel* panel = c.GetParentPanel();
    zqp::DialogHost* host = panel != nullptr ? panel->GetCurrentPDECallbackObj() : nullptr;
    // True only when a host exists and accepts changing key to the choice's ppdTitle; callers read
    // false as a refusal and put the UI back.
    return host != nullptr && host->willChangePPDOptionKeyValue(key, choice.ppdTitle());
}

// The panel's current PPD, or null when the control has no parent panel.
ppd_file_t* PanelPPD(const BaseControl& c) {
    return c.GetParentPanel() != nullptr ? c.GetParentPanel()->GetCurrentPPD() : nullptr;
}

// The marked (else default) choice index of the control's option, when it
// names an entry of list; -1 otherwise.
int32_t PresetIndex(const BaseControl& c, const std::string& key, const std::vector<PPDChoiceEntry>& list) {
    ppd_file_t* ppd = PanelPPD(c);
    // Gives -1 without a panel, a kept option record or a PPD, so a preset needs initialisation to
    // have run KeepOption first.
    if (c.GetParentPanel() == nullptr || c.getPPDOptions() == nullptr || ppd == nullptr) return -1;
    const int index = GetIndexOfMarkedOptionWithKey(c.getPPDOptions(), ppd, key.c_str());
    // An index equal to the list's length names no entry either.
    return index >= 0 && static_cast<size_t>(index) < list.size() ? index : -1;
}

// The number a choice keyword stands for ("3" is 3), by the framework's one
// reading; nullopt for a keyword that is no number.
std::optional<int32_t> KeywordInt(const std::string& keyword) { return DecimalInt32(keyword); }

}  // namespace

// ---- PPDPopupControl -------------------------------------------------------------------

void PPDPopupControl::CreateControl(zqp::View* view, const char* ppdKey, const ListCtrlIniData* iniData,
                                    const ConstrainInfo* constrainArray, const AccessInfo* accessInfo,
                                    const zqp::PrefUser* usernamein, const int32_t* titleControl) {
    // The base call builds the popup from the IniData; the key, the title control id and the
    // emptied list and title are set after it, so InitializeMenu must follow before the menu holds
    // PPD choices.
    PopupControl::CreateControl(view, iniData, constrainArray, accessInfo, usernamein);
    kPPDMainKey = ppdKey != nullptr ? ppdKey : "";
    ctrlIDTitleExPtr = titleControl;
    ctrlPPDInfoArrayRef.clear();
    titleTextRef.clear();
}

// Set even when the fill fails, so later conflict updates and presets run against whatever list
// the control holds.
bool PPDPopupControl::InitializeMenu(zqp::Bundle* bundle, ppd_file_t* ppd) {
    infoListCreated = true;
    if (!FillChoiceList(*this, ppd, kPPDMainKey, ctrlPPDInfoArrayRef)) return false;
    // Rebuilds the items from the list just filled, then shows the first item until Open reads the
    // marked choice.
    ReInitializeMenu(bundle);
    if (zqp::PopUpButton* p = PopUp()) p->selectItemAtIndex(0);
    if (!ctrlPPDInfoArrayRef.empty()) {
        std::optional<std::string> def = GetUIDefaultFromPPD(ppd, kPPDMainKey.c_str());
        int32_t value = 0;
        // Example: a default keyword found at list index 2 gives value 3, the 1-based item number
        // the popup stores.
        if (def && GetDefaultValueFromPPD(def->c_str(), &value)) {
            if (zqp::PopUpButton* p = PopUp()) p->selectItemAtIndex(0);
            defaultValue_ = value;  // this control's default; the shared table stays as it is
        }
        // The title and its label are set only when the option has choices.
        titleTextRef = GetUITitleFromPPD(ppd, kPPDMainKey.c_str()).value_or("");
        SetTitleWithCFStringEx(titleTextRef);
    }
    // Kept after each successful fill, so marks index a choice array of the same option as the
    // list.
    KeepOption(*this, ppd, kPPDMainKey);
    return true;
}

// The PPD argument is unused: re-initialising only rebuilds the items from the list already held.
bool PPDPopupControl::ReInitializeCtrl(zqp::Bundle* bundle, ppd_file_t*) { return ReInitializeMenu(bundle); }

bool PPDPopupControl::ReInitializeMenu(zqp::Bundle*) {
    zqp::PopUpButton* p = PopUp();
    // An empty list or a missing popup leaves the items as they stand and still reports success.
    if (ctrlPPDInfoArrayRef.empty() || p == nullptr) return true;
    p->removeAllItems();
    // Each entry's shown text [2] becomes the item title, and both it and the keyword [1] are cut
    // to kPPDItemMaxBytes; item i thus matches entry i.
    for (const PPDChoiceEntry& e : ctrlPPDInfoArrayRef) p->addItemWithTitle(Cut(e[2], kPPDItemMaxBytes), Cut(e[1], kPPDItemMaxBytes));
    return true;
}

bool PPDPopupControl::SetTitleWithCFStringEx(const std::string& title) {
    // Needs the panel and a title-control id; the argument is only checked for emptiness, and the
    // label text comes from titleTextRef.
    if (title.empty() || ctrlIDTitleExPtr == nullptr || ctrlParentPanelPtr == nullptr) return false;
    BaseControl* label = ctrlParentPanelPtr->GetPanelControl(ctrlIDTitleExPtr);
    if (label == nullptr) return false;
    // Example: a title of "Paper Type" gives the label "Paper Type:".
    const std::string text = titleTextRef + ":";
    return label->SetExternalValueToUI(text.c_str(), static_cast<int32_t>(text.size()));
}

void PPDPopupControl::HideTitleCtrl() {
    // Without a panel or a title-control id there is no label to hide.
    if (ctrlIDTitleExPtr == nullptr || ctrlParentPanelPtr == nullptr) return;
    if (BaseControl* label = ctrlParentPanelPtr->GetPanelControl(ctrlIDTitleExPtr))
        if (label->GetControlPtr() != nullptr) label->GetControlPtr()->setHidden(true);
}

bool PPDPopupControl::SetPPD(ppd_file_t* ppd) {
    // Returns false only here or when the host refuses the mark; a popup with no selection counts
    // as success.
    if (ppd == nullptr || kPPDMainKey.empty()) return false;
    zqp::PopUpButton* p = PopUp();
    const int32_t item = p != nullptr ? p->indexOfSelectedItem() : -1;
    if (item < 0) return true;
    return PPDMarkOptionByIndex(ppd, ChoiceOfItem(item));
}

bool PPDPopupControl::RestorePPD(ppd_file_t* ppd) {
    if (ppd == nullptr || kPPDMainKey.empty() || GetControlBlkPtr() == nullptr) return false;
    // The stored value is the item number plus one, so a value below 1 names no item and nothing
    // is marked.
    if (GetValue() < 1) return true;
    return PPDMarkOptionByIndex(ppd, ChoiceOfItem(ItemIndexOf(GetValue())));
}

bool PPDPopupControl::PPDMarkOptionByIndex(ppd_file_t* ppd, int32_t index) {
    // Returns true when there is nothing to mark, so callers do not mistake a missing choice for a
    // refusal.
    if (ppd == nullptr || index < 0 || ctrlPPDInfoArrayRef.empty()) return true;
    // Bounded by the kept PDEChoice array, which is checked on its own apart from the info list.
    if (static_cast<size_t>(index) >= m_paPPDChoices.size()) return true;
    return AskHostToMark(*this, kPPDMainKey, m_paPPDChoices[static_cast<size_t>(index)]);
}

bool PPDPopupControl::GetDefaultValueFromPPD(const char* defaultChoice, int32_t* value) {
    // Zeroed before the checks, so a caller with a valid pointer sees 0 on every failure.
    if (value != nullptr) *value = 0;
    if (defaultChoice == nullptr || value == nullptr) return false;
    // The default goes through the same mapping as every value, so a menu
    // that leaves a choice out still shows and marks the PPD's default.
    const int32_t item = ItemOfChoice(GetSFStringArrayIndex(defaultChoice));
    // A keyword absent from the list gives -1 from GetSFStringArrayIndex and ItemOfChoice, leaving
    // value at 0.
    if (item < 0) return false;
    *value = item + 1;
    return true;
}

// Writes nothing to the settings and reports success; BaseSetValueToTicket is the path to
// PopupControl's own ticket writing.
bool PPDPopupControl::SetValueToTicket(zqp::PrintSettings*, bool) { return true; }
bool PPDPopupControl::BaseSetValueToTicket(zqp::PrintSettings* settings, bool lock) {
    return PopupControl::SetValueToTicket(settings, lock);
}

int32_t PPDPopupControl::Open() {
    // Runs only with a PPD: refresh the enabled items, read the marked choice into the control
    // block, show it, then replay the UI event so the UI value matches.
    if (ppd_file_t* ppd = PanelPPD(*this)) {
        UpdateConflictsPanelControlFromPPD(ppd);
        GetValueToPreset();
        SetControlValueToUI();
        SimulationUIEventHandler();
    }
    return 0;
}

bool PPDPopupControl::SetDefaultValueToUI() {
    // False when the base default cannot be applied or there is no panel to supply the PPD.
    if (!PopupControl::SetDefaultValueToUI() || ctrlParentPanelPtr == nullptr) return false;
    // A default the dialog marked is a change like a pick: the control
    // marks its value again when it writes, whatever the PPD holds by then.
    const bool marked = SetPPD(ctrlParentPanelPtr->GetCurrentPPD());
    if (marked) valueDidChange = true;
    return marked;
}

bool PPDPopupControl::GetValueToPreset() {
    // Uses the marked or default choice only when its index falls inside the list; otherwise the
    // block keeps its value.
    const int32_t index = PresetIndex(*this, kPPDMainKey, ctrlPPDInfoArrayRef);
    return index >= 0 && ConvertFromPresetIndex(index);
}

bool PPDPopupControl::ConvertFromPresetIndex(int32_t index) {
    // Needs a control block and a filled list; an index with no item leaves the block unchanged
    // but still returns true.
    if (GetControlBlkPtr() == nullptr || !infoListCreated) return false;
    // Example: choice index 0 stores 1 in the block.
    if (const int32_t item = ItemOfChoice(index); item >= 0) SetBlockInt(GetControlBlkPtr(), item + 1);
    return true;
}

int32_t PPDPopupControl::UpdateConflictsPanelControlFromPPD(ppd_file_t* ppd) {
    // Before InitializeMenu there is no list to refresh; the result is 0 in every case.
    if (!infoListCreated) return 0;
    // Refills the list so each entry's conflict flag follows the marks now in the PPD.
    FillChoiceList(*this, ppd, kPPDMainKey, ctrlPPDInfoArrayRef);
    zqp::PopUpButton* p = PopUp();
    if (p == nullptr) return 0;
    // Item i is enabled unless its entry's flag equals ConflictTrue; items with no entry keep
    // their state.
    for (int i = 0; i < p->numberOfItems(); ++i)
        if (const PPDChoiceEntry* e = EntryOfItem(i))
            if (zqp::MenuItem* item = p->itemAtIndex(i)) item->enabled = (*e)[3] != kConflictTrue;
    return 0;
}

bool PPDPopupControl::UIEventHandler() {
    if (ppd_file_t* ppd = PanelPPD(*this)) {
        // On acceptance the whole panel refreshes its conflicts from the new marks, and the
        // control records a change.
        if (SetPPD(ppd)) {
            ctrlParentPanelPtr->UpdateConflictsPanelControlFromPPD(ppd);
            valueDidChange = true;
        } else if (zqp::PopUpButton* p = PopUp()) {
            // On refusal the popup goes back to the UI value's item; values are item+1, so 3
            // reselects item 2, and a value of 0 or below falls to item 0.
            p->selectItemAtIndex(std::max(BlockInt(GetValueFromUIDataBlk()) - 1, 0));
        }
    }
    // The base handler runs in both cases, after the mark or after the revert.
    return PopupControl::UIEventHandler();
}

bool PPDPopupControl::SimulationUIEventHandler() {
    PopupControl::SimulationUIEventHandler();
    // The UI value is the item now showing, as after a pick: a refused pick
    // comes back to it, not to the initial value.
    GetValueFromUI();
    return true;
}

bool PPDPopupControl::SetControlValueToUI() {
    zqp::PopUpButton* p = PopUp();
    if (p == nullptr) return true;
    // Compared after selecting, so only a real move of the shown item sets valueDidChange.
    const int before = p->indexOfSelectedItem();
    p->selectItemAtIndex(ItemIndexOf(GetValue()));
    if (p->indexOfSelectedItem() != before) valueDidChange = true;
    return true;
}

// Summarises only a control that is neither held by constraints nor hidden.
bool PPDPopupControl::ToGetSummaryText() { return ctrlConstrainCount <= 0 && ctrlHideCount < 1; }

int32_t PPDPopupControl::GetSummaryText(SummaryDictionary* dictionary, SummaryOrder* order) {
    // Nothing is added without a title, because the title is the dictionary key.
    if (!ToGetSummaryText() || dictionary == nullptr || order == nullptr || GetControlBlkPtr() == nullptr ||
        titleTextRef.empty())
        return 0;
    // The summary holds the shown text of the selected item's entry, not its keyword.
    const PPDChoiceEntry* e = EntryOfItem(ItemIndexOf(GetValue()));
    if (e == nullptr) return 0;
    (*dictionary)[titleTextRef] = (*e)[2];
    order->push_back(titleTextRef);
    return 0;
}

const char* PPDPopupControl::GetUISelectStr() {
    const PPDChoiceEntry* e = EntryOfItem(ItemIndexOf(GetValue()));
    // Points into the list, so the next refill, which clears the list first, leaves the pointer
    // dangling.
    return e != nullptr ? (*e)[1].c_str() : nullptr;
}

int32_t PPDPopupControl::ChoiceOfItem(int32_t item) const {
    // Items and choices map one to one here, so this only range-checks against the list.
    return item >= 0 && static_cast<size_t>(item) < ctrlPPDInfoArrayRef.size() ? item : -1;
}

int32_t PPDPopupControl::ItemOfChoice(int32_t choice) const {
    return choice >= 0 && static_cast<size_t>(choice) < ctrlPPDInfoArrayRef.size() ? choice : -1;
}

const PPDChoiceEntry* PPDPopupControl::EntryOfItem(int32_t item) const {
    const int32_t choice = ChoiceOfItem(item);
    return choice >= 0 && static_cast<size_t>(choice) < ctrlPPDInfoArrayRef.size()
               ? &ctrlPPDInfoArrayRef[static_cast<size_t>(choice)]
               : nullptr;
}

// Returns what the pointer holds, or -1 for null.
int32_t PPDPopupControl::GetIndexByControl(int32_t* index) { return index != nullptr ? *index : -1; }

int32_t PPDPopupControl::GetSFStringArrayIndex(const char* choice) {
    if (choice == nullptr) return -1;
    // A linear search by keyword; the first match wins if keywords repeat.
    for (size_t i = 0; i < ctrlPPDInfoArrayRef.size(); ++i)
        if (ctrlPPDInfoArrayRef[i][1] == choice) return static_cast<int32_t>(i);
    return -1;
}

int32_t PPDPopupControl::GetIndexByStr(const char* choice) { return GetSFStringArrayIndex(choice); }

// ---- PPDCheckBox ------------------------------------------------------------------------

PPDCheckBox::PPDCheckBox(zqp::View* view, const char* ppdKey, const CheckBoxIniData* iniData,
                         const ConstrainInfo* constrain, const AccessInfo* accessInfo, const zqp::PrefUser* usernamein)
    : CheckBox(view, iniData, constrain, accessInfo, usernamein), kPPDMainKey(ppdKey != nullptr ? ppdKey : "") {}

// Returns false with no title, which also tells InitializeCtrl not to allocate the value blocks.
bool PPDCheckBox::InitializeTitle(zqp::Bundle*) {
    if (titleTextRef.empty()) return false;
    if (zqp::Button* b = ButtonView()) b->setTitle(titleTextRef);
    return true;
}

bool PPDCheckBox::InitializeCtrl(zqp::Bundle* bundle, ppd_file_t* ppd) {
    // Read before InitializeTitle, which sets the button's title from it.
    titleTextRef = ppd != nullptr && !kPPDMainKey.empty() ? GetUITitleFromPPD(ppd, kPPDMainKey.c_str()).value_or("") : "";
    const bool titled = InitializeTitle(bundle);
    if (FillChoiceList(*this, ppd, kPPDMainKey, ctrlPPDInfoArrayRef)) {
        std::optional<std::string> def = GetUIDefaultFromPPD(ppd, kPPDMainKey.c_str());
        int32_t value = 0;
        // Unknown default keywords give state 0, so a default the PPD names always overrides
        // defaultValue_.
        if (def && GetDefaultValueFromPPD(def->c_str(), &value)) defaultValue_ = value;
    }
    // A box whose option has no title gets no blocks allocated here.
    if (titled) AllocateBlocks(kNumberBlockSize);
    KeepOption(*this, ppd, kPPDMainKey);
    return true;
}

int32_t PPDCheckBox::ChoiceIndexForState(int32_t state) const {
    // Field [1] of the first entry and the choice count go to SwitchChoiceIndex, which maps the
    // state to a list index.
    if (ctrlPPDInfoArrayRef.empty()) return -1;
    // An option with one choice has no second one to mark.
    return zqp::SwitchChoiceIndex(ctrlPPDInfoArrayRef[0][1], static_cast<int>(ctrlPPDInfoArrayRef.size()), state);
}

int32_t PPDCheckBox::StateOfChoice(const char* choice) const {
    if (choice == nullptr || ctrlPPDInfoArrayRef.empty()) return -1;
    // The match's list index and the first keyword go to SwitchStateOfChoice; a keyword not in the
    // list gives -1.
    for (size_t i = 0; i < ctrlPPDInfoArrayRef.size(); ++i)
        if (ctrlPPDInfoArrayRef[i][1] == choice)
            return zqp::SwitchStateOfChoice(ctrlPPDInfoArrayRef[0][1], static_cast<int>(i));
    return -1;
}

bool PPDCheckBox::SetPPD(ppd_file_t* ppd) {
    if (ppd == nullptr || kPPDMainKey.empty()) return false;
    // Reads the button into the UI data block first, so the mark follows what is showing.
    GetValueFromUI();
    const int32_t state = BlockInt(GetValueFromUIDataBlk());
    // A negative state marks nothing and counts as success.
    if (state < 0) return true;
    return PPDMarkOptionByIndex(ppd, state);
}

bool PPDCheckBox::RestorePPD(ppd_file_t* ppd) {
    if (ppd == nullptr || kPPDMainKey.empty() || GetControlBlkPtr() == nullptr) return false;
    // The control value is the box state, passed on to be mapped to a choice.
    if (GetValue() < 0) return true;
    return PPDMarkOptionByIndex(ppd, GetValue());
}

bool PPDCheckBox::PPDMarkOptionByIndex(ppd_file_t* ppd, int32_t state) {
    const int32_t index = ChoiceIndexForState(state);
    // A state with no matching choice, or one beyond the kept choice array, marks nothing and
    // returns true.
    if (ppd == nullptr || index < 0 || static_cast<size_t>(index) >= m_paPPDChoices.size()) return true;
    return AskHostToMark(*this, kPPDMainKey, m_paPPDChoices[static_cast<size_t>(index)]);
}

bool PPDCheckBox::GetDefaultValueFromPPD(const char* defaultChoice, int32_t* value) {
    if (defaultChoice == nullptr || value == nullptr || ctrlPPDInfoArrayRef.empty()) return false;
    *value = std::max(StateOfChoice(defaultChoice), 0);
    return true;
}

bool PPDCheckBox::SetValueToTicket(zqp::PrintSettings*, bool) { return true; }
bool PPDCheckBox::BaseSetValueToTicket(zqp::PrintSettings* settings, bool lock) {
    return CheckBox::SetValueToTicket(settings, lock);
}

int32_t PPDCheckBox::Open() {
    if (PanelPPD(*this) != nullptr) {
        // Unlike the popup there is no conflict refresh here: preset, show, then replay the event.
        GetValueToPreset();
        SetControlValueToUI();
        SimulationUIEventHandler();
    }
    return 0;
}

bool PPDCheckBox::SetDefaultValueToUI() {
    if (!CheckBox::SetDefaultValueToUI() || ctrlParentPanelPtr == nullptr) return false;
    // The constraint lists follow the default shown before the mark reads
    // the view into the UI value: after that, the simulated event of a
    // restore would see no change, and what the box switches off would stay
    // as the previous state left it.
    CheckBox::UIEventHandler();
    // A refusal returns false and leaves valueDidChange as it was.
    const bool marked = SetPPD(ctrlParentPanelPtr->GetCurrentPPD());
    if (marked) valueDidChange = true;
    return marked;
}

bool PPDCheckBox::SimulationUIEventHandler() {
    CheckBox::SimulationUIEventHandler();
    // The state now showing, so that a refused click goes back to it.
    GetValueFromUI();
    return true;
}

bool PPDCheckBox::GetValueToPreset() {
    // Serves only as a check that the option has a marked or default choice in the list; the state
    // itself comes from the marked choice.
    if (PresetIndex(*this, kPPDMainKey, ctrlPPDInfoArrayRef) < 0 || GetControlBlkPtr() == nullptr) return false;
    // With no marked choice the block keeps its value; an unknown keyword stores 0.
    if (ppd_choice_t* marked = ppdFindMarkedChoice(PanelPPD(*this), kPPDMainKey.c_str()))
        SetBlockInt(GetControlBlkPtr(), std::max(StateOfChoice(marked->choice), 0));
    return true;
}

bool PPDCheckBox::SetControlValueToUI() {
    zqp::Button* b = ButtonView();
    if (b == nullptr) return true;
    // Compared before setState, so a change counts only when the shown state differs.
    if (b->state() != GetValue()) valueDidChange = true;
    b->setState(GetValue());
    return true;
}

bool PPDCheckBox::UIEventHandler() {
    // Taken before the base handler reads the click, as the state to restore on refusal; values
    // below 0 become 0.
    const int32_t previous = std::max(BlockInt(GetValueFromUIDataBlk()), 0);
    CheckBox::UIEventHandler();
    ppd_file_t* ppd = PanelPPD(*this);
    if (ppd == nullptr) return true;
    // On acceptance, conflicts refresh across the whole panel.
    if (SetPPD(ppd)) {
        ctrlParentPanelPtr->UpdateConflictsPanelControlFromPPD(ppd);
        valueDidChange = true;
    } else if (zqp::Button* b = ButtonView()) {
        // The lists already followed the new state: put the state back and
        // let them follow it back, so the counts stay balanced.
        b->setState(previous);
        CheckBox::UIEventHandler();
        // Reads the restored state back, so the UI value is the one from before the click.
        GetValueFromUI();
    }
    return true;
}

int32_t PPDCheckBox::GetSummaryText(SummaryDictionary* dictionary, SummaryOrder* order) {
    if (dictionary == nullptr || order == nullptr || GetControlBlkPtr() == nullptr || titleTextRef.empty()) return 0;
    const int32_t index = ChoiceIndexForState(GetValue());
    // A state with no choice leaves the summary out.
    if (index < 0) return 0;
    (*dictionary)[titleTextRef] = Cut(ctrlPPDInfoArrayRef[static_cast<size_t>(index)][2], kPPDSummaryMaxBytes);
    order->push_back(titleTextRef);
    return 0;
}

// ---- PPDLittleArrayControl -----------------------------------------------------------------

PPDLittleArrayControl::PPDLittleArrayControl(zqp::View* view, const LittleArrayIniData* iniData, const char* ppdKey,
                                             const ConstrainInfo* constrain, const AccessInfo* accessInfo,
                                             const zqp::PrefUser* usernamein)
    : kPPDMainKey(ppdKey != nullptr ? ppdKey : "") {
    LittleArrayControl(view, iniData, constrain, accessInfo, usernamein, nullptr);
    // Stays 0 until GetValueToPreset or Open reads a value; RequestControlAction compares stepper
    // presses with it.
    lastValue = 0;
}

bool PPDLittleArrayControl::InitializeCtrl(zqp::Bundle* bundle, ppd_file_t* ppd) {
    // Base initialisation must succeed first; if it fails, the PPD reading and block allocation
    // are skipped.
    if (!LittleArray::InitializeCtrl(bundle, ppd)) return false;
    if (ppd != nullptr) {
        FillChoiceList(*this, ppd, kPPDMainKey, ctrlPPDInfoArrayRef);
        // Default and title are read only when the key names an option with choices.
        if (!kPPDMainKey.empty() && !ctrlPPDInfoArrayRef.empty()) {
            // A default the stepper cannot show leaves the IniData's.
            if (std::optional<std::string> def = GetUIDefaultFromPPD(ppd, kPPDMainKey.c_str()))
                if (const std::optional<int32_t> v = KeywordInt(*def); v && AcceptsValue(*v)) defaultValue_ = *v;
            titleTextRef = GetUITitleFromPPD(ppd, kPPDMainKey.c_str()).value_or("");
        }
    }
    // Blocks are allocated whether or not a PPD was given.
    AllocateBlocks(kNumberBlockSize);
    // The range comes from minimum_ and maximum_, and is applied only when IniData exists.
    if (littleArrayIniDataPtr != nullptr) SetRange(minimum_, maximum_);
    KeepOption(*this, ppd, kPPDMainKey);
    return true;
}

bool PPDLittleArrayControl::GetValueToPreset() {
    if (PresetIndex(*this, kPPDMainKey, ctrlPPDInfoArrayRef) < 0 || GetControlBlkPtr() == nullptr) return false;
    ppd_choice_t* marked = ppdFindMarkedChoice(PanelPPD(*this), kPPDMainKey.c_str());
    // A marked choice that is no value of the stepper gives its default.
    const std::optional<int32_t> v = marked != nullptr ? KeywordInt(marked->choice) : std::optional<int32_t>(0);
    // A keyword that is no number, or one AcceptsValue rejects, returns false, and Open then falls
    // back to the default.
    if (!v || !AcceptsValue(*v)) return false;
    SetBlockInt(GetControlBlkPtr(), *v);
    // lastValue follows only a real mark; with none, the block holds 0 and lastValue stays as it
    // was.
    if (marked != nullptr) lastValue = GetValue();
    return true;
}

int32_t PPDLittleArrayControl::Open() {
    if (PanelPPD(*this) != nullptr) {
        // A failed preset puts the default value into the control.
        if (!GetValueToPreset()) SetControlValueToDefault();
        LittleArray::SetControlValueToUI();
        // What the stepper shows is its UI value and the value a press that
        // does not move it compares with.
        GetValueFromUI();
        // Example: if the stepper shows 4, a later press that leaves it at 4 only beeps.
        if (zqp::Stepper* s = StepperView()) lastValue = s->integerValue();
    }
    return 0;
}

void PPDLittleArrayControl::RequestControlAction(zqp::View*) {
    zqp::Stepper* s = StepperView();
    if (s == nullptr) return;
    // An unchanged value is not passed on: the control beeps and no event runs.
    if (s->integerValue() == lastValue) {
        zqp::Beep();
        return;
    }
    UIEventHandler();
    // Read after the handler, so lastValue follows whatever value the handler left in the stepper.
    lastValue = s->integerValue();
}

// Always summarised, whatever constraints or hiding apply.
bool PPDLittleArrayControl::ToGetSummaryText() { return true; }

int32_t PPDLittleArrayControl::ChoiceOfValue(int32_t value) const {
    // Example: value 3 matches the first entry whose keyword reads as 3; keywords that are no
    // number never match.
    for (size_t i = 0; i < ctrlPPDInfoArrayRef.size(); ++i)
        if (KeywordInt(ctrlPPDInfoArrayRef[i][1]) == std::optional<int32_t>(value)) return static_cast<int32_t>(i);
    return -1;
}

int32_t PPDLittleArrayControl::GetSummaryText(SummaryDictionary* dictionary, SummaryOrder* order) {
    if (!ToGetSummaryText() || dictionary == nullptr || order == nullptr || titleTextRef.empty()) return 0;
    // A value with no PPD choice leaves the summary out.
    const int32_t choice = ChoiceOfValue(GetValue());
    if (choice < 0 || static_cast<size_t>(choice) >= ctrlPPDInfoArrayRef.size()) return 0;
    // The title is cut like the value, and the cut form serves as both the key and the order
    // entry.
    const std::string key = Cut(titleTextRef, kPPDSummaryMaxBytes);
    (*dictionary)[key] = Cut(ctrlPPDInfoArrayRef[static_cast<size_t>(choice)][2], kPPDSummaryMaxBytes);
    order->push_back(key);
    return 0;
}

// ---- PPDSliderBarControl -----------------------------------------------------------------

void PPDSliderBarControl::CreateControl(zqp::View* view, const char* ppdKey, const SliderBarIniData* iniData,
                                        const ConstrainInfo* constrainArray, const AccessInfo* accessInfo,
                                        const zqp::PrefUser* usernamein) {
    // Built from the base control directly, then the tables, key and IniData are kept;
    // KeepIniValues gets zeros when there is no IniData.
    BaseControl::CreateControl(view);
    KeepTables(constrainArray, accessInfo, usernamein);
    kPPDMainKey = ppdKey != nullptr ? ppdKey : "";
    sliderBarIniDataPtr = iniData;
    KeepIniValues(iniData != nullptr, iniData ? iniData->defaultData : 0, iniData ? iniData->iniData : 0);
}

// Null when the view is not a zqp::Slider.
zqp::Slider* PPDSliderBarControl::SliderView() const { return dynamic_cast<zqp::Slider*>(ControlPtr); }

bool PPDSliderBarControl::InitializeCtrl(zqp::Bundle*, ppd_file_t* ppd) {
    // The range is set from IniData only when both the slider and the IniData exist.
    if (zqp::Slider* s = SliderView(); s != nullptr && sliderBarIniDataPtr != nullptr) {
        s->setMinValue(sliderBarIniDataPtr->minimum);
        s->setMaxValue(sliderBarIniDataPtr->maximum);
    }
    // The fill result is ignored: a missing PPD or key leaves the list empty, and the slider still
    // initialises.
    FillChoiceList(*this, ppd, kPPDMainKey, ctrlPPDInfoArrayRef);
    AllocateBlocks(kNumberBlockSize);
    KeepOption(*this, ppd, kPPDMainKey);
    return true;
}

bool PPDSliderBarControl::SetControlValueToUI() {
    // Shows the control block's value directly.
    if (zqp::Slider* s = SliderView()) s->setIntegerValue(BlockInt(GetControlBlkPtr()));
    return true;
}

bool PPDSliderBarControl::SetExternalValueToUI(const void* value, int32_t) {
    zqp::Slider* s = SliderView();
    // A disabled slider ignores external values; the result is true either way.
    if (value == nullptr || s == nullptr || !s->isEnabled()) return true;
    int32_t v;
    // Copies the first sizeof(int32_t) bytes at value, so the pointer need not be aligned; the
    // length argument is unused.
    std::memcpy(&v, value, sizeof v);
    s->setIntegerValue(v);
    return true;
}

char* PPDSliderBarControl::GetValueFromUI() {
    // The slider value is written into the UI data block, which is then returned.
    if (zqp::Slider* s = SliderView()) SetBlockInt(GetValueFromUIDataBlk(), s->integerValue());
    return GetValueFromUIDataBlk();
}

// The slider writes nothing to the settings.
bool PPDSliderBarControl::SetValueToTicket(zqp::PrintSettings*, bool) { return true; }

// ---- PPDStaticTextCtrl ------------------------------------------------------------------------

void PPDStaticTextCtrl::CreateControl(zqp::View* view, const char*, const TextEditIniData* iniData,
                                      const ConstrainInfo* constrain, const AccessInfo* accessInfo,
                                      const zqp::PrefUser* usernamein, const TextEditFilterData* filterData) {
    // The PPD key is dropped, and nullptr goes as the last argument.
    StaticTextEditControl::CreateControl(view, iniData, constrain, accessInfo, usernamein, filterData, nullptr);
}

// There is nothing to read from the PPD.
bool PPDStaticTextCtrl::InitializeCtrl(zqp::Bundle*, ppd_file_t*) { return true; }

bool PPDStaticTextCtrl::SetExternalValueToUI(const void* value, int32_t) {
    zqp::TextField* l = Label();
    if (value == nullptr || l == nullptr) return false;
    // The value is read as a text string; the result is false only when either pointer is null.
    l->setStringValue(static_cast<const char*>(value));
    return true;
}

}  // namespace zqpde
