/*
 * Reads the payroll tables a wage calculation needs and answers the lookups its formulas make into
 * rates and other pay runs. Each loader sends one select and turns the packet's rows into records,
 * with null numbers read as 0. The lookups resolve their year, run and item arguments against the
 * session, turn an item name into a column through ItemColumn and fetch a single number through
 * FirstNumber. An unknown item or an absent row gives 0, while a year or run that is not a number
 * raises EConvertError.
 */
#include "paydesk/wages/wagedatareader.h"

#include "paydesk/wages/formulatokens.h"
#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"

namespace paydesk::wages {

namespace {

using base::QuotedStr;

double Number(const data::Variant& value) { return value.IsNull() ? 0 : value.AsFloat(); }

int Int(const data::Variant& value) {
    return value.IsNull() ? 0 : static_cast<int>(value.AsInt64());
}

// A year or run argument as a whole number; a text that is none raises EConvertError, which
// ends the calculation.
int WholeNumber(const std::string& text) { return base::StrToInt(base::Trim(text)); }

}  // namespace

// Accepts ASCII letters, digits and underscores with no digit in front: "x12" passes, "2x" and "a
// b" do not. Column names are joined into the SQL bare, where QuotedStr cannot help, so ItemColumn
// lets through only names of this form.
bool IsColumnName(const std::string& name) {
    if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
    for (char c : name)
        if (!(c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    return true;
}

std::vector<TWageItem> LoadWageItems(IPayrollDatabase& db, const std::string& gsdm,
                                     const std::string& lbdm, const std::string& rightsCondition) {
    std::string sql =
        "select gzdm, name, FieldName, FieldType, FieldLen, FieldDec, sdsx, gs, jssx from GZ_Ysgzx "
        "where gsdm = " + QuotedStr(gsdm) + " and lbdm = " + QuotedStr(lbdm);
    // The inner parentheses keep an "or" inside the condition from weakening the gsdm and lbdm
    // filters. Items numbered below 12 are returned whatever the condition says.
    if (!rightsCondition.empty()) sql += " and ((" + rightsCondition + ") or gzdm < 12)";
    sql += " order by gzdm";
    data::DataPacket p = db.Select(sql);
    std::vector<TWageItem> items;
    for (std::size_t r = 0; r < p.Rows.size(); ++r) {
        TWageItem item;
        item.gzdm = Int(PacketValue(p, r, "gzdm"));
        item.name = PacketText(p, r, "name");
        item.fieldName = PacketText(p, r, "FieldName");
        item.fieldType = PacketText(p, r, "FieldType");
        item.fieldLen = Int(PacketValue(p, r, "FieldLen"));
        item.fieldDec = Int(PacketValue(p, r, "FieldDec"));
        item.sdsx = PacketText(p, r, "sdsx");
        item.gs = PacketText(p, r, "gs");
        item.jssx = Int(PacketValue(p, r, "jssx"));
        items.push_back(std::move(item));
    }
    return items;
}

std::map<std::string, TEmployeeRecord> LoadEmployeeRecords(IPayrollDatabase& db,
                                                           const std::string& gsdm,
                                                           const std::string& lbdm) {
    data::DataPacket p = db.Select(
        "select zydm, zw, zc, xl, gl, mz, dzrq, xb, gztf, jsff from GZ_Zyxx where gsdm = " +
        QuotedStr(gsdm) + " and lbdm = " + QuotedStr(lbdm));
    std::map<std::string, TEmployeeRecord> records;
    for (std::size_t r = 0; r < p.Rows.size(); ++r) {
        TEmployeeRecord e;
        e.zydm = PacketText(p, r, "zydm");
        e.zw = PacketText(p, r, "zw");
        e.zc = PacketText(p, r, "zc");
        e.xl = PacketText(p, r, "xl");
        e.gl = Number(PacketValue(p, r, "gl"));
        e.mz = PacketText(p, r, "mz");
        e.dzrq = PacketText(p, r, "dzrq");
        e.xb = PacketText(p, r, "xb");
        e.gztf = PacketText(p, r, "gztf");
        e.jsff = PacketText(p, r, "jsff");
        // The key is copied before the record is moved from. If a code occurs twice the first row
        // read is kept, and as the select has no order, which one that is depends on the database.
        records.emplace(e.zydm, std::move(e));
    }
    return records;
}

std::vector<TTaxBracket> LoadTaxBrackets(IPayrollDatabase& db, const std::string& gsdm) {
    data::DataPacket p = db.Select(
        "select jc, xx, sx, js, fjf, sl, kcs from GZ_Grsds where gsdm = " + QuotedStr(gsdm) +
        " order by jc");
    std::vector<TTaxBracket> brackets;
    for (std::size_t r = 0; r < p.Rows.size(); ++r) {
        TTaxBracket b;
        b.jc = Int(PacketValue(p, r, "jc"));
        b.xx = Number(PacketValue(p, r, "xx"));
        data::Variant sx = PacketValue(p, r, "sx");
        // A null sx leaves the member as constructed instead of becoming 0 like the other numbers,
        // so a bracket without this value can differ from one that stores 0.
        if (!sx.IsNull()) b.sx = sx.AsFloat();
        b.js = Number(PacketValue(p, r, "js"));
        b.fjf = Number(PacketValue(p, r, "fjf"));
        b.sl = Number(PacketValue(p, r, "sl"));
        b.kcs = Number(PacketValue(p, r, "kcs"));
        brackets.push_back(b);
    }
    return brackets;
}

TMonthFlags LoadMonthFlags(IPayrollDatabase& db, const std::string& gsdm, const std::string& lbdm,
                           int jzcs) {
    data::DataPacket p = db.Select("select ksbz, klbz, klsz, ykl from GZ_Month where gsdm = " +
                                   QuotedStr(gsdm) + " and lbdm = " + QuotedStr(lbdm) +
                                   " and jzcs = " + std::to_string(jzcs));
    TMonthFlags flags;
    // No row for the run returns the flags untouched; `found` tells that case from a row whose
    // flags are empty.
    if (p.Rows.empty()) return flags;
    flags.found = true;
    flags.ksbz = PacketText(p, 0, "ksbz");
    flags.klbz = PacketText(p, 0, "klbz");
    flags.klsz = PacketText(p, 0, "klsz");
    flags.ykl = PacketText(p, 0, "ykl");
    return flags;
}

TServerWageLookups::TServerWageLookups(IPayrollDatabase& db, const TWageSession& session,
                                       bool monthlyRates, std::string glPeriod)
    : db_(db), session_(session), monthlyRates_(monthlyRates), glPeriod_(std::move(glPeriod)) {}

// Takes the first column of the first row. No row gives 0, and so does a null, which is what avg,
// sum and max return when no row matches.
double TServerWageLookups::FirstNumber(const std::string& sql) {
    data::DataPacket p = db_.Select(sql);
    if (p.Rows.empty() || p.Rows[0].Values.empty()) return 0;
    return Number(p.Rows[0].Values[0]);
}

double TServerWageLookups::ExchangeRate(const std::string& currency) {
    // With monthly rates and a period such as "200103", the year is "2001" and "03" becomes 3, so
    // the column read is wbhl3; going through a number drops the leading zero. A period shorter
    // than six characters falls back to the rate of the business date.
    if (monthlyRates_ && glPeriod_.size() >= 6) {
        int period = WholeNumber(glPeriod_.substr(4));
        return FirstNumber("select wbhl" + std::to_string(period) +
                           " from pubbizh where gsdm = " + QuotedStr(session_.gsdm) +
                           " and kmnd = " + QuotedStr(glPeriod_.substr(0, 4)) +
                           " and wbdm = " + QuotedStr(currency));
    }
    return FirstNumber("select hl from pubhlb where gsdm = " + QuotedStr(session_.gsdm) +
                       " and hlrq = " + QuotedStr(session_.ywrq) +
                       " and wbdm = " + QuotedStr(currency));
}

// Item names are looked up within a category, since the same name may be stored in another column
// there. The result is empty when the item is unknown or its column name has the wrong form, and
// callers then return 0 without a further query.
std::string TServerWageLookups::ItemColumn(const std::string& category, const std::string& item) {
    data::DataPacket p = db_.Select("select FieldName from GZ_Ysgzx where gsdm = " +
                                    QuotedStr(session_.gsdm) + " and lbdm = " +
                                    QuotedStr(category) + " and name = " + QuotedStr(item));
    std::string column = p.Rows.empty() ? std::string() : PacketText(p, 0, "FieldName");
    return IsColumnName(column) ? column : std::string();
}

int TServerWageLookups::ResolveYear(const std::string& year) const {
    int current = WholeNumber(session_.ffnd);
    int resolved = year.empty() ? current : WholeNumber(year);
    // A negative year counts back from the session's year: with 2001, "-1" gives 2000. An empty
    // argument means the session's year itself.
    if (resolved < 0) resolved = current + resolved;
    return resolved;
}

namespace {

// A year below the payroll's first year becomes that year (compared as text, as stored).
std::string AtLeastStartYear(int year, const std::string& startYear) {
    // Comparing as text agrees with the order of the numbers as long as both years have four
    // digits: 1999 against "2001" gives "2001". An empty start year sets no limit.
    std::string text = std::to_string(year);
    return !startYear.empty() && text < startYear ? startYear : text;
}

}  // namespace

double TServerWageLookups::YearAverage(const std::string& yearText, const std::string& item,
                                       const std::string& zydm) {
    std::string column = ItemColumn(session_.lbdm, StripQuotes(item));
    if (column.empty()) return 0;
    std::string year = AtLeastStartYear(ResolveYear(StripQuotes(yearText)), session_.startYear);
    std::string sql = "select avg(" + column + ") from GZ_GZ where gsdm = " +
                      QuotedStr(session_.gsdm) + " and lbdm = " + QuotedStr(session_.lbdm) +
                      " and ffnd = " + QuotedStr(year) + " and zydm = " + QuotedStr(zydm);
    // In the session's own year only the runs before the current one count, so run 4 averages runs
    // 1 to 3 and its own unfinished figures stay out. Another year is averaged whole.
    if (year == TrimRight(session_.ffnd)) sql += " and ffcs < " + std::to_string(session_.jzcs);
    return FirstNumber(sql);
}

// Reads an item of the same employee from another run, or its total over a month when the run
// argument starts with "m". Empty category, year and run arguments mean those of the session.
// Negative runs and months count back and may carry the year with them, so the year is final only
// after the number is.
double TServerWageLookups::OtherRunValue(const std::string& categoryText,
                                         const std::string& yearText, const std::string& runText,
                                         const std::string& itemText, const std::string& zydm) {
    std::string category = StripQuotes(categoryText);
    if (category.empty()) category = session_.lbdm;
    std::string runArg = StripQuotes(runText);
    int year = ResolveYear(StripQuotes(yearText));
    std::string where = " where gsdm = " + QuotedStr(session_.gsdm) +
                        " and lbdm = " + QuotedStr(category) + " and zydm = " + QuotedStr(zydm);
    bool month = !runArg.empty() && runArg.front() == 'm';
    int number = 0;
    if (month) {
        std::string rest = runArg.substr(1);
        // The business date has the form yyyymmdd, so "20010115" gives month 1.
        int businessMonth = WholeNumber(session_.ywrq.substr(4, 2));
        if (rest.empty() || rest == "0") {
            number = businessMonth;
        } else {
            number = WholeNumber(rest);
            if (number < 0) {
                number = businessMonth + number;
                // Counting back past January moves into the year before: "m-3" in January 2001
                // gives -2, then 10, which is October 2000.
                while (number <= 0) {
                    number += 12;
                    --year;
                }
            }
        }
    } else {
        number = runArg.empty() ? session_.jzcs : WholeNumber(runArg);
        if (number == 0) number = session_.jzcs;
        if (number < 0) {
            number = session_.jzcs + number;
            // Years can differ in their number of runs, so each step back asks for the last run of
            // the year before. From run 2 of 2001, "-3" gives -1; if 2000 had 12 runs, the result
            // is run 11 of 2000.
            while (number <= 0) {
                double last = FirstNumber("select max(ffcs) from GZ_GZ" + where + " and ffnd = " +
                                          QuotedStr(std::to_string(year - 1)));
                // With no runs in the year before there is nothing further back to count, so the
                // search settles on run 1 of the year reached. Without this exit the loop would
                // never end.
                if (last <= 0) {
                    number = 1;
                    break;
                }
                number += static_cast<int>(last);
                --year;
            }
        }
    }
    // The limit comes after the counting back and changes the year alone; the run or month number
    // stays as it was worked out.
    std::string yearTextResolved = AtLeastStartYear(year, session_.startYear);
    std::string column = ItemColumn(category, StripQuotes(itemText));
    if (column.empty()) return 0;
    if (month) {
        char prefix[8];
        std::snprintf(prefix, sizeof prefix, "%02d", number);
        // A month may hold several runs, so their values are added up. They are found by the start
        // of ffDate, with the month padded to two digits: March 2001 matches '200103%'.
        return FirstNumber("select sum(" + column + ") from GZ_GZ" + where + " and ffDate like " +
                           QuotedStr(yearTextResolved + prefix + "%"));
    }
    return FirstNumber("select " + column + " from GZ_GZ" + where +
                       " and ffnd = " + QuotedStr(yearTextResolved) +
                       " and ffcs = " + std::to_string(number));
}

}  // namespace paydesk::wages
