#pragma once

#include <string>
#include <vector>

#include "assetdesk/cards/cardcontext.h"
#include "assetdesk/forecast/forecastrow.h"

// The lines of the forecast report: one per department (or category) whose subtree holds a
// card, summing the cards of its own and of every group below it, optionally followed by the
// group's own cards, and the total line.
namespace assetdesk {

struct TForecastGroup {
    std::string code, name;
};

struct TForecastLine {
    std::string label;  // 2 x (level - 1) blanks, code and name; "合计" on the total line
    std::string zcmc;   // the card's name on a card line
    std::string gddm;   // the card's asset code on a card line
    double yz = 0, yzje = 0, ljzj = 0, jcz = 0, jz = 0;
};

// `rule` is the groups' code rule (digits per level joined by "-"). A group's jz is the sum of
// its cards' jz; the total's is total yz - total ljzj and counts every card once, also those
// of a code in no group.
std::vector<TForecastLine> BuildForecastLines(const std::vector<TForecastRow>& rows,
                                              const std::vector<TForecastGroup>& groups,
                                              const std::string& rule, bool byDepartment,
                                              bool expand);

// The company's departments (PUBBMXX) or categories (FA_GDLB) in code order; the failure
// passes on.
std::vector<TForecastGroup> ReadForecastGroups(const TCardContext& context, bool byDepartment);

}  // namespace assetdesk
