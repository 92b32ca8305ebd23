/*
 * Builds an SQL expression in a memo from picks in lists, trees and buttons, and checks the text
 * against the report connection. The constructor lays out and wires the controls; LoadDictionary
 * has to be called afterwards to fill tables_, and SelectTable then keeps columns_ in step with
 * the selected table. Double clicks and operator buttons pass the memo's text and caret to the
 * insertion functions and put the new text and caret back through Insert. The derived dialogs
 * supply OkClick and call CheckedText from it.
 */
#include "common/print/userreports/formexpressionbuilder.h"

#include <limits>

#include "common/print/userreports/userreportconnection.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/place.h"

namespace common {

namespace {

constexpr int ButtonsPerRow = 9;
constexpr int ButtonSize = 30;

}  // namespace

// A taller memo pushes the operator buttons and freeTop_ down while the bottom buttons stay at
// 404, so memoHeight has to leave room for the controls that a derived dialog adds in between.
TFormExpressionBuilder::TFormExpressionBuilder(vcl::TComponent* owner,
                                               TUserReportConnection& connection,
                                               TExpressionDialog kind, std::string system,
                                               int helpTopic, int memoHeight)
    : vcl::TForm(owner),
      connection_(connection),
      kind_(kind),
      system_(std::move(system)),
      helpTopic_(helpTopic) {
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(700);
    SetClientHeight(440);

    vcl::PlaceLabel(this, this, 10, 8, "数据源表");
    ListBoxTables = vcl::Place<vcl::TListBox>(this, this, "ListBoxTables", 10, 26, 170, 150);
    vcl::PlaceLabel(this, this, 10, 184, "可选字段列表");
    ListBoxColumns = vcl::Place<vcl::TListBox>(this, this, "ListBoxColumns", 10, 202, 170, 190);
    vcl::PlaceLabel(this, this, 190, 8, "函数");
    TreeViewfunction =
        vcl::Place<vcl::TTreeView>(this, this, "TreeViewfunction", 190, 26, 170, 190);
    vcl::PlaceLabel(this, this, 190, 224, "运算符");
    TreeViewoperator =
        vcl::Place<vcl::TTreeView>(this, this, "TreeViewoperator", 190, 242, 170, 150);
    for (vcl::TTreeView* tree : {TreeViewfunction, TreeViewoperator}) tree->SetReadOnly(true);
    FillTree(TreeViewfunction, FunctionGroups(kind_));
    FillTree(TreeViewoperator, OperatorGroups());

    Memo = vcl::Place<vcl::TMemo>(this, this, "Memo", 370, 26, 320, memoHeight);
    Memo->SetScrollBars(vcl::ssVertical);
    int top = 26 + memoHeight + 8;
    const std::vector<std::string>& captions = common::OperatorButtons(kind_);
    for (std::size_t i = 0; i < captions.size(); ++i) {
        // With nine buttons to a row, i = 10 gives row 1 and col 1, hence x = 370 + 32 = 402 and y
        // = top + 26.
        const int row = static_cast<int>(i) / ButtonsPerRow;
        const int col = static_cast<int>(i) % ButtonsPerRow;
        const std::string name = "SpeedButton" + std::to_string(i + 1);
        auto* button = vcl::Place<vcl::TButton>(
            this, this, name.c_str(), 370 + col * (ButtonSize + 2), top + row * (ButtonSize - 4),
            ButtonSize, ButtonSize - 6, captions[i]);
        button->SetTabStop(false);
        // The handler captures its button, because the caption of that button decides what is
        // inserted.
        button->OnClick = [this, button](vcl::TObject*) { OperatorButtonClick(button); };
        OperatorButtons.push_back(button);
    }
    // Rounds up to whole rows: 10 captions give (10 + 8) / 9 = 2. With a memo height of 150, top
    // is 184 and freeTop_ becomes 184 + 2 * 26 + 8 = 244.
    const int rows = (static_cast<int>(captions.size()) + ButtonsPerRow - 1) / ButtonsPerRow;
    freeTop_ = top + rows * (ButtonSize - 4) + 8;

    BitBtnOk = vcl::Place<vcl::TBitBtn>(this, this, "BitBtnOk", 370, 404, 96, 28, "确定(&O)");
    BitBtnCancel =
        vcl::Place<vcl::TBitBtn>(this, this, "BitBtnCancel", 482, 404, 96, 28, "取消(&C)");
    BitBtnCancel->SetCancel(true);
    BitBtnCancel->SetModalResult(vcl::mrCancel);
    BitBtnHelp = vcl::Place<vcl::TBitBtn>(this, this, "BitBtnHelp", 594, 404, 96, 28, "帮助(&H)");

    auto focusMemo = [this](vcl::TObject*) {
        if (Memo->CanFocus()) Memo->SetFocus();
    };
    ListBoxTables->OnClick = [this](vcl::TObject*) {
        SelectTable(ListBoxTables->ItemIndex());
        if (Memo->CanFocus()) Memo->SetFocus();
    };
    ListBoxTables->OnDblClick = focusMemo;
    ListBoxColumns->OnClick = focusMemo;
    ListBoxColumns->OnDblClick = [this](vcl::TObject*) {
        ColumnDblClick(ListBoxColumns->ItemIndex());
    };
    TreeViewfunction->OnDblClick = [this](vcl::TObject*) { TreeDblClick(TreeViewfunction); };
    TreeViewoperator->OnDblClick = [this](vcl::TObject*) { TreeDblClick(TreeViewoperator); };
    BitBtnOk->OnClick = [this](vcl::TObject*) { OkClick(); };
    BitBtnHelp->OnClick = [this](vcl::TObject*) { vcl::Application->HelpContext(helpTopic_); };
}

// Groups become root nodes and their entries children. TreeDblClick relies on this to tell them
// apart: level 0 is a heading and is ignored.
void TFormExpressionBuilder::FillTree(vcl::TTreeView* tree,
                                      const std::vector<TFunctionGroup>& groups) {
    for (const TFunctionGroup& group : groups) {
        vcl::TTreeNode* node = tree->Items().Add(nullptr, group.Caption);
        for (const std::string& entry : group.Entries) tree->Items().AddChild(node, entry);
    }
}

void TFormExpressionBuilder::LoadDictionary() {
    TReportDictionary dictionary(connection_);
    try {
        tables_ = dictionary.Tables(system_);
    } catch (const base::Exception&) {
        // With tables_ empty, the code below clears the list box and returns before it selects a
        // table.
        tables_.clear();
        vcl::MessageDlg("初始化数据来源异常!", vcl::mtError, {vcl::mbOK}, 0);
    }
    ListBoxTables->Clear();
    for (const TDictionaryTable& table : tables_) ListBoxTables->Items().Add(table.Caption);
    if (tables_.empty()) return;
    ListBoxTables->SetItemIndex(0);
    SelectTable(0);
    Memo->SetSelStart(std::numeric_limits<int>::max());  // the end
    if (Memo->CanFocus()) Memo->SetFocus();
}

void TFormExpressionBuilder::SelectTable(int index) {
    // ItemIndex is -1 when no entry is selected; such a click keeps the current table and its
    // columns.
    if (index < 0 || index >= static_cast<int>(tables_.size())) return;
    selectedTable_ = index;
    ListBoxColumns->Clear();
    // Cleared before the read, so that a failing read leaves the list empty instead of showing the
    // previous table's columns under the new table.
    columns_.clear();
    try {
        columns_ = TReportDictionary(connection_).Columns(system_, tables_[index].Number);
    } catch (const base::Exception&) {
        vcl::MessageDlg("初始化数据来源异常!", vcl::mtError, {vcl::mbOK}, 0);
    }
    for (const TDictionaryColumn& column : columns_) ListBoxColumns->Items().Add(column.Caption);
}

const TDictionaryTable* TFormExpressionBuilder::SelectedTable() const {
    // The pointer leads into tables_, so it must not be kept across another LoadDictionary, which
    // replaces that vector.
    return selectedTable_ >= 0 ? &tables_[static_cast<std::size_t>(selectedTable_)] : nullptr;
}

void TFormExpressionBuilder::Insert(const TMemoEdit& edited) {
    Memo->SetText(edited.Text);
    // The caret is set after the text, because replacing the text moves it.
    Memo->SetSelStart(edited.Caret);
    if (Memo->CanFocus()) Memo->SetFocus();
}

void TFormExpressionBuilder::ColumnDblClick(int index) {
    const TDictionaryTable* table = SelectedTable();
    if (!table || index < 0 || index >= ListBoxColumns->Items().Count()) return;
    // The column is found again by its trimmed caption, not by the list index, and the first match
    // is used.
    const std::string shown(base::Trim(ListBoxColumns->Items()[index]));
    for (const TDictionaryColumn& column : columns_) {
        if (column.Caption != shown) continue;
        // Tested before Insert, which fills the memo. ColumnPicked is therefore called for a pick
        // into a blank memo and not for the pieces added later.
        if (base::Trim(Memo->Text()).empty()) ColumnPicked(column);
        Insert(InsertColumnReference({Memo->Text(), Memo->SelStart()}, table->Name, column.Name));
        return;
    }
}

void TFormExpressionBuilder::TreeDblClick(vcl::TTreeView* tree) {
    vcl::TTreeNode* node = tree->Selected();
    if (!node || node->Level() == 0) return;
    const TMemoEdit memo{Memo->Text(), Memo->SelStart()};
    Insert(tree == TreeViewoperator ? InsertOperator(memo, node->Text())
                                    : InsertFunction(memo, node->Text()));
}

void TFormExpressionBuilder::OperatorButtonClick(vcl::TButton* button) {
    Insert(InsertButton({Memo->Text(), Memo->SelStart()}, kind_, button->Caption()));
}

// Reads the table names afresh instead of using tables_, and passes them with the memo's text to
// CheckExpression. An empty result stands for failure and has been reported to the user by the
// time the caller sees it, so callers just return.
std::string TFormExpressionBuilder::CheckedText() {
    std::vector<std::string> tables;
    try {
        tables = TReportDictionary(connection_).TableNames(system_);
    } catch (const base::Exception&) {
        // An unreadable dictionary names no table, and the check fails below.
    }
    std::string checked = CheckExpression(connection_, kind_, Memo->Text(), tables);
    if (checked.empty())
        vcl::MessageDlg(kind_ == edColumn ? "定义的列表达式语法错误" : "定义条件表达式语法错误。",
                        vcl::mtInformation, {vcl::mbOK}, 0);
    return checked;
}

}  // namespace common
