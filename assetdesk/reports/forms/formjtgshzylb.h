#pragma once

#include "assetdesk/reports/forms/formgroupcompanyreport.h"

namespace assetdesk {

// "[集团公司]汇总统计表": each company's original value, the month's, the accumulated
// depreciation and the net value, and the group's total.
class TFormJTGSHZYLB : public TFormGroupCompanyReport {
public:
    explicit TFormJTGSHZYLB(vcl::TComponent* owner);

protected:
    void Load(const std::string& company, const std::string& year, const std::string& month,
              bool typed) override;
    void BeforeShow() override;
};

}  // namespace assetdesk
