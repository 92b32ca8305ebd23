/*
 * Turns the yearly legacy card files into asset cards and monthly depreciation allocations. Each
 * accepted file gives one allocation row per asset code, while cards come only from the latest
 * year's file in the legacy folder itself. ImportFaCards first settles that year and loads name
 * lookups from the target, then Card and Allocation build the rows from a record and those
 * lookups. Departments, workload units and asset categories must therefore be in the target before
 * this step.
 */
#include <filesystem>
#include <map>

#include "platform/base/paths.h"
#include "platform/base/strutils.h"
#include "setkeeper/legacyimport/faconversions.h"
#include "setkeeper/legacyimport/faimport.h"
#include "setkeeper/legacyimport/legacytext.h"

namespace setkeeper::legacyimport {

namespace {

namespace fs = std::filesystem;

// The first value of each key of a two-column select, both trimmed.
std::map<std::string, std::string> Lookup(TImportRun& run, const std::string& select) {
    std::map<std::string, std::string> values;
    sqlserver::BatchResult result = run.Target().ExecuteBatch(select);
    // Without a result set the map stays empty. emplace ignores a key it already holds, so the
    // order of the select decides which value wins.
    if (const sqlserver::ResultSet* set = result.FirstResultSet())
        for (const auto& row : set->rows) values.emplace(TrimmedText(row[0]), TrimmedText(row[1]));
    return values;
}

// An unknown key gives an empty text, so a card whose department is not found is stored with a
// blank name.
std::string Find(const std::map<std::string, std::string>& values, const std::string& key) {
    auto found = values.find(key);
    return found == values.end() ? std::string() : found->second;
}

struct TCardLookups {
    std::map<std::string, std::string> departments, workloadUnits, categories;
};

// Target month columns have two digits, legacy ones do not: month 3 is zj03 here but zj3 in the
// card file.
std::string MonthColumn(const char* prefix, int month) {
    char column[16];
    std::snprintf(column, sizeof column, "%s%02d", prefix, month);
    return column;
}

// Builds the card from one record. Amounts pass through NudgeAmount before they are stored, and
// values the legacy file lacks are derived or fixed here.
TTargetRow Card(const bde::DbfRecord& row, int number, const TFaState& state,
                const TCardLookups& lookups, TImportRun& run) {
    const std::string code = row.AsString("gddm");
    const int method = static_cast<int>(row.AsFloat("zjff"));
    TTargetRow card("FA_Kp");
    card.Number("kpbh", number).Text("gddm", code).Text("zjkmdm", "");
    card.Text("gdgg", DropBrokenDoubleBytes(row.Raw("gdgg"))).Text("bcdd", row.AsString("bcdd"));
    // Only the workload method has a total workload, worked out as the depreciable amount over the
    // rate per unit: (10000 + 200 - 400) / 0.5 = 19600. A rate of practically zero gives 0 instead
    // of a division by zero.
    if (method == 2) {
        const double rate = row.AsFloat("yzjl");
        card.Number("gzzl", rate <= 0.000001 ? 0
                                             : (row.AsFloat("yz0") + row.AsFloat("yjql") -
                                                row.AsFloat("nccz")) / rate);
    }
    card.Number("ljgzl", NudgeAmount(row.AsFloat("ljgzl")));
    card.Text("gdmc", DropBrokenDoubleBytes(row.Raw("gdmc")));
    card.Text("gzldw", Find(lookups.workloadUnits, code)).Text("gddj", row.AsString("gddj"));
    const double yz = NudgeAmount(row.AsFloat("yz0"));
    card.Number("yz", yz).Number("gdsl", NudgeAmount(row.AsFloat("gdsl")));
    card.Number("yzjl", row.AsFloat("yzjl") / 100);
    // The depreciation of one month, chosen by state.lastDateMonth, which has to be written as in
    // the legacy column names zj1 to zj12.
    card.Number("yzje", NudgeAmount(row.AsFloat("zj" + state.lastDateMonth)));
    double jcz = NudgeAmount(row.AsFloat("nccz"));
    double jczl = row.AsFloat("gdczl") / 100;
    // Fills in whichever of residual value and residual rate is missing from the other: 500 on a
    // cost of 10000 gives 0.05, and 0.05 gives 500. The limits are not exact zeros because
    // NudgeAmount has already turned a 0 into 0.0000001. A card without cost is left as it is,
    // which also avoids dividing by zero.
    if (yz > 0.00001) {
        if (jczl < 0.00001) jczl = jcz / yz;
        if (jcz < 0.00001) jcz = yz * jczl;
    }
    card.Number("jcz", jcz).Number("jczl", jczl);
    // The difference is taken from the unrounded legacy values and nudged once; subtracting two
    // nudged amounts would cancel the added fraction.
    card.Number("jz", NudgeAmount(row.AsFloat("yz0") - row.AsFloat("ljzj")));
    card.Number("yjql", NudgeAmount(row.AsFloat("yjql")));
    card.Number("cgzz", NudgeAmount(row.AsFloat("cgzz")));
    card.Number("ljzj", NudgeAmount(row.AsFloat("ljzj")));
    card.Text("gddw", row.AsString("gddw")).Text("ksrq", DateToYmdText(row.AsDate("ksrq")));
    // Years and months are joined into months, so 5 years and 6 months give 66. Both yynx and yyyf
    // receive this total.
    const int months = static_cast<int>(row.AsFloat("yynx")) * 12 + static_cast<int>(row.AsFloat("yyyf"));
    card.Number("yynx", months).Number("yjnx", static_cast<int>(row.AsFloat("yjnx")));
    card.Number("zjff", MapDepreciationMethod(method)).Text("zjly", row.AsString("zjly"));
    card.Number("yyyf", months);
    const std::string department = row.AsString("bmdm");
    const std::string departmentName = Find(lookups.departments, department);
    card.Text("bmdm", department).Text("bmmc", departmentName);
    card.Text("sybmdm", department).Text("sybm", departmentName);
    // Every card is stored as in use; no legacy column is read for the state.
    card.Text("zkdm", "1001").Text("zkmc", "在用");
    card.Text("lrr", row.AsString("jkr")).Text("lrrq", DateToYmdText(row.AsDate("jkrq")));
    card.Text("bzpz", "1").Text("shr", "").Text("ysh", "1");
    // A code that yields no category is reported to the user, and the card is still returned with
    // lbdm empty.
    const std::string category = ParentCategoryCode(code, state.unit.ownScheme);
    if (category.empty())
        run.Prompts().ShowFailure("固定资产：" + code + "与卡片编码分级不符，请检查");
    card.Text("lbdm", category).Text("yzx", "0").Text("lbmc", Find(lookups.categories, category));
    return card;
}

// Spreads the twelve months of a record over one row: depreciation, rate and department name for
// each. The year comes from the file name, not from the record.
TTargetRow Allocation(const bde::DbfRecord& row, const std::string& year,
                      const TCardLookups& lookups) {
    const bool workload = static_cast<int>(row.AsFloat("zjff")) == 2;
    TTargetRow allocation("FA_Zjfp");
    allocation.Text("gsdm", " ").Text("gddm", row.AsString("gddm")).Text("kjnd", year);
    for (int month = 1; month <= 12; ++month) {
        const std::string m = std::to_string(month);
        allocation.Number(MonthColumn("zj", month), NudgeAmount(row.AsFloat("zj" + m)));
        const double rate = row.AsFloat("yzjl" + m);
        // A workload rate is an amount per unit and stays as it is; other rates are percentages,
        // so 0.8 becomes 0.008.
        allocation.Number(MonthColumn("zjl", month), workload ? rate : rate / 100);
        allocation.Text(MonthColumn("bmmc", month),
                        Find(lookups.departments, row.AsString("bmdm" + m)));
    }
    return allocation;
}

// Whether a card file lies in the legacy folder itself under the latest year's name.
bool IsLatest(const std::string& path, const std::string& folder, const std::string& year) {
    // Compares the folders themselves, not their spelling. The error code keeps a path that cannot
    // be examined from throwing; the answer is then false.
    std::error_code error;
    return fs::equivalent(fs::path(path).parent_path(), fs::path(folder), error) &&
           base::SameText(fs::path(path).filename().string(), "f_kp" + year + ".dbf");
}

}  // namespace

// Opens every domestic-currency file even in a checking run, but reads lookups and stores rows
// only in a real one.
void ImportFaCards(TImportRun& run, TFaState& state) {
    run.Begin("开始升级卡片及折旧分配表数据");
    std::vector<std::string> found = run.Find("F_Kp????.dbf");
    if (found.empty())
        run.Missing("找不到卡片数据库", "找不到卡片数据库(f_Kp????.dbf)\r\r继续吗?");
    // Years are compared as text, which gives the right order because only names with exactly four
    // digits get this far.
    std::string latest;
    for (const std::string& path : found) {
        const std::string year = TImportRun::NameYear(path, 5);
        if (IsForeignCurrencyCardFile(path) || year.size() != 4 ||
            year.find_first_not_of("0123456789") != std::string::npos)
            continue;
        if (year > latest) latest = year;
    }
    TCardLookups lookups;
    if (!run.Checking()) {
        lookups.departments = Lookup(run, "select bmdm, bmmc from PubBmxx where gsdm = ' '");
        // Sorted by year and with the first value kept, this gives each asset the unit of its
        // earliest year.
        lookups.workloadUnits = Lookup(run, "select gddm, gzdw from FA_Gzl order by kjnd");
        lookups.categories = Lookup(run, "select lbdm, lbmc from FA_Gdlb where gsdm = ' '");
    }
    const std::string folder = base::paths::MapWindowsPath(run.LegacyFolder());
    int cardNumber = 0;
    bool first = true;
    for (const std::string& path : found) {
        if (IsForeignCurrencyCardFile(path)) continue;
        std::unique_ptr<TLegacyRows> rows = run.Open(path);
        if (run.Checking()) continue;
        // The question goes with the first card file taken, a foreign-currency one never
        // being read.
        if (first) run.ExistingData({"FA_Kp", "FA_Zjfp"}, true);
        first = false;
        const std::string year = TImportRun::NameYear(path, 5);
        const bool cards = !latest.empty() && IsLatest(path, folder, latest);
        // Brings the rows of one asset together, so remembering the previous code is enough to
        // find repeats.
        rows->SortBy({"gddm"});
        run.ImportFile(*rows, [&](TLegacyRows& file) {
            std::string previous;
            for (std::size_t i = 0; i < file.Count(); ++i) {
                const bde::DbfRecord& row = file.Row(i);
                run.AtRow(file, i);
                const std::string code = row.AsString("gddm");
                // A row with gdmx 0 is skipped before its code is remembered, so the next row of
                // the same asset can still be taken.
                if (row.AsString("gdmx") == "0" || code == previous) continue;
                previous = code;
                if (cards) run.Store(Card(row, ++cardNumber, state, lookups, run), FaFailureText);
                run.Store(Allocation(row, year, lookups), FaFailureText);
                run.Stored();
            }
        });
    }
    run.End("卡片数据及折旧分配表升级完毕");
}

}  // namespace setkeeper::legacyimport
