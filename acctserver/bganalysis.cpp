/*
 * Answers analysis requests by turning formulas into values, period by period.
 * ComputeFinancialAnalysis parses a request into conditions, loads the stored formulas into rows_
 * and calls one of the two per-period methods for each period. Those expand bracketed references
 * into parenthesised text, have the result evaluated and append it to lines_, from which the reply
 * is joined. rows_, order_, lines_ and last_ are filled once per request and must be in place
 * before a period is computed, while byItem_ is rebuilt for every report period.
 * ComputeFactorAnalysis and ComputeUserAnalysisData use none of this state and evaluate the
 * caller's formulas directly.
 */
#include "acctserver/bganalysis.h"

#include "platform/base/conversions.h"
#include "platform/base/strutils.h"

namespace acctserver {

namespace {

using common::formula::EvaluateAnalysisFormula;
using common::formula::EvaluatePlainFormula;
using common::formula::HasFunctionCall;
using common::formula::IsNumberText;
using common::formula::NameValueLines;

// The separator takes more than one byte, so it is kept as a string and searched with find, not
// compared as a single character.
constexpr const char* Point = "．";
// An expansion that needs more replacements than this gives "§"; without the limit, references
// that lead back to each other would be expanded without end.
constexpr int MaxReplacements = 100;

std::string Trimmed(std::string_view text) {
    return std::string(base::Trim(text));
}

// A formula without references or calls: a number as it stands, else its value, "?" when it
// has none.
std::string PlainValue(const std::string& formula) {
    if (IsNumberText(formula)) return formula;
    try {
        return EvaluatePlainFormula(formula);
    } catch (const base::Exception&) {
        return "?";
    }
}

// A period value of one character with its leading "0".
std::string TwoDigits(std::string text) {
    // An empty text stays empty, so that IntegerOrZero still reads a missing period as 0.
    return text.size() == 1 ? "0" + text : text;
}

// Only an empty text counts as 0; other text that is no integer raises from StrToInt.
int IntegerOrZero(const std::string& text) {
    return text.empty() ? 0 : base::StrToInt(text);
}

// 0 stands for whole years, which Period and AnalysisPeriods write without a period part.
int PeriodsPerYear(const std::string& type) {
    return type == "M" ? 12 : type == "S" ? 4 : 0;
}

// Builds the text used as the QJ condition: year 2023 and period 4 give "202304", or "2023" when
// perYear is 0.
std::string Period(int year, int period, int perYear) {
    if (perYear == 0) return std::to_string(year);
    return std::to_string(year) + (period < 10 ? "0" : "") + std::to_string(period);
}

// The periods a CWFX request asks for, in calendar order.
std::vector<std::string> AnalysisPeriods(const base::TStringList& request) {
    const int perYear = PeriodsPerYear(Trimmed(request.Values("QJLX")));
    // The first year is the one number without a default: when it is missing the request raises,
    // while the other missing numbers become 0.
    const int year1 = base::StrToInt(Trimmed(request.Values("FXND1")));
    const int period1 = IntegerOrZero(TwoDigits(Trimmed(request.Values("FXQJ1"))));
    const int year2 = IntegerOrZero(Trimmed(request.Values("FXND2")));
    const int period2 = IntegerOrZero(TwoDigits(Trimmed(request.Values("FXQJ2"))));
    const int compareYear = IntegerOrZero(Trimmed(request.Values("DBND")));
    const int comparePeriod = IntegerOrZero(TwoDigits(Trimmed(request.Values("DBQJ"))));
    const std::string mode = Trimmed(request.Values("FXFS"));
    std::vector<std::string> periods;
    // These modes give at most two periods: the analysis period first, then the comparison period
    // if DBND is given, whichever of them is earlier.
    if (mode == "DUIB" || mode == "DUIB_ZB" || mode == "DUIB_YS") {
        periods.push_back(Period(year1, period1, perYear));
        if (compareYear != 0) periods.push_back(Period(compareYear, comparePeriod, perYear));
        return periods;
    }
    // A missing FXND2 was read as 0 and so ends here; with no periods the reply has its order
    // numbers but no values.
    if (year2 < year1) return periods;
    if (perYear == 0) {
        for (int year = year1; year <= year2; ++year) periods.push_back(std::to_string(year));
        return periods;
    }
    for (int year = year1; year <= year2; ++year) {
        // Only the first and last year are cut short, the years between run whole. With 12 periods
        // a year, 2022 period 11 to 2023 period 2 gives 202211, 202212, 202301 and 202302.
        const int from = year == year1 ? period1 : 1;
        const int to = year == year2 ? period2 : perYear;
        for (int period = from; period <= to; ++period)
            periods.push_back(Period(year, period, perYear));
    }
    return periods;
}

// The first "[" and its "]" from `from` on; false when there is no "[".
bool NextReference(const std::string& text, std::size_t from, std::size_t& open,
                   std::size_t& close) {
    open = text.find('[', from);
    if (open == std::string::npos) return false;
    // An unclosed "[" leaves close at npos while the result is still true, so each caller has to
    // test close before using it.
    close = text.find(']', open + 1);
    return true;
}

// Every reference [x] without "．" of a report's formula rewritten [b．x].
std::string PointInto(const std::string& formula, const std::string& report) {
    // For report "7" the formula "[A]+[2．B]" becomes "[7．A]+[2．B]". An unclosed "[" ends the loop
    // and stays in the text, where the caller's own scan finds it.
    std::string text = formula;
    std::size_t open = 0, close = 0, from = 0;
    while (NextReference(text, from, open, close) && close != std::string::npos) {
        const std::string inner = text.substr(open + 1, close - open - 1);
        std::string replacement = "[" + inner + "]";
        if (inner.find(Point) == std::string::npos)
            replacement = "[" + report + Point + inner + "]";
        text.replace(open, close + 1 - open, replacement);
        // Continues behind the rewritten reference; starting again at the front would find the
        // same "[" forever.
        from = open + replacement.size();
    }
    return text;
}

}  // namespace

// Every value is closed by ";", so after two periods a line reads like "3=10;20;". Values are
// known by position alone, which makes the order of the calls the order of the periods.
void TBGAnalysis::Append(int order, const std::string& value) {
    lines_[order] += value + ";";
}

std::string TBGAnalysis::Evaluate(const std::string& formula, const base::TStringList& conditions) {
    return EvaluateAnalysisFormula(formula, conditions, data_);
}

std::string TBGAnalysis::ComputeFinancialAnalysis(const std::string& request) {
    const base::TStringList keys = NameValueLines(request);
    const std::string kind = Trimmed(keys.Values("FXLX"));
    base::TStringList conditions;
    conditions.SetValue("FXLX", kind);
    conditions.SetValue("QJLX", Trimmed(keys.Values("QJLX")));
    conditions.SetValue("QSFW", Trimmed(keys.Values("DATA")));
    conditions.SetValue("GSDM", Trimmed(keys.Values("GSDM")));
    conditions.SetValue("FAH", Trimmed(keys.Values("FAH")));
    if (kind == "BB") conditions.SetValue("BBBH", Trimmed(keys.Values("BBBH")));
    // Read outside the try block, so a year or period that is no integer raises to the caller
    // instead of ending in a partial reply.
    const std::vector<std::string> periods = AnalysisPeriods(keys);

    // The state of an earlier request is dropped, as the loops below run over whatever rows_ and
    // order_ hold.
    rows_.clear();
    order_.clear();
    lines_.clear();
    last_ = 0;
    try {
        std::string select;
        if (kind == "BB") {
            // The report number passes through an integer, so the statement holds the number and
            // not the text of the request.
            const int report = base::StrToInt(Trimmed(keys.Values("BBBH")));
            select = "SELECT XMXH, XMBH, FORMULA FROM BGVIEW_BBXM WHERE GSDM = '_' AND BBBH = " +
                     std::to_string(report) + " ORDER BY XMXH";
        } else if (kind == "ZB") {
            // The empty second column keeps the shape order, item, formula that the reading loop
            // expects; these rows have no item number.
            select =
                "SELECT ZBXC, '', FORMULA FROM BG_Cwzb WHERE GSDM = '_' AND SHOW = 'Y' "
                "ORDER BY ZBXC";
        } else if (kind == "YS") {
            select = "SELECT YSXC, '', FORMULA FROM BG_YSXX WHERE GSDM = '_' ORDER BY YSXC";
        } else {
            return {};
        }
        // Formulas are made capitals as they are read, so that their calls are found.
        for (const auto& row : data_.Rows(select)) {
            // An order number that comes twice keeps the formula of its last row but is listed
            // twice in the reply, because order_ takes it each time.
            const int order = base::StrToInt(row.at(0));
            rows_[order] = {common::formula::UpperCaseWide(row.at(2)), row.at(1)};
            order_.push_back(order);
            lines_[order] = std::to_string(order) + "=";
            // last_ ends as the order number of the last row, so the loops from 1 to last_ depend
            // on the ORDER BY of each select.
            last_ = order;
        }
    } catch (const base::Exception&) {
        // A failure while loading answers with the rows taken so far, as "order=" without values.
        // When the select itself fails there are none and the reply is empty.
        std::string reply;
        for (int order : order_) reply += (reply.empty() ? "" : "\r\n") + lines_[order];
        return reply;
    }
    for (const std::string& period : periods) {
        // QJ is the one condition that changes from period to period; the others stay as set
        // above.
        conditions.SetValue("QJ", period);
        if (kind == "BB")
            ComputeReportItemsForPeriod(conditions);
        else
            ComputeIndicatorsForPeriod(conditions, kind);
    }
    // The lines follow the order of the select, with a line break between them and none at the
    // end.
    std::string reply;
    for (int order : order_) reply += (reply.empty() ? "" : "\r\n") + lines_[order];
    return reply;
}

// Works in two passes. The first evaluates the items without references and keeps the formula text
// of the others, so that byItem_ knows every item before a reference is looked up. The second
// resolves the references in order of number and appends the values. With A as "[B]+1" and B as
// "5", the first pass stores both texts and the second evaluates A as "(5)+1", although B comes
// later.
void TBGAnalysis::ComputeReportItemsForPeriod(base::TStringList& conditions) {
    std::map<int, std::string> byOrder;
    // References must find only items of this report and period, not what an earlier request left
    // behind.
    byItem_.clear();
    for (int k = 1; k <= last_; ++k) {
        const auto row = rows_.find(k);
        if (row == rows_.end() || row->second.Formula.empty()) continue;
        const std::string& formula = row->second.Formula;
        std::string value = formula;
        if (formula.find('[') == std::string::npos) {
            value = HasFunctionCall(formula) ? Evaluate(formula, conditions) : PlainValue(formula);
        }
        byOrder[k] = value;
        byItem_[row->second.Item] = value;
    }
    const std::string report = Trimmed(conditions.Values("BBBH"));
    for (int k = 1; k <= last_; ++k) {
        const auto remembered = byOrder.find(k);
        // An item without a formula has no entry here and gets no value, so its line stays at
        // "order=".
        if (remembered == byOrder.end() || remembered->second.empty()) continue;
        const std::string& item = rows_[k].Item;
        std::string text = remembered->second;
        std::string value;
        if (text.find('[') != std::string::npos) {
            // References within the report go first, because the step for other reports looks up
            // no formula of the current one.
            text = ResolveOwnReportRefs(text, item);
            if (text.find('[') != std::string::npos && text.find("§") == std::string::npos)
                text = ResolveOtherReportRefs(text, report, Trimmed(conditions.Values("GSDM")));
            // A text marked "§" is not evaluated; the mark itself becomes the value.
            value = text.find("§") != std::string::npos ? "§" : Evaluate(text, conditions);
        } else {
            // The first pass has already put a value here, and a number passes through PlainValue
            // unchanged.
            value = PlainValue(text);
        }
        // Stored back so that items with higher numbers that refer to this one take its value and
        // not its formula.
        byItem_[item] = value;
        Append(k, value);
    }
}

// Puts the text byItem_ holds for an item in place of each reference without "．", and "0" for an
// unknown or empty item. The parentheses keep a value whole within its surroundings: with A at
// "-2", "10-[A]" becomes "10-(-2)".
std::string TBGAnalysis::ResolveOwnReportRefs(std::string text, const std::string& ownItem) const {
    std::size_t from = 0, open = 0, close = 0;
    int replacements = 0;
    while (NextReference(text, from, open, close)) {
        if (close == std::string::npos) return "?";
        const std::string inner = text.substr(open + 1, close - open - 1);
        if (inner.find(Point) != std::string::npos) {
            // A reference with a "．" is stepped over and left for ResolveOtherReportRefs.
            from = close + 1;
            continue;
        }
        const auto known = byItem_.find(inner);
        const std::string replacement =
            "(" + (known == byItem_.end() || known->second.empty() ? "0" : known->second) + ")";
        text.replace(open, close + 1 - open, replacement);
        from = open + replacement.size();
        // An item that comes back to itself cannot be resolved: for A, "[B]" with B held as
        // "[A]+1" turns into "([A]+1)", which names A again and gives "§".
        if (text.find("[" + ownItem + "]") != std::string::npos || ++replacements > MaxReplacements)
            return "§";
    }
    return text;
}

// Reads the whole table anew at each call, under "_" when no company is given. An item found twice
// keeps the formula of its last row.
std::map<std::string, std::string> TBGAnalysis::ReportFormulas(const std::string& company) {
    std::map<std::string, std::string> formulas;
    for (const auto& row : data_.Rows("SELECT BBBH, XMBH, FORMULA FROM BG_BBXM WHERE GSDM = " +
                                      base::QuotedStr(company.empty() ? "_" : company)))
        formulas[row.at(0) + Point + row.at(1)] = row.at(2);
    return formulas;
}

// Replaces references to other reports by their stored formulas until no "[" is left. From report
// 1, "[2．X]*3" with X stored as "[Y]+1" becomes "([2．Y]+1)*3", and with Y stored as "4" then
// "((4)+1)*3".
std::string TBGAnalysis::ResolveOtherReportRefs(std::string text, const std::string& currentReport,
                                                const std::string& company) {
    const std::map<std::string, std::string> formulas = ReportFormulas(company);
    int references = 0;
    std::size_t open = 0, close = 0;
    // The search starts at the front each time, because a formula just put in may bring references
    // of its own.
    while (NextReference(text, 0, open, close)) {
        if (close == std::string::npos) return "?";
        if (++references > MaxReplacements) return "§";
        const std::string key = text.substr(open + 1, close - open - 1);
        const std::size_t point = key.find(Point);
        const std::string report =
            point == std::string::npos ? currentReport : key.substr(0, point);
        std::string replacement;
        if (report != currentReport) {
            const auto stored = formulas.find(key);
            // The formula names items of its own report without a number; PointInto adds it, or
            // they would be taken for items of the current report.
            if (stored != formulas.end()) replacement = PointInto(stored->second, report);
        }
        text.replace(open, close + 1 - open, "(" + replacement + ")");
    }
    return text;
}

// The expansion for indicators and factors, which have no current report. Every key of the
// formulas holds a "．", so a reference without one finds nothing and becomes "(0)", as does an
// unknown item or one with an empty formula.
std::string TBGAnalysis::ResolveReportRefs(std::string text, const std::string& company) {
    const std::map<std::string, std::string> formulas = ReportFormulas(company);
    int replacements = 0;
    std::size_t open = 0, close = 0;
    while (NextReference(text, 0, open, close)) {
        if (close == std::string::npos) return "?";
        if (++replacements > MaxReplacements) return "§";
        const std::string key = text.substr(open + 1, close - open - 1);
        const std::size_t point = key.find(Point);
        const auto stored = formulas.find(key);
        std::string formula =
            stored == formulas.end() || stored->second.empty() ? "0" : stored->second;
        // Nested references get the report of the formula they stand in, so that the next round
        // can find them.
        if (point != std::string::npos) formula = PointInto(formula, key.substr(0, point));
        text.replace(open, close + 1 - open, "(" + formula + ")");
    }
    return text;
}

// Replaces each <code> by the figure stored for the year and period of QJ. "202304" is split into
// year "2023" and number "04", which without its zero selects column SJ4.
std::string TBGAnalysis::FixedIndicatorValues(const std::string& formula,
                                              const base::TStringList& conditions) {
    const std::string period = Trimmed(conditions.Values("QJ"));
    const std::string year = period.substr(0, 4);
    std::string number = period.size() > 4 ? Trimmed(period.substr(4, 2)) : std::string();
    while (!number.empty() && number.front() == '0') number.erase(0, 1);
    // A period that is only a year, or whose number is all zeros, reads the first column.
    if (number.empty()) number = "1";
    int column = 0;
    // The number becomes part of a column name, so only 1 to 12 is accepted; otherwise every code
    // turns into "0" without a query.
    const bool validColumn = base::TryStrToInt(number, column) && column >= 1 && column <= 12;
    std::string company = Trimmed(conditions.Values("GSDM"));
    if (company.empty()) company = "_";
    std::string text = formula;
    for (std::size_t open = text.find('<'); open != std::string::npos; open = text.find('<')) {
        const std::size_t close = text.find('>', open + 1);
        if (close == std::string::npos) return "?";
        const std::string code = text.substr(open + 1, close - open - 1);
        std::string value = "0";
        if (validColumn) {
            const auto rows =
                data_.Rows("SELECT SJ" + std::to_string(column) + " FROM BG_GDZBSJ WHERE ZBXDM = " +
                           base::QuotedStr(code) + " AND KJND = " + base::QuotedStr(year) +
                           " AND QJLX = " + base::QuotedStr(Trimmed(conditions.Values("QJLX"))) +
                           " AND GSDM = " + base::QuotedStr(company));
            // A missing row or an empty figure leaves the "0", so the formula can still be
            // evaluated.
            if (!rows.empty() && !rows.front().empty() && !rows.front().front().empty())
                value = rows.front().front();
        }
        text.replace(open, close + 1 - open, value);
    }
    return text;
}

// Collects the values of the period first and appends them only when all are there. A database
// error therefore leaves the period out of every line, not just out of the lines after the failing
// one.
void TBGAnalysis::ComputeIndicatorsForPeriod(base::TStringList& conditions,
                                             const std::string& kind) {
    std::map<int, std::string> values;
    try {
        for (int k = 1; k <= last_; ++k) {
            const auto row = rows_.find(k);
            if (row == rows_.end() || row->second.Formula.empty()) continue;
            std::string formula = row->second.Formula;
            // Done before the tests below, since the text with the figures filled in decides
            // whether references or calls remain.
            if (kind == "ZB") formula = FixedIndicatorValues(formula, conditions);
            std::string value;
            if (formula.find('[') != std::string::npos) {
                const std::string resolved =
                    ResolveReportRefs(formula, Trimmed(conditions.Values("GSDM")));
                value =
                    resolved.find("§") != std::string::npos ? "§" : Evaluate(resolved, conditions);
            } else if (HasFunctionCall(formula)) {
                value = Evaluate(formula, conditions);
            } else {
                value = PlainValue(formula);
            }
            values[k] = value;
        }
    } catch (const base::EDatabaseError&) {
        return;
    }
    for (const auto& [k, value] : values) Append(k, value);
}

// Gives each formula two or three values in fixed order: the analysis period, its whole year and,
// when DBQJ is given, the comparison period.
std::string TBGAnalysis::ComputeFactorAnalysis(const std::string& request,
                                               const std::string& formulas) {
    const base::TStringList keys = NameValueLines(request);
    base::TStringList conditions;
    conditions.SetValue("GSDM", Trimmed(keys.Values("GSDM")));
    conditions.SetValue("QSFW", Trimmed(keys.Values("SJFW")));
    conditions.SetValue("FAH", Trimmed(keys.Values("FAH")));
    const std::string type = Trimmed(keys.Values("QJLX"));
    const std::string period = Trimmed(keys.Values("FXQJ"));
    const std::string compare = Trimmed(keys.Values("DBQJ"));
    const base::TStringList lines = NameValueLines(formulas);
    std::string reply;
    for (int n = 1; n <= lines.Count(); ++n) {
        // Formulas are found by their number as name, not by position, so the lines have to be
        // numbered from 1 without gaps.
        const std::string formula = Trimmed(lines.Values(std::to_string(n)));
        std::string line = std::to_string(n) + "=";
        // Set again for each formula, because the year step below changes both conditions.
        conditions.SetValue("QJLX", type);
        conditions.SetValue("QJ", period);
        line += Evaluate(formula, conditions) + ";";
        conditions.SetValue("QJLX", "Y");
        // The first four characters are the year: "202304" is evaluated as "2023" with type "Y".
        conditions.SetValue("QJ", period.substr(0, 4));
        line += Evaluate(formula, conditions) + ";";
        if (!compare.empty()) {
            conditions.SetValue("QJLX", type);
            conditions.SetValue("QJ", compare);
            line += Evaluate(formula, conditions) + ";";
        }
        reply += (reply.empty() ? "" : "\r\n") + line;
    }
    return Trimmed(reply);
}

// Answers one line per year with one value for each of its periods; a last year before the first
// gives an empty reply, and so does a QSLX other than "SJ".
std::string TBGAnalysis::ComputeUserAnalysisData(const std::string& request,
                                                 const std::string& formula) {
    const base::TStringList keys = NameValueLines(request);
    if (Trimmed(keys.Values("QSLX")) != "SJ") return {};
    const std::string type = Trimmed(keys.Values("QJLX"));
    const int first = base::StrToInt(Trimmed(keys.Values("B_FXND")));
    const int last = base::StrToInt(Trimmed(keys.Values("E_FXND")));
    base::TStringList conditions;
    conditions.SetValue("GSDM", Trimmed(keys.Values("GSDM")));
    conditions.SetValue("QJLX", type);
    conditions.SetValue("QSFW", Trimmed(keys.Values("QSFW")));
    conditions.SetValue("FAH", Trimmed(keys.Values("FAH")));
    const int perYear = type == "M" ? 12 : type == "S" ? 4 : 1;
    std::string reply;
    for (int year = first; year <= last; ++year) {
        std::string line = std::to_string(year) + "=";
        for (int q = 1; q <= perYear; ++q) {
            // Period tests its last argument only against 0, so the 12 just keeps the two-digit
            // part: a type other than "M" or "S" is evaluated once a year, as "202301".
            conditions.SetValue("QJ", Period(year, q, perYear == 1 ? 12 : perYear));
            const std::string value = Evaluate(formula, conditions);
            // Here a formula that cannot be evaluated counts as 0 and does not show as "?".
            line += (value == "?" ? "0" : value) + ";";
        }
        reply += (reply.empty() ? "" : "\r\n") + line;
    }
    return Trimmed(reply);
}

}  // namespace acctserver
