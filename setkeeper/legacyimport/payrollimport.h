#pragma once

#include <string>
#include <vector>

#include "platform/bde/database.h"
#include "setkeeper/legacyimport/importprompts.h"
#include "setkeeper/legacyimport/importrun.h"
#include "setkeeper/legacyimport/legacyunit.h"

// The import of a legacy payroll folder into one wage category, in two phases: the parameters
// and the correspondence of the category's items to the legacy wage columns, which the
// administrator checks; then the pay months, wage rows, banks, departments, employee types and
// employees, and the category's employee list rebuilt.
namespace setkeeper::legacyimport {

extern const TUnitSource PayrollUnits;

// One row of the correspondence: a wage item of the category and the legacy item chosen for it.
struct TItemMatch {
    std::string name;        // the item's name (GZ_Ysgzx name)
    std::string column;      // its column in GZ_GZ (GZ_Ysgzx FieldName)
    std::string legacyItem;  // the legacy item (a structure file's name), "" for none
    bool fixed = false;      // one of the standard items, whose legacy item is given
};

struct TCorrespondence {
    std::vector<TItemMatch> rows;
    // The legacy items of every structure file, sorted, each once.
    std::vector<std::string> legacyItems;
};

struct TPayrollTarget {
    std::string code;  // the wage category's lbdm
    std::string name;  // its lbmc
};

struct TPayrollState {
    TLegacyUnit unit;
    TPayrollTarget category;
    TCorrespondence correspondence;
    // The last closed legacy month, yyyymm; "" until the month files are read.
    std::string lastClosedMonth;
};

constexpr int PayrollPhaseOneSteps = 1;
constexpr int PayrollPhaseTwoSteps = 6;

// Phase one: the parameters, then the correspondence of `category`'s items; true when the
// parameters arrived and the correspondence is to be checked.
bool ImportPayrollParameters(bde::TDatabase& target, TImportPrompts& prompts,
                             const TImportOptions& options, TPayrollState& state);

// The correspondence of the category's items: the standard items' legacy items, the legacy
// items of the folder's structure files, and each item whose name is a legacy item's matched.
TCorrespondence BuildCorrespondence(bde::TDatabase& target, const std::string& legacyFolder,
                                    const std::string& categoryCode);

// Phase two over the correspondence of `state`. A correspondence whose column is no column of
// GZ_GZ is refused, told, before anything is read.
bool ImportPayrollData(bde::TDatabase& target, TImportPrompts& prompts,
                       const TImportOptions& options, TPayrollState& state);

// Steps A and B: the pay months and the wage rows.
void ImportPayMonthsAndWages(TImportRun& run, TPayrollState& state);
// Steps C to F and the employee list.
void ImportPayrollCodes(TImportRun& run, TPayrollState& state);

}  // namespace setkeeper::legacyimport
