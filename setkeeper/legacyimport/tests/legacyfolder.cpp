/*
 * Supplies the sample accounting folders for the legacy import tests and the helper that writes
 * them to disk. The builders near the top turn short rows into full tables by filling in the
 * repetitive period columns, and TwoCompanies strings their results together with literal tables.
 * Values are matched to fields by position, so a field list and its rows must change together;
 * RowOf is the one helper that goes by column name. WriteLegacyTables then turns each LegacyTable
 * into a DBF file under a root folder. Many rows are out of order, repeated or partly blank, and
 * the tables refer to one another by account, voucher number and date.
 */
#include "setkeeper/legacyimport/tests/legacyfolder.h"

#include <cstdio>
#include <filesystem>

namespace setkeeper::legacyimport {

namespace {

// Short forms that keep the field lists below readable. They can call CharField, NumberField and
// DateField, defined further down, because the header declares those.
bde::DbfField C(const char* name, int length) { return CharField(name, length); }
bde::DbfField N(const char* name, int length, int decimals) {
    return NumberField(name, length, decimals);
}
bde::DbfField D(const char* name) { return DateField(name); }

// Each input row needs five values, and the two rates must parse as numbers because std::stod
// throws on blank text. The result has 3 + 26 columns: the 13 wbhl rates, then the 13 wbjzhl
// rates.
LegacyTable Currencies(const std::string& file, const std::vector<std::vector<std::string>>& rows) {
    std::vector<bde::DbfField> fields{C("wbdm", 4), C("wbmc", 8), C("wbzsfs", 1)};
    for (const char* rate : {"wbhl", "wbjzhl"})
        for (int period = 1; period <= 13; ++period)
            fields.push_back({rate + std::to_string(period), bde::DbfType::Numeric, 12, 4});
    std::vector<std::vector<std::string>> full;
    for (const auto& row : rows) {
        // code, name, kind, then the first month's rate and the book rate; the other months
        // step the rate by 0.01 a month.
        std::vector<std::string> values{row[0], row[1], row[2]};
        // Kind 0 steps row[3] and kind 1 steps row[4], in the same order as the fields were added.
        // A start of 8.27 gives 8.27 in period 1 and 8.39 in period 13. std::to_string prints six
        // decimals, two more than the column declares.
        for (int kind = 0; kind < 2; ++kind)
            for (int period = 1; period <= 13; ++period)
                values.push_back(std::to_string(std::stod(row[3 + kind]) + 0.01 * (period - 1)));
        full.push_back(values);
    }
    return {file, fields, full};
}

// One row per month, dated the first: 1999 gives 19990101 to 19991201. The flag jzbz is 1 for
// January to November and 0 for December, so the last period differs from the rest.
LegacyTable Periods(const std::string& file, int year) {
    std::vector<std::vector<std::string>> rows;
    for (int month = 1; month <= 12; ++month) {
        char date[16];
        std::snprintf(date, sizeof date, "%04d%02d01", year, month);
        rows.push_back({date, month < 12 ? "1" : "0"});
    }
    return {file, {D("kjbegin"), C("jzbz", 1)}, rows};
}

// A balance table: account, currency, direction (for a base-currency table), opening balance,
// and the first period's debit and credit (the later periods' are 1 and 0).
LegacyTable Balances(const std::string& file, const char* opening, const char* debit,
                     const char* credit, bool direction,
                     const std::vector<std::vector<std::string>>& rows) {
    // The period columns alternate debit and credit (kmjf1, kmdf1, kmjf2 and so on), and the value
    // loop below has to push them in that same order.
    std::vector<bde::DbfField> fields{C("kmdm", 15), C("wbdm", 4)};
    if (direction) fields.push_back(C("kmyefx", 2));
    fields.push_back(N(opening, 16, 4));
    for (int n = 1; n <= 13; ++n) {
        fields.push_back({debit + std::to_string(n), bde::DbfType::Numeric, 16, 4});
        fields.push_back({credit + std::to_string(n), bde::DbfType::Numeric, 16, 4});
    }
    std::vector<std::vector<std::string>> full;
    for (const auto& row : rows) {
        std::vector<std::string> values{row[0], row[1]};
        // The input row keeps its direction slot even when the table has no such column. Callers
        // pass an empty string there, so that the opening balance is at index 3 in both cases.
        if (direction) values.push_back(row[2]);
        values.push_back(row[3]);
        for (int n = 1; n <= 13; ++n) {
            // For the row 101 with opening 500, debit 20 and credit 0, this gives 20 and 0 for
            // period 1, then 1 and 0 for periods 2 to 13, or 32 of debits over the year.
            values.push_back(n == 1 ? row[4] : "1");
            values.push_back(n == 1 ? row[5] : "0");
        }
        full.push_back(values);
    }
    return {file, fields, full};
}

// A budget table: the code column when there is one, the account and the direction; ys n is
// 100 + n.
LegacyTable Budgets(const std::string& file, const char* codeColumn,
                    const std::vector<std::vector<std::string>>& rows) {
    std::vector<bde::DbfField> fields;
    // A null codeColumn leaves the column out. The rows must still carry a first value, which is
    // then ignored, because account and direction are read from indexes 1 and 2.
    if (codeColumn) fields.push_back(C(codeColumn, 12));
    fields.push_back(C("kmdm", 15));
    fields.push_back(C("jd", 2));
    for (int n = 0; n <= 12; ++n)
        fields.push_back({"ys" + std::to_string(n), bde::DbfType::Numeric, 16, 2});
    std::vector<std::vector<std::string>> full;
    for (const auto& row : rows) {
        std::vector<std::string> values;
        if (codeColumn) values.push_back(row[0]);
        values.push_back(row[1]);
        values.push_back(row[2]);
        // Thirteen values, ys0 = 100 up to ys12 = 112, so a column read one place off shows up as
        // a wrong number.
        for (int n = 0; n <= 12; ++n) values.push_back(std::to_string(100 + n));
        full.push_back(values);
    }
    return {file, fields, full};
}

// An auxiliary balance table: kmdm, wbdm, the code columns, the opening columns (with the
// direction column ncyefx first where `direction` names it) and the period columns; each row
// gives account, currency, codes, openings and the first period's debit (later periods 1).
LegacyTable AuxBalances(const std::string& file, std::vector<std::string> codes,
                        std::vector<std::string> openings, const std::string& debit,
                        const std::string& credit, bool direction,
                        const std::vector<std::vector<std::string>>& rows) {
    // The order set here is the order the caller's row must follow: account, currency, codes,
    // direction if there is one, openings. The number of values before the last must equal the
    // number of these leading columns, or the period values shift.
    std::vector<bde::DbfField> fields{C("kmdm", 15), C("wbdm", 4)};
    for (const std::string& code : codes) fields.push_back({code, bde::DbfType::Character, 12, 0});
    if (direction) fields.push_back(C("ncyefx", 2));
    for (const std::string& opening : openings)
        fields.push_back({opening, bde::DbfType::Numeric, 16, 4});
    for (int n = 1; n <= 13; ++n) {
        fields.push_back({debit + std::to_string(n), bde::DbfType::Numeric, 16, 4});
        fields.push_back({credit + std::to_string(n), bde::DbfType::Numeric, 16, 4});
    }
    std::vector<std::vector<std::string>> full;
    for (const auto& row : rows) {
        // All but the last value are copied as they stand; the last is the first period's debit.
        // The row must not be empty, since end() - 1 would then be invalid. For {101, USD, 01, 6,
        // 0.5} the opening is 6 and the first debit 0.5. Credits are 0 in all periods.
        std::vector<std::string> values(row.begin(), row.end() - 1);
        for (int n = 1; n <= 13; ++n) {
            values.push_back(n == 1 ? row.back() : "1");
            values.push_back("0");
        }
        full.push_back(values);
    }
    return {file, fields, full};
}

void AddAuxBalances(std::vector<LegacyTable>& tables) {
    // Department 01 has two rows with the same account and blank currency, 40 and 99, so the
    // openings tell which one was read. The USD row differs from them in its currency, and
    // department 02 stands ahead of 01.
    tables.push_back(AuxBalances("001/Bmkm1999.dbf", {"bmdm"}, {"ncye"}, "bmjf", "bmdf", true,
                                 {{"101", "", "02", "贷", "50", "5"},
                                  {"101", "", "01", "借", "40", "4"},
                                  {"101", "", "01", "借", "99", "9"},
                                  {"101", "USD", "01", "贷", "30", "3"}}));
    // The 102 row has no partner in Bmkm1999, where the one account is 101; the 101 row matches
    // the USD row there.
    tables.push_back(AuxBalances("001/Bmwb1999.dbf", {"bmdm"}, {"bmwbye"}, "bmjfwb", "bmdfwb", false,
                                 {{"101", "USD", "01", "6", "0.5"}, {"102", "USD", "01", "7", "0"}}));
    tables.push_back(AuxBalances("001/Bmsl1999.dbf", {"bmdm"}, {"bmslye"}, "bmjfsl", "bmdfsl", false,
                                 {{"103", "", "01", "-1.2345", "0.125"}}));
    // The row-by-row families, one row each: amounts to the cent, quantities as they are.
    const struct {
        const char* file;
        std::vector<std::string> codes, openings;
        const char* debit;
        const char* credit;
    } families[] = {
        {"Xmkm1999.dbf", {"xmdm"}, {"ncj", "ncd"}, "yj", "yd"},
        {"Xmwb1999.dbf", {"xmdm"}, {"ncjfwb", "ncdfwb"}, "jfwb", "dfwb"},
        {"Xmsl1999.dbf", {"xmdm"}, {"xmjfsl0", "xmdfsl0"}, "xmjfsl", "xmdfsl"},
        {"Bmxm1999.dbf", {"bmdm", "xmdm"}, {"ncjfye", "ncdfye"}, "jf", "df"},
        {"BmXW1999.dbf", {"bmdm", "xmdm"}, {"ncjfwb", "ncdfwb"}, "jfwb", "dfwb"},
        {"BmXS1999.dbf", {"bmdm", "xmdm"}, {"ncjfsl", "ncdfsl"}, "jfsl", "dfsl"},
        {"Bmwl1999.dbf", {"bmdm", "dwbh"}, {"ncjfye", "ncdfye"}, "bmjf", "bmdf"},
        {"Bmww1999.dbf", {"bmdm", "dwbh"}, {"ncjfwb", "ncdfwb"}, "jfwb", "dfwb"},
        {"Bmws1999.dbf", {"bmdm", "dwbh"}, {"ncjfsl", "ncdfsl"}, "jfsl", "dfsl"},
        {"Wlkm1999.dbf", {"dwbh"}, {"ncjfye", "ncdfye"}, "wljf", "wldf"},
        {"Wlwb1999.dbf", {"dwbh"}, {"ncjfwb", "ncdfwb"}, "wljfwb", "wldfwb"},
        {"Wlsl1999.dbf", {"dwbh"}, {"ncjfsl", "ncdfsl"}, "wljfsl", "wldfsl"},
        {"Xmwl1999.dbf", {"xmdm", "dwbh"}, {"ncjfye", "ncdfye"}, "wljf", "wldf"},
        {"XmWW1999.dbf", {"xmdm", "dwbh"}, {"ncjfwb", "ncdfwb"}, "jfwb", "dfwb"},
        {"XmWS1999.dbf", {"xmdm", "dwbh"}, {"ncjfsl", "ncdfsl"}, "jfsl", "dfsl"},
    };
    for (const auto& family : families) {
        // One pattern serves all the families because each has one or two code columns and exactly
        // two openings. With two codes the row is 101, blank, A1, B2, 10.555, 0, 1.2345; with one,
        // B2 drops out. A family with a single opening would need a row of its own. The 10.555 has
        // more than two decimals, so rounding to the cent can be seen.
        std::vector<std::string> row{"101", ""};
        for (std::size_t i = 0; i < family.codes.size(); ++i) row.push_back(i == 0 ? "A1" : "B2");
        row.insert(row.end(), {"10.555", "0", "1.2345"});
        tables.push_back(AuxBalances(std::string("001/") + family.file, family.codes,
                                     family.openings, family.debit, family.credit, false, {row}));
    }
}

void AddAccountsAndCashFlow(std::vector<LegacyTable>& tables) {
    const std::vector<bde::DbfField> accounts{
        C("kmdm", 15),  C("jym", 10),   C("kmmc", 40),  D("kmrq"),        C("kmzy", 1),
        C("kmxz", 1),   C("kmmx", 1),   C("kmgs", 1),   C("kmbz", 4),     C("kmdw", 8),
        C("kmlb", 1),   C("kmhdfx", 1), C("kmsyfx", 1), C("kmpz", 1),     C("kmqx", 1),
        C("kmbm", 1),   N("jfmax", 16, 2), N("dfmax", 16, 2), N("yemax", 16, 2), C("acc_na", 30),
        C("kmjx", 1)};
    // kmdm, name, kmzy, kmmx, kmgs, kmlb, kmsyfx, kmqx, kmbm
    auto account = [](const char* code, const char* name, const char* use, const char* detail,
                      const char* kind, const char* partner, const char* side, const char* cash,
                      const char* department) {
        // Must yield 21 values in the order of `accounts`. The fixed ones include kmxz 1, jfmax
        // 1000 and two zero limits after it. The parameters are all strings, so swapped arguments
        // would compile without complaint.
        return std::vector<std::string>{code, "ZJ", name,  "19990101", use,  "1",        detail,
                                        kind, "",   "",    partner,    "0",  side,       "0",
                                        cash, department, "1000", "0", "0", "ACC", "1"};
    };
    // The codes are out of order (102, 10, 1001, 101), and 10 is a prefix of the other three.
    // Account 101 has kmgs 1 here and 0 in the 2000 table, so the two years can be told apart.
    tables.push_back({"001/A_Km1999.dbf", accounts,
                      {account("102", "银行存款", "1", "1", "3", "1", "", "", "1"),
                       account("10", "货币资金", "0", "1", "0", "0", "1", "", ""),
                       account("1001", "现金", "1", "1", "0", "0", "1", "1", ""),
                       account("101", "现金类", "1", "1", "1", "0", "1", "", "")}});
    tables.push_back({"001/A_Km2000.dbf", accounts,
                      {account("101", "现金类", "1", "1", "0", "0", "1", "", "")}});
    std::vector<bde::DbfField> items{C("xjdm", 12), C("xjmc", 40), C("xjsmmc", 10), C("xjxz", 1),
                                     C("xjzy", 1), C("yefx", 2), N("ncye", 16, 2)};
    for (int n = 1; n <= 13; ++n) {
        items.push_back({"jf" + std::to_string(n), bde::DbfType::Numeric, 16, 2});
        items.push_back({"df" + std::to_string(n), bde::DbfType::Numeric, 16, 2});
    }
    auto item = [](const char* code, const char* name, const char* kind, const char* side,
                   const char* opening) {
        // Each of the 13 periods gets 2 in its jf column and 1 in its df column, whatever the
        // item.
        std::vector<std::string> row{code, name, "XJ", kind, "0", side, opening};
        for (int n = 1; n <= 13; ++n) {
            row.push_back("2");
            row.push_back("1");
        }
        return row;
    };
    tables.push_back({"001/A_XJ1999.dbf", items,
                      {item("0102", "支付货款", "2", "贷", "5"), item("01", "经营活动", "1", "借", "20"),
                       item("0101", "销售收款", "1", "借", "15")}});
    // pzrq is six characters without a year: the month padded with a blank, then month and day. So
    // " 10105" is 5 January and "111120" is 20 November, and the year is found in the file name.
    const std::vector<bde::DbfField> details{C("pzh", 10), C("pzrq", 6), C("kmdm", 15),
                                             N("hh", 4, 0), C("XJDM", 12), N("RMB", 16, 2)};
    // These split the amounts of voucher 记账0001 in A_pz2000. The three rows with hh 1 add up to 60
    // + 30 + 10 = 100, the amount of its first line, and the 50 with hh 2 equals its second. Row
    // hh 2 comes first, so file order is not line order.
    tables.push_back({"001/WJXJ2000.dbf", details,
                      {{"记账0001", " 10105", "101", "2", "0102", "50"},
                       {"记账0001", " 10105", "101", "1", "0101", "60"},
                       {"记账0001", " 10105", "101", "1", "0101", "30"},
                       {"记账0001", " 10105", "101", "1", "0101", "10"}}});
    // The number 记账0005 occurs twice in A_Z1999, so the date is needed as well: 111120 selects the
    // voucher whose first line is 60.
    tables.push_back({"001/YJXJ1999.dbf", details, {{"记账0005", "111120", "101", "1", "0102", "60"}}});
}

}  // namespace

bde::DbfField CharField(const std::string& name, int length) {
    return {name, bde::DbfType::Character, length, 0};
}
bde::DbfField NumberField(const std::string& name, int length, int decimals) {
    return {name, bde::DbfType::Numeric, length, decimals};
}
bde::DbfField DateField(const std::string& name) { return {name, bde::DbfType::Date, 8, 0}; }

// Lays out a row in field order from values keyed by column name. A column without a value becomes
// an empty string. A key that matches no field is dropped silently, and the match is
// case-sensitive, so a misspelt key shows up just as a blank column.
std::vector<std::string> RowOf(const std::vector<bde::DbfField>& fields,
                               const std::map<std::string, std::string>& values) {
    std::vector<std::string> row;
    for (const bde::DbfField& field : fields) {
        auto value = values.find(field.Name);
        row.push_back(value == values.end() ? std::string() : value->second);
    }
    return row;
}

// These 23 columns are the layout LegacyVoucherRow fills by position, so a column added or moved
// here must be added or moved there too.
std::vector<bde::DbfField> VoucherFields() {
    return {C("pzh", 10),    C("pzrq", 6),   N("fjzs", 3, 0),  C("sr", 8),      C("sh", 8),
            C("jsr", 8),     C("jzr", 8),    C("zy", 50),      C("pzhzkmdy", 1), C("pzhzbz", 20),
            C("kmdm", 15),   C("wbdm", 4),   N("hl", 12, 4),   C("jd", 2),      N("wb", 16, 2),
            N("RMB", 16, 2), C("YSPZ", 16),  D("wldrq"),       N("sl", 16, 4),  N("dj", 16, 4),
            C("bmdm", 12),   C("wldm", 12),  C("xmdm", 12)};
}

std::vector<std::string> LegacyVoucherRow(const std::string& number, const std::string& date,
                                          const std::string& enteredBy,
                                          const std::string& auditedBy, const std::string& summary,
                                          const std::string& account, const std::string& direction,
                                          const std::string& amount, const std::string& quantity) {
    // The unit price is a fixed 4 when a quantity is given and blank otherwise; it is not worked
    // out from the amount. The 102 line with quantity 2.5 therefore has price 4 and amount 50.
    return {number,   date, "1",    enteredBy, auditedBy, "王五",   "",     summary,
            "",       "",   account, "RMB",    "1",       direction, "0",   amount,
            "S-1",    "19990310", quantity, quantity.empty() ? "" : "4", "01", "", ""};
}

std::vector<LegacyTable> TwoCompanies() {
    std::vector<LegacyTable> tables;
    // The folder names 0010 and 001 share a prefix, and the longer one is listed first. They have
    // to be compared as whole names, or the tables of one company would be taken for the other's.
    tables.push_back({"zwsys/A_dwdm.dbf",
                      {C("dwlj", 40), C("dwrq", 10), C("dwkm", 20), C("dwbm", 20), C("dwxm", 20),
                       C("dwwl", 20), C("dwxj", 20)},
                      {{"d:\\old\\0010", "2000-1", "4 3", "2", "2", "2", "2"},
                       {"d:\\old\\001", "1999-3", "4 2 2", "2 2", "3", "2 3", "1 2"}}});
    tables.push_back({"001/A_dwdm.dbf", {C("dwmc", 20)}, {{"第一公司"}}});
    tables.push_back(Currencies("001/A_hl1999.dbf", {{"USD", "美元", "0", "8.27", "8.2"}}));
    // This year's rates sit one folder deeper than those of 1999, and HKD appears here alone. USD
    // starts at 8.28 instead of 8.27, which shows which year's table was used.
    tables.push_back(Currencies("001/sub/A_hl2000.dbf", {{"USD", "美元", "0", "8.28", "8.25"},
                                                         {"HKD", "港币", "1", "1.06", "1.05"}}));
    tables.push_back(Currencies("0010/A_hl2001.dbf", {{"JPY", "日元", "0", "0.07", "0.07"}}));
    tables.push_back({"001/A_bm1999.dbf",
                      {C("bmdm", 12), C("bmmc", 30)},
                      {{"01", "财务部"}, {"02", "销售部"}}});
    tables.push_back(Periods("001/A_yj1999.dbf", 1999));
    tables.push_back(Periods("001/A_yj2000.dbf", 2000));
    // The codes a01 and "A01 " differ in letter case and a trailing blank. The names and the
    // currency columns differ as well, so it can be seen whether the two were kept apart or
    // merged.
    tables.push_back({"001/Wldm1999.dbf",
                      {C("dwbh", 12), C("dwmc", 40), C("dwdz", 50), C("dwyb", 6), C("dwlxr", 8),
                       C("dwdh", 20), C("dwswh", 20), C("dwzh", 40), C("dwwb", 1), C("dwbz", 4)},
                      {{"b02", "乙公司", "北京", "100001", "钱七", "555", "S2", "Z2", "0", ""},
                       {"a01", "小写甲", "上海", "200001", "孙八", "666", "S1", "Z1", "0", ""},
                       {"A01 ", "甲公司", "上海", "200001", "孙八", "666", "S1", "Z1", "1", "USD"}}});
    // P1 comes twice, first with dates and details and then nearly blank, and P2 has no dates at
    // all.
    tables.push_back({"001/A_Xm1999.dbf",
                      {C("xmdm", 12), C("xmmc", 40), D("ksrq"), D("jsrq"), C("bm", 20),
                       C("ren", 8), C("zy", 50)},
                      {{"P2", "工程二", "", "", "", "", ""},
                       {"P1", "工程一", "19990201", "19991130", "财务部", "张三", "一号"},
                       {"P1", "工程一重复", "", "", "", "", ""}}});
    tables.push_back({"001/A_ff.dbf", {C("jfkm", 15), C("dfkm", 15)},
                      {{"101", "501"}, {"101", "501"}, {"102", "502"}}});
    std::vector<bde::DbfField> types;
    for (const char* name : {"pzlxdm", "pzlxjc", "pzlxmc", "pzjfkm_1", "pzjfkm_2", "pzdfkm_1",
                             "pzdfkm_2", "pzbykm_1", "pzbykm_2", "pzbwkm_1", "pzbwkm_2"})
        types.push_back(C(name, 18));
    tables.push_back({"001/Pzlx1999.dbf", types,
                      {{"01", "记", "记账凭证", "", "", "", "", "", "", "", ""},
                       {"02", "收", "收款凭证", "101", "", "", "", "", "", "", ""}}});
    // Voucher 0002 precedes 0001. Both balance: 30 against 30, and 100 + 50 against 150. The last
    // row has no voucher number and no opposite entry. Some summaries contain double quotes, even
    // where the next line of the same voucher has none.
    tables.push_back({"001/A_pz2000.dbf", VoucherFields(),
                      {LegacyVoucherRow("记账0002", " 10110", "张三", "李四", "\"收\"款", "101", "借", "30"),
                       LegacyVoucherRow("记账0002", " 10110", "张三", "李四", "收款", "501", "贷", "30"),
                       LegacyVoucherRow("记账0001", " 10105", "张三", "", "\"购料\"", "101", "借", "100"),
                       LegacyVoucherRow("记账0001", " 10105", "张三", "", "购料", "102", "借", "50", "2.5"),
                       LegacyVoucherRow("记账0001", " 10105", "张三", "", "购料", "501", "贷", "150"),
                       LegacyVoucherRow("", " 10105", "张三", "", "无号", "101", "借", "9")}});
    // Two different vouchers bear the number 记账0005, one dated 111120 (60 + 40 = 100) and one
    // dated 121231 (70 = 70). The number 记账000009 has six digits instead of four and as text sorts
    // ahead of 记账0005.
    tables.push_back({"001/A_Z1999.dbf", VoucherFields(),
                      {LegacyVoucherRow("记账0005", "111120", "张三", "李四", "结转", "101", "借", "60"),
                       LegacyVoucherRow("记账0005", "111120", "张三", "李四", "结转", "102", "借", "40"),
                       LegacyVoucherRow("记账0005", "111120", "张三", "李四", "结转", "501", "贷", "100"),
                       LegacyVoucherRow("记账0005", "121231", "张三", "李四", "年末", "101", "借", "70"),
                       LegacyVoucherRow("记账0005", "121231", "张三", "李四", "年末", "501", "贷", "70"),
                       LegacyVoucherRow("记账000009", "121231", "张三", "李四", "十位", "101", "借", "5"),
                       LegacyVoucherRow("记账000009", "121231", "张三", "李四", "十位", "501", "贷", "5")}});
    tables.push_back({"001/hjcz.dbf", {C("czcz", 40)}, {{"提现"}, {"报销差旅费"}}});
    // Account 101 with blank currency is repeated, 500 and then 999. The first of them balances
    // with 501: openings of 500 on either side, and 20 against 20 in period 1. The USD row is a
    // separate key.
    tables.push_back(Balances("001/Kmye1999.dbf", "kmncye", "kmjf", "kmdf", true,
                              {{"501", "", "贷", "500", "0", "20"},
                               {"101", "", "借", "500", "20", "0"},
                               {"101", "", "借", "999", "9", "9"},
                               {"101", "USD", "借", "480", "0", "0"}}));
    // The 101 row goes with the USD row of Kmye1999, 60 beside 480, while 102 has no row there.
    tables.push_back(Balances("001/Kmwb1999.dbf", "kmwbye", "kmjfwb", "kmdfwb", false,
                              {{"101", "USD", "", "60", "1.5", "0"}, {"102", "USD", "", "7", "0", "0"}}));
    tables.push_back(Balances("001/Kmsl1999.dbf", "kmslye", "kmjfsl", "kmdfsl", false,
                              {{"102", "", "", "-30", "2.75", "0"}, {"103", "", "", "0", "0", "0.125"}}));
    // The two rows are identical, so a repeated account turns up in a budget table as well.
    tables.push_back(Budgets("001/A_ys1999.dbf", nullptr, {{"", "101", "借"}, {"", "101", "借"}}));
    tables.push_back(Budgets("001/ysbm1999.dbf", "bmdm", {{"01", "101", "借"}}));
    tables.push_back(Budgets("001/ysxm1999.dbf", "xmdm", {{"01", "101", "借"}}));
    // Four entries for the same account and partner, not in date order. The one with dzbz 1 has a
    // dzrq; the others have 0 and a blank date. It also has the six-digit number and the only
    // quantity, 1.5.
    tables.push_back({"001/Wlyw1999.dbf",
                      {C("kmdm", 15), C("dwbh", 12), D("rq"), C("pzh", 10), C("jsr", 8),
                       C("dzbz", 1), D("dzrq"), C("zy", 50), C("wbdm", 4), N("hl", 12, 4),
                       N("wb", 16, 2), C("jd", 2), N("rmb", 16, 2), C("yspz", 16), N("sl", 16, 4),
                       N("dj", 16, 4), C("bmdm", 12), C("xmdm", 12), D("wldrq")},
                      {{"113", "a01", "19990420", "记账0004", "王五", "0", "", "货款", "RMB", "1",
                        "0", "借", "40", "", "0", "0", "01", "", "19990420"},
                       {"113", "a01", "19990310", "记账000012", "王五", "1", "19990331", "货款",
                        "RMB", "1", "0", "借", "10", "Y1", "1.5", "2", "01", "P1", "19990310"},
                       {"113", "a01", "19990312", "记账0002", "王五", "0", "", "货款", "RMB", "1",
                        "0", "贷", "20", "", "0", "0", "01", "", ""},
                       {"113", "a01", "19990315", "记账0003", "王五", "0", "", "货款", "RMB", "1",
                        "0", "借", "30", "", "0", "0", "01", "", ""}}});
    // The number 记账0001 is used in both April and March, so number and date together identify an
    // entry. The two March rows share even those and differ in direction, amount and flag.
    tables.push_back({"001/A_yh.dbf",
                      {C("pzh", 10), D("pzrq"), C("zy", 50), C("kmdm", 15), C("jd", 2),
                       N("rmb", 16, 2), C("yspz", 16), C("bz", 1)},
                      {{"记账0001", "19990405", "提现", "102", "贷", "5", "", "0"},
                       {"记账0001", "19990305", "提现", "102", "贷", "7", "", "0"},
                       {"记账0001", "19990305", "\"存\"", "102", "借", "8", "C1", "1"}}});
    // Both rows have the number D1; date, direction and amount differ.
    tables.push_back({"001/A_dzd.dbf",
                      {C("bh", 12), D("pzrq"), C("zy", 50), C("kmdm", 15), C("jd", 2),
                       N("rmb", 16, 2), C("yspz", 16), C("bz", 1)},
                      {{"D1", "19990301", "对账一", "102", "借", "7", "", "0"},
                       {"D1", "19990302", "对账二", "102", "贷", "3", "", "1"}}});
    // The figures agree with each other: 1000 less 10 is 990.
    tables.push_back({"001/A_zh.dbf",
                      {C("zh", 15), N("yhye", 16, 2), N("bcye", 16, 2), N("yjje", 16, 2),
                       N("ydje", 16, 2), N("bjje", 16, 2), N("bdje", 16, 2), C("kmmc", 40), D("rq")},
                      {{"102", "1000", "990", "10", "0", "0", "0", "工商银行", "19991231"}}});
    AddAuxBalances(tables);
    AddAccountsAndCashFlow(tables);
    // Group "  1" is padded with blanks and stands after "2", with its two lines told apart by xh.
    // The formulas contain quotes, commas and plus signs, which have to come through as plain
    // text.
    tables.push_back({"001/A_zdfl.dbf",
                      {C("flh", 8), C("yq", 1), N("xh", 2, 0), C("zy", 50), C("kmdm", 15), C("jd", 2),
                       C("rq", 8), C("pzlx", 4), C("bds", 254), C("bds_wb", 254), C("bds_sl", 254),
                       C("bmdm", 12), C("xmdm", 12), C("wldm", 12)},
                      {{"2", "0", "1", "结转成本", "5401", "借", "", "01", "km('CJ','01','1001')", "", "",
                        "", "", ""},
                       {"  1", "0", "1", "结转收入", "5101", "借", "", "01",
                        "jf('5101','03')+df('5101','03')", "", "", "", "", ""},
                       {"  1", "0", "2", "结转收入", "3131", "贷", "", "01", "zwpzin('x','收入')", "",
                        "'a'+jf('1','2')", "", "", ""}}});
    tables.push_back({"001/A_tjb.dbf",
                      {D("yrq"), C("yzy", 20), C("yyspz", 16), N("yjje", 16, 2), N("ydje", 16, 2),
                       D("rrq"), C("rzy", 20), C("ryspz", 16), N("rjje", 16, 2), N("rdje", 16, 2)},
                      {{"19991230", "未达", "Y9", "10", "0", "19991231", "银行未达", "R9", "0", "10"}}});
    return tables;
}

void WriteLegacyTables(const std::string& root, const std::vector<LegacyTable>& tables) {
    for (const LegacyTable& table : tables) {
        // `table.file` must be relative: joining an absolute path with operator/ would discard
        // `root`.
        std::filesystem::path path = std::filesystem::path(root) / table.file;
        // Has to come before the writer opens its file, since names such as 001/sub/A_hl2000.dbf
        // need folders that may not exist yet. Folders already there are left alone, and a failure
        // throws.
        std::filesystem::create_directories(path.parent_path());
        bde::DbfWriter writer(path.string(), table.fields, bde::DbfFormat::FoxPro);
        for (const auto& row : table.rows) writer.AppendRecord(row);
        writer.Close();
    }
}

}  // namespace setkeeper::legacyimport
