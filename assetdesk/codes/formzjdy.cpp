/*
 * Runs the window that lists a company's depreciation methods, shows the chosen one with its
 * formulas in words, and adds, changes, deletes or prints methods. One dataset, methods_, holds
 * the loaded rows, and its cursor is shared state: helpers that read the current row rely on a
 * LocateName call just before them. A selection in the list leads through ShowMethod to the text
 * boxes, and the modify and delete commands then take the method's name from the name box. After a
 * command has changed the table, the rows are reloaded, the list is rebuilt and an item is
 * selected again, which also refreshes the boxes and the enabled commands.
 */
#include "assetdesk/codes/formzjdy.h"

#include <algorithm>
#include <array>
#include <vector>

#include "assetdesk/codes/codetableform.h"
#include "assetdesk/codes/depreciationitems.h"
#include "assetdesk/cards/providercarddatabase.h"
#include "assetdesk/codes/formzjdymx.h"
#include "assetdesk/codetables/depreciationmethods.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/dmclientpub.h"
#include "assetdesk/session/operationlog.h"
#include "assetdesk/session/session.h"
#include "common/session/datamodulepubvexo.h"
#include "platform/base/gbk.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/place.h"

namespace assetdesk {

namespace {

// Indexes of the session's function rights. Either one opens the window, but CanEdit looks at
// EditRight alone, so a user with only ViewRight can browse and print while add, modify and delete
// stay disabled.
constexpr int EditRight = 10;
constexpr int ViewRight = 11;

// One row to be written to the company's table: Code goes to zjffdm, Name to zjffmc, Rate to yzjl,
// Amount to yzje and Kind to bz. Rate and Amount hold item codes, which FormulaInWords turns into
// names for display. Kind must be "0" or "2", or SystemRow would take the row for an operator's
// own and let it be modified and deleted.
struct TPresetMethod {
    int Code;
    const char* Name;
    const char* Rate;
    const char* Amount;
    const char* Kind;
};

// The system methods; other parts find the workload method by its name, so the names are
// fixed texts.
constexpr std::array<TPresetMethod, 6> PresetMethods{{
    {1, "不提折旧", "0", "0", "0"},
    {2, "平均年限法（一）", "(1-zjxm06)/(zjxm04*12)", "zjxm13*zjxm10", "0"},
    {3, "平均年限法（二）", "(1-zjxm06)/(zjxm04*12)", "(zjxm13-zjxm08-zjxm07)/(zjxm04*12-zjxm05)",
     "0"},
    {4, "工作量法", "(zjxm13-zjxm08-zjxm07)/(zjxm02-zjxm03)", "zjxm02*zjxm10", "2"},
    {5, "年数总和法", "zjxm11/(zjxm12*12)", "(zjxm13-zjxm07)*zjxm10", "0"},
    {6, "双倍余额递减法", "2/(zjxm04*12)", "zjxm14*zjxm10", "0"},
}};

std::string Company() {
    return Session().GszCompanyCode;
}

bool CanEdit() {
    return Session().FunctionRights.at(EditRight);
}

// Whether a row of the company's table uses the method in its zjff column, asked as the data
// module's lookups are.
bool MethodUsedBy(const std::string& table, int code) {
    // The usage query gets a database object of its own, so it runs apart from methods_.
    TProviderCardDatabase db(TDataModuleConnect::Instance().Connection(), "ProviderStaticPUB", "ProviderDynamicPUB");
    // The namespace must be spelled out: unqualified lookup would stop at this two-parameter
    // function and never reach the four-parameter one.
    return assetdesk::MethodUsedBy(db, Company(), table, code);
}

}  // namespace

// Trimming comes first, so a formula of blanks counts as empty and also gives "0".
std::string FormulaInWords(const std::string& formula) {
    const std::string trimmed(base::Trim(formula));
    return trimmed.empty() ? "0" : ItemCodesToNames(trimmed);
}

TFormZJDY::TFormZJDY(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormZJDY");
    SetFormStyle(vcl::fsMDIChild);
    SetCaption(Caption);
    SetBounds(0, 0, 600, 380);
    // Must precede the first Reload, which requests its rows through this provider.
    common::BindToProvider(methods_, &TDataModuleConnect::Instance().Connection(),
                           "ProviderStaticDosk");

    auto button = [this](const char* name, const char* caption, const char* hint, int left) {
        auto* b = vcl::NewButton(this, this, name, caption, left, 4, 64, 28);
        b->SetHint(hint);
        b->SetShowHint(true);
        return b;
    };
    SpeedItemPreview = button("SpeedItemPreview", "预览", "打印预览", 4);
    SpeedItemPrint = button("SpeedItemPrint", "打印", "打印", 72);
    SpeedItemAdd = button("SpeedItemAdd", "增加", "增加折旧方法", 148);
    SpeedItemDelete = button("SpeedItemDelete", "删除", "删除折旧方法", 216);
    SpeedItemModify = button("SpeedItemModify", "修改", "修改当前数据", 284);
    SpeedItemhelp = button("SpeedItemhelp", "帮助", "帮助", 360);
    SpeedItemExit = button("SpeedItemExit", "退出", "退出折旧方法设置", 436);
    SpeedItemhelp->OnClick = [](vcl::TObject*) { vcl::Application->HelpContext(10060); };
    SpeedItemPreview->OnClick = [this](vcl::TObject*) { PrintMethods(true); };
    SpeedItemPrint->OnClick = [this](vcl::TObject*) { PrintMethods(false); };
    SpeedItemAdd->OnClick = [this](vcl::TObject*) { AddClick(); };
    SpeedItemDelete->OnClick = [this](vcl::TObject*) { DeleteClick(); };
    SpeedItemModify->OnClick = [this](vcl::TObject*) { ModifyClick(); };
    SpeedItemExit->OnClick = [this](vcl::TObject*) { Close(); };

    ListViewLB = new vcl::TListView(this);
    ListViewLB->SetName("ListViewLB");
    ListViewLB->SetParent(this);
    ListViewLB->SetViewStyle(vcl::vsReport);
    ListViewLB->SetShowColumnHeaders(false);
    ListViewLB->SetReadOnly(true);
    ListViewLB->SetRowSelect(true);
    ListViewLB->Columns().Add()->SetWidth(196);
    ListViewLB->SetBounds(8, 40, 200, 330);
    // The event also reports items losing their selection; those calls are skipped so the boxes
    // keep the last method shown.
    ListViewLB->OnSelectItem = [this](vcl::TObject*, vcl::TListItem*, bool selected) {
        if (selected) ShowMethod();
    };
    // A double click doesn't pass through the button, so its enabled state is checked here;
    // otherwise a user without the edit right could open the editor this way.
    ListViewLB->OnDblClick = [this](vcl::TObject*) {
        if (SpeedItemModify->Enabled()) ModifyClick();
    };
    PopupMenuLB = new vcl::TPopupMenu(this);
    auto item = [this](const char* caption, void (TFormZJDY::*run)()) {
        return vcl::NewMenuItem(this, PopupMenuLB->Items(), "", caption,
                                [this, run] { (this->*run)(); });
    };
    PopupAdd = item("增加方法(&A)", &TFormZJDY::AddClick);
    PopupDelete = item("删除方法(&D)", &TFormZJDY::DeleteClick);
    PopupModify = item("修改方法(&E)", &TFormZJDY::ModifyClick);
    ListViewLB->SetPopupMenu(PopupMenuLB);

    auto label = [this](const char* name, const char* caption, int top) {
        auto* l = new vcl::TLabel(this);
        l->SetName(name);
        l->SetParent(this);
        l->SetCaption(caption);
        l->SetBounds(220, top, 360, 18);
    };
    label("LabelZJFF", "折旧方法名称:", 44);
    label("LabelYZJL", "月折旧率公式:", 96);
    label("LabelYZJE", "月折旧额公式:", 220);
    EditZJFF = new vcl::TEdit(this);
    EditZJFF->SetName("EditZJFF");
    EditZJFF->SetParent(this);
    EditZJFF->SetReadOnly(true);
    EditZJFF->SetBounds(220, 64, 360, 22);
    auto memo = [this](const char* name, int top) {
        auto* m = new vcl::TMemo(this);
        m->SetName(name);
        m->SetParent(this);
        m->SetReadOnly(true);
        m->SetBounds(220, top, 360, 96);
        return m;
    };
    MemoYZJL = memo("MemoYZJL", 116);
    MemoYZJR = memo("MemoYZJR", 240);

    StringGridPrint = new vcl::TStringGrid(this);
    StringGridPrint->SetName("StringGridPrint");
    StringGridPrint->SetParent(this);
    StringGridPrint->SetVisible(false);
    FormPrintZJFF = new common::TFormPrint(this);
    FormPrintZJFF->SetName("FormPrintZJFF");
    // PrintMethods writes its texts into these items by index, up to 3, so all four must exist
    // before the first print. Item 1 gets no text there.
    for (int i = 0; i < 4; ++i) FormPrintZJFF->OtherItems().Add();

    // caFree makes the form delete itself after closing, so the dataset is closed and the log
    // entry begun in the constructor is ended here.
    OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
        methods_.Close();
        EndOperationLog(logRow_);
        action = vcl::caFree;
    };

    // The order matters: presets are searched for in the loaded rows, so Reload comes first. The
    // edit commands are switched off before the first item is selected, because that selection
    // runs ShowMethod, which may switch them on again.
    Reload();
    EnsurePresetMethods();
    logRow_ = BeginOperationLog("编辑折旧方法");
    SetEditCommands(false);
    SetAddCommand(CanEdit());
    if (methods_.RecordCount() > 0) {
        FillMethodList();
        if (ListViewLB->Items().Count() > 0) ListViewLB->SimulateSelect(0);
    }
    DoCreate();
}

TFormZJDY::~TFormZJDY() = default;

// Replaces all rows of methods_, so the cursor position and changes not yet applied are lost.
// Callers locate their row again afterwards.
void TFormZJDY::Reload() {
    methods_.Close();
    methods_.SetData(methods_.DataRequest(data::Variant(MethodListSelect(Company()))));
}

bool TFormZJDY::Apply() {
    try {
        // With 0 errors allowed, only a complete save counts as success. Exceptions also become
        // false, so callers have one failure path: cancel the pending change and report it.
        return methods_.ApplyUpdates(0) == 0;
    } catch (const std::exception&) {
        return false;
    }
}

// Walks the rows once per preset and compares names exactly, letter case included, while
// LocateName ignores case. A preset row that exists under its name is left as it is, even if its
// code or formulas differ from the table above.
void TFormZJDY::EnsurePresetMethods() {
    for (const TPresetMethod& preset : PresetMethods) {
        bool found = false;
        for (methods_.First(); !methods_.Eof() && !found; methods_.Next())
            found = common::FieldText(methods_, "zjffmc") == preset.Name;
        if (found) continue;
        methods_.Append();
        methods_.FieldByName("gsdm").SetAsString(Company());
        methods_.FieldByName("zjffdm").SetAsInteger(preset.Code);
        methods_.FieldByName("zjffmc").SetAsString(preset.Name);
        methods_.FieldByName("yzjl").SetAsString(preset.Rate);
        methods_.FieldByName("yzje").SetAsString(preset.Amount);
        methods_.FieldByName("bz").SetAsString(preset.Kind);
        methods_.Post();
        if (!Apply()) {
            // Drops the unsaved row, which would otherwise stay pending and be sent again with the
            // next preset.
            methods_.CancelUpdates();
            vcl::MessageDlg("加入固定项目时存盘失败，请重试。", vcl::mtInformation, {vcl::mbOK});
        }
    }
    Reload();
}

// Leaves the cursor of methods_ past the last row, so a row must be located before its fields are
// read. Rows without a name are left out, since the list finds methods by caption.
void TFormZJDY::FillMethodList() {
    ListViewLB->Items().Clear();
    for (methods_.First(); !methods_.Eof(); methods_.Next()) {
        const std::string name = common::FieldText(methods_, "zjffmc");
        if (!name.empty()) ListViewLB->Items().Add()->SetCaption(name);
    }
}

bool TFormZJDY::LocateName(const std::string& name) {
    // On a match the cursor stays on that row, which is what callers use the function for; without
    // one it ends past the last row.
    for (methods_.First(); !methods_.Eof(); methods_.Next())
        if (base::SameText(common::FieldText(methods_, "zjffmc"), name)) return true;
    return false;
}

// Reads the current row, so the cursor must already be on the method in question. A bz value other
// than "0" or "2", an empty one included, counts as an operator's method.
bool TFormZJDY::SystemRow() const {
    const std::string kind = common::FieldText(methods_, "bz");
    return kind == "0" || kind == "2";
}

void TFormZJDY::SetEditCommands(bool on) {
    SpeedItemDelete->SetEnabled(on);
    SpeedItemModify->SetEnabled(on);
    PopupDelete->SetEnabled(on);
    PopupModify->SetEnabled(on);
}

void TFormZJDY::SetAddCommand(bool on) {
    SpeedItemAdd->SetEnabled(on);
    PopupAdd->SetEnabled(on);
}

void TFormZJDY::ShowMethod() {
    vcl::TListItem* item = ListViewLB->Selected();
    if (!item || !LocateName(item->Caption())) return;
    EditZJFF->SetText(common::FieldText(methods_, "zjffmc"));
    MemoYZJL->SetText(FormulaInWords(common::FieldText(methods_, "yzjl")));
    MemoYZJR->SetText(FormulaInWords(common::FieldText(methods_, "yzje")));
    // Without the edit right the commands keep the disabled state set in the constructor. With it,
    // they follow the row: off for a system method, on for an operator's.
    if (CanEdit()) SetEditCommands(!SystemRow());
}

// Compares captions exactly and does nothing when no item has the name. The old selection is
// cleared first, so choosing the same item again still counts as a change and refreshes the boxes.
void TFormZJDY::ClickMethod(const std::string& name) {
    for (int i = 0; i < ListViewLB->Items().Count(); ++i)
        if (ListViewLB->Items()[i]->Caption() == name) {
            ListViewLB->ClearSelection();
            ListViewLB->SimulateSelect(i);
            return;
        }
}

void TFormZJDY::AddClick() {
    OpenDepreciationFormulaEditor(TFormZJDYMX::AddMode, {}, {}, {});
    // Runs whether or not the editor saved something. The item selected afterwards is the last one
    // in list order.
    Reload();
    EnsurePresetMethods();
    FillMethodList();
    const int count = ListViewLB->Items().Count();
    if (count > 0) ClickMethod(ListViewLB->Items()[count - 1]->Caption());
}

bool TFormZJDY::ConfirmUse(int code) {
    // Each table is asked about separately: a method used by both a category and a card brings two
    // questions, and both must be answered with OK. Cancel at the first skips the second lookup.
    for (const char* table : {"FA_GDLB", "FA_KP"})
        if (MethodUsedBy(table, code) &&
            vcl::MessageDlg("该项目已使用，确定要修改吗？", vcl::mtConfirmation,
                            {vcl::mbOK, vcl::mbCancel}) != vcl::mrOk)
            return false;
    return true;
}

bool TFormZJDY::RefuseUse(int code) {
    for (const char* table : {"FA_GDLB", "FA_KP"})
        if (MethodUsedBy(table, code)) {
            vcl::MessageDlg("该项目已使用，不能删除。", vcl::mtInformation, {vcl::mbOK});
            return true;
        }
    return false;
}

void TFormZJDY::ModifyClick() {
    // The name is kept in a local because rebuilding the list and selecting an item can change the
    // box, and it is needed again at the end.
    const std::string name(base::Trim(EditZJFF->Text()));
    if (name.empty()) {
        vcl::MessageDlg("请选择当前要修改的折旧方法。", vcl::mtWarning, {vcl::mbOK});
        return;
    }
    if (LocateName(name)) {
        // System methods are left without a message; the disabled commands normally keep the user
        // from getting here.
        if (SystemRow()) return;
        if (!ConfirmUse(methods_.FieldByName("zjffdm").AsInteger())) return;
        // The editor receives the formulas as displayed, in words rather than item codes, and an
        // empty formula as "0".
        OpenDepreciationFormulaEditor(TFormZJDYMX::ModifyMode, EditZJFF->Text(), MemoYZJL->Text(),
                                      MemoYZJR->Text());
    }
    Reload();
    EnsurePresetMethods();
    FillMethodList();
    ClickMethod(name);
}

void TFormZJDY::DeleteClick() {
    const std::string name(base::Trim(EditZJFF->Text()));
    if (name.empty()) {
        vcl::MessageDlg("请选择当前要删除的折旧方法。", vcl::mtWarning, {vcl::mbOK});
        return;
    }
    if (LocateName(name)) {
        if (RefuseUse(methods_.FieldByName("zjffdm").AsInteger())) return;
        // Puts the cursor back on the method after the usage check, since SystemRow and Delete
        // both act on the current row.
        LocateName(name);
        if (SystemRow()) return;
        if (vcl::MessageDlg("您确定要删除折旧项目：" + name + "吗？", vcl::mtConfirmation,
                            {vcl::mbOK, vcl::mbCancel}) != vcl::mrOk)
            return;
        methods_.Delete();
        if (!Apply()) {
            // Takes back the deletion in memory, so the row is not removed by a later save. The
            // list and boxes were not touched and still show the method.
            methods_.CancelUpdates();
            vcl::MessageDlg("存盘失败，请重试。", vcl::mtInformation, {vcl::mbOK});
            return;
        }
    }
    Reload();
    // Emptied so that, if no item gets selected below, the boxes don't name a deleted method and a
    // further modify or delete stops at its empty-name check.
    EditZJFF->SetText("");
    MemoYZJL->SetText("");
    MemoYZJR->SetText("");
    SetEditCommands(false);
    ListViewLB->Items().Clear();
    if (methods_.RecordCount() == 0) return;
    FillMethodList();
    if (ListViewLB->Items().Count() > 0) ClickMethod(ListViewLB->Items()[0]->Caption());
}

void TFormZJDY::FillDepreciationPrintGrid() {
    // A separate dataset, so printing leaves the rows and the cursor of methods_ untouched.
    data::TClientDataSet rows;
    common::BindToProvider(rows, &TDataModuleConnect::Instance().Connection(), "ProviderSelect");
    rows.SetData(rows.DataRequest(data::Variant(MethodPrintSelect(Company()))));
    // The heading is the first line, so the grid has at least one row even for a company without
    // methods, and headings count towards the column widths.
    std::vector<std::array<std::string, 5>> lines{
        {"代码", "折旧方法名称", "月折旧率公式", "月折旧额公式", "是否系统项"}};
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const std::string kind = common::FieldText(rows, "bz");
        lines.push_back({common::FieldText(rows, "zjffdm"), common::FieldText(rows, "zjffmc"),
                         FormulaInWords(common::FieldText(rows, "yzjl")),
                         FormulaInWords(common::FieldText(rows, "yzje")),
                         kind == "0" || kind == "2"   ? "系统项"
                         : kind == "1" || kind == "3" ? "自定义项"
                                                      : ""});
    }
    rows.Close();
    StringGridPrint->SetColCount(5);
    StringGridPrint->SetRowCount(static_cast<int>(lines.size()));
    StringGridPrint->SetFixedRows(1);
    StringGridPrint->SetFixedCols(0);
    for (int col = 0; col < 5; ++col) {
        std::size_t widest = 0;
        for (std::size_t row = 0; row < lines.size(); ++row) {
            StringGridPrint->SetCells(col, static_cast<int>(row), lines[row][col]);
            // Width is counted in GBK bytes, where a Chinese character takes two. The heading
            // "折旧方法名称" has 6 characters, so 12 bytes and 72 pixels; the name "平均年限法（一）" has 8, so
            // 16 bytes, and widens the column to at least 96.
            widest = std::max(widest, base::GbkLength(lines[row][col]));
        }
        StringGridPrint->SetColWidths(col, 6 * static_cast<int>(widest));
    }
}

void TFormZJDY::PrintMethods(bool preview) {
    // The grid is refilled on every run, so a print shows the rows saved at that moment. It must
    // be filled before PreparePrint is called.
    FillDepreciationPrintGrid();
    FormPrintZJFF->SetGrid(StringGridPrint);
    FormPrintZJFF->GridTop = 60;
    FormPrintZJFF->OtherItems().Items(0).Text = "折旧方法定义";
    FormPrintZJFF->OtherItems().Items(2).Text = "单位:" + Session().GszUnitName;
    FormPrintZJFF->OtherItems().Items(3).Text = "打印人:" + Session().GOperator.Name;
    FormPrintZJFF->PreparePrint();
    if (preview)
        FormPrintZJFF->Preview();
    else
        FormPrintZJFF->Print();
}

void OpenDepreciationMethods() {
    if (!HasEditOrViewRight(EditRight, ViewRight, "对不起，您没有编辑和查阅折旧方法的权限。"))
        return;
    // An open window is looked for by its caption, so no pointer is kept that could outlive the
    // form. A new one is owned by the main form and frees itself on closing.
    if (BringCodeTableForward(TFormZJDY::Caption)) return;
    new TFormZJDY(vcl::Application->MainForm());
}

}  // namespace assetdesk
