#pragma once

#include <vector>

#include "paydesk/reportforms/formstatisticsframe.h"

namespace paydesk {

// "汇总类别工资统计表": the chosen items summed per wage category of the company, a category
// without wage rows with zeros, and the total "合计". Opened through the pay-year and run-span
// dialog (key "JTHzLbGzTjb"); a single MDI child. Its items are the company's numeric items of
// every category, each name once; "项目" chooses among them. The grid layout is not saved
// while the window is open.
class TFormJTHzLbGzTjb : public TFormStatisticsFrame {
public:
    explicit TFormJTHzLbGzTjb(vcl::TComponent* owner);
    ~TFormJTHzLbGzTjb() override;

    std::vector<reports::TGZFields> Items;

    void ShowStep(const TFormFfndCSTj& conditions);
    void SpeedItemXMClick();

protected:
    void BuildReport() override;

private:
    bool savedLayoutOption_;
};

void OpenSummaryCategoryStatistics(const TFormFfndCSTj& conditions);

}  // namespace paydesk
