#pragma once

#include "assetdesk/reports/forms/formreportbase.h"

namespace assetdesk {

// "固定资产价值构成分析表": per category the number of cards, the original value, the
// accumulated depreciation and the net value with their shares of the original value, and
// the total; within a category and a department. "包含下级类别" lists a category with the
// categories below it.
class TFormGdzcJzgcFxb : public TFormReportBase {
public:
    explicit TFormGdzcJzgcFxb(vcl::TComponent* owner);

    vcl::TComboEdit* ComboEditLbmc = nullptr;
    vcl::TComboEdit* ComboEditBmmc = nullptr;
    vcl::TCheckBox* RadioButton1 = nullptr;

    // The dialog's edits ("code name" or empty) and period; the load run.
    void ShowChoice(const std::string& categoryText, const std::string& departmentText,
                    const std::string& year, const std::string& month);
    void RefreshClick() override;

private:
    void Load(const std::string& year, const std::string& month);
};

void OpenValueStructureAnalysis();

}  // namespace assetdesk
