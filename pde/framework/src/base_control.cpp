/*
 * Holds the shared behaviour of a print-dialog control: two byte blocks (the committed value in
 * ctrlDataBlkPtr and the edited value in ctrlUIDataBlkPtr), counters that stack hide and disable
 * requests coming from other controls, and the paths that carry the value to remembered storage
 * and to the print ticket. Most virtuals here are empty defaults that derived controls fill in. A
 * view's action runs RequestControlAction, which updates constraints through UIEventHandler and
 * then calls GetValueFromUI. Saving and recalling both go through PrepareRemember or
 * PrepareRecall, which decide whether to write, forget, skip or fail before the preference store
 * or the panel's print settings is touched.
 */
#include "zqpde/base_control.h"

#include <zqp/bundle.h>
#include <zqp/print_settings.h>
#include <zqp/utf8.h>
#include <zqp/view.h>

#include <algorithm>
#include <cstring>

#include "zqpde/base_print_panel.h"
#include "zqpde/number_text.h"
#include "zqpde/os_version.h"
#include "zqpde/settings_access.h"
#include "zqpde/text_util.h"
#include "zqpde/ticket_value.h"
#include "zqpde/user_groups.h"

namespace zqpde {

namespace {
// Remembered values move into the print settings from this version on.
constexpr int32_t kPrintSettingsPreferencesVersion = 0x1070;
}  // namespace

BaseControl::~BaseControl() = default;

// Puts every field back to its empty state. The blocks stay empty until AllocateBlocks runs, so
// the copy, preference and ticket methods below treat the control as having no value until then.
void BaseControl::CreateControl(zqp::View* control) {
    ctrlConstrainCount = 0;
    ctrlHideCount = 0;
    ctrlDataSize = 0;
    ctrlDataBlkPtr.clear();
    ctrlUIDataBlkPtr.clear();
    ctrlConstrainControlArray = nullptr;
    ctrlDataAccessInfoPtr = nullptr;
    ctrlInWhichGroup = -1;
    ControlPtr = control;
    m_paPPDChoices.clear();
    m_ptPPDOptions = nullptr;
    LocalizeTableName.clear();
    valueDidChange = false;
}

void BaseControl::SetControlPtr(zqp::View* control) { ControlPtr = control; }
int32_t BaseControl::Open() { return 0; }
int32_t BaseControl::Close() { return 0; }
void BaseControl::SetParenetPanel(BasePrintPanel* panel) { ctrlParentPanelPtr = panel; }

// A control without a view has nothing to wire. Otherwise each action of the view runs
// RequestControlAction on this control.
void BaseControl::setTargetandAction() {
    if (ControlPtr == nullptr) return;
    ControlPtr->setTarget(this);
    ControlPtr->setAction([this](zqp::View& sender) { RequestControlAction(&sender); });
}

bool BaseControl::InitializeCtrl(zqp::Bundle*, ppd_file_t*) { return true; }
bool BaseControl::ReInitializeCtrl(zqp::Bundle* bundle, ppd_file_t* ppd) { return InitializeCtrl(bundle, ppd); }
int32_t BaseControl::ConstrainPanelControlFromPPD(ppd_file_t*) { return 0; }
int32_t BaseControl::UpdateConflictsPanelControlFromPPD(ppd_file_t*) { return 0; }
char* BaseControl::GetValueFromUI() { return nullptr; }
char* BaseControl::GetValueFromControl() { return nullptr; }
bool BaseControl::GetValueToPreset() { return false; }
bool BaseControl::InvalidateData() { return true; }
bool BaseControl::InvalidateDataAndReturnError() { return true; }
bool BaseControl::InvalidateDataOnCancel() { return true; }
bool BaseControl::PreInvalidateData() { return true; }
bool BaseControl::PreInvalidateDataOnCancel() { return true; }
// InvalidateData runs only when PreInvalidateData succeeds, because && stops at the first false.
bool BaseControl::InvalidateDataOnPrintCommand() { return PreInvalidateData() && InvalidateData(); }

// Copies the edited value into the committed block. The byte count is the smallest of ctrlDataSize
// (a negative size counts as 0) and the two block sizes, so neither block is overrun. For example,
// a size of 40 with blocks of 32 and 64 bytes copies 32. Empty blocks or a size of 0 copy nothing
// and still report success.
bool BaseControl::SetValueFromUIToControl() {
    if (ctrlDataBlkPtr.empty() || ctrlUIDataBlkPtr.empty() || ctrlDataSize == 0) return true;
    const size_t n = std::min({static_cast<size_t>(std::max(ctrlDataSize, 0)), ctrlDataBlkPtr.size(),
                               ctrlUIDataBlkPtr.size()});
    std::memcpy(ctrlDataBlkPtr.data(), ctrlUIDataBlkPtr.data(), n);
    return true;
}

bool BaseControl::SetControlValueToUI() { return true; }

// Replaces the edited value with the initial data. The UI block is zeroed first so bytes past the
// copied ones do not keep an older value. ctrlDataSize becomes the number of bytes copied: an
// initial size of 300 with a 256-byte block gives 256. With no initial data, or a size of 0 or
// less, nothing changes.
bool BaseControl::SetUIValueToIniData() {
    const void* ini = GetIniDataBlk();
    const int32_t size = GetIniDataSize();
    if (ini != nullptr && size > 0 && !ctrlUIDataBlkPtr.empty()) {
        const size_t n = std::min(static_cast<size_t>(size), ctrlUIDataBlkPtr.size());
        std::fill(ctrlUIDataBlkPtr.begin(), ctrlUIDataBlkPtr.end(), 0);
        std::memcpy(ctrlUIDataBlkPtr.data(), ini, n);
        ctrlDataSize = static_cast<int32_t>(n);
    }
    return true;
}

// Works like SetUIValueToIniData but on the committed block. A default size of 0 is accepted here:
// it clears the block and sets ctrlDataSize to 0.
bool BaseControl::SetControlValueToDefault() {
    const void* def = GetDefaultDataBlk();
    const int32_t size = GetDefaultDataSize();
    if (def != nullptr && size >= 0 && !ctrlDataBlkPtr.empty()) {
        const size_t n = std::min(static_cast<size_t>(size), ctrlDataBlkPtr.size());
        std::fill(ctrlDataBlkPtr.begin(), ctrlDataBlkPtr.end(), 0);
        std::memcpy(ctrlDataBlkPtr.data(), def, n);
        ctrlDataSize = static_cast<int32_t>(n);
    }
    return true;
}

bool BaseControl::ConvertToPreferenceString(std::string&) { return true; }
bool BaseControl::ConvertFromPreferenceString(const std::string&) { return true; }
bool BaseControl::ConvertToTickectData(std::string&) { return true; }

// Builds the per-printer preference key: the printer ID followed by the control's preferenceKey.
// It fails when there is no panel, no access table or an empty printer string. So any caller that
// gets true also has a non-null ctrlParentPanelPtr.
bool BaseControl::PreferenceKey(std::string& key) const {
    if (ctrlParentPanelPtr == nullptr || ctrlDataAccessInfoPtr == nullptr) return false;
    const std::string& printer = ctrlParentPanelPtr->GetCurrentPrinterString();
    if (printer.empty()) return false;
    key.clear();
    return CreateKeyWithCurrentPrinter(ctrlDataAccessInfoPtr->preferenceKey, printer.c_str(), &key);
}

zqp::PrintSettings* BaseControl::PanelSettings() const {
    return ctrlParentPanelPtr != nullptr ? ctrlParentPanelPtr->GetCurrentPMPrintSettings() : nullptr;
}

zqp::Bundle* BaseControl::PanelBundle() const {
    return ctrlParentPanelPtr != nullptr ? ctrlParentPanelPtr->GetPDEBundleRef() : nullptr;
}

// Decides what a save does. kDone means success with nothing to write: no preference key, nothing
// to forget, or an all-users value while the user is not an administrator. kFailed means there is
// no block, the conversion failed or no key could be built. kForget comes with the key whose value
// is to be dropped. kGoOn comes with the text and its key; the text has already been cut by
// Utf8Prefix to kControlTextMaxBytes.
BaseControl::RememberStep BaseControl::PrepareRemember(std::string& text, std::string& key) {
    if (ctrlDataAccessInfoPtr == nullptr || ctrlDataAccessInfoPtr->preferenceKey == nullptr) return RememberStep::kDone;
    // Values for all users are kept (and forgotten) only for an administrator, silently.
    auto mayStore = [this] { return userNameinPreference != zqp::PrefUser::kAnyUser || IsUserAdmin(); };
    if (!ToRemember()) {
        // Without a printer there is no key anything could have been kept under.
        if (ToForget() && mayStore() && PreferenceKey(key)) return RememberStep::kForget;
        return RememberStep::kDone;
    }
    if (ctrlDataBlkPtr.empty()) return RememberStep::kFailed;
    if (!mayStore()) return RememberStep::kDone;
    if (!ConvertToPreferenceString(text)) return RememberStep::kFailed;
    text = std::string(zqp::Utf8Prefix(text, kControlTextMaxBytes));
    return PreferenceKey(key) ? RememberStep::kGoOn : RememberStep::kFailed;
}

// The recall counterpart of PrepareRemember. It returns kGoOn only when there is a data block and
// a key. A control with no preference key has nothing to recall, and that counts as success.
BaseControl::RememberStep BaseControl::PrepareRecall(std::string& key) {
    if (ctrlDataAccessInfoPtr == nullptr || ctrlDataAccessInfoPtr->preferenceKey == nullptr) return RememberStep::kDone;
    if (ctrlDataBlkPtr.empty()) return RememberStep::kFailed;
    return PreferenceKey(key) ? RememberStep::kGoOn : RememberStep::kFailed;
}

// Turns the step into the value to store. kForget gives nullopt, so the store gets no value for
// the key (RememberText removes it from the print settings). Every other step gives the text.
std::optional<std::string> BaseControl::KeptText(RememberStep step, const std::string& text) {
    if (step == RememberStep::kForget) return std::nullopt;
    return text;
}

// Writes to the system preference store for the user in userNameinPreference. From
// kPrintSettingsPreferencesVersion on, it reports success without writing, because values then
// live in the print settings. Otherwise the result is that of Synchronize.
bool BaseControl::SetValueToPreference() {
    std::string text, key;
    const RememberStep step = PrepareRemember(text, key);
    if (step == RememberStep::kDone || step == RememberStep::kFailed) return step == RememberStep::kDone;
    if (OSVersionCode() >= kPrintSettingsPreferencesVersion) return true;
    std::optional<zqp::PrefValue> kept;
    if (std::optional<std::string> t = KeptText(step, text)) kept = zqp::PrefValue(*t);
    zqp::Preferences::SetValue(key, kept, zqp::kAnyApplication, userNameinPreference, zqp::PrefHost::kCurrentHost);
    return zqp::Preferences::Synchronize(zqp::kAnyApplication, userNameinPreference, zqp::PrefHost::kCurrentHost);
}

// Reads the kept text and hands it, cut to kControlTextMaxBytes, to ConvertFromPreferenceString. A
// false result makes BasePrintPanel::GetValueFromPreference fall back to the control's default.
// That includes every call from kPrintSettingsPreferencesVersion on and any key with no stored
// string.
bool BaseControl::GetValueFromPreference() {
    std::string key;
    const RememberStep step = PrepareRecall(key);
    if (step != RememberStep::kGoOn) return step == RememberStep::kDone;
    if (OSVersionCode() >= kPrintSettingsPreferencesVersion) return false;
    std::optional<std::string> text =
        zqp::Preferences::CopyString(key, zqp::kAnyApplication, userNameinPreference, zqp::PrefHost::kCurrentHost);
    if (!text) return false;
    return ConvertFromPreferenceString(std::string(zqp::Utf8Prefix(*text, kControlTextMaxBytes)));
}

bool BaseControl::SetValueToPreferenceWithPrinterSettings() {
    std::string text, key;
    const RememberStep step = PrepareRemember(text, key);
    if (step == RememberStep::kDone || step == RememberStep::kFailed) return step == RememberStep::kDone;
    // ctrlParentPanelPtr is non-null here, because kGoOn and kForget are only returned after
    // PreferenceKey succeeded, and PreferenceKey checks the panel.
    return ctrlParentPanelPtr->RememberText(key, KeptText(step, text), userNameinPreference);
}

bool BaseControl::GetValueFromPreferenceWithPrinterSettings() {
    std::string key;
    const RememberStep step = PrepareRecall(key);
    if (step != RememberStep::kGoOn) return step == RememberStep::kDone;
    // PrepareRecall only returns kGoOn after PreferenceKey found the panel, so the dereference is
    // covered.
    const std::optional<std::string> text = ctrlParentPanelPtr->RecallText(key, userNameinPreference);
    if (!text) return false;
    return ConvertFromPreferenceString(std::string(zqp::Utf8Prefix(*text, kControlTextMaxBytes)));
}

bool BaseControl::ToRemember() { return true; }
bool BaseControl::ToForget() { return false; }

// Writes text under the control's ticketKey, or the empty text when IsOutputNullToTicket says so.
// This dereferences ctrlDataAccessInfoPtr, so callers must have checked it and its ticketKey
// first.
bool BaseControl::StoreTicketText(zqp::PrintSettings* settings, const std::string& text, bool lock) {
    const std::string& value = IsOutputNullToTicket() ? std::string() : text;
    return SetValueToSettingsWithTicketKeyAndLock(value.c_str(), settings, ctrlDataAccessInfoPtr->ticketKey,
                                                  lock) == 0;
}

// Chooses the scrambled form when any view in encryptArray has this control's tag. The ControlPtr
// check stops a control without a view, whose tag reads as 0, from matching a view tagged 0.
bool BaseControl::SetValueToTicket(zqp::PrintSettings* settings, bool lock,
                                   const std::vector<zqp::View*>& encryptArray) {
    const int32_t tag = GetControlTag();
    for (zqp::View* v : encryptArray)
        if (ControlPtr != nullptr && v != nullptr && v->tag() == tag) return SetValueToTicketWithQSPEnc(settings, lock);
    return SetValueToTicket(settings, lock);
}

bool BaseControl::SetValueToTicketWithQSPEnc(zqp::PrintSettings* settings, bool lock) {
    if (ctrlDataAccessInfoPtr == nullptr || ctrlDataAccessInfoPtr->ticketKey == nullptr) return false;
    std::string text;
    if (!ConvertToTickectData(text)) return false;
    // Every byte of the value is scrambled (a character count would cut
    // non-ASCII values short).
    std::optional<std::string> scrambled = QSPTicketString(zqp::Utf8Prefix(text, kControlTextMaxBytes));
    // QSPTicketString gives nullopt when the Base64 form would pass 255 characters. In that case
    // nothing is written and the call fails.
    if (!scrambled) return false;
    return StoreTicketText(settings, *scrambled, lock);
}

bool BaseControl::SetValueToTicket(zqp::PrintSettings* settings, bool lock) {
    if (ctrlDataAccessInfoPtr == nullptr || ctrlDataAccessInfoPtr->ticketKey == nullptr) return false;
    std::string text;
    if (!ConvertToTickectData(text)) return false;
    // This is the plain form: cut to kTicketTextMaxBytes, then escaped when the text needs it. For
    // example, x'y is stored as /120/39/121.
    return StoreTicketText(settings, TicketTextForOutput(text), lock);
}

int32_t BaseControl::GetSummaryText(SummaryDictionary*, SummaryOrder*) { return 0; }

// Runs four steps in a fixed order. DoControlUpdateConstrain refreshes the controls in the current
// update list, then the control runs its own update, then the two constraint steps run; derived
// controls fill those in.
bool BaseControl::UIEventHandler() {
    DoControlUpdateConstrain();
    DoSelfUpdate();
    DoControlHideConstrain();
    DoControlConstrain();
    return true;
}

// Calls the base handler by its qualified name, so an override of UIEventHandler in a derived
// control is not run when the panel replays handlers after setting values.
bool BaseControl::SimulationUIEventHandler() { return BaseControl::UIEventHandler(); }
int32_t BaseControl::DoControlConstrain() { return 0; }
int32_t BaseControl::DoControlHideConstrain() { return 0; }
int32_t BaseControl::DoSelfUpdate() { return 0; }

namespace {
// Visits each tag of a list that ends with a null entry and applies f to the panel's control with
// that tag. GetPanelControl also searches child panels. Tags with no control are skipped, and a
// null panel or list does nothing.
template <class F>
void ForEachTag(BasePrintPanel* panel, ConstrainTagList list, F f) {
    if (panel == nullptr || list == nullptr) return;
    for (ConstrainTagList p = list; *p != nullptr; ++p)
        if (BaseControl* c = panel->GetPanelControl(*p)) f(*c);
}
}  // namespace

void BaseControl::HideControlConstrains(ConstrainTagList list) {
    ForEachTag(ctrlParentPanelPtr, list, [](BaseControl& c) { c.Hide(); });
}
void BaseControl::EnableControlConstrains(ConstrainTagList list) {
    ForEachTag(ctrlParentPanelPtr, list, [](BaseControl& c) { c.Enable(); });
}
void BaseControl::ShowControlConstrains(ConstrainTagList list) {
    ForEachTag(ctrlParentPanelPtr, list, [](BaseControl& c) { c.Show(); });
}
void BaseControl::DisableControlConstrains(ConstrainTagList list) {
    ForEachTag(ctrlParentPanelPtr, list, [](BaseControl& c) { c.Disable(); });
}

// Hide and Show use the hide list, while Disable and Enable use the disable list. Each list is
// picked by the control's current array number.
void BaseControl::HideControlConstrains() {
    if (ctrlConstrainControlArray != nullptr)
        HideControlConstrains(ctrlConstrainControlArray->hideLists.at(GetCurrentControlArrayNumber()));
}
void BaseControl::ShowControlConstrains() {
    if (ctrlConstrainControlArray != nullptr)
        ShowControlConstrains(ctrlConstrainControlArray->hideLists.at(GetCurrentControlArrayNumber()));
}
void BaseControl::DisableControlConstrains() {
    if (ctrlConstrainControlArray != nullptr)
        DisableControlConstrains(ctrlConstrainControlArray->disableLists.at(GetCurrentControlArrayNumber()));
}
void BaseControl::EnableControlConstrains() {
    if (ctrlConstrainControlArray != nullptr)
        EnableControlConstrains(ctrlConstrainControlArray->disableLists.at(GetCurrentControlArrayNumber()));
}

int32_t BaseControl::DoControlUpdateConstrain() {
    if (ctrlConstrainControlArray == nullptr) return 0;
    // Here a negative array number is taken as 0 before indexing.
    const int32_t number = std::max(GetCurrentControlArrayNumber(), 0);
    ForEachTag(ctrlParentPanelPtr, ctrlConstrainControlArray->updateLists.at(number),
               [](BaseControl& c) { c.Update(); });
    return 0;
}

// Drops all stacked hide and disable requests and shows and enables the view directly.
// BasePrintPanel::ResetControlStatus then reapplies the PPD constraints on top.
void BaseControl::ResetStatus() {
    ctrlConstrainCount = 0;
    ctrlHideCount = 0;
    if (ControlPtr != nullptr) {
        ControlPtr->setEnabled(true);
        ControlPtr->setHidden(false);
    }
}

bool BaseControl::SetControlData(const void*) { return true; }
bool BaseControl::SetExternalValueToUI(const void*, int32_t) { return true; }

// valueType 2 stores a 32-bit integer read from value into the first four bytes, so the block must
// hold at least four. valueType 0 stores text. Other types change nothing, and every call reports
// success.
bool BaseControl::setExternalValueToData(const void* value, int32_t size, int32_t valueType) {
    if (value == nullptr || ctrlDataBlkPtr.empty()) return true;
    if (valueType == 2) {
        int32_t number;
        std::memcpy(&number, value, sizeof number);
        SetBlockInt(ctrlDataBlkPtr.data(), number);
    } else if (valueType == 0 && size >= 0) {
        std::fill(ctrlDataBlkPtr.begin(), ctrlDataBlkPtr.end(), 0);
        // The last byte stays zero: the block always holds a terminated text.
        const size_t n = std::min(static_cast<size_t>(size), ctrlDataBlkPtr.size() - 1);
        // With an 8-byte block and a size of 20, seven bytes are copied and byte 7 stays 0.
        std::memcpy(ctrlDataBlkPtr.data(), value, n);
    }
    return true;
}

bool BaseControl::SetDefaultValueToUI() {
    const void* def = GetDefaultDataBlk();
    // The default goes to SetExternalValueToUI, which does nothing at this level; derived controls
    // decide how it reaches the view.
    if (def != nullptr && !ctrlDataBlkPtr.empty()) SetExternalValueToUI(def, GetDefaultDataSize());
    return true;
}

bool BaseControl::RestorePPD(ppd_file_t*) { return true; }

const void* BaseControl::GetDefaultDataBlk() { return nullptr; }
const void* BaseControl::GetIniDataBlk() { return nullptr; }
int32_t BaseControl::GetDefaultDataSize() { return 0; }
int32_t BaseControl::GetIniDataSize() { return 0; }
char* BaseControl::GetControlBlkPtr() { return ctrlDataBlkPtr.empty() ? nullptr : ctrlDataBlkPtr.data(); }
char* BaseControl::GetValueFromUIDataBlk() { return ctrlUIDataBlkPtr.empty() ? nullptr : ctrlUIDataBlkPtr.data(); }
void BaseControl::setDataBlkSize(int32_t size) { ctrlDataSize = size; }
int32_t BaseControl::GetDataBlkSize() { return ctrlDataSize; }

// Disable and Enable stack, and the view stays disabled while the count is above 0. Two Disables
// give a count of 2. The first Enable leaves the view off (the count was 2); the second turns it
// on (the count was 1). An Enable at 0 takes the count to -1, and the next Disable only brings it
// back to 0 without disabling.
void BaseControl::Disable() {
    const int32_t before = ctrlConstrainCount++;
    if (before >= 0 && ControlPtr != nullptr && ControlPtr->isEnabled()) ControlPtr->setEnabled(false);
}

void BaseControl::Enable() {
    const int32_t before = ctrlConstrainCount--;
    if (before <= 1 && ControlPtr != nullptr && !ControlPtr->isEnabled()) ControlPtr->setEnabled(true);
}

// Hide and Show stack in the same way as Disable and Enable, using ctrlHideCount.
void BaseControl::Hide() {
    const int32_t before = ctrlHideCount++;
    if (before >= 0 && ControlPtr != nullptr) ControlPtr->setHidden(true);
}

void BaseControl::Show() {
    const int32_t before = ctrlHideCount--;
    if (before <= 1 && ControlPtr != nullptr) ControlPtr->setHidden(false);
}

// Hides or shows the view without touching ctrlHideCount, so the hide counter does not see these
// changes.
void BaseControl::PPDCtrlShow() {
    if (ControlPtr != nullptr) ControlPtr->setHidden(false);
}
void BaseControl::PPDCtrlHide() {
    if (ControlPtr != nullptr) ControlPtr->setHidden(true);
}
int32_t BaseControl::Update() { return 0; }
int32_t BaseControl::GetCurrentControlArrayNumber() { return 0; }
bool BaseControl::IsOutputNullToTicket() { return false; }

// This is the view's action: constraints are updated first, then GetValueFromUI runs.
void BaseControl::RequestControlAction(zqp::View*) {
    UIEventHandler();
    GetValueFromUI();
}

// Returns 0 when there is no view, which is why SetValueToTicket also checks ControlPtr before
// comparing tags.
int32_t BaseControl::GetControlTag() const { return ControlPtr != nullptr ? ControlPtr->tag() : 0; }

// A null usernamein keeps the user that is already set.
void BaseControl::KeepTables(const ConstrainInfo* constrain, const AccessInfo* access,
                             const zqp::PrefUser* usernamein) {
    ctrlConstrainControlArray = constrain;
    ctrlDataAccessInfoPtr = access;
    if (usernamein != nullptr) userNameinPreference = *usernamein;
}

// Both blocks get the same size and start zeroed, and ctrlDataSize starts as the full size.
void BaseControl::AllocateBlocks(int32_t size) {
    ctrlDataBlkPtr.assign(static_cast<size_t>(size), 0);
    ctrlUIDataBlkPtr.assign(static_cast<size_t>(size), 0);
    ctrlDataSize = size;
}

// Reads the first four bytes with memcpy, so the block need not be aligned. A null block reads as
// 0.
int32_t BaseControl::BlockInt(const char* block) {
    int32_t v = 0;
    if (block != nullptr) std::memcpy(&v, block, sizeof v);
    return v;
}

void BaseControl::SetBlockInt(char* block, int32_t value) {
    if (block != nullptr) std::memcpy(block, &value, sizeof value);
}

// Strings come from LocalizeTableName or, when that is empty, from the default table. A missing
// bundle or key gives kNoTranslation.
std::string BaseControl::Localized(const zqp::Bundle* bundle, const char* key) const {
    if (bundle == nullptr || key == nullptr) return zqp::kNoTranslation;
    return bundle->localizedString(key, zqp::kNoTranslation,
                                   LocalizeTableName.empty() ? zqp::kDefaultStringTable : LocalizeTableName);
}

// True only when the panel has print settings, the control has a ticket key and a value is found
// under that key.
bool BaseControl::ReadTicketText(std::string& text) const {
    zqp::PrintSettings* settings = PanelSettings();
    return settings != nullptr && ctrlDataAccessInfoPtr != nullptr && ctrlDataAccessInfoPtr->ticketKey != nullptr &&
           settings->GetValue(ctrlDataAccessInfoPtr->ticketKey, text) == zqp::kNoErr;
}

// Gives nullopt when the control has no data block or no ticket value. Otherwise it returns what
// DecimalInt32 makes of the text within low..high.
std::optional<int32_t> BaseControl::ReadTicketInteger(int32_t low, int32_t high) const {
    std::string text;
    if (ctrlDataBlkPtr.empty() || !ReadTicketText(text)) return std::nullopt;
    return DecimalInt32(text, low, high);
}

}  // namespace zqpde
