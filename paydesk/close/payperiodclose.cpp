/*
 * Carries out the close of a pay run, its undo and the group forms of both as SQL against the
 * payroll tables. The checks read the allocation table and return a warning text, empty when there
 * is nothing to say. The writing routines first read what they need, then build a list of
 * statements and run it in one transaction, so a failure leaves the tables unchanged. They return
 * an outcome holding the date, year and run the session should move to, or its old values on
 * failure. GZ_Month links close and undo: its latest row stands for the open run, the one before
 * it for the run an undo reopens.
 */
#include "paydesk/close/payperiodclose.h"

#include <algorithm>

#include "paydesk/reports/payruns.h"
#include "paydesk/wages/wagedatareader.h"
#include "platform/base/datetime.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"

namespace paydesk::payclose {

namespace {

constexpr const char* DatabaseTrouble =
    "操作数据库出错！可能是因为汇总数据项目太多引起的，请尝试只选择必要的项目进行汇总.";
constexpr const char* NotVouchered = "本次发放工资的费用分摊没有编制凭证,建议您取消结账。";
constexpr const char* CloseFailed = "本次结账失败，请仔细检查工资项定义是否正确!";
// Shown to the user and also raised as an error inside the close's transaction, where
// CreateNextPayRun looks for this same text in the failure. Both uses have to share the constant.
constexpr const char* AlreadyClosed = "本次工资已经结账，不能重复结账。";
constexpr const char* NeverClosed = "本系统未进行过结帐,不能进行反结帐！ ！";
constexpr const char* UndoFailed = "反结帐失败！";
constexpr const char* GroupFailed = "更新月份信息表出现异常，结帐失败。";

std::string Q(const std::string& text) { return base::QuotedStr(text); }

// " where gsdm=... and lbdm=..." of the session's company and category.
std::string OwnRows(const TCloseSession& s) {
    return " where gsdm=" + Q(s.gsdm) + " and lbdm=" + Q(s.lbdm);
}

// Turns row filters into further conditions behind an existing where clause. A blank fragment adds
// nothing, so it sets no limit.
std::string Rights(std::initializer_list<const std::string*> fragments) {
    std::string text;
    for (const std::string* f : fragments)
        if (!base::Trim(*f).empty()) text += " and " + *f;
    return text;
}

// The category's latest month row: the one of the open run.
std::string LatestMonthRow(const TCloseSession& s) {
    // The inner select repeats company and category; without them a later date in another category
    // would leave no row matching here. Rows sharing the highest date all match, so callers add
    // the run number. The text ends inside the where clause, which lets them append it with "and".
    return OwnRows(s) + " and jzdate=(select max(jzdate) from GZ_Month" + OwnRows(s) + ")";
}

// Runs the statements in one transaction on the module's session, one request each, so that
// a server gone in the middle leaves the tables as they were. Empty, or the server's message
// with nothing kept.
std::string RunInTransaction(wages::IPayrollDatabase& db, const std::vector<std::string>& statements,
                             const std::function<void(std::size_t)>& done = {}) {
    try {
        db.Execute("begin transaction");
        for (std::size_t i = 0; i < statements.size(); ++i) {
            db.Execute(statements[i]);
            if (done) done(i);
        }
        db.Execute("commit transaction");
    } catch (const base::Exception& failure) {
        try {
            // The server may have ended the transaction itself when the statement failed, and a
            // rollback without an open one would be an error of its own. If the connection is gone
            // this request fails too, and the first failure is still the one reported.
            db.Execute("if @@trancount > 0 rollback transaction");
        } catch (const base::Exception&) {
        }
        return failure.Message().empty() ? std::string("?") : failure.Message();
    }
    return {};
}

// Reads a single number such as a count; no row, no column or a null all give 0.
int FirstInt(wages::IPayrollDatabase& db, const std::string& sql) {
    data::DataPacket rows = db.Select(sql);
    if (rows.Rows.empty() || rows.Fields.empty()) return 0;
    const data::Variant& v = rows.Rows[0].Values[0];
    return v.IsNull() ? 0 : static_cast<int>(v.AsInt64());
}

// Goes through a real date, so month and year ends carry over: "20240131" gives "20240201" and
// "20241231" gives "20250101".
std::string NextDay(const std::string& ymd) { return base::DateToYmd(base::YmdToDate(ymd) + 1); }

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

struct TMonthRow {
    std::string jzdate;
    int jzcs = 0;
};

// Index 0 is the row of the open run and index 1 the one before it, an order that RunIsLatest and
// UndoPeriodClose rely on. The run number decides between rows of the same date.
std::vector<TMonthRow> MonthRowsLatestFirst(wages::IPayrollDatabase& db, const TCloseSession& s) {
    data::DataPacket rows = db.Select("select jzdate, jzcs from GZ_Month" + OwnRows(s) +
                                      " order by jzdate desc, jzcs desc");
    std::vector<TMonthRow> months;
    for (std::size_t i = 0; i < rows.Rows.size(); ++i)
        months.push_back({wages::PacketText(rows, i, "jzdate"),
                          static_cast<int>(wages::PacketValue(rows, i, "jzcs").AsInt64())});
    return months;
}

// The session's run is the category's latest month row: no close came after it.
bool RunIsLatest(wages::IPayrollDatabase& db, const TCloseSession& s) {
    std::vector<TMonthRow> months = MonthRowsLatestFirst(db, s);
    // A category without month rows counts as not latest, so a close on it is refused as well.
    return !months.empty() && months.front().jzcs == s.jzcs;
}

// Takes each category of the company that has a month row, whatever category the session is in and
// without its row rights.
std::vector<std::string> Categories(wages::IPayrollDatabase& db, const TCloseSession& s) {
    data::DataPacket rows =
        db.Select("select distinct lbdm from GZ_Month where gsdm=" + Q(s.gsdm) + " order by lbdm");
    std::vector<std::string> categories;
    for (std::size_t i = 0; i < rows.Rows.size(); ++i)
        categories.push_back(wages::PacketText(rows, i, "lbdm"));
    return categories;
}

}  // namespace

int QueryMaxPayRun(wages::IPayrollDatabase& db, const TCloseSession& s, const std::string& year) {
    return reports::QueryMaxPayRun(db, s.gsdm, s.lbdm, year);
}

// Compares the departments paid in the year's highest run, as far as the operator may see them,
// with the allocation rows. The first department in code order that does not pass is named in the
// warning; later ones are not looked at.
std::string CheckAllocatedDepartments(wages::IPayrollDatabase& db, const TCloseSession& s) {
    data::DataPacket departments;
    data::DataPacket allocation;
    try {
        const int run = QueryMaxPayRun(db, s, s.ywrq.substr(0, 4));
        departments = db.Select(
            "select distinct bmdm, bmmc from GZ_GZ" + OwnRows(s) + " and ffnd=" +
            Q(s.ywrq.substr(0, 4)) + " and ffcs=" + std::to_string(run) +
            Rights({&s.departmentRights, &s.typeRights, &s.employeeRights}) + " order by bmdm");
        allocation = db.Select("select distinct bmdm, yft, tqe from GZ_Gzft" + OwnRows(s) +
                               Rights({&s.departmentRights}));
    } catch (const base::Exception&) {
        return DatabaseTrouble;
    }
    for (std::size_t d = 0; d < departments.Rows.size(); ++d) {
        const std::string code(base::Trim(wages::PacketText(departments, d, "bmdm")));
        bool passes = false;
        for (std::size_t a = 0; a < allocation.Rows.size(); ++a) {
            if (std::string(base::Trim(wages::PacketText(allocation, a, "bmdm"))) != code) continue;
            const std::string yft = wages::PacketText(allocation, a, "yft");
            const data::Variant tqe = wages::PacketValue(allocation, a, "tqe");
            const double amount = tqe.IsNull() ? 0 : tqe.AsFloat();
            // Passes when yft is "1", or when it is "0" with practically no amount: 0.00005
            // passes, 12.50 does not. A null amount counts as 0. A department with no allocation
            // row keeps passes at false and is reported.
            passes = yft == "1" || (yft == "0" && amount < 0.0001);
            break;
        }
        if (!passes)
            return "\"" + std::string(base::Trim(wages::PacketText(departments, d, "bmmc"))) +
                   "\" 没有参加本次发放工资的费用分摊,建议您取消结账。";
    }
    return {};
}

// Two questions in turn. A row with ybpz '0' and an amount above 0.001 warns at once. Otherwise at
// least one row must have ybpz '1', so a category whose rows are all '0' with amount 0, or which
// has no rows, gets the same warning from the second query.
std::string CheckAllocationVouchers(wages::IPayrollDatabase& db, const TCloseSession& s) {
    try {
        if (FirstInt(db, "select count(*) from GZ_Gzft" + OwnRows(s) +
                             " and ybpz='0' and tqe>0.001") > 0)
            return NotVouchered;
    } catch (const base::Exception&) {
        return DatabaseTrouble;
    }
    try {
        if (FirstInt(db, "select count(*) from GZ_Gzft" + OwnRows(s) + " and ybpz='1'") == 0)
            return NotVouchered;
    } catch (const base::Exception&) {
        return DatabaseTrouble;
    }
    return {};
}

// The items marked jcx='1' are the wage columns copied into the next run. Their order by gzdm
// becomes the column order of the insert.
std::vector<std::string> LoadInheritedItems(wages::IPayrollDatabase& db, const TCloseSession& s) {
    data::DataPacket rows = db.Select("select FieldName from GZ_Ysgzx" + OwnRows(s) +
                                      " and jcx='1' order by gzdm");
    std::vector<std::string> fields;
    for (std::size_t i = 0; i < rows.Rows.size(); ++i)
        fields.emplace_back(base::Trim(wages::PacketText(rows, i, "FieldName")));
    return fields;
}

// Returns the first day of the next run and, if asked, the date the close is stamped with.
// "20241215" with yearEnd gives "20250101" and close date "20241231"; without it, "20241216" and
// "20241215". The flag has no effect outside December. "20241231" reaches "20250101" either way,
// so a new year can open without the flag.
std::string DateAfterClose(const std::string& ywrq, bool yearEnd, std::string* closeDate) {
    const std::string year = ywrq.substr(0, 4);
    if (yearEnd && ywrq.substr(4, 2) == "12") {
        if (closeDate) *closeDate = year + "1231";
        return std::to_string(std::stoi(year) + 1) + "0101";
    }
    if (closeDate) *closeDate = ywrq;
    return NextDay(ywrq);
}

// Reads and checks first, then writes the whole close in one transaction. The order of the
// statements matters, as later ones see the rows of earlier ones. progress gets 10 after reading,
// up to 95 while writing and 100 after the commit.
TCloseOutcome CreateNextPayRun(wages::IPayrollDatabase& db, const TCloseSession& s, bool yearEnd,
                               const std::function<void(int)>& progress) {
    const auto report = [&](int value) {
        if (progress) progress(value);
    };
    // Starts out as a failure carrying the session's own values, so an early return changes
    // nothing for the caller.
    TCloseOutcome outcome{false, CloseFailed, s.ywrq, s.ffnd, s.jzcs};
    const std::string year = s.ywrq.substr(0, 4);
    std::string closeDate;
    const std::string newDate = DateAfterClose(s.ywrq, yearEnd, &closeDate);
    const std::string newYear = newDate.substr(0, 4);
    // A close that opens the first of January opens run 1 of the new year everywhere: in the
    // wage rows, the month row and the session alike.
    const bool opensYear = newDate.substr(4) == "0101";
    std::vector<std::string> fields;
    std::vector<std::string> columns;
    int run = 0;
    try {
        // Catches a run closed earlier before anything is built. The same test heads the
        // transaction, because another station may close between this read and the write.
        if (!RunIsLatest(db, s)) return {false, AlreadyClosed, s.ywrq, s.ffnd, s.jzcs};
        run = QueryMaxPayRun(db, s, year);
        fields = LoadInheritedItems(db, s);
        // The condition is never true, so no rows come back, just the column list. It is kept in
        // lower case to compare with item names.
        for (const data::PacketField& f : db.Select("select * from GZ_GZ where 1=0").Fields)
            columns.push_back(Lower(f.Name));
    } catch (const base::Exception&) {
        return outcome;
    }
    report(10);
    // Two counters that move together but come from different places: the wage rows count on from
    // the highest run in GZ_GZ, the month row from the session's run. Both restart at 1 when the
    // close opens a year.
    const int nextRun = opensYear ? 1 : run + 1;
    const int nextMonthRun = opensYear ? 1 : s.jzcs + 1;

    std::vector<std::string> statements;
    // Taken again inside the transaction: two stations closing the same run at once.
    statements.push_back("if not exists (select * from GZ_Month" + LatestMonthRow(s) +
                         " and jzcs=" + std::to_string(s.jzcs) + ") raiserror(" +
                         Q(AlreadyClosed) + ", 16, 1)");
    // Without inherited items no wage rows are created, yet the month row, date and run still move
    // on.
    if (!fields.empty()) {
        const bool carriesChange = std::any_of(fields.begin(), fields.end(), [](const std::string& f) {
            return base::UpperCase(f) == "BYKL";
        });
        std::string insert = "insert into GZ_GZ (gsdm,lbdm,lbmc,ffnd";
        std::string select = " select gsdm,lbdm,lbmc," + Q(newYear);
        std::vector<std::string> names;
        for (const std::string& f : fields) {
            const std::string name = Lower(f);
            // Item names go into the statement as bare column names, so each must have the form of
            // one and exist in GZ_GZ. A single name that fails ends the close with CloseFailed
            // before anything is written.
            if (!wages::IsColumnName(f) ||
                std::find(columns.begin(), columns.end(), name) == columns.end())
                return outcome;
            // The four key columns already stand in the fixed part of the insert, and an item may
            // be listed twice. A column named twice would make the server refuse the statement.
            if (name == "gsdm" || name == "lbdm" || name == "lbmc" || name == "ffnd" ||
                std::find(names.begin(), names.end(), name) != names.end())
                continue;
            names.push_back(name);
        }
        // Run and date always get new values, so they are added even when they are not among the
        // inherited items.
        for (const char* key : {"ffcs", "ffdate"})
            if (std::find(names.begin(), names.end(), key) == names.end()) names.push_back(key);
        // Inheriting bykl brings sycl along where the table has it, since the old bykl has to land
        // there.
        if (carriesChange && std::find(names.begin(), names.end(), "sycl") == names.end() &&
            std::find(columns.begin(), columns.end(), "sycl") != columns.end())
            names.push_back("sycl");
        // Both lists grow by one entry per name, which keeps column and value in step. With bykl
        // inherited, a row of run 5 holding bykl 0.37 becomes a row of run 6 with sycl 0.37 and
        // bykl 0.
        for (const std::string& name : names) {
            insert += "," + name;
            if (name == "ffcs")
                select += "," + std::to_string(nextRun);
            else if (name == "ffdate")
                select += "," + Q(newDate);
            else if (carriesChange && name == "sycl")
                select += ",bykl";  // the change kept back is carried into the new run
            else if (carriesChange && name == "bykl")
                select += ",0";
            else
                select += "," + name;
        }
        // Copies the rows of the run being closed, and only for employees still present in
        // GZ_Zyxx; someone removed there gets no row in the new run.
        statements.push_back(insert + ")" + select + " from GZ_GZ" + OwnRows(s) +
                             " and ffnd=" + Q(year) + " and ffcs=" + std::to_string(run) +
                             " and zydm in (select zydm from GZ_Zyxx" + OwnRows(s) + ")");
    }
    // The new month row is a copy of the latest one with the close date and next run number; the
    // remaining flags carry over. Being the latest from now on, it stands for the open run.
    statements.push_back(
        "insert into GZ_Month (gsdm,lbdm,jzdate,jzcs,jzbz,klbz,ykl,klsz,yhdf,ksbz,pzbz) "
        "select gsdm,lbdm," + Q(closeDate) + "," + std::to_string(nextMonthRun) +
        ",jzbz,klbz,ykl,klsz,yhdf,ksbz,pzbz from GZ_Month" + LatestMonthRow(s) +
        " and jzcs=" + std::to_string(s.jzcs));
    // Raises gl once per opened year for the category's employees; an undo that crosses back over
    // the year takes it off again.
    if (opensYear) statements.push_back("update GZ_Zyxx set gl=gl+1" + OwnRows(s));
    // Clears the allocation marks and amounts, so the checks of the next close begin with nothing
    // allocated.
    statements.push_back("update GZ_Gzft set yft='0',ybpz='0',tqe=0" + OwnRows(s));
    // Has to follow the insert into GZ_GZ: the inner select also sees the rows just created, so an
    // employee reaching run 2 with this close is included.
    statements.push_back("update PubZyxx set syzt='1' where gsdm=" + Q(s.gsdm) +
                         " and syzt='0' and zydm in (select zydm from GZ_GZ" + OwnRows(s) +
                         " and ffcs>=2)");
    const std::size_t count = statements.size();
    const std::string failure = RunInTransaction(db, statements, [&](std::size_t done) {
        // done counts from 0. With five statements the first gives 10 + 85*1/5 = 27 and the last
        // 95; 100 waits for the commit.
        report(10 + static_cast<int>(85 * (done + 1) / count));
    });
    if (!failure.empty()) {
        // The server may wrap the raised text in words of its own, so it is searched for rather
        // than compared.
        if (failure.find(AlreadyClosed) != std::string::npos) outcome.message = AlreadyClosed;
        return outcome;
    }
    report(100);
    // The pay year changes only when a year opens. The run equals the number written to the new
    // month row, which the next close compares with the session's.
    return {true, "", newDate, opensYear ? newYear : s.ffnd, opensYear ? 1 : s.jzcs + 1};
}

// Stamps the business date on the highest run of each category, all in one transaction, and moves
// the session's date on. No rows are added and the run stays as it is.
TCloseOutcome CloseGroupMonths(wages::IPayrollDatabase& db, const TCloseSession& s, bool yearEnd) {
    TCloseOutcome outcome{false, "", s.ywrq, s.ffnd, s.jzcs};
    std::vector<std::string> categories;
    try {
        categories = Categories(db, s);
    } catch (const base::Exception&) {
        return outcome;  // nothing read: nothing to tell
    }
    std::vector<std::string> statements;
    for (const std::string& lbdm : categories) {
        const std::string own = " where gsdm=" + Q(s.gsdm) + " and lbdm=" + Q(lbdm);
        statements.push_back("update GZ_Month set jzdate=" + Q(s.ywrq) + own +
                             " and jzcs=(select max(jzcs) from GZ_Month" + own + ")");
    }
    if (!RunInTransaction(db, statements).empty()) {
        outcome.message = GroupFailed;
        return outcome;
    }
    const std::string newDate = DateAfterClose(s.ywrq, yearEnd);
    return {true, "", newDate, s.ffnd, s.jzcs};
}

// Removes the open run's wage and month rows and works out where the session goes back to. With
// month rows dated "20240229" and "20240131" the first is deleted and the new date is "20240201".
TCloseOutcome UndoPeriodClose(wages::IPayrollDatabase& db, const TCloseSession& s) {
    TCloseOutcome outcome{false, "", s.ywrq, s.ffnd, s.jzcs};
    std::vector<TMonthRow> months;
    const std::string year = s.ywrq.substr(0, 4);
    int highest = 0;
    int previous = 0;
    try {
        months = MonthRowsLatestFirst(db, s);
        // One row is the start of the payroll and no close, so an undo needs at least two.
        if (months.size() < 2) {
            outcome.message = NeverClosed;
            return outcome;
        }
        highest = QueryMaxPayRun(db, s, year);
        // The open run is the first of its year, so the undo leads into the year before, and that
        // year's highest run becomes the session's, at least 1. With run 1 of 2025 open and 12
        // runs in 2024 the session returns to run 12. Otherwise it steps down by one.
        if (highest - 1 < 1)
            previous = std::max(1, QueryMaxPayRun(db, s, std::to_string(std::stoi(year) - 1)));
    } catch (const base::Exception&) {
        return outcome;  // the close date could not be read: the undo ends silently
    }
    if (months.front().jzcs != s.jzcs) {
        // Another station has closed or undone since this session read its run.
        outcome.message = UndoFailed;
        return outcome;
    }
    const bool crossesBack = highest - 1 < 1;
    // The run opened again starts the day after the close before it: the date its month row
    // keeps (the payroll start date on the category's first row).
    const std::string newDate = NextDay(months[1].jzdate);
    std::vector<std::string> statements = {
        "delete from GZ_GZ" + OwnRows(s) + " and ffcs>=" + std::to_string(highest) +
            " and ffnd=" + Q(year),
        "update GZ_Gzft set ybpz='0'" + OwnRows(s),
        "delete GZ_Month" + LatestMonthRow(s) + " and jzcs=" + std::to_string(s.jzcs),
    };
    if (crossesBack) statements.push_back("update GZ_Zyxx set gl=gl-1" + OwnRows(s));
    statements.push_back("update PubZyxx set syzt='0' where gsdm=" + Q(s.gsdm) +
                         " and syzt='1' and zydm in (select zydm from GZ_GZ" + OwnRows(s) +
                         " and ffcs<2)");
    if (!RunInTransaction(db, statements).empty()) {
        outcome.message = UndoFailed;
        return outcome;
    }
    // The pay year follows the reopened date, so crossing back over the new year changes it as
    // well.
    return {true, "", newDate, newDate.substr(0, 4), crossesBack ? previous : s.jzcs - 1};
}

// Builds one delete per category and runs them in a single transaction, so either all of them take
// effect or none does. Categories that cannot be read end it with an empty message, which the
// dialog does not show.
TCloseOutcome UndoGroupClose(wages::IPayrollDatabase& db, const TCloseSession& s) {
    TCloseOutcome outcome{false, "", s.ywrq, s.ffnd, s.jzcs};
    std::vector<std::string> categories;
    try {
        categories = Categories(db, s);
    } catch (const base::Exception&) {
        return outcome;
    }
    std::vector<std::string> statements;
    for (const std::string& lbdm : categories) {
        const std::string own = " where gsdm=" + Q(s.gsdm) + " and lbdm=" + Q(lbdm);
        // A category's only row, the one that starts its payroll, is never removed.
        statements.push_back("delete GZ_Month" + own +
                             " and jzdate=(select max(jzdate) from GZ_Month" + own +
                             ") and (select count(*) from GZ_Month" + own + ")>1");
    }
    if (!RunInTransaction(db, statements).empty()) {
        outcome.message = GroupFailed;
        return outcome;
    }
    return {true, "", s.ywrq, s.ffnd, s.jzcs};
}

}  // namespace paydesk::payclose
