/*
 * Shows the wage items of the session's company and category in a grid and lets an operator add,
 * change or delete them through a side panel. ClientDataSetGZXMAdd feeds the grid with display
 * texts, while ClientDataSetJLGZXM is read again for raw rows before an item is changed, deleted
 * or checked for a duplicate name. mode_ decides what the panel allows and which path SaveWageItem
 * takes. busy_ holds back the refresh on row moves, showing_ marks values set by code, and clean_
 * decides whether closing asks to save. Saving, cancelling and deleting pass through
 * BitBtnOkClick, which reloads the list.
 */
#include "paydesk/codes/formjlgzxm.h"

#include <cmath>
#include <tuple>

#include "common/controls/toolbarsize.h"
#include "common/desk/deskhost.h"
#include "common/session/datamodulepubvexo.h"
#include "paydesk/codes/listcommands.h"
#include "paydesk/codes/codesdatabase.h"
#include "paydesk/codes/wageitems.h"
#include "paydesk/codestables/wageitemrows.h"
#include "paydesk/session/datamoduleclient.h"
#include "paydesk/session/openers.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "paydesk/session/rights.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/place.h"

namespace paydesk {

namespace {

using namespace listcommands;

// Serves both as the window's caption and as the key by which RegisterWageItemOpener finds an open
// window. If the form set another caption, the opener would no longer find it and would create a
// second window.
constexpr const char* WindowCaption = "工资项目设置";
constexpr const char* OpenFailed = "打开数据库时失败，请重试！";
constexpr const char* SaveFailed = "存盘失败，请重试！";
// Either right opens the window, but only this one enables adding, deleting and modifying.
constexpr int EditRight = 14;
constexpr int ViewRight = 15;

using base::Trimmed;

// Read from the session at each call rather than kept in the form, so a statement uses whatever
// company the session holds at that moment. Category works the same way.
const std::string& Company() {
    return Session().gvGSDM;
}

const std::string& Category() {
    return Session().gvLBDM;
}

// These two items belong to the category's rounding setting gvKLBZ. They can't be modified here,
// and they can be deleted only while that setting is off.
bool IsRoundingItem(const std::string& name) {
    return name == "存零" || name == "补零";
}

// Pairs a toolbar button with its menu entry by the component names given in BuildCommands, so
// both are switched together. A name changed there must be changed here too. The last member is
// null, and the popup menu has no move entries.
constexpr TListCommand MoveFirst{"SpeedItemFirst", "NFirst", nullptr};
constexpr TListCommand MovePrior{"SpeedItemPrior", "NPrior", nullptr};
constexpr TListCommand MoveNext{"SpeedItemNext", "NNext", nullptr};
constexpr TListCommand MoveLast{"SpeedItemLast", "NLast", nullptr};


}  // namespace

// Builds the commands, grid and panel first, because loading the list ends in methods that use
// them: SetLook touches the panel, SetCommands finds the commands by name, and RefreshItemRowState
// needs both. The commands also come before the grid, which takes PopupMenu1.
TFormJLGZXM::TFormJLGZXM(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormJLGZXM");
    SetCaption(WindowCaption);
    SetFormStyle(vcl::fsMDIChild);
    SetHelpContext(10030);
    SetBounds(0, 0, 760, 500);
    // The form is created with new and not kept by the opener, so caFree is what destroys it on
    // closing. An MDI child would otherwise only be minimized. Both datasets are closed and the
    // log entry begun in the constructor is ended first.
    OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
        ClientDataSetGZXMAdd.Close();
        ClientDataSetJLGZXM.Close();
        EndOperationLog(logNumber_);
        action = vcl::caFree;
    };
    OnCloseQuery = [this](vcl::TObject*, bool& canClose) { FormCloseQuery(canClose); };

    data::TCustomRemoteServer* server = TDataModuleClient::Instance().ClientDataSet1.RemoteServer();
    common::BindToProvider(ClientDataSetGZXMAdd, server, "ProviderStaticDosk");
    common::BindToProvider(ClientDataSetJLGZXM, server, "ProviderStaticFume");
    source_.SetDataSet(&ClientDataSetGZXMAdd);
    // Each move to another row refills the panel and asks the server whether the item's column
    // holds data. busy_ suppresses this while rows are loaded, printed or edited; otherwise a
    // scroll could overwrite what the operator is typing.
    ClientDataSetGZXMAdd.AfterScroll = [this](data::TDataSet*) {
        if (!busy_) RefreshItemRowState();
    };
    BuildCommands();

    LabelTitle = NewListTitle(this, "工资项目一览表");
    DBGridJLGZXM = new common::TTHDBGrid(this);
    DBGridJLGZXM->SetName("DBGridJLGZXM");
    DBGridJLGZXM->SetParent(this);
    DBGridJLGZXM->SetBounds(8, 84, 470, 380);
    DBGridJLGZXM->SetDataSource(&source_);
    DBGridJLGZXM->SetReadOnly(true);
    DBGridJLGZXM->SetPopupMenu(PopupMenu1);
    // The field names must match the columns of codes::WageItemListSelect. That select delivers gd
    // and jcx as words, such as 固定项 and 继承项, and RefreshItemRowState and ShowRow compare against
    // those words.
    for (auto [field, title, width] :
         {std::tuple{"name", "项目名称", 110}, std::tuple{"FieldType", "项目类型", 64},
          std::tuple{"FieldLen", "项目长度", 62}, std::tuple{"FieldDec", "小数位数", 62},
          std::tuple{"gd", "项目性质", 62}, std::tuple{"jcx", "继承项", 66}}) {
        common::TColumn* column = DBGridJLGZXM->Columns().Add();
        column->SetFieldName(field);
        column->Title().SetCaption(title);
        column->SetWidth(width);
    }
    BuildEditPanel();

    FormPrint1 = new common::TFormPrint(this);
    FormPrint1->SetName("FormPrint1");
    FormPrint1->GridTop = 60;
    // The order matters, because PrintList addresses these by index: 0 is the title, 2 the company
    // and 3 the person printing. Inserting a kind in between would put the texts in the wrong
    // places.
    for (common::TPDataType kind : {common::ptTitle, common::ptPageNumber, common::ptCompany,
                                    common::ptPrintMan, common::ptDate})
        FormPrint1->OtherItems().Add().DataType = kind;

    // Opening changes no row: the items are shown as they are stored.
    busy_ = true;
    const bool loaded = LoadWageItems();
    busy_ = false;
    if (!loaded) ShowMessageBox(OpenFailed, pmInformation);
    mode_ = mdBrowse;
    clean_ = true;
    SetLook(mdBrowse);
    // Must come before RefreshItemRowState. It enables delete and modify by right alone, and the
    // refresh then narrows them to what the current row permits.
    SetCommands(true);
    if (loaded) {
        ClientDataSetGZXMAdd.First();
        RefreshItemRowState();
    }
    // The number returned is kept so that OnClose can end the same log entry.
    logNumber_ = BeginOperationLog("建立工资项目");
    FillStandardItemList();
    LabelTitle->SetLeft((ClientWidth() - LabelTitle->Width()) / 2);
    DoCreate();
}

// The component names given here are looked up again by SpeedItem, MenuItem and the list commands,
// so they are more than labels. The lambdas shared by menu, popup and toolbar make the three
// routes behave alike.
void TFormJLGZXM::BuildCommands() {
    SpeedBarGZXM = common::NewSpeedBar(this, "SpeedBarGZXM");
    MainMenu1 = new vcl::TMainMenu(this);
    MainMenu1->SetName("MainMenu1");
    PopupMenu1 = new vcl::TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    // Makes one handler per direction: 0 first, 1 prior, 2 next, 3 last. The handler only moves
    // the cursor; the AfterScroll event then updates the panel and the commands.
    const auto move = [this](int how) {
        return [this, how] {
            if (how == 0) ClientDataSetGZXMAdd.First();
            if (how == 1) ClientDataSetGZXMAdd.Prior();
            if (how == 2) ClientDataSetGZXMAdd.Next();
            if (how == 3) ClientDataSetGZXMAdd.Last();
        };
    };
    vcl::TMenuItem* file = vcl::NewMenuItem(this, MainMenu1->Items(), "NFile", "文件(&F)", nullptr);
    vcl::TMenuItem* run = vcl::NewMenuItem(this, MainMenu1->Items(), "NRun", "执行(&R)", nullptr);
    const auto add = [this] { SpeedItemAddClick(); };
    const auto del = [this] { SpeedItemDeleteClick(); };
    const auto modify = [this] { SpeedItemModifyClick(); };
    const auto exit = [this] { Close(); };
    // The menu entries ask for the print setup first and stop when it is declined. The toolbar
    // buttons print or preview straight away with the present settings.
    vcl::NewMenuItem(this, file, "NPreview", "打印预览(&R)", [this] {
        if (FormPrint1->PrintSetup()) PrintList(true);
    });
    vcl::NewMenuItem(this, file, "NPrint", "打印(&P)", [this] {
        if (FormPrint1->PrintSetup()) PrintList(false);
    });
    vcl::NewMenuItem(this, file, "NExit", "退出(&X)", exit);
    vcl::NewMenuItem(this, run, "NAdd", "增加项目(&A)", add);
    vcl::NewMenuItem(this, run, "NDelete", "删除项目(&D)", del);
    vcl::NewMenuItem(this, run, "NModify", "修改项目(&E)", modify);
    vcl::NewMenuItem(this, run, "NFirst", "首行(&F)", move(0));
    vcl::NewMenuItem(this, run, "NPrior", "上行(&P)", move(1));
    vcl::NewMenuItem(this, run, "NNext", "下行(&N)", move(2));
    vcl::NewMenuItem(this, run, "NLast", "末行(&L)", move(3));
    vcl::NewMenuItem(this, PopupMenu1->Items(), "PAdd", "增加项目", add);
    vcl::NewMenuItem(this, PopupMenu1->Items(), "PDelete", "删除项目", del);
    vcl::NewMenuItem(this, PopupMenu1->Items(), "PModify", "修改项目", modify);
    SetMenu(MainMenu1);
    vcl::AddSpeedButtons(
        *SpeedBarGZXM,
        {
            {"文件", "SpeedItemPreview", "预览", [this] { PrintList(true); }},
            {"文件", "SpeedItemPrint", "打印", [this] { PrintList(false); }},
            {"执行", "SpeedItemAdd", "增加", add},
            {"执行", "SpeedItemDelete", "删除", del},
            {"执行", "SpeedItemModify", "修改", modify},
            {"移动", "SpeedItemFirst", "首行", move(0)},
            {"移动", "SpeedItemPrior", "上行", move(1)},
            {"移动", "SpeedItemNext", "下行", move(2)},
            {"移动", "SpeedItemLast", "末行", move(3)},
            {"帮助", "SpeedItemHelp", "帮助", [] { vcl::Application->HelpContext(10030); }},
            {"帮助", "SpeedItemExit", "退出", exit},
        });
}

void TFormJLGZXM::BuildEditPanel() {
    GroupBoxEdit = vcl::Place<vcl::TGroupBox>(this, this, "GroupBoxEdit", 488, 84, 262, 340,
                                              "工资项目");
    vcl::Place<vcl::TLabel>(this, GroupBoxEdit, "LabelXMMC", 10, 26, 60, 18, "项目名称");
    EditXMMC = vcl::Place<vcl::TEdit>(this, GroupBoxEdit, "EditXMMC", 76, 22, 170, 24);
    EditXMMC->SetMaxLength(20);
    // Lies on exactly the same rectangle as EditXMMC. SetLook shows one or the other: the list for
    // a standard item, the edit field otherwise.
    ComboBoxXMMC = vcl::Place<vcl::TComboBox>(this, GroupBoxEdit, "ComboBoxXMMC", 76, 22, 170, 24);
    ComboBoxXMMC->SetStyle(vcl::csDropDownList);
    ComboBoxXMMC->SetVisible(false);
    ComboBoxXMMC->OnClick = [this](vcl::TObject*) { StandardItemChosen(); };
    // With no standard item left to offer, the operator is told so and the click on RadioButtonBDX
    // runs its handler, which switches the entry to a custom item.
    ComboBoxXMMC->OnEnter = [this](vcl::TObject*) {
        if (ComboBoxXMMC->Items().Count() > 0) return;
        ShowMessageBox("系统预置的固定项已全部增加，您只能填加自定义项", pmConfirmation);
        RadioButtonBDX->Click();
    };
    // Filling the field while browsing must not count as an edit, hence the test of mode_. This
    // handler doesn't look at showing_, so mode_ has to be back at mdBrowse before a row is shown.
    EditXMMC->OnChange = [this](vcl::TObject*) {
        if (mode_ != mdBrowse) clean_ = false;
    };

    GroupBoxType = vcl::Place<vcl::TGroupBox>(this, GroupBoxEdit, "GroupBoxType", 10, 54, 240,
                                              70, "项目类型");
    RadioButtonSZX = vcl::Place<vcl::TRadioButton>(this, GroupBoxType, "RadioButtonSZX", 10, 20,
                                                   100, 20, "数值型");
    RadioButtonZFX = vcl::Place<vcl::TRadioButton>(this, GroupBoxType, "RadioButtonZFX", 120, 20,
                                                   100, 20, "字符型");
    RadioButtonZX = vcl::Place<vcl::TRadioButton>(this, GroupBoxType, "RadioButtonZX", 10, 44, 100,
                                                  20, "整型");
    RadioButtonRQX = vcl::Place<vcl::TRadioButton>(this, GroupBoxType, "RadioButtonRQX", 120, 44,
                                                   100, 20, "日期型");
    // One handler is enough, since TypeChosen reads the chosen type from the buttons themselves.
    // It returns at once outside the two add modes, so ShowRow can set the buttons while browsing
    // without altering the sizes.
    for (vcl::TRadioButton* radio : {RadioButtonSZX, RadioButtonZFX, RadioButtonZX, RadioButtonRQX})
        radio->OnClick = [this](vcl::TObject*) { TypeChosen(); };

    GroupBoxNature = vcl::Place<vcl::TGroupBox>(this, GroupBoxEdit, "GroupBoxNature", 10, 130,
                                                240, 46, "项目性质");
    RadioButtonGDX = vcl::Place<vcl::TRadioButton>(this, GroupBoxNature, "RadioButtonGDX", 10, 20,
                                                   100, 20, "固定项");
    RadioButtonBDX = vcl::Place<vcl::TRadioButton>(this, GroupBoxNature, "RadioButtonBDX", 120,
                                                   20, 100, 20, "自定义项");
    // Switching between standard and custom is possible only during an add. mode_ is set before
    // StandardItemChosen is called, because that method does nothing in another mode.
    RadioButtonGDX->OnClick = [this](vcl::TObject*) {
        if (mode_ != mdAddCustom && mode_ != mdAddStandard) return;
        mode_ = mdAddStandard;
        SetLook(mdAddStandard);
        StandardItemChosen();
    };
    // The reverse switch: TypeChosen puts back the default sizes of a custom item, for example 12
    // and 2 for a numeric one, in place of those shown for the standard item.
    RadioButtonBDX->OnClick = [this](vcl::TObject*) {
        if (mode_ != mdAddCustom && mode_ != mdAddStandard) return;
        mode_ = mdAddCustom;
        SetLook(mdAddCustom);
        TypeChosen();
    };

    GroupBoxInherited = vcl::Place<vcl::TGroupBox>(this, GroupBoxEdit, "GroupBoxInherited", 10,
                                                   182, 240, 46, "继承项");
    RadioButtonJCYes = vcl::Place<vcl::TRadioButton>(this, GroupBoxInherited, "RadioButtonJCYes",
                                                     10, 20, 100, 20, "是");
    RadioButtonJCNo = vcl::Place<vcl::TRadioButton>(this, GroupBoxInherited, "RadioButtonJCNo",
                                                    120, 20, 100, 20, "否");

    vcl::Place<vcl::TLabel>(this, GroupBoxEdit, "LabelXMCD", 10, 240, 60, 18, "项目宽度");
    RxSpinEditXMCD = vcl::Place<vcl::TSpinEdit>(this, GroupBoxEdit, "RxSpinEditXMCD", 76, 236, 80,
                                                24);
    vcl::Place<vcl::TLabel>(this, GroupBoxEdit, "LabelXSWS", 10, 272, 60, 18, "小数位数");
    RxSpinEditXSWS = vcl::Place<vcl::TSpinEdit>(this, GroupBoxEdit, "RxSpinEditXSWS", 76, 268, 80,
                                                24);
    // The range 0 to 99 only bounds the spin buttons; the real limits depend on the type and are
    // checked in SaveWageItem. A change counts as the operator's only when showing_ is off and an
    // edit is open. It then sets sizeChanged_, which on a modify leads to the data loss question
    // and goes into the request.
    for (vcl::TSpinEdit* spin : {RxSpinEditXMCD, RxSpinEditXSWS}) {
        spin->SetMinValue(0);
        spin->SetMaxValue(99);
        spin->OnChange = [this](vcl::TObject*) {
            if (showing_ || mode_ == mdBrowse) return;
            sizeChanged_ = true;
            clean_ = false;
        };
    }
    BitBtnOk = vcl::Place<vcl::TBitBtn>(this, this, "BitBtnOk", 560, 432, 84, 28, "保存(&S)");
    BitBtnCancel =
        vcl::Place<vcl::TBitBtn>(this, this, "BitBtnCancel", 654, 432, 84, 28, "取消(&C)");
    // Both buttons share one handler that tells them apart by the sender. Other methods pass
    // BitBtnCancel to it when they want the return to browsing.
    for (vcl::TBitBtn* button : {BitBtnOk, BitBtnCancel})
        button->OnClick = [this](vcl::TObject* sender) { BitBtnOkClick(sender); };
}

vcl::TSpeedItem& TFormJLGZXM::SpeedItem(const std::string& name) const {
    return vcl::RequireTyped<vcl::TSpeedItem>(*this, name);
}

vcl::TMenuItem& TFormJLGZXM::MenuItem(const std::string& name) const {
    return vcl::RequireTyped<vcl::TMenuItem>(*this, name);
}

// Fetches the raw rows afresh, so checks made just before a write see what other operators have
// stored meanwhile. On failure the dataset is left closed and the caller shows the message.
bool TFormJLGZXM::ReadItemRows() {
    try {
        TDataModuleClient::Select(ClientDataSetJLGZXM, codes::WageItemRowsSelect(Company(), Category()));
        return true;
    } catch (const base::Exception&) {
        ClientDataSetJLGZXM.Close();
        return false;
    }
}

// Loads three things that belong together: the displayed list, the set of wage table columns and
// the raw rows. The column set must be current before RefreshItemRowState runs, since
// ItemHoldsData reports no data for a column that is not in it. Callers mostly set busy_ around
// the call to keep row events quiet.
bool TFormJLGZXM::LoadWageItems() {
    try {
        TDataModuleClient::Select(ClientDataSetGZXMAdd, codes::WageItemListSelect(Company(), Category()));
        ReadWageColumns();
    } catch (const base::Exception&) {
        ClientDataSetGZXMAdd.Close();
        return false;
    }
    return ReadItemRows();
}

void TFormJLGZXM::ReadWageColumns() {
    // From the catalogue, so that a column another operator added just now counts.
    wages::TProviderPayrollDatabase db = codes::CodesDatabase();
    wageColumns_ = codes::WageTableColumns(db);
}

// Offers the standard names this category does not have yet. It runs again after each save and
// each return to browsing, so an item just added disappears from the list and one just deleted
// comes back. If the names present can't be read, the list stays empty rather than offering
// duplicates.
void TFormJLGZXM::FillStandardItemList() {
    ComboBoxXMMC->Clear();
    std::set<std::string> present;
    try {
        wages::TProviderPayrollDatabase db = codes::CodesDatabase();
        present = codes::FixedItemNames(db, Company(), Category());
    } catch (const base::Exception&) {
        ShowMessageBox(OpenFailed, pmInformation);
        return;
    }
    // Only names the standard table holds are offered: a missing system item cannot be added
    // here.
    std::vector<std::string> names = Session().gvStdItemNames;
    // Without names in the session, the whole standard table is the source. Names from the session
    // are still checked against that table below, because SaveStandardItem takes number, column,
    // type and sizes from it.
    if (names.empty())
        for (const TStandardWageItem& item : StandardWageItems()) names.push_back(item.Name);
    for (const std::string& name : names)
        if (FindStandardWageItem(name) && !present.contains(name))
            ComboBoxXMMC->Items().Add(name);
    if (ComboBoxXMMC->Items().Count() > 0) ComboBoxXMMC->SetItemIndex(0);
}

// Tells whether the item's wage column holds values for this company and category. The names in
// wageColumns_ are compared in lower case. Errors are passed on to the caller.
bool TFormJLGZXM::ItemHoldsData(const std::string& column) {
    // A column name from the item table goes into a statement only when GZ_GZ has it.
    if (!wageColumns_.contains(base::LowerCase(column))) return false;
    // As the data module's ClientDataSetStaticPub asks.
    wages::TProviderPayrollDatabase db = codes::CodesDatabase("ProviderStaticDosk");
    return codes::WageColumnHoldsData(db, Company(), Category(), column);
}

// With no rows the four commands are off. On record 1 of 5, first and prior are off and the other
// two on; with a single row all four are off, as it is both first and last.
void TFormJLGZXM::SetMoves() {
    const bool rows = ClientDataSetGZXMAdd.Active() && !ClientDataSetGZXMAdd.IsEmpty();
    const bool first = !rows || ClientDataSetGZXMAdd.RecNo() <= 1;
    const bool last = !rows || ClientDataSetGZXMAdd.RecNo() >= ClientDataSetGZXMAdd.RecordCount();
    for (auto [command, on] : {std::pair{&MoveFirst, !first}, std::pair{&MovePrior, !first},
                               std::pair{&MoveNext, !last}, std::pair{&MoveLast, !last}}) {
        EnableListCommand(*this, *command, on);
    }
}

// Brings the panel and the commands into line with the current row. The delete permission is
// worked out in steps: the item's kind and number, then whether its column holds data, then the
// session settings for the items tied to them. The order counts, since a later step replaces the
// earlier result.
void TFormJLGZXM::RefreshItemRowState() {
    if (!ClientDataSetGZXMAdd.Active() || !ClientDataSetJLGZXM.Active()) {
        if (!LoadWageItems()) {
            ShowMessageBox(OpenFailed, pmInformation);
            return;
        }
    }
    if (ClientDataSetGZXMAdd.IsEmpty()) {
        SetMoves();
        return;
    }
    SetMoves();
    const std::string name = common::FieldText(ClientDataSetGZXMAdd, "name");
    const int number = std::atoi(common::FieldText(ClientDataSetGZXMAdd, "gzdm").c_str());
    const bool custom = common::FieldText(ClientDataSetGZXMAdd, "gd") == "变动项";
    // Custom items qualify whatever their number. A fixed item qualifies from 12 to 26 and from 32
    // up: number 11 or 30 keeps delete off, while 12 or 32 allows it.
    bool del = custom || (number >= 12 && number <= 26) || number >= 32;
    bool modify = true;
    try {
        // Values in the column block deletion but not modification. If the question fails, the
        // method returns before ShowRow, so panel and commands keep their former state.
        if (ItemHoldsData(common::FieldText(ClientDataSetGZXMAdd, "fieldname"))) del = false;
    } catch (const base::Exception&) {
        ShowMessageBox("打开数据表出错！", pmError);
        return;
    }
    ShowRow();
    SetLook(mdBrowse);
    // For these items the category's settings have the last word and replace what was found above.
    // While gvKLBZ is on, the rounding items can't be deleted; while gvKSBZ is on, 个人所得税 can be
    // neither deleted nor modified.
    if (IsRoundingItem(name)) del = !Session().gvKLBZ;
    if (name == "个人所得税") {
        del = !Session().gvKSBZ;
        modify = !Session().gvKSBZ;
    }
    const bool editable = Session().Right(EditRight);
    for (auto [command, on] : {std::pair{&Delete, del && editable}, std::pair{&Modify, modify && editable}}) {
        EnableListCommand(*this, *command, on);
    }
}

// Copies the current row into the panel. showing_ keeps the spin handlers from taking the
// filled-in sizes for a change made by the operator.
void TFormJLGZXM::ShowRow() {
    if (!ClientDataSetGZXMAdd.Active() || ClientDataSetGZXMAdd.IsEmpty()) return;
    showing_ = true;
    EditXMMC->SetText(common::FieldText(ClientDataSetGZXMAdd, "name"));
    RxSpinEditXMCD->SetText(common::FieldText(ClientDataSetGZXMAdd, "FieldLen"));
    RxSpinEditXSWS->SetText(common::FieldText(ClientDataSetGZXMAdd, "FieldDec"));
    const std::string type = common::FieldText(ClientDataSetGZXMAdd, "FieldType");
    RadioButtonSZX->SetChecked(type == "数值型");
    RadioButtonZFX->SetChecked(type == "字符型");
    RadioButtonZX->SetChecked(type == "整型");
    RadioButtonRQX->SetChecked(type == "日期型");
    const bool fixed = common::FieldText(ClientDataSetGZXMAdd, "gd") == "固定项";
    RadioButtonGDX->SetChecked(fixed);
    RadioButtonBDX->SetChecked(!fixed);
    const bool inherited = common::FieldText(ClientDataSetGZXMAdd, "jcx") == "继承项";
    RadioButtonJCYes->SetChecked(inherited);
    RadioButtonJCNo->SetChecked(!inherited);
    showing_ = false;
}

// Yields the type letter used by the add request and the size checks. Numeric is the fallback, so
// with no button checked the result is 'N'.
char TFormJLGZXM::ChosenType() const {
    if (RadioButtonZFX->Checked()) return 'C';
    if (RadioButtonZX->Checked()) return 'I';
    if (RadioButtonRQX->Checked()) return 'D';
    return 'N';
}

// Sets visibility and access for a mode but changes neither mode_ nor any value. The grid is
// usable only while browsing, which keeps the list's current row on the item being modified;
// SaveWageItem relies on that to know the item's own name.
void TFormJLGZXM::SetLook(TMode look) {
    const bool browse = look == mdBrowse;
    const bool standard = look == mdAddStandard;
    const bool modify = look == mdModifyFixed || look == mdModifyCustom;
    EditXMMC->SetVisible(!standard);
    ComboBoxXMMC->SetVisible(standard);
    ComboBoxXMMC->SetEnabled(standard);
    if (!standard) EditXMMC->BringToFront();
    GroupBoxType->SetEnabled(!browse && !modify);
    GroupBoxNature->SetEnabled(!browse && !modify);
    GroupBoxInherited->SetEnabled(!browse);
    const char type = ChosenType();
    if (browse) {
        RxSpinEditXMCD->SetEnabled(false);
        RxSpinEditXSWS->SetEnabled(false);
    } else if (modify) {
        RxSpinEditXMCD->SetEnabled(Session().gvMSSQL && (type == 'N' || type == 'C'));
        RxSpinEditXSWS->SetEnabled(Session().gvMSSQL && type == 'N');
    } else if (standard) {
        RxSpinEditXMCD->SetEnabled(false);
    }
    DBGridJLGZXM->SetEnabled(browse);
    BitBtnOk->SetVisible(!browse);
    BitBtnCancel->SetVisible(!browse);
}

// Switches the commands for browsing or editing. Turning them on considers the right but not the
// row, so RefreshItemRowState has to follow to restrict delete and modify.
void TFormJLGZXM::SetCommands(bool on) {
    const bool editable = Session().Right(EditRight);
    for (const TListCommand* command : {&Add, &Delete, &Modify}) {
        EnableListCommand(*this, *command, on && editable);
    }
    for (const TListCommand* command : {&Preview, &Print, &MoveFirst, &MovePrior, &MoveNext, &MoveLast}) {
        EnableListCommand(*this, *command, on);
    }
    if (on) SetMoves();
}

// Fits the size fields to the chosen type during an add. Numeric items have width and decimals,
// text items only a width, and integer and date items neither. For a custom item the defaults are
// 12 and 2, 12 and 0, 8 and 0, and 8 and 0 in that order.
void TFormJLGZXM::TypeChosen() {
    if (mode_ != mdAddCustom && mode_ != mdAddStandard) return;
    const bool custom = mode_ == mdAddCustom;
    showing_ = true;
    switch (ChosenType()) {
        case 'N':
            RxSpinEditXMCD->SetEnabled(true);
            RxSpinEditXSWS->SetEnabled(true);
            if (custom) {
                RxSpinEditXMCD->SetText("12");
                RxSpinEditXSWS->SetText("2");
            }
            break;
        case 'C':
            RxSpinEditXMCD->SetEnabled(true);
            RxSpinEditXSWS->SetEnabled(false);
            RxSpinEditXSWS->SetText("0");
            if (custom) RxSpinEditXMCD->SetText("12");
            break;
        case 'I':
            RxSpinEditXMCD->SetEnabled(false);
            RxSpinEditXSWS->SetEnabled(false);
            RxSpinEditXSWS->SetText("0");
            if (custom) RxSpinEditXMCD->SetText("8");
            break;
        default:
            RxSpinEditXMCD->SetEnabled(false);
            RxSpinEditXSWS->SetEnabled(false);
            RxSpinEditXMCD->SetText("8");
            RxSpinEditXSWS->SetText("0");
    }
    showing_ = false;
}

// Shows the usual sizes of the chosen standard item: 4 with 1 decimal for the two day counts, 12
// with 2 for the others. They are for display only, since SaveStandardItem stores the sizes from
// the standard table.
void TFormJLGZXM::StandardItemChosen() {
    if (mode_ != mdAddStandard) return;
    showing_ = true;
    const std::string name = ComboBoxXMMC->Text();
    RadioButtonJCNo->SetChecked(true);
    RadioButtonSZX->SetChecked(true);
    const bool days = name == "事假天数" || name == "病假天数";
    RxSpinEditXMCD->SetText(days ? "4" : "12");
    RxSpinEditXSWS->SetText(days ? "1" : "2");
    RxSpinEditXMCD->SetEnabled(false);
    showing_ = false;
}

// Opens an empty entry, by default a numeric custom item that is inherited. busy_ stays on until
// the entry is cancelled, so moves in the list can't refill the panel. BitBtnOkClick calls this
// again after a successful add, which lets several items be entered in a row.
void TFormJLGZXM::SpeedItemAddClick() {
    busy_ = true;
    mode_ = mdAddCustom;
    showing_ = true;
    EditXMMC->SetText("");
    RxSpinEditXMCD->SetText("");
    RxSpinEditXSWS->SetText("");
    RadioButtonSZX->SetChecked(true);
    RadioButtonGDX->SetChecked(true);
    RadioButtonJCYes->SetChecked(true);
    showing_ = false;
    // Set at once, before anything is typed, so closing the window during an add asks about
    // saving.
    clean_ = false;
    RadioButtonBDX->SetChecked(true);
    SetLook(mdAddCustom);
    SetCommands(false);
    for (const TListCommand* command : {&MoveFirst, &MovePrior, &MoveNext, &MoveLast}) {
        EnableListCommand(*this, *command, false);
    }
    // Must follow the choice of type and nature, because it reads both to fill in the default
    // sizes. sizeChanged_ is cleared afterwards so that the entry starts without a recorded size
    // change.
    TypeChosen();
    sizeChanged_ = false;
    BitBtnOk->SetDefault(true);
    EditXMMC->SetFocus();
}

// Repeats the checks on protected items, then finds the item by name among freshly read rows. If
// another operator has removed it meanwhile, no edit begins. Each early exit clears busy_, without
// which row moves would no longer update the panel.
void TFormJLGZXM::SpeedItemModifyClick() {
    busy_ = true;
    const std::string name = EditXMMC->Text();
    if (IsRoundingItem(name)) {
        ShowMessageBox("您不能修改“存零”和“补零”工资项。", pmWarning);
        busy_ = false;
        return;
    }
    if (Session().gvKSBZ && name == "个人所得税") {
        ShowMessageBox("当前工资类别选择扣税方式，您不能修改“个人所得税”工资项。", pmWarning);
        busy_ = false;
        return;
    }
    if (!ReadItemRows()) {
        ShowMessageBox(OpenFailed, pmInformation);
        busy_ = false;
        return;
    }
    bool found = false;
    for (ClientDataSetJLGZXM.First(); !ClientDataSetJLGZXM.Eof(); ClientDataSetJLGZXM.Next())
        if (common::FieldText(ClientDataSetJLGZXM, "name") == Trimmed(name)) {
            found = true;
            break;
        }
    if (!found) {
        busy_ = false;
        return;
    }
    // Kept for the change request, which identifies the item by number. The name can therefore be
    // changed in the same step.
    modifyNumber_ = std::atoi(common::FieldText(ClientDataSetJLGZXM, "gzdm").c_str());
    // The raw rows hold gd as "1" for a fixed item, unlike the list dataset, which holds the word
    // 固定项.
    const bool fixed = common::FieldText(ClientDataSetJLGZXM, "gd") == "1";
    mode_ = fixed ? mdModifyFixed : mdModifyCustom;
    SetLook(mode_);
    GroupBoxInherited->SetFocus();
    SetCommands(false);
    for (const TListCommand* command : {&MoveFirst, &MovePrior, &MoveNext, &MoveLast}) {
        EnableListCommand(*this, *command, false);
    }
    sizeChanged_ = false;
    clean_ = false;
}

// Checks in order: session settings, the operator's confirmation, and whether the item is used
// elsewhere. The row is deleted only after all three. Finally the cancel path reloads the list,
// also when the item was no longer found and number stayed at -1.
void TFormJLGZXM::SpeedItemDeleteClick() {
    const std::string name = EditXMMC->Text();
    if (Session().gvKLBZ && IsRoundingItem(name)) {
        ShowMessageBox("当前工资类别选择扣零方式，您不能删除“存零”和“补零”工资项。", pmWarning);
        return;
    }
    if (Session().gvKSBZ && name == "个人所得税") {
        ShowMessageBox("当前工资类别选择扣税方式，您不能删除“个人所得税”工资项。", pmWarning);
        return;
    }
    if (ShowMessageBox("您确定要删除工资项目：" + name + "吗？", pmConfirmation, pbYesNo) !=
        vcl::mrYes)
        return;
    if (!ReadItemRows()) {
        ShowMessageBox(OpenFailed, pmInformation);
        return;
    }
    int number = -1;
    int position = 0;
    for (ClientDataSetJLGZXM.First(); !ClientDataSetJLGZXM.Eof(); ClientDataSetJLGZXM.Next())
        if (base::SameText(common::FieldText(ClientDataSetJLGZXM, "name"), Trimmed(name))) {
            number = std::atoi(common::FieldText(ClientDataSetJLGZXM, "gzdm").c_str());
            position = ClientDataSetJLGZXM.RecNo();
            break;
        }
    try {
        if (IsWageItemReferenced(Trimmed(name))) {
            ShowMessageBox("数据项：" + name + "已使用，您不能删除。", pmInformation);
            return;
        }
    } catch (const base::Exception&) {
        ShowMessageBox(OpenFailed, pmInformation);
        return;
    }
    if (number >= 0) {
        // The item's column and values stay for a same-named item added later.
        try {
            wages::TProviderPayrollDatabase db = codes::CodesDatabase();
            codes::DeleteWageItemRow(db, Company(), Category(), number);
        } catch (const base::Exception&) {
            ShowMessageBox(SaveFailed, pmInformation);
            return;
        }
    }
    BitBtnOkClick(BitBtnCancel);
    // Moves to the row before the deleted one. After deleting row 5 the cursor goes to row 4;
    // after row 1 or 2 it stays on the first row, where the reload has put it.
    if (position - 1 > 1 && ClientDataSetGZXMAdd.RecordCount() >= position - 1)
        ClientDataSetGZXMAdd.SetRecNo(position - 1);
}

// Checks the entry and writes it along one of three paths: change, custom add or standard add. On
// false the editor stays open with the entry, usually with the focus on the field at fault. The
// caller does the reloading; only the list of standard names is refilled here.
bool TFormJLGZXM::SaveWageItem() {
    const bool modify = mode_ == mdModifyFixed || mode_ == mdModifyCustom;
    if (Session().gvMSSQL && modify && sizeChanged_ &&
        ShowMessageBox("如果将项目宽度或小数位数修改小，将可能造成数据丢失，是否继续？",
                       pmInformation, pbYesNo) != vcl::mrYes)
        return true;
    const std::string name = Trimmed(EditXMMC->Text());
    // A standard item skips the name and size checks, because its name comes from a list without
    // the names already present and its sizes come from the standard table.
    if (mode_ != mdAddStandard) {
        if (name.empty()) {
            ShowMessageBox("项目名称不能为空，请输入！", pmInformation);
            EditXMMC->SetFocus();
            return false;
        }
        // Some items are recognized by name alone, for example 个人所得税 and 存零, so a custom item must
        // not take a standard name. Fixed items being modified carry such names themselves and are
        // let through.
        if (RadioButtonBDX->Checked() && FindStandardWageItem(name)) {
            ShowMessageBox("项目名称与系统预定义的名称重复，请重新输入。", pmInformation);
            EditXMMC->SetFocus();
            return false;
        }
        if (!ReadItemRows()) {
            ShowMessageBox(OpenFailed, pmInformation);
            return false;
        }
        // The current name of the item being modified. Keeping it is allowed although it is found
        // among the rows; a name that belongs to another item is refused. Upper and lower case
        // count as equal.
        const std::string own = common::FieldText(ClientDataSetGZXMAdd, "name");
        for (ClientDataSetJLGZXM.First(); !ClientDataSetJLGZXM.Eof(); ClientDataSetJLGZXM.Next()) {
            if (!base::SameText(common::FieldText(ClientDataSetJLGZXM, "name"), name)) continue;
            if (mode_ == mdAddCustom || (modify && !base::SameText(name, own))) {
                ShowMessageBox("项目名称不能重复，请重新输入！", pmInformation);
                EditXMMC->SetText("");
                EditXMMC->SetFocus();
                return false;
            }
        }
    }
    const char type = ChosenType();
    const std::string widthText = Trimmed(RxSpinEditXMCD->Text());
    const std::string decimalsText = Trimmed(RxSpinEditXSWS->Text());
    const int width = widthText.empty() ? 0 : std::atoi(widthText.c_str());
    const int decimals = decimalsText.empty() ? 0 : std::atoi(decimalsText.c_str());
    // Only numeric and text widths can be entered, so only they are checked: 1 to 28 for numbers,
    // 1 to 255 for text. An empty field is told apart from 0 by its text, as both give the number
    // 0.
    if (mode_ != mdAddStandard && (type == 'N' || type == 'C')) {
        const char* problem = nullptr;
        if (widthText.empty())
            problem = "项目宽度不能为空，请输入。";
        else if (width < 1) {
            problem = "项目宽度不能小于等于0，请重新输入！";
            RxSpinEditXMCD->SetText("");
        } else if (type == 'C' && width >= 256)
            problem = "项目宽度不能大于255，请重新输入。";
        else if (type == 'N' && width > 28)
            problem = "项目宽度不能大于28，请重新输入。";
        if (problem) {
            ShowMessageBox(problem, pmInformation);
            RxSpinEditXMCD->SetFocus();
            return false;
        }
    }
    if (mode_ != mdAddStandard && type == 'N') {
        const char* problem = nullptr;
        if (decimalsText.empty())
            problem = "小数位数不能为空，请输入。";
        else if (decimals < 0) {
            problem = "小数位数不能小于0，请重新输入！";
            RxSpinEditXSWS->SetText("");
        } else if (decimals > width / 2.0) {
            problem = "小数位数不能大于项目宽度的1/2，请重新输入。";
            RxSpinEditXSWS->SetText(std::to_string(width / 2));
        }
        if (problem) {
            ShowMessageBox(problem, pmInformation);
            RxSpinEditXSWS->SetFocus();
            return false;
        }
    }
    const std::string inherited = RadioButtonJCYes->Checked() ? "1" : "0";
    if (modify) {
        int answer = 0;
        try {
            answer = RequestChangeWageItem(
                TDataModuleClient::Instance().ClientDataSet1.RemoteServer(),
                {data::Variant(Session().gvGSDM), data::Variant(Session().gvLBDM),
                 data::Variant(modifyNumber_), data::Variant(name), data::Variant(inherited),
                 data::Variant(width), data::Variant(decimals),
                 data::Variant(Session().gvMSSQL && sizeChanged_)});
        } catch (const std::exception&) {
            ShowMessageBox(SaveFailed, pmConfirmation);
            return false;
        }
        // The answer 2 means that stored values don't fit the new width. The editor stays open so
        // that a larger width can be entered.
        if (answer == 2) {
            ShowMessageBox("项目中已有超出新宽度的数据，不能改小，请重新输入。", pmInformation);
            RxSpinEditXMCD->SetFocus();
            return false;
        }
    } else if (mode_ == mdAddCustom) {
        if (!SaveCustomItem(width, decimals)) return false;
    } else if (!SaveStandardItem()) {
        return false;
    }
    FillStandardItemList();
    return true;
}

// Finds the number n for a column "gzn" that will hold a custom item. It first looks for a column
// already used by an item of the same name and type, taking the first whose number is not
// negative. Otherwise it takes a number no wage column has yet.
int TFormJLGZXM::ChooseItemColumnNumber(const std::string& name, char type, bool& reuse) {
    // A same-named item of the same type, in any category or company, lends its column.
    wages::TProviderPayrollDatabase db = codes::CodesDatabase();
    int number = -1;
    for (const std::string& column : codes::SameNamedItemColumns(db, name, type)) {
        number = CustomColumnNumber(column);
        if (number >= 0) break;
    }
    if (number >= 0) {
        reuse = true;
        return number;
    }
    // Starts one above the last custom column of this category, or at 1 when there is none. It
    // then skips columns the table already has: after gz7 it tries 8, and if gz8 and gz9 exist the
    // result is 10. The columns are read again just before, so that one added meanwhile by another
    // operator is not taken.
    number = 1;
    if (const std::optional<std::string> last = codes::LastCustomItemColumn(db, Company(), Category()))
        number = std::max(CustomColumnNumber(*last), 0) + 1;
    ReadWageColumns();
    while (wageColumns_.contains("gz" + std::to_string(number))) ++number;
    return number;
}

// Item number and column number are chosen separately. The first follows the greatest custom
// number of this category, while the second may be shared with a same-named item elsewhere. The
// server call does the adding, and any answer other than 0 counts as failure.
bool TFormJLGZXM::SaveCustomItem(int width, int decimals) {
    const char type = ChosenType();
    const std::string name = EditXMMC->Text();
    int answer = 0;
    try {
        wages::TProviderPayrollDatabase db = codes::CodesDatabase();
        const int number = NextCustomItemNumber(codes::GreatestCustomItemNumber(db, Company(), Category()));
        bool reuse = false;
        const std::string column =
            "gz" + std::to_string(ChooseItemColumnNumber(Trimmed(name), type, reuse));
        answer = RequestAddWageItem(
            TDataModuleClient::Instance().ClientDataSet1.RemoteServer(),
            {data::Variant(Session().gvGSDM), data::Variant(Session().gvLBDM),
             data::Variant(Session().gvLBMC), data::Variant(number), data::Variant(name),
             data::Variant(column), data::Variant(std::string(1, type)), data::Variant(width),
             data::Variant(decimals), data::Variant(RadioButtonJCYes->Checked() ? "1" : "0")});
    } catch (const std::exception&) {
        ShowMessageBox(SaveFailed, pmInformation);
        return false;
    }
    if (answer != 0) {
        ShowMessageBox(SaveFailed, pmInformation);
        return false;
    }
    return true;
}

// Writes the row straight from the standard table; of the panel's values only the inheritance
// choice is used. It returns false without a message if the chosen name is not in the table, for
// instance when the list is empty.
bool TFormJLGZXM::SaveStandardItem() {
    const TStandardWageItem* item = FindStandardWageItem(ComboBoxXMMC->Text());
    if (!item) return false;
    // Text items are never inherited.
    const bool inherited = item->Type == 'N' && RadioButtonJCYes->Checked();
    try {
        wages::TProviderPayrollDatabase db = codes::CodesDatabase();
        codes::InsertStandardItemRow(db, {Company(), Category(), Session().gvLBMC, item->Number, item->Name,
                                          item->Column, item->Type, item->Width, item->Decimals, inherited});
    } catch (const base::Exception&) {
        ShowMessageBox(SaveFailed, pmInformation);
        return false;
    }
    return true;
}

// With BitBtnOk as sender it saves, and then opens the next entry after an add or returns to
// browsing after a change. With another sender it drops the entry and reloads. The save branch
// calls the method again with BitBtnCancel to share that second part.
void TFormJLGZXM::BitBtnOkClick(vcl::TObject* sender) {
    if (sender == BitBtnOk) {
        // Remembered before saving, since the reload puts the cursor on the first row. After a
        // change the cursor goes back to this row, provided the list is still that long.
        const int row = ClientDataSetGZXMAdd.Active() ? ClientDataSetGZXMAdd.RecNo() : 0;
        const bool adding = mode_ == mdAddCustom || mode_ == mdAddStandard;
        busy_ = true;
        // On failure the entry stays open: busy_ remains on, protecting the panel from row moves,
        // and clean_ remains false, so closing still asks.
        if (!SaveWageItem()) return;
        clean_ = true;
        if (!LoadWageItems()) ShowMessageBox(OpenFailed, pmInformation);
        if (adding) {
            BitBtnOk->SetDefault(false);
            if (ClientDataSetGZXMAdd.Active()) ClientDataSetGZXMAdd.Last();
            SpeedItemAddClick();
        } else {
            BitBtnOkClick(BitBtnCancel);
            if (row > 0 && ClientDataSetGZXMAdd.RecordCount() >= row)
                ClientDataSetGZXMAdd.SetRecNo(row);
        }
        // After an add the next entry is already open and must stay protected from row moves.
        // After a change the form is browsing again, and moves must refresh the panel.
        busy_ = adding;
        sizeChanged_ = false;
        return;
    }
    busy_ = false;
    clean_ = true;
    // Must happen before the row is shown below. ShowRow fills the name field, whose OnChange
    // would otherwise set clean_ to false and make closing ask about a change nobody made.
    mode_ = mdBrowse;
    SetLook(mdBrowse);
    SetCommands(true);
    // Keeps row events during the load from running RefreshItemRowState, which queries the server.
    // It is then called once for the first row after the load.
    busy_ = true;
    const bool loaded = LoadWageItems();
    busy_ = false;
    if (!loaded) {
        ShowMessageBox(OpenFailed, pmInformation);
    } else if (!ClientDataSetGZXMAdd.IsEmpty()) {
        ClientDataSetGZXMAdd.First();
        RefreshItemRowState();
    }
    FillStandardItemList();
    RxSpinEditXMCD->SetEnabled(false);
    RxSpinEditXSWS->SetEnabled(false);
    sizeChanged_ = false;
}

// Asks only when an entry is open. Yes closes the window if SaveWageItem succeeds, so a refused
// entry keeps it open; No leaves canClose as it was passed in; Cancel sets it to false.
void TFormJLGZXM::FormCloseQuery(bool& canClose) {
    if (clean_) return;
    const vcl::TModalResult answer =
        ShowMessageBox("数据已变化，是否保存此次操作？", pmInformation, pbYesNoCancel);
    if (answer == vcl::mrNo) return;
    canClose = answer == vcl::mrYes && SaveWageItem();
    if (canClose) clean_ = true;
}

// busy_ is on while the grid is printed, so that moves through its rows don't query the server and
// refill the panel for each row. The indexes follow the order in which the constructor added the
// items.
void TFormJLGZXM::PrintList(bool preview) {
    busy_ = true;
    FormPrint1->SetGrid(DBGridJLGZXM);
    FormPrint1->OtherItems().Items(0).Text = "工资项目一览表";
    FormPrint1->OtherItems().Items(2).Text = "单位:" + Session().gvHSDWMC;
    FormPrint1->OtherItems().Items(3).Text = "打印人:" + Session().gvCZY.Name;
    FormPrint1->PreparePrint();
    if (preview)
        FormPrint1->Preview();
    else
        FormPrint1->Print();
    if (ClientDataSetGZXMAdd.Active()) ClientDataSetGZXMAdd.First();
    busy_ = false;
}

// Checks the rights first, then looks for an open window by its caption, and creates a new one
// only if there is none. The new form belongs to the child owner and frees itself on closing.
void RegisterWageItemOpener() {
    RegisterOpener("OpenWageItems", [] {
        if (!HasAnyRight({EditRight, ViewRight}, "对不起,您没有编辑工资项目的权限!")) return;
        if (common::BringChildForward(WindowCaption)) return;
        auto* form = new TFormJLGZXM(common::ChildOwner());
        form->Show();
    });
}

}  // namespace paydesk
