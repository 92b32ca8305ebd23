#pragma once

#include "assetdesk/reports/forms/formgroupcompanyreport.h"

namespace assetdesk {

// "[集团公司]使用状况汇总一览表": per company its sums and its usage states, and the total of the
// companies listed. The refresh of a typed company lists it alone; Enter in the month lists the
// company with those under it.
class TFormGshzGdzcSyzkYlb : public TFormGroupCompanyReport {
public:
    explicit TFormGshzGdzcSyzkYlb(vcl::TComponent* owner);

protected:
    void Load(const std::string& company, const std::string& year, const std::string& month,
              bool typed) override;
    void BeforeShow() override;
};

}  // namespace assetdesk
