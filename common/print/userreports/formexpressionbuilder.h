#pragma once

// The family of the expression dialogs of the user reports: the dictionary tables and their
// columns, the SQL functions and operators, the operator buttons and a memo into which each
// inserts its piece at the caret. The column dialog and the condition dialog derive from it
// and decide what 确定(&O) does with the text.

#include <string>
#include <vector>

#include "common/print/userreports/expressionbuilder.h"
#include "common/print/userreports/reportdictionary.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/treeview.h"

namespace vcl {
class TBitBtn;
}

namespace common {

class TUserReportConnection;

class TFormExpressionBuilder : public vcl::TForm {
public:
    vcl::TListBox* ListBoxTables = nullptr;
    vcl::TListBox* ListBoxColumns = nullptr;
    vcl::TTreeView* TreeViewfunction = nullptr;
    vcl::TTreeView* TreeViewoperator = nullptr;
    vcl::TMemo* Memo = nullptr;
    std::vector<vcl::TButton*> OperatorButtons;
    vcl::TBitBtn* BitBtnOk = nullptr;
    vcl::TBitBtn* BitBtnCancel = nullptr;
    vcl::TBitBtn* BitBtnHelp = nullptr;

    // Reads the dictionary tables, selects the first and loads its columns, puts the caret
    // at the end of the memo; "初始化数据来源异常!" when the dictionary cannot be read.
    void LoadDictionary();
    // A click on a table entry: that table's columns.
    void SelectTable(int index);
    // A double click on a column entry inserts its reference; on a function or operator entry
    // its text (group entries insert nothing); an operator button its caption.
    void ColumnDblClick(int index);
    void TreeDblClick(vcl::TTreeView* tree);
    void OperatorButtonClick(vcl::TButton* button);

    const TDictionaryTable* SelectedTable() const;

protected:
    TFormExpressionBuilder(vcl::TComponent* owner, TUserReportConnection& connection,
                           TExpressionDialog kind, std::string system, int helpTopic,
                           int memoHeight);

    // What the memo's text checks out as (without brackets); empty with the dialog's message
    // when it does not.
    std::string CheckedText();
    virtual void OkClick() = 0;
    // A column picked while the memo is empty (the column dialog names itself after it).
    virtual void ColumnPicked(const TDictionaryColumn&) {}

    TUserReportConnection& connection_;
    const TExpressionDialog kind_;
    const std::string system_;
    // Where the dialog's own controls go, below the memo and the buttons.
    int freeTop_ = 0;

private:
    void Insert(const TMemoEdit& edited);
    void FillTree(vcl::TTreeView* tree, const std::vector<TFunctionGroup>& groups);

    const int helpTopic_;
    std::vector<TDictionaryTable> tables_;
    std::vector<TDictionaryColumn> columns_;
    int selectedTable_ = -1;
};

}  // namespace common
