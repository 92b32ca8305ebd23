#pragma once

#include <vector>

#include "assetdesk/reports/forms/formreportbase.h"

namespace assetdesk {

// "固定资产部门构成一览表": each department's cards by category with their shares of the
// department and of the company, the department's subtotal and the total; or one department.
// "包含下级部门资产" counts a department's sub-departments with it.
class TFormGdzcBmgcYlb : public TFormReportBase {
public:
    explicit TFormGdzcBmgcYlb(vcl::TComponent* owner);

    vcl::TComboEdit* ComboEditBmmc = nullptr;
    vcl::TCheckBox* CheckBox1 = nullptr;

    // The dialog's department ("code name" or empty) and period: the lists loaded, the load run.
    void ShowChoice(const std::string& departmentText, const std::string& year,
                    const std::string& month);
    void RefreshClick() override;

protected:
    // The list by the department that uses the cards.
    TFormGdzcBmgcYlb(vcl::TComponent* owner, const TSetup& setup, const char* gridName,
                     const char* departmentCaption, bool usingDepartment);

private:
    void Load(const std::string& year, const std::string& month);
    bool using_;
    std::vector<TCodeName> categories_, departments_;
};

void OpenDepartmentStructureList();

}  // namespace assetdesk
