/*
 * Runs one dialog of three pages over a single dataset of the company's wage categories. The
 * constructor builds the pages, LoadCategoryLists reads the rows and deals them out to the combo
 * box and the three lists, and the button handlers pass their work to the codes functions through
 * a payroll database made for the operation. After a creation or a deletion the lists are read
 * again; a switch writes its result into the session, and a save of the summary compares the lists
 * with the flags still held in the dataset. summaryChanged_ carries unsaved moves to the close
 * query.
 */
#include "paydesk/codes/formgzlbdy.h"

#include <algorithm>
#include <set>

#include "common/session/datamodulepubvexo.h"
#include "paydesk/codestables/wagecategories.h"
#include "paydesk/session/datamoduleclient.h"
#include "paydesk/session/openers.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "paydesk/wages/payrolldatabase.h"
#include "platform/base/datetime.h"
#include "platform/base/exceptions.h"
#include "platform/base/formatting.h"
#include "platform/base/gbk.h"
#include "platform/base/strutils.h"
#include "platform/data/fields.h"
#include "platform/vcl/place.h"
#include "platform/vcl/statusbar.h"

namespace paydesk {

namespace {

constexpr int EditRight = 0;
// The mode number indexes both arrays, so they must keep the same order: mode 1 opens page
// "BJGZLB" under the caption "切换工资类别".
constexpr const char* Pages[] = {"DYGZLB", "BJGZLB", "DYHZGZ"};
constexpr const char* Captions[] = {"新建工资类别", "切换工资类别", "自定义汇总工资类别"};

using base::Trimmed;

// Borrows the connection of the shared data module, so the dialog opens none of its own; the
// dataset and the payroll database both go through it.
data::TCustomRemoteServer* Connection() {
    return TDataModuleClient::Instance().ClientDataSet1.RemoteServer();
}

wages::TProviderPayrollDatabase Database() {
    return wages::TProviderPayrollDatabase(*Connection(), "ProviderStaticFume",
                                           "ProviderDynamicFume");
}

// The columns take 50 and width - 60, which leaves 10 of the list's width over: a list of 430 gets
// 50 and 370, one of 180 gets 50 and 120.
vcl::TListView* MakeList(vcl::TComponent* owner, vcl::TWinControl* parent, const char* name,
                         int left, int top, int width, int height) {
    auto* list = vcl::Place<vcl::TListView>(owner, parent, name, left, top, width, height);
    list->SetViewStyle(vcl::vsReport);
    list->SetRowSelect(true);
    for (auto [caption, w] : {std::pair{"代码", 50}, std::pair{"名称", width - 60}}) {
        vcl::TListColumn* column = list->Columns().Add();
        column->SetCaption(caption);
        column->SetWidth(w);
    }
    return list;
}

// The code becomes the row's caption and the name its first sub-item; NameOf, DeleteClick and
// SaveSummary rely on these places when they read a row back.
void AddItem(vcl::TListView& list, const std::string& code, const std::string& name) {
    vcl::TListItem* item = list.Items().Add();
    item->SetCaption(code);
    item->SubItems().Add(name);
}

// Gives an empty string for a null item and for one without sub-items, so the result can be used
// without a check of the item.
std::string NameOf(vcl::TListItem* item) {
    return item && item->SubItems().Count() ? item->SubItems()[0] : std::string();
}

}  // namespace

// Builds the three pages whatever the mode is, because OKClick moves from the first page to the
// second while the dialog is open. The controls come first, then the rows that fill them, and last
// the state that depends on both.
TFormGZLBDY::TFormGZLBDY(vcl::TComponent* owner, int mode) : vcl::TForm(owner) {
    SetName("FormGZLBDY");
    SetBorderStyle(vcl::bsToolWindow);
    SetBounds(0, 0, 460, 380);
    SetPosition(vcl::poScreenCenter);
    // The opener turns a key character into this number: '9' gives 9 and becomes 2, a character
    // below '0' gives a negative number and becomes 0. Without the limit it could index outside
    // Captions and Pages.
    mode = std::clamp(mode, 0, 2);
    SetCaption(Captions[mode]);
    common::BindToProvider(ClientDataSetGZLB, Connection(), "ProviderStaticFume");
    Notebook1 = new vcl::TNotebook(this);
    Notebook1->SetName("Notebook1");
    Notebook1->SetParent(this);
    Notebook1->SetAlign(vcl::alClient);
    for (const char* page : Pages) Notebook1->Pages().Add(page);

    vcl::TPage* define = Notebook1->Page(0);
    ListViewGZLB = MakeList(this, define, "ListViewGZLB", 8, 8, 430, 200);
    // The selection may be null here, after a click beside the rows for instance; SelectCategory
    // accepts that.
    ListViewGZLB->OnClick = [this](vcl::TObject*) { SelectCategory(ListViewGZLB->Selected()); };
    vcl::Place<vcl::TLabel>(this, define, "LabelLBMC", 8, 218, 200, 18, "请输入新建工资类别名称：");
    EditLBMC = vcl::Place<vcl::TEdit>(this, define, "EditLBMC", 8, 238, 250, 22);
    EditLBMC->SetMaxLength(40);
    vcl::Place<vcl::TLabel>(this, define, "LabelCS", 270, 218, 150, 18, "新类别开始发放次数");
    SpinEditCS = vcl::Place<vcl::TSpinEdit>(this, define, "SpinEditCS", 270, 238, 80, 22);
    SpinEditCS->SetMinValue(1);
    SpinEditCS->SetMaxValue(99);
    SpinEditCS->SetValue(1);
    ButtonAdd = vcl::Place<vcl::TButton>(this, define, "ButtonAdd", 8, 290, 80, 26, "新增(&A)");
    ButtonDelete = vcl::Place<vcl::TButton>(this, define, "ButtonDelete", 96, 290, 80, 26, "删除(&D)");
    // OK and Cancel lie exactly on top of Add and Delete. ShowInitialState and AddClick show one
    // pair and hide the other, so both must be kept in step.
    ButtonOK = vcl::Place<vcl::TButton>(this, define, "ButtonOK", 8, 290, 80, 26, "确定(&O)");
    ButtonCancel = vcl::Place<vcl::TButton>(this, define, "ButtonCancel", 96, 290, 80, 26, "取消(&C)");
    auto* exit = vcl::Place<vcl::TButton>(this, define, "ButtonExit", 270, 290, 80, 26, "退出(&X)");
    auto* help = vcl::Place<vcl::TButton>(this, define, "ButtonHelp", 358, 290, 80, 26, "帮助(&H)");
    ButtonAdd->OnClick = [this](vcl::TObject*) { AddClick(); };
    ButtonDelete->OnClick = [this](vcl::TObject*) { DeleteClick(); };
    ButtonOK->OnClick = [this](vcl::TObject*) { OKClick(); };
    ButtonCancel->OnClick = [this](vcl::TObject*) { CancelClick(); };
    exit->OnClick = [this](vcl::TObject*) { Close(); };
    help->OnClick = [](vcl::TObject*) { vcl::Application->HelpContext(10020); };

    vcl::TPage* change = Notebook1->Page(1);
    vcl::Place<vcl::TLabel>(this, change, "LabelSwitch", 8, 20, 200, 18, "请选择工资类别：");
    ComboBoxLBMC = vcl::Place<vcl::TComboBox>(this, change, "ComboBoxLBMC", 8, 42, 250, 22);
    ComboBoxLBMC->SetStyle(vcl::csDropDownList);
    vcl::Place<vcl::TLabel>(this, change, "LabelYWRQ", 8, 80, 200, 18, "请选择业务日期：");
    DateTimePickerYWRQ = new vcl::TDateTimePicker(this);
    DateTimePickerYWRQ->SetName("DateTimePickerYWRQ");
    DateTimePickerYWRQ->SetParent(change);
    DateTimePickerYWRQ->SetBounds(8, 102, 160, 22);
    ButtonSwitch = vcl::Place<vcl::TButton>(this, change, "ButtonSwitch", 8, 290, 80, 26, "切换");
    auto* cancelSwitch =
        vcl::Place<vcl::TButton>(this, change, "ButtonCancelSwitch", 96, 290, 80, 26, "取消(&C)");
    auto* helpSwitch =
        vcl::Place<vcl::TButton>(this, change, "ButtonHelpSwitch", 184, 290, 80, 26, "帮助(&H)");
    ButtonSwitch->OnClick = [this](vcl::TObject*) { SwitchClick(); };
    cancelSwitch->OnClick = [this](vcl::TObject*) {
        UpdateStatusBar();
        Close();
    };
    helpSwitch->OnClick = [](vcl::TObject*) { vcl::Application->HelpContext(10029); };

    vcl::TPage* summary = Notebook1->Page(2);
    vcl::Place<vcl::TLabel>(this, summary, "LabelUnSelected", 8, 8, 100, 18, " 未选");
    ListViewUnSelected = MakeList(this, summary, "ListViewUnSelected", 8, 28, 180, 200);
    vcl::Place<vcl::TLabel>(this, summary, "LabelSelected", 260, 8, 100, 18, "已选");
    ListViewSelected = MakeList(this, summary, "ListViewSelected", 260, 28, 180, 200);
    for (vcl::TListView* list : {ListViewUnSelected, ListViewSelected}) {
        list->SetMultiSelect(true);
        list->SetSortType(vcl::stText);
        // The kind of change is not looked at, so whatever the list reports sets the flag;
        // LoadCategoryLists therefore clears it after it has filled the lists.
        list->OnChange = [this](vcl::TObject*, vcl::TListItem*, vcl::TItemChange) {
            summaryChanged_ = true;
        };
    }
    ListViewUnSelected->OnDblClick = [this](vcl::TObject*) { MoveSummary(true, false); };
    ListViewSelected->OnDblClick = [this](vcl::TObject*) { MoveSummary(false, false); };
    // Each row holds a button's name, its caption, whether it moves towards the selected list, and
    // whether it takes the whole list or the marked rows. The names are used again by enableLists
    // to find the buttons.
    const std::tuple<const char*, const char*, bool, bool> moves[] = {
        {"ButtonAllIn", ">>", true, true},
        {"ButtonIn", ">", true, false},
        {"ButtonOut", "<", false, false},
        {"ButtonAllOut", "<<", false, true}};
    int y = 50;
    for (auto [name, caption, in, all] : moves) {
        auto* b = vcl::Place<vcl::TButton>(this, summary, name, 200, y, 50, 26, caption);
        b->OnClick = [this, in, all](vcl::TObject*) { MoveSummary(in, all); };
        y += 36;
    }
    RadioDefault = vcl::Place<vcl::TRadioButton>(this, summary, "RadioDefault", 8, 240, 160, 20,
                                                 "使用系统默认选项");
    RadioCustom = vcl::Place<vcl::TRadioButton>(this, summary, "RadioCustom", 180, 240, 160, 20,
                                                "自定义汇总工资");
    // The four move buttons have no members, so they are found by name. The radio handlers keep a
    // copy of this lambda, since the local one ends with the constructor.
    auto enableLists = [this](bool on) {
        for (vcl::TControl* c : {static_cast<vcl::TControl*>(ListViewUnSelected),
                                 static_cast<vcl::TControl*>(ListViewSelected)})
            c->SetEnabled(on);
        for (const char* name : {"ButtonAllIn", "ButtonIn", "ButtonOut", "ButtonAllOut"})
            if (auto* b = vcl::FindTyped<vcl::TButton>(*this, name)) b->SetEnabled(on);
    };
    // The default choice means that the summary takes in the listed categories as a whole: what is
    // still unselected is moved over first, and then the lists are locked so that the choice stays
    // as it is.
    RadioDefault->OnClick = [this, enableLists](vcl::TObject*) {
        MoveSummary(true, true);
        enableLists(false);
    };
    RadioCustom->OnClick = [enableLists](vcl::TObject*) { enableLists(true); };
    ButtonSummaryOK =
        vcl::Place<vcl::TButton>(this, summary, "ButtonSummaryOK", 8, 290, 80, 26, "确定(&O)");
    auto* exitSummary =
        vcl::Place<vcl::TButton>(this, summary, "ButtonExitSummary", 96, 290, 80, 26, "退出(&X)");
    auto* helpSummary =
        vcl::Place<vcl::TButton>(this, summary, "ButtonHelpSummary", 184, 290, 80, 26, "帮助(&H)");
    // A successful save clears summaryChanged_, so the Close that follows does not ask about
    // saving again. After a refusal or a failure the dialog stays open.
    ButtonSummaryOK->OnClick = [this](vcl::TObject*) {
        if (SaveSummary(true)) Close();
    };
    exitSummary->OnClick = [this](vcl::TObject*) { Close(); };
    helpSummary->OnClick = [](vcl::TObject*) { vcl::Application->HelpContext(10003); };

    // Asks only while the summary page is in front and its lists were touched. No closes without
    // writing; Cancel, or closing the question itself, keeps the dialog open.
    OnCloseQuery = [this](vcl::TObject*, bool& canClose) {
        if (!summaryChanged_ || Notebook1->ActivePage() != "DYHZGZ") return;
        switch (ShowMessageBox("汇总工资类别已发生变化，是否保存？", pmConfirmation,
                               pbYesNoCancel)) {
            case vcl::mrYes:
                SaveSummary(false);
                break;
            case vcl::mrNo:
                break;
            default:
                canClose = false;
        }
    };
    OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
        EndOperationLog(logNumber_);
        action = vcl::caFree;
    };

    // The number stands for the open log entry: OnClose ends it, and DeleteClick ends it early and
    // puts a new one in its place.
    logNumber_ = BeginOperationLog("定义切换工资类别");
    LoadCategoryLists();
    RadioCustom->SetChecked(true);
    Notebook1->SetActivePage(Pages[mode]);
    ShowInitialState();
    DoCreate();
}

// Fills the four controls from one query, after emptying them so that a repeated call leaves no
// duplicates. A failed read ends with a message, with the rows gone and the summary category as
// the sole choice in the combo box.
void TFormGZLBDY::LoadCategoryLists() {
    const TPaySession& s = Session();
    ListViewGZLB->Items().Clear();
    ListViewSelected->Items().Clear();
    ListViewUnSelected->Items().Clear();
    ComboBoxLBMC->Items().Clear();
    // The summary category is no row of the query, so it is added by hand, ahead of the others;
    // SwitchClick recognises it by this text.
    ComboBoxLBMC->Items().Add(codes::SummaryCategoryName);
    try {
        TDataModuleClient::Select(ClientDataSetGZLB, codes::CategoryListSelect(s.gvGSDM));
    } catch (const base::Exception&) {
        ShowMessageBox("打开数据库时失败，请重试！", pmInformation);
        return;
    }
    for (ClientDataSetGZLB.First(); !ClientDataSetGZLB.Eof(); ClientDataSetGZLB.Next()) {
        const std::string code = Trimmed(ClientDataSetGZLB.FieldByName("lbdm").AsString());
        const std::string name = Trimmed(ClientDataSetGZLB.FieldByName("lbmc").AsString());
        const std::string flag = Trimmed(ClientDataSetGZLB.FieldByName("hzbz").AsString());
        ComboBoxLBMC->Items().Add(name);
        AddItem(*ListViewGZLB, code, name);
        // A category with a flag other than "1" or "0" shows up in neither summary list, though it
        // can still be switched to or deleted.
        if (flag == "1") AddItem(*ListViewSelected, code, name);
        if (flag == "0") AddItem(*ListViewUnSelected, code, name);
    }
    // An empty category code in the session stands for the summary category, so the fixed name is
    // looked up then instead of the session's.
    ComboBoxLBMC->SetItemIndex(ComboBoxLBMC->Items().IndexOf(s.gvLBDM.empty()
                                                                 ? codes::SummaryCategoryName
                                                                 : s.gvLBMC));
    // Has to come after the filling, which can itself raise the lists' OnChange; otherwise an
    // untouched dialog would ask about saving when it closes.
    summaryChanged_ = false;
}

// Brings the first page back from an entry to browsing and shows the session's own category and
// business date. It is also the way out of AddClick, through CancelClick.
void TFormGZLBDY::ShowInitialState() {
    EditLBMC->SetEnabled(false);
    SpinEditCS->SetEnabled(false);
    ButtonAdd->SetVisible(true);
    ButtonDelete->SetVisible(true);
    ButtonOK->SetVisible(false);
    ButtonCancel->SetVisible(false);
    // Under the summary category the session's code is empty, so the name box is then left as it
    // was unless a row has an empty code too.
    for (int i = 0; i < ListViewGZLB->Items().Count(); ++i)
        if (ListViewGZLB->Items()[i]->Caption() == Session().gvLBDM)
            SelectCategory(ListViewGZLB->Items()[i]);
    DateTimePickerYWRQ->SetDate(base::YmdToDate(Session().gvYWRQ));
}

// Marks the chosen row with image 1 and gives the rest image 0. With a null item the marks are
// cleared, and the selection and the name box stay untouched.
void TFormGZLBDY::SelectCategory(vcl::TListItem* item) {
    for (int i = 0; i < ListViewGZLB->Items().Count(); ++i)
        ListViewGZLB->Items()[i]->SetImageIndex(ListViewGZLB->Items()[i] == item ? 1 : 0);
    if (!item) return;
    ListViewGZLB->SetSelected(item);
    EditLBMC->SetText(NameOf(item));
}

void TFormGZLBDY::AddClick() {
    EditLBMC->SetEnabled(true);
    EditLBMC->SetText("");
    SpinEditCS->SetEnabled(true);
    ButtonAdd->SetVisible(false);
    ButtonDelete->SetVisible(false);
    ButtonOK->SetVisible(true);
    ButtonCancel->SetVisible(true);
    if (EditLBMC->CanFocus()) EditLBMC->SetFocus();
}

void TFormGZLBDY::CancelClick() {
    ShowInitialState();
}

// Validates, creates and then moves on to the switch page. The codes functions answer with a
// message, and an empty one means success; reads that throw are turned into a message as well, so
// that there is one path for refusals, which returns to the name box.
void TFormGZLBDY::OKClick() {
    const TPaySession& s = Session();
    wages::TProviderPayrollDatabase db = Database();
    const std::string name = Trimmed(EditLBMC->Text());
    std::string message;
    codes::TNewCategory category;
    try {
        message = codes::CheckNewCategoryName(db, s.gvGSDM, name);
        // A code is asked for only once the name has passed, in the same try block, so a failure
        // of either read stops the creation before anything is written.
        if (message.empty()) category.lbdm = codes::NextCategoryCode(db, s.gvGSDM);
    } catch (const base::Exception&) {
        message = "打开数据库时失败，请重试！";
    }
    if (!message.empty()) {
        ShowMessageBox(message, pmInformation);
        if (EditLBMC->CanFocus()) EditLBMC->SetFocus();
        return;
    }
    category.gsdm = s.gvGSDM;
    category.lbmc = name;
    // Two dates go along: the computer's current date here and the session's business date below.
    // They can differ, since the business date is chosen on the switch page.
    category.today = base::DateToYmd(base::Date());
    category.operatorName = s.gvCZY.Name;
    category.businessDate = s.gvYWRQ;
    category.firstRun = SpinEditCS->Value();
    // On an error the entry stays open with its text, so the user can press OK again.
    const std::string error = codes::CreateWageCategory(db, category);
    if (!error.empty()) {
        ShowMessageBox(error, pmConfirmation);
        return;
    }
    // On to the switch page, so that the new category can be taken up at once.
    DateTimePickerYWRQ->SetDate(base::Date());
    Notebook1->SetActivePage("BJGZLB");
    // The reload brings the new category into the combo box, but the index is set by the session,
    // which has not changed; the user still has to pick the new category and switch.
    LoadCategoryLists();
    SetCaption("切换工资类别");
    ShowInitialState();
}

// The row of the list decides which category goes, through its code; the text of the name box is
// only shown in the question. The session's current category is handed over too, for
// DeleteWageCategory to compare with.
void TFormGZLBDY::DeleteClick() {
    const std::string name = Trimmed(EditLBMC->Text());
    vcl::TListItem* item = ListViewGZLB->Selected();
    if (name.empty() || !item) {
        ShowMessageBox("请先选择要删除的工资类别。", pmInformation);
        return;
    }
    if (ShowMessageBox(base::Format("您确定要删除工资类别:%s 吗？", name), pmConfirmation,
                       pbYesNo) != vcl::mrYes)
        return;
    wages::TProviderPayrollDatabase db = Database();
    const std::string error =
        codes::DeleteWageCategory(db, Session().gvGSDM, item->Caption(), Session().gvLBDM);
    if (!error.empty()) {
        ShowMessageBox(error, pmInformation);
        return;
    }
    // Ends the log entry with the deletion and begins another for whatever the user does next in
    // the same dialog.
    EndOperationLog(logNumber_);
    logNumber_ = BeginOperationLog("定义切换工资类别");
    LoadCategoryLists();
    ShowInitialState();
}

void TFormGZLBDY::UpdateStatusBar() {
    const TPaySession& s = Session();
    vcl::TCustomForm* main = vcl::Application ? vcl::Application->MainForm() : nullptr;
    auto* bar = main ? vcl::FindTyped<vcl::TStatusBar>(*main, "StatusMain") : nullptr;
    // Panels 1 and 5 are written below, so six panels are needed. A missing application, main
    // window or bar is passed over silently, because the switch does not depend on the display.
    if (!bar || bar->Panels().Count() < 6) return;
    bar->Panels()[5]->SetText("发放次数:" + std::to_string(s.gvJZCS) + ";工资类别:" + s.gvLBMC);
    bar->Panels()[1]->SetText(s.gvYWRQ);
    bar->Invalidate();
}

// Moves the session to another category. The summary category is settled without a database read;
// for a real one the code is looked up by name and the latest run supplies the date limit, the
// payment flags and the run number.
void TFormGZLBDY::SwitchClick() {
    const std::string name = Trimmed(ComboBoxLBMC->Text());
    if (name.empty()) {
        ShowMessageBox("没有选择需切换的工资类别，请选择！", pmInformation);
        return;
    }
    TPaySession& s = Session();
    // The code is emptied to mark the summary category. Year, business date and run number keep
    // the values of the category in use before.
    if (name == codes::SummaryCategoryName) {
        s.gvLBDM.clear();
        s.gvLBMC = codes::SummaryCategoryName;
        RunOpener("ShowFunctionGroup", "", "-L");
        UpdateStatusBar();
        Close();
        return;
    }
    wages::TProviderPayrollDatabase db = Database();
    try {
        const std::optional<std::string> found = codes::CategoryCodeByName(db, s.gvGSDM, name);
        if (!found) return;
        const std::string code = *found;
        const data::DataPacket month = codes::LatestRuns(db, s.gvGSDM, code);
        if (!month.Rows.empty()) {
            const std::string closed = wages::PacketText(month, 0, "jzdate");
            const std::string chosen = base::DateToYmd(DateTimePickerYWRQ->Date());
            // Both dates are texts with the year first and a fixed width, so comparing them as
            // strings follows the calendar. The closing day itself is refused: with 20240331
            // closed, 20240331 fails and 20240401 passes.
            if (chosen <= closed) {
                ShowMessageBox(base::Format("您选择的业务日期应大于结账日期(%s)，请重新选择。",
                                            closed),
                               pmInformation);
                DateTimePickerYWRQ->SetDate(base::YmdToDate(closed));
                if (DateTimePickerYWRQ->CanFocus()) DateTimePickerYWRQ->SetFocus();
                return;
            }
            // The session is first touched here, after the date check, so a refused date leaves
            // the user in the old category.
            s.gvLBDM = code;
            s.gvLBMC = base::GbkCut(name, 40);
            s.gvYWRQ = chosen;
            s.gvFFND = chosen.substr(0, 4);
            s.gvYHDF = wages::PacketText(month, 0, "yhdf") == "1";
            s.gvKSBZ = wages::PacketText(month, 0, "ksbz") == "1";
            if (wages::PacketText(month, 0, "klbz") != "1") {
                s.gvKLBZ = false;
                s.gvKLSZ = {};
            } else {
                s.gvKLBZ = true;
                const std::string unit = wages::PacketText(month, 0, "klsz");
                // The position of the letter is the position of the flag in gvKLSZ: unit "J" sets
                // the third flag and clears the other three. The flags are rewritten only for one
                // of these four letters.
                const char* letters[] = {"5", "Y", "J", "F"};
                if (std::find(std::begin(letters), std::end(letters), unit) != std::end(letters))
                    for (std::size_t i = 0; i < 4; ++i) s.gvKLSZ[i] = unit == letters[i];
            }
            s.gvJZCS = static_cast<int>(wages::PacketValue(month, 0, "jzcs").AsInt64());
        }
    } catch (const base::Exception&) {
        ShowMessageBox("打开数据库时失败，请重试！", pmInformation);
        return;
    }
    RunOpener("ShowFunctionGroup", "", "L");
    UpdateStatusBar();
    Close();
}

// Collects the row numbers first and moves the rows afterwards, because deleting while searching
// would shift the rows still to be looked at. With nothing to move it returns without setting
// summaryChanged_.
void TFormGZLBDY::MoveSummary(bool toSelected, bool all) {
    vcl::TListView& from = toSelected ? *ListViewUnSelected : *ListViewSelected;
    vcl::TListView& to = toSelected ? *ListViewSelected : *ListViewUnSelected;
    std::vector<int> moving;
    for (int i = 0; i < from.Items().Count(); ++i)
        if (all || from.Items()[i]->Selected()) moving.push_back(i);
    if (moving.empty()) return;
    // Goes from the highest number down so that the remaining numbers stay right: for rows 1 and
    // 3, deleting 1 first would turn row 3 into row 2. Each row is copied before its item is
    // deleted.
    for (auto it = moving.rbegin(); it != moving.rend(); ++it) {
        AddItem(to, from.Items()[*it]->Caption(), NameOf(from.Items()[*it]));
        from.Items().Delete(*it);
    }
    summaryChanged_ = true;
    if (from.Items().Count() == 0) {
        if (to.Items().Count() > 0) to.Items()[0]->SetSelected(true);
    } else {
        // Selects the row above the first one moved, held within what is left: moving row 2
        // selects row 1, and moving row 0 gives -1 and so selects row 0.
        from.Items()[std::max(0, std::min(moving.front() - 1, from.Items().Count() - 1))]
            ->SetSelected(true);
    }
}

// Writes differences, not the whole lists. It counts on the dataset holding the flags as they are
// stored, so LoadCategoryLists should have run since the last write; the callers in this class
// close the dialog afterwards.
bool TFormGZLBDY::SaveSummary(bool refuseEmpty) {
    if (refuseEmpty && ListViewSelected->Items().Count() == 0) {
        ShowMessageBox("汇总工资类别不能为空!", pmError);
        return false;
    }
    std::set<std::string> selected, unselected;
    for (int i = 0; i < ListViewSelected->Items().Count(); ++i)
        selected.insert(ListViewSelected->Items()[i]->Caption());
    for (int i = 0; i < ListViewUnSelected->Items().Count(); ++i)
        unselected.insert(ListViewUnSelected->Items()[i]->Caption());
    std::vector<std::pair<std::string, std::string>> flags;
    for (ClientDataSetGZLB.First(); !ClientDataSetGZLB.Eof(); ClientDataSetGZLB.Next()) {
        const std::string code = Trimmed(ClientDataSetGZLB.FieldByName("lbdm").AsString());
        const std::string flag = Trimmed(ClientDataSetGZLB.FieldByName("hzbz").AsString());
        std::string to;
        // A category loaded with "0" that has left the unselected list gets "1", and the reverse
        // for "1". One that was moved over and back again is in its old list and is not written.
        if (flag == "0" && !unselected.count(code)) to = "1";
        if (flag == "1" && !selected.count(code)) to = "0";
        if (!to.empty()) flags.emplace_back(code, to);
    }
    wages::TProviderPayrollDatabase db = Database();
    if (!codes::SetSummaryFlags(db, Session().gvGSDM, flags).empty()) {
        ShowMessageBox("保存数据出错！", pmInformation);
        return false;
    }
    summaryChanged_ = false;
    return true;
}

// The first character of the key is the page number, so "2" opens the summary page, and an empty
// key opens page 0. The right is checked before the dialog is built.
void RegisterWageCategoryOpener() {
    RegisterKeyedOpener("OpenWageCategories", [](const std::string& key) {
        if (!HasAnyRight({EditRight}, "对不起,您没有编辑工资类别的权限!")) return;
        TFormGZLBDY dialog(nullptr, key.empty() ? 0 : key[0] - '0');
        dialog.ShowModal();
    });
}

}  // namespace paydesk
