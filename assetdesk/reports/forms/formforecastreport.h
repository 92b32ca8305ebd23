#pragma once

#include <string>

#include "assetdesk/reports/forms/formreportbase.h"

namespace vcl {
class TCheckBox;
}

namespace assetdesk {

// "预测分析报表": the cards of the session's last forecast summed by department or by
// category along the code hierarchy, optionally with the cards under the group that holds
// them, and the total line.
class TFormForecastReport : public TFormReportBase {
public:
    explicit TFormForecastReport(vcl::TComponent* owner);
    ~TFormForecastReport() override;

    vcl::TLabel* LabelYCRQ = nullptr;
    vcl::TCheckBox* CheckBoxExpand = nullptr;
    vcl::TCheckBox* CheckBoxZCSH = nullptr;
    vcl::TSpeedItem* SpeedItemLb = nullptr;
    vcl::TSpeedItem* SpeedItemFilter = nullptr;
    vcl::TSpeedItem* SpeedItemundo = nullptr;

    bool ByDepartment() const { return byDepartment_; }
    void SetEndPeriod(const std::string& end);
    void BuildForecastReport(bool byDepartment, bool expand);
    void RefreshClick() override;

private:
    bool byDepartment_ = true;
    bool shown_ = false;
    bool savedAutoSave_ = true;
};

// Opens the report after a forecast run ended at `end` (yyyymm); an open report changes its
// end date and keeps its lines until they are rebuilt.
void ShowForecastReport(const std::string& end);

}  // namespace assetdesk
