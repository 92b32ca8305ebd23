#pragma once

#include <string>

#include "assetdesk/cards/carddatabase.h"

// The statements of the two depreciation-time lists over the company's present cards: the
// depreciation time statistics (each audited card's life, months depreciated and months left)
// and the fully-depreciated assets (the cards whose depreciation was completed in a month, or
// all that have come to its end).
namespace assetdesk {

// The conditions of the time statistics: a category and a department (code prefixes) or one
// asset, which overrides them.
struct TDepreciationTimeConditions {
    std::string category, department, asset;
};
// The conditions of the header's texts: the tree choices "code name" (their roots mean none)
// and the asset box "code name". An asset text that names no code (no blank in it) does not
// parse: `parsed` false, and no list runs.
struct TDepreciationTimeChoice {
    TDepreciationTimeConditions conditions;
    bool parsed = true;
};
TDepreciationTimeChoice DepreciationTimeChoice(const std::string& categoryText,
                                               const std::string& departmentText,
                                               const std::string& assetText);

// " and bmdm like ... and lbdm like ... and gddm='...'", every code quoted.
std::string DepreciationTimeConditionSql(const TDepreciationTimeConditions& conditions);
std::string DepreciationTimeCountSql(const std::string& company,
                                     const TDepreciationTimeConditions& conditions);
std::string DepreciationTimeListSql(const std::string& company,
                                    const TDepreciationTimeConditions& conditions);

// Month mode: the audited cards with a completion record ("折旧提完(系统)") dated in the month,
// one row a card, not written off before the month; all mode: the audited cards whose months
// depreciated reach their life or whose depreciation and salvage reach the original value.
std::string FullyDepreciatedSql(const std::string& company, bool monthMode, const std::string& ym);

}  // namespace assetdesk
