#include "assetdesk/depreciation/batchinputreader.h"

#include <algorithm>
#include <set>

#include "assetdesk/cards/cardtexts.h"
#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"
#include "platform/bde/valuetext.h"

namespace assetdesk {

using bde::QuotedStr;

namespace {

double Number(const data::Variant& value) {
    return value.IsNull() ? 0 : value.AsFloat();
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// One audited change record of a card, as the kinds by period and the month's workload total
// need it.
struct TChangeRow {
    long long bddbh = 0;
    std::string bdlx;
    std::string bdrq;
    std::string bdqnr;
};

// The kinds of the rows that meet `in`, each once, in the order of their letters.
template <class Pred>
std::string Kinds(const std::vector<TChangeRow>& rows, Pred in) {
    std::set<std::string> kinds;
    for (const TChangeRow& row : rows)
        if (in(row)) kinds.insert(row.bdlx);
    std::string text;
    for (const std::string& kind : kinds) text += kind;
    return text;
}

// What the inputs read of a FA_ZJFP row of a card: its year, the previous month's amount and
// rate, and its last month with an amount (0 without one) with that month's figures
// (January's rate and no amount without one).
struct TYearRow {
    std::string kjnd;
    TMonthFigures previous;
    int last = 0;
    TMonthFigures lastFigures;
};

// The year select's columns after gddm and kjnd: the previous month's amount and rate, then
// the row's last month with an amount and that month's amount and rate, worked out by the
// server so that two figures of the twelve months cross the link rather than twenty-four. A
// NULL amount counts as none, as 0 does.
std::string YearRowColumns(const std::string& previousMonth) {
    std::string last, amount, rate;
    for (int m = 12; m >= 1; --m) {
        const std::string two = TwoDigitMonth(m);
        const std::string when = " when zj" + two + "<>0 then ";
        last += when + std::to_string(m);
        amount += when + "zj" + two;
        rate += when + "zjl" + two;
    }
    return ", zj" + previousMonth + ", zjl" + previousMonth + ", case" + last + " else 0 end, case" +
           amount + " else 0 end, case" + rate + " else zjl01 end";
}

}  // namespace

TBatchInputReader::TBatchInputReader(TCardContext context) : c_(std::move(context)) {}

void TBatchInputReader::LoadPassValues() {
    monthChanges_.Clear();
    formulas_.clear();
    monthChanges_.Load(c_.db, c_.Company(), c_.session.BusinessMonth());
    TQueryRows methods =
        c_.db.Select("select zjffdm, yzjl, yzje from FA_ZJFF where " + c_.Company());
    for (std::size_t i = 0; i < methods.rows.size(); ++i) {
        int code = static_cast<int>(Number(methods.Value(i, "zjffdm")));
        TMethodFormulas formulas;  // a method whose rate formula is NULL has none
        if (!methods.Value(i, "yzjl").IsNull())
            formulas = {bde::DisplayText(methods.Value(i, "yzjl")),
                        bde::DisplayText(methods.Value(i, "yzje"))};
        formulas_.emplace(code, formulas);
    }
}

std::vector<TBatchInputReader::TCardInputs> TBatchInputReader::Read(
    const std::vector<TCardMonthValues>& cards,
    const std::vector<TCardRowValues>& rowValues) const {
    std::vector<TCardInputs> out(cards.size());
    if (cards.empty()) return out;
    const TCardSession& s = c_.session;
    const std::string month = s.BusinessMonth();
    const std::string previous = PreviousMonth(month);

    std::string list;
    for (const TCardMonthValues& card : cards) list += (list.empty() ? "" : ",") + QuotedStr(card.gddm);
    const std::string where = " where " + c_.Company() + " and gddm in (" + list + ")";

    std::map<std::string, std::vector<TChangeRow>> changes;
    TQueryRows bdd = c_.db.Select("select gddm, bddbh, bdlx, bdrq, bdqnr from FA_BDD" + where +
                                  " and ysh='1' order by bdrq, bddbh");
    for (std::size_t i = 0; i < bdd.rows.size(); ++i)
        changes[bde::DisplayText(bdd.Value(i, "gddm"))].push_back(
            {static_cast<long long>(Number(bdd.Value(i, "bddbh"))),
             bde::DisplayText(bdd.Value(i, "bdlx")), bde::DisplayText(bdd.Value(i, "bdrq")),
             bde::DisplayText(bdd.Value(i, "bdqnr"))});

    // The card's rows of the previous month's year on and, where it has none of them, its
    // latest: no input looks at another. Over the range of the batch's codes: the engine
    // answers a list of codes slowly, a range at once; the rows of the range's other cards are
    // not looked at.
    std::map<std::string, std::vector<TYearRow>> years;
    const std::string previousYear = previous.substr(0, 4);
    TQueryRows zjfp = c_.db.Select(
        "select gddm, kjnd" + YearRowColumns(previous.substr(4, 2)) + " from FA_ZJFP z where " +
        c_.Company() + " and gddm between " + QuotedStr(cards.front().gddm) + " and " +
        QuotedStr(cards.back().gddm) + " and (kjnd>=" + QuotedStr(previousYear) +
        " or kjnd=(select max(y.kjnd) from FA_ZJFP y where y.gsdm=z.gsdm and y.gddm=z.gddm))");
    for (const auto& values : zjfp.rows) {
        TYearRow row;
        row.kjnd = bde::DisplayText(values[1]).substr(0, 4);
        row.previous = {Number(values[2]), Number(values[3])};
        row.last = static_cast<int>(Number(values[4]));
        row.lastFigures = {Number(values[5]), Number(values[6])};
        years[bde::DisplayText(values[0])].push_back(row);
    }

    static const std::vector<TChangeRow> noChanges;
    static const std::vector<TYearRow> noRows;
    for (std::size_t k = 0; k < cards.size(); ++k) {
        const TCardMonthValues& card = cards[k];
        TCardInputs& result = out[k];
        TDepreciationInput& in = result.input;
        in.card = card;
        in.businessDate = s.GszBusinessDate;

        auto yearsFound = years.find(card.gddm);
        const std::vector<TYearRow>& rows = yearsFound == years.end() ? noRows : yearsFound->second;
        const TYearRow* latest = nullptr;
        for (const TYearRow& row : rows) {
            if (row.kjnd == previousYear) in.previous = row.previous;
            if (row.kjnd == s.GszCurrentYear()) result.yearRowExists = true;
            if (!latest || row.kjnd > latest->kjnd) latest = &row;
        }

        const TCardRowValues& given = rowValues[k];
        in.workload.cardTotal = given.gzzl;
        in.workload.accumulated = given.ljgzl;
        result.kpbh = given.kpbh;
        auto changesFound = changes.find(card.gddm);
        const std::vector<TChangeRow>& cardChanges =
            changesFound == changes.end() ? noChanges : changesFound->second;
        in.workload.total = in.workload.cardTotal;
        for (const TChangeRow& change : cardChanges) {  // dated order: the month's first
            if (change.bdlx == "G" && StartsWith(change.bdrq, month)) {
                in.workload.total = ParseAmountText(change.bdqnr).ToDouble();
                break;
            }
        }
        in.workload.month = given.ygzl;
        in.ljzjChanges = SumCardDepreciationChanges(monthChanges_, card.gddm, 0, 0);
        if (card.zjff < 2 || card.zjff > 6) {
            if (auto found = formulas_.find(card.zjff); found != formulas_.end())
                in.formulas = found->second;
        }

        in.changes.businessMonth =
            Kinds(cardChanges, [&](const TChangeRow& r) { return StartsWith(r.bdrq, month); });
        in.changes.previousMonth =
            Kinds(cardChanges, [&](const TChangeRow& r) { return StartsWith(r.bdrq, previous); });
        std::string after;
        if (latest) {
            // In the card's latest year, the last month with an amount, else 01.
            in.changes.lastDepreciated = latest->lastFigures;
            after = latest->kjnd + TwoDigitMonth(latest->last ? latest->last : 1) + "31";
        }
        // A card never depreciated counts every change before the month.
        in.changes.sinceLastDepreciated = Kinds(
            cardChanges, [&](const TChangeRow& r) { return r.bdrq > after && r.bdrq < month; });
    }
    return out;
}

}  // namespace assetdesk
