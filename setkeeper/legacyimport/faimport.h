#pragma once

#include <string>

#include "platform/bde/database.h"
#include "setkeeper/legacyimport/importprompts.h"
#include "setkeeper/legacyimport/importrun.h"
#include "setkeeper/legacyimport/legacyunit.h"

// The import of a legacy fixed-asset folder: ten steps in a fixed order, from the parameters
// to the cards and their yearly depreciation allocation.
namespace setkeeper::legacyimport {

// What the steps share.
struct TFaState {
    TLegacyUnit unit;
    // The month of the last business date of F_Rq.dbf without a leading zero ("5", "12"); the
    // cards' current depreciation is the legacy column "zj" followed by it.
    std::string lastDateMonth;
    // The number the last change record stored took.
    int changeNumber = 0;
};

// Where the fixed-asset folders keep their unit records.
extern const TUnitSource FixedAssetUnits;

constexpr int FaStepCount = 10;
// The write-failure message of the fixed-asset and payroll steps.
extern const char* const FaFailureText;

// A card file of foreign-currency cards (F_KPWB99.dbf), which the steps pass over.
bool IsForeignCurrencyCardFile(const std::string& path);

// Steps 1 to 5: parameters, departments, business dates, workloads, categories.
void ImportFaSetup(TImportRun& run, TFaState& state);
// Steps 6 to 9: posted and unposted change records, accumulated-depreciation adjustments.
void ImportFaChanges(TImportRun& run, TFaState& state);
// Step 10: the cards of the latest year and the depreciation allocation of every year.
void ImportFaCards(TImportRun& run, TFaState& state);

// The whole import into the set of `target`, once the unit is read (ReadLegacyUnit with
// FixedAssetUnits); true when it reached its end.
bool ImportFixedAssets(bde::TDatabase& target, TImportPrompts& prompts,
                       const TImportOptions& options, const TLegacyUnit& unit);

}  // namespace setkeeper::legacyimport
