/*
 * Runs batches on a session and turns a failed result into base::EDatabaseError with the server's
 * words. QueryRows also flattens the typed values of a result set into texts, so callers can
 * compare and join them without knowing the column types.
 */
#include "setkeeper/accountsets/sqlrun.h"

#include <cstdio>

#include "platform/base/exceptions.h"

namespace setkeeper {

std::string ServerErrors(const sqlserver::BatchResult& result) {
    std::string text;
    for (const auto& item : result.items) {
        // Messages that are no errors are passed over, so notices of the server do not get into
        // the exception's text.
        if (item.kind != sqlserver::ResultItem::Kind::Message || !item.message.IsError()) continue;
        if (!text.empty()) text += '\n';
        text += item.message.text;
    }
    return text;
}

void RunBatch(sqlserver::Session& session, std::string_view batch) {
    sqlserver::BatchResult result = session.Execute(batch);
    if (result.Failed()) throw base::EDatabaseError(ServerErrors(result));
}

std::vector<std::vector<std::string>> QueryRows(sqlserver::Session& session,
                                                std::string_view query) {
    // A query that gives no rows, or no result set at all, returns an empty list, which callers
    // use as a test for existence.
    sqlserver::BatchResult result = session.Execute(query);
    if (result.Failed()) throw base::EDatabaseError(ServerErrors(result));
    std::vector<std::vector<std::string>> rows;
    for (const sqlserver::ResultSet* set : result.ResultSets()) {
        for (const auto& row : set->rows) {
            std::vector<std::string> texts;
            for (const auto& value : row) {
                if (const auto* s = std::get_if<std::string>(&value)) {
                    texts.push_back(*s);
                } else if (const auto* i = std::get_if<std::int64_t>(&value)) {
                    texts.push_back(std::to_string(*i));
                } else if (const auto* d = std::get_if<double>(&value)) {
                    char buffer[32];
                    // Fifteen significant digits hide the binary rounding: 0.1 + 0.2 reads "0.3".
                    // The longest such text, with sign and exponent, fits the 32 bytes.
                    std::snprintf(buffer, sizeof buffer, "%.15g", *d);
                    texts.emplace_back(buffer);
                } else {
                    texts.emplace_back();
                }
            }
            rows.push_back(std::move(texts));
        }
        // Leaves after the first result set; later ones are ignored.
        break;
    }
    return rows;
}

}  // namespace setkeeper
