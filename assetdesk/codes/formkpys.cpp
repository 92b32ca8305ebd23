/*
 * Builds and runs a modal designer in which the layout of one card style, or of its label, is
 * arranged and saved. The constructor turns the stored layout into panels and passes each through
 * Hook, as DragDrop does with what is dropped from the list, so adjusting, checking and saving all
 * work on panels_. Edits of the layout or the name go to Changed, which clears saved_ and turns on
 * the save button. SaveClick checks the name and the items, then writes what Places collects. The
 * menu actions work on menuPanel_, which PanelMouseDown sets before a menu opens.
 */
#include "assetdesk/codes/formkpys.h"

#include <algorithm>

#include "assetdesk/cardstyles/cardlayout.h"
#include "assetdesk/codes/toolbutton.h"
#include "assetdesk/codes/codesdatabase.h"
#include "assetdesk/codetables/cardstyledesign.h"
#include "assetdesk/session/operationlog.h"
#include "assetdesk/session/session.h"
#include "platform/base/gbk.h"
#include "platform/base/strutils.h"
#include "platform/vcl/place.h"

namespace assetdesk {

namespace {

constexpr int DefineRight = 20;
constexpr int LineWidth = 400;
constexpr int ItemWidth = 280;

// What the card forms cannot do without; a style lacking one is not saved (except in the
// administrative edition, which has no depreciation).
const std::vector<std::string>& RequiredItems() {
    static const std::vector<std::string> items{
        "类别代码",     "类别名称", "固定资产名称", "固定资产代码", "原值",    "已用月份",
        "预计使用年限", "折旧方法", "部门名称",     "使用部门",     "使用状况"};
    return items;
}

// The rulings offered below the card items. Xmdm goes into the panel's Tag and from there into the
// saved places, so changing a number here changes what is stored for that ruling.
struct TLine {
    const char* Name;
    common::TFXStyle Style;
    int Xmdm;
};
constexpr TLine Lines[] = {{"粗实线", common::ftThickLine, -2},
                           {"细实线", common::ftThinLine, -1},
                           {"细虚线", common::ftDotLine, -3}};

const std::string& Company() {
    return Session().GszCompanyCode;
}

// The lookups go as the shared data module's do, the save through the dynamic provider of the
// same module.
TProviderCardDatabase Database() {
    return CodesDatabase("ProviderStaticDosk", "ProviderDynamicDosk");
}

using base::Trimmed;

// Decides which popup menu a panel gets: a ruling has no font entry, and its delete entry stays
// enabled.
bool IsLine(common::TFXStyle style) {
    return style == common::ftThinLine || style == common::ftThickLine ||
           style == common::ftDotLine;
}

}  // namespace

// Controls come first, then the panels, then the form's own events. The order matters in places:
// Changed uses SpeedItemSave, so the button must exist before a handler can call it, and FXParent
// must exist before panels are built on it.
TFormKpys::TFormKpys(vcl::TComponent* owner, int style, std::string name, bool labels)
    : vcl::TForm(owner), style_(style), name_(std::move(name)), labels_(labels) {
    SetName("FormKpys");
    SetCaption("卡片样式定义");
    SetBounds(0, 0, 900, 640);
    Font().SetName("宋体");
    Font().SetSize(9);
    SetWindowState(vcl::wsMaximized);

    auto* bar = new vcl::TPanel(this);
    bar->SetName("PanelTool");
    bar->SetParent(this);
    bar->SetAlign(vcl::alTop);
    bar->SetHeight(36);
    bar->SetCaption("");
    auto button = [this, bar](const char* name, const char* caption, const char* hint, int left,
                              std::function<void()> action) {
        return NewToolButton(this, bar, name, caption, hint, left, std::move(action));
    };
    SpeedItemAdjust =
        button("SpeedItemAdjust", "调整", "自动调整位置", 4, [this] { AdjustClick(); });
    SpeedItemSave = button("SpeedItemSave", "保存", "保存修改数据", 72, [this] { SaveClick(); });
    button("SpeedItemHelp", "帮助", "帮助", 140, [] { vcl::Application->HelpContext(10085); });
    SpeedItemExit = button("SpeedItemExit", "退出", "退出", 208, [this] { ExitClick(); });

    auto* label = new vcl::TLabel(this);
    label->SetName("LabelYSMC");
    label->SetParent(bar);
    label->SetCaption("样式名称:");
    label->SetBounds(288, 11, 70, 18);
    EditYSMC = new vcl::TEdit(this);
    EditYSMC->SetName("EditYSMC");
    EditYSMC->SetParent(bar);
    EditYSMC->SetBounds(360, 8, 200, 22);
    EditYSMC->SetMaxLength(20);
    // Set before OnChange is attached, so filling in the current name does not count as an edit.
    EditYSMC->SetText(name_);
    EditYSMC->SetEnabled(!labels_);
    // A name typed is a change like a moved item: it turns 保存 on, and leaving asks about it.
    EditYSMC->OnChange = [this](vcl::TObject*) { Changed(); };

    ListBoxKPX = new vcl::TListBox(this);
    ListBoxKPX->SetName("ListBoxKPX");
    ListBoxKPX->SetParent(this);
    ListBoxKPX->SetAlign(vcl::alLeft);
    ListBoxKPX->SetWidth(170);
    ListBoxKPX->SetHint("可以将绿色的卡片项目拖到右方卡片上");
    ListBoxKPX->SetShowHint(true);
    ListBoxKPX->SetColor(vcl::clMoneyGreen);
    ListBoxKPX->SetDragMode(vcl::dmAutomatic);

    FXParent = new vcl::TScrollBox(this);
    FXParent->SetName("FXParent");
    FXParent->SetParent(this);
    FXParent->SetAlign(vcl::alClient);
    FXParent->SetColor(vcl::clWhite);
    FXParent->SetHint("拖动或拉长卡片项,鼠标右键弹出编辑菜单");
    FXParent->SetShowHint(true);
    // Takes only drags that start at a list box. DragDrop depends on this: it ignores the drag's
    // source and reads the selected entry of ListBoxKPX.
    FXParent->OnDragOver = [](vcl::TObject*, vcl::TObject* source, int, int, vcl::TDragState,
                              bool& accept) {
        accept = dynamic_cast<vcl::TListBox*>(source) != nullptr;
    };
    FXParent->OnDragDrop = [this](vcl::TObject*, vcl::TObject*, int x, int y) { DragDrop(x, y); };

    auto item = [this](vcl::TPopupMenu* menu, const char* name, const char* caption,
                       std::function<void()> action) {
        return vcl::NewMenuItem(this, menu->Items(), name, caption, std::move(action));
    };
    PopupMenuItem = new vcl::TPopupMenu(this);
    PopupMenuItem->SetName("PopupMenuItem");
    MenuItemFont = item(PopupMenuItem, "MenuItemFont", "字体", [this] { FontClick(); });
    MenuItemDelete = item(PopupMenuItem, "MenuItemDelete", "删除", [this] { DeleteClick(); });
    MenuItemMove =
        item(PopupMenuItem, "MenuItemMove", "固定当前卡片项目位置", [this] { MoveClick(); });
    PopupMenuLine = new vcl::TPopupMenu(this);
    PopupMenuLine->SetName("PopupMenuLine");
    MenuItemLineDelete =
        item(PopupMenuLine, "MenuItemLineDelete", "删除", [this] { DeleteClick(); });
    MenuItemLineMove =
        item(PopupMenuLine, "MenuItemLineMove", "固定当前卡片项目位置", [this] { MoveClick(); });
    FontDialog = new vcl::TFontDialog(this);
    FontDialog->SetName("FontDialog");

    // A label without a layout of its own starts as a copy of its card.
    bool fromLabels = false;
    if (labels_) {
        TProviderCardDatabase db = Database();
        fromLabels = LabelLayoutExists(db, Company(), style_);
    }
    for (common::TFXPanel* panel :
         BuildCardPanelsFromStyle(style_, this, FXParent, true, true, fromLabels))
        Hook(panel);
    SpeedItemSave->SetEnabled(false);
    // Opening makes the layout saved; a later activation (after a message or the font
    // dialog) leaves an unsaved change unsaved, so that leaving still asks about it.
    OnShow = [this](vcl::TObject*) { FormShow(); };
    OnClose = [this](vcl::TObject*, vcl::TCloseAction&) { EndOperationLog(logRow_); };
    // The log entry is begun after the panels are built, so an exception while reading the layout
    // leaves no entry open. logRow_ is kept for OnClose, which ends that entry.
    logRow_ = BeginOperationLog("卡片样式定义");
    DoCreate();
}

TFormKpys::~TFormKpys() = default;

// Compares trimmed captions, so the blank that Places gives a panel without a caption still counts
// as empty. Returns the first match in the order the panels were made, or null.
common::TFXPanel* TFormKpys::PanelOf(const std::string& caption) const {
    for (common::TFXPanel* panel : panels_)
        if (Trimmed(panel->Caption()) == caption) return panel;
    return nullptr;
}

void TFormKpys::FormShow() {
    FillItemList();
    saved_ = true;
    SpeedItemSave->SetEnabled(false);
}

// Fills items_ and the list box in the same order, with the rulings after the items. DragDrop
// turns a list index back into an item or a ruling by this order, so the list box must not be
// sorted or filled separately.
void TFormKpys::FillItemList() {
    items_.clear();
    TProviderCardDatabase db = Database();
    for (const TPlaceableItem& item : PlaceableItems(db, Company(), style_, labels_))
        items_.push_back({item.xmdm, item.name, item.ftype});
    ListBoxKPX->Clear();
    for (const TItemRow& row : items_) ListBoxKPX->Items().Add(row.Name);
    for (const TLine& line : Lines) ListBoxKPX->Items().Add(line.Name);
}

// Makes a panel part of the layout; one that is not hooked is neither saved nor found by PanelOf.
// Call it once per panel and after its bounds are set, because the width recorded here is what
// PanelResized compares with.
void TFormKpys::Hook(common::TFXPanel* panel) {
    panels_.push_back(panel);
    widths_[panel] = panel->Width();
    panel->OnMouseDown = [this, panel](vcl::TObject*, vcl::TMouseButton button, vcl::TShiftState,
                                       int x, int y) { PanelMouseDown(panel, button, x, y); };
    panel->OnResize = [this, panel](vcl::TObject*) { PanelResized(panel); };
}

void TFormKpys::Changed() {
    saved_ = false;
    SpeedItemSave->SetEnabled(true);
}

void TFormKpys::PanelMouseDown(common::TFXPanel* panel, vcl::TMouseButton button, int x, int y) {
    if (button == vcl::mbLeft) {
        // A left press may begin a move, and the handlers attached in Hook report only presses and
        // resizes. So the press itself counts as the change.
        Changed();
        return;
    }
    if (button != vcl::mbRight) return;
    // Must be set before either menu pops up, since the font, delete and move actions take their
    // panel from here.
    menuPanel_ = panel;
    const char* move = panel->Moveable() ? "固定当前卡片项目位置" : "使当前卡片项目可移动";
    const vcl::TPoint at = panel->ClientToScreen(vcl::Point(x, y));
    if (IsLine(panel->Style())) {
        MenuItemLineMove->SetCaption(move);
        PopupMenuLine->Popup(at.X, at.Y);
        return;
    }
    MenuItemMove->SetCaption(move);
    // On a card the protected items cannot be deleted; on a label every item can.
    MenuItemDelete->SetEnabled(labels_ || !Protected(Trimmed(panel->Caption())));
    PopupMenuItem->Popup(at.X, at.Y);
}

// Only a change of width is the operator's: a panel also fits its height to its font.
void TFormKpys::PanelResized(common::TFXPanel* panel) {
    auto known = widths_.find(panel);
    // A resize that leaves the width alone is ignored. A recorded width of 280 that becomes 300 is
    // stored and marks a change, while a new height at width 280 does nothing.
    if (known == widths_.end() || known->second == panel->Width()) return;
    known->second = panel->Width();
    Changed();
}

// Governs only the delete entry of the menu and differs from RequiredItems. 折旧方法, 部门名称 and 使用部门
// are not listed here, so they can be deleted, but CheckRequiredItems then refuses the save unless
// the accounting kind is "0".
bool TFormKpys::Protected(const std::string& caption) const {
    for (const char* name :
         {"卡片编号", "固定资产代码", "类别代码", "类别名称", "固定资产名称", "原值", "使用状况",
          "录入人", "录入日期", "预计使用年限", "开始使用日期", "已用月份", "固定资产卡片"})
        if (caption == name) return true;
    return false;
}

void TFormKpys::DragDrop(int x, int y) {
    const int index = ListBoxKPX->ItemIndex();
    if (index < 0) return;
    auto* panel = static_cast<common::TFXPanel*>(nullptr);
    if (index < static_cast<int>(items_.size())) {
        const TItemRow& row = items_[index];
        // An item may stand on the layout once only. Rulings skip this test and can be dropped
        // repeatedly.
        if (PanelOf(row.Name)) {
            vcl::MessageDlg("该卡片项目已存在!", vcl::mtInformation, {vcl::mbOK});
            return;
        }
        panel = new common::TFXPanel(this);
        panel->SetParent(FXParent);
        panel->SetCaption(row.Name);
        // The item's number travels in the Tag, and Places reads it from there when saving.
        panel->SetTag(row.Xmdm);
        if (row.FType == "D") panel->SetStyle(common::ftDatePicker);
        panel->SetBounds(x, y, ItemWidth, panel->Height());
    } else {
        // Rulings follow the items in the list: with 30 items, index 30 is Lines[0] and index 32
        // is Lines[2].
        const TLine& line = Lines[index - items_.size()];
        panel = new common::TFXPanel(this);
        panel->SetParent(FXParent);
        panel->SetStyle(line.Style);
        panel->SetTag(line.Xmdm);
        panel->SetCaption("");
        panel->SetBounds(x, y, LineWidth, panel->Height());
    }
    panel->SetColor(vcl::clWhite);
    panel->SetReadOnly(true);
    panel->SetMoveable(true);
    // Comes after SetBounds so that the width given above is taken as the starting width and not
    // as a resize by the operator.
    Hook(panel);
    // What was dropped is a change of the layout: leaving without saving asks.
    Changed();
}

void TFormKpys::FontClick() {
    if (!menuPanel_) return;
    FontDialog->Font().Assign(menuPanel_->Font());
    if (FontDialog->Execute()) {
        menuPanel_->Font().Assign(FontDialog->Font());
        // Fits the height to the new font with two pixels to spare: a font height of -12 gives a
        // panel of 14. The width stays, so PanelResized sees no change in this.
        menuPanel_->SetHeight(std::abs(menuPanel_->Font().Height()) + 2);
    }
    Changed();
}

void TFormKpys::DeleteClick() {
    if (!menuPanel_) return;
    common::TFXPanel* panel = menuPanel_;
    // The pointer and both containers let go of the panel before it is freed, so no later menu
    // action, save or adjustment can reach a deleted panel.
    menuPanel_ = nullptr;
    panels_.erase(std::remove(panels_.begin(), panels_.end(), panel), panels_.end());
    widths_.erase(panel);
    vcl::Free(panel);
    Changed();
}

// Whether a panel can be moved is not among the values Places collects, so switching it does not
// mark the layout as changed.
void TFormKpys::MoveClick() {
    if (menuPanel_) menuPanel_->SetMoveable(!menuPanel_->Moveable());
}

// Evens out small differences in two passes over the panels whose style is not ftNormal, rulings
// included. Widths come first because a new width shifts the right edge that the second pass lines
// up.
void TFormKpys::AdjustClick() {
    std::vector<common::TFXPanel*> parts;
    for (common::TFXPanel* panel : panels_)
        if (panel->Style() != common::ftNormal) parts.push_back(panel);
    for (std::size_t i = 1; i < parts.size(); ++i) {
        for (std::size_t j = i; j-- > 0;) {
            // Looks back from the panel made just before and takes the first width less than 8
            // away. After a panel of 280, one of 275 becomes 280, while one of 272 is exactly 8
            // off and stays. SetWidth reports a real change through PanelResized.
            if (std::abs(parts[j]->Width() - parts[i]->Width()) < 8) {
                parts[i]->SetWidth(parts[j]->Width());
                break;
            }
        }
    }
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const int right = parts[i]->Left() + parts[i]->Width();
        for (std::size_t j = i; j-- > 0;) {
            const int other = parts[j]->Left() + parts[j]->Width();
            // The same search for right edges, moving the panel and keeping its width. With an
            // earlier edge at 290, a panel at left 14 and width 280 ends at 294, so its left
            // becomes 10.
            if (std::abs(other - right) < 8) {
                // A panel moved into line is a change as a stretched one is.
                if (other != right) {
                    parts[i]->SetLeft(other - parts[i]->Width());
                    Changed();
                }
                break;
            }
        }
    }
}

// Applies to a new card style, which must be given a name that is neither empty, nor the
// placeholder NewStyleName, nor already taken. The placeholder has to be refused because name_
// equal to it is what marks a style as new.
bool TFormKpys::CheckName() {
    if (labels_ || name_ != NewStyleName) return true;
    const std::string name = Trimmed(EditYSMC->Text());
    if (name.empty() || name == NewStyleName) {
        vcl::MessageDlg("请指定新样式名称。", vcl::mtInformation, {vcl::mbOK});
        return false;
    }
    TProviderCardDatabase db = Database();
    const bool taken = CardStyleNameTaken(db, name);
    if (taken) vcl::MessageDlg("样式名重复，请重新设定样式名。", vcl::mtWarning, {vcl::mbOK});
    return !taken;
}

bool TFormKpys::CheckRequiredItems() {
    if (Session().FszAccountingKind == "0") return true;
    std::vector<std::string> missing;
    for (const std::string& name : RequiredItems())
        if (!PanelOf(name)) missing.push_back(name);
    if (missing.empty()) return true;
    // Sorted by GBK bytes, where common characters stand in pinyin order, so 部门名称 comes before
    // 折旧方法. Plain UTF-8 order would put them the other way round.
    std::sort(missing.begin(), missing.end(), [](const std::string& a, const std::string& b) {
        return base::Utf8ToGbk(a) < base::Utf8ToGbk(b);
    });
    std::string list;
    for (const std::string& name : missing) list += (list.empty() ? "" : ",") + name;
    vcl::MessageDlg("没有以下卡片项目，录入卡片时无法存盘。\r\n\r\n" + list, vcl::mtWarning,
                    {vcl::mbOK});
    return false;
}

// Follows the order of panels_. The height is not collected, only the position, the width and the
// font.
std::vector<TStylePlace> TFormKpys::Places() {
    std::vector<TStylePlace> places;
    for (common::TFXPanel* panel : panels_) {
        if (panel->Caption().empty()) panel->SetCaption(" ");
        const vcl::TFont& font = panel->Font();
        places.push_back({panel->Tag(), panel->Caption(), StyleCharOf(panel->Style()),
                          panel->Left(), panel->Top(), panel->Width(), font.Name(), font.Size(),
                          font.Color(), EffectOfFontStyle(font.Style())});
    }
    return places;
}

// The checks run before the cursor changes and before anything is written, so a refusal leaves the
// form as it was. An exception from the save restores the cursor and is passed on, with saved_
// still false.
bool TFormKpys::SaveClick() {
    if (!CheckName() || !CheckRequiredItems()) return false;
    vcl::TCursor cursor = vcl::Screen->Cursor();
    vcl::Screen->SetCursor(vcl::crHourGlass);
    try {
        TProviderCardDatabase db = Database();
        TStyleSave save;
        save.labels = labels_;
        save.ysmc = Trimmed(EditYSMC->Text());
        save.isNew = !labels_ && name_ == NewStyleName;
        // Compared with the name last opened or saved: with name_ "A" and "B" in the box, the
        // style counts as renamed. A new style or a label never does.
        save.renamed = !labels_ && !save.isNew && save.ysmc != name_;
        save.ysdm = save.isNew ? NextCardStyleNumber(db) : style_;
        SaveCardStyleLayout(db, Company(), save, Places());
        // Taken over only after the write succeeded. If it throws, style_ and name_ are unchanged,
        // and the next try asks for a new number again.
        style_ = save.ysdm;
    } catch (...) {
        vcl::Screen->SetCursor(cursor);
        throw;
    }
    vcl::Screen->SetCursor(cursor);
    // A new style, once saved, is the style the designer edits.
    if (!labels_) name_ = Trimmed(EditYSMC->Text());
    saved_ = true;
    SpeedItemSave->SetEnabled(false);
    return true;
}

void TFormKpys::ExitClick() {
    if (!saved_ &&
        vcl::MessageDlg("是否保存样式变动?", vcl::mtWarning, {vcl::mbYes, vcl::mbNo}) == vcl::mrYes)
        SaveClick();
    Close();
}

void EditCardStyle(int style, const std::string& name, bool labels) {
    if (!Session().FunctionRights.at(DefineRight)) {
        vcl::MessageDlg("对不起,你没有定义卡片样式的权限。", vcl::mtInformation, {vcl::mbOK});
        return;
    }
    // The designer has no owner, so this pointer alone frees it once ShowModal returns or throws.
    std::unique_ptr<TFormKpys, vcl::FreeDeleter> designer(
        new TFormKpys(nullptr, style, name, labels));
    designer->ShowModal();
}

}  // namespace assetdesk
