#pragma once

// The designer of the user reports ("自定义帐表"): the company's reports in a list, one
// report's definition in a grid of columns (expression, sort, total and hidden rows, the
// condition in the last column), and the commands that create, change, delete, save, preview
// and run a report. It works on the report connection, which it owns, and frees itself when
// closed.

#include <memory>
#include <string>
#include <vector>

#include "common/print/userreports/reportdefinitions.h"
#include "common/print/userreports/sdreport.h"
#include "common/print/userreports/userreportsql.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/treeview.h"

namespace common {

class TUserReportConnection;
class TWStringgrid;

enum TDesignerMode { dmBrowse, dmModify, dmNew };

class TFormZdyzb : public vcl::TForm {
public:
    // The rows of the definition grid.
    static constexpr int RowExpression = 1, RowSort = 2, RowTotal = 3, RowHidden = 4;
    static constexpr const char* Mark = "∨";

    TFormZdyzb(vcl::TComponent* owner, std::unique_ptr<TUserReportConnection> connection,
               const TSDReport& entry);
    ~TFormZdyzb() override;

    vcl::TSpeedBar* SpeedBar = nullptr;
    vcl::TTreeView* TreeViewTables = nullptr;
    vcl::TEdit* EditBm = nullptr;
    vcl::TEdit* EditPt = nullptr;
    TWStringgrid* THStringGridpbdy = nullptr;
    vcl::TPopupMenu* PopupMenu1 = nullptr;

    TDesignerMode EditMode() const { return mode_; }
    const TReportHeader& Report() const { return report_; }
    TUserReportConnection& Connection() { return *connection_; }
    // The definition as the grid holds it: its data columns with their formats, and the
    // condition.
    std::vector<TReportColumn> Columns() const;
    std::string Condition() const;
    int DataColumnCount() const;

    // Lists the company's reports and selects the first, which loads it.
    void FillReportList(const std::vector<TReportEntry>& entries);

    void NewClick();
    void ModifyClick();
    void DeleteClick();
    void SaveClick();
    void CancelClick();
    void GenerateClick();
    void StatementClick();
    void AddColumn();
    void DeleteColumn();
    // A double click on a cell: the column dialog on a data column's expression, the
    // condition dialog on the condition's.
    void DefineCell(int col, int row);

    // Checks the definition before a save, a run or the statement; false after the warning.
    bool CheckDefinition();
    // The statement the 语句 command shows; empty when it names no dictionary table.
    std::string PreviewStatement();

private:
    void BuildCommands();
    void BuildMenu();
    void SetDesignerControls();
    void ListChange(vcl::TTreeNode* node);
    void LoadReport(const std::string& name);
    void ShowDefinition(const std::vector<TReportColumn>& columns, const std::string& condition);
    void ResetGrid();
    bool SaveReport();
    // The dictionary's tables of the designer's system; none when it cannot be read.
    std::vector<std::string> DictionaryTables();
    void SetEditMode(TDesignerMode mode);
    vcl::TMenuItem* MenuItem(const std::string& name) const;
    vcl::TSpeedItem* SpeedItem(const std::string& name) const;

    std::unique_ptr<TUserReportConnection> connection_;
    TReportDefinitions definitions_;
    const TDesignerTexts texts_;
    const bool canEdit_;
    const std::vector<std::pair<std::string, std::string>> rowRights_;
    const std::string system_;
    const std::string helpFile_;
    const int helpContext_, helpColContext_, helpWhereContext_;
    TReportHeader report_;
    // The formats of the data columns, entry k for data column k + 1.
    std::vector<TReportColumn> formats_;
    TDesignerMode mode_ = dmBrowse;
    int selected_ = -1;
    bool suppress_ = false;
};

}  // namespace common
