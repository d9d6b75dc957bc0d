/*
 * Holds the panel's fixed key lists as arrays of C strings, each exposed through a span whose
 * length comes from its array, and the small rules that read them. Every lookup compares keys one
 * by one for exact, case-sensitive equality. A product mode's key list joins that mode's own head
 * table to the shared 74-key tail. The cross-panel checks test a key against the mailbox,
 * special-page and watermark tables only while the matching flag of the state is set. The
 * remaining helpers parse ticket text and place generated controls in numbered slots.
 */
#include "features_tables.h"

#include <cmath>
#include <cstring>

#include "zqpde/number_text.h"

namespace zqfeat {
namespace {

const char* const kHelp[] = {"SpecifyPosition", "TabMarginShift"};
const char* const kMediaType[] = {"MediaType", "ZQIntSheetMediaType", "ZQSlipSheetMediaType"};
// Keys disabled under mailbox print without being restored to their defaults: IsDisabledByState
// reads this table, RestoreRulesFor does not.
const char* const kMailbox[] = {"ZQMixSizePrint",   "ZQMSILeadingEdge", "ZQSubPaperSelection", "Jog",
                                "ZQSlipSheetPrint", "ZQSlipSheetMediaType", "ZQIntTabbedPaper", "Smoothing",
                                "ZQMediaColor",     "ZQJog",            "ZQSubPaperLayout"};
// Keys that mailbox print both disables and restores to their defaults.
const char* const kMailboxRestore[] = {
    "MediaType",           "OutputBin",     "ZQSignature",    "ZQSigSize",         "ZQSigVol",
    "ZQSigDrawOutline",    "ZQTabMarginShift", "ZQTabMarginShiftEx", "ZQStaple",    "ZQPunch",
    "ZQNumPunchHoles",     "ZQSlipSheet",   "ZQIntCoverSheet", "ZQIntBackCoverSheet", "ZQIntSheet",
    "ZQIntSheetMediaType", "ZQTwoRepeatPrint", "ZQUncollateSeparator", "ZQOutputMode", "ZQLineWeightAdjustment"};
// ZQJog is here and also in the mailbox-only table, so either state disables it but only special
// pages restore it.
const char* const kSpecialPageRestore[] = {"ZQSignature", "ZQSigSize",        "ZQSigVol",
                                           "ZQSigDrawOutline", "ZQSlipSheet", "ZQSlipSheetMediaType",
                                           "ZQSlipSheetPrint", "ZQSaveBlankSheet", "ZQTwoRepeatPrint",
                                           "ZQJog"};
const char* const kWatermarkRestore[] = {"ZQLineWeightAdjustment"};
const char* const kCoverSep[] = {"ZQIntCoverSheet", "ZQIntBackCoverSheet", "ZQIntSheet", "ZQIntSheetMediaType"};
const char* const kLayout[] = {"ZQSignature", "ZQSigDrawOutline", "ZQSigSize", "ZQSigVol"};
const char* const kTonerSaver[] = {"ZQTonerSaver", "ZQTonerReductionRate"};
const char* const kAdvanced[] = {"ZQTabMarginShiftEx", "ZQTabNumberInSequence", "ZQJog", "ZQTrimming"};
// One keyword/choice pair, exposed through Tray8InterposerConstrainInfo.
const InterposerConstraint kInterposer[] = {{"ZQNumPunchHoles", "CoilPunch"}};

// Keys a product mode puts before the shared tail; Default03's head is the first six keys of
// Default01's, and Default02 has none.
const char* const kHead00[] = {"ZQSignature", "ZQSigDrawOutline", "ZQSigSize", "ZQSigVol", "ZQSharpness",
                               "ZQMonochromePriority"};
const char* const kHead01[] = {"ZQOutputMode",           "ZQColorBalanceAdjustment", "ZQColorDensityBlackLow",
                               "ZQColorDensityBlackMid", "ZQColorDensityBlackHigh",  "ZQBrightness",
                               "ZQSignature",            "ZQSigDrawOutline",         "ZQSigSize",
                               "ZQSigVol",               "ZQEngineScreen"};
const char* const kHead03[] = {"ZQOutputMode",           "ZQColorBalanceAdjustment", "ZQColorDensityBlackLow",
                               "ZQColorDensityBlackMid", "ZQColorDensityBlackHigh",  "ZQBrightness"};
const char* const kTail[] = {
    "MediaType",           "OutputBin",           "ZQGrayBalance",        "ZQHalftone",
    "Smoothing",           "ZQTonerSaver",        "ZQTonerReductionRate", "ZQSaveBlankSheet",
    "ZQSlipSheet",         "ZQSlipSheetMediaType", "ZQSlipSheetPrint",    "ZQStaple",
    "ZQPunch",             "ZQNumPunchHoles",     "ZQIntCoverSheet",      "ZQIntCoverSheetPrint",
    "ZQIntBackCoverSheet", "ZQIntSheetMediaType", "ZQFold",               "ZQIntTabbedPaper",
    "Jog",                 "ZQCustomPageSizeCorrection", "ZQMSILeadingEdge", "ZQSubPaperSelection",
    "ZQTwoRepeatPrint",    "ZQMixSizePrint",      "ZQMixSizeRotation",    "ZQTabMarginShift",
    "ZQTabMarginShiftEx",  "ZQTrimming",          "ZQMTF",                "ZQFType",
    "ZQIntSheet",          "ZQMediaColor",        "ZQInvalidateColorProfile", "ZQUncollateSeparator",
    "ZQForcedMediaType",   "ZQTabNumberInSequence", "ZQJog",              "ZQSquareFold",
    "ZQIgnoreTimeout",     "ZQFrameMode",         "ZQEjectOptions",       "ZQSetTrapMode",
    "ZQSharpness",         "ZQPBindPosition",     "ZQPBindTrimming",      "ZQPBindCutPageSize",
    "ZQPBindImagePosition", "ZQPBindCutPositionTop", "ZQPBindCutPositionFore", "ZQPBindPageSize",
    "ZQPBindCoverPageSize", "ZQPBindCoverMediaType", "ZQPBindCoverMediaColor", "ZQPBindCoverPaperTray",
    "ZQPBindRotationAdjustTop", "ZQPBindRotationAdjustBot", "ZQPBindRotationAdjustFore",
    "ZQPBindCutPageAdjustmentTB", "ZQPBindCutPageAdjustmentFore", "ZQPBindCutPositionAdjustmentTB",
    "ZQPBindCoverAdjustX", "ZQPBindCoverAdjustY", "ZQLineWeightAdjustment", "ZQContrast",
    "ZQFoldFirmly",        "ZQCrease",            "ZQCreaseDirection",    "ZQStapleFree",
    "ZQHalftoneText",      "ZQHalftoneGraphics",  "ZQHalftonePhotos",     "ZQSubPaperLayout"};
// Guards the tail's length: adding or removing a key means changing this count too, so an
// accidental addition or loss in the long literal fails to compile.
static_assert(std::size(kTail) == 74);

struct ModeRow {
    const char* mode;
    KeyTable head;
};
// Searched in order by exact name; a mode not listed here makes ProductModeKeys return nullopt.
const ModeRow productModePPDKeyInfo[] = {
    {"Default00", kHead00}, {"Default01", kHead01}, {"Default02", {}}, {"Default03", kHead03}};

}  // namespace

const KeyTable FeaturesHelpString{kHelp};
const KeyTable ppdKeyArrayMediaType{kMediaType};
const KeyTable kZQMailboxConstrainArray{kMailbox};
const KeyTable kZQMailboxConstrainandRestoreDefaultArray{kMailboxRestore};
const KeyTable kZQSpecialPageConstrainandRestoreDefaultArray{kSpecialPageRestore};
const KeyTable kZQWatermarkConstrainandRestoreDefaultArray{kWatermarkRestore};
const KeyTable KZQCoverSepGroupKeyArray{kCoverSep};
const KeyTable KZQLayoutGroupKeyArray{kLayout};
const KeyTable KZQTonerSaverGroupKeyArray{kTonerSaver};
const KeyTable kAdvancedFeatureKeys{kAdvanced};
const std::span<const InterposerConstraint> Tray8InterposerConstrainInfo{kInterposer};

// Linear scan with exact, case-sensitive comparison; an empty table gives false. Each entry is
// compared as a C string, so none may be null.
bool InTable(KeyTable table, std::string_view key) {
    for (const char* k : table)
        if (key == k) return true;
    return false;
}

// Copies the matching mode's head keys first, then the 74 tail keys in table order: "Default01"
// gives 11 + 74 = 85 strings, "Default02" only the 74.
std::optional<std::vector<std::string>> ProductModeKeys(std::string_view mode) {
    for (const ModeRow& row : productModePPDKeyInfo) {
        if (mode != row.mode) continue;
        std::vector<std::string> keys(row.head.begin(), row.head.end());
        keys.insert(keys.end(), std::begin(kTail), std::end(kTail));
        return keys;
    }
    return std::nullopt;
}

// A key is disabled when any set flag has it in that flag's table, and mailbox print reads both
// its tables: with only mailbox set, "Jog" is disabled and "ZQTonerSaver" is not.
bool IsDisabledByState(std::string_view key, const CrossPanelState& state) {
    return (state.mailbox && (InTable(kZQMailboxConstrainArray, key) ||
                              InTable(kZQMailboxConstrainandRestoreDefaultArray, key))) ||
           (state.specialPage && InTable(kZQSpecialPageConstrainandRestoreDefaultArray, key)) ||
           (state.watermark && InTable(kZQWatermarkConstrainandRestoreDefaultArray, key));
}

// Only the restoring tables count, each gated by its own flag, so several can hold at once:
// "ZQTwoRepeatPrint" with mailbox and specialPage set gives both true, while "Jog" under mailbox
// gives none.
RestoreRules RestoreRulesFor(std::string_view key, const CrossPanelState& state) {
    RestoreRules r;
    r.mailbox = state.mailbox && InTable(kZQMailboxConstrainandRestoreDefaultArray, key);
    r.specialPage = state.specialPage && InTable(kZQSpecialPageConstrainandRestoreDefaultArray, key);
    r.watermark = state.watermark && InTable(kZQWatermarkConstrainandRestoreDefaultArray, key);
    return r;
}

// Text without leading digits yields no value, which never equals 5.
bool IsMailboxPrintTypeText(std::string_view text) { return zqpde::LeadingDecimalInt32(text) == 5; }
// No leading digits counts as 0, so empty text is not a count.
bool IsSpecialPageCountText(std::string_view text) { return zqpde::LeadingDecimalInt32(text).value_or(0) > 0; }

// Case-sensitive substring search anywhere in the choice, so "ZQTabbedPaper" and "Coating2" both
// match.
bool IsTabOrCoatingChoice(std::string_view choice) {
    return choice.find("Tabbed") != std::string_view::npos || choice.find("Coating") != std::string_view::npos;
}

// "Tray" with 3 gives "Tray 3"; a negative index keeps its sign, as in "Tray -1".
std::string AddIndexToCFStr(const std::string& title, int index) { return title + " " + std::to_string(index); }

// Splits at the first dash only: "Default01-Long-Edge" gives "Default01" for 0 and "Long-Edge" for
// any other index, and "Default01-" gives an empty suffix.
std::optional<std::string> SettingPart(const char* value, int partIndex) {
    if (value == nullptr) return std::nullopt;
    std::string_view v(value);
    const size_t dash = v.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    return std::string(partIndex == 0 ? v.substr(0, dash) : v.substr(dash + 1));
}

// With the defaults this is -20 + (8 + 25) × (6 - slot): slot 0 gives 178, slot 1 gives 145, slot
// 6 gives -20, and slots above kMaxControlInPanel go lower still. The product is integral, so the
// truncation only converts back.
int32_t SlotBottom(int32_t slot, const PositionData& p) {
    return static_cast<int32_t>(std::trunc(p.kControlTopOffset + (p.kControlDistance + kControlHeight) *
                                                                     static_cast<double>(p.kMaxControlInPanel - slot)));
}

}  // namespace zqfeat
