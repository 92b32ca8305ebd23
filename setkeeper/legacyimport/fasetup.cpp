/*
 * Carries the base tables of a legacy fixed-asset folder into the target set: legacy rows are read
 * by position, copied field by field into a TTargetRow and stored through the run. The unit in
 * TFaState selects the parameter row and decides whether departments are imported at all. The date
 * step leaves its month in the same state for the card step, so it has to run before the cards.
 * Codes the target already holds are skipped in the department, workload and category steps.
 */
#include <filesystem>

#include "platform/base/paths.h"
#include "platform/base/strutils.h"
#include "setkeeper/legacyimport/faconversions.h"
#include "setkeeper/legacyimport/faimport.h"
#include "setkeeper/legacyimport/legacytext.h"

namespace setkeeper::legacyimport {

namespace {

void Parameters(TImportRun& run, TFaState& state) {
    run.Begin("开始升级账套参数");
    run.EachFile(
        {"F_dwdm.dbf", "找不到账套参数库。", "找不到账套参数库(..\\gdsys\\F_dwdm.dbf)，\r\r继续吗?"}, {},
        [&](TLegacyRows& rows) {
            // The file may hold several units, so the row is looked up by the chosen unit's code.
            // Stop has to leave this function, because the next line dereferences the result.
            std::optional<std::size_t> found = FindUnitRow(rows, state.unit.code);
            if (!found) run.Stop("找不到该账套的单位资料,你选择的升级目录不正确！\r" + rows.Path());
            run.AtRow(rows, *found);
            // With differing department schemes the user chooses: No goes on, and Departments then
            // skips itself on the same comparison; Abort logs the interruption and leaves the run
            // by throwing TRunEnded.
            if (state.unit.deptScheme != state.unit.currentDeptScheme &&
                !run.Prompts().AskNoOrAbort(UnitMismatchText(state.unit, true))) {
                run.Append("用户中断操作");
                throw TRunEnded{};
            }
            TTargetRow target("FA_ZTCS");
            target.Text("qyrq", DateToYmdText(rows.Row(*found).AsDate("dwrq")));
            target.Text("gdfj", state.unit.ownScheme);
            run.StoreParameters(target, FaFailureText);
            run.Stored();
        },
        run.LegacyFolder() + "..\\gdsys");
    run.End("账套参数升级完毕.");
}

void Departments(TImportRun& run, TFaState& state) {
    // Department codes are built on the scheme, so they are not copied between differing schemes.
    // The return comes before Begin, so a skipped step writes just this line to the log.
    if (state.unit.deptScheme != state.unit.currentDeptScheme) {
        run.Append("因为部门分级不一致,故不再升级部门数据.");
        return;
    }
    run.Begin("开始部门信息");
    run.EachFile({"F_bm????.dbf", "找不到部门信息数据库", "找不到部门信息数据库(F_BM????.dbf)\r\r继续吗?"},
                 {}, [&](TLegacyRows& rows) {
                     for (std::size_t i = 0; i < rows.Count(); ++i) {
                         const bde::DbfRecord& row = rows.Row(i);
                         run.AtRow(rows, i);
                         const std::string code = row.AsString("bmdm");
                         // A code already in PubBmxx is left as it is, so a department repeated in
                         // several yearly files is stored once.
                         if (run.Exists("PubBmxx", {{"bmdm", code}, {"gsdm", ""}})) continue;
                         TTargetRow target("PubBmxx");
                         target.Text("bmdm", code).Text("bmmc", row.AsString("bmmc"));
                         run.Store(target, FaFailureText);
                         run.Stored();
                     }
                 });
    run.End("部门信息升级完毕.");
}

void BusinessDates(TImportRun& run, TFaState& state) {
    run.Begin("开始升级当前日期数据");
    std::string folder = base::paths::MapWindowsPath(run.LegacyFolder());
    // The file is looked up without regard to case; when nothing matches, the plain name is used,
    // so Open still gets a full path to work with.
    std::string path = base::paths::FindPathNoCase(folder, "F_Rq.dbf").value_or(folder + "F_Rq.dbf");
    std::unique_ptr<TLegacyRows> rows = run.Open(path);
    // While the run is checking, the step ends once the file is opened, before the question about
    // existing data and before anything is stored.
    if (run.Checking()) return;
    run.ExistingData({"FA_Rq"});
    run.ImportFile(*rows, [&](TLegacyRows& file) {
        for (std::size_t i = 0; i < file.Count(); ++i) {
            run.AtRow(file, i);
            TTargetRow target("FA_Rq");
            const std::string date = DateToYmdText(file.Row(i).AsDate("rq"));
            target.Text("rq", date);
            run.Store(target, FaFailureText);
            run.Stored();
            // Later rows overwrite earlier ones, so the last row with a full date decides.
            // "20030531" gives "05", which stoi and to_string turn into "5"; the length test keeps
            // an empty date away from substr and stoi.
            if (date.size() == 8) state.lastDateMonth = std::to_string(std::stoi(date.substr(4, 2)));
        }
    });
    run.End("当前日期数据升级完毕.");
}

void Workloads(TImportRun& run) {
    run.Begin("开始升级工作量数据");
    run.EachFile({"gzl????.dbf", "找不到工作量数据库", "找不到工作量数据库(gzl????.dbf)\r\r继续吗?"},
                 {"FA_Gzl"}, [&](TLegacyRows& rows) {
                     // The rows are stored under a year that comes from the file's name, one file
                     // for each year.
                     const std::string year = TImportRun::NameYear(rows.Path(), 4);
                     for (std::size_t i = 0; i < rows.Count(); ++i) {
                         const bde::DbfRecord& row = rows.Row(i);
                         run.AtRow(rows, i);
                         const std::string code = row.AsString("gddm");
                         // The year is part of the key, so the same asset code is stored once for
                         // each year, and a repeat within a year is skipped.
                         if (run.Exists("FA_Gzl", {{"gddm", code}, {"kjnd", year}, {"gsdm", ""}}))
                             continue;
                         TTargetRow target("FA_Gzl");
                         target.Text("gddm", code).Text("gzdw", row.AsString("gzdw"));
                         target.Text("kjnd", year);
                         // The month is written differently on the two sides: May is read from
                         // "gzl5" and stored in "gzl05", while December is "gzl12" in both. The
                         // longest name needs six bytes with its terminator, so it fits the
                         // buffer.
                         for (int month = 1; month <= 12; ++month) {
                             char column[8];
                             std::snprintf(column, sizeof column, "gzl%02d", month);
                             target.Number(column,
                                           NudgeAmount(row.AsFloat("gzl" + std::to_string(month))));
                         }
                         run.Store(target, FaFailureText);
                         run.Stored();
                     }
                 });
    run.End("工作量数据升级完毕");
}

// Categories have no file of their own here; they are picked out of the yearly card files. The
// filter at the end of the EachFile call keeps foreign-currency card files out.
void Categories(TImportRun& run) {
    run.Begin("开始升级卡片数据（固定资产类别部分）");
    run.EachFile(
        {"F_Kp????.dbf", "找不到卡片数据库", "找不到卡片数据库(f_Kp????.dbf)\r\r继续吗?"}, {"FA_Gdlb"},
        [&](TLegacyRows& rows) {
            for (std::size_t i = 0; i < rows.Count(); ++i) {
                const bde::DbfRecord& row = rows.Row(i);
                run.AtRow(rows, i);
                // Rows marked "1" are left out; the remaining rows are taken as categories.
                if (row.AsString("gdmx") == "1") continue;
                const std::string code = row.AsString("gddm");
                if (run.Exists("FA_Gdlb", {{"lbdm", code}, {"gsdm", ""}})) continue;
                TTargetRow target("FA_Gdlb");
                // Name and unit of measure are taken as raw bytes, because DropBrokenDoubleBytes
                // has to see them before they are used as text.
                target.Text("lbdm", code).Text("lbmc", DropBrokenDoubleBytes(row.Raw("gdmc")));
                // The cast cuts off a fraction, so 10.5 years become 10.
                target.Number("yjnx", static_cast<int>(row.AsFloat("yjnx")));
                target.Number("cjl", row.AsFloat("gdczl"));
                target.Text("jldw", DropBrokenDoubleBytes(row.Raw("gddw")));
                target.Number("zjff", MapDepreciationMethod(static_cast<int>(row.AsFloat("zjff"))));
                target.Number("kpys", 1).Text("jtss", "1");
                run.Store(target, FaFailureText);
                run.Stored();
            }
        },
        {}, [](const std::string& path) { return !IsForeignCurrencyCardFile(path); });
    run.End("卡片数据（固定资产类别部分）升级完毕");
}

}  // namespace

// Tests the fifth and sixth characters of the file name, in either case: F_KPWB99.dbf gives "WB"
// and matches, F_Kp1999.dbf gives "19" and does not. The length test comes first because substr
// throws when its start lies beyond the end of the name.
bool IsForeignCurrencyCardFile(const std::string& path) {
    std::string name = std::filesystem::path(path).filename().string();
    return name.size() >= 6 && base::UpperCase(name.substr(4, 2)) == "WB";
}

void ImportFaSetup(TImportRun& run, TFaState& state) {
    Parameters(run, state);
    Departments(run, state);
    BusinessDates(run, state);
    Workloads(run);
    Categories(run);
}

}  // namespace setkeeper::legacyimport
