/*
 * Drives the bank pay-out window, whose notebook has a settings page and a list page. The settings
 * page edits how a bank's file is laid out, and OK checks that layout, saves it if the user may
 * edit, selects the employees and turns to the list, which can then be printed or written to a
 * file. The layout grid is the working copy: LoadBank fills it from the database, and the list and
 * the file both take their items from it through PayoutItems. LoadPayoutList leaves its result in
 * selection_ and TotalLineText, which the file output reads, so the list has to be built before a
 * file is written.
 */
#include "paydesk/bankforms/formyhgssz.h"

#include "common/controls/toolbarsize.h"
#include "common/desk/deskhost.h"
#include "common/waitbox.h"
#include "paydesk/bank/payoutfile.h"
#include "paydesk/bank/payoutlist.h"
#include "paydesk/bankforms/formyhdfxz.h"
#include "paydesk/bankforms/formbmgzxszout.h"
#include "paydesk/session/datamoduleclient.h"
#include "paydesk/session/openers.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "paydesk/session/rights.h"
#include "paydesk/session/sysini.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/application.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/place.h"

namespace paydesk {

namespace {

// Serves as the window's title and as the key by which the opener finds a window that is already
// open, so both uses must keep the same text.
constexpr const char* WindowCaption = "银行代发";
constexpr int EditRight = 10;  // (工资)银行代发_编辑
constexpr int ViewRight = 11;  // (工资)银行代发_查阅
constexpr const char* Checking = "正在检查和装入数据";
// The position in each of these three tables is the item index in the matching combo box filled by
// BuildFileTypeTab. Loading turns a stored character into an index and saving turns the index
// back, so a reordered or inserted entry must be made in both places.
const char* const PadChars[] = {" ", "0", "，"};
const char* const Separators[] = {",", "|", ";", "\\", "/"};
const char* const Quotes[] = {"\"", "'", ""};
// What a list cell leaves around its text: the grid line and the text's inset on either side.
constexpr int CellMargins = 8;

using base::Trimmed;

// Returns the position of the value, or -1 when it is absent. The count is passed in so that a
// caller can search only the front of a table, as LoadBank does with Quotes.
int IndexOf(const char* const* values, int count, const std::string& value) {
    for (int i = 0; i < count; ++i)
        if (value == values[i]) return i;
    return -1;
}

// Hides the wait box on every way out.
struct TWaiting {
    explicit TWaiting(const std::string& text) { common::ShowWaitBox(0, text); }
    ~TWaiting() { common::HideWaitBox(); }
};

}  // namespace

// Builds the controls first, then loads the banks and items, then fills the controls from them.
// With no bank defined it stops early: the form is marked refused, and neither the operation log
// nor DoCreate is reached.
TFormYHGSSZ::TFormYHGSSZ(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormYHGSSZ");
    SetCaption(WindowCaption);
    SetFormStyle(vcl::fsMDIChild);
    SetHelpContext(10040);
    SetBounds(0, 0, 720, 520);
    // The remote server is dereferenced here, so the client data set must already have one when
    // the window is created.
    db_ = std::make_unique<wages::TProviderPayrollDatabase>(
        *TDataModuleClient::Instance().ClientDataSet1.RemoteServer(), "ProviderStaticFume",
        "ProviderDynamicFume");
    BuildControls();
    OnShow = [this](vcl::TObject*) { FormShow(); };
    // The number option is written back on closing and read again by FormShow, so it carries over
    // between windows. caFree makes the form delete itself, which is why the opener keeps no
    // pointer to it.
    OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
        WriteSysIniBool("OPTIONS", "IsOutBH", CheckBoxOutBH->Checked());
        EndOperationLog(logNumber_);
        logNumber_ = -1;
        action = vcl::caFree;
    };
    OnResize = [this](vcl::TObject*) {
        // Centres the title, with the added 1 rounding an odd remainder up: a client width of 720
        // and a label of 320 give (720 - 320 + 1) / 2 = 200, and a width of 721 gives 201.
        RxLabelTitle->SetLeft((ClientWidth() - RxLabelTitle->Width() + 1) / 2);
    };
    // The page "文件格式设置" first, its add and delete off until its tab is chosen.
    NotebookYHSZ->SetPageIndex(0);
    // The banks are loaded before the items, so a failure on the banks leaves banks_ empty and
    // leads into the refusal below. If only the items fail, the message is shown and the window
    // still opens, with no items to pick.
    try {
        banks_ = bank::LoadBanks(*db_, Session().gvGSDM);
        items_ = bank::LoadCategoryItems(*db_, Session().gvGSDM, Session().gvLBDM);
    } catch (const base::Exception& e) {
        ShowMessageBox(e.Message(), pmInformation);
    }
    if (banks_.empty()) {
        ShowMessageBox("您没有定义银行信息，请先定义银行信息。", pmWarning);
        // Release puts the deletion off until pending events are handled, so the opener can still
        // ask Refused() after the constructor returns.
        refused_ = true;
        Release();
        return;
    }
    for (const bank::TBank& b : banks_) ComboBoxYHMC->Items().Add(b.yhname);
    ComboBoxYHMC->SetItemIndex(0);
    std::vector<std::string> names;
    for (const bank::TLayoutItem& item : items_) {
        names.push_back(item.name);
        if (item.type == 'N' || item.type == 'I') ListBoxXMMC->Items().Add("[" + item.name + "]");
    }
    ListBoxXMMC->Items().Add("[人数]");
    WStringgridWJGSSZ->Column(0)->SetPickList(&names);
    // The combo box must have its selection by now, because LoadBank finds the bank through the
    // text shown there.
    LoadBank();
    RxLabelTitle->SetCaption(Session().gvHSDWMC + "银行代发一览表");
    logNumber_ = BeginOperationLog("银行代发");
    DoCreate();
}

TFormYHGSSZ::~TFormYHGSSZ() = default;

// The commands come first because the page and tab handlers look menu items up by name, so the
// items have to exist before a page can change.
void TFormYHGSSZ::BuildControls() {
    BuildCommands();
    NotebookYHSZ = vcl::Place<vcl::TNotebook>(this, this, "NotebookYHSZ", 0, 0, 720, 520);
    NotebookYHSZ->SetAlign(vcl::alClient);
    NotebookYHSZ->Pages().Add("文件格式设置");
    NotebookYHSZ->Pages().Add("银行代发");
    NotebookYHSZ->OnPageChanged = [this](vcl::TObject*) { PageRules(); };
    vcl::TPage* settings = NotebookYHSZ->Page(0);
    struct TButton {
        const char* name;
        const char* caption;
        std::function<void()> action;
    };
    const auto bar = [this](vcl::TWinControl* parent, const char* name,
                            std::initializer_list<TButton> buttons, int width = 40) {
        auto* speedBar = common::NewSpeedBar(this, parent, name, width);
        for (const TButton& b : buttons) {
            // The action is copied for the handler to keep, since the list of buttons passed in is
            // gone once this call ends while the handler lives as long as the button.
            const auto action = b.action;
            speedBar->AddButton("执行", b.name, b.caption, [action](vcl::TObject*) { action(); });
        }
        speedBar->ArrangeItems();
        return speedBar;
    };
    SpeedBarYHGSSZ = bar(settings, "SpeedBarYHGSSZ",
                         {{"SpeedItemAddYHGSSZ", "增加", [this] { SpeedItemAddYHGSSZClick(); }},
                          {"SpeedItemDeleteYHGSSZ", "删除", [this] { SpeedItemDeleteYHGSSZClick(); }},
                          {"SpeedItemhelpYHGSSZ", "帮助", [] { vcl::Application->HelpContext(10040); }},
                          {"SpeedItemExit1", "退出", [this] { Close(); }}});
    vcl::Place<vcl::TLabel>(this, settings, "LabelYHMC", 12, 58, 60, 18, "银行名称");
    ComboBoxYHMC = vcl::Place<vcl::TComboBox>(this, settings, "ComboBoxYHMC", 76, 54, 220, 24);
    ComboBoxYHMC->SetStyle(vcl::csDropDownList);
    ComboBoxYHMC->OnChange = [this](vcl::TObject*) { ComboBoxYHMCChange(); };
    PageControlGSDY = vcl::Place<vcl::TPageControl>(this, settings, "PageControlGSDY", 8, 86, 700, 370);
    TabSheetWJFSSZ = new vcl::TTabSheet(this);
    TabSheetWJFSSZ->SetName("TabSheetWJFSSZ");
    TabSheetWJFSSZ->SetPageControl(PageControlGSDY);
    TabSheetWJFSSZ->SetCaption("文件类型设置");
    TabSheetWJGSSZ = new vcl::TTabSheet(this);
    TabSheetWJGSSZ->SetName("TabSheetWJGSSZ");
    TabSheetWJGSSZ->SetPageControl(PageControlGSDY);
    TabSheetWJGSSZ->SetCaption("文件格式设置");
    PageControlGSDY->OnChange = [this](vcl::TObject*) { TabRules(); };
    BuildFileTypeTab();
    BuildFormatTab();
    // The handler reads the member when the button is clicked, by which time the assignment has
    // been made. OK and Cancel share one method, which tells them apart by the button passed in.
    BitBtnOk = vcl::NewButton<vcl::TBitBtn>(this, settings, "BitBtnOk", "确定(&O)", 500, 464, 90, 28,
                                            [this] { BitBtnOKClick(BitBtnOk); });
    BitBtnCancel = vcl::NewButton<vcl::TBitBtn>(this, settings, "BitBtnCancel", "取消(&C)", 604, 464, 90,
                                                28, [this] { BitBtnOKClick(BitBtnCancel); });

    vcl::TPage* list = NotebookYHSZ->Page(1);
    SpeedBarYHDF = bar(list, "SpeedBarYHDF",
                       {{"SpeedItemPreview", "预览", [this] { PrintList(true, false); }},
                        {"SpeedItemPrint", "打印", [this] { PrintList(false, false); }},
                        {"SpeedItemGSSZ", "格式", [this] { SpeedItemGSSZClick(); }},
                        {"SpeedItemSelOut", "条件", [this] { OpenBankPayoutConditions(*this); }},
                        {"SpeedItemOut", "文件输出", [this] { SpeedItemOutClick(); }},
                        {"SpeedItemhelpYHDF", "帮助", [] { vcl::Application->HelpContext(10042); }},
                        {"SpeedItemExit2", "退出", [this] { Close(); }}},
                       // Wide enough for the four characters of 文件输出.
                       56);
    BuildListPage();
}

// Lays out the file kind, the character choices and the output options. Of these, the kind and the
// three characters are stored for each bank; the zero amount, decimal point and year choices are
// not part of what OK saves.
void TFormYHGSSZ::BuildFileTypeTab() {
    vcl::TTabSheet* tab = TabSheetWJFSSZ;
    auto* kinds = vcl::Place<vcl::TGroupBox>(this, tab, "GroupBoxWJLX", 8, 8, 330, 120, "文件类型");
    RadioButtonDCWJ = vcl::Place<vcl::TRadioButton>(this, kinds, "RadioButtonDCWJ", 12, 22, 300, 22, "定长文件(.Txt)");
    RadioButtonBDCWJ = vcl::Place<vcl::TRadioButton>(this, kinds, "RadioButtonBDCWJ", 12, 52, 300, 22, "不定长文件(.Txt)");
    RadioButtonSJKWJ = vcl::Place<vcl::TRadioButton>(this, kinds, "RadioButtonSJKWJ", 12, 82, 300, 22, "数据库文件(.DBF)");
    for (vcl::TRadioButton* r : {RadioButtonDCWJ, RadioButtonBDCWJ, RadioButtonSJKWJ})
        r->OnClick = [this](vcl::TObject*) { RadioButtonDCWJClick(); };
    auto* chars = vcl::Place<vcl::TGroupBox>(this, tab, "GroupBoxZF", 350, 8, 330, 120, "字符设置");
    vcl::Place<vcl::TLabel>(this, chars, "LabelBWF", 12, 26, 80, 18, "补位字符");
    ComboBoxBWF = vcl::Place<vcl::TComboBox>(this, chars, "ComboBoxBWF", 100, 22, 200, 24);
    // The texts shown here and in the two boxes below follow the order of PadChars, Separators and
    // Quotes, since only the item index links a text to its character.
    for (const char* t : {"空格( )", "零(0)", "逗号(，)"}) ComboBoxBWF->Items().Add(t);
    vcl::Place<vcl::TLabel>(this, chars, "LabelFGF", 12, 56, 80, 18, "分隔符");
    ComboBoxFGF = vcl::Place<vcl::TComboBox>(this, chars, "ComboBoxFGF", 100, 52, 200, 24);
    for (const char* t : {"逗号(,)", "竖线(|)", "分号(;)", "左斜杆(\\)", "右斜杆(/)"}) ComboBoxFGF->Items().Add(t);
    vcl::Place<vcl::TLabel>(this, chars, "LabelKXMFH", 12, 86, 80, 18, "项目符号");
    ComboBoxKXMFH = vcl::Place<vcl::TComboBox>(this, chars, "ComboBoxKXMFH", 100, 82, 200, 24);
    for (const char* t : {"双引号(\")", "单引号(')", "无括项目符号"}) ComboBoxKXMFH->Items().Add(t);
    for (vcl::TComboBox* box : {ComboBoxBWF, ComboBoxFGF, ComboBoxKXMFH}) box->SetStyle(vcl::csDropDownList);
    CheckBoxZero = vcl::Place<vcl::TCheckBox>(this, tab, "CheckBoxZero", 16, 142, 220, 22, "输出金额为 0 的人员");
    CheckBoxZero->SetChecked(true);
    CheckBoxDec = vcl::Place<vcl::TCheckBox>(this, tab, "CheckBoxDec", 16, 172, 220, 22, "清除数字中小数点");
    // Stays off until a text file kind is chosen; RadioButtonDCWJClick switches it on for
    // fixed-width and delimited files.
    CheckBoxDec->SetEnabled(false);
    CheckBoxOutBH = vcl::Place<vcl::TCheckBox>(this, tab, "CheckBoxOutBH", 16, 202, 220, 22, "输出编号");
    auto* years = vcl::Place<vcl::TGroupBox>(this, tab, "GroupBoxND", 350, 142, 330, 80, "日期型年度格式");
    RadioButtonLiu = vcl::Place<vcl::TRadioButton>(this, years, "RadioButtonLiu", 12, 22, 200, 22, "年取两位(01)");
    RadioButtonBa = vcl::Place<vcl::TRadioButton>(this, years, "RadioButtonBa", 12, 48, 200, 22, "年取四位(2001)");
    RadioButtonBa->SetChecked(true);
}

// Builds the layout grid and the total line editor. The order of the seven columns is relied on by
// ShowLayoutRows, LayoutRows and AfterDropDown, which address the cells by number, so a moved
// column has to be moved in all of them.
void TFormYHGSSZ::BuildFormatTab() {
    vcl::TTabSheet* tab = TabSheetWJGSSZ;
    auto* popup = new vcl::TPopupMenu(this);
    popup->SetName("PopupMenuGSSZ");
    vcl::NewMenuItem(this, popup->Items(), "PAdd", "增加(&A)", [this] { SpeedItemAddYHGSSZClick(); });
    vcl::NewMenuItem(this, popup->Items(), "PDelete", "删除(&D)", [this] { SpeedItemDeleteYHGSSZClick(); });
    WStringgridWJGSSZ = vcl::Place<common::TWStringgrid>(this, tab, "WStringgridWJGSSZ", 4, 4, 686, 220);
    WStringgridWJGSSZ->SetColCount(7);
    WStringgridWJGSSZ->SetFixedCols(0);
    // The layout is typed into its cells (the type column alone is read-only).
    WStringgridWJGSSZ->SetOptions(WStringgridWJGSSZ->Options() << vcl::goEditing);
    // Row 0 holds the titles, so two rows are the least that leave a line to type in.
    WStringgridWJGSSZ->SetRowCount(2);
    WStringgridWJGSSZ->SetPopupMenu(popup);
    const char* titles[] = {"项目名称", "项目类型", "字段长度", "小数位数", "前导字符", "后置字符", "补位字符"};
    const char* names[] = {"name", "FieldType", "FieldLen", "FieldDec", "foreData", "afterData", "BackData"};
    const int widths[] = {120, 70, 70, 70, 90, 90, 100};
    for (int c = 0; c < 7; ++c) {
        common::TWColumn* column = WStringgridWJGSSZ->Column(c);
        column->Title().SetCaption(titles[c]);
        column->SetColName(names[c]);
        column->SetWidth(widths[c]);
        WStringgridWJGSSZ->SetCells(c, 0, titles[c]);
    }
    // The type is filled in by AfterDropDown when an item is picked, so it cannot be typed to
    // disagree with the item.
    WStringgridWJGSSZ->Column(1)->SetReadOnly(true);
    WStringgridWJGSSZ->Column(2)->SetDataType(common::ctInteger);
    WStringgridWJGSSZ->Column(3)->SetDataType(common::ctInteger);
    const std::vector<std::string> paddings = {"空格在前", "空格在后", "零在前", "零在后", "逗号在前", "逗号在后"};
    WStringgridWJGSSZ->Column(6)->SetPickList(&paddings);
    WStringgridWJGSSZ->AfterDropDown = [this](vcl::TObject*, std::string& text) { AfterDropDown(text); };
    auto* total = vcl::Place<vcl::TGroupBox>(this, tab, "GroupBoxHJ", 4, 230, 686, 110, "合计项目输出");
    MemoOut = vcl::Place<vcl::TMemo>(this, total, "MemoOut", 8, 20, 380, 82);
    ListBoxXMMC = vcl::Place<vcl::TListBox>(this, total, "ListBoxXMMC", 396, 20, 180, 82);
    ListBoxXMMC->OnClick = [this](vcl::TObject*) { ListBoxXMMCClick(); };
    RadioButtonFirst = vcl::Place<vcl::TRadioButton>(this, total, "RadioButtonFirst", 584, 30, 96, 22, "首行输出");
    RadioButtonLast = vcl::Place<vcl::TRadioButton>(this, total, "RadioButtonLast", 584, 62, 96, 22, "末行输出");
    RadioButtonFirst->SetChecked(true);
}

void TFormYHGSSZ::BuildListPage() {
    vcl::TPage* list = NotebookYHSZ->Page(1);
    RxLabelTitle = vcl::Place<vcl::TLabel>(this, list, "RxLabelTitle", 200, 52, 320, 26, "银行代发一览表");
    RxLabelTitle->Font().SetHeight(-18);
    LabelCount = vcl::Place<vcl::TLabel>(this, list, "LabelCount", 12, 84, 160, 18, "人数:");
    WStringgridYHDF = vcl::Place<common::TWStringgrid>(this, list, "WStringgridYHDF", 0, 108, 720, 410);
    WStringgridYHDF->SetFixedCols(0);
    FormPrintYHDF = new common::TFormPrint(this);
    FormPrintYHDF->SetName("FormPrintYHDF");
    FormPrintYHDF->SetGrid(WStringgridYHDF);
    // The order matters, as PrintList sets the texts by index: 0 is the title, 2 the unit and 3
    // the person printing. The page number at index 1 gets no text there.
    for (common::TPDataType kind : {common::ptTitle, common::ptPageNumber, common::ptNormal, common::ptPrintMan})
        FormPrintYHDF->OtherItems().Add().DataType = kind;
    SaveDialogTxt = new vcl::TSaveDialog(this);
    SaveDialogTxt->SetName("SaveDialogTxt");
    SaveDialogTxt->SetDefaultExt(".Txt");
    SaveDialogTxt->SetFilter("文本文件(*.Txt)|*.Txt");
    SaveDialogDBF = new vcl::TSaveDialog(this);
    SaveDialogDBF->SetName("SaveDialogDBF");
    SaveDialogDBF->SetDefaultExt(".Dbf");
    SaveDialogDBF->SetFilter("数据库文件(*.DBF)|*.dbf");
    for (vcl::TSaveDialog* d : {SaveDialogTxt, SaveDialogDBF}) {
        d->SetInitialDir("C:\\My Documents");
        d->SetOptions(d->Options() << vcl::ofOverwritePrompt);
    }
}

// Builds the main menu. The names given here are the keys by which PageRules, TabRules and
// FormShow find the items to switch, so a renamed item must be renamed there too.
void TFormYHGSSZ::BuildCommands() {
    MainMenu1 = new vcl::TMainMenu(this);
    MainMenu1->SetName("MainMenu1");
    vcl::TMenuItem* file = vcl::NewMenuItem(this, MainMenu1->Items(), "NFile", "文件(&F)");
    vcl::NewMenuItem(this, file, "NPreview", "打印预览(&R)", [this] { PrintList(true, true); });
    vcl::NewMenuItem(this, file, "NPrint", "打印(&P)", [this] { PrintList(false, true); });
    vcl::NewMenuItem(this, file, "NExit", "退出(&X)", [this] { Close(); });
    vcl::TMenuItem* edit = vcl::NewMenuItem(this, MainMenu1->Items(), "NEdit", "编辑(&E)");
    vcl::NewMenuItem(this, edit, "NAdd", "增加项目(&A)", [this] { SpeedItemAddYHGSSZClick(); });
    vcl::NewMenuItem(this, edit, "NDelete", "删除项目(&D)", [this] { SpeedItemDeleteYHGSSZClick(); });
    vcl::TMenuItem* run = vcl::NewMenuItem(this, MainMenu1->Items(), "NRun", "执行(&R)");
    vcl::NewMenuItem(this, run, "NFormat", "格式(&F)", [this] { SpeedItemGSSZClick(); });
    vcl::NewMenuItem(this, run, "NOut", "输出(&O)", [this] { SpeedItemOutClick(); });
    vcl::NewMenuItem(this, run, "NCondition", "条件(&I)", [this] { OpenBankPayoutConditions(*this); });
    vcl::TMenuItem* items = vcl::NewMenuItem(this, run, "NSCBMGZXZL", "输出部门工资项信息(&B)",
                                             [this] { OpenDepartmentItemOutput(*this); });
    // Hidden at first; FormShow shows it when the session's gvMSSQL flag is set.
    items->SetVisible(false);
    SetMenu(MainMenu1);
}

vcl::TSpeedItem& TFormYHGSSZ::SpeedItem(const std::string& name) const {
    return vcl::RequireTyped<vcl::TSpeedItem>(*this, name);
}

vcl::TMenuItem& TFormYHGSSZ::MenuItem(const std::string& name) const {
    return vcl::RequireTyped<vcl::TMenuItem>(*this, name);
}

bool TFormYHGSSZ::CanEdit() const { return Session().Right(EditRight); }

// Turns the bank name shown in the combo box back into its code. If two banks share a name the
// first one is taken, and with no match the result is empty, which LoadBank treats as nothing to
// load.
std::string TFormYHGSSZ::BankCode() const {
    const std::string name = ComboBoxYHMC->Text();
    for (const bank::TBank& b : banks_)
        if (b.yhname == name) return b.yhdm;
    return {};
}

void TFormYHGSSZ::FormShow() {
    const TPaySession& s = Session();
    // Until OK has built a list, Cancel closes the window instead of turning to the list page.
    ListBuilt = false;
    PageControlGSDY->SetActivePage(TabSheetWJFSSZ);
    PageRules();
    TabRules();
    MenuItem("NSCBMGZXZL").SetVisible(s.gvMSSQL);
    // The pay-out starts with every department and employee type of the company taken in. The
    // condition dialog narrows these same two lists afterwards.
    PayoutBMList.Clear();
    PayoutLXList.Clear();
    try {
        data::DataPacket departments = db_->Select("select bmdm, bmmc from PubBmxx where gsdm=" +
                                                   base::QuotedStr(s.gvGSDM) + " order by bmdm");
        data::DataPacket types = db_->Select("select lxdm, lxmc from GZ_ZYLX where gsdm=" +
                                             base::QuotedStr(s.gvGSDM) + " order by lxdm");
        // Each entry is the code, an equals sign and the name, such as 01=Sales. LoadPayoutList
        // cuts the code off at the first equals sign, so this form has to stay the same in both.
        // Both queries run before either list is filled, so a failed one leaves both lists empty.
        for (std::size_t i = 0; i < departments.Rows.size(); ++i)
            PayoutBMList.Add(wages::PacketText(departments, i, "bmdm") + "=" +
                             wages::PacketText(departments, i, "bmmc"));
        for (std::size_t i = 0; i < types.Rows.size(); ++i)
            PayoutLXList.Add(wages::PacketText(types, i, "lxdm") + "=" + wages::PacketText(types, i, "lxmc"));
    } catch (const base::Exception&) {
        ShowMessageBox("打开数据集失败，请重试", pmInformation);
        return;
    }
    bool outNumbers = false;
    ReadSysIniBool("OPTIONS", "IsOutBH", outNumbers);
    CheckBoxOutBH->SetChecked(outNumbers);
}

// Fits the help page and the menu to the notebook page in view. Printing, output and conditions
// work on the list, so they are off while the settings page, index 0, is showing.
void TFormYHGSSZ::PageRules() {
    const bool settings = NotebookYHSZ->PageIndex() == 0;
    SetHelpContext(settings ? 10040 : 10042);
    for (const char* name : {"NPreview", "NPrint", "NFormat", "NOut", "NCondition", "NSCBMGZXZL"})
        MenuItem(name).SetEnabled(!settings);
    TabRules();
    if (!settings)
        for (const char* name : {"NAdd", "NDelete"}) MenuItem(name).SetEnabled(false);
}

// Adding and deleting items is possible only with the format tab in view on the settings page, and
// only with the edit right. The grid itself depends on the right alone, so a user who may only
// view cannot change the layout from which the list is built.
void TFormYHGSSZ::TabRules() {
    const bool format = PageControlGSDY->ActivePage() == TabSheetWJGSSZ &&
                        NotebookYHSZ->PageIndex() == 0;
    const bool on = format && CanEdit();
    SpeedItem("SpeedItemAddYHGSSZ").SetEnabled(on);
    SpeedItem("SpeedItemDeleteYHGSSZ").SetEnabled(on);
    for (const char* name : {"NAdd", "NDelete", "PAdd", "PDelete"}) MenuItem(name).SetEnabled(on);
    WStringgridWJGSSZ->SetEnabled(CanEdit());
}

// Switches the character boxes to suit the file kind: fixed width uses the padding character,
// delimited uses the separator and the quote, and a database file uses none of them.
void TFormYHGSSZ::RadioButtonDCWJClick() {
    CheckBoxDec->SetEnabled(false);
    // Switching a box off also clears its index to -1, which the save and the file output read as
    // no character chosen. Switching it on picks the first entry only when nothing is selected, so
    // an earlier choice is kept.
    const auto set = [](vcl::TComboBox* box, bool on) {
        box->SetEnabled(on);
        box->SetColor(on ? vcl::clWindow : vcl::clBtnFace);
        if (!on)
            box->SetItemIndex(-1);
        else if (box->ItemIndex() < 0)
            box->SetItemIndex(0);
    };
    if (RadioButtonDCWJ->Checked()) {
        CheckBoxDec->SetEnabled(true);
        set(ComboBoxBWF, true);
        set(ComboBoxKXMFH, false);
        set(ComboBoxFGF, false);
    } else if (RadioButtonBDCWJ->Checked()) {
        CheckBoxDec->SetEnabled(true);
        set(ComboBoxBWF, false);
        set(ComboBoxKXMFH, true);
        set(ComboBoxFGF, true);
    } else {
        for (vcl::TComboBox* box : {ComboBoxBWF, ComboBoxKXMFH, ComboBoxFGF}) set(box, false);
    }
}

// Shows the stored file settings and layout of the chosen bank. The kind is set before the
// characters because RadioButtonDCWJClick clears or defaults their boxes and would overwrite
// stored values set earlier. A bank without a settings row keeps the controls as they are and
// still gets its layout rows.
void TFormYHGSSZ::LoadBank() {
    const std::string code = BankCode();
    if (code.empty()) return;
    try {
        const bank::TBankFileRow row = bank::LoadBankFileRow(*db_, Session().gvGSDM, code);
        if (row.found) {
            MemoOut->SetText(row.fjxx);
            (row.hang == "1" ? RadioButtonLast : RadioButtonFirst)->SetChecked(true);
            // The array is in the order of the stored digits: 0 is delimited, 1 fixed width and 2
            // a database file. A stored 1 thus gives '1' - '0' = 1 and checks RadioButtonDCWJ. The
            // test above the lookup keeps other texts from indexing past the array.
            vcl::TRadioButton* kinds[] = {RadioButtonBDCWJ, RadioButtonDCWJ, RadioButtonSJKWJ};
            if (row.fixWidth == "0" || row.fixWidth == "1" || row.fixWidth == "2") {
                kinds[row.fixWidth[0] - '0']->SetChecked(true);
                RadioButtonDCWJClick();
            }
            if (int i = IndexOf(PadChars, 3, row.bwf); i >= 0) ComboBoxBWF->SetItemIndex(i);
            if (int i = IndexOf(Separators, 5, row.fgf); i >= 0) ComboBoxFGF->SetItemIndex(i);
            // Only the two real quote characters are searched. Whatever else is stored, including
            // the blank that OK writes for no quote, gives -1 and selects the third entry.
            const int quote = IndexOf(Quotes, 2, row.xmyh);
            ComboBoxKXMFH->SetItemIndex(quote >= 0 ? quote : 2);
        }
        ShowLayoutRows(bank::LoadLayoutRows(*db_, Session().gvGSDM, Session().gvLBDM, code));
    } catch (const base::Exception&) {
        ShowMessageBox("相应字段不存在,请将数据引出后,用后台数据工具重新建账套,再将数据引入.", pmInformation);
    }
}

void TFormYHGSSZ::ShowLayoutRows(const std::vector<bank::TLayoutRow>& rows) {
    // One row more than the layout has, for the titles, but at least two: three items give 4 rows,
    // and none gives 2. The first item row is blanked beforehand because the loop below does not
    // touch it when there are no items.
    WStringgridWJGSSZ->SetRowCount(std::max<int>(2, static_cast<int>(rows.size()) + 1));
    for (int c = 0; c < 7; ++c) WStringgridWJGSSZ->SetCells(c, 1, "");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const bank::TLayoutRow& row = rows[r];
        const std::string cells[] = {row.name,    row.typeText, row.width,  row.decimals,
                                     row.leading, row.trailing, row.padding};
        for (int c = 0; c < 7; ++c) WStringgridWJGSSZ->SetCells(c, static_cast<int>(r) + 1, cells[c]);
    }
}

// Reads the grid back in the column order that ShowLayoutRows writes. Blank rows are included, so
// callers that need real items have to drop those without a name.
std::vector<bank::TLayoutRow> TFormYHGSSZ::LayoutRows() const {
    std::vector<bank::TLayoutRow> rows;
    for (int r = 1; r < WStringgridWJGSSZ->RowCount(); ++r) {
        const auto cell = [&](int c) { return WStringgridWJGSSZ->Cells(c, r); };
        rows.push_back({cell(0), cell(1), cell(2), cell(3), cell(4), cell(5), cell(6)});
    }
    return rows;
}

void TFormYHGSSZ::ComboBoxYHMCChange() {
    if (ComboBoxYHMC->Text().empty()) return;
    // The kind and the characters are cleared before loading, so that a bank with no stored
    // settings does not show those of the bank chosen before it.
    for (vcl::TRadioButton* r : {RadioButtonDCWJ, RadioButtonBDCWJ, RadioButtonSJKWJ}) r->SetChecked(false);
    for (vcl::TComboBox* box : {ComboBoxBWF, ComboBoxKXMFH, ComboBoxFGF}) {
        box->SetEnabled(false);
        box->SetItemIndex(-1);
    }
    LoadBank();
}

// After an item is picked in the name column, its type, length and decimals are copied from items_
// as a starting point. Other columns are left alone, and a name that matches no item changes
// nothing.
void TFormYHGSSZ::AfterDropDown(std::string& text) {
    const int r = WStringgridWJGSSZ->Row();
    if (WStringgridWJGSSZ->Col() != 0) return;
    for (const bank::TLayoutItem& item : items_)
        if (item.name == Trimmed(text)) {
            WStringgridWJGSSZ->SetCells(0, r, item.name);
            WStringgridWJGSSZ->SetCells(1, r, bank::TypeText(item.type));
            WStringgridWJGSSZ->SetCells(2, r, std::to_string(item.length));
            WStringgridWJGSSZ->SetCells(3, r, std::to_string(item.decimals));
        }
}

// Adds a row at the end of the grid. When the only item row is still unnamed nothing is added, as
// that row is itself the free one: with 2 grid rows and an empty name the count stays at 2.
void TFormYHGSSZ::SpeedItemAddYHGSSZClick() {
    const int itemRows = WStringgridWJGSSZ->RowCount() - 1;
    if (itemRows > 1) {
        WStringgridWJGSSZ->SetRowCount(WStringgridWJGSSZ->RowCount() + 1);
        WStringgridWJGSSZ->SetRow(WStringgridWJGSSZ->RowCount() - 1);
    } else if (itemRows == 1 && !Trimmed(WStringgridWJGSSZ->Cells(0, 1)).empty()) {
        WStringgridWJGSSZ->SetRowCount(WStringgridWJGSSZ->RowCount() + 1);
    }
}

void TFormYHGSSZ::SpeedItemDeleteYHGSSZClick() {
    const int itemRows = WStringgridWJGSSZ->RowCount() - 1;
    if (itemRows < 1) {
        ShowMessageBox("列表行数不能小于2，您不能删除。", pmInformation);
        return;
    }
    if (itemRows == 1) {
        ShowLayoutRows({});
        LoadBank();
        return;
    }
    // Row 0 holds the titles, so a selection there is moved to the first item.
    const int r = std::max(1, WStringgridWJGSSZ->Row());
    const std::string name = Trimmed(WStringgridWJGSSZ->Cells(0, r));
    if (ShowMessageBox("您确定要删除项目" + name + "吗？", pmWarning, pbOKCancel) != vcl::mrOk) return;
    WStringgridWJGSSZ->DeleteRows(r, 1);
    // The table holds the field and not the name shown, so the name is looked up in items_ first.
    // A row whose name is unknown there has no field and runs no delete, and neither does a user
    // without the edit right.
    std::string field;
    for (const bank::TLayoutItem& item : items_)
        if (item.name == name) field = item.field;
    if (!field.empty() && CanEdit()) {
        try {
            db_->Execute("delete from GZ_YHDATA where gsdm=" + base::QuotedStr(Session().gvGSDM) +
                         " and yhdm=" + base::QuotedStr(BankCode()) + " and data=" + base::QuotedStr(field));
        } catch (const base::Exception& e) {
            ShowMessageBox(e.Message(), pmInformation);
        }
    }
    LoadBank();
}

void TFormYHGSSZ::ListBoxXMMCClick() {
    const int i = ListBoxXMMC->ItemIndex();
    // The bracketed name is added at the end of the text, whatever the cursor position in the
    // memo. An index of -1 means nothing is selected.
    if (i >= 0) MemoOut->SetText(MemoOut->Text() + ListBoxXMMC->Items().Strings(i));
}

void TFormYHGSSZ::SpeedItemGSSZClick() {
    NotebookYHSZ->SetPageIndex(0);
    PageControlGSDY->SetActivePage(TabSheetWJFSSZ);
    // Called directly because in the VCL a page control raises OnChange when the user clicks a
    // tab, not when code sets the active page.
    TabRules();
    SetWindowState(vcl::wsNormal);
}

// Handles both buttons. Cancel closes the window if no list has been built yet; otherwise it
// brings back the stored settings and returns to the list. OK goes through checking, saving and
// list building in turn, and a failure at one step returns before the later ones, leaving the
// settings page in view.
void TFormYHGSSZ::BitBtnOKClick(vcl::TObject* sender) {
    if (sender == BitBtnCancel) {
        if (!ListBuilt) {
            Close();
            return;
        }
        LoadBank();
        NotebookYHSZ->SetPageIndex(1);
        SetWindowState(vcl::wsMaximized);
        return;
    }
    TWaiting waiting(Checking);
    std::vector<bank::TLayoutRow> rows = LayoutRows();
    // Brings the user to the layout grid. The row counts from 0 among the items, so 1 is added for
    // the title row: item 2 is selected as grid row 3. With -1 the selection is left as it is.
    const auto toFormatTab = [this](int row) {
        PageControlGSDY->SetActivePage(TabSheetWJGSSZ);
        TabRules();
        if (row >= 0) WStringgridWJGSSZ->SetRow(row + 1);
    };
    if (rows.size() == 1 && Trimmed(rows[0].name).empty()) {
        ShowMessageBox("请设置银行代发文件格式。", pmInformation);
        toFormatTab(-1);
        return;
    }
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [](const bank::TLayoutRow& r) { return Trimmed(r.name).empty(); }),
               rows.end());
    // The grid is redrawn without the blank rows so that the row number reported by the check
    // points at the same line in the grid.
    ShowLayoutRows(rows);
    const bank::TLayoutFailure failure =
        bank::CheckLayoutRows(rows, items_, RadioButtonLiu->Checked(), [](const std::string& question) {
            return ShowMessageBox(question, pmConfirmation, pbYesNo) == vcl::mrYes;
        });
    // Shown again because the steps that follow read the layout from the grid through PayoutItems;
    // what the rows hold after the check has to be in the grid for the list to use it.
    ShowLayoutRows(rows);
    // A row of 0 or more means the check stopped at that item. The message can be empty, and then
    // the user is only taken to the row.
    if (failure.row >= 0) {
        if (!failure.message.empty()) ShowMessageBox(failure.message, pmInformation);
        toFormatTab(failure.row);
        return;
    }
    if (Trimmed(ComboBoxYHMC->Text()).empty()) {
        ShowMessageBox("银行名称为空，银行代发格式没有设置。", pmInformation);
        return;
    }
    // A user who may only view skips the save but goes on to the list, which is then built from
    // the stored layout.
    if (CanEdit()) {
        bank::TBankFileRow settings;
        settings.fixWidth = RadioButtonDCWJ->Checked() ? "1" : RadioButtonBDCWJ->Checked() ? "0"
                            : RadioButtonSJKWJ->Checked() ? "2" : "";
        if (ComboBoxBWF->ItemIndex() >= 0) settings.bwf = PadChars[ComboBoxBWF->ItemIndex()];
        // A blank stands for no separator. It is not among Separators, so loading finds no match
        // and leaves the box as the file kind has set it. The quote below uses a blank in the same
        // way.
        settings.fgf = ComboBoxFGF->ItemIndex() >= 0 ? Separators[ComboBoxFGF->ItemIndex()] : " ";
        settings.xmyh = ComboBoxKXMFH->ItemIndex() >= 0 && ComboBoxKXMFH->ItemIndex() < 2
                            ? Quotes[ComboBoxKXMFH->ItemIndex()]
                            : " ";
        settings.fjxx = MemoOut->Text();
        settings.hang = RadioButtonLast->Checked() ? "1" : "0";
        const std::string error = bank::SaveBankLayout(*db_, Session().gvGSDM,
                                                       {BankCode(), ComboBoxYHMC->Text()}, rows, items_, settings);
        if (!error.empty()) {
            ShowMessageBox("保存银行代发格式设置时失败，请重试。", pmInformation);
            return;
        }
        LoadBank();
    }
    // The columns have to be set up before the list is loaded, since LoadPayoutList writes into
    // cells by column number.
    SetUpList();
    if (!LoadPayoutList()) return;
    NotebookYHSZ->SetPageIndex(1);
    SetWindowState(vcl::wsMaximized);
    // Set only once the list is on screen, so a first attempt that fails still lets Cancel close
    // the window.
    ListBuilt = true;
}

// Turns the named rows of the grid into pay-out items, in grid order, which is also the order of
// the list's columns. Widths and decimals that are not numbers become 0, as atoi gives for them.
std::vector<bank::TPayoutItem> TFormYHGSSZ::PayoutItems() const {
    std::vector<bank::TPayoutItem> items;
    for (const bank::TLayoutRow& row : LayoutRows()) {
        if (Trimmed(row.name).empty()) continue;
        bank::TPayoutItem item;
        item.Name = Trimmed(row.name);
        for (const bank::TLayoutItem& i : items_)
            if (i.name == item.Name) item.Field = i.field;
        // A name not found in items_ stands as its own field, so Field is filled for each item.
        if (item.Field.empty()) item.Field = item.Name;
        const char type = bank::TypeLetter(row.typeText);
        // An unrecognised type text yields no letter and is treated as character data.
        item.Type = type ? type : 'C';
        item.Width = std::atoi(row.width.c_str());
        item.Decimals = std::atoi(row.decimals.c_str());
        item.Leading = Trimmed(row.leading);
        item.Trailing = Trimmed(row.trailing);
        item.Padding = Trimmed(row.padding);
        items.push_back(item);
    }
    return items;
}

// Gives the list one column for the employee number and one for each pay-out item, so 3 items make
// 4 columns and the first item stands in column 1.
void TFormYHGSSZ::SetUpList() {
    const std::vector<bank::TPayoutItem> items = PayoutItems();
    WStringgridYHDF->SetColCount(static_cast<int>(items.size()) + 1);
    WStringgridYHDF->SetCells(0, 0, "编  号");
    WStringgridYHDF->Column(0)->SetDataType(common::ctString);
    for (std::size_t i = 0; i < items.size(); ++i) {
        common::TWColumn* column = WStringgridYHDF->Column(static_cast<int>(i) + 1);
        column->Title().SetCaption(items[i].Name);
        WStringgridYHDF->SetCells(static_cast<int>(i) + 1, 0, items[i].Name);
        const bool number = items[i].Type == 'N' || items[i].Type == 'I';
        column->SetDataType(number ? common::ctCurrency : common::ctString);
        column->SetDataDec(items[i].Type == 'N' ? items[i].Decimals : 0);
        column->SetAlignment(number ? vcl::taRightJustify : vcl::taLeftJustify);
        column->SetReadOnly(true);
        // Wide enough for its title and for a value as long as the bank's field allows (an
        // account number of twenty digits ran past a column of the default width).
        vcl::TCanvas measure;
        measure.Font().Assign(column->Font());
        const int text = std::max(measure.TextWidth(items[i].Name),
                                  measure.TextWidth(bank::WidestListValue(items[i])));
        // Takes the larger of the default width and the text with its margins: a text 150 pixels
        // wide needs 158, and a short one falls back to the default.
        column->SetWidth(std::max(WStringgridYHDF->DefaultColWidth(), text + CellMargins));
    }
    // The number column is hidden rather than left out, so item i stays in column i + 1 whichever
    // way the option is set.
    if (CheckBoxOutBH->Checked())
        WStringgridYHDF->ShowColumn(0);
    else
        WStringgridYHDF->HideColumn(0);
}

// Selects the employees for the stored layout and the chosen conditions and fills the list. It
// returns false only when the selection throws, and OK then stays on the settings page; a
// selection that finds nobody still counts as built.
bool TFormYHGSSZ::LoadPayoutList() {
    TWaiting waiting(Checking);
    // Loads the stored settings again, so that the items and the total line text read below are
    // those in the database.
    LoadBank();
    const TPaySession& s = Session();
    bank::TPayoutQuery q;
    q.gsdm = s.gvGSDM;
    q.lbdm = s.gvLBDM;
    // The year is the first four characters of the business date, so a date beginning with 2001
    // gives 2001.
    q.year = s.gvYWRQ.substr(0, 4);
    q.run = s.gvJZCS;
    q.yhdm = BankCode();
    // Keeps the part before the equals sign, so 01=Sales passes 01. An entry without an equals
    // sign would pass whole.
    for (int i = 0; i < PayoutBMList.Count(); ++i)
        q.departments.push_back(PayoutBMList[i].substr(0, PayoutBMList[i].find('=')));
    for (int i = 0; i < PayoutLXList.Count(); ++i)
        q.types.push_back(PayoutLXList[i].substr(0, PayoutLXList[i].find('=')));
    // The rights filters are added beside the conditions chosen in the dialog, so a chosen
    // department does not by itself widen what the user may see.
    q.departmentRights = BuildRightsFilter("0", "bmdm");
    q.typeRights = BuildRightsFilter("L", "lxdm");
    q.employeeRights = BuildRightsFilter("2", "zydm");
    q.withZeroAmounts = CheckBoxZero->Checked();
    const std::vector<bank::TPayoutItem> items = PayoutItems();
    try {
        // Kept in the form because SpeedItemOutClick writes these same rows; the file thus holds
        // the people selected for the list, not a fresh selection.
        selection_ = bank::SelectPayout(*db_, q, items, MemoOut->Text());
    } catch (const base::Exception& e) {
        ShowMessageBox(e.Message(), pmInformation);
        return false;
    }
    TotalLineText = selection_.totalLine;
    LabelCount->SetCaption("人数:" + std::to_string(selection_.count));
    const auto cells =
        bank::PayoutListCells(items, selection_, RadioButtonLiu->Checked(), CheckBoxOutBH->Checked());
    if (selection_.rows.empty()) {
        // With nobody selected the grid keeps one blank item row, which clears what an earlier
        // list left there.
        WStringgridYHDF->SetRowCount(2);
        for (int c = 0; c < WStringgridYHDF->ColCount(); ++c) WStringgridYHDF->SetCells(c, 1, "");
        return true;
    }
    WStringgridYHDF->SetRowCount(static_cast<int>(cells.size()) + 1);
    for (std::size_t r = 0; r < cells.size(); ++r)
        for (std::size_t c = 0; c < cells[r].size(); ++c)
            WStringgridYHDF->SetCells(static_cast<int>(c), static_cast<int>(r) + 1, cells[r][c]);
    return true;
}

// Writes the selected rows to a file of the kind chosen on the settings page. With no kind chosen
// it shows a message and leads back to the tab where the kind is set.
void TFormYHGSSZ::SpeedItemOutClick() {
    bank::TPayoutFile file;
    file.Settings.Kind = RadioButtonDCWJ->Checked()    ? bank::TPayoutFileKind::FixedWidth
                         : RadioButtonBDCWJ->Checked() ? bank::TPayoutFileKind::Delimited
                         : RadioButtonSJKWJ->Checked() ? bank::TPayoutFileKind::Table
                                                       : bank::TPayoutFileKind::None;
    if (file.Settings.Kind == bank::TPayoutFileKind::None) {
        ShowMessageBox(bank::NoPayoutKindMessage, pmInformation);
        NotebookYHSZ->SetPageIndex(0);
        SetWindowState(vcl::wsNormal);
        PageControlGSDY->SetActivePage(TabSheetWJFSSZ);
        TabRules();
        return;
    }
    TWaiting waiting("正在输出数据，请等待");
    vcl::TSaveDialog* dialog = file.Settings.Kind == bank::TPayoutFileKind::Table ? SaveDialogDBF : SaveDialogTxt;
    // A cancelled dialog ends the output here, and the wait box is taken down as the method
    // returns.
    if (!dialog->Execute()) return;
    if (ComboBoxBWF->ItemIndex() >= 0) file.Settings.PadChar = PadChars[ComboBoxBWF->ItemIndex()];
    if (ComboBoxFGF->ItemIndex() >= 0) file.Settings.Separator = Separators[ComboBoxFGF->ItemIndex()];
    if (ComboBoxKXMFH->ItemIndex() >= 0) file.Settings.Quote = Quotes[ComboBoxKXMFH->ItemIndex()];
    file.Settings.TotalLineLast = RadioButtonLast->Checked();
    file.Items = PayoutItems();
    for (const bank::TPayoutItem& item : file.Items) {
        bank::TPayoutColumn column;
        for (const bank::TLayoutItem& i : items_)
            if (i.field == item.Field) {
                column.Type = i.type == 'N' || i.type == 'I' ? 'N' : 'C';
                column.Length = std::max(i.length, 1);
                column.Decimals = i.type == 'N' ? i.decimals : 0;
            }
        file.Columns.push_back(column);
    }
    file.Rows = selection_.rows;
    file.TotalLine = TotalLineText;
    // The box keeps its tick when it is switched off for a database file, so being enabled is
    // tested as well.
    file.Options.ClearDecimalPoint = CheckBoxDec->Enabled() && CheckBoxDec->Checked();
    file.Options.TwoDigitYear = RadioButtonLiu->Checked();
    file.Options.OutputNumbers = CheckBoxOutBH->Checked();
    try {
        bank::WritePayoutFile(dialog->FileName(), file);
    } catch (const base::Exception& e) {
        ShowMessageBox(e.Message(), pmInformation);
    }
}

// The menu commands show the printer setup first and stop if it is cancelled; the toolbar buttons
// go straight on. The texts are set on each call, before PreparePrint, so they match the session
// at the time of printing.
void TFormYHGSSZ::PrintList(bool preview, bool withSetup) {
    if (withSetup && !FormPrintYHDF->PrintSetup()) return;
    const TPaySession& s = Session();
    FormPrintYHDF->GridTop = 60;
    FormPrintYHDF->OtherItems().Items(0).Text = s.gvHSDWMC + "银行代发一览表";
    FormPrintYHDF->OtherItems().Items(2).Text = "单位:" + s.gvHSDWMC;
    FormPrintYHDF->OtherItems().Items(3).Text = "打印人:" + s.gvCZY.Name;
    FormPrintYHDF->PreparePrint();
    if (preview)
        FormPrintYHDF->Preview();
    else
        FormPrintYHDF->Print();
}

// Registers the command that opens the window. Either the edit or the view right is enough to
// enter; what a viewer may change is limited inside the form.
void RegisterBankPayoutOpener() {
    RegisterOpener("OpenBankPayout", [] {
        if (!HasAnyRight({EditRight, ViewRight}, "对不起，您无权进入该模块！")) return;
        common::TDeskHost host;
        host.MainForm = dynamic_cast<vcl::TForm*>(vcl::Application->MainForm());
        // At most one pay-out window is opened this way: one found by its caption is brought to
        // the front and no second is created.
        if (common::BringChildForward(host, WindowCaption)) return;
        auto* form = new TFormYHGSSZ(common::ChildOwner(host));
        // A form that refused in its constructor has already arranged its own deletion, so it is
        // neither shown nor deleted here.
        if (!form->Refused()) form->Show();
    });
}

}  // namespace paydesk
