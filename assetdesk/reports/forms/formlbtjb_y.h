#pragma once

#include <optional>
#include <string>

#include "assetdesk/reports/forms/formreportbase.h"
#include "assetdesk/reports/rows/yearlystatistics.h"

namespace assetdesk {

// "固定资产类别年统计表": for the company and a year (to the business month in the business year,
// from the set's first month in its first year), one row per first-level category with the
// opening, increases, decreases and closing of original value and accumulated depreciation, the
// period's depreciation and the closing net value, and the total. 展开 opens the current row
// into the categories of the level below, 合并 closes every level opened below it; both read
// the data of the last refresh.
class TFormLBTJB_Y : public TFormReportBase {
public:
    explicit TFormLBTJB_Y(vcl::TComponent* owner);
    ~TFormLBTJB_Y() override;

    vcl::TLabel* Label1 = nullptr;
    vcl::TSpeedItem *SpeedItemLBOpen = nullptr, *SpeedItemLBcomp = nullptr;
    vcl::TMenuItem *NExec_Open = nullptr, *NExec_Comp = nullptr;

    void RefreshClick() override;
    void ExpandClick();
    void CollapseClick();

    // The year and period of the last refresh.
    std::string YearText;
    TYearlyPeriod Period;

protected:
    // The group form: its component name, titles and the group's data.
    TFormLBTJB_Y(vcl::TComponent* owner, const TSetup& setup, bool group);
    // The period of the year typed, or none after the refusal's message.
    virtual std::optional<TYearlyPeriod> ChoosePeriod(const std::string& year);
    // Whether the grid already shows the categories below `code`.
    bool IsBranchOpen(const std::string& code) const;
    void RemoveBranchRows(const std::string& code);

private:
    void Build();
    std::vector<TCodeName> LoadCategories(int length, const std::string& parent) const;
    bool group_;
    int logRow_ = -1;
    std::optional<TYearlyStatistics> data_;
};

void OpenCategoryYearStatistics();

}  // namespace assetdesk
