#pragma once

#include "common/controls/wstringgrid.h"
#include "setkeeper/legacyimport/formlegacyupdate.h"
#include "setkeeper/legacyimport/payrollimport.h"

namespace setkeeper::legacyimport {

// "数据升级" of a legacy payroll folder into one wage category: the page "ready" chooses the
// category, 开始 imports the parameters and shows on the page "correspond" the category's items
// beside the legacy items matched to them; 确定 imports the wage data over that correspondence.
class TFormUpdateData_GZ : public TFormLegacyUpdate {
public:
    TFormUpdateData_GZ(vcl::TComponent* owner, bde::TDatabase& target);

    // The grid's columns: the item, the legacy item, and hidden the item's column in GZ_GZ and
    // the legacy column.
    enum { ColItem, ColLegacy, ColColumn, ColLegacyColumn };

    vcl::TLabel* Label3;
    vcl::TComboBox* ComboBoxGZLB;
    vcl::TLabel* Label1;
    common::TWStringgrid* GridCorrespond;
    vcl::TButton* Button1;
    vcl::TButton* Button2;

private:
    void FormShow();
    void StartImport() override;
    void Button1Click();
    void FillGrid();

    TPayrollState state_;
};

}  // namespace setkeeper::legacyimport
