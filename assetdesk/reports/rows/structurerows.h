#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "assetdesk/cards/carddatabase.h"
#include "assetdesk/monthend/procedurechannel.h"
#include "assetdesk/reports/rows/reportroutines.h"
#include "assetdesk/reports/rows/scaledsum.h"

// What the structure reports share: the company's cards of a month grouped by two of their
// codes with the figures of each group, and the code lists the reports walk.
namespace assetdesk {

// The figures of a selection of cards: how many, their original value (yz), accumulated
// depreciation (ljzj) and the month's depreciation (yzj), in 1/10000.
struct TFigures {
    std::int64_t count = 0;
    TScaledSum yz, ljzj, yzj;

    void Add(const TFigures& other);
    std::int64_t Net() const { return yz.Count() - ljzj.Count(); }
};

// How a code of a card matches a code of a list: as a prefix (the code and the codes below
// it) or only itself.
enum class TMatch { Prefix, Exact };
bool CodeMatches(const std::string& cardCode, const std::string& code, TMatch match);

// The cards grouped by two trimmed codes (say the department and the category), with the
// figures of each group and of all cards.
struct TCodeGroups {
    std::map<std::pair<std::string, std::string>, TFigures> groups;
    TFigures total;

    // The figures of the groups whose first code matches `first` and second code `second`;
    // an empty code with TMatch::Prefix matches every code.
    TFigures Select(const std::string& first, TMatch firstMatch, const std::string& second,
                    TMatch secondMatch) const;
};
// Groups the rows of a card-state procedure by the two named columns; the month's
// depreciation is read from `monthDepreciation` when it is named.
TCodeGroups GroupCards(const TQueryRows& rows, const char* first, const char* second,
                       const char* monthDepreciation = nullptr);

// The month's cards of the company as the set's procedure restores them (FA_RestKPdata): the
// audited cards started by the month's end and not written off before the month. A failed
// request raises base::EDatabaseError.
TQueryRows LoadMonthCards(IProcedureChannel& procedures, const std::string& company,
                          const std::string& ym);

// The condition dialogs' count: the company's cards started by the month's end, within the
// code prefix of the column when a code is chosen.
std::string StartedCardsCountSql(const std::string& company, const std::string& ym,
                                 const std::string& column = {}, const std::string& code = {});

// The length of a first-level code under a code rule: the number before the first "-", the
// whole rule when it has none; 0 for an empty rule.
int FirstLevelLength(const std::string& rule);
// The company's categories, all or those of one code length (0 for all), in code order.
std::string CategoryListSql(const std::string& company, int length = 0);
// The company's departments in code order.
std::string DepartmentListSql(const std::string& company);
// The company's usage states in code order.
std::string UsageStateListSql(const std::string& company);
// The codes and names of a list statement (its first two columns), trimmed. A failed request
// raises base::EDatabaseError.
std::vector<TCodeName> LoadCodeList(ICardDatabase& db, const std::string& sql);

}  // namespace assetdesk
