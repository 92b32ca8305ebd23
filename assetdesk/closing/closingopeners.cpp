/*
 * Registers the four closing commands under text names, so that a caller can start one by name
 * without including its window's header; this has to run before the first such call.
 */
#include "assetdesk/closing/closingopeners.h"

#include "assetdesk/closing/formcalculatezj.h"
#include "assetdesk/closing/formclose.h"
#include "assetdesk/closing/formforecastcalculate.h"
#include "assetdesk/closing/formunclose.h"
#include "assetdesk/session/openers.h"

namespace assetdesk {

void RegisterClosingOpeners() {
    RegisterOpener("StartDepreciationRun", StartDepreciationRun);
    RegisterOpener("OpenMonthEndClose", OpenMonthEndClose);
    RegisterOpener("OpenUndoClose", OpenUndoClose);
    RegisterOpener("StartDepreciationForecast", StartDepreciationForecast);
}

}  // namespace assetdesk
