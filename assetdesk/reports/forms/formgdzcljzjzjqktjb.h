#pragma once

#include "assetdesk/reports/forms/formgdzcyzzjqktjb.h"

namespace assetdesk {

// "固定资产累计折旧增减情况统计表": the movements of the accumulated depreciation in a range of
// months, month by month: audited changes, the depreciation leaving with written-off cards and
// the month's charge, each month's total and the total row.
class TFormGDZCLJZJZJQKTJB : public TFormGDZCYZZJQKTJB {
public:
    explicit TFormGDZCLJZJZJQKTJB(vcl::TComponent* owner);
};

void OpenAccumulatedDepreciationChangeStatistics();

}  // namespace assetdesk
