/*
 * Shows the label layout of the card style picked in a list, or its card layout where no label is
 * defined, and lets the user edit, delete or print it. The constructor builds the commands, bars
 * and list, opens a log entry and checks the viewing right; the first drawing waits for OnShow.
 * The actions get their style code from SelectedStyle, which looks the list text up in
 * ClientDataSetYSLB, so list and dataset must be loaded together. Editing, deleting and refreshing
 * end in SelectAndShow, which redraws the panels.
 */
#include "assetdesk/cardforms/formlabelyslb.h"

#include "assetdesk/cardforms/cardformcommands.h"
#include "assetdesk/cardpanels/cardpanels.h"
#include "assetdesk/cardstyles/cardlayout.h"
#include "assetdesk/cardstyles/cardprint.h"
#include "assetdesk/codes/formkpys.h"
#include "assetdesk/codetables/cardstylelist.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/operationlog.h"
#include "assetdesk/session/session.h"
#include "common/controls/commandbars.h"
#include "common/controls/toolbarsize.h"
#include "common/print/preview/formpageset.h"
#include "common/print/preview/wprinter.h"
#include "common/session/datamodulepubvexo.h"
#include "platform/base/formatting.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

namespace {

// Index into the session's FunctionRights; the constructor tests it before it loads the list.
constexpr int StyleViewRight = 21;

}  // namespace

TFormLabelyslb::TFormLabelyslb(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetFormStyle(vcl::fsMDIChild);
    SetName("FormLabelyslb");
    SetCaption("固定资产标签样式");
    SetBounds(0, 0, 820, 540);
    const common::TCommandBuilder build(this);
    // Set through the CommandSave row below, which passes this pointer's address; the command is
    // disabled through it once the buttons exist.
    vcl::TCommand* save = nullptr;
    // Buttons and menu items name their commands by these strings, so a renamed command must be
    // renamed in both tables too. Preview and print exist twice because the menu versions show the
    // printer setup first, while the tool buttons print directly.
    build.Commands({
        {nullptr, "CommandPreview", [this] { PrintClick(true, false); }},
        {nullptr, "CommandPrint", [this] { PrintClick(false, false); }},
        {nullptr, "CommandMenuPreview", [this] { PrintClick(true, true); }},
        {nullptr, "CommandMenuPrint", [this] { PrintClick(false, true); }},
        {nullptr, "CommandAdd", {}},
        {nullptr, "CommandEdit", [this] { EditClick(); }},
        {nullptr, "CommandDelete", [this] { DeleteClick(); }},
        {&save, "CommandSave", {}},
        {nullptr, "CommandRefresh", [this] { RefreshClick(); }},
        {nullptr, "CommandHelp", {}},
        {nullptr, "CommandExit", [this] { Close(); }},
    });
    SpeedBarZZ = common::NewSpeedBar(this, "SpeedBarZZ", 44);
    const std::vector<common::TButtonRow> buttons = {
        {"File", "Speed_preview", "预览", "CommandPreview", &Speed_preview},
        {"File", "Speed_print", "打印", "CommandPrint", &Speed_print},
        {"Edit", "Speed_add", "增加", "CommandAdd"},
        {"Edit", "Speed_edit", "修改", "CommandEdit", &Speed_edit},
        {"Edit", "Speed_del", "删除", "CommandDelete", &Speed_del},
        {"Edit", "Speed_save", "保存", "CommandSave"},
        {"Edit", "Speed_refresh", "刷新", "CommandRefresh", &Speed_refresh},
        {"Exit", "Speed_help", "帮助", "CommandHelp"},
        {"Exit", "Speed_exit", "退出", "CommandExit", &Speed_exit},
    };
    build.Buttons(*SpeedBarZZ, buttons);
    save->SetEnabled(false);
    auto* menu = new vcl::TMainMenu(this);
    menu->SetName("MainMenu1");
    const std::vector<common::TMenuRow> items = {
        {0, "N1", "文件", nullptr, nullptr},
        {1, "N_preview", "打印预览(&R)", "Ctrl+R", "CommandMenuPreview"},
        {1, "N_print", "打印(&P)", "Ctrl+P", "CommandMenuPrint"},
        {1, "N_exit", "退出(&X)", nullptr, "CommandExit"},
        {0, "N2", "执行", nullptr, nullptr},
        {1, "N_edit", "修改样式(&E)", "Ctrl+E", "CommandEdit"},
        {1, "N_del", "删除样式(&D)", nullptr, "CommandDelete"},
        {1, "N_refresh", "刷新数据(&R)", "F5", "CommandRefresh"},
    };
    build.Menu(*menu->Items(), items);

    ListBoxKPYS = new vcl::TListBox(this);
    ListBoxKPYS->SetName("ListBoxKPYS");
    ListBoxKPYS->SetParent(this);
    ListBoxKPYS->SetAlign(vcl::alLeft);
    ListBoxKPYS->SetWidth(160);
    ListBoxKPYS->OnClick = [this](vcl::TObject*) { ListBoxKPYSClick(); };
    // Neither label is visible; they carry text between methods. ListBoxKPYSClick sets both
    // captions, EditClick passes this one to the designer, and the message about an undefined
    // label quotes the other.
    RxLabelTitle = new vcl::TLabel(this);
    RxLabelTitle->SetParent(this);
    RxLabelTitle->SetVisible(false);
    LabelTitle = new vcl::TLabel(this);
    LabelTitle->SetParent(this);
    LabelTitle->SetVisible(false);
    ScrollBoxYS = new vcl::TScrollBox(this);
    ScrollBoxYS->SetName("ScrollBoxYS");
    ScrollBoxYS->SetParent(this);
    ScrollBoxYS->SetAlign(vcl::alClient);
    wp = new common::TWPrinter(this);
    wp->SetName("wp");

    logNumber_ = BeginOperationLog("卡片样式");
    // Installed before the rights check, so that a refused window, which the opener closes, also
    // ends its log entry. caFree makes the form delete itself on closing.
    OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
        EndOperationLog(logNumber_);
        action = vcl::caFree;
    };
    // On refusal the constructor ends without loading the list or setting OnShow. The object still
    // exists, so the caller must test Allowed() before showing it.
    if (!Session().FunctionRights.at(StyleViewRight)) {
        vcl::MessageDlg("对不起,你没有查阅卡片样式的权限。", vcl::mtInformation, {vcl::mbOK});
        allowed_ = false;
        return;
    }
    LoadLabelStyleList();
    OnShow = [this](vcl::TObject*) { ListBoxKPYSClick(); };
}

// Reloads the styles from the server and selects the first row. Callers that want to keep the
// user's row must save its index beforehand and pass it to SelectAndShow.
void TFormLabelyslb::LoadLabelStyleList() {
    ListBoxKPYS->Clear();
    common::BindToProvider(ClientDataSetYSLB, &TDataModuleConnect::Instance().Connection(),
                           "ProviderStaticDosk");
    ClientDataSetYSLB.SetData(ClientDataSetYSLB.DataRequest(
        data::Variant(CardStyleListSelect(Session().GszCompanyCode))));
    for (ClientDataSetYSLB.First(); !ClientDataSetYSLB.Eof(); ClientDataSetYSLB.Next())
        ListBoxKPYS->Items().Add(
            std::string(base::Trim(ClientDataSetYSLB.FieldByName("ysmc").AsString())));
    if (ListBoxKPYS->Items().Count() > 0) ListBoxKPYS->SetItemIndex(0);
}

// Finds the code by walking the rows for the trimmed name, trimmed the same way as when the list
// was filled. 0 means no selection, no open dataset or no match, and callers then do nothing. The
// search moves the dataset's current row.
int TFormLabelyslb::SelectedStyle() {
    const int index = ListBoxKPYS->ItemIndex();
    if (index < 0 || !ClientDataSetYSLB.Active()) return 0;
    const std::string name = ListBoxKPYS->Items()[index];
    for (ClientDataSetYSLB.First(); !ClientDataSetYSLB.Eof(); ClientDataSetYSLB.Next())
        if (base::Trim(ClientDataSetYSLB.FieldByName("ysmc").AsString()) == name)
            return ClientDataSetYSLB.FieldByName("ysdm").AsInteger();
    return 0;
}

void TFormLabelyslb::ListBoxKPYSClick() {
    const vcl::TCursor cursor = vcl::Screen->Cursor();
    vcl::Screen->SetCursor(vcl::crHourGlass);
    ScrollBoxYS->SetVisible(false);
    // Its destructor shows the box again and puts the cursor back on each way out, early returns
    // and exceptions included.
    struct TRestore {
        vcl::TScrollBox* box;
        vcl::TCursor cursor;
        ~TRestore() {
            box->SetVisible(true);
            vcl::Screen->SetCursor(cursor);
        }
    } restore{ScrollBoxYS, cursor};
    const int index = ListBoxKPYS->ItemIndex();
    if (index < 0) return;
    RxLabelTitle->SetCaption(ListBoxKPYS->Items()[index]);
    LabelTitle->SetCaption(ListBoxKPYS->Items()[index] + "对应标签样式");
    const int style = SelectedStyle();
    if (style == 0) return;
    const bool labels = HasLabelLayout(cards_.Database(), Session().GszCompanyCode, style);
    if (!labels)
        vcl::MessageDlg("未定义标签样式: " + LabelTitle->Caption() +
                            "\r\n系统将自动调用卡片样式，请在此基础上进行定义。",
                        vcl::mtInformation, {vcl::mbOK});
    // The old panels go first, otherwise those of the previous style would stay in the box beside
    // the new ones. The early returns above leave the box's content as it was.
    ClearCardPanels(*ScrollBoxYS);
    BuildCardPanelsFromStyle(style, this, ScrollBoxYS, true, true, labels);
}

void TFormLabelyslb::SelectAndShow(int index) {
    // With an empty list the clamp below would yield -1, so there is nothing to select or draw.
    if (ListBoxKPYS->Items().Count() == 0) return;
    // Brings the index into the list: with 5 rows, -1 becomes 0 and 7 becomes 4. This covers a
    // list that has become shorter and the index - 1 passed after a deletion.
    ListBoxKPYS->SetItemIndex(std::min(std::max(index, 0), ListBoxKPYS->Items().Count() - 1));
    ListBoxKPYSClick();
}

void TFormLabelyslb::EditClick() {
    const int style = SelectedStyle();
    if (style == 0) return;
    // Saved before LoadLabelStyleList moves the selection back to the first row.
    const int index = ListBoxKPYS->ItemIndex();
    EditCardStyle(style, RxLabelTitle->Caption(), true);
    LoadLabelStyleList();
    SelectAndShow(index);
}

void TFormLabelyslb::DeleteClick() {
    const int style = SelectedStyle();
    if (style == 0) return;
    const int index = ListBoxKPYS->ItemIndex();
    // The company's label layout only: other companies of the set keep theirs.
    DeleteLabelLayout(cards_.Database(), Session().GszCompanyCode, style);
    // The list isn't reloaded, as the style keeps its row when its label layout goes. The
    // selection moves one row up, or stays on the first.
    SelectAndShow(index - 1);
}

void TFormLabelyslb::RefreshClick() {
    // The selection is kept by position, not by name, so a changed list can put another style
    // under it.
    const int index = ListBoxKPYS->ItemIndex();
    LoadLabelStyleList();
    SelectAndShow(index);
}

void TFormLabelyslb::PrintClick(bool preview, bool withSetup) {
    const int style = SelectedStyle();
    if (style == 0) return;
    // Cancelling the setup ends the command before a range is built or anything is printed.
    if (withSetup && !common::ShowWPrinterSetup(*wp)) return;
    const std::string& company = Session().GszCompanyCode;
    TCardPrintRange range;
    range.CategoryPrefix = CategoryOfStyle(cards_.Database(), company, style);
    range.BlankStyle = style;
    range.WithChanges = true;
    range.WithDevices = true;
    // A style with a label layout prints its label; one without prints the card it starts from.
    range.LabelLayout = HasLabelLayout(cards_.Database(), company, style);
    PrintAssetCards(*wp, range, preview);
}

void OpenLabelStyles() {
    // The search goes by the name the constructor gives the form, so both must change together.
    if (BringOpenWindowToFront("FormLabelyslb")) return;
    const vcl::TCursor cursor = vcl::Screen->Cursor();
    vcl::Screen->SetCursor(vcl::crHourGlass);
    auto* form = new TFormLabelyslb(vcl::Application->MainForm());
    vcl::Screen->SetCursor(cursor);
    if (!form->Allowed()) {
        // Close runs the OnClose handler, which ends the log entry and frees the form; it must not
        // be used or deleted afterwards.
        form->Close();
        return;
    }
    form->SetWindowState(vcl::wsMaximized);
    form->Show();
}

}  // namespace assetdesk
