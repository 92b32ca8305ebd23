#pragma once

#include <optional>
#include <string>
#include <vector>

#include "paydesk/wages/payrolldatabase.h"

// The income-tax levels of a company (GZ_GRSDS: jc level from 1, xx/sx the bounds of the taxable
// income, sx null for the open top, sl rate in percent, kcs quick deduction; js the basic
// deduction and fjf the foreign staff's addition, the same in every row). The writers run their
// statements in one transaction and return empty, or the server's message.
namespace paydesk::codes {

struct TTaxLevel {
    int jc = 0;
    long long xx = 0;
    std::optional<long long> sx;  // none: no upper bound
    double sl = 0;
    double kcs = 0;
    long long js = 0;
    long long fjf = 0;
};

// The whole part of an amount as typed or stored; 0 for none.
long long WholeAmount(const std::string& text);

// The select of the level grid: every column of the company's levels.
std::string TaxLevelListSelect(const std::string& gsdm);

// The levels in level order; raises base::EDatabaseError.
std::vector<TTaxLevel> ReadTaxLevels(wages::IPayrollDatabase& db, const std::string& gsdm);
const TTaxLevel* FindTaxLevel(const std::vector<TTaxLevel>& levels, int jc);

// Appends a level above the highest of `levels` (none: nothing is written), from the highest's
// upper bound (closing an open top at its lower bound + 1) with the rate, quick deduction and
// deductions of the level below it, so no income comes to be taxed at 0.
std::string AppendTaxLevel(wages::IPayrollDatabase& db, const std::string& gsdm,
                           const std::vector<TTaxLevel>& levels);

// Deletes the highest level and opens the top of the one below it.
std::string DeleteHighestTaxLevel(wages::IPayrollDatabase& db, const std::string& gsdm,
                                  int highest);

// A level as edited: its upper bound, rate and quick deduction; the deductions when changed.
struct TTaxLevelEdit {
    int jc = 0;
    std::optional<long long> sx;
    double sl = 0;
    double kcs = 0;
    std::optional<std::pair<long long, long long>> deductions;  // js, fjf of every row
};

// Writes the level, moves the next level's lower bound to its upper bound (the next, when the
// highest, left open at the top) and a lone level's top open, against `levels` as stored.
std::string SaveTaxLevel(wages::IPayrollDatabase& db, const std::string& gsdm,
                         const std::vector<TTaxLevel>& levels, const TTaxLevelEdit& edit);

}  // namespace paydesk::codes
