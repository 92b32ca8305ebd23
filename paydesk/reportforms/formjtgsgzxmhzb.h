#pragma once

#include <vector>

#include "paydesk/reportforms/formstatisticsframe.h"

namespace paydesk {

// "集团公司工资项目汇总表": the chosen items summed per company of the group, a company
// holding its sub-companies, and the group's total "合计". Opened through the pay-year and
// run-span dialog (key "JTGSgzxmhzb"); a single MDI child; every showing starts again from
// the default items (the numeric items above item 10).
class TFormJTGSgzxmhzb : public TFormStatisticsFrame {
public:
    explicit TFormJTGSgzxmhzb(vcl::TComponent* owner);

    std::vector<reports::TGZFields> Items;

    void ShowStep(const TFormFfndCSTj& conditions);
    void SpeedItemXMClick();

protected:
    void BuildReport() override;
};

void OpenGroupItemSummary(const TFormFfndCSTj& conditions);

}  // namespace paydesk
