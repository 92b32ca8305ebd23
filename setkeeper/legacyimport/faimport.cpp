/*
 * Runs the fixed-asset steps as one TImportRun, whose callback hands a single TFaState to the
 * setup, change and card steps in that order.
 */
#include "setkeeper/legacyimport/faimport.h"

namespace setkeeper::legacyimport {

const TUnitSource FixedAssetUnits{"Gdsys", "F_dwdm.dbf", "dwkm",
                                  "找不到固定资产系统目录(Gdsys),你选择的升级目录不正确！"};

const char* const FaFailureText =
    "向服务器数据库传送数据时发生错误\r\r可能是多次升级引起的数据重复错误.";

bool ImportFixedAssets(bde::TDatabase& target, TImportPrompts& prompts,
                       const TImportOptions& options, const TLegacyUnit& unit) {
    TFaState state;
    state.unit = unit;
    TImportRun run(
        target, prompts, options,
        [&state](TImportRun& r) {
            // Reset inside the callback, so a pass over the steps never starts from values an
            // earlier pass left; the unit is set once outside and kept.
            state.lastDateMonth.clear();
            state.changeNumber = 0;
            ImportFaSetup(r, state);
            ImportFaChanges(r, state);
            ImportFaCards(r, state);
        },
        FaStepCount);
    return run.Run();
}

}  // namespace setkeeper::legacyimport
