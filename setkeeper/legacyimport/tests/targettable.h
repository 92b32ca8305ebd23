/*
 * Helpers for checking what an import wrote: PointAtTestSet aims a connection at the temporary
 * account set, and TargetRows runs a query there and flattens each row to one string that a test
 * can compare with a literal.
 */
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "platform/base/strutils.h"
#include "platform/bde/database.h"
#include "setkeeper/legacyimport/targetrow.h"
#include "testsupport/accountset/tempaccountset.h"

namespace setkeeper::legacyimport {

// Points a connection at the test's account set, as sa.
inline void PointAtTestSet(bde::TDatabase& target) {
    target.SetDatabaseName("legacyimport");
    target.Params().Add("SERVER NAME=.");
    target.Params().Add(std::string("DATABASE NAME=") + testsupport::TempAccountSet::Database);
    target.Params().Add("USER NAME=sa");
    target.Params().Add(std::string("PASSWORD=") + testsupport::TempAccountSet::SaPassword);
}

// The rows of a query, each value trimmed and joined by "|"; reals without trailing zeros.
inline std::vector<std::string> TargetRows(bde::TDatabase& target, const std::string& query) {
    sqlserver::BatchResult result = target.ExecuteBatch(query);
    std::vector<std::string> rows;
    // Only the first result set is read; a batch without one gives an empty vector.
    if (const sqlserver::ResultSet* set = result.FirstResultSet())
        for (const auto& row : set->rows) {
            std::string text;
            for (std::size_t i = 0; i < row.size(); ++i) {
                // The separator is written before the value's type is looked at, so a value of
                // another type than the three below leaves an empty place and later columns keep
                // their position, as in "12||3.5".
                if (i) text += "|";
                if (auto* s = std::get_if<std::string>(&row[i]))
                    text += std::string(base::TrimBlanks(*s));
                else if (auto* n = std::get_if<std::int64_t>(&row[i]))
                    text += std::to_string(*n);
                else if (auto* d = std::get_if<double>(&row[i]))
                    text += NumberLiteral(std::round(*d * 1e6) / 1e6);
            }
            rows.push_back(text);
        }
    return rows;
}

}  // namespace setkeeper::legacyimport
