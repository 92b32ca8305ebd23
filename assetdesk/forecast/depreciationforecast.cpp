/*
 * Forecasts a company's depreciation on a session copy of its cards. Run copies the cards into the
 * work table, reads them and the lookup tables into memory, lets TForecastMonths change the rows
 * month by month, and writes the figures back in batches. In between, the row vector is the state
 * that passes from month to month. The order is fixed: the work table must exist before
 * ReadWorkRows, and a step that fails shows a message and returns Failed before the next one
 * starts.
 */
#include "assetdesk/forecast/depreciationforecast.h"

#include "platform/base/exceptions.h"
#include "platform/base/formatting.h"
#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"

namespace assetdesk {

namespace {

// The columns of FA_KP the work table carries.
constexpr const char* WorkColumns =
    "gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjkmdm, yzx, ljgzl, gzzl, yz, yzjl, yzje, jcz, jz, "
    "jczl, yjql, cgzz, ljzj, ksrq, yynx, yjnx, zjff, zjly, hbdw, yyyf, bmdm, bmmc, sybmdm, sybm, "
    "jzmj, jzs, djgl, zzcj, ccrq, cpzh, xmmc, zkdm, zkmc, jsfs, zjfs, lrr, lrrq, bzpz, pzh, ysh, "
    "shr, zxr, zxrq";

// ReadWorkRows looks up its values by these names, so a field added there must be added here and
// to WorkColumns as well.
constexpr const char* ReadColumns =
    "gddm, gdmc, bmdm, bmmc, lbdm, zkdm, ksrq, lrrq, zxrq, jsfs, zjfs, ysh, zjff, yz, ljzj, jcz, "
    "jczl, yzjl, yzje, jz, gzzl, ljgzl, yjnx, yynx, yyyf";

// Number of update statements sent in one Execute: 1200 rows go out as 500, 500 and 200.
constexpr std::size_t WriteBatch = 500;

// Null becomes an empty string and padding is trimmed, so codes from different tables compare
// equal as set and map keys.
std::string Text(const TQueryRows& q, std::size_t r, const char* column) {
    const auto& v = q.Value(r, column);
    return v.IsNull() ? std::string() : std::string(base::Trim(v.AsString()));
}
double Number(const TQueryRows& q, std::size_t r, const char* column) {
    const auto& v = q.Value(r, column);
    return v.IsNull() ? 0 : v.AsFloat();
}
int Integer(const TQueryRows& q, std::size_t r, const char* column) {
    const auto& v = q.Value(r, column);
    return v.IsNull() ? 0 : v.AsInteger();
}

}  // namespace

TDepreciationForecast::TDepreciationForecast(TCardContext context, TDepreciationSettings settings,
                                             TForecastHooks hooks)
    : c_(std::move(context)), settings_(settings), hooks_(std::move(hooks)) {}

// Takes yyyymm from the front of the business date: 20241231 gives 202412 and so 202501.
std::string TDepreciationForecast::StartPeriod() const {
    return NextForecastMonth(c_.session.GszBusinessDate.substr(0, 6));
}

// A failed build ends the forecast: rows an earlier run left would be reported as this one's.
bool TDepreciationForecast::BuildWorkTable() {
    try {
        c_.db.Execute("drop table " + std::string(WorkTable));
    } catch (const base::Exception&) {
        // No earlier forecast in this session.
    }
    try {
        // Only cards with a blank jsfs are copied. The primary key makes the server refuse a
        // duplicate gddm, so an update in WriteBack, which names only gddm, meets one row at most.
        c_.db.Execute("select " + std::string(WorkColumns) + " into " + WorkTable +
                      " from FA_KP where " + c_.Company() +
                      " and (jsfs is null or ltrim(jsfs)='')\nalter table " + WorkTable +
                      " add primary key (gddm)");
    } catch (const base::Exception& e) {
        c_.Show(TCardMessage::Kind::Information, "建立预测表不成功!" + e.Message());
        return false;
    }
    return true;
}

TForecastTables TDepreciationForecast::ReadTables(const std::string& start) const {
    TForecastTables t;
    auto states = c_.db.Select("select gsdm, zkdm from FA_SYZK where jtzj='1'");
    for (std::size_t r = 0; r < states.rows.size(); ++r) {
        const std::string code = Text(states, r, "zkdm");
        // CountsMonth accepts a state with jtzj 1 whichever company defined it; Qualifies accepts
        // only the company's own states whose code begins with 1. An own code 11 lands in both
        // sets, 21 only in the wider one.
        t.anyDepreciatingStates.insert(code);
        if (Text(states, r, "gsdm") == base::Trim(c_.session.GszCompanyCode) &&
            code.rfind('1', 0) == 0)
            t.depreciatingStates.insert(code);
    }
    auto categories = c_.db.Select("select lbdm from FA_GDLB where jtss='1'");
    for (std::size_t r = 0; r < categories.rows.size(); ++r)
        t.depreciatingCategories.insert(Text(categories, r, "lbdm"));
    // The start month picks the column: 202503 reads gzl03 of kjnd 2025. This one month's workload
    // then serves all the forecast months.
    auto workload = c_.db.Select("select gddm, gzl" + start.substr(4, 2) + " as w from FA_GZL where " +
                                 c_.Company() + " and kjnd=" + bde::QuotedStr(start.substr(0, 4)));
    for (std::size_t r = 0; r < workload.rows.size(); ++r)
        t.startWorkload[Text(workload, r, "gddm")] = Number(workload, r, "w");
    auto methods = c_.db.Select("select zjffdm, yzjl, yzje from FA_ZJFF where " + c_.Company());
    for (std::size_t r = 0; r < methods.rows.size(); ++r)
        t.formulas[Integer(methods, r, "zjffdm")] = {Text(methods, r, "yzjl"),
                                                     Text(methods, r, "yzje")};
    return t;
}

// The order by gddm is also the order in which the cards are calculated. Run passes false, so
// unaudited cards are loaded too; Qualifies then keeps them from depreciating.
std::vector<TForecastRow> TDepreciationForecast::ReadWorkRows(bool auditedOnly) const {
    // Only the columns the forecast reads: the whole card rows of a large company would not
    // go through the link in one answer.
    auto q = c_.db.Select("select " + std::string(ReadColumns) + " from " + std::string(WorkTable) +
                          " where " + c_.Company() + (auditedOnly ? " and ysh='1'" : "") +
                          " order by gddm");
    std::vector<TForecastRow> rows(q.rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        TForecastRow& w = rows[r];
        w.gddm = Text(q, r, "gddm");
        w.gdmc = Text(q, r, "gdmc");
        w.bmdm = Text(q, r, "bmdm");
        w.bmmc = Text(q, r, "bmmc");
        w.lbdm = Text(q, r, "lbdm");
        w.zkdm = Text(q, r, "zkdm");
        w.ksrq = Text(q, r, "ksrq");
        w.lrrq = Text(q, r, "lrrq");
        w.zxrq = Text(q, r, "zxrq");
        w.jsfs = Text(q, r, "jsfs");
        w.zjfs = Text(q, r, "zjfs");
        w.ysh = Text(q, r, "ysh");
        w.zjff = Integer(q, r, "zjff");
        w.yz = Number(q, r, "yz");
        w.ljzj = Number(q, r, "ljzj");
        w.jcz = Number(q, r, "jcz");
        w.jczl = Number(q, r, "jczl");
        w.yzjl = Number(q, r, "yzjl");
        w.yzje = Number(q, r, "yzje");
        w.jz = Number(q, r, "jz");
        w.gzzl = Number(q, r, "gzzl");
        w.ljgzl = Number(q, r, "ljgzl");
        w.yjnx = Integer(q, r, "yjnx");
        w.yynx = Integer(q, r, "yynx");
        w.yyyf = Integer(q, r, "yyyf");
    }
    return rows;
}

// Writes the figures the months may change, for all rows, because yynx moves even for cards that
// got no depreciation.
void TDepreciationForecast::WriteBack(const std::vector<TForecastRow>& rows) {
    std::string batch;
    std::size_t n = 0;
    for (const auto& r : rows) {
        batch += "update " + std::string(WorkTable) + " set yzjl=" + base::FloatToStr(r.yzjl) +
                 ", yzje=" + base::FloatToStr(r.yzje) + ", ljzj=" + base::FloatToStr(r.ljzj) +
                 ", jz=" + base::FloatToStr(r.jz) + ", ljgzl=" + base::FloatToStr(r.ljgzl) +
                 ", yynx=" + std::to_string(r.yynx) + ", yyyf=" + std::to_string(r.yyyf) +
                 " where gddm=" + bde::QuotedStr(r.gddm) + "\n";
        // The increment comes first, so n already counts this row in both tests; the second test
        // sends the incomplete last batch. With no rows nothing is sent.
        if (++n % WriteBatch == 0 || n == rows.size()) {
            c_.db.Execute(batch);
            batch.clear();
        }
    }
}

TForecastOutcome TDepreciationForecast::Run(const std::string& start, const std::string& end) {
    // Reset first, so a run that fails early does not report the month count of an earlier one.
    monthsDone_ = 0;
    if (!BuildWorkTable()) return TForecastOutcome::Failed;
    std::vector<TForecastRow> rows;
    TForecastTables tables;
    try {
        rows = ReadWorkRows(false);
        tables = ReadTables(start);
    } catch (const base::Exception& e) {
        c_.Show(TCardMessage::Kind::Error, "打开数据库失败！" + e.Message());
        return TForecastOutcome::Failed;
    }
    TForecastMonths months(settings_, std::move(tables), hooks_);
    TForecastEnd ended;
    try {
        ended = months.Run(rows, start, end);
    } catch (const base::Exception& e) {
        // A formula the evaluator refuses ends the forecast without a report.
        c_.Show(TCardMessage::Kind::Error, e.Message());
        return TForecastOutcome::Failed;
    }
    monthsDone_ = months.MonthsDone();
    try {
        // A cancelled run is written back as well, which leaves the work table with what was
        // reached before the stop.
        WriteBack(rows);
    } catch (const base::Exception& e) {
        c_.Show(TCardMessage::Kind::Error, "保存折旧计算数据失败。" + e.Message());
        return TForecastOutcome::Failed;
    }
    return ended == TForecastEnd::Completed ? TForecastOutcome::Completed
                                            : TForecastOutcome::Cancelled;
}

}  // namespace assetdesk
