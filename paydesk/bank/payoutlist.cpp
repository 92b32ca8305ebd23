/*
 * Selects the employees of one pay-out run from GZ_GZ and prepares them for output, for the list
 * and for a report. SelectPayout checks the layout's column names, fills the placeholders of the
 * total line and reads the rows, using the conditions of PayoutConditions for all its queries.
 * PayoutListCells then formats that selection as grid text and adds a sum row; it needs the same
 * items in the same order, since values are matched by index. The report has its own path:
 * LoadPayoutReportColumns supplies the columns that PayoutReportSelect puts into its statement.
 */
#include "paydesk/bank/payoutlist.h"

#include <cstdio>

#include "paydesk/wages/wagedatareader.h"
#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/base/gbk.h"
#include "platform/base/rounding.h"
#include "platform/base/strutils.h"

namespace paydesk::bank {

namespace {

std::string Q(const std::string& text) { return base::QuotedStr(text); }
using base::Trimmed;

std::string InList(const std::string& column, const std::vector<std::string>& codes) {
    // SQL has no empty "in ()" list, so no codes become a condition that is false for every row:
    // nothing ticked selects nobody. Codes 01 and 02 on bmdm give bmdm in ('01','02').
    if (codes.empty()) return "1=2";
    std::string list;
    for (const std::string& code : codes) list += (list.empty() ? "" : ",") + Q(code);
    return column + " in (" + list + ")";
}

std::string Number(double value, int decimals) {
    // Negative decimals count as 0. Halves go away from zero, so with no decimals 2.5 becomes 3
    // and -2.5 becomes -3.
    return base::RoundDecimalText(value, std::max(decimals, 0), 15, base::TRoundMode::HalfAwayFromZero);
}

std::string SixDigits(std::size_t n) {
    char text[32];
    // Six is the least width, not a limit: 7 gives 000007, and 1000000 keeps all seven digits.
    std::snprintf(text, sizeof text, "%06zu", n);
    return text;
}

}  // namespace

// Builds the condition without the word "where". Item fields go in unquoted as column names, so
// they must have been checked beforehand, as SelectPayout does.
std::string PayoutConditions(const TPayoutQuery& q, const std::vector<TPayoutItem>& items) {
    std::string where = "gsdm=" + Q(q.gsdm) + " and lbdm=" + Q(q.lbdm) + " and ffnd=" + Q(q.year) +
                        " and ffcs=" + std::to_string(q.run) + " and yhdm=" + Q(q.yhdm);
    // The rights are ready-made SQL conditions and blank ones are skipped. They are joined with
    // "and" without added parentheses, so a condition containing "or" must bring its own.
    for (const std::string* f : {&q.departmentRights, &q.typeRights, &q.employeeRights})
        if (!Trimmed(*f).empty()) where += " and " + *f;
    if (!q.withZeroAmounts)
        for (const TPayoutItem& item : items)
            if (item.Type == 'N') where += " and " + item.Field + "<>0";
    where += " and " + InList("bmdm", q.departments) + " and " + InList("lxdm", q.types);
    return where;
}

TPayoutSelection SelectPayout(wages::IPayrollDatabase& db, const TPayoutQuery& q,
                              const std::vector<TPayoutItem>& items, const std::string& totalLine) {
    // The fields become part of the SQL text below, so all are checked before the first query.
    for (const TPayoutItem& item : items)
        if (!wages::IsColumnName(item.Field))
            throw EPayoutFileError("银行代发格式中的项目“" + item.Name + "”不是工资表的字段。");
    // The count, the sums and the row query share this text, so the figures in the total line are
    // taken over the same conditions as the listed rows.
    const std::string where = " from GZ_GZ where " + PayoutConditions(q, items);
    TPayoutSelection selection;
    const auto count = [&] {
        data::DataPacket rows = db.Select("select count(*) ss" + where);
        return rows.Rows.empty() ? 0 : static_cast<int>(rows.Rows[0].Values[0].AsInt64());
    };
    std::string text = totalLine;
    bool counted = false;
    // Replaces one [name] per pass, starting again from the front: 共[人数]人 with 12 employees
    // becomes 共12人. The loop ends when no "[" is left or when one has no "]" after it; such a rest
    // stays in the text as it is.
    for (;;) {
        const std::size_t open = text.find('[');
        if (open == std::string::npos) break;
        const std::size_t close = text.find(']', open);
        if (close == std::string::npos) break;
        const std::string name = text.substr(open + 1, close - open - 1);
        std::string value;
        if (name == "发放次数") {
            value = std::to_string(q.run);
        } else if (name == "人数") {
            selection.count = count();
            counted = true;
            value = std::to_string(selection.count);
        } else {
            const TPayoutItem* item = nullptr;
            // The search does not stop at the first match, so of several items with the same name
            // the last one is summed.
            for (const TPayoutItem& i : items)
                if (i.Name == name) item = &i;
            if (!item) throw EPayoutFileError("合计项目“" + name + "”不是银行代发格式中的项目。");
            data::DataPacket sum = db.Select("select sum(" + item->Field + ") ss" + where);
            // A sum over no rows is NULL in SQL; the placeholder is then replaced by nothing.
            // Otherwise the server's own text is used, without rounding to the item's decimals.
            if (!sum.Rows.empty() && !sum.Rows[0].Values[0].IsNull())
                value = Trimmed(sum.Rows[0].Values[0].AsString());
        }
        text.replace(open, close - open + 1, value);
    }
    // Saves a second count query when the total line has already asked for the number of
    // employees.
    if (!counted) selection.count = count();
    selection.totalLine = text;
    // Without items the column list would be empty and the statement below invalid, so only the
    // count and the total line are returned.
    if (items.empty()) return selection;
    std::string columns;
    // Columns are selected in item order and read back by position, so a field listed twice, or a
    // layout that contains zydm itself, causes no mix-up. The two extra columns come last and
    // carry aliases for the same reason.
    for (const TPayoutItem& item : items) columns += (columns.empty() ? "" : ",") + item.Field;
    // Columns the layout does not show name the employee in messages.
    data::DataPacket rows = db.Select("select " + columns + ", zydm as zydm__, zyxm as zyxm__" + where +
                                      " order by zydm");
    for (std::size_t r = 0; r < rows.Rows.size(); ++r) {
        TPayoutRow row;
        row.Number = SixDigits(r + 1);
        row.Employee = Trimmed(wages::PacketText(rows, r, "zydm__")) + " " +
                       Trimmed(wages::PacketText(rows, r, "zyxm__"));
        for (std::size_t i = 0; i < items.size(); ++i) {
            const data::Variant& v = rows.Rows[r].Values[i];
            if (v.IsNull()) {
                row.Values.push_back(std::nullopt);
                continue;
            }
            // A char column's padding is no data.
            const std::string text = v.AsString();
            // For a text of blanks only, find_last_not_of returns npos, and adding 1 wraps to 0,
            // which gives an empty string. Leading blanks stay. An empty string remains distinct
            // from the nullopt of a NULL.
            row.Values.push_back(text.substr(0, text.find_last_not_of(' ') + 1));
        }
        selection.rows.push_back(row);
    }
    return selection;
}

// Returns one line per employee plus a total line, each starting with the number cell, even when
// numbers are not shown.
std::vector<std::vector<std::string>> PayoutListCells(const std::vector<TPayoutItem>& items,
                                                      const TPayoutSelection& selection,
                                                      bool twoDigitYear, bool numbersShown) {
    std::vector<std::vector<std::string>> cells;
    std::vector<double> sums(items.size(), 0);
    for (const TPayoutRow& row : selection.rows) {
        std::vector<std::string> line = {row.Number};
        for (std::size_t i = 0; i < items.size(); ++i) {
            const TPayoutItem& item = items[i];
            std::string v = i < row.Values.size() && row.Values[i] ? *row.Values[i] : std::string();
            if (item.Type == 'C' || item.Type == 'D') {
                v = v.substr(0, v.find_last_not_of(' ') + 1);
                // The century goes before the cut to the width: at width 6, 20240115 gives 240115,
                // whereas cutting first would leave 202401 and then 2401.
                if (item.Type == 'D' && twoDigitYear && v.size() >= 2) v = v.substr(2);
                v = base::GbkCut(v, static_cast<std::size_t>(std::max(item.Width, 0)));
            } else if (!Trimmed(v).empty()) {
                double number = 0;
                // Text that is not a number is shown unchanged and left out of the sum.
                if (base::TryStrToFloat(Trimmed(v), number)) {
                    // The unrounded value is added, so the total can differ from the sum of the
                    // cells: 1.4 and 1.4 without decimals show as 1 and 1, but total 3.
                    sums[i] += number;
                    v = Number(number, item.Type == 'N' ? item.Decimals : 0);
                }
            } else {
                v.clear();
            }
            line.push_back(Trimmed(item.Leading) + v + Trimmed(item.Trailing));
        }
        cells.push_back(line);
    }
    // The word 合计 stands in the number cell or, when numbers are hidden, in the first item's cell.
    // If that item is numeric, its sum takes the cell and the word does not appear.
    std::vector<std::string> total = {numbersShown ? "合计" : ""};
    for (std::size_t i = 0; i < items.size(); ++i) {
        const TPayoutItem& item = items[i];
        if (item.Type == 'N' || item.Type == 'I')
            total.push_back(Number(base::RoundHalfAway15(sums[i], 4), item.Type == 'N' ? item.Decimals : 0));
        else
            total.push_back(!numbersShown && i == 0 ? "合计" : "");
    }
    cells.push_back(total);
    return cells;
}

// Builds a sample of zeros as long as the longest value the item's width allows, with the texts
// around it. Width 10 with 2 decimals leaves 7 whole digits and gives 0,000,000.00.
std::string WidestListValue(const TPayoutItem& item) {
    const int width = std::max(item.Width, 1);
    std::string value;
    if (item.Type == 'N' || item.Type == 'I') {
        const int decimals = item.Type == 'N' ? std::max(item.Decimals, 0) : 0;
        // The decimal point takes one byte of the width besides the decimals. At least one whole
        // digit remains, so width 2 with 2 decimals still gives 0.00.
        const int whole = std::max(width - (decimals > 0 ? decimals + 1 : 0), 1);
        // The list groups a number in thousands only when it shows decimals.
        for (int i = 0; i < whole; ++i) {
            if (i > 0 && (whole - i) % 3 == 0 && decimals > 0) value += ',';
            value += '0';
        }
        if (decimals > 0) value += "." + std::string(static_cast<std::size_t>(decimals), '0');
    } else {
        value.assign(static_cast<std::size_t>(width), '0');
    }
    return Trimmed(item.Leading) + value + Trimmed(item.Trailing);
}

}  // namespace paydesk::bank

namespace paydesk::bank {

// Joins the bank's layout to the items of the category, so a layout column that the category lacks
// drops out. The order is that of the column names, not of the layout positions.
std::vector<TReportColumn> LoadPayoutReportColumns(wages::IPayrollDatabase& db, const std::string& gsdm,
                                                   const std::string& lbdm, const std::string& yhdm) {
    data::DataPacket rows = db.Select(
        "select X.FieldName, X.name, X.FieldType, X.FieldDec from GZ_YHDATA B, GZ_Ysgzx X where B.gsdm=" +
        base::QuotedStr(gsdm) + " and B.yhdm=" + base::QuotedStr(yhdm) +
        " and B.gsdm=X.gsdm and B.data=X.FieldName and X.lbdm=" + base::QuotedStr(lbdm) +
        " order by B.data");
    std::vector<TReportColumn> columns;
    for (std::size_t i = 0; i < rows.Rows.size(); ++i) {
        const std::string field(base::Trim(wages::PacketText(rows, i, "FieldName")));
        // PayoutReportSelect writes the fields unquoted, so anything that is not a column name is
        // left out here; SelectPayout raises an error in the same case.
        if (!wages::IsColumnName(field)) continue;
        const std::string type = wages::PacketText(rows, i, "FieldType");
        const data::Variant dec = wages::PacketValue(rows, i, "FieldDec");
        // An empty type counts as C and NULL decimals as 0.
        columns.push_back({field, std::string(base::Trim(wages::PacketText(rows, i, "name"))),
                           type.empty() ? 'C' : type[0], dec.IsNull() ? 0 : static_cast<int>(dec.AsInt64())});
    }
    return columns;
}

// Needs at least one column, since an empty list gives no valid statement. The fields must come
// checked, as LoadPayoutReportColumns returns them.
std::string PayoutReportSelect(const std::vector<TReportColumn>& columns, const std::string& gsdm,
                               const std::string& lbdm, const std::string& yhdm, const std::string& year,
                               int run) {
    std::string list;
    for (const TReportColumn& c : columns) list += (list.empty() ? "" : ",") + c.field;
    return "select " + list + " From gz_gz where yhdm=" + base::QuotedStr(yhdm) +
           " and gsdm=" + base::QuotedStr(gsdm) + " and Lbdm=" + base::QuotedStr(lbdm) +
           " and FFnd=" + base::QuotedStr(year) + " and Ffcs=" + std::to_string(run);
}

}  // namespace paydesk::bank
