#pragma once

#include <string>
#include <vector>

#include "assetdesk/monthend/procedurechannel.h"

// The rows of the depreciation register: every audited card of the company on the books in a
// month (put into use by then, not written off before it), as it stood at the month's end,
// with the month's depreciation and workload, and the total row "合计", which exists only
// here, never in the books.
namespace assetdesk {

struct TRegisterRow {
    int kpbh = 0;         // card number; 0 on the total row
    std::string gddm;     // asset code; "合计" on the total row
    std::string gdmc;     // asset name
    std::string bmdm, bmmc, lbdm, lbmc;  // department and category, code and name
    double yz = 0;        // original value (计提原值)
    double jcz = 0;       // net residual value
    double yzjl = 0;      // the month's rate
    double yzj = 0;       // the month's depreciation (本期折旧)
    double ljzj = 0;      // accumulated depreciation at the month's end
    double ygzl = 0;      // the month's workload
    double ljgzl = 0;     // accumulated workload
};

// The month's register, the total row last; empty when the month holds no card. `category`
// and `department` are code prefixes (empty: all), matched as they stand. A failed request
// raises base::EDatabaseError.
std::vector<TRegisterRow> LoadRegisterRows(IProcedureChannel& procedures,
                                           const std::string& company, const std::string& ym,
                                           const std::string& category,
                                           const std::string& department);

}  // namespace assetdesk
