/*
 * Builds the SQL texts for voucher rows, lists, currencies and exchange rates, and pairs them with
 * the parameters they name. Values travel as parameters; only the table name given to
 * VoucherRowsText or VoucherRangeText is pasted in as it stands. Parameter lists and update
 * objects are function statics, built on the first call and shared by reference afterwards. A
 * parameter added to a text must be added to its list too.
 */
#include "acctserver/voucherqueries.h"

namespace acctserver {

namespace {

const std::vector<std::string> HeaderColumns{
    "gsdm", "kjqj",  "pzly", "pzh",  "pzrq", "fjzs", "srID",     "sr",     "shID", "sh",
    "jsr",  "jzrID", "jzr",  "srrq", "shrq", "jzrq", "pzhzkmdy", "pzhzbz", "zt",   "pzzy"};
// The same four columns that VoucherRowsText compares, so an update reaches the row that the
// select read.
const std::vector<std::string> HeaderKey{"gsdm", "kjqj", "pzly", "pzh"};

// Works on a copy, so HeaderColumns, and with it VoucherHeaderUpdate, stays without pzje.
std::vector<std::string> WithAmount() {
    std::vector<std::string> columns = HeaderColumns;
    columns.push_back("pzje");
    return columns;
}

// A date column of yyyymmdd shown as "yyyy-mm-dd".
std::string ShownDate(const std::string& column) {
    // The query must give the table the alias m. 20240315 comes out as 2024-03-15; null and empty
    // values pass through, since cutting up an empty text would leave only the dashes.
    const std::string c = "m." + column;
    return "case when " + c + " is null or " + c + " = '' then " + c + " else substring(" + c +
           ", 1, 4) + '-' + substring(" + c + ", 5, 2) + '-' + substring(" + c + ", 7, 2) end as " +
           column;
}

// With @xj other than '0', only vouchers with a line on an account whose fzhs holds "X".
const char* const AuxiliaryFilter =
    "(@xj = '0' or exists (select * from gl_pznr n, gl_kmxx k "
    "where n.gsdm = m.gsdm and n.kjqj = m.kjqj and n.pzly = m.pzly and n.pzh = m.pzh "
    "and k.gsdm = n.gsdm and k.kmdm = n.kmdm and k.fzhs like '%X%'))";

}  // namespace

std::string VoucherRowsText(const std::string& table) {
    return "select * from " + table +
           " where gsdm = @gsdm and kjqj = @kjqj and pzly = @pzly and pzh = @pzh";
}

const std::vector<TProviderParam>& VoucherKeyParams() {
    static const std::vector<TProviderParam> params{{"@gsdm"}, {"@kjqj"}, {"@pzly"}, {"@pzh"}};
    return params;
}

const TUpdateObject& VoucherHeaderUpdate() {
    static const TUpdateObject update{"GL_PZML", HeaderColumns, HeaderColumns, HeaderKey};
    return update;
}

std::string VoucherBoxText(bool numericNumbers) {
    // As text '10' sorts before '9'; by value 9 comes before 10. Both bounds and the column are
    // cut alike, so 'AB000012' counts as 12. The last six characters must be convertible to int,
    // or the statement fails.
    const std::string numbers =
        numericNumbers
            ? "cast(right(rtrim(m.Pzh), 6) as int) between cast(right(rtrim(@PzhFrom), 6) as int) "
              "and cast(right(rtrim(@PzhTo), 6) as int)"
            : "m.Pzh between @PzhFrom and @PzhTo";
    // The company and source are matched with like, so a caller can pass '%' for all of them. Each
    // between includes both ends. The m.* brings the four dates a second time, unformatted and
    // under the same names.
    return "select " + ShownDate("pzrq") + ", " + ShownDate("srrq") + ", " + ShownDate("shrq") +
           ", " + ShownDate("jzrq") +
           ", m.* from GL_Pzml m "
           "where m.gsdm like @gsdm and m.kjqj between @KjqjFrom and @KjqjTo "
           "and m.pzly like @pzly and m.Pzrq between @DateFrom and @DateTo "
           "and " +
           numbers + " and m.srID between @srIDFrom and @srIDTo and " + AuxiliaryFilter;
}

const std::vector<TProviderParam>& VoucherBoxParams() {
    // The operator bounds are declared as integers because they are compared with srID; the other
    // entries keep the default type of TProviderParam.
    static const std::vector<TProviderParam> params{{"@xj"},
                                                    {"@gsdm"},
                                                    {"@KjqjFrom"},
                                                    {"@KjqjTo"},
                                                    {"@pzly"},
                                                    {"@DateFrom"},
                                                    {"@DateTo"},
                                                    {"@PzhFrom"},
                                                    {"@PzhTo"},
                                                    {"@srIDFrom", data::ftInteger},
                                                    {"@srIDTo", data::ftInteger}};
    return params;
}

const TUpdateObject& VoucherBoxUpdate() {
    static const TUpdateObject update{"GL_Pzml", WithAmount(), WithAmount(), HeaderKey};
    return update;
}

std::string VoucherRangeText(const std::string& table) {
    // Both ends are left out, unlike the between of the list queries: from '0005' to '0008' finds
    // '0006' and '0007'.
    return "select * from " + table +
           " where gsdm = @gsdm and pzly = @pzly and kjqj = @kjqj and pzh > @PzhFrom and pzh < "
           "@pzhTo";
}

const std::vector<TProviderParam>& VoucherRangeParams() {
    static const std::vector<TProviderParam> params{
        {"@gsdm"}, {"@pzly"}, {"@kjqj"}, {"@PzhFrom"}, {"@pzhTo"}};
    return params;
}

std::string VoucherSpanText() {
    // The first literal is made a std::string because AuxiliaryFilter is a plain pointer, and two
    // pointers cannot be joined with +.
    return std::string(
               "select m.gsdm, m.Kjqj, m.Pzly, m.Pzh, m.zt from GL_Pzml m "
               "where m.gsdm like @gsdm and m.kjqj between @KjqjFrom and @KjqjTo "
               "and m.pzly like @pzly and m.Pzh between @PzhFrom and @PzhTo "
               "and m.srID between @srIDFrom and @srIDTo and ") +
           AuxiliaryFilter;
}

const std::vector<TProviderParam>& VoucherSpanParams() {
    // The list of VoucherBoxParams without the two dates, as this text has no date condition.
    static const std::vector<TProviderParam> params{{"@xj"},
                                                    {"@gsdm"},
                                                    {"@KjqjFrom"},
                                                    {"@KjqjTo"},
                                                    {"@pzly"},
                                                    {"@PzhFrom"},
                                                    {"@PzhTo"},
                                                    {"@srIDFrom", data::ftInteger},
                                                    {"@srIDTo", data::ftInteger}};
    return params;
}

const char* const CurrencyYearText = "select * from pubbizh where kmnd = @kmnd and gsdm = @gsdm";

const std::vector<TProviderParam>& CurrencyYearParams() {
    static const std::vector<TProviderParam> params{{"@kmnd"}, {"@gsdm"}};
    return params;
}

const char* const ExchangeRatesText = "select * from Pubhlb where wbdm = @wbdm and gsdm = @gsdm";

const std::vector<TProviderParam>& ExchangeRatesParams() {
    static const std::vector<TProviderParam> params{{"@wbdm"}, {"@gsdm"}};
    return params;
}

}  // namespace acctserver
