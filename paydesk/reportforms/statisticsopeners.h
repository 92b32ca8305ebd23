#pragma once

namespace paydesk {

// Registers the wage statistics with the condition dialogs (bmgcfxb, zylxgzhzb, bmgzhzb,
// gztjb; XmBmGzDbFxb, XmBmgyFxb, XmLbgyfxb) and the opener of the employee item statistics'
// own dialog ("OpenEmployeeItemStatisticsConditions").
void RegisterStatisticsOpeners();

}  // namespace paydesk
