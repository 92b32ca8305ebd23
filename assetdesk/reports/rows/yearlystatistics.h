#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "assetdesk/cards/carddatabase.h"
#include "assetdesk/monthend/procedurechannel.h"
#include "assetdesk/reports/rows/reportroutines.h"
#include "assetdesk/reports/rows/reportrows.h"
#include "assetdesk/reports/rows/scaledsum.h"

// The yearly category statistics: for every category of a level, how its original value (原值)
// and accumulated depreciation (累计折旧) moved over a year or part of it, from the opening
// month-end snapshot of the cards to the closing one, with the change records of the year in
// between. The group form reads every company of the set, a card being its company and code.
namespace assetdesk {

extern const char* const YearlyStatisticsColumns[12];

// The period of the report: the snapshot it opens with (0 the end of December of the year
// before, m the end of month m) and the month it closes with.
struct TYearlyPeriod {
    int startMonth = 0;
    int endMonth = 12;
};

// The one-company window's period of a year under the set's start date and the business date
// (both yyyymmdd); the refusal's text when the year is outside the set's years.
struct TYearlyPeriodChoice {
    std::optional<TYearlyPeriod> period;
    std::string refusal;
};
TYearlyPeriodChoice ChooseYearlyPeriod(const std::string& year, const std::string& startDate,
                                       const std::string& businessDate);
// The group window's period: January (or the set's first month) to the month given. A month
// after the business month of the business year, or before the start month of the start year,
// is refused with `resetMonth` the month (two digits) to show again.
struct TGroupYearlyPeriodChoice {
    std::optional<TYearlyPeriod> period;
    std::string refusal;
    std::string resetMonth;
};
TGroupYearlyPeriodChoice ChooseGroupYearlyPeriod(const std::string& year, int month,
                                                 const std::string& startDate,
                                                 const std::string& businessDate);

// The categories of one code length: of the company, or with `parent` those below it; in the
// group form the codes of every company, one row a code (its smallest name).
std::string YearlyCategoryListSql(const std::string& company, int length, const std::string& parent,
                                  bool group, bool oracle);

struct TYearlyInput {
    std::string company;  // ignored by the group form, which reads every company
    std::string year;
    TYearlyPeriod period;
    bool group = false;
    bool oracle = false;
};

// The nine figures of a category, in 1/10000.
struct TYearlyFigures {
    TScaledSum ncyz, yzzj, yzjs, nmyz, ncljzj, ljzjzj, ljzjjs, nmljzj, zj;
};

// The year's data held for the rows: the change records and the month-end snapshots of the
// period, fetched once and read for every category row.
class TYearlyStatistics {
public:
    // Fetches the change records, then each snapshot from the opening to the closing month;
    // `waiting` hears the wait box's text before each request. A failed request raises
    // base::EDatabaseError.
    static TYearlyStatistics Load(ICardDatabase& db, IProcedureChannel& procedures, const TYearlyInput& input,
                                  const std::function<void(const std::string&)>& waiting = {});
    // The statement of the change records.
    static std::string ChangeSql(const TYearlyInput& input);

    // The figures of a category and every category below it.
    TYearlyFigures Figures(const std::string& category) const;
    // One row per category with its figures; with `total`, the total row of them last.
    TReportRows Rows(const std::vector<TCodeName>& categories, bool total) const;

private:
    struct TCard {
        std::string lbdm;
        double yz = 0, ljzj = 0, yzje = 0;
    };
    struct TChange {
        std::string key;  // the card: its code, in the group form after its company's
        char kind = 0;
        std::string before, after;
        int month = 0;  // of the report's year; 0 for the December before
    };
    using TSnapshot = std::unordered_map<std::string, TCard>;
    const TCard* CardOf(int month, const std::string& key) const;

    TYearlyInput input_;
    std::map<int, TSnapshot> snapshots_;
    std::vector<TChange> changes_;
};

}  // namespace assetdesk
