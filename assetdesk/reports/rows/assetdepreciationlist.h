#pragma once

#include <string>

#include "assetdesk/monthend/procedurechannel.h"
#include "assetdesk/reports/rows/reportrows.h"

// The rows of the asset and depreciation list: the month's audited cards of a category and a
// department (their subtrees), each with its original value and accumulated depreciation at
// the previous year's end and at the month's end, the month's depreciation and the net value,
// and the total line.
namespace assetdesk {

extern const char* const AssetDepreciationListColumns[8];

struct TAssetDepreciationQuery {
    std::string company, year, month;  // the month of two digits
    std::string category, department;  // code prefixes; empty: all
    // "包括未提折旧资产": the cards without depreciation in the month are listed too; without it
    // only the cards depreciated in the month.
    bool withUndepreciated = false;
};

// No rows when the month holds no card. Failed requests raise base::EDatabaseError.
TReportRows LoadAssetDepreciationListRows(IProcedureChannel& procedures,
                                          const TAssetDepreciationQuery& query);
// The pop-up menu's refresh: the same rows, with the accumulated depreciation left empty at or
// below 0.001 and the month's depreciation and the net value at or below 0.
TReportRows ReloadAssetDepreciationListRows(IProcedureChannel& procedures,
                                            const TAssetDepreciationQuery& query);

}  // namespace assetdesk
