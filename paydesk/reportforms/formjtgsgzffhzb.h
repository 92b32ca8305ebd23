#pragma once

#include <string>

#include "paydesk/reportforms/formstatisticsframe.h"

namespace paydesk {

class TFormJTGSgzFfHzbTJ;

// "集团公司工资发放汇总表": one wage item per company of the group and pay run of a year, a
// company holding its sub-companies, with the year's total 总额 and the group's total "合计".
// Opened through its condition dialog; a single MDI child whose item box and year choose
// again on 刷新.
class TFormJTGSgzFfHzb : public TFormStatisticsFrame {
public:
    explicit TFormJTGSgzFfHzb(vcl::TComponent* owner);

    vcl::TComboBox* ComboBoxXMmc = nullptr;

    // Takes the dialog's item and year.
    void ShowStep(const TFormJTGSgzFfHzbTJ& conditions);

protected:
    bool CheckConditions() override;
    bool ChecksRange() const override { return false; }
    void BuildReport() override;

private:
    std::string field_;
};

void OpenGroupPayoutSummary(const TFormJTGSgzFfHzbTJ& conditions);

}  // namespace paydesk
