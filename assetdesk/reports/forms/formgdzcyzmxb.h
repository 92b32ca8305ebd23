#pragma once

#include <string>
#include <vector>

#include "assetdesk/reports/forms/formreportbase.h"

namespace assetdesk {

class TFormGDZCBMFilter;

// "固定资产类别部门原值明细表": per category the original value of the company's cards entered
// by the end of a year, in a column per department shown (the department filter's choice, all
// when none), a subtotal after every five departments and after the last, the row totals and
// the total row.
class TFormGDZCYZMXB : public TFormReportBase {
public:
    explicit TFormGDZCYZMXB(vcl::TComponent* owner);

    vcl::TSpeedItem* SpeedItemFilter = nullptr;
    // The departments chosen in the filter; none: all.
    std::vector<std::string> ChosenDepartments;
    TFormGDZCBMFilter* LastFilter = nullptr;  // the filter dialog opened last

    // The categories read again, then the fill.
    void FormShow();
    void RefreshClick() override;

private:
    void FilterClick();
    void LoadDepartments();
    std::vector<TCodeName> categories_, departments_, shown_, hidden_;
};

void OpenCategoryDepartmentValueDetail();

}  // namespace assetdesk
