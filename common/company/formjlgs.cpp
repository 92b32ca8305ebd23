/*
 * Runs the company list window: a tree of codes and names beside a grid of full rows, fed by two
 * separate client data sets. A tree selection becomes a prefix filter on the grid's data, so the
 * grid shows the chosen company with the codes below it. Adding and editing go through a modal
 * TFormBJGS that is handed this form, while deletion checks for use, asks twice and then reads
 * both data sets again. The find and filter dialogs report back through handlers set in the
 * constructor. Two free functions at the end open this list and the current-company chooser once
 * the operator's rights are tested.
 */
#include "common/company/formjlgs.h"

#include "common/company/companydelete.h"
#include "common/company/formbjgs.h"
#include "common/company/formsetgs.h"
#include "common/controls/dbtree.h"
#include "common/controls/finder.h"
#include "common/controls/thdbgrid.h"
#include "common/controls/thfilter.h"
#include "common/print/engine/formprint.h"
#include "common/session/datamodulepubvexo.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/place.h"
#include "platform/vcl/stdctrls.h"

namespace common {

namespace {

constexpr const char* SelectFirst = "请首先选择公司。";
constexpr const char* NoDefineRight = "对不起，您没有编辑公司资料的权限。";

// The columns the grid shows, with their captions; the others stay hidden.
constexpr std::pair<const char*, const char*> GridColumns[] = {
    {"gsdm", "公司代码"},  {"gsmc", "公司简称"},   {"jym", "助记码"},      {"gsqc", "单位全称"},
    {"hymc", "所属行业"},  {"syzt", "使用状态"},   {"qydm", "企业识别码"}, {"zgrs", "职工人数"},
    {"txdz", "通信地址"},  {"yb", "邮政编码"},     {"tel", "电话"},        {"fax", "传真"},
    {"email", "电子邮件"}, {"frdbxm", "法人代表"}, {"khyh", "开户银行"},   {"bz", "备注"}};

// Hides every field first, so a column of PUBGSZL that GridColumns does not name stays out of the
// grid. A listed column the data lacks is skipped. It has to run after each load, because it works
// on the fields of the data just read.
void LabelGridFields(data::TDataSet& rows) {
    for (int i = 0; i < rows.FieldCount(); ++i) rows.Fields()[i]->SetVisible(false);
    for (const auto& [column, caption] : GridColumns)
        if (data::TField* field = rows.FindField(column)) {
            field->SetDisplayLabel(caption);
            field->SetVisible(true);
            // Only wide columns are cut: a display width of 60 becomes 20, while one of 12 stays
            // 12.
            if (field->DisplayWidth() > 20) field->SetDisplayWidth(20);
        }
}

// Puts the value in place of one mark only, looking for "%s" before "%S". The break keeps a mark
// inside the inserted value from being replaced in turn; a pattern without a mark comes back
// unchanged.
std::string FormatS(std::string pattern, const std::string& value) {
    for (const char* mark : {"%s", "%S"})
        if (const auto at = pattern.find(mark); at != std::string::npos) {
            pattern.replace(at, 2, value);
            break;
        }
    return pattern;
}

}  // namespace

TFormJLGS::TFormJLGS(vcl::TComponent* owner, const TDeskHost& host)
    : vcl::TForm(owner), host_(host) {
    SetName("FormJLGS");
    if (host_.MainForm) SetFormStyle(vcl::fsMDIChild);
    SetCaption(CompanyListCaption);
    SetBounds(0, 0, 760, 480);
    BindToProvider(treeData_, host_.Connection, "ProviderStaticPUB");
    BindToProvider(gridData_, host_.Connection, "ProviderStaticPUB");
    treeSource_.SetDataSet(&treeData_);
    gridSource_.SetDataSet(&gridData_);

    auto button = [this](const char* name, const char* caption, int left,
                         void (TFormJLGS::*handler)()) {
        // With a null handler the click function stays empty, and the caller sets OnClick itself.
        // Preview, print and exit need this: PrintList takes an argument and Close is not a
        // handler of this class.
        std::function<void()> click;
        if (handler) click = [this, handler] { (this->*handler)(); };
        return vcl::NewButton(this, this, name, caption, left, 4, 60, 28, std::move(click));
    };
    SpeedItemPreview = button("SpeedItemPreview", "预览", 4, nullptr);
    SpeedItemPreview->OnClick = [this](vcl::TObject*) { PrintList(true); };
    SpeedItemPrint = button("SpeedItemPrint", "打印", 68, nullptr);
    SpeedItemPrint->OnClick = [this](vcl::TObject*) { PrintList(false); };
    SpeedItemFind = button("SpeedItemFind", "查找", 132, &TFormJLGS::FindClick);
    SpeedItemFilter = button("SpeedItemFilter", "筛选", 196, &TFormJLGS::FilterClick);
    SpeedItemRestore = button("SpeedItemRestore", "恢复", 260, &TFormJLGS::RestoreClick);
    SpeedItemRestore->SetEnabled(false);
    SpeedItemRefresh = button("SpeedItemRefresh", "刷新", 324, &TFormJLGS::RefreshClick);
    SpeedItemAdd = button("SpeedItemAdd", "增加", 388, &TFormJLGS::AddClick);
    SpeedItemEdit = button("SpeedItemEdit", "修改", 452, &TFormJLGS::EditClick);
    SpeedItemDelete = button("SpeedItemDelete", "删除", 516, &TFormJLGS::DeleteClick);
    SpeedItemExit = button("SpeedItemExit", "退出", 580, nullptr);
    SpeedItemExit->OnClick = [this](vcl::TObject*) { Close(); };

    LabelGSFJ = new vcl::TLabel(this);
    LabelGSFJ->SetName("LabelGSFJ");
    LabelGSFJ->SetParent(this);
    LabelGSFJ->SetBounds(8, 40, 230, 18);
    LabelGSFJ->SetCaption("公司分级：" + host_.CompanyCodeRule);

    DBTreeGS = new TDBTree(this);
    DBTreeGS->SetName("DBTreeGS");
    DBTreeGS->SetParent(this);
    DBTreeGS->SetBounds(8, 60, 230, 380);
    DBTreeGS->SetRootName("集团公司");
    DBTreeGS->SetDataField("gsdm");
    DBTreeGS->SetFieldCodeName("gsmc");
    DBTreeGS->SetFieldCodeRule(host_.CompanyCodeRule);
    DBTreeGS->OnClick = [this](vcl::TObject*) { TreeSelect(); };
    DBTreeGS->OnKeyUp = [this](vcl::TObject*, vcl::WORD&, vcl::TShiftState) { TreeSelect(); };

    THDBGridGS = new TTHDBGrid(this);
    THDBGridGS->SetName("THDBGridGS");
    THDBGridGS->SetParent(this);
    THDBGridGS->SetBounds(244, 60, 500, 380);
    THDBGridGS->SetReadOnly(true);
    THDBGridGS->OnDblClick = [this](vcl::TObject*) { GridDblClick(); };

    LabelCount = new vcl::TLabel(this);
    LabelCount->SetName("LabelCount");
    LabelCount->SetParent(this);
    LabelCount->SetBounds(8, 446, 300, 18);

    FinderGS = new TFinder(this);
    FinderGS->SetName("FinderGS");
    FinderGS->SetCaption("查找公司");
    FinderGS->SetCodeFldName("gsdm");
    FinderGS->SetNameFldName("gsmc");
    FinderGS->SetDataSet(&treeData_);
    // The finder searches treeData_, which carries no branch filter here, so it can reach a
    // company outside the grid's current rows. SelectCode then moves the tree and the grid to the
    // hit.
    FinderGS->OnFound = [this](vcl::TObject*) { SelectCode(FieldText(treeData_, "gsdm")); };

    THFilterGS = new TTHFilter(this);
    THFilterGS->SetName("THFilterGS");
    // The filter dialog offers the same columns and captions as the grid, since both come from
    // GridColumns. All of them are treated as strings.
    for (const auto& [column, caption] : GridColumns) {
        TGridCol* col = THFilterGS->GridCols().Add();
        col->SetColName(column);
        col->SetCaption(caption);
        col->SetDataTypePro(dpString);
    }
    THFilterGS->DBGrid = THDBGridGS;
    THFilterGS->OnFilter = [this](vcl::TObject*, const std::string& text) {
        // The old filter is switched off before its text changes. The dialog's condition replaces
        // the branch filter instead of being joined to it, so a match may lie outside the selected
        // branch; an empty condition shows all rows.
        gridData_.SetFiltered(false);
        gridData_.SetFilter(text);
        gridData_.SetFiltered(!text.empty());
        SpeedItemRestore->SetEnabled(true);
    };

    SprintGS = new TFormPrint(this);
    SprintGS->SetName("SprintGS");
    SprintGS->GridTop = 60;  // below the title

    OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
        // Both controls let go of their sources before the data sets close, so neither follows a
        // data set that is shutting down. The log row opened in the constructor is ended here, and
        // caFree lets the form delete itself, which a form created with new for Show depends on.
        THDBGridGS->SetDataSource(nullptr);
        DBTreeGS->SetDataSource(nullptr);
        treeData_.Close();
        gridData_.Close();
        host_.EndLog(logRow_);
        action = vcl::caFree;
    };

    logRow_ = host_.BeginLog("建立公司");
    // The tree is attached inside OpenData, but the grid only after it, when the rows and their
    // captions are ready.
    OpenData();
    THDBGridGS->SetDataSource(&gridSource_);
    if (gridData_.Active() && !gridData_.IsEmpty()) {
        DBTreeGS->FullExpand();
        vcl::TTreeNode* root = DBTreeGS->Items().GetFirstNode();
        // The root stands for no company, so the first selection is its first child. TreeSelect
        // writes LabelCount too, which is why the caption below is set after it.
        vcl::TTreeNode* first = root ? root->GetFirstChild() : nullptr;
        if (first) {
            DBTreeGS->SetSelected(first);
            TreeSelect();
            LabelCount->SetCaption("  公司个数：" + std::to_string(first->Count()));
        }
    } else {
        LabelCount->SetCaption("公司个数：0");
    }
    SetRowCommands();
}

TFormJLGS::~TFormJLGS() = default;

void TFormJLGS::OpenData() {
    // The tree is detached while its data is replaced. It is attached again outside the try block,
    // so this also happens after a failed read.
    DBTreeGS->SetDataSource(nullptr);
    // A list that cannot be read stays empty without a message.
    try {
        treeData_.Close();
        treeData_.SetData(
            treeData_.DataRequest(data::Variant("select gsdm,gsmc from PUBGSZL order by gsdm")));
        gridData_.Close();
        gridData_.SetData(
            gridData_.DataRequest(data::Variant("select * from PUBGSZL order by gsdm")));
        LabelGridFields(gridData_);
    } catch (const std::exception&) {
    }
    DBTreeGS->SetDataSource(&treeSource_);
}

// Sets the buttons from the rows and the define right. It runs after a load and not after each
// filter change, so the click handlers still have to test for an empty grid themselves.
void TFormJLGS::SetRowCommands() {
    const bool rows = gridData_.Active() && !gridData_.IsEmpty();
    const bool define = host_.Right(CompanyDefineRight);
    SpeedItemAdd->SetEnabled(define);
    SpeedItemDelete->SetEnabled(rows && define);
    // Edit depends on rows alone; an operator without the define right is turned away with a
    // message in OpenEditor.
    SpeedItemEdit->SetEnabled(rows);
    SpeedItemFind->SetEnabled(rows);
    SpeedItemPreview->SetEnabled(rows);
    SpeedItemPrint->SetEnabled(rows);
    SpeedItemFilter->SetEnabled(rows);
}

std::string TFormJLGS::SelectedCode() const {
    const vcl::TTreeNode* node = DBTreeGS->Selected();
    // A node without a parent is the root, which has no code. For other nodes the code ends at the
    // first blank: "0102 ABC" gives "0102", and a text without a blank is returned whole.
    if (!node || !node->Parent()) return {};
    const std::string& text = node->Text();
    return text.substr(0, text.find(' '));
}

void TFormJLGS::TreeSelect() {
    // A failed read can leave the grid's data closed, and then there is nothing to filter or
    // count.
    if (!gridData_.Active()) return;
    const std::string code = SelectedCode();
    if (code.empty()) {
        gridData_.SetFiltered(false);
        gridData_.SetFilter("");
    } else {
        // The trailing asterisk makes this a prefix match: for code "01" the filter is gsdm='01*',
        // which keeps "01", "0101" and "010203" but not "02".
        gridData_.SetFilter("gsdm=" + base::QuotedStr(code + "*"));
        gridData_.SetFiltered(true);
        // The rows are ordered by gsdm, so the first one starting with the code is the company
        // itself, ahead of its longer subordinate codes.
        gridData_.Locate("gsdm", data::Variant(code), data::loPartialKey);
    }
    LabelCount->SetCaption("公司个数：" + std::to_string(gridData_.RecordCount()));
}

void TFormJLGS::SelectCode(const std::string& code) {
    vcl::TTreeNode* node = code.empty() ? nullptr : DBTreeGS->FindNode(code);
    // A code that is no longer in the tree falls back to the root, which makes TreeSelect lift the
    // filter. Only a tree without nodes leaves everything as it is.
    if (!node) node = DBTreeGS->Items().GetFirstNode();
    if (!node) return;
    DBTreeGS->SetSelected(node);
    TreeSelect();
}

// The order matters: the grid is detached and its filter dropped before the data is replaced, and
// the node can be looked up only once OpenData has attached the tree again. SetRowCommands comes
// last, so it judges the rows left by the new selection.
void TFormJLGS::Reload(const std::string& code) {
    THDBGridGS->SetDataSource(nullptr);
    gridData_.SetFiltered(false);
    OpenData();
    THDBGridGS->SetDataSource(&gridSource_);
    DBTreeGS->FullExpand();
    SelectCode(code);
    SetRowCommands();
}

void TFormJLGS::OpenEditor(bool adding, bool announceFrozen) {
    if (!host_.Right(CompanyDefineRight)) {
        vcl::MessageDlg(NoDefineRight, vcl::mtInformation, {vcl::mbOK});
        return;
    }
    // A new company has no state yet, so the row that happens to be current is not consulted when
    // adding.
    const std::string state = adding ? std::string() : FieldText(gridData_, "syzt");
    const bool frozen = state == "2" || state == "3";
    // The warning does not stop the edit; the editor opens after it, because that is where the
    // freeze box can be cleared. Only the double click asks for the warning.
    if (!adding && frozen && announceFrozen) {
        const vcl::TTreeNode* node = DBTreeGS->Selected();
        vcl::MessageDlg(
            FormatS("指定公司%s已经冻结，修改之前必须先解冻。", node ? node->Text() : ""),
            vcl::mtWarning, {vcl::mbOK});
    }
    // The editor lives on the stack, and ShowModal returns only when it is closed, so the
    // reference to this list stays valid for its whole life.
    TFormBJGS editor(this, *this, adding);
    editor.ShowModal();
}

void TFormJLGS::AddClick() {
    OpenEditor(true, false);
}

void TFormJLGS::EditClick() {
    if (gridData_.IsEmpty() || SelectedCode().empty()) {
        vcl::MessageDlg(SelectFirst, vcl::mtError, {vcl::mbOK});
        return;
    }
    OpenEditor(false, false);
}

void TFormJLGS::GridDblClick() {
    // The current grid row is enough here, so unlike EditClick this also works while the root is
    // selected.
    if (gridData_.IsEmpty()) return;
    OpenEditor(false, true);
}

void TFormJLGS::RefreshClick() {
    // The code is taken as a string before the reload, since the nodes do not outlast the data
    // they were built from.
    Reload(SelectedCode());
}

void TFormJLGS::PrintList(bool preview) {
    SprintGS->SetGrid(THDBGridGS);
    // SprintGS is kept as long as the form, so without this a second print would carry the
    // headings twice.
    SprintGS->OtherItems().Clear();
    auto item = [this](TPDataType kind, const std::string& text) {
        TOtherItem& added = SprintGS->OtherItems().Add();
        added.DataType = kind;
        added.Text = text;
        return &added;
    };
    item(ptTitle, "公司资料")->Font.SetSize(16);
    item(ptDate, preview ? "打印时间:" : "打印日期:");
    item(ptPrintMan, "打印人:" + host_.OperatorName);
    item(ptCompany, "单位:" + host_.UnitName);
    if (preview)
        SprintGS->Preview();
    else
        SprintGS->Print();
}

void TFormJLGS::FilterClick() {
    // The result does not come back here but through the OnFilter handler set in the constructor.
    THFilterGS->Execute();
}

void TFormJLGS::RestoreClick() {
    // TreeSelect sets the filter of the selected node anew and thereby overwrites the dialog's
    // condition.
    TreeSelect();
    SpeedItemRestore->SetEnabled(false);
}

void TFormJLGS::FindClick() {
    FinderGS->Execute();
}

void TFormJLGS::DeleteClick() {
    if (!host_.Right(CompanyDefineRight)) {
        vcl::MessageDlg(NoDefineRight, vcl::mtInformation, {vcl::mbOK});
        return;
    }
    const std::string code = SelectedCode();
    if (code.empty()) {
        vcl::MessageDlg(SelectFirst, vcl::mtError, {vcl::mbOK});
        return;
    }
    if (!gridData_.Locate("gsdm", data::Variant(code), data::loPartialKey)) return;
    // This is tested before the questions, so the operator is not asked to confirm a deletion that
    // would be refused.
    if (!CompanyCodeNotInUse(host_.Connection, code)) {
        vcl::MessageDlg("指定公司或其下级公司代码已经被使用或冻结，不能被删除。", vcl::mtError,
                        {vcl::mbOK});
        return;
    }
    const std::string nodeText = DBTreeGS->Selected()->Text();
    // Both questions must be confirmed, this one with OK and the next with Yes. Any other answer
    // ends the method with nothing deleted.
    if (vcl::MessageDlg(FormatS("公司%s及其下级公司将被彻底删除，确定继续吗？", nodeText),
                        vcl::mtWarning, {vcl::mbOK, vcl::mbCancel}) != vcl::mrOk)
        return;
    if (vcl::MessageDlg(
            "该公司及其下级公司的所有资料（包括业务及汇总数据）\n\n将被彻底删除，确定继续吗？",
            vcl::mtWarning, {vcl::mbYes, vcl::mbNo}) != vcl::mrYes)
        return;
    std::string failure;
    if (!DeleteCompanyRows(host_.Connection, code, failure)) {
        // The failed statement is named, so that a partial delete can never pass for success;
        // the batch rolled every table back.
        vcl::MessageDlg("未能正确删除该公司所有数据，请退出重试。\n\n" + failure, vcl::mtWarning,
                        {vcl::mbOK});
        return;
    }
    // The deleted code can no longer be selected, so the reload gets an empty one and ends at the
    // root with the filter lifted.
    DBTreeGS->DeleteNode(code);
    Reload("");
}

void OpenCompanyList() {
    const TDeskHost& host = DeskHost();
    // Either right opens the list; an operator who may only view is stopped later, at adding,
    // editing or deleting.
    if (!host.Right(CompanyDefineRight) && !host.Right(CompanyViewRight)) {
        vcl::MessageDlg("对不起，您没有编辑和查阅公司资料的权限。", vcl::mtInformation,
                        {vcl::mbOK});
        return;
    }
    if (BringChildForward(host, CompanyListCaption)) return;
    (new TFormJLGS(ChildOwner(host), host))->Show();
}

void ShowSetCompany() {
    const TDeskHost& host = DeskHost();
    if (!host.Right(SetCompanyRight)) {
        vcl::MessageDlg("对不起，您没有设定当前公司的权限。", vcl::mtInformation, {vcl::mbOK});
        return;
    }
    // The dialog is modal and lives on the stack, so it needs no owner to free it.
    TFormSetGS form(nullptr, host);
    form.ShowModal();
}

}  // namespace common
