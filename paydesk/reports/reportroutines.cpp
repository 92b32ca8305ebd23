/*
 * Words the selects of the payroll reports from a report scope, runs them through the given
 * database and returns plain values, tree nodes or grid columns. Company and category conditions
 * come from the scope helpers. The tree filler runs the select that CodeTreeSelect words, and the
 * total-row builder takes its titles from ItemCaption; the other look-ups stand alone. The wage
 * item list is the only changeable state kept between calls. AccountCodeExists and
 * CodeHasNoChildren answer false when a request fails, while elsewhere the exception passes to the
 * caller.
 */
#include "paydesk/reports/reportroutines.h"

#include <algorithm>
#include <cctype>

#include "common/controls/gridcol.h"
#include "paydesk/codetrees/codeleveltree.h"
#include "paydesk/session/paycodes.h"
#include "paydesk/wages/wagedatareader.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/data/clientdataset.h"

namespace paydesk::reports {

namespace {

using base::Trimmed;

// Carries its own leading " and ", so it can follow a condition directly and adds nothing when the
// operator has no restriction.
std::string Rights(const std::string& condition) {
    return condition.empty() ? std::string() : " and " + condition;
}

// The item groups of two-row titles.
struct TCaptionGroup {
    const char* Prefix;  // nullptr: the name alone
    std::vector<const char*> Names;
};

// Built once, on the first call. ItemCaption takes the first group that lists the name, so a name
// belongs in one group only.
const std::vector<TCaptionGroup>& CaptionGroups() {
    static const std::vector<TCaptionGroup> groups = {
        {"部门信息.", {"部门代码", "部门名称"}},
        {"职员信息.", {"职员类型代码", "职员类型", "职员代码", "职员姓名", "职务", "职称"}},
        {"银行发放信息.", {"计税方法", "代发银行代码", "个人账号", "发放时间", "发放次数"}},
        {"工资.", {"基本工资", "岗位工资", "工龄工资"}},
        {"补助.", {"福利费", "副食补贴", "交补", "奖金"}},
        {"其他.", {"岗位津贴", "洗理费", "加班费", "生活补助"}},
        {"扣款.", {"事假天数", "事假扣款", "病假天数", "病假扣款"}},
        {nullptr, {"应发合计", "扣款合计", "实发合计", "存零", "补零", "个人所得税"}},
    };
    return groups;
}

}  // namespace

// Hands out the one shared list by reference, so a change made through it is seen by every later
// reader.
std::vector<TGZFields>& WageFieldList() {
    static std::vector<TGZFields> list;
    return list;
}

void LoadWageFieldList(wages::IPayrollDatabase& db, const TReportScope& s) {
    std::vector<TGZFields>& list = WageFieldList();
    // Cleared before the request, so a failing select leaves the list empty rather than with the
    // items of an earlier load.
    list.clear();
    // The grouping folds an item that several categories share into one row. If its name, column
    // or decimals differ between them, it keeps one row for each variant under the same number.
    data::DataPacket rows = db.Select(
        "select gzdm, name, upper(FieldName) FieldName, FieldDec from Gz_YsGzx where " + OwnCompany(s) +
        " and FieldType in ('N','I') group by gzdm, name, upper(FieldName), FieldDec order by gzdm");
    for (std::size_t r = 0; r < rows.Rows.size(); ++r) {
        TGZFields item{wages::PacketText(rows, r, "name"), wages::PacketText(rows, r, "FieldName"),
                       static_cast<int>(wages::PacketValue(rows, r, "FieldDec").AsInt64())};
        // The select has put FieldName in capitals, so one spelling is enough here. Trimming
        // serves only the comparison; the stored item keeps the text as read.
        if (Trimmed(item.FieldName) == "FFCS") continue;
        list.push_back(item);
    }
}

// "01  财务部" gives the code "01" and the name "财务部", the extra blank being trimmed off the rest.
// Text without a blank is all code, with an empty name.
TCodeName SplitCodeName(const std::string& text) {
    const std::string trimmed = Trimmed(text);
    const std::size_t blank = trimmed.find(' ');
    if (blank == std::string::npos) return {trimmed, {}};
    return {trimmed.substr(0, blank), Trimmed(trimmed.substr(blank + 1))};
}

std::string Spaces(int n) {
    return n > 0 ? std::string(static_cast<std::size_t>(n), ' ') : std::string();
}

// "12a3" adds "123" to `digits` and "a" to `others`. Neither is cleared first, so the caller
// passes empty strings unless it wants to collect. The bytes of a Chinese character are no digits
// and stay together in `others`.
void SplitDigits(const std::string& text, std::string& digits, std::string& others) {
    for (char c : Trimmed(text)) (c >= '0' && c <= '9' ? digits : others) += c;
}

bool AccountCodeExists(wages::IPayrollDatabase& db, const TReportScope& s, const std::string& code) {
    const std::string wanted = Trimmed(code);
    try {
        data::DataPacket rows = db.Select("select kmdm from GL_kmxx where " + OwnCompany(s) +
                                          " and Rtrim(Ltrim(kmdm))=" + base::QuotedStr(wanted));
        // Compared again here, so that a row the database matches more loosely, for instance
        // without regard to case, does not count as the account.
        return !rows.Rows.empty() && Trimmed(wages::PacketText(rows, 0, "kmdm")) == wanted;
    } catch (const base::Exception&) {
        return false;
    }
}

// Employee types go by "ZYLX" here, by "ZYLB" in LookupCodeName and by "LX" in CodeHasNoChildren;
// the kinds are not interchangeable.
std::string CodeTreeSelect(const TReportScope& s, const std::string& kind) {
    if (kind == "BM")
        return "select bmdm, bmmc from Pubbmxx where " + OwnCompany(s) + Rights(s.departmentRights) +
               " order by bmdm";
    if (kind == "ZYLX")
        return "select lxdm, lxmc from Gz_Zylx where " + OwnCompany(s) + Rights(s.typeRights) +
               " order by lxdm";
    return {};
}

void FillCodeTreeCombo(wages::IPayrollDatabase& db, const TReportScope& s, const std::string& kind,
                       vcl::TTreeNodes& nodes, const std::string& rootCaption) {
    const std::string sql = CodeTreeSelect(s, kind);
    if (sql.empty()) return;
    data::TClientDataSet rows;
    rows.SetData(db.Select(sql));
    if (rows.RecordCount() == 0) return;
    // Another kind has already left with an empty select, so the else branch can only be "ZYLX".
    // The code scheme must be the one of the same table, since it decides the nesting.
    if (kind == "BM")
        FillTreeByCodeLevels(nodes, &rows, "bmdm", "bmmc", s.bmbmfa, rootCaption);
    else
        FillTreeByCodeLevels(nodes, &rows, "lxdm", "lxmc", s.lxfj, rootCaption);
}

TCodeName LookupCodeName(wages::IPayrollDatabase& db, const TReportScope& s, const std::string& kind,
                         const std::string& code) {
    std::string sql;
    std::string codeField, nameField;
    if (kind == "BM") {
        codeField = "bmdm", nameField = "bmmc";
        sql = "select bmdm, bmmc from Pubbmxx where " + OwnCompany(s) + " and bmdm=";
    } else if (kind == "ZYLB") {
        codeField = "lxdm", nameField = "lxmc";
        sql = "select lxdm, lxmc from Gz_zylx where " + OwnCompany(s) + " and Lxdm=";
    } else {
        return {};
    }
    data::DataPacket rows = db.Select(sql + base::QuotedStr(Trimmed(code)));
    if (rows.Rows.empty()) return {};
    // Returns the code as stored, not as asked for, so a filled Code also tells that the row
    // exists.
    return {Trimmed(wages::PacketText(rows, 0, codeField)), Trimmed(wages::PacketText(rows, 0, nameField))};
}

bool CodeHasNoChildren(wages::IPayrollDatabase& db, const TReportScope& s, const std::string& kind,
                       const std::string& code) {
    std::string sql;
    const std::string like = base::QuotedStr(code + "%");
    if (kind == "BM")
        sql = "select count(*) sl from Pubbmxx where " + OwnCompany(s) + " and bmdm like " + like;
    else if (kind == "LX")
        sql = "select count(*) sl from GZ_Zylx where " + OwnCompany(s) + " and Lxdm like " + like;
    else
        return false;
    try {
        data::DataPacket rows = db.Select(sql);
        // The code matches its own pattern, so a count of 1 means nothing lies below it. With 01,
        // 0101 and 0102, "01%" counts 3 and gives false, "0101%" counts 1 and gives true. A code
        // without a row counts 0 and gives true as well.
        return !rows.Rows.empty() && wages::PacketValue(rows, 0, "sl").AsInt64() < 2;
    } catch (const base::Exception&) {
        return false;
    }
}

std::vector<std::string> WageItemNames(wages::IPayrollDatabase& db, const TReportScope& s) {
    const std::string numeric = "FieldType in ('N','I')";
    const std::string category = "Lbdm=" + base::QuotedStr(s.lbdm);
    std::string sql;
    // The group set is tested first and drops the company condition. The distinct selects also
    // fetch gzdm because they sort by it, so a name used under two item numbers appears twice.
    if (s.jtzt && RealCategory(s))
        sql = "select distinct gzdm, Name from GZ_YSGZX where " + category + " and " + numeric + " order by gzdm";
    else if (s.jtzt)
        sql = "select distinct gzdm, name from GZ_YSGZX where " + numeric + " order by gzdm";
    else if (RealCategory(s))
        sql = "select Name from GZ_YSGZX where " + OwnCompany(s) + " and " + category + " and " + numeric;
    else
        sql = "select distinct gzdm, name from GZ_YSGZX where " + OwnCompany(s) + " and " + numeric +
              " order by gzdm";
    data::DataPacket rows = db.Select(sql);
    std::vector<std::string> names;
    for (std::size_t r = 0; r < rows.Rows.size(); ++r) names.push_back(Trimmed(wages::PacketText(rows, r, "name")));
    return names;
}

std::string LookupItemFieldName(wages::IPayrollDatabase& db, const TReportScope& s,
                                const std::string& name) {
    // Matches by prefix whenever a company is chosen, in a group set or not: "01" also takes in
    // "0102".
    const std::string company =
        CompanyChosen(s) ? " and gsdm like " + base::QuotedStr(Trimmed(s.gsdm) + "%") : std::string();
    std::string sql;
    if (RealCategory(s))
        sql = "select FieldName from Gz_ysgzx where Lbdm=" + base::QuotedStr(s.lbdm) +
              " and Name=" + base::QuotedStr(name) + company;
    else
        sql = "select FieldName, gzdm, name from Gz_ysgzx where Name=" + base::QuotedStr(name) + company +
              " group by gzdm, FieldName, Name order by gzdm";
    data::DataPacket rows = db.Select(sql);
    if (rows.Rows.empty()) return {};
    // Several rows can match; the first one decides, which is why the select over all categories
    // sorts by item number.
    return Trimmed(wages::PacketText(rows, 0, "FieldName"));
}

// With two-row titles "基本工资" becomes "工资.基本工资", "应发合计" stays alone because its group has no
// prefix, and a name in no group goes under "项目.".
std::string ItemCaption(const std::string& name, bool dTitle) {
    if (!dTitle || name.find('.') != std::string::npos) return name;
    for (const TCaptionGroup& group : CaptionGroups())
        if (std::find(group.Names.begin(), group.Names.end(), name) != group.Names.end())
            return group.Prefix ? group.Prefix + name : name;
    return "项目." + name;
}

void BuildSumSelectList(data::TDataSet& items, common::TGridCols& cols, bool dTitle,
                        std::string& totalRow, std::string& columns) {
    // Leaves both strings as the caller passed them; they are cleared only once there are rows to
    // read.
    if (!items.Active() || items.RecordCount() == 0) return;
    // Keeps bound controls from following the cursor through the loop. The guard below enables
    // them again on every way out, an exception included.
    items.DisableControls();
    struct TResume {
        data::TDataSet& items;
        ~TResume() { items.EnableControls(); }
    } resume{items};
    totalRow.clear();
    columns.clear();
    bool first = true;
    for (items.First(); !items.Eof(); items.Next()) {
        const std::string name = Trimmed(items.FieldByName("name").AsString());
        const std::string field = Trimmed(items.FieldByName("FieldName").AsString());
        const std::string type = Trimmed(items.FieldByName("FieldType").AsString());
        const int decimals = static_cast<int>(items.FieldByName("FieldDec").AsInteger());
        // A column enters the statements only under a plain name.
        if (!field.empty() && !wages::IsColumnName(field)) continue;
        if (!field.empty()) columns += (columns.empty() ? "" : ",") + field;
        const bool numeric = type == "N" || type == "I";
        // Pay runs are numbers of runs, so adding them up would mean nothing; the total row shows
        // the highest. Text and date items get a blank under the column's own name, which keeps
        // the total row in step with the detail columns.
        const std::string expression = numeric ? (base::UpperCase(field) == "FFCS" ? "max(ffcs)" : "sum(" + field + ")")
                                               : "' ' " + field;
        // The first item kept gives its place to the label, whatever its type. For a text item A,
        // a number B and FFCS the result is '合计',sum(B),max(ffcs), beside the columns A,B,FFCS.
        totalRow += first ? std::string("'合计'") : "," + expression;
        first = false;

        common::TGridCol* col = cols.Add();
        col->SetColName(field);
        col->SetCaption(ItemCaption(name, dTitle));
        // An item of a type other than these four still gets its column, with the settings a new
        // column starts with.
        if (type == "C") {
            col->SetDataTypePro(common::dpString);
            col->SetDataType(data::ftString);
            col->SetAlignment(vcl::taLeftJustify);
        } else if (type == "D") {
            col->SetDataTypePro(common::dpDate1);
            col->SetDataType(data::ftDate);
            col->SetAlignment(vcl::taRightJustify);
        } else if (type == "I") {
            col->SetDataTypePro(common::dpDecimal);
            col->SetDataType(data::ftInteger);
            col->SetDataWidth(20);
            col->SetDataDec(0);
            col->SetAlignment(vcl::taRightJustify);
        } else if (type == "N") {
            // Two decimals are shown as currency, any other number of them as a plain decimal.
            col->SetDataTypePro(decimals == 2 ? common::dpCurrency : common::dpDecimal);
            col->SetDataType(data::ftCurrency);
            col->SetDataWidth(20);
            col->SetDataDec(decimals);
            col->SetAlignment(vcl::taRightJustify);
        }
    }
}

}  // namespace paydesk::reports
