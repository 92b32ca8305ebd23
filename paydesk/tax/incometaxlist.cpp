/*
 * Computes the income tax list from database reads and plain values. The loaders supply the
 * employees of a run and their taxable sums, BuildTaxList joins the two by upper-case employee
 * code and works out deduction, rate and tax, and TaxRows, TaxTotalRow and RateSubtotalRows turn
 * the result into grid texts. BuildTaxFilter writes SQL conditions which IsExcludedByFilter later
 * tests against the database, one employee at a time. The remaining functions choose the runs to
 * take in and the taxable item. No state is kept between calls, so the caller passes each result
 * on to the next step.
 */
#include "paydesk/tax/incometaxlist.h"

#include <algorithm>

#include "paydesk/wages/wagedatareader.h"
#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/base/formatting.h"
#include "platform/base/rounding.h"
#include "platform/base/strutils.h"

namespace paydesk::tax {

namespace {

constexpr const char* RateNotNumber = "税率必须是数字。";
constexpr const char* UpdateFailed = "更新所得税项时发生错误,请重试或退出!";

std::string Q(const std::string& text) { return base::QuotedStr(text); }

// Opens the where clause, so callers append their further conditions with " and ".
std::string OwnRows(const TTaxSession& s) {
    return " where gsdm=" + Q(s.gsdm) + " and lbdm=" + Q(s.lbdm);
}

// The rights are ready SQL conditions. Blank ones are skipped, because a bare " and " would break
// the statement.
std::string Rights(const TTaxSession& s) {
    std::string text;
    for (const std::string* f : {&s.employeeRights, &s.typeRights, &s.departmentRights})
        if (!base::Trim(*f).empty()) text += " and " + *f;
    return text;
}

using base::Trimmed;

double Number(const std::string& text) {
    double value = 0;
    return base::TryStrToFloat(base::Trim(text), value) ? value : 0;
}

}  // namespace

TTaxableItem LoadTaxableItem(wages::IPayrollDatabase& db, const TTaxSession& s) {
    data::DataPacket rows =
        db.Select("select FieldName, name from GZ_Ysgzx" + OwnRows(s) + " and sdsx='1' order by gzdm");
    // When several items are marked, the first by gzdm counts. With none marked both fields come
    // back empty.
    if (rows.Rows.empty()) return {};
    return {Trimmed(wages::PacketText(rows, 0, "FieldName")), Trimmed(wages::PacketText(rows, 0, "name"))};
}

int LoadTaxDecimals(wages::IPayrollDatabase& db, const TTaxSession& s) {
    data::DataPacket rows =
        db.Select("select FieldDec from GZ_Ysgzx" + OwnRows(s) + " and upper(FieldName)='GRSDS'");
    if (rows.Rows.empty()) return 2;
    const data::Variant v = wages::PacketValue(rows, 0, "FieldDec");
    // An item without a stored number of decimals is treated like a missing item.
    return v.IsNull() ? 2 : static_cast<int>(v.AsInt64());
}

std::vector<TTaxEmployee> LoadTaxEmployees(wages::IPayrollDatabase& db, const TTaxSession& s,
                                           int run) {
    // The distinct covers code, name and tax method together, so wage rows that agree in all three
    // give one employee. The order by code becomes the order of the list.
    data::DataPacket rows = db.Select(
        "select distinct zydm, zyxm, jsff from GZ_GZ where gsdm=" + Q(s.gsdm) + " and ffnd=" +
        Q(s.ffnd) + " and lbdm=" + Q(s.lbdm) + " and ffcs=" + std::to_string(run) + Rights(s) +
        " order by zydm");
    std::vector<TTaxEmployee> employees;
    for (std::size_t i = 0; i < rows.Rows.size(); ++i)
        employees.push_back({wages::PacketText(rows, i, "zydm"), wages::PacketText(rows, i, "zyxm"),
                             wages::PacketText(rows, i, "jsff")});
    return employees;
}

int CountRunRows(wages::IPayrollDatabase& db, const TTaxSession& s, int run) {
    data::DataPacket rows = db.Select("select count(ffcs) counCS from GZ_GZ where gsdm=" + Q(s.gsdm) +
                                      " and ffnd=" + Q(s.ffnd) + " and lbdm=" + Q(s.lbdm) +
                                      " and ffcs=" + std::to_string(run) + Rights(s));
    return rows.Rows.empty() ? 0 : static_cast<int>(wages::PacketValue(rows, 0, "counCS").AsInt64());
}

std::map<std::string, double> QueryTaxableTotals(wages::IPayrollDatabase& db,
                                                 const TTaxSession& s,
                                                 const std::vector<std::string>& runs,
                                                 const std::string& field) {
    // The field goes into the statement as a column name and cannot be quoted like a value, so it
    // has to pass this check before any SQL is built.
    if (!wages::IsColumnName(field))
        throw base::EDatabaseError("本工资类别没有设置扣税工资项目。");
    std::string condition;
    if (runs.size() == 1) {
        // std::stoi lets only a number into the SQL and throws on text that does not begin with
        // one. The list needs at least one run, as an empty one would give "in ()".
        condition = " and FFCS =" + std::to_string(std::stoi(runs[0]));
    } else {
        condition = " and FFCS in (";
        for (std::size_t i = 0; i < runs.size(); ++i)
            condition += (i ? "," : "") + std::to_string(std::stoi(runs[i]));
        condition += ")";
    }
    // The operator's rights are not applied here: the sum takes in all of an employee's rows in
    // the runs, and LoadTaxEmployees decides who is listed.
    data::DataPacket rows = db.Select("select zydm, sum(" + field + ") TOTAL from GZ_GZ where GSDM=" +
                                      Q(s.gsdm) + " and LBDM=" + Q(s.lbdm) + " and ffnd=" +
                                      Q(s.ffnd) + condition + " group by zydm");
    std::map<std::string, double> totals;
    for (std::size_t i = 0; i < rows.Rows.size(); ++i) {
        const data::Variant v = wages::PacketValue(rows, i, "TOTAL");
        // BuildTaxList looks the code up in upper case, so the key has to be stored that way too.
        totals[base::UpperCase(wages::PacketText(rows, i, "zydm"))] = v.IsNull() ? 0 : v.AsFloat();
    }
    return totals;
}

namespace {

// The scan of both lookups: the first level holding the amount, or an open level reached.
const wages::TTaxBracket* LevelScan(const std::vector<wages::TTaxBracket>& brackets, double amount) {
    // The brackets must come in ascending order, because the first match wins and the test for an
    // open level does not look at the amount. With levels 0 to 500, 500 to 2000 and 2000 upwards,
    // 500 fails the first (500 < 500 is false) and takes the second, while 2500 falls through to
    // the open one. The result points into the caller's vector.
    for (const wages::TTaxBracket& b : brackets) {
        const double sx = b.sx.value_or(0);
        if ((b.xx <= amount && amount < sx) || (sx == 0 && b.xx > 0)) return &b;
    }
    return nullptr;
}

}  // namespace

double FindTaxRate(const std::vector<wages::TTaxBracket>& brackets, double amount) {
    // Must come before back(), which is undefined on an empty vector.
    if (brackets.empty()) return 0;
    if (amount >= brackets.back().xx) return brackets.back().sl;
    const wages::TTaxBracket* level = LevelScan(brackets, amount);
    return level ? level->sl : 0;
}

double FindQuickDeduction(const std::vector<wages::TTaxBracket>& brackets, double amount) {
    const wages::TTaxBracket* level = LevelScan(brackets, amount);
    return level ? level->kcs : 0;
}

double DeductionOf(const std::vector<wages::TTaxBracket>& brackets, const std::string& jsff) {
    if (brackets.empty()) return 0;
    const std::string method = Trimmed(jsff);
    // The base and the addition are read from the first bracket only, whatever level the
    // employee's amount reaches.
    if (method == "1") return brackets.front().js;
    if (method == "2") return brackets.front().js + brackets.front().fjf;
    return 0;
}

double TaxOf(double taxable, double rate, double quick, int decimals) {
    // Rounding in two steps can change the result: 2.12499996 becomes 2.125 at four decimals and
    // then 2.13 at two, where a single step would give 2.12.
    const double tax = base::RoundHalfAway15(taxable * rate / 100 - quick, 4);
    return base::RoundHalfAway15(tax, decimals);
}

TTaxList BuildTaxList(const std::vector<wages::TTaxBracket>& brackets,
                      const std::vector<TTaxEmployee>& employees,
                      const std::map<std::string, double>& totals, int decimals, bool showUntaxed,
                      const std::function<bool(const std::string&, double)>& excluded) {
    TTaxList list;
    for (const TTaxEmployee& e : employees) {
        const std::string method = Trimmed(e.jsff);
        const auto found = totals.find(base::UpperCase(Trimmed(e.zydm)));
        // An employee without wage rows in the chosen runs counts with a total of 0.
        const double total = found == totals.end() ? 0 : found->second;
        const double deduction = DeductionOf(brackets, method);
        // Method "0" has a deduction of 0 and would pass the comparison with any positive total,
        // hence its own test. A total of 800 against a deduction of 800 is left out as well.
        if (!showUntaxed && (method == "0" || !(total > deduction))) continue;
        double taxable = base::RoundHalfAway15(total - deduction, 4);
        // The filter sees the amount before method "0" sets it to 0. It runs ahead of the sums, so
        // a person filtered out adds nothing to them.
        if (excluded && excluded(Trimmed(e.zydm), taxable)) continue;
        list.totals += total;
        if (method == "0") taxable = 0;
        TTaxLine line{Trimmed(e.zydm), Trimmed(e.zyxm), total, deduction, taxable};
        // A negative amount gets this far only with showUntaxed, since otherwise the total exceeds
        // the deduction. Such a line still counts in list.totals, but not in the taxable and tax
        // sums.
        if (taxable >= 0) {
            list.taxables += taxable;
            line.rate = FindTaxRate(brackets, taxable);
            line.quick = FindQuickDeduction(brackets, taxable);
            line.tax = TaxOf(taxable, line.rate, line.quick, decimals);
            list.taxes += line.tax;
        } else {
            line.zeroed = true;
            line.taxable = 0;
        }
        list.lines.push_back(line);
    }
    // Removes the binary residue that adding many doubles leaves behind.
    list.totals = base::RoundHalfAway15(list.totals, 4);
    list.taxables = base::RoundHalfAway15(list.taxables, 4);
    list.taxes = base::RoundHalfAway15(list.taxes, 4);
    return list;
}

bool BuildTaxFilter(const std::vector<TTaxFilterRow>& rows, TTaxFilter& filter,
                    std::string& message) {
    static const std::vector<std::string> operators = {">", ">=", "=", "<", "<="};
    // Built apart and copied at the end, so a refused row leaves the caller's filter as it was.
    TTaxFilter built;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TTaxFilterRow& row = rows[i];
        const std::string value = Trimmed(row.value);
        // A row without a value is no condition, and its operator and connector are ignored.
        if (value.empty()) continue;
        // The operator goes into the SQL unquoted, so only one from the fixed list may pass.
        if (std::find(operators.begin(), operators.end(), row.op) == operators.end()) {
            message = "条件“" + row.op + "”不可用。";
            return false;
        }
        std::string condition;
        std::string* group = nullptr;
        if (row.item == "税率") {
            double rate = 0;
            if (!base::TryStrToFloat(value, rate)) {
                message = RateNotNumber;
                return false;
            }
            // Writes the parsed number, not the typed text, into the condition.
            condition = "(sl" + row.op + base::FloatToStr(rate) + ")";
            group = &built.rateCondition;
        } else if (row.item == "职员姓名") {
            condition = "(zyxm" + row.op + Q(value) + ")";
            group = &built.nameCondition;
        } else {
            continue;
        }
        const bool orJoin = row.connector == "或者";
        if (group->empty()) {
            *group = condition;
            // The row that opens the second group decides how the groups are joined. Rate = 5,
            // "或者" rate = 10, "并且" name = A give "(sl=5) or (sl=10)" and "(zyxm='A')" with
            // conditionsOr false. A value set while opening the first group is overwritten then,
            // and does not matter when there is only one group.
            if (i > 0) built.conditionsOr = orJoin;
        } else {
            *group += (orJoin ? " or " : " and ") + condition;
        }
    }
    filter = built;
    return true;
}

bool IsExcludedByFilter(wages::IPayrollDatabase& db, const TTaxSession& s, const TTaxFilter& filter,
                        const std::string& zydm, double taxable, bool showUntaxed) {
    if (filter.Empty()) return false;
    const std::string amount = base::FloatToStr(taxable);
    const std::string company = " where gsdm=" + Q(s.gsdm);
    bool rateHolds = true;
    bool nameHolds = true;
    if (!filter.rateCondition.empty()) {
        try {
            // Asks for a bracket that both holds the amount and meets the rate condition. A probe
            // that fails counts as met, so an error does not hide the employee.
            rateHolds = !db.Select("select * from GZ_Grsds" + company + " and (xx<=" + amount +
                                   " and sx>" + amount + ") and (" + filter.rateCondition + ")")
                             .Rows.empty();
        } catch (const base::Exception&) {
            rateHolds = true;
        }
        // Gives untaxed people a second chance when the condition contains "=0", as "(sl=0)" does.
        // A taxable amount of -200 lies in no level that starts at 0, but a base js of at least
        // -200 lets it through. If this probe fails, the rate condition stays unmet.
        if (!rateHolds && showUntaxed && filter.rateCondition.find("=0") != std::string::npos) {
            try {
                rateHolds =
                    !db.Select("select * from GZ_Grsds" + company + " and js>=" + amount).Rows.empty();
            } catch (const base::Exception&) {
                rateHolds = false;
            }
        }
    }
    if (!filter.nameCondition.empty()) {
        try {
            // The name is looked up in the category's rows of every year and run, not just the
            // listed one.
            nameHolds = !db.Select("select zyxm from GZ_GZ" + OwnRows(s) + " and (" +
                                   filter.nameCondition + ") and zydm=" + Q(zydm) + " group by zyxm")
                             .Rows.empty();
        } catch (const base::Exception&) {
            nameHolds = true;
        }
    }
    // With OR an employee is left out only when both conditions fail, with AND as soon as one
    // does. If the rate holds and the name does not, OR keeps the person and AND drops them.
    if (!filter.rateCondition.empty() && !filter.nameCondition.empty())
        return filter.conditionsOr ? !rateHolds && !nameHolds : !rateHolds || !nameHolds;
    return filter.rateCondition.empty() ? !nameHolds : !rateHolds;
}

std::vector<std::string> TaxScopeCandidates(wages::IPayrollDatabase& db, const TTaxSession& s,
                                            int openRun) {
    // Relies on a business date that starts with year and month as digits: "20010315" gives
    // "200103" and the pattern '200103%'.
    const std::string month = s.ywrq.substr(0, 6);
    const std::string year = s.ywrq.substr(0, 4);
    const std::string inMonth = " and ffDate like " + Q(month + "%");
    data::DataPacket rows = db.Select("select distinct ffcs from GZ_GZ" + OwnRows(s) + inMonth +
                                      " and ffcs<>" + std::to_string(openRun));
    std::vector<std::string> runs;
    for (std::size_t i = 0; i < rows.Rows.size(); ++i) {
        const int run = static_cast<int>(wages::PacketValue(rows, i, "ffcs").AsInt64());
        if (run != 0) runs.push_back(std::to_string(run));
    }
    // These are texts, so "10" comes before "2".
    std::sort(runs.begin(), runs.end());
    std::vector<std::string> candidates;
    for (const std::string& run : runs) {
        // A run whose tax was withheld already is offered in neither list; only the rows of
        // this month count, as run numbers start again every year.
        data::DataPacket sum = db.Select("select sum(grsds) from GZ_GZ" + OwnRows(s) + inMonth +
                                         " and ffcs=" + run);
        // The sum is null when no row has a tax value yet, and the run then counts as not
        // withheld.
        const bool withheld = !sum.Rows.empty() && !sum.Rows[0].Values[0].IsNull() &&
                              sum.Rows[0].Values[0].AsFloat() > 0;
        if (!withheld) candidates.push_back(year + "年第" + run + "次工资发放");
    }
    // The open run was kept out of the query above and is added without the check for withheld
    // tax, so it is offered in any case and stands last.
    candidates.push_back(year + "年第" + std::to_string(openRun) + "次工资发放");
    return candidates;
}

std::string RunOfCandidate(const std::string& text) {
    const std::size_t first = text.find("第");
    // Searching from the first marker on keeps the end from lying before the start.
    const std::size_t last = text.find("次", first == std::string::npos ? 0 : first);
    if (first == std::string::npos || last == std::string::npos) return {};
    // The marker takes several bytes, so its real size is skipped: "2001年第12次工资发放" gives "12".
    const std::size_t from = first + std::string("第").size();
    return text.substr(from, last - from);
}

std::vector<std::string> NumericItemNames(wages::IPayrollDatabase& db, const TTaxSession& s,
                                          std::string& taxable) {
    data::DataPacket rows =
        db.Select("select name, sdsx from GZ_Ysgzx" + OwnRows(s) + " and FieldType='N' order by gzdm");
    std::vector<std::string> names;
    // Emptiness means "not found yet" in the loop, so the caller's old text has to go first, and
    // the first marked item wins.
    taxable.clear();
    for (std::size_t i = 0; i < rows.Rows.size(); ++i) {
        names.push_back(Trimmed(wages::PacketText(rows, i, "name")));
        if (wages::PacketText(rows, i, "sdsx") == "1" && taxable.empty()) taxable = names.back();
    }
    // The taxable item may be of another type: it is named all the same.
    if (taxable.empty()) taxable = LoadTaxableItem(db, s).name;
    return names;
}

std::string SetTaxableItem(wages::IPayrollDatabase& db, const TTaxSession& s,
                           const std::string& name) {
    const std::string item = Trimmed(name);
    try {
        // Checked before the update, because the first statement below clears every mark and an
        // unknown name would leave the category without a taxable item.
        if (db.Select("select name from GZ_Ysgzx" + OwnRows(s) + " and FieldType='N' and name=" +
                      Q(item))
                .Rows.empty())
            return "没有名为“" + item + "”的数值工资项目，扣税工资项目未改变。";
    } catch (const base::Exception&) {
        return UpdateFailed;
    }
    // The order matters: clearing after setting would wipe the new mark as well. One transaction
    // keeps the old mark if the second statement fails.
    const std::string error = wages::ExecuteInTransaction(
        db, {"Update GZ_Ysgzx set sdsx='0'" + OwnRows(s),
             "Update GZ_Ysgzx set sdsx='1'" + OwnRows(s) + " and name=" + Q(item)});
    return error.empty() ? std::string() : UpdateFailed;
}

std::vector<TTaxRow> TaxRows(const TTaxList& list, const std::string& month,
                             const std::string& item) {
    std::vector<TTaxRow> rows;
    for (const TTaxLine& l : list.lines) {
        // RateSubtotalRows reads total, taxable, rate and tax from cells 3, 5, 6 and 8, so the
        // order of the cells is fixed.
        TTaxRow row = {l.zyxm, month, item, base::FloatToStr(l.total), base::FloatToStr(l.deduction)};
        if (l.zeroed) {
            row.insert(row.end(), {"0", "0", "0", "0"});
        } else {
            row.insert(row.end(), {base::FloatToStr(l.taxable), base::FloatToStr(l.rate),
                                   base::FloatToStr(l.quick), base::FloatToStr(l.tax)});
        }
        rows.push_back(row);
    }
    return rows;
}

TTaxRow TaxTotalRow(const TTaxList& list) {
    // The blanks keep the sums under their columns. The count includes the zeroed lines.
    return {"合计(" + std::to_string(list.lines.size()) + "人)", "", "", base::FloatToStr(list.totals),
            "", base::FloatToStr(list.taxables), "", "", base::FloatToStr(list.taxes)};
}

std::vector<TTaxRow> RateSubtotalRows(std::vector<TTaxRow> rows, int decimals) {
    const std::size_t persons = rows.size();
    // Rates are compared as texts, so "5" comes before "20" and "20" before "10". The stable sort
    // keeps the employee order within a rate.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const TTaxRow& a, const TTaxRow& b) { return a[6] > b[6]; });
    std::vector<TTaxRow> out;
    double grand[3] = {0, 0, 0};  // total, taxable, tax
    double group[3] = {0, 0, 0};
    int count = 0;
    double groupRate = rows.empty() ? 0 : Number(rows.front()[6]);
    // Writes the subtotal of the open group, then moves its sums into the grand total and clears
    // them. The grand total therefore grows only through this call.
    const auto subtotal = [&] {
        const int shown = persons == 0 ? 0 : count;
        out.push_back({"小计(" + std::to_string(shown) + "人)", "", "",
                       base::FloatToStr(base::RoundHalfAway15(group[0], 4)), "",
                       base::FloatToStr(base::RoundHalfAway15(group[1], 4)), "", "",
                       base::FloatToStr(base::RoundHalfAway15(group[2], 4))});
        for (int i = 0; i < 3; ++i) {
            grand[i] += group[i];
            group[i] = 0;
        }
        count = 0;
    };
    for (const TTaxRow& row : rows) {
        const double rate = Number(row[6]);
        // The old group is closed before the new row is added. Rates 5, 5, 10 give two rows,
        // "小计(2人)", one row, "小计(1人)" and, after the loop, "合计(3人)".
        if (rate != groupRate) {
            subtotal();
            groupRate = rate;
        }
        const int columns[3] = {3, 5, 8};
        for (int i = 0; i < 3; ++i)
            if (!Trimmed(row[columns[i]]).empty()) group[i] += Number(row[columns[i]]);
        ++count;
        out.push_back(row);
    }
    // No change of rate follows the last group, so it is closed here, or its sums would be lacking
    // in the total. Without rows this gives "小计(0人)".
    subtotal();
    // Only the tax here has fixed decimals: 98.5 shows as "98.50" at two, while the subtotals show
    // "98.5". The max keeps a negative setting from becoming a huge string length.
    out.push_back({"合计(" + std::to_string(persons) + "人)", "", "",
                   base::FloatToStr(base::RoundHalfAway15(grand[0], 4)), "",
                   base::FloatToStr(base::RoundHalfAway15(grand[1], 4)), "", "",
                   base::FormatFloat("0." + std::string(static_cast<std::size_t>(std::max(decimals, 0)), '0'),
                                     base::RoundHalfAway15(grand[2], decimals))});
    return out;
}

}  // namespace paydesk::tax
