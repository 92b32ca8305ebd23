/*
 * Shows the company's card styles in a list with a preview of the selected one, and starts adding,
 * changing, deleting and printing them. Every path that alters or rereads the list ends in
 * ReadList, which refills styles_ and the list box together and calls ShowStyle to rebuild the
 * preview. Entries of the two are matched by index, and SelectedStyle turns the selection into a
 * style number, with 0 for none. Adding and changing go through the modal EditCardStyle, so the
 * list is read again only after the designer has closed.
 */
#include "assetdesk/codes/formkpyslb.h"

#include "assetdesk/cards/providercarddatabase.h"
#include "assetdesk/cardstyles/cardlayout.h"
#include "assetdesk/cardstyles/cardprint.h"
#include "assetdesk/codes/codetableform.h"
#include "assetdesk/codes/formkpys.h"
#include "assetdesk/codetables/cardstylelist.h"
#include "assetdesk/codes/toolbutton.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/operationlog.h"
#include "assetdesk/session/session.h"
#include "common/print/preview/formpageset.h"
#include "common/session/datamodulepubvexo.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/place.h"

namespace assetdesk {

namespace {

// DefineRight is tested here for deleting only; adding and changing leave that test to
// EditCardStyle, which uses the same number. ViewRight guards the opening of the window.
constexpr int DefineRight = 20;
constexpr int ViewRight = 21;

const std::string& Company() {
    return Session().GszCompanyCode;
}

// The lookups go as the shared data module's do.
TProviderCardDatabase Lookups() {
    return TProviderCardDatabase(TDataModuleConnect::Instance().Connection(), "ProviderStaticDosk",
                                 "ProviderDynamicDosk");
}

}  // namespace

// Buttons and menu entries call the same methods, except for printing, where the menu goes through
// the printer set-up first. ReadList comes near the end because it fills the list box, title and
// preview created above it.
TFormKpyslb::TFormKpyslb(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormKpyslb");
    SetFormStyle(vcl::fsMDIChild);
    SetCaption(Caption);
    SetBounds(0, 0, 920, 640);
    Font().SetName("宋体");
    Font().SetSize(9);
    auto button = [this](const char* name, const char* caption, const char* hint, int left,
                         std::function<void()> action) {
        return NewToolButton(this, this, name, caption, hint, left, std::move(action));
    };
    SpeedItemPreview = button("SpeedItemPreview", "预览", "预览", 4, [this] { PrintClick(true); });
    SpeedItemPrint = button("SpeedItemPrint", "打印", "打印", 72, [this] { PrintClick(false); });
    SpeedItemAdd =
        button("SpeedItemAdd", "增加", "在当前卡片基础上增加卡片样式", 140, [this] { AddClick(); });
    SpeedItemDelete =
        button("SpeedItemDelete", "删除", "删除卡片样式", 208, [this] { DeleteClick(); });
    SpeedItemModify =
        button("SpeedItemModify", "修改", "修改卡片样式", 276, [this] { ModifyClick(); });
    SpeedItemRefresh =
        button("SpeedItemRefresh", "刷新", "刷新内容", 344, [this] { RefreshClick(); });
    SpeedItemHelp =
        button("SpeedItemHelp", "帮助", "帮助", 412, [] { vcl::Application->HelpContext(10080); });
    SpeedItemExit = button("SpeedItemExit", "退出", "退出", 480, [this] { Close(); });
    auto menuItem = [this](vcl::TMenuItem* parent, const char* name, const char* caption,
                           std::function<void()> action) {
        return vcl::NewMenuItem(this, parent, name, caption, std::move(action));
    };
    MainMenu1 = new vcl::TMainMenu(this);
    MainMenu1->SetName("MainMenu1");
    vcl::TMenuItem* file = menuItem(MainMenu1->Items(), "N1", "文件(&F)", nullptr);
    menuItem(file, "N2", "打印预览(&R)", [this] { MenuPrintClick(true); });
    menuItem(file, "N3", "打印(&P)", [this] { MenuPrintClick(false); });
    menuItem(file, "N4", "退出(&X)", [this] { Close(); });
    vcl::TMenuItem* run = menuItem(MainMenu1->Items(), "N5", "执行(&R)", nullptr);
    menuItem(run, "N6", "增加样式(&A)", [this] { AddClick(); });
    menuItem(run, "N7", "删除样式(&D)", [this] { DeleteClick(); });
    menuItem(run, "N8", "修改样式(&E)", [this] { ModifyClick(); });
    menuItem(run, "N9", "刷新数据(&R)", [this] { RefreshClick(); });
    SetMenu(MainMenu1);

    ListBoxYS = new vcl::TListBox(this);
    ListBoxYS->SetName("ListBoxYS");
    ListBoxYS->SetParent(this);
    ListBoxYS->SetBounds(4, 40, 190, 590);
    ListBoxYS->SetColor(vcl::clMoneyGreen);
    ListBoxYS->OnClick = [this](vcl::TObject*) { ListClick(); };
    LabelTitle = new vcl::TLabel(this);
    LabelTitle->SetName("LabelTitle");
    LabelTitle->SetParent(this);
    LabelTitle->SetBounds(200, 42, 400, 20);
    ScrollBoxYS = new vcl::TScrollBox(this);
    ScrollBoxYS->SetName("ScrollBoxYS");
    ScrollBoxYS->SetParent(this);
    ScrollBoxYS->SetBounds(200, 66, 712, 564);
    ScrollBoxYS->SetColor(vcl::clWhite);
    WPrinter = new common::TWPrinter(this);
    WPrinter->SetName("WPrinter");

    OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
        EndOperationLog(logRow_);
        // A VCL MDI child is by default minimized when closed; caFree destroys it instead.
        action = vcl::caFree;
    };
    logRow_ = BeginOperationLog("卡片样式");
    ReadList(0);
    DoCreate();
}

TFormKpyslb::~TFormKpyslb() = default;

// Returns 0 when nothing is selected, and the callers treat 0 as "no style", so a real style must
// not carry that number.
int TFormKpyslb::SelectedStyle() const {
    const int index = ListBoxYS->ItemIndex();
    if (index < 0 || index >= static_cast<int>(styles_.size())) return 0;
    return styles_[index].Number;
}

// Callers may pass an index outside the list, because it is clamped after the refill.
void TFormKpyslb::ReadList(int select) {
    styles_.clear();
    ListBoxYS->Clear();
    TProviderCardDatabase db = Lookups();
    for (const TCardStyleName& style : CardStyles(db, Company())) {
        styles_.push_back({style.ysdm, style.ysmc});
        ListBoxYS->Items().Add(styles_.back().Name);
    }
    const int count = static_cast<int>(styles_.size());
    // With five styles, -1 selects the first and 5 the last; an empty list selects nothing.
    ListBoxYS->SetItemIndex(count == 0 ? -1 : std::min(std::max(select, 0), count - 1));
    // Setting ItemIndex from code does not fire OnClick, so the preview has to be rebuilt
    // explicitly.
    ShowStyle();
}

void TFormKpyslb::ListClick() {
    ShowStyle();
}

void TFormKpyslb::ShowStyle() {
    const vcl::TCursor cursor = vcl::Screen->Cursor();
    vcl::Screen->SetCursor(vcl::crHourGlass);
    // Hidden while the old panels go and the new ones are built, so the operator does not see the
    // card assembled piece by piece.
    ScrollBoxYS->SetVisible(false);
    // The panels belong to the form and would otherwise stay until it closes, so those of the
    // previous style are freed before panels_ is filled again.
    for (common::TFXPanel* panel : panels_) vcl::Free(panel);
    panels_.clear();
    const int style = SelectedStyle();
    LabelTitle->SetCaption(style ? styles_[ListBoxYS->ItemIndex()].Name : "");
    if (style) panels_ = BuildCardPanelsFromStyle(style, this, ScrollBoxYS, true, false);
    ScrollBoxYS->SetVisible(true);
    // Evaluated each time a style is shown. The menu's delete entry is not switched along with the
    // button, which is why DeleteClick tests again.
    SpeedItemDelete->SetEnabled(style && !StyleInUse(style));
    vcl::Screen->SetCursor(cursor);
}

// In use while a category of the company that lays its cards out by the style (or a category
// below it) carries cards.
bool TFormKpyslb::StyleInUse(int style) {
    TProviderCardDatabase db = Lookups();
    return CardStyleInUse(db, Company(), style);
}

// The selected style supplies the starting layout, and the placeholder name makes the designer
// treat it as new.
void TFormKpyslb::AddClick() {
    const int style = SelectedStyle();
    if (!style) return;
    EditCardStyle(style, TFormKpys::NewStyleName, false);
    // The old count is the index of an entry appended to the list. With five styles, 5 selects a
    // sixth; if the designer was left without saving, it is clamped to 4, the last one.
    ReadList(static_cast<int>(styles_.size()));
}

void TFormKpyslb::ModifyClick() {
    const int style = SelectedStyle();
    if (!style) return;
    // Remembered so that the same position is selected after the reread, which also picks up a
    // changed name or layout.
    const int index = ListBoxYS->ItemIndex();
    EditCardStyle(style, styles_[index].Name, false);
    ReadList(index);
}

void TFormKpyslb::DeleteClick() {
    if (!Session().FunctionRights.at(DefineRight)) {
        vcl::MessageDlg("对不起,你没有定义卡片样式的权限。", vcl::mtInformation, {vcl::mbOK});
        return;
    }
    const int style = SelectedStyle();
    // Asks the database afresh, since cards may have been entered under the style after it was
    // shown.
    if (!style || StyleInUse(style)) return;
    if (vcl::MessageDlg("确定要删除吗?", vcl::mtInformation, {vcl::mbYes, vcl::mbNo}) != vcl::mrYes)
        return;
    const int index = ListBoxYS->ItemIndex();
    TProviderCardDatabase db = Lookups();
    DeleteCardStyle(db, Company(), style);
    // Selects the entry above the deleted one. Deleting the first passes -1, which ReadList turns
    // into 0, the new first entry.
    ReadList(index - 1);
}

void TFormKpyslb::RefreshClick() {
    // Keeps the position and not the style: if entries were added or removed meanwhile, another
    // style may now stand there.
    ReadList(ListBoxYS->ItemIndex());
}

void TFormKpyslb::PrintClick(bool preview) {
    const int style = SelectedStyle();
    if (!style) return;
    TCardPrintRange range;
    range.BlankStyle = style;
    PrintAssetCards(*WPrinter, range, preview);
}

void TFormKpyslb::MenuPrintClick(bool preview) {
    // Leaving the set-up without confirming it prints nothing. The toolbar buttons call PrintClick
    // directly and skip this step.
    if (!common::ShowWPrinterSetup(*WPrinter)) return;
    PrintClick(preview);
}

void OpenCardStyleList() {
    if (!Session().FunctionRights.at(ViewRight)) {
        vcl::MessageDlg("对不起,你没有查阅卡片样式的权限。", vcl::mtInformation, {vcl::mbOK});
        return;
    }
    // An open window is looked up by its caption, so the constructor must set exactly this one for
    // the list to stay a single window.
    if (BringCodeTableForward(TFormKpyslb::Caption)) return;
    // The pointer is not kept: the main form owns the window, and its OnClose frees it.
    new TFormKpyslb(vcl::Application->MainForm());
}

}  // namespace assetdesk
