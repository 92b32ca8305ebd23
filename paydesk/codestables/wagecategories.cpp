/*
 * Puts together the SQL for a company's wage categories and runs it through the payroll database
 * interface. Reads go straight to Select, while writes are gathered as a list of statements and
 * handed to wages::ExecuteInTransaction, whose empty answer means success. The functions do not
 * call one another: whoever creates a category takes a code from NextCategoryCode and has the name
 * checked by CheckNewCategoryName before CreateWageCategory, which repeats neither check. The
 * tables of default items and allocation types below supply the rows of a new category.
 */
#include "paydesk/codestables/wagecategories.h"

#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"

namespace paydesk::codes {

namespace {

using base::QuotedStr;
using wages::PacketText;
using wages::PacketValue;

// A template for one GZ_Ysgzx row. CreateWageCategory adds the company, the category and the
// values that are the same for every default item.
struct TDefaultItem {
    int gzdm;
    const char* name;
    const char* field;
    const char* type;
    int length, decimals;
    const char* jcx;
    const char* sdsx;
    const char* gs = " ";
    // Place in the calculation: 0 for items without a formula, 1 to 3 for the totals. The net pay
    // has 3 because its formula reads the two totals numbered 1 and 2.
    int jssx = 0;
};

// The totals' formulas: the gross pay adds the pay, allowance and other items, the deductions
// the leave deductions and the income tax.
constexpr const char* GrossPay =
    "[基本工资]+[岗位工资]+[工龄工资]+[福利费]+[副食补贴]+[交补]+[奖金]+[岗位津贴]+[洗理费]+[加班费]+[生活补助]";
// The bracketed names are item names and must match the name column of DefaultItems letter for
// letter; a default item renamed there has to be renamed in the formulas too.
constexpr const char* Deductions = "[事假扣款]+[病假扣款]+[个人所得税]";

// The items every category starts with; only the totals come with formulas, calculated last.
const TDefaultItem DefaultItems[] = {
    {1, "部门代码", "bmdm", "C", 12, 0, "1", "0"},      {2, "部门名称", "bmmc", "C", 30, 0, "1", "0"},
    {3, "职员类型代码", "lxdm", "C", 12, 0, "1", "0"},  {4, "职员类型", "lxmc", "C", 30, 0, "1", "0"},
    {5, "职员代码", "zydm", "C", 20, 0, "1", "0"},      {6, "职员姓名", "zyxm", "C", 40, 0, "1", "0"},
    {7, "计税方法", "jsff", "C", 2, 0, "1", "0"},       {8, "代发银行代码", "yhdm", "C", 20, 0, "1", "0"},
    {9, "个人账号", "grzh", "C", 20, 0, "1", "0"},      {10, "发放时间", "ffDate", "D", 8, 0, "1", "0"},
    {11, "发放次数", "ffcs", "I", 3, 0, "1", "0"},      {12, "基本工资", "jbgz", "N", 12, 2, "0", "0"},
    {13, "岗位工资", "gwgz", "N", 12, 2, "0", "0"},     {14, "工龄工资", "glgz", "N", 12, 2, "0", "0"},
    {15, "福利费", "flf", "N", 12, 2, "0", "0"},        {16, "副食补贴", "fsbt", "N", 12, 2, "0", "0"},
    {17, "交补", "jb", "N", 12, 2, "0", "0"},           {18, "奖金", "jj", "N", 12, 2, "0", "0"},
    {19, "事假天数", "sjts", "N", 4, 1, "0", "0"},      {20, "事假扣款", "sjkk", "N", 12, 2, "0", "0"},
    {21, "病假天数", "bjts", "N", 4, 1, "0", "0"},      {22, "病假扣款", "bjkk", "N", 12, 2, "0", "0"},
    {23, "岗位津贴", "gwjt", "N", 12, 2, "0", "0"},     {24, "洗理费", "xlf", "N", 12, 2, "0", "0"},
    {25, "加班费", "jbf", "N", 12, 2, "0", "0"},        {26, "生活补助", "shbz", "N", 12, 2, "0", "0"},
    {27, "应发合计", "yfhj", "N", 12, 2, "0", "1", GrossPay, 1},
    {28, "扣款合计", "kkhj", "N", 12, 2, "0", "0", Deductions, 2},
    {29, "实发合计", "sfhj", "N", 12, 2, "0", "0", "[应发合计]-[扣款合计]", 3},
    {30, "存零", "bykl", "N", 12, 2, "1", "0"},
    {31, "补零", "sycl", "N", 12, 2, "1", "0"},         {32, "个人所得税", "grsds", "N", 12, 2, "0", "0"},
    {33, "预算科目代码", "yskmdm", "C", 24, 0, "1", "0"}, {34, "预算科目名称", "yskmmc", "C", 50, 0, "1", "0"},
    {35, "身份证号码", "sfzh", "C", 18, 0, "1", "0"},   {36, "职务", "zw", "C", 24, 0, "1", "0"},
    {37, "职称", "zc", "C", 24, 0, "1", "0"},
};

// tqbl is kept as text because it goes into the insert as it stands, without quotes. It must
// therefore be a valid SQL number such as 0.14.
struct TDefaultType {
    int ftlxdm;
    const char* ftlx;
    const char* tqbl;
};
const TDefaultType DefaultTypes[] = {
    {1, "工资总额", "0"}, {2, "计提应付福利费", "0.14"}, {3, "计提工会经费", "0.04"}, {4, "计提职工教育经费", "0.015"}};

// Starts with a blank so that it can follow a table name directly: "GZ_Zyxx" gives "GZ_Zyxx where
// lbdm = '01' and gsdm = '001'".
std::string Where(const std::string& gsdm, const std::string& lbdm) {
    return " where lbdm = " + QuotedStr(lbdm) + " and gsdm = " + QuotedStr(gsdm);
}

}  // namespace

std::string CategoryListSelect(const std::string& gsdm) {
    return "Select lbdm,lbmc,hzbz from GZ_GZLB where gsdm=" + base::QuotedStr(gsdm) + " order by lbdm";
}

// The select names no order, so a caller that needs the codes sorted must sort them.
std::vector<std::string> CategoryCodes(wages::IPayrollDatabase& db, const std::string& gsdm) {
    const data::DataPacket p = db.Select("select lbdm from GZ_GZLB where gsdm=" + base::QuotedStr(gsdm));
    std::vector<std::string> codes;
    for (std::size_t r = 0; r < p.Rows.size(); ++r) codes.push_back(wages::PacketText(p, r, "lbdm"));
    return codes;
}

std::optional<std::string> CategoryCodeByName(wages::IPayrollDatabase& db, const std::string& gsdm,
                                              const std::string& lbmc) {
    const data::DataPacket found =
        db.Select("Select lbdm from GZ_GZLB where lbmc=" + base::QuotedStr(lbmc) + " and gsdm=" + base::QuotedStr(gsdm));
    // No match is an ordinary answer and gives nullopt; with several matches the first row
    // returned counts.
    if (found.Rows.empty()) return std::nullopt;
    return wages::PacketText(found, 0, "lbdm");
}

data::DataPacket LatestRuns(wages::IPayrollDatabase& db, const std::string& gsdm, const std::string& lbdm) {
    const std::string company = base::QuotedStr(gsdm);
    const std::string category = base::QuotedStr(lbdm);
    // Company and category stand in the inner select as well as the outer one. Without them the
    // latest date of some other category could be picked, and this category's rows would not be
    // found. Without any runs the maximum is null, which equals no date, so the packet comes back
    // empty.
    return db.Select("Select * from GZ_MONTH where gsdm=" + company + " and lbdm=" + category +
                     " and  jzdate =(select  Max(jzdate) from Gz_Month Where gsdm = " + company +
                     " and lbdm = " + category + ") order by jzcs desc");
}

std::string SetSummaryFlags(wages::IPayrollDatabase& db, const std::string& gsdm,
                            const std::vector<std::pair<std::string, std::string>>& flags) {
    if (flags.empty()) return {};
    std::vector<std::string> statements;
    // One update for each pair. A code the company does not have changes no row and is not
    // reported as an error.
    for (const auto& [lbdm, flag] : flags)
        statements.push_back("update GZ_Gzlb set hzbz = " + base::QuotedStr(flag) + " where gsdm = " +
                             base::QuotedStr(gsdm) + " and lbdm = " + base::QuotedStr(lbdm));
    return wages::ExecuteInTransaction(db, statements);
}

// Takes one more than the higher of two maxima. With 04 as the last category and 06 as the last
// code among the wage items, code is first 5, then 7, and the result is "07". The maxima are taken
// over text, so they rely on codes being padded to two digits.
std::string NextCategoryCode(wages::IPayrollDatabase& db, const std::string& gsdm) {
    data::DataPacket last = db.Select("select max(lbdm) lbdm from GZ_Gzlb where gsdm = " + QuotedStr(gsdm));
    int code = 1;
    if (!last.Rows.empty()) {
        int value = 0;
        // A maximum that does not read as a number, as for a company without categories, leaves
        // the code at 1.
        if (base::TryStrToInt(base::Trim(PacketText(last, 0, "lbdm")), value)) code = value + 1;
    }
    data::DataPacket used = db.Select("select max(lbdm) lbdm from GZ_Ysgzx where gsdm = " + QuotedStr(gsdm));
    int items = 0;
    // The items' code counts only when it has reached the candidate: with code 5, items up to 03
    // change nothing, while items at 05 move it to 6.
    if (!used.Rows.empty() && base::TryStrToInt(base::Trim(PacketText(used, 0, "lbdm")), items) && items >= code)
        code = items + 1;
    char text[8];
    std::snprintf(text, sizeof text, "%02d", code % 100);
    return text;
}

// Tests run from the cheapest on: an empty name, the reserved summary name, then the company's
// existing names. The database is asked only when the first two pass.
std::string CheckNewCategoryName(wages::IPayrollDatabase& db, const std::string& gsdm,
                                 const std::string& name) {
    std::string trimmed(base::Trim(name));
    if (trimmed.empty()) return "工资类别名称不能为空，请输入。";
    if (trimmed == SummaryCategoryName) return "您不能输入系统预定义项:汇总工资类别，请重新输入。";
    data::DataPacket p = db.Select("select lbmc from GZ_Gzlb where gsdm = " + QuotedStr(gsdm));
    // Both sides are trimmed and compared without regard to case, so a stored name padded with
    // blanks or written in other capitals still counts as taken.
    for (std::size_t r = 0; r < p.Rows.size(); ++r)
        if (base::SameText(base::Trim(PacketText(p, r, "lbmc")), trimmed))
            return "工资类别名称重复，请重新输入！";
    return {};
}

// Builds 43 statements: the category, 37 items, the first run and four allocation types. Name and
// code are quoted once and reused, because the item and allocation rows carry the category's name
// as well.
std::string CreateWageCategory(wages::IPayrollDatabase& db, const TNewCategory& c) {
    const std::string company = QuotedStr(c.gsdm), code = QuotedStr(c.lbdm), name = QuotedStr(c.lbmc);
    std::vector<std::string> s = {
        "insert into GZ_Gzlb (gsdm, lbdm, state, lbmc, jlrq, jlr, ggrq, ggr) values (" + company +
        ", " + code + ", '0', " + name + ", " + QuotedStr(c.today) + ", " + QuotedStr(c.operatorName) +
        ", ' ', ' ')"};
    // Every default item is written with Gd '1', which makes it a fixed item, and with ysy '0'.
    for (const TDefaultItem& i : DefaultItems)
        s.push_back("insert into GZ_Ysgzx (gsdm, lbdm, lbmc, gzdm, name, FieldName, FieldType, FieldLen, "
                    "FieldDec, Gd, jcx, sdsx, gs, jssx, ysy) values (" + company + ", " + code + ", " +
                    name + ", " + std::to_string(i.gzdm) + ", " + QuotedStr(i.name) + ", " +
                    QuotedStr(i.field) + ", " + QuotedStr(i.type) + ", " + std::to_string(i.length) +
                    ", " + std::to_string(i.decimals) + ", '1', " + QuotedStr(i.jcx) + ", " +
                    QuotedStr(i.sdsx) + ", " + QuotedStr(i.gs) + ", " + std::to_string(i.jssx) + ", '0')");
    // The run is dated with the business date, not with the creation date used for the category
    // row. firstRun goes in as jzcs.
    s.push_back("insert into GZ_Month (gsdm, lbdm, jzdate, jzcs, jzbz, klbz, ykl, klsz, yhdf, ksbz, pzbz) "
                "values (" + company + ", " + code + ", " + QuotedStr(c.businessDate) + ", " +
                std::to_string(c.firstRun) + ", '0', '0', '0', 'J', '1', '0', '0')");
    // The allocation base '实发合计' is the name of default item 29, so the two must stay the same.
    for (const TDefaultType& t : DefaultTypes)
        s.push_back("insert into GZ_Ftlx (gsdm, lbdm, lbmc, ftlxdm, ftlx, gzze, tqbl) values (" + company +
                    ", " + code + ", " + name + ", " + std::to_string(t.ftlxdm) + ", " +
                    QuotedStr(t.ftlx) + ", '实发合计', " + t.tqbl + ")");
    std::string error = wages::ExecuteInTransaction(db, s);
    // The general message is put before the server's text only on failure; an empty result has to
    // stay empty, since callers read it as success.
    return error.empty() ? error : "存盘失败，请重试！\r\n" + error;
}

// Both refusals come before any delete statement is built, so a refused call leaves the data as it
// was.
std::string DeleteWageCategory(wages::IPayrollDatabase& db, const std::string& gsdm,
                               const std::string& lbdm, const std::string& sessionLbdm) {
    // Trimmed on both sides, since a code padded with blanks would otherwise not be recognised as
    // the session's category.
    if (base::Trim(lbdm) == base::Trim(sessionLbdm)) return "正在使用的工资类别，您不能删除。";
    data::DataPacket employees;
    // A failed count is answered with a message and ends the call: without the count nothing shows
    // that the category has no employees.
    try {
        employees = db.Select("select count(*) n from GZ_Zyxx" + Where(gsdm, lbdm));
    } catch (const base::Exception&) {
        return "打开数据库时失败，请重试！";
    }
    if (!employees.Rows.empty() && PacketValue(employees, 0, "n").AsInt64() > 0)
        return "正在使用的工资类别，您不能删除。";
    std::vector<std::string> s;
    // The same condition is put behind every table name, so each table listed needs the columns
    // lbdm and gsdm. A new table with rows by category has to be added here, or its rows outlive
    // the category.
    for (const char* table : {"GZ_Gzlb", "GZ_Month", "GZ_Ysgzx", "GZ_Gz", "GZ_Zyxx", "GZ_Ftlx",
                              "GZ_Gzft", "GZ_BMGZXMSZ"})
        s.push_back(std::string("delete ") + table + Where(gsdm, lbdm));
    return wages::ExecuteInTransaction(db, s);
}

}  // namespace paydesk::codes
