#pragma once

#include "assetdesk/reports/forms/formgroupcompanyreport.h"

namespace assetdesk {

// "[集团公司]分类折旧汇总一览表": per company its sums and its categories indented by level, and
// the total of the companies listed.
class TFormGshzGdzcFlzjYlb : public TFormGroupCompanyReport {
public:
    explicit TFormGshzGdzcFlzjYlb(vcl::TComponent* owner);

protected:
    void Load(const std::string& company, const std::string& year, const std::string& month,
              bool typed) override;
};

}  // namespace assetdesk
