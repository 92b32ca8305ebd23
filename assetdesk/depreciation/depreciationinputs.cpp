/*
 * Gathers from the database what the engine needs for one card and one month. TMonthValuesColumns
 * turns month-opening rows into card values, and TDepreciationInputReader adds stored figures,
 * workload, formulas and change kinds to them. LoadMonthDepreciationChanges has to run before the
 * cards are read, because Read takes each card's kind-L sum from what it loaded. Database failures
 * are shown to the user and come back as false or no value, so a caller must test the result
 * before using it.
 */
#include "assetdesk/depreciation/depreciationinputs.h"

#include "assetdesk/cards/cardtexts.h"
#include "assetdesk/depreciation/depreciationrows.h"
#include "platform/base/exceptions.h"
#include "platform/base/formatting.h"
#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"
#include "platform/bde/valuetext.h"

namespace assetdesk {

using bde::QuotedStr;

namespace {

// NULL counts as 0, so an unset column takes part in the arithmetic as nothing.
double Number(const data::Variant& value) {
    return value.IsNull() ? 0 : value.AsFloat();
}

}  // namespace

TCardMonthValues MonthValuesFromRow(const TQueryRows& rows, std::size_t row) {
    return TMonthValuesColumns(rows).Of(rows.rows.at(row));
}

// Looks the column positions up once, so that Of can convert many rows of the same result without
// searching by name again. The rows given to Of must have this column order.
TMonthValuesColumns::TMonthValuesColumns(const TQueryRows& rows)
    : gddm_(rows.Column("gddm")),
      zjff_(rows.Column("zjff")),
      yz_(rows.Column("yz")),
      ljzj_(rows.Column("ljzj")),
      jcz_(rows.Column("jcz")),
      jczl_(rows.Column("jczl")),
      yjnx_(rows.Column("yjnx")),
      yynx_(rows.Column("yynx")),
      yyyf_(rows.Column("yyyf")),
      jzzbj_(rows.Column("jzzbj")) {}

TCardMonthValues TMonthValuesColumns::Of(const std::vector<data::Variant>& row) const {
    auto number = [&](std::size_t column) { return Number(row.at(column)); };
    auto integer = [&](std::size_t column) { return static_cast<int>(number(column)); };
    // Filled by position: the order must follow the fields of TCardMonthValues, or values would
    // land in the wrong field without an error wherever the types convert.
    return {bde::DisplayText(row.at(gddm_)),
            integer(zjff_),
            number(yz_),
            number(ljzj_),
            number(jcz_),
            number(jczl_),
            integer(yjnx_),
            integer(yynx_),
            integer(yyyf_),
            number(jzzbj_)};
}

TDepreciationInputReader::TDepreciationInputReader(TCardContext context) : c_(std::move(context)) {}

void TDepreciationInputReader::DatabaseFailure(const std::exception& failure) const {
    c_.Show(TCardMessage::Kind::Error, std::string("打开数据库失败！") + failure.what());
}

// On failure the sums are empty, and a Read after it would give every card 0 changes; the caller
// has to stop at false.
bool TDepreciationInputReader::LoadMonthDepreciationChanges() {
    try {
        monthChanges_.Load(c_.db, c_.Company(), c_.session.BusinessMonth());
        return true;
    } catch (const base::Exception& failure) {
        DatabaseFailure(failure);
        return false;
    }
}

// Wraps ReadOrRaise so that one failing select gives up the whole input; a half-filled one never
// reaches the engine.
std::optional<TDepreciationInput> TDepreciationInputReader::Read(
    const TCardMonthValues& card) const {
    try {
        return ReadOrRaise(card);
    } catch (const base::Exception& failure) {
        DatabaseFailure(failure);
        return std::nullopt;
    }
}

// Joins the distinct kinds into one string of letters, the form the engine searches: records C, S
// and C give "CS". No records give an empty string.
std::string TDepreciationInputReader::ChangeKinds(const std::string& gddm,
                                                  const std::string& condition) const {
    TQueryRows rows = c_.db.Select("select distinct bdlx from FA_BDD where " + c_.Company() +
                                   " and gddm=" + QuotedStr(gddm) + " and ysh='1' and " +
                                   condition + " order by bdlx");
    std::string kinds;
    for (const auto& row : rows.rows) kinds += bde::DisplayText(row[0]);
    return kinds;
}

TDepreciationInput TDepreciationInputReader::ReadOrRaise(const TCardMonthValues& card) const {
    const TCardSession& s = c_.session;
    std::string month = s.BusinessMonth();
    std::string previous = PreviousMonth(month);
    std::string cardKey = " where " + c_.Company() + " and gddm=" + QuotedStr(card.gddm);
    TDepreciationRows stored(c_);

    TDepreciationInput in;
    in.card = card;
    in.businessDate = s.GszBusinessDate;
    in.previous = stored.MonthFigures(card.gddm, previous);

    TQueryRows values = c_.db.Select("select gzzl, ljgzl from FA_KP" + cardKey);
    if (!values.Empty()) {
        in.workload.cardTotal = Number(values.Value(0, "gzzl"));
        in.workload.accumulated = Number(values.Value(0, "ljgzl"));
    }
    // The total before this month's first change of it counts for the whole month.
    TQueryRows totalChange = c_.db.Select("select bdqnr from FA_BDD" + cardKey +
                                          " and bdlx='G' and ysh='1' and bdrq like " +
                                          QuotedStr(month + "%") + " order by bdrq, bddbh");
    // A total raised from 100000 to 120000 this month still counts as 100000 here, while cardTotal
    // holds the 120000 if the card already stores it.
    in.workload.total = totalChange.Empty()
                            ? in.workload.cardTotal
                            : ParseAmountText(bde::DisplayText(totalChange.rows[0][0])).ToDouble();
    // The month picks the column: "202405" reads gzl05 from the row of the current year.
    std::string mm = month.substr(4, 2);
    TQueryRows workload = c_.db.Select("select gzl" + mm + " from FA_GZL" + cardKey +
                                       " and kjnd=" + QuotedStr(s.GszCurrentYear()));
    if (!workload.Empty()) in.workload.month = Number(workload.rows[0][0]);

    in.ljzjChanges = SumCardDepreciationChanges(monthChanges_, card.gddm, 0, 0);

    // Codes 2 to 6 are computed by the engine itself, so the formula select is spared for them.
    if (card.zjff < 2 || card.zjff > 6) {
        TQueryRows method = c_.db.Select("select yzjl, yzje from FA_ZJFF where " + c_.Company() +
                                         " and zjffdm=" + base::IntToStr(card.zjff));
        // Without a row, or with a NULL rate, `rate` keeps no value, which the engine reports as a
        // method that does not exist.
        if (!method.Empty() && !method.Value(0, "yzjl").IsNull()) {
            in.formulas.rate = bde::DisplayText(method.Value(0, "yzjl"));
            in.formulas.amount = bde::DisplayText(method.Value(0, "yzje"));
        }
    }

    in.changes.businessMonth = ChangeKinds(card.gddm, "bdrq like " + QuotedStr(month + "%"));
    in.changes.previousMonth = ChangeKinds(card.gddm, "bdrq like " + QuotedStr(previous + "%"));
    TLastDepreciatedMonth last = stored.LastDepreciatedMonth(card.gddm);
    in.changes.lastDepreciated = last.figures;
    // A card never depreciated counts every change before the month.
    std::string after = last.month.empty() ? "" : last.month + "31";
    // The dates compare as text. After "202403" and before "202405" the bounds are "20240331" and
    // "202405": "20240430" lies between them, while "20240501" is longer than the upper bound it
    // begins with and so sorts after it.
    in.changes.sinceLastDepreciated =
        ChangeKinds(card.gddm, "bdrq>" + QuotedStr(after) + " and bdrq<" + QuotedStr(month));
    return in;
}

}  // namespace assetdesk
