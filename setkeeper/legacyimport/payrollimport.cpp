/*
 * Drives the payroll import in two phases that share one TPayrollState. The first stores the
 * legacy unit's start date and scheme in GZ_ZTCS and then proposes which legacy item feeds which
 * wage column; the caller may change that proposal before the second phase. The second tests the
 * chosen columns against GZ_GZ, then runs the pay months, the wage rows and the code tables in a
 * single run. The order matters, because the later steps read the correspondence and the last
 * closed month from the state.
 */
#include "setkeeper/legacyimport/payrollimport.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "platform/base/paths.h"
#include "platform/base/strutils.h"
#include "setkeeper/legacyimport/faimport.h"
#include "setkeeper/legacyimport/legacyfiles.h"

namespace setkeeper::legacyimport {

// The header's extern declaration gives this constant external linkage; without it a const at
// namespace scope would be private to this source file.
const TUnitSource PayrollUnits{"GZsys", "G_dwdm.dbf", "dwlx",
                               "找不到工资系统目录(Gzsys),你选择的升级目录不正确！"};

namespace {

// The standard items every category starts with, and the legacy items they take.
struct TStandardItem {
    const char* column;
    const char* legacyItem;
};
// The order is a contract. BuildCorrespondence lays these over the category's items by position,
// WageFile takes the employee code from the fifth entry, and lxdm must precede lxmc because the
// type name is looked up by the code just read. lxmc has no legacy item, as its name comes from
// the type file.
constexpr TStandardItem StandardItems[] = {
    {"bmdm", "部门代码"}, {"bmmc", "部门名称"}, {"lxdm", "职工类型"}, {"lxmc", ""}, {"zydm", "职工代码"},
    {"zyxm", "职工姓名"}, {"jsff", "计税方法"}, {"yhdm", "代发银行"}, {"grzh", "个人帐号"}};

// The start date of the legacy unit as the set keeps it: blanks as zeros, a month without its
// day gets the first, anything else of another length the first of its year.
std::string PayrollStartDate(const std::string& legacy) {
    // "1998 1 1" becomes 19980101, "199801" becomes 19980101, and "1998-03-15", being ten
    // characters long, becomes 19980101 as well.
    std::string text(base::TrimBlanks(legacy));
    std::replace(text.begin(), text.end(), ' ', '0');
    if (text.size() == 6) text += "01";
    if (text.size() != 8) text = text.substr(0, 4) + "0101";
    return text;
}

void Parameters(TImportRun& run, TPayrollState& state) {
    run.Begin("开始升级账套参数");
    const TLegacyUnit& unit = state.unit;
    // The unit file lies outside the company folder. The legacy folder ends in a backslash, so the
    // appended path climbs one level and enters GZsys beside it.
    run.EachFile(
        {"G_dwdm.dbf", "找不到账套参数库。", "找不到账套参数库(..\\GZsys\\G_dwdm.dbf)，\r\r继续吗?"}, {},
        [&](TLegacyRows& rows) {
            std::optional<std::size_t> found = FindUnitRow(rows, unit.code);
            // Stop has to leave the callback here, since the next line dereferences the position.
            if (!found) run.Stop("找不到该账套的单位资料,你选择的升级目录不正确！\r" + rows.Path());
            run.AtRow(rows, *found);
            // Code and name must both differ to count as another unit; code 01 against 02 with the
            // same name does not. A differing department scheme is enough by itself to ask. The
            // question is put before the GZ_ZTCS row is built, so a refusal stores nothing from
            // this step.
            const bool otherUnit = unit.code != unit.currentCode && unit.name != unit.currentName;
            if ((otherUnit || unit.deptScheme != unit.currentDeptScheme) &&
                !run.Prompts().AskNoOrAbort(UnitMismatchText(unit, false))) {
                run.Append("用户中断操作");
                throw TRunEnded{};
            }
            TTargetRow target("GZ_ZTCS");
            target.Text("qyrq", PayrollStartDate(rows.Row(*found).AsString("dwrq")));
            target.Text("zglxfj", unit.ownScheme);
            run.StoreParameters(target, FaFailureText);
            run.Stored();
        },
        run.LegacyFolder() + "..\\GZsys");
    run.End("账套参数升级完毕.");
}

// The columns of GZ_GZ, upper-cased.
std::set<std::string> WageColumns(bde::TDatabase& target) {
    std::set<std::string> columns;
    // The condition is false for every row, so the answer carries the column list and no data.
    sqlserver::BatchResult result = target.ExecuteBatch("select * from GZ_GZ where 1 = 0");
    if (const sqlserver::ResultSet* set = result.FirstResultSet())
        for (const sqlserver::Column& column : set->columns) columns.insert(base::UpperCase(column.name));
    return columns;
}

// Column names enter the statements of TTargetRow unquoted, so a name must be plain letters,
// digits and underscores and not start with a digit. The casts keep bytes above 127 from reaching
// the character tests as negative values, which is undefined.
bool IsIdentifier(const std::string& name) {
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

}  // namespace

TCorrespondence BuildCorrespondence(bde::TDatabase& target, const std::string& legacyFolder,
                                    const std::string& categoryCode) {
    TCorrespondence correspondence;
    // The sort by gzdm decides which item stands at which position, and the standard items below
    // are assigned by that position.
    sqlserver::BatchResult items = target.ExecuteBatch(
        "select name, FieldName from GZ_Ysgzx where lbdm = " + base::QuotedStr(categoryCode) +
        " order by gsdm, lbdm, gzdm");
    if (const sqlserver::ResultSet* set = items.FirstResultSet())
        for (const auto& row : set->rows) {
            TItemMatch match;
            match.name = TrimmedText(row[0]);
            match.column = TrimmedText(row[1]);
            correspondence.rows.push_back(match);
        }
    // A category with fewer than nine items gets just the leading standard ones. lxmc stays
    // unfixed because its legacy item is empty.
    for (std::size_t i = 0; i < std::size(StandardItems) && i < correspondence.rows.size(); ++i) {
        correspondence.rows[i].column = StandardItems[i].column;
        correspondence.rows[i].legacyItem = StandardItems[i].legacyItem;
        correspondence.rows[i].fixed = *StandardItems[i].legacyItem != 0;
    }
    std::set<std::string> names;
    for (const std::string& path :
         FindLegacyFiles(base::paths::MapWindowsPath(legacyFolder), "Bo??????.dbf")) {
        TLegacyRows structure(path);
        for (std::size_t i = 0; i < structure.Count(); ++i)
            names.insert(std::string(base::TrimBlanks(structure.Row(i).AsString("name"))));
    }
    correspondence.legacyItems.assign(names.begin(), names.end());
    // This runs after the standard items are laid down, so an item whose own name occurs in a
    // structure file takes that name over the standard one. With several equal names the last in
    // sorted order wins.
    for (TItemMatch& match : correspondence.rows)
        for (const std::string& name : correspondence.legacyItems)
            if (base::SameText(name, match.name)) match.legacyItem = name;
    return correspondence;
}

bool ImportPayrollParameters(bde::TDatabase& target, TImportPrompts& prompts,
                             const TImportOptions& options, TPayrollState& state) {
    TImportRun run(target, prompts, options, [&state](TImportRun& r) { Parameters(r, state); },
                   PayrollPhaseOneSteps);
    if (!run.Run()) return false;
    // The structure files are read outside the run, so an exception here is not handled by it and
    // has to be shown separately. The parameters have gone through by then.
    try {
        state.correspondence = BuildCorrespondence(target, options.legacyFolder, state.category.code);
    } catch (const base::Exception& error) {
        prompts.ShowFailure(std::string("不能读取原数据的工资结构文件\r") + error.what());
        return false;
    }
    return true;
}

bool ImportPayrollData(bde::TDatabase& target, TImportPrompts& prompts,
                       const TImportOptions& options, TPayrollState& state) {
    const std::set<std::string> columns = WageColumns(target);
    for (const TItemMatch& match : state.correspondence.rows) {
        // Items without a legacy item are not written, so their column is not tested. lxmc is the
        // exception, because WageFile fills it from the type file even without one.
        if (match.legacyItem.empty() && !base::SameText(match.column, "lxmc")) continue;
        if (!IsIdentifier(match.column) || !columns.count(base::UpperCase(match.column))) {
            prompts.ShowFailure("工资项 " + match.name + " 的字段 " + match.column +
                                " 不是工资表(GZ_GZ)的字段, 不能升级。");
            return false;
        }
    }
    TImportRun run(
        target, prompts, options,
        [&state](TImportRun& r) {
            // PayMonths only raises this value, so a leftover would win over the folder's own
            // months: 199912 from an earlier call would hide 199905.
            state.lastClosedMonth.clear();
            ImportPayMonthsAndWages(r, state);
            ImportPayrollCodes(r, state);
        },
        PayrollPhaseTwoSteps);
    return run.Run();
}

}  // namespace setkeeper::legacyimport
