/*
 * Fills in the statistics reports in two ways. Nine are stored under a report key and run after
 * the shared condition dialog is confirmed, receiving that dialog; eight are stored under an
 * opener name and are called without arguments. It can run before or after RegisterReportOpeners,
 * because the two write different keys.
 */
#include "paydesk/reportforms/statisticsopeners.h"

#include "paydesk/reportforms/form_zyxxbd.h"
#include "paydesk/reportforms/formbmgzhzb.h"
#include "paydesk/reportforms/formbmgzzzfxb.h"
#include "paydesk/reportforms/formbmlbgzgcfxb.h"
#include "paydesk/reportforms/formgzhzbdb.h"
#include "paydesk/reportforms/formgzhztjb.h"
#include "paydesk/reportforms/formgztjb.h"
#include "paydesk/reportforms/formgzydfxb.h"
#include "paydesk/reportforms/formjtgsgzxmhzb.h"
#include "paydesk/reportforms/formjthzlbgztjb.h"
#include "paydesk/reportforms/formrybdqkfxb.h"
#include "paydesk/reportforms/formtsb.h"
#include "paydesk/reportforms/formxmbmgyfxb.h"
#include "paydesk/reportforms/formxmbmgzdbfxb.h"
#include "paydesk/reportforms/formxmbmlbgyfxbtj.h"
#include "paydesk/reportforms/formxmlbgyfxb.h"
#include "paydesk/reportforms/formyskmdwhzbload.h"
#include "paydesk/reportforms/formzylxgzhzb.h"
#include "paydesk/reportforms/reportopeners.h"
#include "paydesk/session/openers.h"

namespace paydesk {

void RegisterStatisticsOpeners() {
    // Each key must be spelled as in the table of WageReportKeys, or its opener is stored but
    // never found. The dialog `c` lives only until the opener returns, so a report has to copy
    // what it keeps.
    RegisterWageReport("bmgcfxb", [](TFormGzFfbTj& c) { OpenDeptCategoryWageList(c); });
    RegisterWageReport("zylxgzhzb", [](TFormGzFfbTj& c) { OpenEmployeeTypeWageSummary(c); });
    RegisterWageReport("bmgzhzb", [](TFormGzFfbTj& c) { OpenDeptWageSummary(c); });
    RegisterWageReport("gztjb", [](TFormGzFfbTj& c) { OpenItemWageStatistics(c); });
    // Case matters in these keys: "XmBmgyFxb" has a capital F where "XmLbgyfxb" has a small one.
    RegisterRangeReport("XmBmGzDbFxb", [](TFormFfndCSTj& c) { OpenItemDeptCompositionAnalysis(c); });
    RegisterRangeReport("XmBmgyFxb", [](TFormFfndCSTj& c) { OpenItemDepartmentStatistics(c); });
    RegisterRangeReport("XmLbgyfxb", [](TFormFfndCSTj& c) { OpenItemCategoryStatistics(c); });
    RegisterRangeReport("JTGSgzxmhzb", [](TFormFfndCSTj& c) { OpenGroupItemSummary(c); });
    RegisterRangeReport("JTHzLbGzTjb", [](TFormFfndCSTj& c) { OpenSummaryCategoryStatistics(c); });
    // From here on the key tables play no part: RightHeld isn't called on this path, so a right
    // check or a dialog has to come from the called function itself.
    RegisterOpener("OpenPayoutSummaryStatistics", [] { OpenPayoutSummaryStatistics(); });
    RegisterOpener("OpenEmployeeItemStatisticsConditions", [] { OpenEmployeeItemStatisticsConditions(); });
    RegisterOpener("OpenWageChangeAnalysisConditions", [] { OpenWageChangeAnalysisConditions(); });
    RegisterOpener("OpenWageSummaryChangeConditions", [] { OpenWageSummaryChangeConditions(); });
    RegisterOpener("OpenStaffChangeAnalysisConditions", [] { OpenStaffChangeAnalysisConditions(); });
    RegisterOpener("OpenEmployeeChangeReport", [] { OpenEmployeeChangeReport(); });
    RegisterOpener("OpenBudgetSubjectSummaryConditions", [] { OpenBudgetSubjectSummaryConditions(); });
    RegisterOpener("OpenWagePivotTable", [] { OpenWagePivotTable(); });
}

}  // namespace paydesk
