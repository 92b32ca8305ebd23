/*
 * Shows the banks of the session's company in a grid beside two edit boxes, and lets the operator
 * add, rename, delete and print them. In browse mode the boxes mirror the current row; otherwise
 * they hold an entry being typed, and clean_ tells the close query whether to ask about it. The
 * add and modify commands switch mode_ and unlock the boxes, and BitBtnOkClick then saves or
 * abandons the entry, going on to a further add or back to browsing. A deletion ends on the same
 * path, which reloads the list.
 */
#include "paydesk/codes/formyhdfdy.h"

#include "common/controls/toolbarsize.h"
#include "common/desk/deskhost.h"
#include "common/session/datamodulepubvexo.h"
#include "paydesk/codes/codesdatabase.h"
#include "paydesk/codes/listcommands.h"
#include "paydesk/codestables/banks.h"
#include "paydesk/session/datamoduleclient.h"
#include "paydesk/session/openers.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/place.h"

namespace paydesk {

namespace {

using namespace listcommands;

constexpr const char* WindowCaption = "银行信息设置";
constexpr const char* OpenFailed = "打开数据库时失败，请重试";
constexpr const char* EmptyBank = "银行代码或名称不能为空。";
constexpr int EditRight = 8;
constexpr int ViewRight = 9;

using base::Trimmed;

const std::string& Company() {
    return Session().gvGSDM;
}


}  // namespace

// Builds the commands and controls first and opens the list after them, since filling the data set
// can call ShowCurrentBank, which writes to the edit boxes and the bevel. If the list cannot be
// opened, the window is released before an operation log is begun.
TFormYHDFDY::TFormYHDFDY(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormYHDFDY");
    SetCaption(WindowCaption);
    SetFormStyle(vcl::fsMDIChild);
    SetHelpContext(10045);
    SetBounds(0, 0, 560, 420);
    OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
        ClientDataSetYHDF.Close();
        EndOperationLog(logNumber_);
        action = vcl::caFree;
    };
    OnCloseQuery = [this](vcl::TObject*, bool& canClose) { FormCloseQuery(canClose); };

    common::BindToProvider(ClientDataSetYHDF,
                           TDataModuleClient::Instance().ClientDataSet1.RemoteServer(),
                           "ProviderStaticFume");
    source_.SetDataSet(&ClientDataSetYHDF);
    ClientDataSetYHDF.AfterScroll = [this](data::TDataSet*) { ShowCurrentBank(); };
    BuildCommands();

    LabelTitle = NewListTitle(this, "银行信息一览表");
    DBGridYHDF = new common::TTHDBGrid(this);
    DBGridYHDF->SetName("DBGridYHDF");
    DBGridYHDF->SetParent(this);
    DBGridYHDF->SetBounds(8, 84, 330, 300);
    DBGridYHDF->SetDataSource(&source_);
    DBGridYHDF->SetPopupMenu(PopupMenu1);
    DBGridYHDF->OnClick = [this](vcl::TObject*) { ShowCurrentBank(); };
    for (auto [field, title, width] :
         {std::tuple{"yhdm", "银行代码", 110}, std::tuple{"yhname", "银行名称", 180}}) {
        common::TColumn* column = DBGridYHDF->Columns().Add();
        column->SetFieldName(field);
        column->Title().SetCaption(title);
        column->SetWidth(width);
    }

    GroupBox1 = vcl::Place<vcl::TGroupBox>(this, this, "GroupBox1", 348, 84, 200, 220, "银行信息");
    vcl::Place<vcl::TLabel>(this, GroupBox1, "Label1", 10, 28, 60, 18, "银行代码");
    EditYHDM = vcl::Place<vcl::TEdit>(this, GroupBox1, "EditYHDM", 10, 48, 180, 24);
    EditYHDM->SetMaxLength(20);
    vcl::Place<vcl::TLabel>(this, GroupBox1, "Label2", 10, 80, 60, 18, "银行名称");
    EditYHMC = vcl::Place<vcl::TEdit>(this, GroupBox1, "EditYHMC", 10, 100, 180, 24);
    EditYHMC->SetMaxLength(30);
    // ShowCurrentBank fills the boxes too, so a change counts as unsaved input only outside browse
    // mode.
    for (vcl::TEdit* edit : {EditYHDM, EditYHMC})
        edit->OnChange = [this](vcl::TObject*) {
            if (mode_ != mdBrowse) clean_ = false;
        };
    THBevelSY = new common::TTHBevel(this);
    THBevelSY->SetName("THBevelSY");
    THBevelSY->SetParent(GroupBox1);
    THBevelSY->SetBounds(120, 134, 70, 26);
    THBevelSY->SetCaption("已使用");
    THBevelSY->SetVisible(false);
    BitBtnOk = vcl::Place<vcl::TBitBtn>(this, this, "BitBtnOk", 360, 316, 84, 28, "保存(&S)");
    BitBtnCancel =
        vcl::Place<vcl::TBitBtn>(this, this, "BitBtnCancel", 454, 316, 84, 28, "取消(&C)");
    for (vcl::TBitBtn* button : {BitBtnOk, BitBtnCancel})
        button->OnClick = [this](vcl::TObject* sender) { BitBtnOkClick(sender); };

    FormPrint1 = new common::TFormPrint(this);
    FormPrint1->SetName("FormPrint1");
    FormPrint1->GridTop = 60;
    // PrintList addresses these items by position: title 0, page number 1, company 2, print man 3,
    // date 4. A kind inserted in between would shift the texts it sets.
    for (common::TPDataType kind : {common::ptTitle, common::ptPageNumber, common::ptCompany,
                                    common::ptPrintMan, common::ptDate})
        FormPrint1->OtherItems().Add().DataType = kind;

    if (!OpenGrid()) {
        ShowMessageBox("打开数据库时失败，请重试！", pmInformation);
        Release();
        return;
    }
    if (!Session().Right(EditRight)) {
        for (const TListCommand& command : {Add, Delete, Modify}) {
            EnableListCommand(*this, command, false);
        }
    }
    logNumber_ = BeginOperationLog("定义银行信息");
    mode_ = mdBrowse;
    clean_ = true;
    SetBrowseLook();
    ShowCurrentBank();
    LabelTitle->SetLeft((ClientWidth() - LabelTitle->Width()) / 2);
    DoCreate();
}

// The names given here must match those in the listcommands constants, by which EnableListCommand
// finds the controls. The tool button, menu item and pop-up item of an edit command share one
// lambda and so run the same method.
void TFormYHDFDY::BuildCommands() {
    SpeedBarYHXX = common::NewSpeedBar(this, "SpeedBarYHXX");
    MainMenu1 = new vcl::TMainMenu(this);
    MainMenu1->SetName("MainMenu1");
    PopupMenu1 = new vcl::TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    vcl::TMenuItem* file = vcl::NewMenuItem(this, MainMenu1->Items(), "NFile", "文件(&F)", nullptr);
    vcl::TMenuItem* run = vcl::NewMenuItem(this, MainMenu1->Items(), "NRun", "执行(&R)", nullptr);
    const auto preview = [this] { PrintList(true); };
    const auto print = [this] { PrintList(false); };
    const auto add = [this] { SpeedItemAddClick(); };
    const auto del = [this] { SpeedItemDeleteClick(); };
    const auto modify = [this] { SpeedItemModifyClick(); };
    const auto exit = [this] { Close(); };
    // From the menus the print set-up comes first.
    vcl::NewMenuItem(this, file, "NPreview", "打印预览(&R)", [this] {
        if (FormPrint1->PrintSetup()) PrintList(true);
    });
    vcl::NewMenuItem(this, file, "NPrint", "打印(&P)", [this] {
        if (FormPrint1->PrintSetup()) PrintList(false);
    });
    vcl::NewMenuItem(this, file, "NExit", "退出(&X)", exit);
    vcl::NewMenuItem(this, run, "NAdd", "增加信息(&A)", add);
    vcl::NewMenuItem(this, run, "NDelete", "删除信息(&D)", del);
    vcl::NewMenuItem(this, run, "NModify", "修改信息(&E)", modify);
    vcl::NewMenuItem(this, PopupMenu1->Items(), "PAdd", "增加信息", add);
    vcl::NewMenuItem(this, PopupMenu1->Items(), "PDelete", "删除信息", del);
    vcl::NewMenuItem(this, PopupMenu1->Items(), "PModify", "修改信息", modify);
    SetMenu(MainMenu1);
    vcl::AddSpeedButtons(*SpeedBarYHXX, {
                                            {"文件", "SpeedItemPreview", "预览", preview},
                                            {"文件", "SpeedItemPrint", "打印", print},
                                            {"执行", "SpeedItemAdd", "增加", add},
                                            {"执行", "SpeedItemDelete", "删除", del},
                                            {"执行", "SpeedItemModify", "修改", modify},
                                            {"帮助", "SpeedItemHelp", "帮助",
                                             [] { vcl::Application->HelpContext(10045); }},
                                            {"帮助", "SpeedItemExit", "退出", exit},
                                        });
}

vcl::TSpeedItem& TFormYHDFDY::SpeedItem(const std::string& name) const {
    return vcl::RequireTyped<vcl::TSpeedItem>(*this, name);
}

vcl::TMenuItem& TFormYHDFDY::MenuItem(const std::string& name) const {
    return vcl::RequireTyped<vcl::TMenuItem>(*this, name);
}

// Reports failure by its result and leaves the message to the caller. After a failure the data set
// is closed, which ShowCurrentBank treats like an empty list.
bool TFormYHDFDY::OpenGrid() {
    try {
        TDataModuleClient::Select(ClientDataSetYHDF, codes::BankListSelect(Company()));
        return true;
    } catch (const base::Exception&) {
        ClientDataSetYHDF.Close();
        return false;
    }
}

bool TFormYHDFDY::IsBankUsed(const std::string& code) {
    try {
        wages::TProviderPayrollDatabase db = codes::CodesDatabase();
        return codes::IsBankUsed(db, Company(), code);
    } catch (const base::Exception&) {
        ShowMessageBox("检查类型代码时打开数据表出错，请重试。", pmInformation);
        // A bank whose use cannot be told is kept from change.
        return true;
    }
}

// Copies the current row into the boxes, but leaves them alone while an entry is being typed:
// saving reopens the list before mode_ changes, and scrolling caused by that must not overwrite
// the text.
void TFormYHDFDY::ShowCurrentBank() {
    if (mode_ != mdBrowse) return;
    if (!ClientDataSetYHDF.Active() || ClientDataSetYHDF.IsEmpty()) {
        EditYHDM->SetText("");
        EditYHMC->SetText("");
        THBevelSY->SetVisible(false);
        return;
    }
    const std::string code = common::FieldText(ClientDataSetYHDF, "yhdm");
    EditYHDM->SetText(code);
    EditYHMC->SetText(common::FieldText(ClientDataSetYHDF, "yhname"));
    THBevelSY->SetVisible(!Trimmed(code).empty() && IsBankUsed(code));
}

void TFormYHDFDY::SetBrowseLook() {
    BitBtnOk->SetVisible(false);
    BitBtnCancel->SetVisible(false);
    EditYHDM->SetEnabled(false);
    EditYHMC->SetEnabled(false);
    DBGridYHDF->SetEnabled(true);
}

// Reads mode_, so the caller must set it first. The code box opens only for a new bank, because a
// rename finds its row by the code. The grid is locked so that the current row stays the bank
// being edited, which FormCloseQuery relies on.
void TFormYHDFDY::SetEditLook() {
    BitBtnOk->SetVisible(true);
    BitBtnCancel->SetVisible(true);
    DBGridYHDF->SetEnabled(false);
    EditYHMC->SetEnabled(true);
    EditYHDM->SetEnabled(mode_ == mdAdd);
}

// The three edit commands need both their argument and the edit right, while preview and print
// follow the argument alone. For a view-only operator, four true arguments thus turn on just the
// last two.
void TFormYHDFDY::SetCommands(bool add, bool del, bool modify, bool print) {
    const bool editable = Session().Right(EditRight);
    const std::pair<const TListCommand*, bool> states[] = {{&Add, add && editable},
                                                       {&Delete, del && editable},
                                                       {&Modify, modify && editable},
                                                       {&Preview, print},
                                                       {&Print, print}};
    for (auto [command, on] : states) {
        EnableListCommand(*this, *command, on);
    }
}

// mode_ changes first because SetEditLook reads it and ShowCurrentBank must stop filling the
// boxes. BitBtnOkClick also calls this after saving a new bank, to start the next one.
void TFormYHDFDY::SpeedItemAddClick() {
    mode_ = mdAdd;
    EditYHDM->SetText("");
    EditYHMC->SetText("");
    THBevelSY->SetVisible(false);
    SetEditLook();
    SetCommands(false, false, false, false);
    EditYHDM->SetFocus();
    clean_ = false;
    BitBtnOk->SetDefault(true);
}

// Takes the code from the box, which in browse mode holds the current row's code. The name box is
// unlocked once the bank is known to be unused and still stored, as either may have changed since
// the row was shown.
void TFormYHDFDY::SpeedItemModifyClick() {
    const std::string code = EditYHDM->Text();
    if (Trimmed(code).empty()) return;
    if (IsBankUsed(code)) {
        ShowMessageBox("银行" + code + "已使用，您不能修改。", pmConfirmation);
        return;
    }
    SetCommands(false, false, true, false);
    bool there = false;
    try {
        wages::TProviderPayrollDatabase db = codes::CodesDatabase();
        there = codes::BankExists(db, Company(), code);
    } catch (const base::Exception&) {
        ShowMessageBox(OpenFailed, pmInformation);
        return;
    }
    if (!there) return;
    mode_ = mdModify;
    SetEditLook();
    EditYHMC->SetFocus();
    clean_ = false;
}

void TFormYHDFDY::SpeedItemDeleteClick() {
    const std::string code = EditYHDM->Text();
    if (Trimmed(code).empty()) return;
    if (ShowMessageBox("您确定要删除银行：" + code + "吗？", pmConfirmation, pbYesNo) != vcl::mrYes)
        return;
    if (IsBankUsed(code)) {
        ShowMessageBox("银行：" + code + "已使用，您不能删除。", pmConfirmation);
        return;
    }
    try {
        wages::TProviderPayrollDatabase db = codes::CodesDatabase();
        codes::DeleteBank(db, Company(), code);
    } catch (const base::Exception&) {
        ShowMessageBox("存盘失败，请重试!", pmInformation);
        return;
    }
    // Passing the cancel button skips saving and runs the return to browse mode, which reloads the
    // list without the deleted row and refills the boxes.
    BitBtnOkClick(BitBtnCancel);
}

// Answers true only once the boxes are written to the database. mode_, clean_ and the list are
// left to the callers, BitBtnOkClick and FormCloseQuery.
bool TFormYHDFDY::SaveBank() {
    const std::string code = EditYHDM->Text();
    const std::string name = EditYHMC->Text();
    if (Trimmed(name).empty() || Trimmed(code).empty()) {
        ShowMessageBox(EmptyBank, pmInformation);
        EditYHDM->SetFocus();
        return false;
    }
    wages::TProviderPayrollDatabase db = codes::CodesDatabase();
    std::vector<std::string> stored;
    try {
        stored = codes::BankCodes(db, Company());
    } catch (const base::Exception&) {
        ShowMessageBox(OpenFailed, pmInformation);
        return false;
    }
    // The comparison is exact. With 01 and 02 stored, adding 02 is refused, adding 03 inserts a
    // row and modifying 02 renames it.
    const bool there = std::find(stored.begin(), stored.end(), code) != stored.end();
    if (mode_ == mdAdd && there) {
        ShowMessageBox("银行代码重复，请重新输入。", pmInformation);
        EditYHDM->SetFocus();
        EditYHDM->SelectAll();
        return false;
    }
    try {
        // A bank renamed after another operator deleted it comes back as a new row.
        if (mode_ == mdModify && there)
            codes::RenameBank(db, Company(), code, name);
        else
            codes::InsertBank(db, Company(), code, name);
    } catch (const base::Exception&) {
        ShowMessageBox("存盘失败，请重试。", pmConfirmation);
        return false;
    }
    return true;
}

// Serves both buttons and the end of a deletion: a sender other than BitBtnOk counts as cancel and
// goes straight to the reload.
void TFormYHDFDY::BitBtnOkClick(vcl::TObject* sender) {
    if (sender == BitBtnOk) {
        const bool adding = mode_ == mdAdd;
        if (!SaveBank()) return;
        if (!OpenGrid()) {
            ShowMessageBox(OpenFailed, pmInformation);
            return;
        }
        clean_ = true;
        // After an add the form stays in add mode with emptied boxes, so several banks can be
        // entered in a row until cancel is pressed. A saved rename falls through to the browse
        // path.
        if (adding) {
            BitBtnOk->SetDefault(false);
            SpeedItemAddClick();
            return;
        }
    }
    SetBrowseLook();
    // Must come before the calls below, because ShowCurrentBank fills the boxes in browse mode
    // only.
    mode_ = mdBrowse;
    if (!OpenGrid()) {
        ShowMessageBox(OpenFailed, pmInformation);
        return;
    }
    clean_ = true;
    ShowCurrentBank();
    SetCommands(true, true, true, true);
}

// canClose stays as the caller set it when nothing is unsaved or the answer is no. Otherwise it is
// refused first and granted only at the end, so cancel, a refused name or a failed save keeps the
// window open.
void TFormYHDFDY::FormCloseQuery(bool& canClose) {
    if (clean_) return;
    const vcl::TModalResult answer =
        ShowMessageBox("数据已变化，是否保存此次操作？", pmInformation, pbYesNoCancel);
    if (answer == vcl::mrNo) return;
    canClose = false;
    if (answer != vcl::mrYes) return;
    const std::string name = EditYHMC->Text();
    if (Trimmed(name).empty()) {
        ShowMessageBox(EmptyBank, pmInformation);
        EditYHDM->SetFocus();
        return;
    }
    bool taken = false;
    try {
        wages::TProviderPayrollDatabase db = codes::CodesDatabase();
        for (const std::string& stored : codes::BankNames(db, Company()))
            taken = taken || base::SameText(Trimmed(stored), Trimmed(name));
    } catch (const base::Exception&) {
        ShowMessageBox(OpenFailed, pmInformation);
        return;
    }
    // The locked grid keeps the current row on the bank being modified, so this is its name before
    // the edit.
    const std::string current = ClientDataSetYHDF.IsEmpty()
                                    ? std::string()
                                    : common::FieldText(ClientDataSetYHDF, "yhname");
    // While modifying, the bank's own name is among the stored ones. With A and B stored and A
    // being edited, keeping A sets taken but equals the current name and passes, while changing it
    // to B is refused. When adding, a stored name is refused outright.
    if (taken && (mode_ == mdAdd ||
                  (mode_ == mdModify && !base::SameText(Trimmed(name), Trimmed(current))))) {
        ShowMessageBox("银行名称" + Trimmed(name) + "已经使用，请重新输入。", pmInformation);
        EditYHMC->SetText("");
        EditYHMC->SetFocus();
        return;
    }
    if (!SaveBank()) return;
    clean_ = true;
    canClose = true;
}

// The company and operator texts are set afresh at each call, so they follow the session. The page
// number and date items get no text here.
void TFormYHDFDY::PrintList(bool preview) {
    FormPrint1->SetGrid(DBGridYHDF);
    FormPrint1->OtherItems().Items(0).Text = "银行信息一览表";
    FormPrint1->OtherItems().Items(2).Text = "单位:" + Session().gvHSDWMC;
    FormPrint1->OtherItems().Items(3).Text = "打印人:" + Session().gvCZY.Name;
    FormPrint1->PreparePrint();
    if (preview)
        FormPrint1->Preview();
    else
        FormPrint1->Print();
}

// The caption constant is also the key for finding a window already open, so the form must keep it
// as its caption. A new window frees itself on closing, so the pointer is not kept.
void RegisterBankOpener() {
    RegisterOpener("OpenBanks", [] {
        if (!HasAnyRight({EditRight, ViewRight}, "对不起,您没有编辑银行信息的权限!")) return;
        if (common::BringChildForward(WindowCaption)) return;
        auto* form = new TFormYHDFDY(common::ChildOwner());
        form->Show();
    });
}

}  // namespace paydesk
