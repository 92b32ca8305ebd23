#pragma once

#include <string>
#include <vector>

#include "paydesk/reportforms/formstatisticsframe.h"
#include "platform/vcl/comboedit.h"

namespace paydesk {

class TFormZyGzTzTj;

// "职员工资台账": one employee's wage items of a pay year, an item a row and a run a column,
// with the total 总额 and the average per run 平均值. Opened through its condition dialog; a
// single MDI child whose code and name boxes (or the picker of the department it was first
// opened for) and year choose again on 刷新; 项目 chooses the items, kept in the set's
// settings file. The department and type labels show only an employee within the operator's
// rights.
class TFormZyGzTz : public TFormStatisticsFrame {
public:
    explicit TFormZyGzTz(vcl::TComponent* owner);
    ~TFormZyGzTz() override;

    std::string DeptFilter;  // the picker's department, fixed at the first opening
    std::vector<reports::TGZFields> Items;

    vcl::TComboEdit* WEditbm = nullptr;
    vcl::TComboEdit* WEditXM = nullptr;
    vcl::TLabel* LabelBM = nullptr;
    vcl::TLabel* LabelLB = nullptr;

    // Takes the dialog's employee and year, loads the kept item choice and builds the ledger.
    void ShowStep(const TFormZyGzTzTj& conditions);
    void SpeedItemXMClick();
    void PickEmployee(bool byName);

protected:
    bool CheckConditions() override;
    bool ChecksRange() const override { return false; }
    void BuildReport() override;

private:
    void LoadLedgerItems();
    bool LookupEmployee(bool byCode);
    std::string ChoiceFile() const;

    bool savedLayoutOption_;
};

// The ledger window, the department of the dialog's picker kept by a new window.
void OpenEmployeeLedger(const TFormZyGzTzTj& conditions);

}  // namespace paydesk
