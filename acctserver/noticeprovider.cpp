/*
 * Splits the requests of one provider by their text: what IsServerNotice recognises is parsed and
 * posted to the shared notice queue, the rest goes on to the base class. A '+' notice arrives with
 * a log number as its operation, which is swapped for the logged text before posting.
 */
#include "acctserver/noticeprovider.h"

#include <charconv>

#include "acctserver/servernotices.h"
#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"

namespace acctserver {

namespace {

std::int64_t LogNumber(const std::string& text) {
    const std::string digits(base::Trim(text));
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The whole trimmed text must be one number: "12a" stops at the "a" and is refused, as is a
    // value beyond 64 bits.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        throw base::EDatabaseError("'" + text + "' is not a valid integer value");
    return number;
}

}  // namespace

data::Variant TNoticeTreeSelectProvider::DataRequest(const data::Variant& input) {
    const std::string text = input.AsString();
    if (!IsServerNotice(text)) return TSetSqlProvider::DataRequest(input);
    TServerNotice notice = ParseServerNotice(text);
    if (notice.Kind == '+') {
        sqlserver::BatchResult result = database_.Execute(
            "select cznr from gl_czrz where station = " + bde::QuotedStr(notice.Station) +
            " and no = " + std::to_string(LogNumber(notice.Operation)));
        // Cleared first, so that a missing row or a null cznr leaves no log number behind as the
        // text.
        notice.Operation.clear();
        if (const sqlserver::ResultSet* rows = result.FirstResultSet(); rows && !rows->rows.empty())
            if (const auto* cznr = std::get_if<std::string>(&rows->rows[0].at(0)))
                notice.Operation = *cznr;
    }
    ServerNotices().Post(std::move(notice));
    return {};
}

}  // namespace acctserver
