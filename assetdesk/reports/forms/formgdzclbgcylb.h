#pragma once

#include <vector>

#include "assetdesk/reports/forms/formreportbase.h"

namespace assetdesk {

// "固定资产类别构成一览表": each category's cards spread over the departments with their
// shares of the category and of the company, the category's subtotal and the total; or one
// category. "包含下级类别资产" counts a category's lower categories with it.
class TFormGdzcLbgcYlb : public TFormReportBase {
public:
    explicit TFormGdzcLbgcYlb(vcl::TComponent* owner);

    vcl::TComboEdit* ComboEditLbmc = nullptr;
    vcl::TCheckBox* CheckBox1 = nullptr;

    // The dialog's category ("code name" or empty) and period: the lists loaded, the load run.
    void ShowChoice(const std::string& categoryText, const std::string& year,
                    const std::string& month);
    void RefreshClick() override;

private:
    void Load(const std::string& year, const std::string& month);
    std::vector<TCodeName> categories_, departments_;
};

void OpenCategoryStructureList();

}  // namespace assetdesk
