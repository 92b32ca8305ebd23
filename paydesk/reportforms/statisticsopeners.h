#pragma once

namespace paydesk {

// Registers the wage statistics with the condition dialogs (bmgcfxb, zylxgzhzb, bmgzhzb,
// gztjb; XmBmGzDbFxb, XmBmgyFxb, XmLbgyfxb, JTGSgzxmhzb, JTHzLbGzTjb), the opener of the
// employee item statistics' own dialog ("OpenEmployeeItemStatisticsConditions"), and the
// pay-out summary statistics ("OpenPayoutSummaryStatistics").
void RegisterStatisticsOpeners();

}  // namespace paydesk
