#pragma once

#include <map>
#include <string>

#include "assetdesk/cards/carddatabase.h"

// The month's audited changes of the accumulated depreciation (kind 'L' records of FA_BDD) of
// a company's cards, summed per card (the new value bdhnr less the old bdqnr), read once before
// a run's card loop: the depreciation engine's new accumulated depreciation of a card is its
// accumulated depreciation plus the month's amount plus these changes.
namespace assetdesk {

class TCardDepreciationChanges {
public:
    // Reads the changes dated in `month` (yyyymm) of the company that `companyCondition`
    // (a condition on gsdm) names; the database's failure is raised, the sums left empty.
    void Load(ICardDatabase& db, const std::string& companyCondition, const std::string& month);
    void Clear() { sums_.clear(); }
    // The card's sum over its changes; 0 when it has none.
    double Of(const std::string& gddm) const;

private:
    std::map<std::string, double> sums_;  // by asset code
};

// The card's changes plus the two amounts (its accumulated depreciation and the month's
// amount); the changes alone with two zeros.
double SumCardDepreciationChanges(const TCardDepreciationChanges& changes, const std::string& gddm,
                                  double a, double b);

}  // namespace assetdesk
