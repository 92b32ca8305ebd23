/*
 * Takes a month-end close back, for one company or for a whole group. Undo runs the checks first:
 * the right to close, no vouchers in the open ledger period, and a business month later than the
 * starting month. A group set then only has its date moved; otherwise the stored procedure does
 * the work, the stored month is read back as proof, and the business date is set last. The
 * context's session supplies the month and receives the new date.
 */
#include "assetdesk/monthend/undoclose.h"

#include "assetdesk/cards/cardtexts.h"
#include "platform/base/exceptions.h"
#include "platform/base/formatting.h"
#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"
#include "platform/bde/valuetext.h"

namespace assetdesk {

using bde::QuotedStr;

// Starts at the period that holds the date and walks forward until one is open. With 2003/12
// closed and no period 13, it goes on to 2004/1 and returns "200401" if that is open.
std::string FindOpenPeriod(ICardDatabase& db, const std::string& date) {
    TQueryRows holding = db.Select("select kjnd, kjqjxh from PUBKJQJ where qsrq<=" +
                                   QuotedStr(date) + " and jsrq>=" + QuotedStr(date));
    if (holding.Empty()) return "0";
    int year = std::stoi(bde::DisplayText(holding.rows[0][0]));
    int period = static_cast<int>(holding.rows[0][1].AsFloat());
    auto exists = [&](int y, int n, bool open) {
        return !db.Select("select kjnd from PUBKJQJ where kjnd=" + QuotedStr(base::IntToStr(y)) +
                          " and kjqjxh=" + base::IntToStr(n) +
                          (open ? " and jzbz='0' and zzqmcl='0' and syzt in ('0','1')" : ""))
                    .Empty();
    };
    for (;;) {
        if (exists(year, period, true)) return base::IntToStr(year) + TwoDigitMonth(period);
        // The next number in the same year is tried before the new year, so years with more than
        // twelve periods are walked to their end.
        if (exists(year, period + 1, false)) {
            ++period;
        } else if (exists(year + 1, 1, false)) {
            ++year;
            period = 1;
        } else {
            return "0";
        }
    }
}

bool TUndoClose::Allowed() {
    if (!c_.options.mayClose) {
        c_.card.Show(TCardMessage::Kind::Information, "对不起,您没有期末结帐的权限。");
        return false;
    }
    return true;
}

bool TUndoClose::MonthVouchersExist() {
    try {
        std::string period(base::Trim(FindOpenPeriod(c_.db(), c_.session().GszBusinessDate)));
        return !c_.db()
                    .Select("select gsdm from GL_PZNR where " + c_.card.Company() +
                            " and pzly='FA' and kjqj=" + QuotedStr(period))
                    .Empty();
    } catch (const base::Exception&) {
        c_.card.Show(TCardMessage::Kind::Error, NoDatabaseText);
        return false;
    }
}

// Compares only year and month: a stored 20030425 matches "200304". A missing row counts as no
// match.
bool TUndoClose::StoredMonthIs(const std::string& month) {
    try {
        TQueryRows row = c_.db().Select("select rq from FA_RQ where " + c_.card.Company());
        return !row.Empty() && bde::DisplayText(row.rows[0][0]).substr(0, 6) == month;
    } catch (const base::Exception&) {
        c_.card.Show(TCardMessage::Kind::Error, "打开数据库失败！");
        return false;
    }
}

// From business month 200305 the date becomes 20030425. The session changes only after the update
// has succeeded, so a failed write leaves it on the old date. No message is shown here; that is
// left to the caller.
bool TUndoClose::StepBackBusinessDate(const std::string& gsdm) {
    std::string date = PreviousMonth(c_.session().BusinessMonth()) + "25";
    try {
        c_.db().Execute("update FA_RQ set rq=" + QuotedStr(date) + " where gsdm=" + QuotedStr(gsdm));
    } catch (const base::Exception&) {
        return false;
    }
    c_.card.session.GszBusinessDate = date;
    return true;
}

TUndoResult TUndoClose::Undo() {
    if (!Allowed()) return TUndoResult::Refused;
    if (MonthVouchersExist()) {
        c_.card.Show(TCardMessage::Kind::Error, "请先删除本月已作的凭证,再进行反结账操作");
        return TUndoResult::Refused;
    }
    const std::string month = c_.session().BusinessMonth();
    // Both sides are yyyymm texts of equal length, so comparing them as text follows the calendar.
    // With a start date of 20010101, month 200101 is refused and 200102 passes.
    if (month <= c_.session().FszStartDate.substr(0, 6)) {
        c_.card.Show(TCardMessage::Kind::Information,
                     "当前业务日期和帐套启用日期同年月，不能进行反结帐！");
        return TUndoResult::Refused;
    }
    if (c_.options.groupSet) {
        // Only the group's date moves back; it is said done only once it is written.
        if (!StepBackBusinessDate(" ")) {
            c_.card.Show(TCardMessage::Kind::Error, "后台数据库出错！");
            return TUndoResult::Failed;
        }
        c_.card.Show(TCardMessage::Kind::Information, "反结帐完成！");
        return TUndoResult::Done;
    }
    try {
        // The procedure is given the month being undone, not the one to return to.
        c_.procedures.Execute(UndoCloseProvider,
                              {{"@gsdm", c_.session().GszCompanyCode}, {"@sYM", month}});
    } catch (const base::Exception& failure) {
        // The procedure's own transaction is over; what it refused for is said.
        c_.card.Show(TCardMessage::Kind::Error, std::string("后台数据库出错！\r") + failure.what());
        return TUndoResult::Failed;
    }
    // This check must stand before StepBackBusinessDate, which writes FA_RQ itself and would make
    // the month match whatever the procedure had done.
    if (!StoredMonthIs(PreviousMonth(month))) {
        c_.card.Show(TCardMessage::Kind::Information, "反结帐未完成！,请与系统管理员联系");
        return TUndoResult::Failed;
    }
    // The stored month has already moved; this sets the day to 25 and brings the session's date
    // along.
    StepBackBusinessDate(c_.session().GszCompanyCode);
    c_.card.Show(TCardMessage::Kind::Information, "反结帐完成！");
    return TUndoResult::Done;
}

}  // namespace assetdesk
