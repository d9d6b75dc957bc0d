/*
 * Shows a printer's finishing features, read from its PPD, as pages of controls inside a
 * print-dialog extension panel. FeaturesPanelOffered decides whether the panel is made at all, and
 * ModeInfoFromBundle reads the product mode's excluded and supported keyword lists from the
 * bundle's info entries. On first open, InitializeFirstOpen makes sure a constraint hash exists.
 * InitializeUserPane then lets PlanFeaturesPanel assign options to pages and slots, builds the
 * controls page by page, and records each placed keyword so that the PPD constraints touching them
 * can be hashed. Every later entry point first refreshes cross-panel flags from the print
 * settings, and touches controls only once controlsInitialised is set. shouldPrint and
 * saveValuesAndReturnError share a flag so that the ticket is written once.
 */
#include "features_panel.h"

#include <zqp/bundle.h>
#include <zqp/font.h>
#include <zqp/host.h>
#include <zqp/nib.h>
#include <zqp/preferences.h>
#include <zqp/print_settings.h>
#include <zqp/system.h>
#include <zqp/utf8.h>
#include <zqp/view.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "zqpde/app_resources.h"
#include "zqpde/os_version.h"
#include "zqpde/panel_factory.h"
#include "zqpde/ppd_util.h"
#include "zqpde/settings_access.h"
#include "zqpde/ticket_value.h"
#include "features_trimmer_top_window.h"
#include "finishing_defaults.h"

namespace zqfeat {
namespace {

// Every ticket key below is built by string-literal concatenation with this prefix, so each key
// must be written as a literal next to NS.
#define NS "com.tavelle.qdm.printsettings."

// ---- control tables ----------------------------------------------------------

const int32_t kTabSetupTag = tags::kTabMarginSetup;
// Each tag is copied into its own named constant because the tag lists below hold the tags'
// addresses, not their values.
const int32_t kSepSetupTag = tags::kSeparatorSetup;
const int32_t kBookletSwitchTag = tags::kBookletSwitch;
const int32_t kBookletSetupTag = tags::kBookletSetup;
const int32_t kOffsetSetupTag = tags::kOffsetStackingSetup;
const int32_t kNumInSeqSetupTag = tags::kNumInSeqSetup;
const int32_t kTrimmerSetupTag = tags::kTrimmerSetup;
const int32_t kFrontCoverTag = tags::kFrontCover;
const int32_t kBackCoverTag = tags::kBackCover;
const int32_t kSeparatorListTag = tags::kSeparatorList;

using zqpde::ConstrainInfo;
using zqpde::ConstrainListsOf;
using zqpde::ConstrainTagList;

// Each tag list is an array of tag pointers ended by nullptr; the terminator must stay last,
// because it is the only end marker.
const int32_t* const kTabSetup[] = {&kTabSetupTag, nullptr};
const int32_t* const kSepSetup[] = {&kSepSetupTag, nullptr};
// The booklet selection list names both the switch and its setup button, so one constraint reaches
// both controls.
const int32_t* const kBookletBoth[] = {&kBookletSwitchTag, &kBookletSetupTag, nullptr};
const int32_t* const kBookletSetup[] = {&kBookletSetupTag, nullptr};
const int32_t* const kOffsetSetup[] = {&kOffsetSetupTag, nullptr};
const int32_t* const kNumInSeqSetup[] = {&kNumInSeqSetupTag, nullptr};
const int32_t* const kTrimmerSetup[] = {&kTrimmerSetupTag, nullptr};
const int32_t* const kCoverLists[] = {&kFrontCoverTag, &kBackCoverTag, &kSeparatorListTag, nullptr};

// Each of these arrays groups tag lists for ConstrainListsOf, which fills the first member of a
// ConstrainInfo.
const ConstrainTagList kSeparatorDisable[] = {kSepSetup};
const ConstrainTagList kTabMarginDisable[] = {kTabSetup};
const ConstrainTagList kNumInSeqDisable[] = {kNumInSeqSetup};
const ConstrainTagList kOffsetDisable[] = {kOffsetSetup, kOffsetSetup, kOffsetSetup};
const ConstrainTagList kTrimmerDisable[] = {kTrimmerSetup};
const ConstrainTagList kBookletSelectionDisable[] = {kBookletBoth};
const ConstrainTagList kBookletSwitchDisable[] = {kBookletSetup};

// Only the first member is filled; the two empty brace pairs value-initialise the other two.
const ConstrainInfo SeparatorListConstrain = {ConstrainListsOf(kSeparatorDisable), {}, {}};
const ConstrainInfo TabMarginSwitchConstrain = {ConstrainListsOf(kTabMarginDisable), {}, {}};
const ConstrainInfo NumInSeqSwitchConstrain = {ConstrainListsOf(kNumInSeqDisable), {}, {}};
const ConstrainInfo OffsetStackingConstrain = {ConstrainListsOf(kOffsetDisable), {}, {}};
const ConstrainInfo TrimmerConstrain = {ConstrainListsOf(kTrimmerDisable), {}, {}};
const ConstrainInfo BookletSelectionConstrain = {ConstrainListsOf(kBookletSelectionDisable), {}, {}};
const ConstrainInfo BookletSwitchConstrain = {ConstrainListsOf(kBookletSwitchDisable), {}, {}};

// The initial values lie outside the controls' ranges, so that the first
// showing applies the constraint list of the value shown.
const zqpde::ListCtrlIniData PFListIniData = {1, 1, 0, nullptr};
// The group pop-up opens on the first page.
const zqpde::ListCtrlIniData GroupListIniData = {1, 1, 1, nullptr};
// The plain checkboxes and the tab-margin checkbox share the same settings and carry no title key.
const zqpde::CheckBoxIniData PFCheckBoxIniData = {0, 0, -1, nullptr};
const zqpde::CheckBoxIniData TabMarginCheckboxIniData = {0, 0, -1, nullptr};
// Only the booklet margin checkbox carries a title key, because it has no PPD option to take a
// title from.
const zqpde::CheckBoxIniData BookletMarginCheckboxIniData = {0, 0, -1, "Booklet Margin Title"};

constexpr uint32_t kNumber = zqpde::kValueTypeNumber;
// Every access entry uses the number value type in both of its type fields and a null last field;
// only the ticket key differs from one entry to the next.
const zqpde::AccessInfo EjectOptionsAccess = {kNumber, kNumber, NS "EjectOptionsListTicket", nullptr};
const zqpde::AccessInfo SeparatorListAccess = {kNumber, kNumber, NS "SeparatorPageListTicket", nullptr};
const zqpde::AccessInfo TabMarginSwitchAccess = {kNumber, kNumber, NS "TabMarginSwitchTicket", nullptr};
const zqpde::AccessInfo NumInSeqSwitchAccess = {kNumber, kNumber, NS "NumInSequenceSwitchTicket", nullptr};
const zqpde::AccessInfo TrimmerSwitchAccess = {kNumber, kNumber, NS "TrimmerSwitchTicket", nullptr};
const zqpde::AccessInfo TrimmerSelectAccess = {kNumber, kNumber, NS "TrimmerSelectTicket", nullptr};
const zqpde::AccessInfo OffsetStackingAccess = {kNumber, kNumber, NS "OffsetStackingListTicket", nullptr};
const zqpde::AccessInfo BookletSwitchAccess = {kNumber, kNumber, NS "BookletMarginSwitchTicket", nullptr};

// A filter with one character range, '0' to '9', so only digits pass; the rate uses it for both of
// its filter fields.
#define ZQ_DIGITS_ONLY {1, {{'0', '9'}}}
// The toner rate field starts with the text "0".
const zqpde::TextEditIniData TonerRateIniData = {nullptr, "0", 1, 2};
// The rate has its own alert text: "Message22e2" belongs to the booklet
// margin's inch field, whose range it states.
const zqpde::TextEditFilterData TonerRateFilterData = {ZQ_DIGITS_ONLY, ZQ_DIGITS_ONLY, "Toner Reduction Rate Message"};

// Localisation key of the summary title, passed to the static label that CreatePanel builds.
const char* const kSummaryGroupTitleKey = "GroupUI List Control Title";

// Keeps the text elements of an array value in their order and drops elements of any other type; a
// null value gives an empty list. For example, ["A", 3, "B"] gives {"A", "B"}.
std::vector<std::string> TextList(const zqp::InfoValue* v) {
    std::vector<std::string> out;
    if (v == nullptr) return out;
    for (const zqp::InfoValue& e : v->array)
        if (e.type == zqp::InfoValue::Type::kText) out.push_back(e.text);
    return out;
}

}  // namespace

// ---- bundle rules ----------------------------------------------------------------

bool FeaturesPanelOffered(ppd_file_t* ppd, const zqp::Bundle* bundle) {
    // A panel is offered only when the PPD is present, its product-mode attribute has a value
    // other than the disabled constant, a bundle is given, and all the needed help pages exist.
    if (ppd == nullptr) return false;
    // The attribute keyword depends on the PPD's product type, so it is looked up through the
    // adjusted name rather than the plain constant.
    const std::string keyword = zqpde::FixPPDKeywordAccordingToType(ppd, kZQProductTypeFeatures);
    ppd_attr_t* mode = zqpde::ppdFindAttr_ALT(ppd, keyword.c_str(), nullptr);
    // A missing attribute, a missing value and the disabled value all count alike as "not
    // offered".
    if (mode == nullptr || mode->value == nullptr || std::strcmp(mode->value, kPRODUCTMODEDISABLED) == 0) return false;
    if (bundle == nullptr) return false;
    // Each page in FeaturesHelpString must exist as an .htm file in the Help folder; a single
    // missing page stops the panel.
    for (const char* page : FeaturesHelpString)
        if (!bundle->pathForResource(page, "htm", "Help")) return false;
    // The layout attribute is optional, but when it is present its second part must name an
    // existing Margins_ help page.
    if (ppd_attr_t* layout = zqpde::ppdFindAttr_ALT(ppd, kZQLayoutSettings, nullptr)) {
        // A layout value without "-" names no help page.
        std::optional<std::string> suffix = SettingPart(layout->value, 1);
        if (!suffix || !bundle->pathForResource("Margins_" + *suffix, "htm", "Help")) return false;
    }
    // All checks passed.
    return true;
}

// Reads the info entry keyed by the mode name. It must be a one-element array whose element is
// itself an array, and that element's texts become the excluded keywords. Any other shape, an
// empty mode or a null bundle gives nullopt. InitializeUserPane then returns 1, while
// AddUserPaneControl treats the same result as success with no controls.
std::optional<ModeInfo> ModeInfoFromBundle(const zqp::Bundle* bundle, const std::string& mode) {
    if (bundle == nullptr || mode.empty()) return std::nullopt;
    const zqp::InfoValue* entry = bundle->infoObject(mode);
    // The one shape we read: a list holding exactly one list of keywords.
    if (entry == nullptr || entry->type != zqp::InfoValue::Type::kArray || entry->array.size() != 1 ||
        entry->array[0].type != zqp::InfoValue::Type::kArray)
        return std::nullopt;
    ModeInfo info;
    info.excluded = TextList(&entry->array[0]);
    // The supported list comes from one fixed key shared by all modes, so a well-formed mode entry
    // still fails when this key is missing or is not an array.
    const zqp::InfoValue* supported = bundle->infoObject(kZQPPDKeySupported);
    if (supported == nullptr || supported->type != zqp::InfoValue::Type::kArray) return std::nullopt;
    info.supported = TextList(supported);
    return info;
}

// ---- panel -----------------------------------------------------------------------

// The log lines of the open name the restore, whichever call opens.
constexpr const char* kOpenLogTag = "restoreValuesAndReturnError";

// Registers the panel with the host under the name "PrintFeaturesPDE".
PrintFeaturesPDEr15::PrintFeaturesPDEr15(zqp::DialogHost* host) : zqpde::ExtensionPanel(host, "PrintFeaturesPDE") {}

// The destructor calls terminate, so teardown happens even if the host never asked for it.
PrintFeaturesPDEr15::~PrintFeaturesPDEr15() { terminate(); }

// LoadView passes these bindings to loadNibNamed, and then success is judged only by
// PrintFeaturesView. Each string must therefore match an outlet name in the nib.
void PrintFeaturesPDEr15::BindOutlets(zqp::Outlets& outlets) {
    outlets.bind("PrintFeaturesView", PrintFeaturesView);
    outlets.bind("FeaturesSetSText", FeaturesSetSText);
    outlets.bind("printFeatureGroupList", printFeatureGroupList);
    outlets.bind("printFeatureGroupBox", printFeatureGroupBox);
    outlets.bind("pfPopupButtonTitle", pfPopupButtonTitle);
    outlets.bind("pfSeparatorSetupButton", pfSeparatorSetupButton);
    outlets.bind("pfTabMarginSetupButton", pfTabMarginSetupButton);
    outlets.bind("pfTrimmerSetupButton", pfTrimmerSetupButton);
    outlets.bind("pfBookletMarginSetupButton", pfBookletMarginSetupButton);
    outlets.bind("pfOffsetStackingSetupButton", pfOffsetStackingSetupButton);
    outlets.bind("pfNumInSeqSetupButton", pfNumInSeqSetupButton);
}

// Idempotent: once the view outlet is set, later calls return true without loading the nib again.
bool PrintFeaturesPDEr15::LoadView(const char* logTag, std::string*) {
    if (PrintFeaturesView != nullptr) return true;
    zqp::Outlets outlets;
    BindOutlets(outlets);
    loadNibNamed(kFeaturesNib, outlets, nullptr);
    // Logs how many top-level objects the nib produced, under the caller's tag.
    zqp::Log("PrintFeaturesPDE : %s - %d", logTag, static_cast<int>(topLevelObjs.size()));
    // Templates appear only where a control takes them over.
    for (zqp::Button* b : {pfSeparatorSetupButton, pfTabMarginSetupButton, pfTrimmerSetupButton,
                           pfBookletMarginSetupButton, pfOffsetStackingSetupButton, pfNumInSeqSetupButton})
        if (b != nullptr) b->setHidden(true);
    if (pfPopupButtonTitle != nullptr) pfPopupButtonTitle->setHidden(true);
    // A nib that loads without the main view outlet counts as a failure.
    return PrintFeaturesView != nullptr;
}

// Each call refreshes LocalizeTableName from the PPD when the PPD supplies a table name. The title
// is looked up only once and cached in thePDEName; it stays empty while no plugin bundle exists.
std::string PrintFeaturesPDEr15::panelName() {
    if (std::string table = zqpde::TextTableFromPPD(HostPPD()); !table.empty()) LocalizeTableName = table;
    if (thePDEName.empty() && zqpde::pluginBundle != nullptr)
        thePDEName = zqpde::pluginBundle->localizedString("PDE Title", zqp::kNoTranslation, StringTable());
    return thePDEName;
}

// With no plugin bundle the key itself is returned, so the group titles fall back to their lookup
// keys.
std::string PrintFeaturesPDEr15::LocalizedText(const char* key) const {
    if (zqpde::pluginBundle == nullptr) return key;
    return zqpde::pluginBundle->localizedString(key, zqp::kNoTranslation, StringTable());
}

// Prefers the panel's own settings, then the callback object's settings, else null; every writer
// in this file checks for null.
zqp::PrintSettings* PrintFeaturesPDEr15::Settings() const {
    if (m_pSettings != nullptr) return m_pSettings;
    return m_pPDECallbackObj != nullptr ? m_pPDECallbackObj->printSettings() : nullptr;
}

// Called on each supportedPPDOptionKeys call, so the coil punch ticket follows the current PPD. A
// missing ZQCoilPunchFace attribute passes null to CoilPunchFaceTicketValue.
void PrintFeaturesPDEr15::WriteCoilPunchFace(ppd_file_t* ppd) {
    zqp::PrintSettings* settings = Settings();
    if (settings == nullptr) return;
    ppd_attr_t* face = zqpde::ppdFindAttr_ALT(ppd, "ZQCoilPunchFace", nullptr);
    settings->SetValue(NS "CoilPunchFaceTicket", CoilPunchFaceTicketValue(face != nullptr ? face->value : nullptr),
                       false);
}

// Besides returning the mode's keys, this builds the constraint-file hash once, when the PPD names
// one, and writes the coil punch ticket. It returns an empty list for a null PPD, a missing mode
// attribute or a mode ProductModeKeys does not know.
std::vector<std::string> PrintFeaturesPDEr15::supportedPPDOptionKeys() {
    ppd_file_t* ppd = HostPPD();
    if (ppd == nullptr) return {};
    // One hash per panel, made once and owned here.
    if (!ownHash_ && zqpde::CDFKeyExist(ppd, "ZQXCDFSetting")) {
        // The hash is made at most once per panel; later calls skip this block because ownHash_ is
        // already set.
        ownHash_ = std::make_unique<zqpde::ConstraintHash>(100);
        zqpde::GetEPPD(ppd, *ownHash_, "ZQXCDFSetting", "PrintFeaturePDE");
        // eppd is a raw pointer into ownHash_, so it stays valid only while the panel keeps that
        // hash.
        eppd = ownHash_.get();
    }
    WriteCoilPunchFace(ppd);
    ppd_attr_t* mode = zqpde::ppdFindAttr_ALT(ppd, kZQProductTypeFeatures, nullptr);
    if (mode == nullptr || mode->value == nullptr) return {};
    currentProductMode = mode->value;
    // An unknown mode gives an empty key list rather than a failure.
    return ProductModeKeys(currentProductMode).value_or(std::vector<std::string>{});
}

// Takes a snapshot of three flags from the shared print settings. Every entry point calls this
// first, so controls judge their state against the current values.
void PrintFeaturesPDEr15::RefreshCrossPanelState() {
    cross_.mailbox = IsJobTypeMailbox();
    cross_.specialPage = IsSpecialPage();
    cross_.watermark = IsWatermark();
}

// Reads the print type from one of two sources chosen by the system version. Below 0x1070 it uses
// a per-printer user preference; from 0x1070 on it uses the print settings ticket. A failed read
// on the settings path returns false at once.
bool PrintFeaturesPDEr15::IsJobTypeMailbox() {
    int32_t version = 0;
    zqpde::Gestalt_ALT(zqpde::FourCharCode("sysv"), &version);
    std::string value;
    if (version < 0x1070) {
        std::string key;
        // If the printer-specific key cannot be built, value stays empty and is judged as such.
        if (zqpde::CreateKeyWithCurrentPrinter(NS "PrintTypeReference", GetCurrentPrinterString().c_str(), &key))
            value = zqp::Preferences::CopyString(key, zqp::kAnyApplication, zqp::PrefUser::kCurrentUser,
                                                 zqp::PrefHost::kCurrentHost)
                        .value_or("");
    } else {
        zqp::PrintSettings* settings = Settings();
        // GetValue signals success with 0; any other result, or having no settings, means no
        // mailbox job.
        if (settings == nullptr || settings->GetValue(NS "PrintTypeTicketKey", value) != 0) return false;
    }
    // At most 254 bytes are judged, cut on a UTF-8 boundary.
    return IsMailboxPrintTypeText(zqp::Utf8Prefix(value, 254));
}

// True only when settings exist, the record-count ticket reads successfully, and
// IsSpecialPageCountText accepts its text.
bool PrintFeaturesPDEr15::IsSpecialPage() {
    zqp::PrintSettings* settings = Settings();
    std::string value;
    return settings != nullptr && settings->GetValue(NS "SpecialPageRecordCountTicket", value) == 0 &&
           IsSpecialPageCountText(value);
}

// Any non-empty watermark name counts as a watermark.
bool PrintFeaturesPDEr15::IsWatermark() {
    zqp::PrintSettings* settings = Settings();
    std::string value;
    return settings != nullptr && settings->GetValue(NS "WMARKNameTicket", value) == 0 && !value.empty();
}

namespace {
// A control that exists and whose committed value is absent or equals one.
template <class C>
bool ValueIsOne(C* c) {
    if (c == nullptr) return false;
    // A control with no committed block yet counts as one, so a freshly built control reports true
    // until a value is committed.
    return c->GetControlBlkPtr() == nullptr || c->GetValue() == 1;
}
}  // namespace

// These report false whenever the control was never built, for example when the PPD lacks the
// option.
bool PrintFeaturesPDEr15::IsSeparatorOff() { return ValueIsOne(pfSeparatorListCtrlPtr); }
bool PrintFeaturesPDEr15::IsTabMarginShift() { return ValueIsOne(pfTabMarginCheckBoxPtr); }
bool PrintFeaturesPDEr15::IsTrimmer() { return ValueIsOne(pfTrimmerCheckBoxPtr); }
bool PrintFeaturesPDEr15::IsBookletMarginShift() { return ValueIsOne(pfBookletMarginCheckBoxPtr); }
bool PrintFeaturesPDEr15::IsNumberInSequence() { return ValueIsOne(pfNumInSequenceCheckBoxPtr); }

// The offset stacking state comes from the control's UI data block rather than its committed
// value. A missing block counts as true, as in ValueIsOne.
bool PrintFeaturesPDEr15::IsOffsetStacking() {
    if (pOffsetStackingListCtrlPtr == nullptr) return false;
    const char* ui = pOffsetStackingListCtrlPtr->GetValueFromUIDataBlk();
    if (ui == nullptr) return true;
    int32_t v = 0;
    // memcpy reads a native int32 from possibly unaligned bytes; the block must hold at least four
    // bytes.
    std::memcpy(&v, ui, sizeof v);
    return v == 4 || v == 5;
}

// Returns the 1-based index of the selected pop-up item, for example 2 for the second item. No
// selection (index -1) gives 0, and so does a missing control or one that is not a pop-up.
int32_t PrintFeaturesPDEr15::getTrimmerListValue() {
    zqp::View* v = pfTrimmerListCtrlPtr != nullptr ? pfTrimmerListCtrlPtr->GetControlPtr() : nullptr;
    auto* p = dynamic_cast<zqp::PopUpButton*>(v);
    return p != nullptr ? std::max(p->indexOfSelectedItem() + 1, 0) : 0;
}

// Same rule as getTrimmerListValue: the 1-based selection, or 0 for no selection, a missing
// control or a control of another kind.
int32_t PrintFeaturesPDEr15::getOffsetStackingValue() {
    zqp::View* v = pOffsetStackingListCtrlPtr != nullptr ? pOffsetStackingListCtrlPtr->GetControlPtr() : nullptr;
    auto* p = dynamic_cast<zqp::PopUpButton*>(v);
    return p != nullptr ? std::max(p->indexOfSelectedItem() + 1, 0) : 0;
}

zqp::View* PrintFeaturesPDEr15::GetFeaturesGroupBox() { return printFeatureGroupBox; }

// Before listsCreated is set the control is not added: it is destroyed on return, and 0 is
// returned.
int32_t PrintFeaturesPDEr15::RunTimeAddNewControl(std::unique_ptr<zqpde::BaseControl> control) {
    if (!listsCreated) return 0;
    return BasePrintPanel::RunTimeAddNewControl(std::move(control));
}

// Showing the panel runs the same path as Open.
void PrintFeaturesPDEr15::willShow() { Open(); }

// State is refreshed before the check, so the flags are current even when no controls exist.
int32_t PrintFeaturesPDEr15::Open() {
    RefreshCrossPanelState();
    // Controls that were never initialised (a panel without usable options)
    // are left alone.
    return controlsInitialised ? BasePrintPanel::Open() : 0;
}

int32_t PrintFeaturesPDEr15::SetValueFromUIToControl() {
    RefreshCrossPanelState();
    return controlsInitialised ? BasePrintPanel::SetValueFromUIToControl() : 0;
}

// Until the controls are initialised the summary is empty rather than partial.
zqp::Summary PrintFeaturesPDEr15::summaryInfo() {
    RefreshCrossPanelState();
    return controlsInitialised ? SummaryOfControls() : zqp::Summary{};
}

// Adds the summary title label and the group pop-up, and then resets every piece of per-PPD state,
// so that InitializeUserPane starts from a clean plan.
void PrintFeaturesPDEr15::CreatePanel(zqp::Window* window) {
    BasePrintPanel::CreatePanel(window);
    if (FeaturesSetSText != nullptr) {
        auto label = std::make_unique<zqpde::StaticTextEditControl>();
        label->CreateControl(FeaturesSetSText, nullptr, nullptr, nullptr, nullptr, nullptr, kSummaryGroupTitleKey);
        RunTimeAddNewControl(std::move(label));
    }
    if (printFeatureGroupList != nullptr) {
        auto groups = std::make_unique<PFGroupListARK>();
        // Static, because CreateControl receives its address and may keep it after this call.
        static const zqp::PrefUser kCurrentUser = zqp::PrefUser::kCurrentUser;
        groups->CreateControl(printFeatureGroupList, &GroupListIniData, nullptr, nullptr, &kCurrentUser);
        RunTimeAddNewControl(std::move(groups));
    }
    // Clearing the mode, plan and flags here means a panel reused for another PPD keeps none of
    // the old layout.
    PrintFeaturesMode.clear();
    plan_ = LayoutPlan{};
    isLayoutPanelExist = false;
    cross_ = CrossPanelState{};
}

// Steps must run in this order. First the mode info is checked, then the layout flag is set, then
// the controls are built, and then they are initialised, wired and given child windows. Only after
// that are they marked ready and constrained from the PPD. The method returns 1 when the mode has
// no usable info, and leaves controlsInitialised false.
int32_t PrintFeaturesPDEr15::InitializeUserPane(zqp::Bundle* bundle, ppd_file_t* ppd) {
    ppd_attr_t* mode = zqpde::ppdFindAttr_ALT(ppd, kZQProductTypeFeatures, nullptr);
    PrintFeaturesMode = mode != nullptr && mode->value != nullptr ? mode->value : "";
    // The panel's own bundle is preferred; the bundle passed in is the fallback.
    zqp::Bundle* own = zqp::Bundle::WithIdentifier(kFeaturesBundleID);
    if (own == nullptr) own = bundle;
    if (!ModeInfoFromBundle(own, PrintFeaturesMode)) return 1;

    // Setup buttons of absent options stay hidden (they are hidden from the
    // start and shown only where a control takes them over).
    if (ppd_attr_t* layout = zqpde::ppdFindAttr_ALT(ppd, kZQLayoutSettings, nullptr))
        isLayoutPanelExist = SettingPart(layout->value, 0).value_or("") == "Default00";

    // A nonzero status returns before controlsInitialised is set, so Open, summaryInfo,
    // RestoreValues and the ticket writes all skip the controls afterwards.
    assemblyStatus_ = AddUserPaneControl(own, ppd);
    if (assemblyStatus_ != 0) {
        // The controls are never set up: their empty views are not shown.
        if (printFeatureGroupBox != nullptr) printFeatureGroupBox->setHidden(true);
        return assemblyStatus_;
    }
    pdeBundleRef = bundle;
    // Initialisation uses the bundle passed in, while the build above used the panel's own bundle
    // when it was found.
    InitializeUserPaneControl(bundle, ppd);
    SetControlEventHandler();
    InitilaizeChildWindow(bundle, ppd);
    controlsInitialised = true;
    // The PPD's constraints are applied last, once every control exists and has its values.
    return ConstrainPanelControlFromPPD(ppd);
}

// Every control sits inside the group box, at its slot within its page.
SlotPlace PrintFeaturesPDEr15::Place(int32_t slot, int32_t group) { return {slot, group, printFeatureGroupBox}; }

// Width is the text's measured width with default attributes, truncated, plus
// ktitleCtrlWidthOffset. For example, 57.8 becomes 57 plus the offset; an empty title gives 0.
int32_t PrintFeaturesPDEr15::GetListTitleLength(const std::string& title) const {
    if (title.empty()) return 0;
    const double width = zqp::AttributedString(title, zqp::TextAttributes{}).size().width;
    return static_cast<int32_t>(std::trunc(width)) + ktitleCtrlWidthOffset;
}

// Each title is created from the hidden pfPopupButtonTitle template, with the PPD's UI title or an
// empty string when none exists. The returned pointer refers to a control the panel now owns.
PPDStaticTextCtrlExt* PrintFeaturesPDEr15::AddTitle(ppd_file_t* ppd, const char* keyword, const SlotPlace& place) {
    const std::string title = zqpde::GetUITitleFromPPD(ppd, keyword).value_or("");
    auto label = std::make_unique<PPDStaticTextCtrlExt>();
    label->CreateControl(pfPopupButtonTitle, keyword, GetListTitleLength(title), place);
    return AddNewControl(std::move(label));
}

namespace {
// A title as wide as its text, but never so wide that the pop-up beside it
// is squeezed out of its slot.
int32_t TitleWidth(int32_t measured, int32_t total) { return std::min(measured, std::max(total - 80, 0)); }

// Builds one list control and hands it to the panel. The title is given TitleWidth(measured,
// total): for example, measured 120 and total 180 give min(120, 100) = 100, and total 60 gives 0.
template <class List>
List* MakeList(PrintFeaturesPDEr15& panel, ppd_file_t* ppd, const char* keyword, PPDStaticTextCtrlExt* title,
               int32_t measured, int32_t total, const zqpde::ConstrainInfo* constrain,
               const zqpde::AccessInfo* access, const SlotPlace& place) {
    (void)ppd;
    auto list = std::make_unique<List>();
    // Every list starts from PFListIniData, whose out-of-range values make the first showing apply
    // its constraint list.
    list->CreateControl(keyword, &PFListIniData, constrain, access, total, TitleWidth(measured, total), title, place);
    // The returned pointer is owned by the panel; callers keep it only to query or tag the
    // control.
    return panel.AddNewControl(std::move(list));
}
}  // namespace

// Pop-up options get a title plus a list, and only ZQEjectOptions gets the eject-options list with
// its ticket access. Boolean options get a checkbox. Any other kind leaves its slot empty and is
// not recorded as placed.
void PrintFeaturesPDEr15::AddOrdinaryOption(const PlacedOption& placed, ppd_file_t* ppd) {
    const char* keyword = placed.option->keyword;
    const SlotPlace place = Place(placed.slot, placed.group);
    if (placed.kind == SlotKind::kPopUp) {
        PPDStaticTextCtrlExt* title = AddTitle(ppd, keyword, place);
        // The title text is looked up again for its measurement, because AddTitle keeps the text
        // to itself.
        const int32_t measured = GetListTitleLength(zqpde::GetUITitleFromPPD(ppd, keyword).value_or(""));
        if (std::strcmp(keyword, "ZQEjectOptions") == 0)
            pEjectOptionsListCtrlPtr = MakeList<PFEjectOptionsListCtrlARK>(
                *this, ppd, keyword, title, measured, kPopUpCtrlTotalWidth, nullptr, &EjectOptionsAccess, place);
        else
            MakeList<PFListARK>(*this, ppd, keyword, title, measured, kPopUpCtrlTotalWidth, nullptr, nullptr, place);
    } else if (placed.kind == SlotKind::kCheckBox) {
        AddNewControl(std::make_unique<PFCheckBoxARK>(keyword, &PFCheckBoxIniData, nullptr, nullptr, place));
    } else {
        return;  // the slot stays empty
    }
    // Recording the keyword is what lets xSeteppd pick up the PPD constraints that involve it.
    zqPPDKeywordList.emplace_back(keyword);
}

// The nib's hidden button is reused: it gets the tag, becomes visible and is wrapped at the same
// place as the control it belongs to. A null template adds nothing.
void PrintFeaturesPDEr15::AddSetupButton(zqp::Button* templ, int32_t tag, const char* titleKey,
                                         const SlotPlace& place, FeatureWindow window) {
    if (templ == nullptr) return;
    templ->setTag(tag);
    templ->setHidden(false);
    AddNewControl(std::make_unique<PFSetupButtonARK>(templ, titleKey, place, window));
}

// Slots follow each option's index in the plan, so a skipped option leaves a gap at its slot. Only
// the two cover sheets, the separator sheet and its media type get controls.
void PrintFeaturesPDEr15::CreateCoversSepControl(ppd_file_t* ppd) {
    const int32_t group = plan_.coversSeparator.group;
    for (size_t i = 0; i < plan_.coversSeparator.realOptions.size(); ++i) {
        ppd_option_t* option = plan_.coversSeparator.realOptions[i];
        const char* keyword = option->keyword;
        const SlotPlace place = Place(static_cast<int32_t>(i), group);
        const std::optional<std::string> title = zqpde::GetUITitleFromPPD(ppd, keyword);
        const int32_t measured = GetListTitleLength(title.value_or(""));
        if (std::strcmp(keyword, "ZQIntCoverSheet") == 0 || std::strcmp(keyword, "ZQIntBackCoverSheet") == 0) {
            // A front cover without a title is not placed at all.
            if (!title && std::strcmp(keyword, "ZQIntCoverSheet") == 0) continue;
            PPDStaticTextCtrlExt* label = AddTitle(ppd, keyword, place);
            if (auto* list = MakeList<PFCoverListARK>(*this, ppd, keyword, label, measured, kPopUpCtrlTotalWidth,
                                                      nullptr, nullptr, place))
                list->SetControlTag(std::strcmp(keyword, "ZQIntCoverSheet") == 0 ? tags::kFrontCover
                                                                                 : tags::kBackCover);
        } else if (std::strcmp(keyword, "ZQIntSheet") == 0) {
            PPDStaticTextCtrlExt* label = AddTitle(ppd, keyword, place);
            // The separator list uses the narrower tab-margin width, which leaves room for its
            // setup button in the same slot.
            pfSeparatorListCtrlPtr =
                MakeList<PFListExtARK>(*this, ppd, keyword, label, measured, kTabMarginCtrlTotalWidth,
                                       &SeparatorListConstrain, &SeparatorListAccess, place);
            if (pfSeparatorListCtrlPtr != nullptr) pfSeparatorListCtrlPtr->SetControlTag(tags::kSeparatorList);
            AddSetupButton(pfSeparatorSetupButton, tags::kSeparatorSetup, "Setup Button Text", place,
                           FeatureWindow::kSeparator);
        } else if (std::strcmp(keyword, "ZQIntSheetMediaType") == 0) {
            PPDStaticTextCtrlExt* label = AddTitle(ppd, keyword, place);
            if (auto* list = MakeList<PFCoverTypeListARK>(*this, ppd, keyword, label, measured, kPopUpCtrlTotalWidth,
                                                          nullptr, nullptr, place))
                list->SetBringConsArray(kCoverLists);
        } else {
            // Unknown keywords get no control and are not recorded as placed.
            continue;
        }
        zqPPDKeywordList.emplace_back(keyword);
    }
}

// Pick-one options are placed first and boolean options after them, so their slots are contiguous.
// The non-PPD booklet margin switch and its setup button come last. For example, two pick-ones and
// one boolean give slots 0 and 1 to lists, slot 2 to the checkbox and slot 3 to the booklet
// switch.
void PrintFeaturesPDEr15::CreateLayoutControl(ppd_file_t* ppd) {
    const int32_t group = plan_.layout.group;
    int32_t slot = 0;
    for (ppd_option_t* option : plan_.layout.realOptions) {
        if (option->ui != PPD_UI_PICKONE) continue;
        const SlotPlace place = Place(slot++, group);
        const int32_t measured = GetListTitleLength(zqpde::GetUITitleFromPPD(ppd, option->keyword).value_or(""));
        PPDStaticTextCtrlExt* label = AddTitle(ppd, option->keyword, place);
        // Only ZQSignature gets the booklet selection constraint, which reaches both the booklet
        // switch and its setup button.
        const bool booklet = std::strcmp(option->keyword, "ZQSignature") == 0;
        MakeList<PFListARK>(*this, ppd, option->keyword, label, measured, kPopUpCtrlTotalWidth,
                            booklet ? &BookletSelectionConstrain : nullptr, nullptr, place);
        zqPPDKeywordList.emplace_back(option->keyword);
    }
    for (ppd_option_t* option : plan_.layout.realOptions) {
        if (option->ui != PPD_UI_BOOLEAN) continue;
        AddNewControl(std::make_unique<PFCheckBoxARK>(option->keyword, &PFCheckBoxIniData, nullptr, nullptr,
                                                      Place(slot++, group)));
        zqPPDKeywordList.emplace_back(option->keyword);
    }
    // slot is not advanced, because the booklet switch and its button share this last place.
    const SlotPlace place = Place(slot, group);
    // The booklet switch has no PPD keyword, so it is not recorded in zqPPDKeywordList and adds no
    // PPD constraint.
    pfBookletMarginCheckBoxPtr = AddNewControl(std::make_unique<PFNonPPDCheckBoxARK>(
        &BookletMarginCheckboxIniData, &BookletSwitchConstrain, &BookletSwitchAccess, place, tags::kBookletSwitch));
    AddSetupButton(pfBookletMarginSetupButton, tags::kBookletSetup, "Setup Button Text", place,
                   FeatureWindow::kBookletMargin);
}

// Slots follow each option's index in the plan. Boolean options become checkboxes, ZQTonerSaver
// becomes a tagged list, and ZQTonerReductionRate becomes a digits-only text field. Others are
// skipped and leave a gap.
void PrintFeaturesPDEr15::CreateTonerSaverControl(ppd_file_t* ppd) {
    const int32_t group = plan_.tonerSaver.group;
    for (size_t i = 0; i < plan_.tonerSaver.realOptions.size(); ++i) {
        ppd_option_t* option = plan_.tonerSaver.realOptions[i];
        const SlotPlace place = Place(static_cast<int32_t>(i), group);
        const int32_t measured = GetListTitleLength(zqpde::GetUITitleFromPPD(ppd, option->keyword).value_or(""));
        if (option->ui == PPD_UI_BOOLEAN) {
            AddNewControl(std::make_unique<PFCheckBoxARK>(option->keyword, &PFCheckBoxIniData, nullptr, nullptr, place));
        } else if (std::strcmp(option->keyword, "ZQTonerSaver") == 0) {
            PPDStaticTextCtrlExt* label = AddTitle(ppd, option->keyword, place);
            if (auto* list = MakeList<PFCoverListARK>(*this, ppd, option->keyword, label, measured,
                                                      kPopUpCtrlTotalWidth, nullptr, nullptr, place))
                list->SetControlTag(tags::kTonerSaverList);
        } else if (std::strcmp(option->keyword, "ZQTonerReductionRate") == 0) {
            PPDStaticTextCtrlExt* label = AddTitle(ppd, option->keyword, place);
            // The rate is a text field with its own title, sized by the same TitleWidth rule as
            // the lists.
            auto field = std::make_unique<PPDTextEditControlExt>();
            field->CreateControl(option->keyword, &TonerRateIniData, &TonerRateFilterData, kPopUpCtrlTotalWidth,
                                 TitleWidth(measured, kPopUpCtrlTotalWidth), label, place, tags::kTonerRateField);
            AddNewControl(std::move(field));
        } else {
            continue;
        }
        zqPPDKeywordList.emplace_back(option->keyword);
    }
}

// Options are placed in a fixed order, each only when the PPD has it: tab margin shift, number in
// sequence, offset stacking, then trimming. Absent options take no slot, so the ones present pack
// from slot 0.
void PrintFeaturesPDEr15::CreateAdvancedFeaturesControl(ppd_file_t* ppd) {
    const int32_t group = plan_.advancedGroup;
    int32_t slot = 0;
    if (ppdFindOption(ppd, "ZQTabMarginShiftEx") != nullptr) {
        const SlotPlace place = Place(slot++, group);
        pfTabMarginCheckBoxPtr = AddNewControl(std::make_unique<PFCheckBoxExtARK>(
            "ZQTabMarginShiftEx", &TabMarginCheckboxIniData, &TabMarginSwitchConstrain, &TabMarginSwitchAccess, place));
        AddSetupButton(pfTabMarginSetupButton, tags::kTabMarginSetup, "Shift Button Text", place,
                       FeatureWindow::kTabMargin);
        zqPPDKeywordList.emplace_back("ZQTabMarginShiftEx");
    }
    if (ppdFindOption(ppd, "ZQTabNumberInSequence") != nullptr) {
        const SlotPlace place = Place(slot++, group);
        pfNumInSequenceCheckBoxPtr = AddNewControl(std::make_unique<PFCheckBoxExtARK>(
            "ZQTabNumberInSequence", &PFCheckBoxIniData, &NumInSeqSwitchConstrain, &NumInSeqSwitchAccess, place));
        AddSetupButton(pfNumInSeqSetupButton, tags::kNumInSeqSetup, "Num In Sequence Button Text", place,
                       FeatureWindow::kNumInSeq);
        zqPPDKeywordList.emplace_back("ZQTabNumberInSequence");
    }
    if (ppdFindOption(ppd, "ZQJog") != nullptr) {
        const SlotPlace place = Place(slot++, group);
        const int32_t measured = GetListTitleLength(zqpde::GetUITitleFromPPD(ppd, "ZQJog").value_or(""));
        PPDStaticTextCtrlExt* label = AddTitle(ppd, "ZQJog", place);
        pOffsetStackingListCtrlPtr =
            MakeList<PFOffsetStackingListCtrlARK>(*this, ppd, "ZQJog", label, measured, kPopUpCtrlTotalWidthWithButton,
                                                  &OffsetStackingConstrain, &OffsetStackingAccess, place);
        AddSetupButton(pfOffsetStackingSetupButton, tags::kOffsetStackingSetup, "Offset Stacking Button Text", place,
                       FeatureWindow::kOffsetStackingPages);
        zqPPDKeywordList.emplace_back("ZQJog");
    }
    // A pick-one trimming option becomes a list that uses the select ticket; any other kind
    // becomes a checkbox that uses the switch ticket. Both forms share one setup button and one
    // constraint.
    if (ppd_option_t* trimming = ppdFindOption(ppd, "ZQTrimming")) {
        const SlotPlace place = Place(slot++, group);
        if (trimming->ui == PPD_UI_PICKONE) {
            const int32_t measured = GetListTitleLength(zqpde::GetUITitleFromPPD(ppd, "ZQTrimming").value_or(""));
            PPDStaticTextCtrlExt* label = AddTitle(ppd, "ZQTrimming", place);
            pfTrimmerListCtrlPtr =
                MakeList<KPFTRIMMERLISTCTRL>(*this, ppd, "ZQTrimming", label, measured, kPopUpCtrlTotalWidthWithButton,
                                             &TrimmerConstrain, &TrimmerSelectAccess, place);
        } else {
            pfTrimmerCheckBoxPtr = AddNewControl(std::make_unique<PFCheckBoxExtARK>(
                "ZQTrimming", &PFCheckBoxIniData, &TrimmerConstrain, &TrimmerSwitchAccess, place));
        }
        AddSetupButton(pfTrimmerSetupButton, tags::kTrimmerSetup, "Shift Button Text", place, FeatureWindow::kTrimmer);
        zqPPDKeywordList.emplace_back("ZQTrimming");
    }
}

// Adds each PPD constraint in which either option was placed by this panel. For example, a
// constraint between ZQJog and an option not on this panel is added whenever ZQJog was placed. The
// method therefore needs every control built first.
void PrintFeaturesPDEr15::xSeteppd(ppd_file_t* ppd, zqpde::ConstraintHash& hash) {
    if (ppd == nullptr) return;
    for (int i = 0; i < ppd->num_consts; ++i) {
        const ppd_const_t& c = ppd->consts[i];
        const bool placed = std::find(zqPPDKeywordList.begin(), zqPPDKeywordList.end(), c.option1) !=
                                zqPPDKeywordList.end() ||
                            std::find(zqPPDKeywordList.begin(), zqPPDKeywordList.end(), c.option2) !=
                                zqPPDKeywordList.end();
        if (placed) zqpde::AddConstraintToHash(ppd, hash, i);
    }
}

// A mode without usable info returns 0: no controls are built and no error is reported. The plan's
// status becomes the result, and InitializeUserPane hides the group box when that status is
// nonzero.
int32_t PrintFeaturesPDEr15::AddUserPaneControl(zqp::Bundle* bundle, ppd_file_t* ppd) {
    std::optional<ModeInfo> info = ModeInfoFromBundle(bundle, PrintFeaturesMode);
    if (!info) return 0;
    LayoutInput input;
    input.supported = std::move(info->supported);
    input.excluded = std::move(info->excluded);
    input.layoutPanelExist = isLayoutPanelExist;
    input.generalTitle = LocalizedText("GeneralGroupText");
    input.coversSeparatorTitle = LocalizedText("Covers Separator Ttitle String");
    input.layoutTitle = LocalizedText("Layout Ttitle String");
    input.tonerSaverTitle = LocalizedText("Toner Saver Title String");
    input.advancedTitle = LocalizedText("Adavaned Features Title");
    // The localized titles go into the planner's input; with no bundle they are the raw keys.
    plan_ = PlanFeaturesPanel(ppd, input);
    // The page titles are kept for the group pop-up that switches pages.
    AllGroupNameStrArray = plan_.titles;

    // Controls are made in page order so that each page's controls stand together.
    for (int32_t group = 0; group < static_cast<int32_t>(plan_.titles.size()); ++group) {
        for (const PlacedOption& placed : plan_.ordinary)
            if (placed.group == group) AddOrdinaryOption(placed, ppd);
        if (plan_.coversSeparator.present && plan_.coversSeparator.group == group) CreateCoversSepControl(ppd);
        if (plan_.layout.present && plan_.layout.group == group) CreateLayoutControl(ppd);
        if (plan_.tonerSaver.present && plan_.tonerSaver.group == group) CreateTonerSaverControl(ppd);
        if (plan_.advanced && plan_.advancedGroup == group) CreateAdvancedFeaturesControl(ppd);
    }
    // Feature windows are created after all the controls, so the setup buttons and lists they
    // belong to already exist.
    CreateFeatureWindows(bundle, ppd);

    // Without a constraint file, the hash is rebuilt from the PPD's constraints. It is cleared
    // first so that a repeat build does not keep old entries, and the same hash object keeps
    // pointers to it valid.
    if (!zqpde::CDFKeyExist(ppd, "ZQXCDFSetting")) {
        if (!ownHash_) ownHash_ = std::make_unique<zqpde::ConstraintHash>(100);
        ownHash_->clear();
        xSeteppd(ppd, *ownHash_);
        eppd = ownHash_.get();
    }
    return plan_.status();
}

// Returns the window holding the main view, or null before the nib has loaded.
zqp::Window* PrintFeaturesPDEr15::FirstOpenWindow() {
    return PrintFeaturesView != nullptr ? PrintFeaturesView->window() : nullptr;
}

// A hash always exists before InitializeUserPane runs. It is read from the constraint file when
// the PPD names one and supportedPPDOptionKeys has not already made it; otherwise it starts empty
// and AddUserPaneControl fills it from the PPD.
void PrintFeaturesPDEr15::InitializeFirstOpen(zqp::DialogHost*, ppd_file_t* ppd) {
    // A constraint file read when the dialog asked for the keys; the hash
    // from the PPD otherwise (also when the dialog never asked).
    if (!ownHash_ && zqpde::CDFKeyExist(ppd, "ZQXCDFSetting")) {
        ownHash_ = std::make_unique<zqpde::ConstraintHash>(100);
        zqpde::GetEPPD(ppd, *ownHash_, "ZQXCDFSetting", "PrintFeaturePDE");
    }
    if (!ownHash_) ownHash_ = std::make_unique<zqpde::ConstraintHash>(100);
    // The pointer passed on is owned by ownHash_; the hash object is refilled in place, not
    // replaced.
    SeteppdPtr(ownHash_.get());
    InitializeUserPane(zqpde::pluginBundle, ppd);
    // Only a failed assembly is logged, with its status.
    if (assemblyStatus_ != 0) zqp::Log("PrintFeaturesPDE : InitializeUserPane - %d", static_cast<int>(assemblyStatus_));
}

// Values are shown only once the controls exist; the flags are refreshed either way.
void PrintFeaturesPDEr15::RestoreValues(ppd_file_t* ppd, bool first) {
    RefreshCrossPanelState();
    if (controlsInitialised) ShowTicketValues(ppd, first);
}

// Restoring opens the panel under the restore log tag, whichever caller arrives first.
bool PrintFeaturesPDEr15::restoreValuesAndReturnError(std::string*) { return OpenPDE(kOpenLogTag, nullptr); }

// Opens the panel first if it was never opened, and then commits the shown values. Printing is
// refused when the trimmer list holds 3 and the top/lower trimmer window finds that the sizes do
// not fit the sheet.
bool PrintFeaturesPDEr15::shouldPrint() {
    if (bFirstInitialzePDE) OpenPDE(kOpenLogTag, nullptr);
    CommitShownValues();
    // Three edges the window would refuse on the job's sheet are no job, as
    // its OK refuses them: the device would be told a cut it cannot make.
    if (controlsInitialised && getTrimmerListValue() == 3)
        if (auto* w = dynamic_cast<PFTrimmerTopLowerWndARK*>(FeatureWindowOf(FeatureWindow::kTrimmerTopLower));
            w != nullptr && !w->SizesFitTheSheet())
            return false;
    // The ticket is written only from initialised controls; without them the settings are left as
    // they were.
    if (controlsInitialised) WriteTicketTo(Settings());
    // The mark is set even when nothing was written, so the following save skips its write.
    NotePrintGateWrote();
    return true;
}

// Commits the shown values and writes the ticket unless the print gate has just written it. It
// then records whether any marked media-type choice is tab or coating paper.
bool PrintFeaturesPDEr15::saveValuesAndReturnError(std::string*) {
    CommitShownValues();
    // The save right after the print gate writes no ticket again.
    if (!TakePrintGateWrote() && controlsInitialised) WriteTicketTo(Settings());
    // Read after this save's marks, so the flag names the paper the printer gets.
    ppd_file_t* ppd = HostPPD();
    // Any single media-type key whose marked choice is tab or coating sets the flag; with no PPD
    // it stays false.
    bool tab = false;
    if (ppd != nullptr)
        for (const char* key : ppdKeyArrayMediaType)
            if (ppd_choice_t* marked = ppdFindMarkedChoice(ppd, key); marked != nullptr && IsTabOrCoatingChoice(marked->choice))
                tab = true;
    // The flag is stored as the text "true" or "false".
    if (zqp::PrintSettings* settings = Settings())
        settings->SetValue(NS "featuresMediaTypeTabTicket", tab ? "true" : "false", false);
    return true;
}

// ---- principal class -----------------------------------------------------------

std::vector<std::unique_ptr<zqp::Panel>> PrintFeaturesPDEPluginr15::PanelsForPPD(ppd_file_t* ppd, zqp::Bundle* bundle,
                                                                                 zqp::DialogHost* host) {
    // Gives zero or one panel: one only when FeaturesPanelOffered accepts the PPD and bundle.
    std::vector<std::unique_ptr<zqp::Panel>> panels;
    if (!FeaturesPanelOffered(ppd, bundle)) return panels;
    panels.push_back(std::make_unique<PrintFeaturesPDEr15>(host));
    return panels;
}

}  // namespace zqfeat

// Exports PrintFeaturesPDEPluginr15 as the plugin's principal class through the library's macro.
ZQP_DEFINE_PLUGIN(zqfeat::PrintFeaturesPDEPluginr15)
