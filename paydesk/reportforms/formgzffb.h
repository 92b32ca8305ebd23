#pragma once

#include <memory>
#include <string>

#include "common/controls/mwcombotree.h"
#include "common/controls/thdbgrid.h"
#include "common/controls/thfilter.h"
#include "common/controls/wsort.h"
#include "common/print/engine/formprint.h"
#include "common/print/exports/expandprint2.h"
#include "paydesk/reportforms/payrunboxes.h"
#include "paydesk/reports/reportroutines.h"
#include "platform/data/clientdataset.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/imglist.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace paydesk {

class TFormGzFfbTj;

// "工资发放表": the wage rows of the current category for a pay year and a span of its runs,
// every item of the category a column, and one total row last (column a: 0 on the detail rows,
// 1 on the total row, which stays last under any sort). Narrowed by the department and the
// employee type in the boxes and the departments and types ticked in their trees (Space ticks
// the node chosen in the drop-down), found, filtered, sorted, printed whole or department by
// department with page subtotals, and exported. A single MDI child, freed when it closes.
class TFormGzFfb : public vcl::TForm {
public:
    TFormGzFfb(vcl::TComponent* owner, const TFormGzFfbTj& conditions);
    ~TFormGzFfb() override;

    int LogNo = -1;
    reports::TCodeName Department;
    reports::TCodeName EmployeeType;
    bool DepartmentValid = true;
    bool EmployeeTypeValid = true;
    std::string Year, StartRun, EndRun;
    bool RangeValid() const { return runBoxes_->RangeValid; }
    std::string ColumnList;
    std::string SumSelectList;

    vcl::TSpeedBar* SpeedBar1 = nullptr;
    vcl::TMainMenu* MainMenu1 = nullptr;
    vcl::TPopupMenu* PopupMenu1 = nullptr;
    vcl::TLabel* LabelTitle = nullptr;
    vcl::TLabel* LabelGZLB = nullptr;
    vcl::TLabel* LabelDept = nullptr;
    common::TmwComboTree* mwComboTreeDept = nullptr;
    vcl::TLabel* LabelSort = nullptr;
    common::TmwComboTree* mwComboTreeSort = nullptr;
    vcl::TSpinEdit* SpinEdityear = nullptr;
    vcl::TLabel* LabelYear = nullptr;
    vcl::TSpinEdit* SpinEditStartCs = nullptr;
    vcl::TLabel* Labeldao = nullptr;
    vcl::TSpinEdit* SpinEditEndCs = nullptr;
    vcl::TLabel* Labelci = nullptr;
    vcl::TLabel* LabelRS = nullptr;
    common::TTHDBGrid* THDBGridGzFfb = nullptr;
    data::TClientDataSet ClientDataSetGzx;
    common::TTHFilter* THFilterGzFfb = nullptr;
    common::TFormPrint* FormPrintZb = nullptr;
    common::TExpandPrint2* ExpandPrint21 = nullptr;
    common::TWSort* WSort1 = nullptr;

    vcl::TSpeedItem& SpeedItem(const std::string& name) const;
    vcl::TMenuItem& MenuItem(const std::string& name) const;

    // Takes the dialog's conditions, rebuilds the trees and the columns, and refreshes.
    void ShowStep(const TFormGzFfbTj& conditions);
    void RefreshSheet();
    bool CheckDepartment();
    bool CheckEmployeeType();
    // Prepares the print columns (page subtotals) and previews or prints; false, after the
    // message, when the first or second grid column is a number column.
    bool PrintSheet(bool preview, bool withSetup);
    void PrintPerDetailDepartment();
    void PrintPerFirstLevelDepartment();
    void PrintTickedDepartments();
    void FilterSheet();
    void UndoFilter();
    void SortSheet();
    void UpdateCommands();

private:
    bool PreparePrintColumns();
    void SetPrintTexts();
    void QueryPayoutSheet();
    void LayoutPage();
    std::unique_ptr<TPayRunBoxes> runBoxes_;
    data::TDataSource source_;
};

// The sheet of the condition dialog: needs "(工资)工资发放条_查阅"; the open sheet takes the
// new conditions and comes to the front, or a new one is made.
void OpenPayoutSheet(const TFormGzFfbTj& conditions);

}  // namespace paydesk
