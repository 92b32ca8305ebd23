/*
 * Registers the group reports' open functions under text names, so that a command can start a
 * report by name. The names are plain strings: renaming a function does not change its string, and
 * whoever asks for an opener must use the same spelling.
 */
#include "assetdesk/reports/forms/groupreportopeners.h"

#include "assetdesk/reports/forms/formgstj.h"
#include "assetdesk/reports/forms/formjtgdzcmxylb.h"
#include "assetdesk/reports/forms/formjtgslbhztjb.h"
#include "assetdesk/reports/forms/formjtgslbzj_y.h"
#include "assetdesk/reports/forms/formjtgssyzkhztjb.h"
#include "assetdesk/reports/forms/formjtgsyzmxylb.h"
#include "assetdesk/reports/forms/formjtgszjfshztjb.h"
#include "assetdesk/reports/forms/formjtgszjmx_y.h"
#include "assetdesk/session/openers.h"

namespace assetdesk {

void RegisterGroupReportOpeners() {
    // This opener goes through the keyed registration, the others through the plain one.
    RegisterKeyedOpener("OpenGroupSummaryConditions", OpenGroupSummaryConditions);
    RegisterOpener("OpenGroupCategorySummary", OpenGroupCategorySummary);
    RegisterOpener("OpenGroupUsageStateSummary", OpenGroupUsageStateSummary);
    RegisterOpener("OpenGroupChangeMethodSummary", OpenGroupChangeMethodSummary);
    RegisterOpener("OpenGroupCategoryYearSummary", OpenGroupCategoryYearSummary);
    RegisterOpener("OpenGroupYearChangeDetail", OpenGroupYearChangeDetail);
    RegisterOpener("OpenGroupCategoryValueDetail", OpenGroupCategoryValueDetail);
    RegisterOpener("OpenGroupCardDetailList", OpenGroupCardDetailList);
}

}  // namespace assetdesk
