/*
 * Builds the texts behind the card change register: the query that reads a company's change
 * records, the filter that splits the result over the register's tabs, and the displayed form of
 * before and after values. The query narrows by company and period; type, card range, category,
 * department and tab are left to the filter. The filter therefore relies on the column names the
 * query returns, such as kpbh, lbdm, bmdm, ysh and bzpz. One table of change types supplies both
 * the codes behind the list names and the names the query writes.
 */
#include "assetdesk/vouchers/changeregister.h"

#include <algorithm>
#include <cstring>

#include "assetdesk/cards/cardtexts.h"
#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/base/formatting.h"
#include "platform/base/strutils.h"

namespace assetdesk {

namespace {

std::string Q(const std::string& text) { return base::QuotedStr(text); }

// A before or after value of the record as the register shows it: the name of the
// department, category, usage state or depreciation method its code stands for.
std::string ValueColumn(const char* column) {
    const std::string c = std::string("d.") + column;
    // Each lookup takes max() so that the subquery gives a single value even if a code occurs
    // twice; a code without a match gives null, not the code itself. The column name is spliced in
    // unquoted, so pass only fixed names.
    return std::string(column) + "=case when d.bdlx in ('Y','U') then (select max(p.bmmc) from "
           "PUBBMXX p where p.gsdm=d.gsdm and p.bmdm=" + c + ") when d.bdlx='T' then (select "
           "max(l.lbmc) from FA_GDLB l where l.gsdm=d.gsdm and l.lbdm=" + c + ") when "
           "d.bdlx='S' then (select max(s.zkmc) from FA_SYZK s where s.gsdm=d.gsdm and "
           "s.zkdm=" + c + ") when d.bdlx='F' then (select max(f.zjffmc) from FA_ZJFF f where "
           "f.gsdm=d.gsdm and convert(varchar(12), f.zjffdm)=rtrim(" + c + ")) else " + c +
           " end";
}

}  // namespace

// Built once on the first call, so the reference stays valid afterwards. The two names are not
// interchangeable: type T is listed as 资产类别变动 but registered as 类别调整.
const std::vector<TChangeType>& ChangeTypes() {
    static const std::vector<TChangeType> types = {
        {"资产增加", '1', "资产增加"},     {"资产减少", '2', "资产减少"},
        {"原值增加", 'Z', "原值增加"},     {"原值减少", 'J', "原值减少"},
        {"部门转移", 'Y', "部门转移"},     {"使用状况变动", 'S', "使用状况变动"},
        {"折旧方法变动", 'F', "折旧方法变动"}, {"使用部门变动", 'U', "使用部门变动"},
        {"使用年限变动", 'N', "使用年限变动"}, {"累计折旧变动", 'L', "累计折旧变动"},
        {"工作总量变动", 'G', "工作总量变动"}, {"资产类别变动", 'T', "类别调整"},
        {"净残值变动", 'C', "净残值变动"},   {"减值准备", 'B', "减值准备"},
        {"净残值率变动", 'A', "净残值率变动"}, {"数量变动", 'I', "数量变动"},
    };
    return types;
}

// These names must equal the ListName entries exactly, because ChangeTypeCode finds a code by
// comparing them. Kind "0" drops F, L, G, C and A.
std::vector<std::string> ChangeTypeList(const std::string& accountingKind) {
    if (accountingKind == "0")
        return {AllChangeTypes, "资产增加",     "资产减少",     "原值增加",
                "原值减少",     "部门转移",     "使用状况变动", "使用部门变动",
                "使用年限变动", "资产类别变动", "数量变动",     "减值准备"};
    return {AllChangeTypes, "资产增加",     "资产减少",     "原值增加",   "原值减少",
            "部门转移",     "使用状况变动", "折旧方法变动", "使用部门变动", "使用年限变动",
            "累计折旧变动", "工作总量变动", "资产类别变动", "净残值变动",   "净残值率变动",
            "数量变动",     "减值准备"};
}

char ChangeTypeCode(const std::string& listName) {
    for (const TChangeType& t : ChangeTypes())
        if (listName == t.ListName) return t.Code;
    return 0;
}

// The zero test comes first because strchr also finds the terminating null, so code 0 would
// otherwise count as a match.
bool IsVoucherChangeType(char code) { return code && std::strchr("12ZJL", code) != nullptr; }

std::vector<std::string> ChangeRegisterPeriods(const std::string& businessDate,
                                               const std::string& startDate) {
    std::vector<std::string> periods = {AllPeriods};
    int y = 0, m = 0, sy = 0, sm = 0;
    // A year or month that is not a number leaves just the entry for all periods.
    if (!base::TryStrToInt(businessDate.substr(0, 4), y) ||
        !base::TryStrToInt(businessDate.substr(4, 2), m) ||
        !base::TryStrToInt(startDate.substr(0, 4), sy) ||
        !base::TryStrToInt(startDate.substr(4, 2), sm))
        return periods;
    // Months are compared as year * 12 + month. Business month 202402 gives 24290 and start month
    // 202311 gives 24287, so the list gets 202402, 202401, 202312 and 202311. The test m >= 1
    // stops a month of 00 at once.
    while (y * 12 + m >= sy * 12 + sm && m >= 1) {
        periods.push_back(std::to_string(y) + TwoDigitMonth(m));
        if (--m == 0) {
            m = 12;
            --y;
        }
    }
    return periods;
}

std::string ChangeRegisterFilterText(const TChangeRegisterChoice& c) {
    std::vector<std::string> parts;
    const char code = ChangeTypeCode(c.TypeName);
    const bool all = c.TypeName == AllChangeTypes;
    // An unknown type name adds no condition here, yet it still empties the two audited tabs below
    // through the 'W' fallback.
    if (!all && code) parts.push_back("bdlx=" + Q(std::string(1, code)));
    if (c.CardFrom == 0 && c.CardTo == 0) {
    } else if (c.CardFrom == c.CardTo) {
        parts.push_back("kpbh=" + std::to_string(c.CardFrom));
    } else if (c.CardTo != 0) {
        // The ends may be entered in either order: 20 and 5 give kpbh>=5 and kpbh<=20. With only
        // the upper end filled, the range starts at 0.
        parts.push_back("kpbh>=" + std::to_string(std::min(c.CardFrom, c.CardTo)) +
                        " and kpbh<=" + std::to_string(std::max(c.CardFrom, c.CardTo)));
    } else {
        // Only the first card number was entered, so it selects that one card.
        parts.push_back("kpbh=" + std::to_string(c.CardFrom));
    }
    // A prefix match takes in the codes below the chosen one: 01 also finds 0102.
    if (!c.CategoryCode.empty()) parts.push_back("lbdm like " + Q(c.CategoryCode + "%"));
    if (!c.DepartmentCode.empty()) parts.push_back("bmdm like " + Q(c.DepartmentCode + "%"));
    // No entry of the type table has the code 'W', so a condition on it leaves the tab empty.
    const std::string chosen = "ysh='1' and bzpz='0' and bdlx=" + Q(std::string(1, code ? code : 'W'));
    const std::string none = "ysh='1' and bzpz='0' and bdlx='W'";
    switch (c.Tab) {
    case TRegisterTab::Unaudited: parts.push_back("ysh='0'"); break;
    case TRegisterTab::AuditedOther:
        // For all types, this tab and AwaitingVoucher divide the audited records without a voucher
        // between them. Both spell out the five codes of IsVoucherChangeType, so the three places
        // must change together.
        parts.push_back(all ? "ysh='1' and bzpz='0' and bdlx<>'Z' and bdlx<>'L' and bdlx<>'1' "
                              "and bdlx<>'2' and bdlx<>'J'"
                        : IsVoucherChangeType(code) ? none
                                                    : chosen);
        break;
    case TRegisterTab::AwaitingVoucher:
        parts.push_back(all ? "ysh='1' and bzpz='0' and (bdlx='Z' or bdlx='2' or bdlx='1' or "
                              "bdlx='L' or bdlx='J')"
                        : IsVoucherChangeType(code) ? chosen
                                                    : none);
        break;
    case TRegisterTab::WithVoucher: parts.push_back("bzpz='1'"); break;
    }
    std::string filter;
    for (const std::string& p : parts) filter += (filter.empty() ? "" : " and ") + p;
    return filter;
}

std::string ChangeRegisterQuery(const std::string& company, const std::string& period) {
    std::string names = "ffName=case d.bdlx";
    for (const TChangeType& t : ChangeTypes())
        names += " when " + Q(std::string(1, t.Code)) + " then " + Q(t.RegisterName);
    names += " else '' end";
    // A null bzpz is returned as '0' because the filter compares it with '0' and '1'. The inner
    // join drops a change record whose card is not in FA_KP.
    return "select " + names + ", " + ValueColumn("bdqnr") + ", " + ValueColumn("bdhnr") +
           ", k.kpbh, d.gddm, k.gdmc, lbdm=k.lbdm, d.bddbh, d.bdlx, d.bmyy, d.bdrq, d.jsr, "
           "d.sxr, bzpz=isnull(d.bzpz,'0'), d.ysh, bmdm=k.bmdm from FA_BDD d join FA_KP k on "
           "k.gsdm=d.gsdm and k.gddm=d.gddm where d.gsdm=" + Q(company) +
           (period == AllPeriods ? std::string() : " and d.bdrq like " + Q(LikeLiteral(period) + "%")) +
           " order by k.kpbh, d.bddbh";
}

std::string ChangeRegisterValueText(char bdlx, const std::string& stored, int rateDecimals) {
    // Code 0 must leave before the strchr calls, which would match it against the end of their
    // strings.
    if (!bdlx) return stored;
    if (std::strchr("YUTSF", bdlx)) return std::string(base::Trim(stored));
    int decimals = 0;
    if (std::strchr("12ZJBLGCN", bdlx))
        decimals = 2;
    else if (bdlx == 'A')
        decimals = rateDecimals;
    else
        return stored;
    try {
        // Text that cannot be parsed as an amount is shown as stored instead of failing the whole
        // register.
        return base::FloatToStrF(ParseAmountText(stored).ToDouble(), base::ffFixed, 18, decimals);
    } catch (const base::Exception&) {
        return stored;
    }
}

}  // namespace assetdesk
