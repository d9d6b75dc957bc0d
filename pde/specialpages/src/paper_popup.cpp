/*
 * Implements the special-pages paper pop-up, a pull-down whose size, colour and type submenus are
 * built from the PPD's options, together with the sidedness list and the covers window's lists
 * that follow it. A chosen item's tag reaches doControlAction, which updates the PaperSelection
 * and may open the advanced paper window or the custom size window. updateSelectionArray then
 * rebuilds the flat choice list that the greying reads: the three chosen choices first, then the
 * PPD's marked choice for every other keyword. The greying passes enable or disable items against
 * the selected records, the sidedness and the PPD constraints, and MoveOffForbiddenChoice moves
 * the selection off any choice they rule out. FillPPDKeywordList must run before InitializeCtrl,
 * because InitializeCtrl builds its keyword array from the static list that FillPPDKeywordList
 * fills.
 */
#include "paper_popup.h"

#include <cstdlib>
#include <cstring>

#include <zqp/bundle.h>
#include <zqp/view.h>

#include "info_views.h"
#include "summary_list.h"
#include "zqpde/base_print_panel.h"
#include "zqpde/app_resources.h"
#include "zqpde/ppd_util.h"

namespace zqsp {

// Title keys of the pop-up's items in item order, ended by nullptr. The single "ZQ" key has the
// form option-choice, which InitializeMenu splits at the first and last '-'.
const char* const kSelectPaperIniMenu[] = {"Select Paper String",      "No Change Option String", "Size String",
                                           "Color String",             "Type String",
                                           "ZQUncollateSeparator-INT", "Advanced Setting String", nullptr};

namespace {

// Tag bases of the size, colour and type submenus. Item 0 ("No Change") gets the base and PPD
// choice i gets base + 1 + i. doControlAction takes tag / 1000 as the kind and tag - kind * 1000 -
// 1 as the index, so tag 3005 gives kind 3, choice 4, and tag 3000 gives index -1.
constexpr int32_t kTagBase[3] = {2000, 3000, 4000};

// Keywords that are part of the paper itself or of the sides, never tested
// as "other options".
bool IsPaperOrSidesKey(const std::string& key, const std::string& colorKey) {
    // colorKey is the pop-up's colour keyword after the PPD-type adjustment, so a printer whose
    // colour option has another name is still excluded.
    return key == "PageSize" || key == "MediaType" || key == "Duplex" || key == "InputSlot" || key == colorKey;
}

// Options that may have no marked choice and what stands in for them
// (empty: the option's default choice).
struct MayNotMarked {
    const char* keyword;
    const char* choice;
};
// Read by updateSelectionArray only when the PPD marks no choice: an unmarked Collate gives
// "True", an unmarked ManualFeed gives "NULL", and an unmarked PageRegion gives its default
// choice, or "NULL" when the PPD has none.
constexpr MayNotMarked kPPDKeyMayNotMarked[] = {{"PageRegion", ""}, {"ManualFeed", "NULL"}, {"Collate", "True"}};

// A hole punch that rules out the interposer.
constexpr MayNotMarked kTray8InterposerConstrainInfo[] = {{"ZQNumPunchHoles", "CoilPunch"}};

// Choice keywords of an option in PPD order. The result is empty for a null PPD or a missing
// option, and SetSubMenuToJobSettingByIndex uses a keyword's position here as the kind's index.
std::vector<std::string> ChoiceKeywords(ppd_file_t* ppd, const std::string& option) {
    std::vector<std::string> out;
    if (ppd_option_t* o = ppd != nullptr ? ppdFindOption(ppd, option.c_str()) : nullptr)
        for (int i = 0; i < o->num_choices; ++i) out.emplace_back(o->choices[i].choice);
    return out;
}

// "" both for a null PPD and for an option with no UI default (value_or).
std::string DefaultChoice(ppd_file_t* ppd, const std::string& option) {
    return ppd != nullptr ? zqpde::GetUIDefaultFromPPD(ppd, option.c_str()).value_or("") : "";
}

// "" for a null PPD and for an option with nothing marked. Callers test for empty rather than for
// null.
std::string MarkedChoice(ppd_file_t* ppd, const std::string& option) {
    if (ppd == nullptr) return {};
    ppd_choice_t* c = ppdFindMarkedChoice(ppd, option.c_str());
    return c != nullptr ? c->choice : "";
}

// -1 for a missing or empty field, which callers read as a kind standing at No Change. Text that
// is not a number goes through atoi and so becomes 0.
int FieldInt(const SPRecord& r, const char* key) {
    auto it = r.find(key);
    return it == r.end() || it->second.empty() ? -1 : std::atoi(it->second.c_str());
}

}  // namespace

// Function-local static shared by every pop-up in the process. Each FillPPDKeywordList call
// replaces its contents.
std::vector<std::string>& zqPPDKeywordList() {
    static std::vector<std::string> list;
    return list;
}

// Clears first, so a null PPD leaves the list empty and the pop-ups then track only their own
// three keywords. Keywords are taken group by group in PPD order.
void FillPPDKeywordList(ppd_file_t* ppd) {
    auto& list = zqPPDKeywordList();
    list.clear();
    if (ppd == nullptr) return;
    for (int g = 0; g < ppd->num_groups; ++g)
        for (int o = 0; o < ppd->groups[g].num_options; ++o) list.emplace_back(ppd->groups[g].options[o].keyword);
}

// ---- paper pop-up -------------------------------------------------------------------

void SPSubMenuListCtrlARK::CreateControl(zqp::View* view, const char* ppdKeySize, const char* ppdKeyColor,
                                         const char* ppdKeyType, const zqpde::ListCtrlIniData* iniData,
                                         const zqpde::ConstrainInfo* constrainArray,
                                         const zqpde::AccessInfo* accessInfo, const zqp::PrefUser* usernamein,
                                         int32_t wndType, const int32_t* duplexControl) {
    // The base set-up comes first. A null keyword argument keeps the member's existing keyword.
    zqpde::PopupControl::CreateControl(view, iniData, constrainArray, accessInfo, usernamein);
    if (ppdKeySize != nullptr) KPPDKeySize = ppdKeySize;
    if (ppdKeyColor != nullptr) KPPDKeyColor = ppdKeyColor;
    if (ppdKeyType != nullptr) KPPDKeyType = ppdKeyType;
    // The raw colour keyword until InitializeMenu adjusts it for the PPD type.
    adjustedColorKey_ = KPPDKeyColor;
    // An empty selection so that getters and setters have an object before InitializeMenu builds
    // the real one.
    selection_ = std::make_unique<PaperSelection>(PaperOptions{});
    CurrentSelectedItem = -1;
    m_iInsertWndType = wndType;
    // 1 is millimetres, the unit the custom size window's OK reports with millimetre texts.
    customPageSizeLongMeasure = 1;
    duplexControlIDPtr = duplexControl;
}

bool SPSubMenuListCtrlARK::InitializeMenu(zqp::Bundle* bundle, ppd_file_t* ppd) {
    // Without ini data there are no title keys to walk, so the menu is left unbuilt.
    if (listctrlIniDataPtr == nullptr) return false;
    if (!zqpde::PopupControl::InitializeMenu(bundle, ppd)) return false;
    zqp::PopUpButton* popup = PopUp();

    // The interposer item takes the PPD's own name of the separator tray.
    for (const char* const* key = listctrlIniDataPtr->titleKeys; *key != nullptr; ++key) {
        // Only the first title key starting with "ZQ" is handled, because the break below ends the
        // loop after it whether or not the PPD has that option. The item whose title is replaced
        // sits at the key's position in titleKeys.
        if (std::strncmp(*key, "ZQ", 2) != 0) continue;
        const std::string k = *key;
        // For "ZQUncollateSeparator-INT" the option is "ZQUncollateSeparator" and the choice is
        // "INT".
        const std::string option = k.substr(0, k.find('-'));
        const std::string choice = k.substr(k.rfind('-') + 1);
        if (ppd_option_t* o = ppd != nullptr ? ppdFindOption(ppd, option.c_str()) : nullptr) {
            if (ppd_choice_t* c = ppdFindChoice(o, choice.c_str())) {
                for (const zqpde::PDEChoice& pc : zqpde::ArrayFromPPDOption(o))
                    if (pc.choice() == c)
                        popup->itemAtIndex(static_cast<int>(key - listctrlIniDataPtr->titleKeys))->title =
                            pc.userTitle();
            }
        }
        break;
    }

    // Every later colour lookup uses this adjusted keyword, not KPPDKeyColor.
    adjustedColorKey_ = ppd != nullptr ? zqpde::FixPPDKeywordAccordingToType(ppd, KPPDKeyColor) : KPPDKeyColor;
    PaperOptions options;
    options.sizeKey = KPPDKeySize;
    options.colorKey = adjustedColorKey_;
    options.typeKey = KPPDKeyType;
    options.sizes = ChoiceKeywords(ppd, KPPDKeySize);
    options.colors = ChoiceKeywords(ppd, adjustedColorKey_);
    options.types = ChoiceKeywords(ppd, KPPDKeyType);
    options.sizeDefault = DefaultChoice(ppd, KPPDKeySize);
    options.colorDefault = DefaultChoice(ppd, adjustedColorKey_);
    // Read from the old selection before it is replaced, so a custom size entered earlier survives
    // a rebuild of the menu.
    const std::string width = getCustomPageWidth(), length = getCustomPageLength();
    selection_ = std::make_unique<PaperSelection>(std::move(options));
    selection_->setCustomPageWidth(width);
    selection_->setCustomPageLength(length);
    CurrentSelectedItem = 1;

    // Kind order matches kTagBase: size, colour, type.
    const std::string keys[3] = {KPPDKeySize, adjustedColorKey_, KPPDKeyType};
    std::unique_ptr<zqp::Menu> submenus[3];
    for (int k = 0; k < 3; ++k) {
        auto menu = std::make_unique<zqp::Menu>();
        menu->setAutoenablesItems(false);
        std::string noChange = Localized(bundle, "No Change Option String");
        // A missing translation falls back to the key itself as the title.
        if (noChange == zqp::kNoTranslation) noChange = "No Change Option String";
        zqp::MenuItem first(noChange, "No Change Option String");
        first.tag = kTagBase[k];
        // A submenu item's own action routes its tag to doControlAction. RequestControlAction
        // covers the case where the pop-up reports the choice instead.
        first.action = [this](const zqp::MenuItem& item) { doControlAction(item.tag); };
        menu->items().push_back(std::move(first));
        ppd_option_t* o = ppd != nullptr ? ppdFindOption(ppd, keys[k].c_str()) : nullptr;
        const std::vector<zqpde::PDEChoice> choices = zqpde::ArrayFromPPDOption(o);
        for (size_t i = 0; i < choices.size(); ++i) {
            std::string title = choices[i].userTitle();
            // Only size choices that the selection reports as custom sizes are renamed, and only
            // when a translation exists.
            if (k == 0 && selection_->isCustomSize(static_cast<int32_t>(i))) {
                const std::string custom = Localized(bundle, "Custom Size Text");
                if (custom != zqp::kNoTranslation) title = custom;
            }
            zqp::MenuItem item(title, choices[i].ppdTitle());
            // For example the third type choice (k = 2, i = 2) gets tag 4000 + 1 + 2 = 4003.
            item.tag = kTagBase[k] + 1 + static_cast<int32_t>(i);
            item.action = [this](const zqp::MenuItem& it) { doControlAction(it.tag); };
            menu->items().push_back(std::move(item));
        }
        submenus[k] = std::move(menu);
    }
    // The first paper type is the plain default the job already has.
    if (submenus[2]->numberOfItems() > 1) submenus[2]->itemAtIndex(1)->hidden = true;
    // With four or fewer main items the submenus cannot be attached. The built menus are then
    // dropped and false is returned, though selection_ has already been replaced.
    if (popup->numberOfItems() <= 4) return false;
    for (int k = 0; k < 3; ++k) popup->itemAtIndex(kPaperSizeItem + k)->submenu = std::move(submenus[k]);
    popup->selectItemAtIndex(kPaperTitleItem);
    // The selection was replaced above, so the flat choice list has to be rebuilt for it.
    updateSelectionArray();
    return true;
}

bool SPSubMenuListCtrlARK::InitializeCtrl(zqp::Bundle* bundle, ppd_file_t* ppd) {
    if (!zqpde::PopupControl::InitializeCtrl(bundle, ppd)) return false;
    // The first three entries must stay size, colour, type, in that order: updateSelectionArray
    // and the sidedness list read positions 0 to 2 as those kinds and start the other options at
    // 3.
    ppdKeyArray_ = {KPPDKeySize, adjustedColorKey_, KPPDKeyType};
    for (const std::string& key : zqPPDKeywordList()) {
        // The pop-up's own keywords and the paper and sides keywords are left out, since the
        // selection tests them itself.
        if (key == KPPDKeySize || key == KPPDKeyType || IsPaperOrSidesKey(key, adjustedColorKey_)) continue;
        ppdKeyArray_.push_back(ppd != nullptr ? zqpde::FixPPDKeywordAccordingToType(ppd, key.c_str()) : key);
    }
    // Each InitializeCtrl resets the custom size to 210.0 × 297.0 mm with unit 1, whatever
    // InitializeMenu carried over.
    setDefaultCustomValue();
    // Stored so the interposer item's visibility is decided once per PPD, not on each greying
    // pass.
    interposerHidden_ = doHideTrayInterposerItem(ppd);
    if (zqp::MenuItem* item = PopUp() != nullptr ? PopUp()->itemAtIndex(kPaperInterposerItem) : nullptr)
        item->hidden = interposerHidden_;
    updateSelectionArray();
    return true;
}

bool SPSubMenuListCtrlARK::ReInitializeCtrl(zqp::Bundle* bundle, ppd_file_t* ppd) {
    // The menu keeps its items; only the greying follows the PPD's marks.
    (void)bundle;
    // Only the enabled and checked states are refreshed; the items and submenus built by
    // InitializeMenu stay as they are.
    UpdateSelfConflictsFromPPD(ppd);
    return true;
}

void SPSubMenuListCtrlARK::setTargetandAction() { zqpde::PopupControl::setTargetandAction(); }

// A chosen submenu item gives its own tag, which doControlAction reads as a kind and index.
// Anything else gives the control's tag and takes the main item path.
void SPSubMenuListCtrlARK::RequestControlAction(zqp::View*) {
    zqp::PopUpButton* popup = PopUp();
    if (popup == nullptr) return;
    const int index = popup->indexOfSelectedItem();
    zqp::MenuItem* item = popup->itemAtIndex(index);
    // A submenu item that has no action of its own comes through the pop-up.
    if (item != nullptr && item->submenu != nullptr && popup->indexOfSelectedSubmenuItem() >= 0) {
        if (zqp::MenuItem* sub = item->submenu->itemAtIndex(popup->indexOfSelectedSubmenuItem())) {
            doControlAction(sub->tag);
            return;
        }
    }
    doControlAction(GetControlTag());
}

void SPSubMenuListCtrlARK::doControlAction(int32_t tag) {
    zqp::PopUpButton* popup = PopUp();
    if (popup == nullptr) return;
    int32_t kind = 0;
    // The control's own tag means a main item was picked. kind then holds the main item index, not
    // a submenu kind.
    if (tag == GetControlTag()) {
        CurrentSelectedItem = popup->indexOfSelectedItem();
        kind = static_cast<int32_t>(CurrentSelectedItem);
        if (CurrentSelectedItem == kPaperAdvancedItem) {
            // The advanced window gets the current indexes and the interposer flag, and is bound
            // to this pop-up before it runs.
            if (SPPanelServices* panel = Panel()) {
                if (SPAdvancedPaperWindow* adv = panel->getAdvSeleWndPtr()) {
                    adv->SetPaperSize(selection_->index(kSizeKind), selection_->index(kColorKind),
                                      selection_->index(kTypeKind), selection_->interposer());
                    adv->SetSubMenuList(this);
                    if (duplexControlIDPtr != nullptr) adv->setDuplexControl(DuplexControl());
                    adv->ActivateWindow();
                }
            }
        } else {
            // Main items other than Advanced, such as No Change or the interposer, are applied by
            // the selection itself.
            selection_->chooseMainItem(static_cast<int>(CurrentSelectedItem));
        }
    } else {
        kind = tag / 1000;
        // Tags whose thousands digit is not a kind are ignored, but the title reselect and the
        // refresh below still run.
        if (kind >= kSizeKind && kind <= kTypeKind) {
            CurrentSelectedItem = kind;
            // For example tag 2001 gives kind 2 and index 0, the first PPD choice. A tag equal to
            // the base gives -1, the submenu's No Change.
            const int32_t index = tag - kind * 1000 - 1;
            // A true return opens the custom size window for this pop-up, which writes its size
            // back through the pop-up's setters.
            if (selection_->chooseSubItem(kind, index)) {
                if (SPPanelServices* panel = Panel()) {
                    if (SPCustomSizeWindow* custom = panel->getCustomSizeWndPtr()) {
                        custom->SetSubMenuList(this);
                        custom->ActivateWindow();
                    }
                }
            }
        }
    }
    // A pull-down: the title item stays in view; the choice shows by its marks.
    popup->selectItemAtIndex(kPaperTitleItem);
    updateSelectionArray();
    // Refreshes the greying of the whole window, or of this pop-up alone, then lets the base
    // handle the event.
    UIEventHandler();
}

void SPSubMenuListCtrlARK::doTransparencyConstraint(int32_t typeIndex, int32_t eventFrom) {
    // The selection applies the rule itself when a type is chosen; this is
    // the same rule for a caller that set the type directly.
    if (eventFrom == kTypeKind) selection_->chooseSubItem(kTypeKind, typeIndex);
}

bool SPSubMenuListCtrlARK::UIEventHandler() {
    // With a parent window every control is regreyed. Without one only this pop-up is, and no move
    // off a forbidden choice follows.
    if (zqpde::BasePrintPanel* window = ParentWindow()) window->UpdateConflictsPanelControlFromPPD(CurrentPPD());
    else UpdateSelfConflictsFromPPD(CurrentPPD());
    return zqpde::PopupControl::UIEventHandler();
}

int32_t SPSubMenuListCtrlARK::UpdateConflictsPanelControlFromPPD(ppd_file_t* ppd) {
    UpdateSelfConflictsFromPPD(ppd);
    // Greying first, so the move sees the items that are now allowed.
    MoveOffForbiddenChoice(ppd);
    return 0;
}

ConstraintTest SPSubMenuListCtrlARK::TestWith(ppd_file_t* ppd) {
    // No PPD gives an empty test, which the selection receives as is.
    if (ppd == nullptr) return nullptr;
    return [this, ppd](const std::string& k, const std::string& o, const std::string& c) {
        // Captures this and the PPD pointer, so the test is valid only while both live.
        return isChoiceConflicted(k.c_str(), o.c_str(), c.c_str(), ppd);
    };
}

bool SPSubMenuListCtrlARK::NoChangeItemsShown() const {
    zqp::PopUpButton* popup = PopUp();
    // False both when the item is missing and when it is hidden.
    zqp::MenuItem* item = popup != nullptr ? popup->itemAtIndex(kPaperNoChangeItem) : nullptr;
    return item != nullptr && !item->hidden;
}

void SPSubMenuListCtrlARK::MoveOffForbiddenChoice(ppd_file_t* ppd) {
    // Only what a window shows is moved: a closed window takes its values
    // from the records when it opens again. The move re-greys the window,
    // which comes back here; the selection has settled by then.
    auto* window = dynamic_cast<zqpde::PopupWinInPanel*>(ParentWindow());
    // movingOff_ stops the re-entry: UIEventHandler below regreys the window, which calls back
    // here before movingOff_ is cleared.
    if (movingOff_ || ppd == nullptr || window == nullptr || !window->IsActived()) return;
    // Nothing happens unless the selection reports that it changed a choice.
    if (!selection_->moveOffForbidden(SelectedRecordPaper(), CurrentDuplex(), NoChangeItemsShown(), TestWith(ppd)))
        return;
    movingOff_ = true;
    // As if chosen from a submenu: the update lists of the submenu items
    // (the paper views, the back cover's paper) follow.
    CurrentSelectedItem = kTypeKind;
    updateSelectionArray();
    UIEventHandler();
    movingOff_ = false;
}

// size, color and type are in/out indexes of one record, with below zero meaning No Change. A
// record on the interposer is returned unchanged.
void SPSubMenuListCtrlARK::AllowedRecordPaper(int32_t& size, int32_t& color, int32_t& type, bool interposer,
                                              const std::vector<std::string>& duplex) {
    if (interposer) return;
    // Refreshed first so the copy carries the PPD's current marks for the other options.
    updateSelectionArray();
    // The check runs on a copy, so the pop-up's own selection never changes.
    PaperSelection paper = *selection_;
    paper.setInterposer(false);
    paper.setIndex(kSizeKind, size);
    paper.setIndex(kColorKind, color);
    paper.setIndex(kTypeKind, type);
    // A record standing at No Change for a kind offers No Change, as the
    // pop-up does when it shows such a record.
    if (paper.moveOffForbidden({}, duplex, size < 0 || color < 0 || type < 0, TestWith(CurrentPPD()))) {
        size = paper.index(kSizeKind);
        color = paper.index(kColorKind);
        type = paper.index(kTypeKind);
    }
}

void SPSubMenuListCtrlARK::updateSelectionArray() {
    ppd_file_t* ppd = CurrentPPD();
    // The first three entries are the chosen choices of size, colour and type. An index of -1 or
    // one outside the menu gives "", which becomes "NULL".
    currentSelectionArray_.clear();
    std::vector<std::pair<std::string, std::string>> others;
    for (int kind = kSizeKind; kind <= kTypeKind; ++kind) {
        const std::string choice = getSelectedMenuItemChoice(kind, selection_->index(kind));
        currentSelectionArray_.push_back(choice.empty() ? "NULL" : choice);
    }
    // Without a PPD the list holds only those three entries and the selection's other options
    // become empty.
    if (ppd != nullptr) {
        for (size_t j = 3; j < ppdKeyArray_.size(); ++j) {
            const std::string& key = ppdKeyArray_[j];
            std::string choice = MarkedChoice(ppd, key);
            if (choice.empty()) {
                choice = "NULL";
                for (const MayNotMarked& m : kPPDKeyMayNotMarked) {
                    if (key != m.keyword) continue;
                    // A non-empty text in the table is used as is; an empty one means the option's
                    // default.
                    choice = *m.choice != '\0' ? m.choice : DefaultChoice(ppd, key);
                    if (choice.empty()) choice = "NULL";
                }
            }
            currentSelectionArray_.push_back(choice);
            others.emplace_back(key, choice);
        }
    }
    selection_->setOthers(std::move(others));
}

// One entry per selected summary record, each kind -1 where the record has no field.
std::vector<RecordPaper> SPSubMenuListCtrlARK::SelectedRecordPaper() const {
    std::vector<RecordPaper> out;
    SPPanelServices* panel = Panel();
    SPSummaryScrollViewCtrl* list = panel != nullptr ? panel->getSPSummaryScrollViewCtrlPtr() : nullptr;
    if (list == nullptr) return out;
    SPDuplexListCtrlARK* duplex = DuplexControl();
    for (const SPRecord& r : list->getArrayOfCurrentSelectedRecords()) {
        RecordPaper p;
        p.size = FieldInt(r, "pagesize");
        p.color = FieldInt(r, "pagecolor");
        p.type = FieldInt(r, "pagetype");
        // A record without a sidedness field uses row 0 of the sidedness table.
        if (duplex != nullptr) p.duplex = duplex->getDuplexArrayFromIndex(std::max(0, FieldInt(r, "twoSidePrint")));
        out.push_back(std::move(p));
    }
    return out;
}

std::vector<std::string> SPSubMenuListCtrlARK::CurrentDuplex() const {
    SPDuplexListCtrlARK* duplex = DuplexControl();
    // Empty when the pop-up has no sidedness control, so the tests then see no sidedness.
    return duplex != nullptr ? duplex->getCurrentDuplexArray() : std::vector<std::string>();
}

bool SPSubMenuListCtrlARK::isMenuItemConflicted(const std::string& keyChoice, ppd_file_t* ppd,
                                                bool isNoChangeChoice) {
    // No PPD means no conflicts.
    if (ppd == nullptr) return false;
    // Refreshed first so the test sees the current marks.
    updateSelectionArray();
    return selection_->isMenuItemConflicted(keyChoice, isNoChangeChoice, SelectedRecordPaper(), CurrentDuplex(),
                                            TestWith(ppd));
}

void SPSubMenuListCtrlARK::UpdateSelfConflictsFromPPD(ppd_file_t* ppd) {
    zqp::PopUpButton* popup = PopUp();
    if (popup == nullptr) return;
    updateSelectionArray();
    const std::vector<RecordPaper> selected = SelectedRecordPaper();
    const std::vector<std::string> duplex = CurrentDuplex();
    const ConstraintTest test = TestWith(ppd);
    for (int kind = kSizeKind; kind <= kTypeKind; ++kind) {
        zqp::Menu* menu = getSubMenuRef(kind);
        // A submenu holding only No Change has nothing to grey.
        if (menu == nullptr || menu->numberOfItems() < 2) continue;
        const std::vector<bool> enabled = selection_->enabledItems(kind, selected, duplex, test);
        for (int i = 0; i < menu->numberOfItems(); ++i) {
            zqp::MenuItem* item = menu->itemAtIndex(i);
            // Item 0 (No Change) is always enabled. Item i is tested against enabled[i], so
            // enabled[0] is never read, and items past the end of the vector are disabled.
            item->enabled = i == 0 || (static_cast<size_t>(i) < enabled.size() && enabled[static_cast<size_t>(i)]);
            const int32_t current = selection_->index(kind);
            // The check mark sits on current + 1 because of No Change: index 2 checks item 3,
            // index -1 checks item 0. No item is checked while the interposer is on.
            item->state = !selection_->interposer() && i == current + 1 ? 1 : 0;
        }
    }
    // The interposer item follows the hole punch both ways: a punch that is
    // switched off gives it back.
    bool interposerOn = true;
    for (const MayNotMarked& pair : kTray8InterposerConstrainInfo) {
        const std::string key = ppd != nullptr ? zqpde::FixPPDKeywordAccordingToType(ppd, pair.keyword) : "";
        // The keyword is adjusted for the PPD type before the marked choice is compared. Without a
        // PPD the item stays enabled.
        if (ppd != nullptr && MarkedChoice(ppd, key) == pair.choice) interposerOn = false;
    }
    if (zqp::MenuItem* item = popup->itemAtIndex(kPaperInterposerItem)) {
        item->enabled = interposerOn;
        item->state = selection_->interposer() ? 1 : 0;
    }
    if (zqp::MenuItem* item = popup->itemAtIndex(kPaperNoChangeItem)) {
        // No Change is checked only when all three kinds stand at No Change and the interposer is
        // off.
        item->state = !selection_->interposer() && selection_->index(kSizeKind) < 0 &&
                              selection_->index(kColorKind) < 0 && selection_->index(kTypeKind) < 0
                          ? 1
                          : 0;
    }
}

void SPSubMenuListCtrlARK::ShowNoChangeItems(bool show) {
    zqp::PopUpButton* popup = PopUp();
    if (popup == nullptr) return;
    // The main No Change item and the first item of each submenu are shown or hidden together.
    if (zqp::MenuItem* item = popup->itemAtIndex(kPaperNoChangeItem)) item->hidden = !show;
    for (int kind = kSizeKind; kind <= kTypeKind; ++kind)
        if (zqp::Menu* menu = getSubMenuRef(kind))
            if (zqp::MenuItem* first = menu->itemAtIndex(0)) first->hidden = !show;
}

bool SPSubMenuListCtrlARK::SetControlValueToUI() {
    // One text per selected record and kind; a missing field becomes "-1".
    sizeSelectionArray.clear();
    colorSelectionArray.clear();
    mediaSelectionArray.clear();
    if (SPPanelServices* panel = Panel())
        if (SPSummaryScrollViewCtrl* list = panel->getSPSummaryScrollViewCtrlPtr())
            for (const SPRecord& r : list->getArrayOfCurrentSelectedRecords()) {
                sizeSelectionArray.push_back(std::to_string(FieldInt(r, "pagesize")));
                colorSelectionArray.push_back(std::to_string(FieldInt(r, "pagecolor")));
                mediaSelectionArray.push_back(std::to_string(FieldInt(r, "pagetype")));
            }
    // No Change is offered when any kind of the pop-up's own selection stands at No Change, not
    // the records' fields.
    ShowNoChangeItems(selection_->index(kSizeKind) < 0 || selection_->index(kColorKind) < 0 ||
                      selection_->index(kTypeKind) < 0);
    if (zqp::PopUpButton* popup = PopUp()) popup->selectItemAtIndex(kPaperTitleItem);
    // What the dialog marked since the window was last open greys items now.
    UpdateSelfConflictsFromPPD(CurrentPPD());
    return true;
}

bool SPSubMenuListCtrlARK::SetControlValueToDefault() {
    zqpde::PopupControl::SetControlValueToDefault();
    // Unlike SetDefaultValueToUI, this leaves the No Change items' visibility as it was.
    for (int kind = kSizeKind; kind <= kTypeKind; ++kind) selection_->setIndex(kind, selection_->defaultIndex(kind));
    selection_->setInterposer(false);
    return true;
}

bool SPSubMenuListCtrlARK::SetDefaultValueToUI() {
    zqpde::PopupControl::SetDefaultValueToUI();
    ShowNoChangeItems(false);
    for (int kind = kSizeKind; kind <= kTypeKind; ++kind) selection_->setIndex(kind, selection_->defaultIndex(kind));
    selection_->setInterposer(false);
    if (zqp::PopUpButton* popup = PopUp()) popup->selectItemAtIndex(kPaperTitleItem);
    return true;
}

int32_t SPSubMenuListCtrlARK::Update() {
    // A control whose update list names this pop-up therefore resets the pop-up to its defaults
    // and regreys.
    SetControlValueToDefault();
    UIEventHandler();
    return 0;
}

// Main item 1 gives row 0. CurrentSelectedItem 0 gives -1, which DoControlUpdateConstrain skips.
int32_t SPSubMenuListCtrlARK::GetCurrentControlArrayNumber() { return static_cast<int32_t>(CurrentSelectedItem - 1); }

int32_t SPSubMenuListCtrlARK::DoControlUpdateConstrain() {
    const int32_t row = GetCurrentControlArrayNumber();
    if (row < 0 || ctrlConstrainControlArray == nullptr || ctrlParentPanelPtr == nullptr) return 0;
    zqpde::ConstrainTagList list = ctrlConstrainControlArray->updateLists.at(row);
    // The row is a null-terminated list of tags; each tagged control on the panel gets Update.
    for (; list != nullptr && *list != nullptr; ++list)
        if (zqpde::BaseControl* c = ctrlParentPanelPtr->GetPanelControl(*list)) c->Update();
    return 0;
}

void SPSubMenuListCtrlARK::SetSubMenuToJobSettingByIndex(int32_t index) {
    ppd_file_t* ppd = CurrentPPD();
    zqp::PopUpButton* popup = PopUp();
    if (index < 0 || popup == nullptr || ppd == nullptr || ctrlParentPanelPtr == nullptr ||
        index + 1 >= popup->numberOfItems())
        return;
    // index is the kind less one.
    const int kind = index + 1;
    if (kind < kSizeKind || kind > kTypeKind) return;
    const std::string keys[3] = {KPPDKeySize, adjustedColorKey_, KPPDKeyType};
    const std::string marked = MarkedChoice(ppd, keys[kind - kSizeKind]);
    // With nothing marked the kind's index stays as it was.
    if (marked.empty()) return;  // the submenu's "No Change" stays, the index as it was
    const auto choices = ChoiceKeywords(ppd, keys[kind - kSizeKind]);
    // Position in the PPD's choice list is the kind's index.
    for (size_t i = 0; i < choices.size(); ++i)
        if (choices[i] == marked) selection_->setIndex(kind, static_cast<int32_t>(i));
    UpdateSelfConflictsFromPPD(ppd);
}

int32_t SPSubMenuListCtrlARK::getSelectedMenuItemIndexByType(int32_t kind) const { return selection_->index(kind); }

void SPSubMenuListCtrlARK::setSelectedMenuItemIndexByType(int32_t kind, int32_t index) {
    selection_->setIndex(kind, index);
    // The flat choice list is refreshed at once, so later tests see the new index.
    updateSelectionArray();
}

zqp::Menu* SPSubMenuListCtrlARK::getSubMenuRef(int32_t kind) const {
    zqp::PopUpButton* popup = PopUp();
    // The pop-up item whose index equals the kind carries that kind's submenu.
    zqp::MenuItem* item = popup != nullptr ? popup->itemAtIndex(kind) : nullptr;
    return item != nullptr ? item->submenu.get() : nullptr;
}

zqp::MenuItem* SPSubMenuListCtrlARK::getSelectedMenuItemRef(int32_t kind, int32_t index) const {
    zqp::Menu* menu = getSubMenuRef(kind);
    // Index i is item i + 1 because item 0 is No Change, so index 0 gives item 1. -1 and
    // out-of-range indexes give null.
    if (index < 0 || menu == nullptr || index + 1 >= menu->numberOfItems()) return nullptr;
    return menu->itemAtIndex(index + 1);
}

std::string SPSubMenuListCtrlARK::getSelectedMenuItemTitle(int32_t kind, int32_t index) const {
    zqp::MenuItem* item = getSelectedMenuItemRef(kind, index);
    return item != nullptr ? item->title : "";
}

std::string SPSubMenuListCtrlARK::getSelectedMenuItemChoice(int32_t kind, int32_t index) const {
    zqp::MenuItem* item = getSelectedMenuItemRef(kind, index);
    // The represented object is what updateSelectionArray uses as the choice.
    return item != nullptr ? item->representedObject : "";
}

bool SPSubMenuListCtrlARK::getInterPoser() const { return selection_->interposer(); }
void SPSubMenuListCtrlARK::setInterPoser(bool on) { selection_->setInterposer(on); }
std::string SPSubMenuListCtrlARK::getCustomPageWidth() const {
    // Both getters return "" while there is no selection object yet.
    return selection_ ? selection_->customPageWidth() : std::string();
}
std::string SPSubMenuListCtrlARK::getCustomPageLength() const {
    return selection_ ? selection_->customPageLength() : std::string();
}
void SPSubMenuListCtrlARK::setCustomPageWidth(const std::string& text) { selection_->setCustomPageWidth(text); }
void SPSubMenuListCtrlARK::setCustomPageLength(const std::string& text) { selection_->setCustomPageLength(text); }

// Texts in millimetres with one decimal, the same form the custom size window hands back.
void SPSubMenuListCtrlARK::setDefaultCustomValue() {
    selection_->setCustomPageWidth("210.0");
    selection_->setCustomPageLength("297.0");
    customPageSizeLongMeasure = 1;
}

const SPCustomSizeWindow* SPSubMenuListCtrlARK::CustomSizeWindow() const {
    SPPanelServices* panel = Panel();
    // Null when the pop-up has no panel or the panel has no custom size window.
    return panel != nullptr ? panel->getCustomSizeWndPtr() : nullptr;
}

CustomSizeTexts SPSubMenuListCtrlARK::DefaultCustomSize() const {
    const SPCustomSizeWindow* custom = CustomSizeWindow();
    // The built-in values apply while no custom size window exists.
    return custom != nullptr ? custom->DefaultCustomSize() : BuiltInDefaultCustomSize();
}

CustomSizeTexts SPSubMenuListCtrlARK::MinimumCustomSize() const {
    const SPCustomSizeWindow* custom = CustomSizeWindow();
    return custom != nullptr ? custom->MinimumCustomSize() : BuiltInMinimumCustomSize();
}

void SPSubMenuListCtrlARK::enabledSubMenuByIndex(int32_t index, bool enabled) {
    zqp::PopUpButton* popup = PopUp();
    // Index i addresses main item i + 1. The sidedness list's method of the same name uses the
    // index directly.
    if (zqp::MenuItem* item = popup != nullptr ? popup->itemAtIndex(index + 1) : nullptr) item->enabled = enabled;
}

bool SPSubMenuListCtrlARK::isEnabledSubMenuByIndex(int32_t index) const {
    zqp::PopUpButton* popup = PopUp();
    zqp::MenuItem* item = popup != nullptr ? popup->itemAtIndex(index + 1) : nullptr;
    // A missing item counts as enabled here, where the sidedness list's isItemEnabled counts it as
    // disabled.
    return item == nullptr || item->enabled;
}

bool SPSubMenuListCtrlARK::doTabStockSetCheckByIndex(int32_t index) const { return selection_->isTabStockType(index); }
bool SPSubMenuListCtrlARK::doCustomSizeSetCheckByIndex(int32_t index) const { return selection_->isCustomSize(index); }

std::vector<std::vector<std::string>> SPSubMenuListCtrlARK::getCurrentSelectionArray() {
    // Per kind, the choices in force across the selected records.
    return selection_->currentSelection(SelectedRecordPaper());
}

bool SPSubMenuListCtrlARK::doHideTrayInterposerItem(ppd_file_t* ppd) const {
    // Without a PPD the item is always hidden.
    if (ppd == nullptr) return true;
    const std::string trayKey = zqpde::FixPPDKeywordAccordingToType(ppd, "ZQSeparatorsCoversTray");
    std::string trayDefault;
    const bool hasTray = ppdFindOption(ppd, trayKey.c_str()) != nullptr;
    // The tray default is read only when the option exists. Otherwise a null pointer is passed, so
    // an absent tray differs from an empty default.
    if (hasTray) trayDefault = DefaultChoice(ppd, trayKey);
    const std::string outputKey = zqpde::FixPPDKeywordAccordingToType(ppd, "ZQOutputOptions");
    // The finishers with a hole punch are data of the printer range, kept
    // in the bundle's Info.json.
    std::vector<std::string> finishers;
    const zqp::Bundle* bundle = ctrlParentPanelPtr != nullptr ? ctrlParentPanelPtr->GetPDEBundleRef() : nullptr;
    // The panel's bundle first, then the plug-in's. With neither, or without the key, the finisher
    // list is empty.
    if (bundle == nullptr) bundle = zqpde::pluginBundle;
    if (const zqp::InfoValue* list = bundle != nullptr ? bundle->infoObject("ZQInterposerFinishers") : nullptr)
        for (const zqp::InfoValue& v : list->array) finishers.push_back(v.text);
    return HideInterposerItem(true, hasTray ? &trayDefault : nullptr, MarkedChoice(ppd, outputKey), finishers);
}

SPPanelServices* SPSubMenuListCtrlARK::Panel() const {
    zqpde::BasePrintPanel* window = ctrlParentPanelPtr;
    if (window == nullptr) return nullptr;
    // A control inside a sub-window reaches the panel through the sub-window's parent, and a
    // control on the panel reaches it directly.
    if (auto* panel = dynamic_cast<SPPanelServices*>(window->GetParentWnd())) return panel;
    return dynamic_cast<SPPanelServices*>(window);
}

SPDuplexListCtrlARK* SPSubMenuListCtrlARK::DuplexControl() const {
    if (duplexControlIDPtr == nullptr || ctrlParentPanelPtr == nullptr) return nullptr;
    // Looked up by ID on each call. Null when the control with that ID is not a sidedness list.
    return dynamic_cast<SPDuplexListCtrlARK*>(ctrlParentPanelPtr->GetPanelControl(duplexControlIDPtr));
}

ppd_file_t* SPSubMenuListCtrlARK::CurrentPPD() const {
    return ctrlParentPanelPtr != nullptr ? ctrlParentPanelPtr->GetCurrentPPD() : nullptr;
}

bool SPSelectPaperListCtrlARK::getControlValue(PaperChoiceValue* value) const {
    // A null destination is refused without reading the selection.
    if (value == nullptr) return false;
    value->size = selection_->index(kSizeKind);
    value->color = selection_->index(kColorKind);
    value->type = selection_->index(kTypeKind);
    value->interposer = selection_->interposer();
    return true;
}

void SPSelectPaperListCtrlARK::setControlValue(const PaperChoiceValue& value) {
    selection_->setIndex(kSizeKind, static_cast<int32_t>(value.size));
    selection_->setIndex(kColorKind, static_cast<int32_t>(value.color));
    selection_->setIndex(kTypeKind, static_cast<int32_t>(value.type));
    selection_->setInterposer(value.interposer);
    // The flat list is refreshed, but greying is left to the caller.
    updateSelectionArray();
}

bool SPAddExceptSubMenuListCtrlARK::InitializeCtrl(zqp::Bundle* bundle, ppd_file_t* ppd) {
    const bool ok = SPSelectPaperListCtrlARK::InitializeCtrl(bundle, ppd);
    // The interposer item is hidden after the base set-up, whatever the PPD says, and the base's
    // result is still returned.
    if (zqp::MenuItem* item = PopUp() != nullptr ? PopUp()->itemAtIndex(kPaperInterposerItem) : nullptr)
        item->hidden = true;
    return ok;
}

// ---- sidedness ----------------------------------------------------------------------

void SPDuplexListCtrlARK::CreateControl(zqp::View* view, const zqpde::ListCtrlIniData* iniData,
                                        const zqpde::ConstrainInfo* constrainArray,
                                        const zqpde::AccessInfo* accessInfo, const zqp::PrefUser* usernamein,
                                        const char* equalPPDKey, const DuplexChoiceTable* table,
                                        const int32_t* relatedSubMenuCtrl) {
    zqpde::PopupControl::CreateControl(view, iniData, constrainArray, accessInfo, usernamein);
    if (equalPPDKey != nullptr) referencePPDKey = equalPPDKey;
    // Only the pointer is kept, so the table must outlive the control.
    referencePPDChoiceArray = table;
    relateSubMenuControlID = relatedSubMenuCtrl;
}

SPSubMenuListCtrlARK* SPDuplexListCtrlARK::RelatedPaper() const {
    if (relateSubMenuControlID == nullptr || ctrlParentPanelPtr == nullptr) return nullptr;
    // Null when the tagged control is missing or is not a paper pop-up.
    return dynamic_cast<SPSubMenuListCtrlARK*>(ctrlParentPanelPtr->GetPanelControl(relateSubMenuControlID));
}

int32_t SPDuplexListCtrlARK::UpdateConflictsPanelControlFromPPD(ppd_file_t* ppd) {
    SPSubMenuListCtrlARK* paper = RelatedPaper();
    zqp::PopUpButton* popup = PopUp();
    if (paper == nullptr || popup == nullptr || referencePPDChoiceArray == nullptr || ppd == nullptr) return 0;
    const auto selection = paper->getCurrentSelectionArray();
    const std::vector<std::string>& keys = paper->ppdKeyArray();
    std::vector<std::pair<std::string, std::vector<std::string>>> inForce;
    // Keys 0 to 2 of the paper's array are size, colour and type, matched with the selected
    // records' choices of each kind.
    for (size_t k = 0; k < 3 && k < keys.size() && k < selection.size(); ++k) inForce.emplace_back(keys[k], selection[k]);
    const ConstraintTest test = [this, ppd](const std::string& key, const std::string& o, const std::string& c) {
        return isChoiceConflicted(key.c_str(), o.c_str(), c.c_str(), ppd);
    };
    const std::vector<bool> enabled = SidednessItemsEnabled(*referencePPDChoiceArray, inForce, test);
    // Item 0 is never changed. Items past the end of the result keep their state.
    for (int i = 1; i < popup->numberOfItems() && static_cast<size_t>(i) < enabled.size(); ++i)
        enabledSubMenuByIndex(i, enabled[static_cast<size_t>(i)]);
    return 0;
}

bool SPDuplexListCtrlARK::UIEventHandler() {
    // Regreys every control of the parent window, not only this list.
    if (zqpde::BasePrintPanel* window = ctrlParentPanelPtr) window->UpdateConflictsPanelControlFromPPD(window->GetCurrentPPD());
    return zqpde::PopupControl::UIEventHandler();
}

std::vector<std::string> SPDuplexListCtrlARK::getCurrentDuplexArray() const {
    zqp::PopUpButton* popup = PopUp();
    // No pop-up gives -1, which yields an empty list.
    return getDuplexArrayFromIndex(popup != nullptr ? popup->indexOfSelectedItem() : -1);
}

std::vector<std::string> SPDuplexListCtrlARK::getDuplexArrayFromIndex(int32_t index) const {
    // Empty without a table or for an index outside it.
    if (referencePPDChoiceArray == nullptr || index < 0 || static_cast<size_t>(index) >= referencePPDChoiceArray->size())
        return {};
    return (*referencePPDChoiceArray)[static_cast<size_t>(index)];
}

void SPDuplexListCtrlARK::enabledSubMenuByIndex(int32_t index, bool enabled) {
    zqp::PopUpButton* popup = PopUp();
    if (zqp::MenuItem* item = popup != nullptr ? popup->itemAtIndex(index) : nullptr) item->enabled = enabled;
}

bool SPDuplexListCtrlARK::isItemEnabled(int32_t index) const {
    zqp::PopUpButton* popup = PopUp();
    zqp::MenuItem* item = popup != nullptr ? popup->itemAtIndex(index) : nullptr;
    // A missing item counts as disabled.
    return item != nullptr && item->enabled;
}

SPCoversWindowServices* SPCoversWinListCtrlARK::Window() const {
    // Null when the parent panel is not a covers window.
    return dynamic_cast<SPCoversWindowServices*>(ctrlParentPanelPtr);
}

void SPCoversWinListCtrlARK::SelectIndex(int32_t index) {
    zqp::PopUpButton* popup = PopUp();
    // Out-of-range indexes are ignored, including the -1 FieldInt gives for a missing field.
    if (popup == nullptr || index < 0 || index >= popup->numberOfItems()) return;
    popup->selectItemAtIndex(index);
    // Read back and committed so the control's value matches the shown item.
    GetValueFromUI();
    SetValueFromUIToControl();
}

int32_t SelectedCoverOption(SPCoversWindowServices* window) {
    SPCoversWinListCtrlARK* options = window != nullptr ? window->getSPCoversOptionsListPtr() : nullptr;
    auto* popup = options != nullptr ? dynamic_cast<zqp::PopUpButton*>(options->GetControlPtr()) : nullptr;
    // -1 when the window, the options list or its pop-up is missing.
    return popup != nullptr ? popup->indexOfSelectedItem() : -1;
}

void SPCoversWinListCtrlARK::ForgetAppliedConstraints() {
    if (char* block = GetValueFromUIDataBlk()) SetBlockInt(block, 0);
}

int32_t SPCoversWinListCtrlARK::Update() {
    SPCoversWindowServices* window = Window();
    if (window == nullptr) return 0;
    const int option = SelectedCoverOption(window);
    // With the same front and back, the back printing list copies the front's selection.
    if (option == kFrontBackSame && this == window->getSPCoverWndBackPrintingOptionListPtr()) {
        if (SPCoversWinListCtrlARK* front = window->getSPCoverWndFrontPrintingOptionListPtr())
            if (front->PopUp() != nullptr) SelectIndex(front->PopUp()->indexOfSelectedItem());
    } else if (option == kNoCovers) {
        // With no covers, the list goes back to its default and the event is simulated so
        // dependent controls follow.
        zqpde::PopupControl::SetDefaultValueToUI();
        SimulationUIEventHandler();
    }
    SPSubMenuListCtrlARK* frontPaper = window->getSPCoverWndFrontSelectPaperListPtr();
    SPSubMenuListCtrlARK* backPaper = window->getSPCoverWndBackSelectPaperListPtr();
    // The interposer rule runs for both printing lists on every update, each against its own paper
    // pop-up.
    if (SPCoversWinListCtrlARK* front = window->getSPCoverWndFrontPrintingOptionListPtr())
        front->doConstraintWithInterposer(frontPaper != nullptr && frontPaper->getInterPoser());
    if (SPCoversWinListCtrlARK* back = window->getSPCoverWndBackPrintingOptionListPtr())
        back->doConstraintWithInterposer(backPaper != nullptr && backPaper->getInterPoser());
    return 0;
}

int32_t SPCoversWinListCtrlARK::UpdateConflictsPanelControlFromPPD(ppd_file_t* ppd) {
    // The sidedness greying runs first, and the interposer rule is applied on top of it.
    SPDuplexListCtrlARK::UpdateConflictsPanelControlFromPPD(ppd);
    if (!IsPrintingList()) return 0;
    // A cover from the interposer is never printed on.
    if (SPSubMenuListCtrlARK* paper = RelatedPaper(); paper != nullptr && paper->getInterPoser())
        for (int32_t i = 1; i <= 3; ++i) enabledSubMenuByIndex(i, false);
    // Moves the selection off an item that has just been disabled.
    DoSelfUpdate();
    return 0;
}

void SPCoversWinListCtrlARK::doConstraintWithInterposer(bool interposer) {
    if (interposer) {
        // Items 1 to 3 are disabled while the interposer is used and enabled otherwise, before the
        // PPD pass greys conflicts again.
        for (int32_t i = 1; i <= 3; ++i) enabledSubMenuByIndex(i, false);
    } else {
        for (int32_t i = 1; i <= 3; ++i) enabledSubMenuByIndex(i, true);
        UpdateConflictsFromPPD();
    }
    DoSelfUpdate();
}

void SPCoversWinListCtrlARK::UpdateConflictsFromPPD() {
    // One table for the conflict pass and the cover-option change, so the
    // items never depend on which of the two ran last.
    if (ctrlParentPanelPtr != nullptr) UpdateConflictsPanelControlFromPPD(ctrlParentPanelPtr->GetCurrentPPD());
}

bool SPCoversWinListCtrlARK::SetControlValueToUI() {
    // Defaults first, so a window with no records shows the defaults.
    zqpde::PopupControl::SetDefaultValueToUI();
    SPCoversWindowServices* window = Window();
    std::vector<SPRecord>* records = window != nullptr ? window->getCoversDataRecordsPtr() : nullptr;
    if (records == nullptr || records->empty()) return true;
    if (this == window->getSPCoversOptionsListPtr()) {
        // Shown only: the option's disabling follows when the window
        // simulates its event, which compares with the option applied.
        const int32_t option = FieldInt(records->front(), "coversoption");
        // Only the first record's option is shown, and only when it is a valid item index.
        if (zqp::PopUpButton* popup = PopUp(); popup != nullptr && option >= 0 && option < popup->numberOfItems())
            popup->selectItemAtIndex(option);
        return true;
    }
    // Records with page "0" feed the front list and page "1" the back list. Other lists keep their
    // defaults.
    const char* page = this == window->getSPCoverWndFrontPrintingOptionListPtr()  ? "0"
                       : this == window->getSPCoverWndBackPrintingOptionListPtr() ? "1"
                                                                                   : nullptr;
    if (page == nullptr) return true;
    for (const SPRecord& r : *records) {
        auto it = r.find("page");
        // When several records match, the last one's option stays selected.
        if (it != r.end() && it->second == page) SelectIndex(FieldInt(r, "printingoptions"));
    }
    return true;
}

bool SPCoversWinListCtrlARK::SetDefaultValueToUI() { return zqpde::PopupControl::SetDefaultValueToUI(); }

int32_t SPCoversWinListCtrlARK::DoSelfUpdate() {
    SPCoversWindowServices* window = Window();
    if (window == nullptr) return 0;
    // Only the two printing lists move off a disabled selection.
    if (this != window->getSPCoverWndFrontPrintingOptionListPtr() &&
        this != window->getSPCoverWndBackPrintingOptionListPtr())
        return 0;
    zqp::PopUpButton* popup = PopUp();
    // A disabled pop-up keeps its selection even when that item is greyed.
    if (popup == nullptr || !popup->isEnabled()) return 0;
    const int selected = popup->indexOfSelectedItem();
    if (selected >= 0 && !isItemEnabled(selected)) {
        // Side one first, else the first item still enabled (blank is never
        // ruled out).
        int32_t fallback = 0;
        // The first enabled item from 1 onward; 0 when none is. With item 1 disabled and item 2
        // enabled, 2 is chosen.
        for (int32_t i = 1; i < popup->numberOfItems(); ++i)
            if (isItemEnabled(i)) {
                fallback = i;
                break;
            }
        // Selected first and committed after the event, so the update list
        // (the back list following the front) sees the change.
        popup->selectItemAtIndex(fallback);
        zqpde::PopupControl::UIEventHandler();
        GetValueFromUI();
        SetValueFromUIToControl();
    }
    return 0;
}

int32_t SPCoversSelectPaperListCtrlARK::Update() {
    auto* window = dynamic_cast<SPCoversWindowServices*>(ParentWindow());
    if (window == nullptr) return 0;
    const bool back = this == window->getSPCoverWndBackSelectPaperListPtr();
    auto* front = dynamic_cast<SPSelectPaperListCtrlARK*>(window->getSPCoverWndFrontSelectPaperListPtr());
    // Only the back paper pop-up copies, and only while the covers option is front and back the
    // same. The custom size and its unit are copied as well.
    if (back && front != nullptr && front != this && SelectedCoverOption(window) == kFrontBackSame) {
        PaperChoiceValue value;
        front->getControlValue(&value);
        setControlValue(value);
        setCustomPageWidth(front->getCustomPageWidth());
        setCustomPageLength(front->getCustomPageLength());
        setCustomPageSizeLongMeasure(front->getCustomPageSizeLongMeasure());
    }
    // Runs after the copy, so the printing list's interposer rule sees the copied interposer.
    if (SPCoversWinListCtrlARK* printing = back ? window->getSPCoverWndBackPrintingOptionListPtr()
                                                : window->getSPCoverWndFrontPrintingOptionListPtr())
        printing->Update();
    // The window is regreyed before the page-setting view updates, so the view follows the settled
    // choices.
    if (zqpde::BasePrintPanel* parent = ParentWindow()) parent->UpdateConflictsPanelControlFromPPD(CurrentPPD());
    if (SPPageSettingScrollViewCtrlARK* view =
            back ? window->GetPageSettingBackScrollView() : window->GetPageSettingFrontScrollView())
        view->Update();
    return 0;
}

}  // namespace zqsp
