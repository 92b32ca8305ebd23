#pragma once

#include <string>
#include <vector>

#include "assetdesk/reports/forms/formgdzcmxylb.h"
#include "common/print/engine/otheritems.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

// "(集团)固定资产卡片明细一览表": the card detail list of one company of the group or of all of
// them together, chosen in the company list. Every card within the codes and their sub-codes
// is listed, those of no original value too, with one total row over them all; the codes are
// not checked against their tables before the fill.
class TFormJTGDZCMXYLB : public TFormGDZCMXYLB {
public:
    explicit TFormJTGDZCMXYLB(vcl::TComponent* owner);

    vcl::TLabel* Label3 = nullptr;
    vcl::TComboBox* ComboBoxgs = nullptr;  // "全部公司", then "code name" per company

    void RefreshClick() override;

protected:
    void LoadList(const std::string& ym, const std::string& category,
                  const std::string& department, bool lower) override;
    std::vector<TCardItemColumn> MakeColumns(const TQueryRows& items) const override;

private:
    void BuildPrintHeader();
    void UpdatePrintHeader();
    std::vector<std::string> companies_;  // the codes of the list's companies, in its order
    common::TOtherItem *printCompany_ = nullptr, *printPeriod_ = nullptr,
                       *printCategory_ = nullptr, *printDepartment_ = nullptr;
};

void OpenGroupCardDetailList();

}  // namespace assetdesk
