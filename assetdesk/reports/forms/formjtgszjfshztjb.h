#pragma once

#include <string>

#include "assetdesk/reports/forms/formreportbase.h"

namespace assetdesk {

// "[集团公司]增减方式汇总统计表": the group's audited additions and removals of a span of months
// by change method, under each second-level method by company, and the total of every change.
class TFormJtgsZjfsHzTjb : public TFormReportBase {
public:
    explicit TFormJtgsZjfsHzTjb(vcl::TComponent* owner);

    vcl::TComboEdit* ComboEditZjdm = nullptr;
    vcl::TLabel* Labelzjfsmc = nullptr;
    vcl::TSpinEdit *SpinEditStartMonth = nullptr, *SpinEditEndMonth = nullptr;

    // The dialog's method, its name and the span.
    void ShowConditions(const std::string& code, const std::string& name, const std::string& year,
                        const std::string& startMonth, const std::string& endMonth);
    void RefreshClick() override;

private:
    void Load();
};

void OpenGroupChangeMethodSummary();

}  // namespace assetdesk
