/*
 * Looks accounting periods up in PubKjqj, either by year and number or by a date that falls within
 * them. Each lookup runs one statement through the shared query data set, reads the first row and
 * closes it, so an answer the caller still holds open there is lost. GLPeriodOfDate builds the
 * period text that PeriodState takes apart again.
 */
#include "common/session/glperiods.h"

#include "common/session/datamodulepubvexo.h"
#include "platform/base/clock.h"
#include "platform/base/conversions.h"
#include "platform/base/datetime.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"

namespace common {

std::string PeriodBounds(const std::string& year, int number) {
    data::TClientDataSet& row = TDataModuleDataPubVexo::Instance().Query(
        "Select qsrq, jsrq from PubKjqj where (Kjnd = " + base::QuotedStr(year) +
        ") and  (Kjqjxh = " + std::to_string(number) + ")");
    // Start and end are joined without a separator, as in "1999080119990831"; callers cut them
    // apart by position.
    const std::string bounds =
        row.IsEmpty() ? std::string() : FieldText(row, "qsrq") + FieldText(row, "jsrq");
    row.Close();
    return bounds;
}

std::string GLPeriodOfDate(const std::string& date) {
    data::TClientDataSet& row = TDataModuleDataPubVexo::Instance().Query(
        "Select Kjnd, Kjqjxh from PubKjqj where (qsrq <= " + base::QuotedStr(date) +
        ") and  (jsrq >= " + base::QuotedStr(date) + ")");
    std::string period;
    if (!row.IsEmpty()) {
        // Pads the number to two digits: 8 becomes "08", while 12 becomes "012" and is cut back to
        // "12".
        const std::string number = "0" + FieldText(row, "Kjqjxh");
        period = FieldText(row, "Kjnd") + number.substr(number.size() - 2);
    }
    row.Close();
    return period;
}

int PeriodState(const std::string& period) {
    const std::string year = period.substr(0, 4);
    // "199908" gives number 8; a text shorter than six characters gives 0.
    const int number = base::StrToIntDef(period.size() >= 6 ? period.substr(4, 2) : "", 0);
    data::TClientDataSet& row = TDataModuleDataPubVexo::Instance().Query(
        "select jzbz, syzt from pubkjqj where (kjnd=" + base::QuotedStr(year) +
        ") and (kjqjxh=" + std::to_string(number) + ")");
    int state = -1;
    // A jzbz of "1" decides alone, whatever syzt holds. Otherwise a syzt that is blank or no
    // number counts as 0.
    if (!row.IsEmpty())
        state = base::Trim(FieldText(row, "jzbz")) == "1"
                    ? 10
                    : base::StrToIntDef(base::Trim(FieldText(row, "syzt")), 0);
    row.Close();
    return state;
}

std::string TodayText() {
    return base::DateToYmd(base::Date());
}

}  // namespace common
