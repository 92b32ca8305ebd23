#pragma once

#include "assetdesk/reports/forms/formreportbase.h"

namespace assetdesk {

// "[集团公司]固定资产年增减明细表": every addition and removal of the year in the group, one line
// each with the asset, its quantity and amount, and the total. It opens empty and fills on its
// refresh.
class TFormJTGSZJMX_Y : public TFormReportBase {
public:
    explicit TFormJTGSZJMX_Y(vcl::TComponent* owner);

    void RefreshClick() override;
};

void OpenGroupYearChangeDetail();

}  // namespace assetdesk
