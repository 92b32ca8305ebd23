#pragma once

#include "assetdesk/reports/forms/formreportbase.h"

namespace assetdesk {

// "[集团公司]类别年度汇总表": per category the original value and the accumulated depreciation at
// the year's beginning and end, of one company or all, with the net value at its end. It opens
// empty and fills on its refresh.
class TFormJTGSLBZJ_Y : public TFormReportBase {
public:
    explicit TFormJTGSLBZJ_Y(vcl::TComponent* owner);

    vcl::TComboEdit* ComboEditGsdm = nullptr;

    void RefreshClick() override;

private:
    std::string code_, name_;
};

void OpenGroupCategoryYearSummary();

}  // namespace assetdesk
