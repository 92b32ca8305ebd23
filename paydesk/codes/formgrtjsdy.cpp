/*
 * An MDI window for the company's income tax levels and the two deduction amounts js and fjf. It
 * starts in browse mode; Modify unlocks the grid, and posting the row drives the save: BeforePost
 * stores the result of CheckTaxLevel in valid_, and AfterPost writes through SaveLevel if the
 * check passed. BackToBrowse then rereads the grid and resets the state. Add and Delete bypass the
 * grid and write to the database at once. The flags mode_, clean_, valid_, saveRequested_ and
 * deductionsChanged_ carry the state between these steps.
 */
#include "paydesk/codes/formgrtjsdy.h"

#include <cstdlib>
#include <optional>
#include <tuple>
#include <vector>

#include "common/controls/toolbarsize.h"
#include "common/desk/deskhost.h"
#include "common/session/datamodulepubvexo.h"
#include "paydesk/codes/listcommands.h"
#include "paydesk/codes/codesdatabase.h"
#include "paydesk/codestables/taxlevels.h"
#include "paydesk/session/datamoduleclient.h"
#include "paydesk/session/openers.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "paydesk/wages/payrolldatabase.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/place.h"

namespace paydesk {

namespace {

using namespace listcommands;

// Also the key by which the opener finds a window that is already open.
constexpr const char* WindowCaption = "个人所得税税率设置";
constexpr const char* OpenFailed = "打开数据库时失败，请重试！";
constexpr const char* ReadFailed = "打开数据库时失败，请重试";
constexpr const char* SaveFailed = "存盘失败，请重试。";
constexpr int EditRight = 12;
constexpr int ViewRight = 13;

const std::string& Company() {
    return Session().gvGSDM;
}

using codes::TTaxLevel;
using codes::WholeAmount;

// Reads the levels afresh from the database, so checks and writes don't rest on what the grid was
// loaded with. A failed read throws; the command or check that needed the levels catches it and
// shows ReadFailed.
std::vector<TTaxLevel> ReadLevels() {
    wages::TProviderPayrollDatabase db = codes::CodesDatabase();
    return codes::ReadTaxLevels(db, Company());
}

// A write's refusal shown; false when there was one.
bool Written(const std::string& refusal) {
    if (refusal.empty()) return true;
    // The refusal text itself isn't shown; the operator sees the same message whatever the cause.
    ShowMessageBox(SaveFailed, pmInformation);
    return false;
}


}  // namespace

TFormGRTJSDY::TFormGRTJSDY(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormGRTJSDY");
    SetCaption(WindowCaption);
    SetFormStyle(vcl::fsMDIChild);
    SetHelpContext(10050);
    SetBounds(0, 0, 640, 460);
    OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
        ClientDataSetTJSSZ.Close();
        EndOperationLog(logNumber_);
        action = vcl::caFree;
    };
    OnCloseQuery = [this](vcl::TObject*, bool& canClose) { FormCloseQuery(canClose); };
    common::BindToProvider(ClientDataSetTJSSZ,
                           TDataModuleClient::Instance().ClientDataSet1.RemoteServer(),
                           "ProviderStaticFume");
    source_.SetDataSet(&ClientDataSetTJSSZ);
    // The check doesn't stop the post, it just records its result. The row is posted to the
    // client's copy either way, and AfterPost decides by valid_ whether the database is written.
    ClientDataSetTJSSZ.BeforePost = [this](data::TDataSet*) { valid_ = CheckTaxLevel(); };
    ClientDataSetTJSSZ.AfterPost = [this](data::TDataSet*) { AfterPost(); };
    BuildCommands();

    LabelTitle = NewListTitle(this, "个人所得税税率一览表");
    DBGridTJSSZ = new common::TTHDBGrid(this);
    DBGridTJSSZ->SetName("DBGridTJSSZ");
    DBGridTJSSZ->SetParent(this);
    DBGridTJSSZ->SetBounds(8, 84, 616, 290);
    DBGridTJSSZ->SetDataSource(&source_);
    DBGridTJSSZ->SetPopupMenu(PopupMenu1);
    // The level number and the lower limit can't be typed. The three editable columns, sx, sl and
    // kcs, are the ones SaveLevel takes from the row as new values.
    for (auto [field, title, width, readOnly] :
         {std::tuple{"jc", "级次", 60, true}, std::tuple{"xx", "应纳税所得额下限", 140, true},
          std::tuple{"sx", "应纳税所得额上限", 140, false}, std::tuple{"sl", "税率(%)", 110, false},
          std::tuple{"kcs", "速算扣除数", 120, false}}) {
        common::TColumn* column = DBGridTJSSZ->Columns().Add();
        column->SetFieldName(field);
        column->Title().SetCaption(title);
        column->SetWidth(width);
        column->SetReadOnly(readOnly);
    }
    vcl::Place<vcl::TLabel>(this, this, "LabelJS", 16, 390, 50, 20, "基  数");
    RxSpinEditJS = vcl::Place<vcl::TSpinEdit>(this, this, "RxSpinEditJS", 70, 386, 110, 24);
    vcl::Place<vcl::TLabel>(this, this, "LabelFJF", 216, 390, 50, 20, "附加费");
    RxSpinEditFJF = vcl::Place<vcl::TSpinEdit>(this, this, "RxSpinEditFJF", 270, 386, 110, 24);
    for (vcl::TSpinEdit* spin : {RxSpinEditJS, RxSpinEditFJF})
        spin->OnChange = [this](vcl::TObject*) {
            // FillDeductions and CheckTaxLevel fill these boxes with filling_ on. Without the test
            // their own writes would count as changes by the operator.
            if (!filling_) deductionsChanged_ = true;
        };

    FormPrint1 = new common::TFormPrint(this);
    FormPrint1->SetName("FormPrint1");
    // PrintList addresses these items by position: 0 title, 2 company, 3 operator, 5 and 6 the two
    // deduction texts. A new order here has to be followed there.
    for (common::TPDataType kind : {common::ptTitle, common::ptPageNumber, common::ptCompany,
                                    common::ptPrintMan, common::ptDate, common::ptNormal,
                                    common::ptNormal})
        FormPrint1->OtherItems().Add().DataType = kind;
    ExpandPrint21 = new common::TExpandPrint2(this);
    ExpandPrint21->SetName("ExpandPrint21");
    ExpandPrint21->ASprint = FormPrint1;

    if (!OpenGrid()) {
        ShowMessageBox(OpenFailed, pmInformation);
        Release();
        return;
    }
    clean_ = true;
    mode_ = mdBrowse;
    // Looks up buttons and menu items by name, so BuildCommands has to have run before.
    SetReadOnly(true);
    SetCommands(mdBrowse);
    FillDeductions();
    // The log entry begins after the grid has opened, so a failed opening starts none. OnClose
    // ends it by this number.
    logNumber_ = BeginOperationLog("个人所得税设置");
    LabelTitle->SetLeft((ClientWidth() - LabelTitle->Width()) / 2);
    DoCreate();
}

void TFormGRTJSDY::BuildCommands() {
    SpeedBarGRTJSDY = common::NewSpeedBar(this, "SpeedBarGRTJSDY");
    MainMenu1 = new vcl::TMainMenu(this);
    MainMenu1->SetName("MainMenu1");
    PopupMenu1 = new vcl::TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    vcl::TMenuItem* file = vcl::NewMenuItem(this, MainMenu1->Items(), "NFile", "文件(&F)", nullptr);
    vcl::TMenuItem* run = vcl::NewMenuItem(this, MainMenu1->Items(), "NRun", "执行(&R)", nullptr);
    const auto add = [this] { SpeedItemAddClick(); };
    const auto del = [this] { SpeedItemDeleteClick(); };
    const auto modify = [this] { SpeedItemModifyClick(); };
    const auto save = [this] { SpeedItemSaveClick(); };
    const auto cancel = [this] { SpeedItemCancelClick(); };
    const auto exit = [this] { Close(); };
    // The menu's preview and print go through the print setup first and do nothing if it returns
    // false; the speed buttons call PrintList directly.
    vcl::NewMenuItem(this, file, "NPreview", "打印预览(&R)", [this] {
        if (FormPrint1->PrintSetup()) PrintList(0);
    });
    vcl::NewMenuItem(this, file, "NPrint", "打印(&P)", [this] {
        if (FormPrint1->PrintSetup()) PrintList(1);
    });
    vcl::NewMenuItem(this, file, "NOutput", "数据输出", [this] { PrintList(2); });
    vcl::NewMenuItem(this, file, "NSave", "保存(&S)", save);
    vcl::NewMenuItem(this, file, "NExit", "退出(&X)", exit);
    vcl::NewMenuItem(this, run, "NAdd", "增加信息(&A)", add);
    vcl::NewMenuItem(this, run, "NDelete", "删除信息(&D)", del);
    vcl::NewMenuItem(this, run, "NModify", "修改信息(&E)", modify);
    vcl::NewMenuItem(this, run, "NCancel", "取消操作(&C)", cancel);
    vcl::NewMenuItem(this, run, "NSaveInfo", "保存信息(&S)", save);
    vcl::NewMenuItem(this, PopupMenu1->Items(), "PAdd", "增加信息", add);
    vcl::NewMenuItem(this, PopupMenu1->Items(), "PDelete", "删除信息", del);
    vcl::NewMenuItem(this, PopupMenu1->Items(), "PModify", "修改信息", modify);
    SetMenu(MainMenu1);
    vcl::AddSpeedButtons(
        *SpeedBarGRTJSDY,
        {
            {"文件", "SpeedItemPreview", "预览", [this] { PrintList(0); }},
            {"文件", "SpeedItemPrint", "打印", [this] { PrintList(1); }},
            {"执行", "SpeedItemAdd", "增加", add},
            {"执行", "SpeedItemDelete", "删除", del},
            {"执行", "SpeedItemModify", "修改", modify},
            {"执行", "SpeedItemCancel", "取消", cancel},
            {"执行", "SpeedItemSave", "保存", save},
            {"帮助", "SpeedItemHelp", "帮助", [] { vcl::Application->HelpContext(10050); }},
            {"帮助", "SpeedItemExit", "退出", exit},
        });
}

// The names passed by SetReadOnly have to match those given in BuildCommands.
vcl::TSpeedItem& TFormGRTJSDY::SpeedItem(const std::string& name) const {
    return vcl::RequireTyped<vcl::TSpeedItem>(*this, name);
}

vcl::TMenuItem& TFormGRTJSDY::MenuItem(const std::string& name) const {
    return vcl::RequireTyped<vcl::TMenuItem>(*this, name);
}

bool TFormGRTJSDY::OpenGrid() {
    try {
        TDataModuleClient::Select(ClientDataSetTJSSZ, codes::TaxLevelListSelect(Company()));
        return true;
    } catch (const base::Exception&) {
        // Closed on failure, so the later tests of Active() treat the list as having no data.
        ClientDataSetTJSSZ.Close();
        return false;
    }
}

bool TFormGRTJSDY::Reload() {
    if (OpenGrid()) return true;
    ShowMessageBox(OpenFailed, pmInformation);
    return false;
}

// The deductions are stored in the level rows and taken here from the first one, which also moves
// the cursor there. Without rows, or with an empty field, the box shows 0.
void TFormGRTJSDY::FillDeductions() {
    filling_ = true;
    const bool rows = ClientDataSetTJSSZ.Active() && !ClientDataSetTJSSZ.IsEmpty();
    if (rows) ClientDataSetTJSSZ.First();
    const std::string js = rows ? common::FieldText(ClientDataSetTJSSZ, "js") : std::string();
    const std::string fjf = rows ? common::FieldText(ClientDataSetTJSSZ, "fjf") : std::string();
    RxSpinEditJS->SetText(js.empty() ? "0" : js);
    RxSpinEditFJF->SetText(fjf.empty() ? "0" : fjf);
    filling_ = false;
    // The boxes now match what was read, so a later save leaves the deductions out until the
    // operator changes one.
    deductionsChanged_ = false;
}

// Save and Cancel are enabled exactly when the grid and the deduction boxes accept input.
void TFormGRTJSDY::SetReadOnly(bool readOnly) {
    SpeedItem("SpeedItemSave").SetEnabled(!readOnly);
    SpeedItem("SpeedItemCancel").SetEnabled(!readOnly);
    MenuItem("NSave").SetEnabled(!readOnly);
    MenuItem("NSaveInfo").SetEnabled(!readOnly);
    MenuItem("NCancel").SetEnabled(!readOnly);
    DBGridTJSSZ->SetReadOnly(readOnly);
    RxSpinEditJS->SetEnabled(!readOnly);
    RxSpinEditFJF->SetEnabled(!readOnly);
}

void TFormGRTJSDY::SetCommands(TMode set) {
    // Without the edit right Add, Delete and Modify stay off in all modes, and Modify is the way
    // to a writable grid.
    const bool editable = Session().Right(EditRight);
    // Add is off during a modification because it ends in BackToBrowse, which would drop the open
    // edit.
    const std::pair<const TListCommand*, bool> states[] = {
        {&Add, editable && set != mdModify},
        {&Delete, editable && set == mdBrowse},
        {&Modify, editable && set != mdAdd},
        {&Preview, set == mdBrowse},
        {&Print, set == mdBrowse}};
    for (auto [command, on] : states) {
        EnableListCommand(*this, *command, on);
    }
}

int TFormGRTJSDY::HighestTaxLevel() {
    const std::vector<TTaxLevel> levels = ReadLevels();
    // Takes the last entry as the highest, which needs the levels in ascending jc. An empty table
    // gives 0.
    return levels.empty() ? 0 : levels.back().jc;
}

// The common end of adding, saving and cancelling. The reload comes first because FillDeductions
// reads the reloaded rows; edits not yet written are lost here.
void TFormGRTJSDY::BackToBrowse() {
    Reload();
    FillDeductions();
    clean_ = true;
    mode_ = mdBrowse;
    saveRequested_ = false;
    SetReadOnly(true);
    SetCommands(mdBrowse);
}

// Add mode lasts just for this call: the level is written at once and the window returns to
// browse, where Modify can set its values. The reload shows what is stored whether or not the
// write was refused.
void TFormGRTJSDY::SpeedItemAddClick() {
    mode_ = mdAdd;
    SetCommands(mdAdd);
    std::vector<TTaxLevel> levels;
    try {
        levels = ReadLevels();
    } catch (const base::Exception&) {
        ShowMessageBox(ReadFailed, pmInformation);
        mode_ = mdBrowse;
        SetCommands(mdBrowse);
        return;
    }
    // The new level starts with the rate and deduction of the one below it, so no income
    // comes to be taxed at 0 before the operator gives the level its own.
    wages::TProviderPayrollDatabase db = codes::CodesDatabase();
    Written(codes::AppendTaxLevel(db, Company(), levels));
    BackToBrowse();
}

// Removes the last level whichever row is selected, so no gap opens in jc and CheckTaxLevel can
// look up the neighbours at jc - 1 and jc + 1.
void TFormGRTJSDY::SpeedItemDeleteClick() {
    if (!ClientDataSetTJSSZ.Active() || ClientDataSetTJSSZ.RecordCount() <= 1) {
        ShowMessageBox("税率只有一级不能删除！", pmInformation);
        return;
    }
    if (ShowMessageBox("确定要删除最末一级税率吗？", pmInformation, pbOKCancel) != vcl::mrOk)
        return;
    clean_ = true;
    int highest = 0;
    try {
        // Asked from the database, because the grid may be older than the table.
        highest = HighestTaxLevel();
    } catch (const base::Exception&) {
        ShowMessageBox(ReadFailed, pmInformation);
        return;
    }
    wages::TProviderPayrollDatabase db = codes::CodesDatabase();
    Written(codes::DeleteHighestTaxLevel(db, Company(), highest));
    Reload();
}

void TFormGRTJSDY::SpeedItemModifyClick() {
    // Cleared on entering the mode, not on the first keystroke, so closing asks about saving even
    // when nothing was typed.
    clean_ = false;
    mode_ = mdModify;
    SetReadOnly(false);
    SetCommands(mdModify);
}

void TFormGRTJSDY::SpeedItemSaveClick() {
    // Tells AfterPost that the operator has already decided. A post caused by the grid, such as
    // leaving the row, comes without this flag and gets the question.
    saveRequested_ = true;
    if (!ClientDataSetTJSSZ.Active() || ClientDataSetTJSSZ.IsEmpty()) return;
    try {
        // Changing just the deductions leaves the row in browse state with nothing to post. Edit
        // makes the post and its two handlers run.
        if (ClientDataSetTJSSZ.State() == data::dsBrowse) ClientDataSetTJSSZ.Edit();
        ClientDataSetTJSSZ.Post();
    } catch (const base::Exception&) {
        ShowMessageBox("该级的应纳税上限长度不能大于10位，请重新输入。", pmInformation);
    }
}

void TFormGRTJSDY::SpeedItemCancelClick() {
    if (ClientDataSetTJSSZ.Active() && ClientDataSetTJSSZ.State() != data::dsBrowse)
        ClientDataSetTJSSZ.Cancel();
    BackToBrowse();
}

// Tests the row being posted against fixed limits and its neighbours and stops at the first broken
// rule. Many rules also put an acceptable value in place, but the result is still false, so the
// operator sees the new value and has to save again.
bool TFormGRTJSDY::CheckTaxLevel() {
    data::TClientDataSet& row = ClientDataSetTJSSZ;
    const auto fail = [](const char* message) {
        ShowMessageBox(message, pmInformation);
        return false;
    };
    if (WholeAmount(RxSpinEditJS->Text()) < 0) {
        // filling_ keeps this restore from being recorded as a change by the operator.
        filling_ = true;
        RxSpinEditJS->SetText(common::FieldText(row, "js"));
        filling_ = false;
        RxSpinEditJS->SetFocus();
        return fail("基数不能小于零，请重新输入。");
    }
    if (WholeAmount(RxSpinEditFJF->Text()) < 0) {
        filling_ = true;
        RxSpinEditFJF->SetText(common::FieldText(row, "fjf"));
        filling_ = false;
        RxSpinEditFJF->SetFocus();
        return fail("附加费不能小于零，请重新输入。");
    }
    if (mode_ == mdAdd) return false;
    const int jc = row.FieldByName("jc").AsInteger();
    const long long xx = WholeAmount(common::FieldText(row, "xx"));
    const std::string sxText = common::FieldText(row, "sx");
    const long long sx = WholeAmount(sxText);
    const double sl = row.FieldByName("sl").AsFloat();
    const double kcs = row.FieldByName("kcs").AsFloat();
    // The limit has to fit a signed 32-bit integer. It is held in 64 bits so that a larger entry
    // can be noticed here.
    if (sx > 2147483647LL || sx < -2147483647LL)
        return fail("该级的应纳税上限长度不能大于10位，请重新输入。");
    if (kcs < 0) {
        row.FieldByName("kcs").SetAsFloat(0);
        return fail("速算扣除数不能小于零，请重新输入。");
    }
    // An empty sx is a level without an upper limit and skips the test. With xx 5000 and sx 4000,
    // sx becomes 5001, the smallest value this rule accepts.
    if (!sxText.empty() && xx >= sx) {
        row.FieldByName("sx").SetAsString(std::to_string(xx + 1));
        return fail("下限不能大于上限。");
    }
    std::vector<TTaxLevel> levels;
    try {
        levels = ReadLevels();
    } catch (const base::Exception&) {
        return fail(ReadFailed);
    }
    if (const TTaxLevel* next = codes::FindTaxLevel(levels, jc + 1)) {
        // A missing or zero value in the neighbour isn't compared. If the next level runs from
        // 5000 to 8000 and 9000 is entered, 8000 < 9000 holds and sx goes back to 5000, where that
        // level begins.
        if (next->sx && *next->sx != 0 && *next->sx < sx) {
            row.FieldByName("sx").SetAsString(std::to_string(next->xx));
            return fail("该项的上限不能大于下一项的上限。");
        }
        // Rates may not fall from one level to the next: 25 entered below a level at 20 becomes
        // 20. Equal rates pass.
        if (next->sl != 0 && next->sl < sl) {
            row.FieldByName("sl").SetAsFloat(next->sl);
            return fail("该级的税率不能大于下一级的税率，请重新输入。");
        }
        if (next->kcs != 0 && next->kcs < kcs) {
            row.FieldByName("kcs").SetAsFloat(next->kcs);
            return fail("该级的速算扣除数不能大于下一级的速算扣除数，请重新输入。");
        }
    }
    // The same order seen from the other side; level 1 has no prior level. With 10 at the prior
    // level, an entered 5 is raised to 10.
    if (const TTaxLevel* prior = jc > 1 ? codes::FindTaxLevel(levels, jc - 1) : nullptr) {
        if (prior->sl != 0 && prior->sl > sl) {
            row.FieldByName("sl").SetAsFloat(prior->sl);
            return fail("该级的税率不能大于下一级的税率，请重新输入。");
        }
        if (prior->kcs != 0 && prior->kcs > kcs) {
            row.FieldByName("kcs").SetAsFloat(prior->kcs);
            return fail("该级的速算扣除数不能大于下一级的速算扣除数，请重新输入。");
        }
    }
    // Comes last, so a neighbour's value wins: 120 below a level at 45 was already cut to 45,
    // while 120 at the top level gets here and becomes 0.
    if (sl < 0 || sl > 100) {
        row.FieldByName("sl").SetAsFloat(0);
        return fail("税率不能小于零或大于100，请重新输入。");
    }
    return true;
}

bool TFormGRTJSDY::SaveLevel() {
    data::TClientDataSet& row = ClientDataSetTJSSZ;
    const int jc = row.FieldByName("jc").AsInteger();
    const std::string sxText = common::FieldText(row, "sx");
    // Empty text stays an empty optional, which keeps an open upper limit distinct from a limit of
    // 0.
    std::optional<long long> sx;
    if (!sxText.empty()) sx = WholeAmount(sxText);
    std::vector<TTaxLevel> levels;
    try {
        levels = ReadLevels();
    } catch (const base::Exception&) {
        ShowMessageBox(ReadFailed, pmInformation);
        return false;
    }
    codes::TTaxLevelEdit edit{jc, sx, row.FieldByName("sl").AsFloat(), row.FieldByName("kcs").AsFloat(), {}};
    // The deductions go along only if the operator changed a box; otherwise edit.deductions stays
    // empty.
    if (deductionsChanged_)
        edit.deductions = {WholeAmount(RxSpinEditJS->Text()), WholeAmount(RxSpinEditFJF->Text())};
    wages::TProviderPayrollDatabase db = codes::CodesDatabase();
    return Written(codes::SaveTaxLevel(db, Company(), levels, edit));
}

void TFormGRTJSDY::AfterPost() {
    if (mode_ != mdModify) return;
    if (!valid_) return;  // stays in modify with the corrected values on screen, unwritten
    bool save = saveRequested_;
    if (!save)
        save = ShowMessageBox("数据改变，是否保存？", pmInformation, pbOKCancel) == vcl::mrOk;
    // Declined, nothing is written: the row's edit and the deductions are dropped.
    if (save) SaveLevel();
    // Also runs after a refused write, so the grid shows the stored values again.
    BackToBrowse();
}

void TFormGRTJSDY::FormCloseQuery(bool& canClose) {
    if (clean_) return;
    const vcl::TModalResult answer =
        ShowMessageBox("是否保存本次操作。", pmInformation, pbYesNoCancel);
    if (answer == vcl::mrNo) return;
    // Refused up front, so Cancel keeps the window open. After Yes the save runs right here
    // through the post and its handlers, and a level that CheckTaxLevel rejects holds the window.
    canClose = false;
    if (answer != vcl::mrYes) return;
    SpeedItemSaveClick();
    canClose = valid_;
}

// how is 0 for preview, 1 for printing and 2 for data output.
void TFormGRTJSDY::PrintList(int how) {
    FormPrint1->SetGrid(DBGridTJSSZ);
    // Both values leave room above the grid for the deduction texts at Top 60.
    FormPrint1->GridTop = how == 2 ? 120 : 80;
    common::TOtherItems& items = FormPrint1->OtherItems();
    items.Items(0).Text = "个人所得税税率一览表";
    items.Items(2).Text = "单位:" + Session().gvHSDWMC;
    items.Items(3).Text = "打印人:" + Session().gvCZY.Name;
    items.Items(5).Text = "基数:" + RxSpinEditJS->Text();
    items.Items(5).Left = 0;
    items.Items(5).Top = 60;
    items.Items(6).Text = "附加费:" + RxSpinEditFJF->Text();
    items.Items(6).Left = 200;
    items.Items(6).Top = 60;
    if (how == 2) {
        // ExpandPrint21 works from FormPrint1, so the grid and texts set above have to be in place
        // by now.
        ExpandPrint21->Execute();
        return;
    }
    FormPrint1->PreparePrint();
    if (how == 0)
        FormPrint1->Preview();
    else
        FormPrint1->Print();
}

void RegisterTaxRateOpener() {
    RegisterOpener("OpenTaxRateTable", [] {
        // Either right opens the window; SetCommands then looks at the edit right to decide which
        // commands work.
        if (!HasAnyRight({EditRight, ViewRight}, "对不起,您没有编辑个人所调税设置的权限!"))
            return;
        if (common::BringChildForward(WindowCaption)) return;
        auto* form = new TFormGRTJSDY(common::ChildOwner());
        form->Show();
    });
}

}  // namespace paydesk
