#pragma once

#include <string>
#include <utility>

#include "assetdesk/cards/cardcontext.h"
#include "assetdesk/depreciation/depreciationinput.h"

// The stored depreciation: one FA_ZJFP row per company, card and year, with the amount zjMM,
// the rate zjlMM and the name of the bearing department bmmcMM of each month.
namespace assetdesk {

struct TLastDepreciatedMonth {
    std::string month;      // yyyymm; empty when the card has no row at all
    TMonthFigures figures;  // that month's amount and rate
};

class TDepreciationRows {
public:
    explicit TDepreciationRows(TCardContext context) : c_(std::move(context)) {}

    // The card's stored figures of a month yyyymm; 0 and 0 without a row.
    TMonthFigures MonthFigures(const std::string& gddm, const std::string& month) const;
    // Stores a month's amount, rate and department name. The card's first save in a year
    // inserts its row, whose other months keep 0 and no name; later saves rewrite the three
    // columns of their month only. Failures pass on.
    void SaveMonth(const std::string& gddm, const std::string& month, double zj, double zjl,
                   const std::string& bmmc) const;
    // The statements that store a month's figures of the cards of `rows`, a table or a derived
    // table with the columns gddm, zj, zjl, bmmc and fresh (1 for a card without a row of the
    // year yet): an update of the month's three columns in the rows of the year that exist and
    // hold other figures, then an insert of the others, of the company's code `gsdm` as
    // stored. The one writer of the month's depreciation of FA_ZJFP, for one card and for a
    // run's batch alike.
    static std::string MonthRowsText(const std::string& gsdm, const std::string& month,
                                     const std::string& rows);
    // In the card's latest year, the last month with an amount, or 01 when none has one.
    TLastDepreciatedMonth LastDepreciatedMonth(const std::string& gddm) const;

private:
    std::string Row(const std::string& gddm, const std::string& year) const;

    TCardContext c_;
};

}  // namespace assetdesk
