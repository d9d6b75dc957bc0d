/*
 * Keeps a dialog panel's controls and child panels and passes each step of the dialog on to them:
 * setup, showing values, saving to preferences or print settings, writing the ticket and resetting
 * constraints. Controls sit in two owned lists, one plain and one installable. Child panels are
 * held as pointers, are not owned, and learn their parent through SetParenetPane when they are
 * added. CreatePanel must run before any RunTimeAdd call, since those add nothing while
 * listsCreated is false. Child panels use the root panel's choice of where remembered values go.
 * PopupWinInPanel is a child panel shown as a modal window whose edits can be cancelled back to
 * the committed values.
 */
#include "zqpde/base_print_panel.h"

#include <zqp/bundle.h>
#include <zqp/host.h>
#include <zqp/view.h>
#include <zqp/print_settings.h>
#include <zqp/window.h>

#include "zqpde/app_resources.h"
#include "zqpde/ppd_util.h"
#include "zqpde/settings_access.h"
#include "zqpde/value_cache.h"

namespace zqpde {

BasePrintPanel::~BasePrintPanel() = default;

// Empties the lists and clears listsCreated. After this, RunTimeAdd calls add nothing and the list
// getters return null until CreatePanel runs again.
void BasePrintPanel::terminate() {
    fCtrlGroupArray.clear();
    fCtrlInstallableGroupArray.clear();
    fWindowGroupArray.clear();
    listsCreated = false;
    currentPrintString.clear();
}

void BasePrintPanel::willShow() {}
bool BasePrintPanel::shouldHide() { return true; }

// Resets the panel to an empty state with its lists ready to fill. The session, settings, PPD and
// bundle stay null until the Set and Initialize calls below provide them.
void BasePrintPanel::CreatePanel(zqp::Window* window) {
    fCtrlGroupArray.clear();
    fCtrlInstallableGroupArray.clear();
    fWindowGroupArray.clear();
    AllGroupNameStrArray.clear();
    GeneralGroupOptionArray.clear();
    listsCreated = true;
    windowRef = window;
    pParentPane = nullptr;
    pdeBundleRef = nullptr;
    currentPrintString.clear();
    currentPrintSession = nullptr;
    m_pSettings = nullptr;
    m_ptCurrentPPD = nullptr;
    preferenceDictionary.clear();
    preferenceDictionaryAnyUser.clear();
}

// Controls are handled first, then child panels. Their results are not collected, and the panel
// always reports 0; Close works the same way.
int32_t BasePrintPanel::Open() {
    ForEachControl([](BaseControl& c) { c.Open(); });
    ForEachWindowStatus([](BasePrintPanel& w) { return w.Open(); });
    return 0;
}

int32_t BasePrintPanel::Close() {
    ForEachControl([](BaseControl& c) { c.Close(); });
    ForEachWindowStatus([](BasePrintPanel& w) { return w.Close(); });
    return 0;
}

// Collects the summary text of the controls and child panels into one Summary, with values and
// order filled side by side.
zqp::Summary BasePrintPanel::SummaryOfControls() {
    zqp::Summary summary;
    GetSummaryText(&summary.values, &summary.order);
    return summary;
}

int32_t BasePrintPanel::GetSummaryText(SummaryDictionary* dictionary, SummaryOrder* order) {
    ForEachControl([&](BaseControl& c) { c.GetSummaryText(dictionary, order); });
    ForEachWindowStatus([&](BasePrintPanel& w) { return w.GetSummaryText(dictionary, order); });
    return 0;
}

void BasePrintPanel::SetPanelControlPtr(zqp::Window* window) { windowRef = window; }

void BasePrintPanel::initWithCallback(zqp::DialogHost* callback) {
    m_pPDECallbackObj = callback;
    thePDEName.clear();
}

// Controls are initialised, then wired to their views, then child panels are set up the same way.
// Only after that are PPD constraints applied, so they act on controls that are already set up.
// The result is that of ConstrainPanelControlFromPPD.
int32_t BasePrintPanel::InitializeUserPane(zqp::Bundle* bundle, ppd_file_t* ppd) {
    pdeBundleRef = bundle;
    InitializeUserPaneControl(bundle, ppd);
    SetControlEventHandler();
    InitilaizeChildWindow(bundle, ppd);
    return ConstrainPanelControlFromPPD(ppd);
}

int32_t BasePrintPanel::InitializeUserPaneControl(zqp::Bundle* bundle, ppd_file_t* ppd) {
    ForEachControl([&](BaseControl& c) { c.InitializeCtrl(bundle, ppd); });
    return 0;
}

int32_t BasePrintPanel::InitilaizeChildWindow(zqp::Bundle* bundle, ppd_file_t* ppd) {
    return ForEachWindowStatus([&](BasePrintPanel& w) { return w.InitializeUserPane(bundle, ppd); });
}

int32_t BasePrintPanel::SetControlEventHandler() {
    ForEachControl([](BaseControl& c) { c.setTargetandAction(); });
    return 0;
}

// Only installable controls take constraints from the PPD here, and null entries are skipped.
int32_t BasePrintPanel::ConstrainPanelControlFromPPD(ppd_file_t* ppd) {
    for (auto& c : fCtrlInstallableGroupArray)
        if (c) c->ConstrainPanelControlFromPPD(ppd);
    return 0;
}

int32_t BasePrintPanel::UpdateConflictsPanelControlFromPPD(ppd_file_t* ppd) {
    ForEachControl([&](BaseControl& c) { c.UpdateConflictsPanelControlFromPPD(ppd); });
    return 0;
}

void BasePrintPanel::SetCurrentPrintSession(zqp::PrintSession* session) { currentPrintSession = session; }
zqp::PrintSession* BasePrintPanel::GetCurrentPrintSession() { return currentPrintSession; }
const std::string& BasePrintPanel::GetCurrentPrinterString() { return currentPrintString; }

// The string is emptied before SetPrinterString fills it, and success means a result of 0. An
// empty string makes every control's PreferenceKey fail, so no remembered value is read or
// written.
bool BasePrintPanel::RefillPrinterString(zqp::PrintSession* session) {
    currentPrintString.clear();
    return SetPrinterString(session, &currentPrintString) == 0;
}

bool BasePrintPanel::SetCurrentPrinterString(zqp::PrintSession* session) {
    SetCurrentPrintSession(session);
    if (!RefillPrinterString(session)) return false;
    return ForEachWindowBool([&](BasePrintPanel& w) { return w.SetCurrentPrinterString(session); });
}

// The settings, PPD and host are stored even when the printer lookup then fails. Child panels
// receive the same four values.
bool BasePrintPanel::SetCurrentPrintSettings(zqp::PrintSettings* settings, ppd_file_t* ppd,
                                             zqp::DialogHost* callback, zqp::PrintSession* session) {
    m_pSettings = settings;
    m_ptCurrentPPD = ppd;
    m_pPDECallbackObj = callback;
    if (!RefillPrinterString(session)) return false;
    return ForEachWindowBool(
        [&](BasePrintPanel& w) { return w.SetCurrentPrintSettings(settings, ppd, callback, session); });
}

// Searches the plain list, then the installable list, then each child panel in turn. It returns
// the first control whose view carries *tag; controls without a view never match.
BaseControl* BasePrintPanel::GetPanelControl(const int32_t* tag) {
    if (tag == nullptr) return nullptr;
    for (ControlList* list : {&fCtrlGroupArray, &fCtrlInstallableGroupArray})
        for (auto& c : *list)
            if (c && c->GetControlPtr() != nullptr && c->GetControlPtr()->tag() == *tag) return c.get();
    for (BasePrintPanel* w : fWindowGroupArray)
        if (w != nullptr)
            if (BaseControl* c = w->GetPanelControl(tag)) return c;
    return nullptr;
}

// Returns the index the control gets, which is the list size before it is added. The panel becomes
// the control's parent.
int32_t BasePrintPanel::RunTimeAddNewControl(std::unique_ptr<BaseControl> control) {
    const auto count = static_cast<int32_t>(fCtrlGroupArray.size());
    if (!control || control->GetControlPtr() == nullptr) return count;  // dropped here, never used again
    if (!listsCreated) return 0;
    control->SetParenetPanel(this);
    fCtrlGroupArray.push_back(std::move(control));
    return count;
}

// Same as RunTimeAddNewControl, except that a control without a view is accepted.
int32_t BasePrintPanel::RunTimeAddNewInstallableControl(std::unique_ptr<BaseControl> control) {
    if (!listsCreated || !control) return 0;
    const auto count = static_cast<int32_t>(fCtrlInstallableGroupArray.size());
    control->SetParenetPanel(this);
    fCtrlInstallableGroupArray.push_back(std::move(control));
    return count;
}

// The child panel is only referenced and not owned. The returned value is its index in
// fWindowGroupArray.
int32_t BasePrintPanel::RunTimeAddNewWindow(BasePrintPanel* window) {
    if (!listsCreated || window == nullptr) return 0;
    window->SetParenetPane(this);
    fWindowGroupArray.push_back(window);
    return static_cast<int32_t>(fWindowGroupArray.size()) - 1;
}

int32_t BasePrintPanel::SetUIDataToIniData() {
    ForEachControl([](BaseControl& c) { c.SetUIValueToIniData(); });
    ForEachWindowStatus([](BasePrintPanel& w) { return w.SetUIDataToIniData(); });
    return 0;
}

// Each control takes its default and then replays its event handler, so constraints follow the new
// value. Child panels are not visited here.
int32_t BasePrintPanel::SetDefaultValueToUI() {
    ForEachControl([](BaseControl& c) {
        c.SetDefaultValueToUI();
        c.SimulationUIEventHandler();
    });
    return 0;
}

// A control that cannot recall its value falls back to SetControlValueToDefault, which also covers
// systems where recall always returns false.
int32_t BasePrintPanel::GetValueFromPreference() {
    ForEachControl([](BaseControl& c) {
        if (!c.GetValueFromPreference()) c.SetControlValueToDefault();
    });
    ForEachWindowStatus([](BasePrintPanel& w) { return w.GetValueFromPreference(); });
    return 0;
}

int32_t BasePrintPanel::GetValueFromPreferenceWithPrinterSettings() {
    ForEachControl([](BaseControl& c) {
        if (!c.GetValueFromPreferenceWithPrinterSettings()) c.SetControlValueToDefault();
    });
    ForEachWindowStatus([](BasePrintPanel& w) { return w.GetValueFromPreferenceWithPrinterSettings(); });
    return 0;
}

// Runs one save step on every control and child panel and combines the results. A non-zero status
// from the child panels is returned as it is. Otherwise the result is 1 if any control failed and
// 0 if none did. For example, controls returning true, false and true, with children at 0, give 1.
int32_t BasePrintPanel::RememberStatus(bool (BaseControl::*control)(), int32_t (BasePrintPanel::*window)()) {
    if (!listsCreated) return 0;
    // Any control that could not remember its value fails the save, not only
    // the last one.
    bool failed = false;
    // The control's call comes before || failed, so it still runs after an earlier failure;
    // written the other way round, the remaining controls would be skipped.
    ForEachControl([&](BaseControl& c) { failed = !(c.*control)() || failed; });
    const int32_t windows = ForEachWindowStatus([&](BasePrintPanel& w) { return (w.*window)(); });
    if (windows != 0) return windows;
    return failed ? 1 : 0;
}

int32_t BasePrintPanel::SetValueToPreference() {
    return RememberStatus(&BaseControl::SetValueToPreference, &BasePrintPanel::SetValueToPreference);
}

int32_t BasePrintPanel::SetValueToPreferenceWithPrinterSettings() {
    return RememberStatus(&BaseControl::SetValueToPreferenceWithPrinterSettings,
                          &BasePrintPanel::SetValueToPreferenceWithPrinterSettings);
}

// With encryptArray, each control picks the scrambled or plain form itself; without it, every
// control writes the plain form. Child panels get the same array pointer.
int32_t BasePrintPanel::SetValueToTicket(zqp::PrintSettings* settings, bool lock,
                                         const std::vector<zqp::View*>* encryptArray) {
    ForEachControl([&](BaseControl& c) {
        if (encryptArray != nullptr) c.SetValueToTicket(settings, lock, *encryptArray);
        else c.SetValueToTicket(settings, lock);
    });
    ForEachWindowStatus([&](BasePrintPanel& w) { return w.SetValueToTicket(settings, lock, encryptArray); });
    return 0;
}

int32_t BasePrintPanel::SetValueToTicket(zqp::PrintSettings* settings, bool lock) {
    ForEachControl([&](BaseControl& c) { c.SetValueToTicket(settings, lock); });
    ForEachWindowStatus([&](BasePrintPanel& w) { return w.SetValueToTicket(settings, lock); });
    return 0;
}

int32_t BasePrintPanel::ReInitializeUserPaneControl(zqp::Bundle* bundle, ppd_file_t* ppd) {
    ForEachControl([&](BaseControl& c) {
        c.ReInitializeCtrl(bundle, ppd);
        c.ResetStatus();
    });
    return 0;
}

// Every control shows its value before any event handler runs, so each handler's constraints see
// all the new values rather than a half-updated panel.
int32_t BasePrintPanel::SetCurrentValueToUI() {
    ForEachControl([](BaseControl& c) { c.SetControlValueToUI(); });
    ForEachControl([](BaseControl& c) { c.SimulationUIEventHandler(); });
    ForEachWindowStatus([](BasePrintPanel& w) { return w.SetCurrentValueToUI(); });
    return 0;
}

// Only controls whose GetValueFromUI returns non-null commit their value. The base version returns
// nullptr, so a control must override it to commit anything.
int32_t BasePrintPanel::SetValueFromUIToControl() {
    ForEachControl([](BaseControl& c) {
        if (c.GetValueFromUI() != nullptr) c.SetValueFromUIToControl();
    });
    return 0;
}

// Child panels ask up the parent chain, so the whole tree uses the root panel's store.
BasePrintPanel::RememberedStore BasePrintPanel::GetRememberedStore() {
    return pParentPane != nullptr ? pParentPane->GetRememberedStore() : rememberedStore;
}

bool BasePrintPanel::RememberText(const std::string& key, const std::optional<std::string>& text,
                                  zqp::PrefUser user) {
    // The cache is a convenience: what it cannot keep is logged there, and the
    // job prints all the same.
    if (GetRememberedStore() == RememberedStore::kValueCache) {
        SaveToValueCache(GetCurrentPrinterString(), key, text, user);
        return true;
    }
    zqp::PrintSettings* settings = GetCurrentPMPrintSettings();
    if (settings == nullptr) return true;
    // A forget removes the key only when it is present, so forgetting a value that was never kept
    // still succeeds.
    if (!text) return !settings->Has(key) || settings->Remove(key) == zqp::kNoErr;
    // Remembered values are written unlocked, whatever lock the ticket writes use.
    return SetValueToSettingsWithTicketKeyAndLock(text->c_str(), settings, key.c_str(), false) == 0;
}

// The cache's answer is returned as it is. From the print settings, nullopt means there are no
// settings or no value under key; BaseControl then reports failure and the panel falls back to the
// default.
std::optional<std::string> BasePrintPanel::RecallText(const std::string& key, zqp::PrefUser user) {
    if (GetRememberedStore() == RememberedStore::kValueCache)
        return RestoreFromValueCache(GetCurrentPrinterString(), key, user);
    std::string text;
    zqp::PrintSettings* settings = GetCurrentPMPrintSettings();
    if (settings == nullptr || settings->GetValue(key, text) != zqp::kNoErr) return std::nullopt;
    return text;
}

void BasePrintPanel::SetParenetPane(BasePrintPanel* parent) { pParentPane = parent; }
BasePrintPanel* BasePrintPanel::GetParentWnd() { return pParentPane; }
void* BasePrintPanel::GetPrinterSupporttedListRef() { return nullptr; }

// A session must be set, but the PPD itself comes from the dialog host.
ppd_file_t* BasePrintPanel::GetPPDRefFromCurrentPrintSession() {
    if (currentPrintSession == nullptr || m_pPDECallbackObj == nullptr) return nullptr;
    return m_pPDECallbackObj->ppdFile();
}

// Controls that cannot take a preset value take their default. The result is always true, whatever
// the child panels report.
bool BasePrintPanel::GetValueFromPreset() {
    ForEachControl([](BaseControl& c) {
        if (!c.GetValueToPreset()) c.SetControlValueToDefault();
    });
    ForEachWindowBool([](BasePrintPanel& w) { return w.GetValueFromPreset(); });
    return true;
}

void BasePrintPanel::Reconstrain() {
    if (ppd_file_t* ppd = GetPPDRefFromCurrentPrintSession()) ConstrainPanelControlFromPPD(ppd);
}

// Clears every control's stacked hide and disable requests, in child panels too, then reapplies
// the PPD constraints so that only those remain.
int32_t BasePrintPanel::ResetControlStatus() {
    if (!listsCreated) return 0;
    ForEachControl([](BaseControl& c) {
        if (c.GetControlPtr() != nullptr) c.ResetStatus();
    });
    ForEachWindowStatus([](BasePrintPanel& w) { return w.ResetControlStatus(); });
    Reconstrain();
    return 0;
}

// Works like ResetControlStatus but only for this panel's own controls, and without the
// listsCreated check.
int32_t BasePrintPanel::ResetCurrentControlStatus() {
    ForEachControl([](BaseControl& c) {
        if (c.GetControlPtr() != nullptr) c.ResetStatus();
    });
    Reconstrain();
    return 0;
}

void* BasePrintPanel::GetErrMsgPanel() { return nullptr; }
ConstraintHash* BasePrintPanel::Geteppd() { return eppd; }

// Passes the same hash down to every child panel, so the whole tree shares one.
void BasePrintPanel::SeteppdPtr(ConstraintHash* hash) {
    eppd = hash;
    for (BasePrintPanel* w : fWindowGroupArray)
        if (w != nullptr) w->SeteppdPtr(hash);
}

zqp::Bundle* BasePrintPanel::GetPDEBundleRef() { return pdeBundleRef; }
std::vector<std::string>* BasePrintPanel::getGroupNameStrArrayRef() {
    return listsCreated ? &AllGroupNameStrArray : nullptr;
}
BasePrintPanel::ControlList* BasePrintPanel::getCtrlGroupArrayRef() { return listsCreated ? &fCtrlGroupArray : nullptr; }
void BasePrintPanel::SetCurrentPMPrintSettings(zqp::PrintSettings* settings) { m_pSettings = settings; }
zqp::PrintSettings* BasePrintPanel::GetCurrentPMPrintSettings() { return m_pSettings; }
void BasePrintPanel::SetCurrentPPD(ppd_file_t* ppd) { m_ptCurrentPPD = ppd; }
ppd_file_t* BasePrintPanel::GetCurrentPPD() { return m_ptCurrentPPD; }
void BasePrintPanel::SetCurrentPDECallbackObj(zqp::DialogHost* callback) { m_pPDECallbackObj = callback; }
zqp::DialogHost* BasePrintPanel::GetCurrentPDECallbackObj() { return m_pPDECallbackObj; }
ppd_file_t* BasePrintPanel::HostPPD() const { return m_pPDECallbackObj != nullptr ? m_pPDECallbackObj->ppdFile() : nullptr; }
zqp::PrintSettings* BasePrintPanel::HostPrintSettings() const {
    return m_pPDECallbackObj != nullptr ? m_pPDECallbackObj->printSettings() : nullptr;
}
std::string BasePrintPanel::StringTable() const {
    return LocalizeTableName.empty() ? std::string(zqp::kDefaultStringTable) : LocalizeTableName;
}

// Loads at most once. nibLoaded is set only after a successful load, so a failed load can be tried
// again. error is filled only when the caller passes one.
bool BasePrintPanel::loadNibNamed(const std::string& name, const zqp::Outlets& owner, std::string* error) {
    if (nibLoaded) return true;
    if (pluginBundle == nullptr) {
        if (error != nullptr) *error = "no bundle to load " + name + " from";
        return false;
    }
    if (!zqp::LoadNib(*pluginBundle, name, owner, topLevelObjs, error)) return false;
    nibLoaded = true;
    return true;
}

void BasePrintPanel::setPreferDictionary(SummaryDictionary preferences, SummaryDictionary anyUserPreferences) {
    preferenceDictionary = std::move(preferences);
    preferenceDictionaryAnyUser = std::move(anyUserPreferences);
}
SummaryDictionary* BasePrintPanel::getPreferenceDictionaryRef() { return &preferenceDictionary; }
SummaryDictionary* BasePrintPanel::getPreferenceDictionaryAnyUserRef() { return &preferenceDictionaryAnyUser; }

// ---- PopupWinInPanel ------------------------------------------------------------

PopupWinInPanel::PopupWinInPanel(zqp::Window* window, const char* theWinTitleStr) {
    // A null title is kept as the empty text, which makes InitializeUserPaneTitle return false.
    BasePrintPanel::CreatePanel(window);
    winTitleTextRef = theWinTitleStr != nullptr ? theWinTitleStr : "";
    isActived = false;
}

// Sets up no child panels and applies no PPD constraints. It takes its string table from the PPD
// only when none is set yet. The bundle and PPD are kept for ReInitializeUserPane.
int32_t PopupWinInPanel::InitializeUserPane(zqp::Bundle* bundle, ppd_file_t* ppd) {
    if (ppd != nullptr && LocalizeTableName.empty()) LocalizeTableName = TextTableFromPPD(ppd);
    InitializeUserPaneTitle(bundle);
    InitializeUserPaneControl(bundle, ppd);
    pdeBundleRef = bundle;
    currentPPD = ppd;
    SetControlEventHandler();
    return 0;
}

int32_t PopupWinInPanel::ReInitializeUserPane() {
    ReInitializeUserPaneControl(pdeBundleRef, currentPPD);
    ReInitializeUserPaneTitle();
    SetControlEventHandler();
    return 0;
}

// Each activation rebuilds the controls and the title, copies the initial data into the edited
// blocks, shows the values, and only then runs the window modally.
int32_t PopupWinInPanel::ActivateWindow() {
    if (windowRef == nullptr) return 0;
    ReInitializeUserPane();
    SetUIDataToIniData();
    SetCurrentValueToUI();
    zqp::Application::Shared().runModalForWindow(*windowRef);
    return 0;
}

int32_t PopupWinInPanel::ReleaseWindow() { return 0; }

int32_t PopupWinInPanel::DeactivateWindow() {
    zqp::Application::Shared().stopModal();
    if (windowRef != nullptr) windowRef->close();
    return 0;
}

bool PopupWinInPanel::InitializeUserPaneTitle(zqp::Bundle* bundle) {
    if (bundle == nullptr || winTitleTextRef.empty()) return false;
    if (windowRef != nullptr)
        windowRef->setTitle(bundle->localizedString(winTitleTextRef, zqp::kNoTranslation, TitleTable()));
    return true;
}

std::string PopupWinInPanel::TitleTable() const { return zqp::kDefaultStringTable; }

bool PopupWinInPanel::ReInitializeUserPaneTitle() { return InitializeUserPaneTitle(pdeBundleRef); }

// Calls GetValueFromUI on each control that has a view, and returns 0 either way.
int32_t PopupWinInPanel::SycValueFromUI() {
    if (!listsCreated) return 0;
    ForEachControl([](BaseControl& c) {
        if (c.GetControlPtr() != nullptr) c.GetValueFromUI();
    });
    return 0;
}

// Lets each control restore its PPD choices, then recomputes conflicts from the restored PPD.
void PopupWinInPanel::RestoreMarkedPPD() {
    ppd_file_t* ppd = GetCurrentPPD();
    if (ppd == nullptr || !listsCreated) return;
    ForEachControl([ppd](BaseControl& c) { c.RestorePPD(ppd); });
    UpdateConflictsPanelControlFromPPD(ppd);
}

void PopupWinInPanel::ShowCommittedValues() {
    ForEachControl([](BaseControl& c) { c.SetControlValueToUI(); });
}

// Undoes the window's edits: PPD choices are restored, the views return to the committed block
// values, and then the window closes.
int32_t PopupWinInPanel::CancelWindow() {
    RestoreMarkedPPD();
    ShowCommittedValues();
    return DeactivateWindow();
}

// A popup uses its parent's printer string, so the keys its controls build match the parent
// panel's.
const std::string& PopupWinInPanel::GetCurrentPrinterString() {
    return pParentPane != nullptr ? pParentPane->GetCurrentPrinterString() : currentPrintString;
}

}  // namespace zqpde
