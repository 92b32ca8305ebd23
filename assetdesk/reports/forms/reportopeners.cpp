/*
 * Binds command names to the functions that open the fixed-asset reports, so that the main window
 * can start a report by its name without including the form headers. One function does all the
 * binding and hands each pair to the registry behind assetdesk/session/openers.h. It runs straight
 * through with no condition and keeps no state of its own. The openers of the group reports are
 * added by a function of their own, called in the middle of the list.
 */
#include "assetdesk/reports/forms/reportopeners.h"

#include "assetdesk/reports/forms/formbmgdzczjqktjb.h"
#include "assetdesk/reports/forms/formgdzcaddylb.h"
#include "assetdesk/reports/forms/formgdzcinput.h"
#include "assetdesk/reports/forms/formforecastreport.h"
#include "assetdesk/reports/forms/formgdzcflmxz.h"
#include "assetdesk/reports/forms/formgdzcywmxz.h"
#include "assetdesk/reports/forms/formgdzczz.h"
#include "assetdesk/reports/forms/formzjdjb.h"
#include "assetdesk/reports/forms/formzjjtmxbtj.h"
#include "assetdesk/reports/forms/formzjmxb2.h"
#include "assetdesk/reports/forms/formgdzcsyqktjb.h"
#include "assetdesk/reports/forms/formgdzcbmgcylb.h"
#include "assetdesk/reports/forms/formgdzcbmzjtjb.h"
#include "assetdesk/reports/forms/formgdzcjzgcfxb.h"
#include "assetdesk/reports/forms/formgdzclbgcylb.h"
#include "assetdesk/reports/forms/formgdzcljzjzjqktjb.h"
#include "assetdesk/reports/forms/formgdzclbhzb.h"
#include "assetdesk/reports/forms/formgdzcljpjb.h"
#include "assetdesk/reports/forms/formgdzcmxylb.h"
#include "assetdesk/reports/forms/formgdzcsybmgcylb.h"
#include "assetdesk/reports/forms/formgdzcsyzkylb.h"
#include "assetdesk/reports/forms/formgdzcysdata.h"
#include "assetdesk/reports/forms/formgdzcyzmxb.h"
#include "assetdesk/reports/forms/formgdzcyzzjqktjb.h"
#include "assetdesk/reports/forms/formgdzczjtimetjb.h"
#include "assetdesk/reports/forms/formgdzczjbdb.h"
#include "assetdesk/reports/forms/formgdzczjwctjb.h"
#include "assetdesk/reports/forms/groupreportopeners.h"
#include "assetdesk/reports/forms/formjtlbtjb_y.h"
#include "assetdesk/reports/forms/formlbtjb_y.h"
#include "assetdesk/reports/forms/formgdzczxtjb.h"
#include "assetdesk/session/openers.h"

namespace assetdesk {

// Has to run before a command looks up one of these names, since a name is known only once its
// line here has run. To add a report, include its form header above and add a line here.
void RegisterReportOpeners() {
    // The compiler checks the function but not the text: a misspelled name still builds, and the
    // command that asks for the right spelling then finds no opener. Here each text is spelled
    // exactly like its function, so a renamed function needs both changed, along with the commands
    // that use the text.
    RegisterOpener("OpenUsageStatistics", OpenUsageStatistics);
    RegisterOpener("OpenIncreaseDecreaseStatistics", OpenIncreaseDecreaseStatistics);
    RegisterOpener("OpenAssetGeneralLedger", OpenAssetGeneralLedger);
    RegisterOpener("OpenDepreciationRegister", OpenDepreciationRegister);
    // Four openers go through the keyed registration: this one, the forecast report and both
    // category detail ledger entries. The business detail ledger pair below looks alike but is
    // registered plainly, so the choice follows the single function, not the kind of report.
    RegisterKeyedOpener("OpenDepreciationReportConditions", OpenDepreciationReportConditions);
    RegisterKeyedOpener("ShowForecastReport", ShowForecastReport);
    RegisterKeyedOpener("OpenCategoryDetailLedger", OpenCategoryDetailLedger);
    RegisterKeyedOpener("ShowCategoryDetailLedger", ShowCategoryDetailLedger);
    RegisterOpener("OpenBusinessDetailLedger", OpenBusinessDetailLedger);
    RegisterOpener("ShowBusinessDetailLedger", ShowBusinessDetailLedger);
    RegisterOpener("OpenCategorySummaryStatistics", OpenCategorySummaryStatistics);
    RegisterOpener("OpenCategoryStructureList", OpenCategoryStructureList);
    RegisterOpener("OpenDepartmentStructureList", OpenDepartmentStructureList);
    RegisterOpener("OpenUsingDepartmentStructureList", OpenUsingDepartmentStructureList);
    RegisterOpener("OpenValueStructureAnalysis", OpenValueStructureAnalysis);
    RegisterOpener("OpenUsageStateList", OpenUsageStateList);
    RegisterOpener("OpenCumulativeAverageReport", OpenCumulativeAverageReport);
    RegisterOpener("OpenDepreciationTimeStatistics", OpenDepreciationTimeStatistics);
    RegisterOpener("OpenFullyDepreciatedStatistics", OpenFullyDepreciatedStatistics);
    // Adds further names from groupreportopeners.h, so a name searched for in this list may be
    // registered there.
    RegisterGroupReportOpeners();
    RegisterOpener("OpenCategoryYearStatistics", OpenCategoryYearStatistics);
    RegisterOpener("OpenGroupCategoryYearStatistics", OpenGroupCategoryYearStatistics);
    RegisterOpener("OpenCardDetailList", OpenCardDetailList);
    RegisterOpener("OpenWriteOffStatistics", OpenWriteOffStatistics);
    RegisterOpener("OpenDepreciationDetailReport2", OpenDepreciationDetailReport2);
    RegisterOpener("OpenOriginalValueChangeStatistics", OpenOriginalValueChangeStatistics);
    RegisterOpener("OpenAccumulatedDepreciationChangeStatistics",
                   OpenAccumulatedDepreciationChangeStatistics);
    RegisterOpener("OpenDepartmentDepreciationStatistics", OpenDepartmentDepreciationStatistics);
    RegisterOpener("OpenChangeTable", OpenChangeTable);
    RegisterOpener("OpenOriginalDataList", OpenOriginalDataList);
    RegisterOpener("OpenCategoryDepartmentValueDetail", OpenCategoryDepartmentValueDetail);
    RegisterOpener("OpenOriginalCardInputList", OpenOriginalCardInputList);
    RegisterOpener("OpenNewCardInputList", OpenNewCardInputList);
}

}  // namespace assetdesk
