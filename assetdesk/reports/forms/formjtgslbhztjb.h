#pragma once

#include <map>
#include <string>
#include <vector>

#include "assetdesk/reports/forms/formreportbase.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

// "[集团公司]类别汇总统计表": per category of the group (one or all) its sums and each company's
// line, with "包含下级类别卡片数据" (N6) the categories under it too; the total counts each card once.
class TFormJtgsLBhzTjb : public TFormReportBase {
public:
    explicit TFormJtgsLBhzTjb(vcl::TComponent* owner);

    vcl::TComboBox* ComboBoxlb = nullptr;
    vcl::TMenuItem* N6 = nullptr;

    // The dialog's category (its list's index) and month.
    void ShowConditions(int category, const std::string& year, const std::string& month);
    void RefreshClick() override;

private:
    void Load();
    std::vector<TCodeName> categories_;
    std::map<std::string, std::string> companies_;
};

void OpenGroupCategorySummary();

}  // namespace assetdesk
