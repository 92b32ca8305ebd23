/*
 * Recalculates an open pay run in memory and stores the result once. Calculate first checks for
 * empty numbers and for a missing taxable item, both before a row is touched, then copies the data
 * set into TWageRows, takes back earlier rounding, runs the formulas, sets the tax, rounds and
 * writes the rows back. The ykl flag in GZ_Month links one calculation to the next: Calculate and
 * UndoRounding set it after the rows are stored, and the next Calculate reads it to know whether
 * kept-back amounts must first return to the net pay.
 */
#include "paydesk/wages/payruncalculation.h"

#include <algorithm>
#include <map>

#include "paydesk/wages/incometax.h"
#include "paydesk/wages/netpayrounding.h"
#include "paydesk/wages/wagecalculation.h"
#include "paydesk/wages/wagedataset.h"
#include "paydesk/wages/wagedatareader.h"
#include "platform/base/strutils.h"

namespace paydesk::wages {

namespace {

using base::QuotedStr;

const char* const NoTaxItem =
    "没有指定计算个人所得税的工资项目，请先设置代扣个人所得税的工资项目。";

std::string EmptyValueMessage(const std::string& zydm) {
    return "您可能在修改某数值时未输入任何值，\r\n这有可能导致公式计算错误\r\n"
           "您可以试着检查一下职员代码为： " +
           zydm + " 的值。\r\n（建议您双击该职员以查看数据）";
}

bool NamesTaxItem(const std::vector<TWageItem>& items) {
    for (const TWageItem& item : items)
        if (item.gs.find("[个人所得税]") != std::string::npos) return true;
    return false;
}

}  // namespace

TPayRunCalculation::TPayRunCalculation(IPayrollDatabase& db, IWageLookups& lookups,
                                       TPayRunSettings settings)
    : db_(db), lookups_(lookups), settings_(std::move(settings)) {}

void TPayRunCalculation::SetRounded(const std::string& ykl) {
    const TWageSession& s = settings_.session;
    db_.Execute("update GZ_Month set ykl = " + QuotedStr(ykl) + " where gsdm = " +
                QuotedStr(s.gsdm) + " and lbdm = " + QuotedStr(s.lbdm) +
                " and jzcs = " + std::to_string(s.jzcs));
}

std::string TPayRunCalculation::UndoRounding(data::TClientDataSet& dataSet) {
    const TWageSession& s = settings_.session;
    TMonthFlags flags = LoadMonthFlags(db_, s.gsdm, s.lbdm, s.jzcs);
    // A run without rounding has nothing to undo, and the empty text reads as success.
    if (flags.klbz != "1") return {};
    TWageRows rows = ReadWageRows(dataSet);
    UndoNetPayRounding(rows);
    WriteWageRows(std::move(rows), dataSet);
    std::string error = ApplyWageChanges(dataSet, &db_);
    // The flag follows the rows: were it cleared after a refused apply, the next Calculate would
    // skip the undo while the stored rows still hold rounded pay.
    if (error.empty()) SetRounded("0");
    return error;
}

TPayRunOutcome TPayRunCalculation::Calculate(data::TClientDataSet& dataSet) {
    TPayRunOutcome outcome;
    const TWageSession& s = settings_.session;
    std::string empty = FindEmptyNumberInChanges(dataSet);
    if (!empty.empty()) {
        outcome.refused = true;
        outcome.message = EmptyValueMessage(empty);
        return outcome;
    }
    TWageCalcInput input;
    input.session = s;
    input.items = LoadWageItems(db_, s.gsdm, s.lbdm);
    input.visibleItems = settings_.itemRightsCondition.empty()
                             ? input.items
                             : LoadWageItems(db_, s.gsdm, s.lbdm, settings_.itemRightsCondition);
    TMonthFlags flags = LoadMonthFlags(db_, s.gsdm, s.lbdm, s.jzcs);
    bool withhold = flags.ksbz == "1" && dataSet.RecordCount() > 0;
    std::string taxColumn;
    // With several such items the last one wins. The name later goes unquoted into TaxStep's
    // select, so it must pass IsColumnName first.
    for (const TWageItem& item : input.items)
        if (item.sdsx == "1" && IsColumnName(item.fieldName)) taxColumn = item.fieldName;
    // Tax is reckoned on the stored rows after the formulas, so a run without its taxable
    // item would leave formulas stored and no tax: refuse before anything is written.
    if (withhold && !settings_.runsToTax.empty() && taxColumn.empty()) {
        outcome.refused = true;
        outcome.message = NoTaxItem;
        return outcome;
    }
    input.employees = LoadEmployeeRecords(db_, s.gsdm, s.lbdm);
    bool rounding = flags.klbz == "1";

    dataSet.DisableControls();
    TWageRows rows = ReadWageRows(dataSet);
    // Rounding adds bykl in again, so a remainder left over would count twice: with unit "J", no
    // sycl and a recalculated sfhj of 1234.56, an old bykl of 0.56 would give 1235 instead of
    // 1234.
    if (rounding && flags.ykl != "0") UndoNetPayRounding(rows);
    std::vector<std::string> errors = CalculateWages(rows, input, lookups_);
    if (withhold) {
        TaxStep(rows, taxColumn);
        // Items whose formula reads the tax were calculated with the old grsds, so the formulas
        // run again. The tax is not reckoned a second time, and the errors of both passes are
        // kept.
        if (NamesTaxItem(input.items)) {
            std::vector<std::string> more = CalculateWages(rows, input, lookups_);
            errors.insert(errors.end(), more.begin(), more.end());
        }
    }
    if (rounding) ApplyNetPayRounding(rows, flags.klsz);
    outcome.errors = std::move(errors);
    WriteWageRows(std::move(rows), dataSet);
    outcome.applyError = ApplyWageChanges(dataSet, &db_);
    if (outcome.applyError.empty() && rounding) SetRounded("1");
    dataSet.EnableControls();
    return outcome;
}

void TPayRunCalculation::TaxStep(TWageRows& rows, const std::string& taxColumn) {
    const TWageSession& s = settings_.session;
    int grsds = rows.ColumnIndex("grsds");
    int zydmColumn = rows.ColumnIndex("zydm");
    int taxable = rows.ColumnIndex(taxColumn);
    // Without either column the rows stay as they are; a missing taxable column only drops the
    // current run's amounts from the sums below.
    if (grsds < 0 || zydmColumn < 0) return;
    std::map<std::string, double> totals;
    std::map<std::string, std::string> methods;
    // The brackets are read at every tax step, so a change of the table counts at once.
    std::vector<TTaxBracket> brackets = LoadTaxBrackets(db_, s.gsdm);
    const std::vector<int>& runs = settings_.runsToTax;
    if (!runs.empty()) {
        // The other runs' amounts as stored, the current run's as just calculated: the same
        // sums as reading them back after storing the run, without storing it twice.
        std::string others;
        // With runs 1, 2 and 3 to tax and run 3 open, this gives "1, 2"; if stored amounts of 3000
        // and 2000 meet a fresh 1500, the employee's total is 6500.
        for (int run : runs)
            if (run != s.jzcs) others += (others.empty() ? "" : ", ") + std::to_string(run);
        if (!others.empty()) {
            data::DataPacket p = db_.Select(
                "select zydm, sum(" + taxColumn + ") total from GZ_GZ where gsdm = " +
                QuotedStr(s.gsdm) + " and lbdm = " + QuotedStr(s.lbdm) + " and ffnd = " +
                QuotedStr(s.ffnd) + " and ffcs in (" + others + ") group by zydm");
            for (std::size_t r = 0; r < p.Rows.size(); ++r) {
                data::Variant total = PacketValue(p, r, "total");
                // sum() is null when all of an employee's amounts are null. The trimmed code is
                // the key on both sides, or stored and current amounts could land in separate
                // totals.
                totals[PacketText(p, r, "zydm")] += total.IsNull() ? 0 : total.AsFloat();
            }
        }
        bool current = std::find(runs.begin(), runs.end(), s.jzcs) != runs.end();
        if (current && taxable >= 0)
            for (std::size_t row = 0; row < rows.Count(); ++row) {
                const data::Variant& value = rows.Value(row, taxable);
                totals[TrimRight(rows.Value(row, zydmColumn).AsString())] +=
                    value.IsNull() ? 0 : value.AsFloat();
            }
        for (const auto& [zydm, record] : LoadEmployeeRecords(db_, s.gsdm, s.lbdm))
            methods[zydm] = record.jsff;
    }
    std::vector<TWageItem> visible =
        settings_.itemRightsCondition.empty()
            ? LoadWageItems(db_, s.gsdm, s.lbdm)
            : LoadWageItems(db_, s.gsdm, s.lbdm, settings_.itemRightsCondition);
    int decimals = LookupItemDecimals(visible, "grsds");
    for (std::size_t row = 0; row < rows.Count(); ++row) {
        // The tax is written to every row, even with no runs to tax, so that 0 replaces a value
        // left from before.
        double tax = 0;
        if (!runs.empty()) {
            std::string zydm = TrimRight(rows.Value(row, zydmColumn).AsString());
            auto total = totals.find(zydm);
            auto method = methods.find(zydm);
            // An employee without amounts is taxed on 0, and one without a record is passed with a
            // null method.
            tax = ComputeEmployeeIncomeTax(brackets, total == totals.end() ? 0 : total->second,
                                           method == methods.end() ? nullptr : &method->second);
        }
        rows.SetValue(row, grsds, RoundTaxHalfUp(tax, decimals));
    }
}

}  // namespace paydesk::wages
