#pragma once

#include "assetdesk/reports/forms/formreportbase.h"

namespace assetdesk {

// "[集团公司]类别年度原值明细表": the original values of the cards entered by the end of a year, one
// row per category of the group, one column per company, each five companies with their
// "小计", the "合计" of the row and the "总计" row. It fills when it is shown.
class TFormJTGSYZMXYLB : public TFormReportBase {
public:
    explicit TFormJTGSYZMXYLB(vcl::TComponent* owner);

    void FormShow();
    void RefreshClick() override;
};

void OpenGroupCategoryValueDetail();

}  // namespace assetdesk
