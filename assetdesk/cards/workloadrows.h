#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "assetdesk/cards/cardcontext.h"

// The month's workload of the cards depreciated by the workload method: each card's yearly
// row of FA_GZL holds the work of every month (gzl01 … gzl12), the card its cumulative
// workload (ljgzl). The monthly depreciation reads the month's column.
namespace assetdesk {

// A period yyyymm and the month before it (December of the year before for January).
struct TWorkloadPeriods {
    std::string current, previous;
};
// The periods of a date yyyymm… (its first six characters).
TWorkloadPeriods SetWorkloadPeriods(std::string_view date);
// The periods before the business month back to the books' start month, newest first.
std::vector<std::string> WorkloadPeriodList(std::string_view startDate,
                                            std::string_view businessDate);

// A card of the entry grid, with the figures it was loaded with.
struct TWorkloadCard {
    int kpbh = 0;
    std::string gddm, gdmc, gzldw, ksrq;
    double gzzl = 0;   // total workload
    double ljgzl = 0;  // cumulative workload, this month included
    double gzl = 0;    // this month's workload
    double pgzl = 0;   // the previous month's workload
};

// What the grid holds for a card at the save: its cumulative and its month's workload.
struct TWorkloadEntry {
    std::string gddm;
    double cumulative = 0, month = 0;
    double loadedCumulative = 0, loadedMonth = 0;
};

class TWorkloadRows {
public:
    explicit TWorkloadRows(TCardContext context) : c_(std::move(context)) {}

    // The code of the method named "工作量法"; 0 when there is none.
    int WorkloadMethodCode() const;
    // The audited, active workload-method cards that have a row of the current period's year:
    // all ('T'), of a category ('L') or of a department ('B') whose code starts with the
    // pattern, by card number.
    std::vector<TWorkloadCard> LoadWorkloadCards(char kind, const std::string& pattern,
                                                 const TWorkloadPeriods& periods,
                                                 int methodCode) const;
    // Writes what changed by more than 0.0001, every card in one transaction: all of them or,
    // on a failure (raised as base::EDatabaseError), none.
    void SaveWorkload(const std::vector<TWorkloadEntry>& entries,
                      const TWorkloadPeriods& periods) const;

    // A card's workload of a period; 0 without its year's row.
    double PeriodWorkload(const std::string& gddm, const std::string& period) const;
    double PreviousPeriodWorkload(const std::string& gddm, const std::string& period) const;
    // The card's workload from the period (or from its start, when later) through the
    // business month.
    double WorkloadFromPeriod(const std::string& gddm, const std::string& ksrq,
                              const std::string& period) const;

private:
    TCardContext c_;
};

}  // namespace assetdesk
