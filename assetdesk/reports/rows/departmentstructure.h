#pragma once

#include <string>
#include <vector>

#include "assetdesk/monthend/procedurechannel.h"
#include "assetdesk/reports/rows/reportroutines.h"
#include "assetdesk/reports/rows/reportrows.h"

// The rows of the department structure lists of a month: per department its header, a line
// per category with its cards and their shares of the department and of the company, and the
// department's subtotal; over every department the grand total "总计". The owning department
// (bmdm) or the using department (sybmdm) of the card decides where it is counted.
namespace assetdesk {

extern const char* const DepartmentStructureColumns[8];

struct TDepartmentStructureInput {
    std::string company, ym, departmentRule;
    std::vector<TCodeName> departments, categories;
    TCodeName department;      // the chosen department; empty code for every department
    bool includeLower = true;  // a department's cards with those of the departments below it
    bool usingDepartment = false;
};
// No rows when the month (or the chosen department) holds no card. A failed request raises
// base::EDatabaseError.
TReportRows LoadDepartmentStructureRows(IProcedureChannel& procedures,
                                        const TDepartmentStructureInput& input);

}  // namespace assetdesk
