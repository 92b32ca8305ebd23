// The fixed-asset module's two editions: the set each one makes, its catalogue and its rows, as
// the files of tests/data record it. The foreign-investment edition's scripts are made from the
// standard ones by their differences; this holds what they make to the letter.

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "setkeeper/accountsets/fasetcreation.h"
#include "testsupport/accountset/tempaccountset.h"

namespace setkeeper {
namespace {

// The module's tables: its own and the report tables it fills.
const char* const ModuleTables =
    "(o.name LIKE 'FA[_]%' OR o.name IN ('RepColumns', 'Reports', 'UsersColumns', "
    "'UsersTables'))";

// The set's fixed-asset part as lines: each table's columns in order with type, width,
// precision, nullability and default; its indexes with their keys; then every row of each
// table and the module's functions and rights, sorted within their table.
std::vector<std::string> ModuleFingerprint(sqlserver::Session& session) {
    using testsupport::Rows;
    std::vector<std::string> lines = Rows(
        session,
        std::string("SELECT o.name, c.colid, c.name, t.name, c.length, c.xprec, c.xscale, "
                    "c.isnullable, ISNULL(d.text, '') FROM sysobjects o "
                    "JOIN syscolumns c ON c.id = o.id JOIN systypes t ON t.usertype = c.usertype "
                    "LEFT JOIN syscomments d ON d.id = c.cdefault WHERE o.type = 'U' AND ") +
            ModuleTables + " ORDER BY o.name, c.colid");
    std::vector<std::string> indexes =
        Rows(session, std::string("SELECT o.name, i.name, i.indid, i.status, k.keyno, c.name "
                                  "FROM sysindexes i JOIN sysobjects o ON o.id = i.id "
                                  "JOIN sysindexkeys k ON k.id = i.id AND k.indid = i.indid "
                                  "JOIN syscolumns c ON c.id = k.id AND c.colid = k.colid "
                                  "WHERE o.type = 'U' AND ") +
                          ModuleTables + " ORDER BY o.name, i.name, k.keyno");
    lines.insert(lines.end(), indexes.begin(), indexes.end());
    std::vector<std::string> tables =
        Rows(session, std::string("SELECT o.name FROM sysobjects o WHERE o.type = 'U' AND ") +
                          ModuleTables + " ORDER BY o.name");
    tables.push_back("GL_Gn WHERE GnID BETWEEN 1000 AND 1499");
    tables.push_back("GL_GnQx WHERE GnID BETWEEN 1000 AND 1499");
    for (const std::string& table : tables) {
        std::vector<std::string> rows = Rows(session, "SELECT * FROM " + table);
        std::sort(rows.begin(), rows.end());
        lines.push_back("rows of " + table + ": " + std::to_string(rows.size()));
        lines.insert(lines.end(), rows.begin(), rows.end());
    }
    return lines;
}

std::vector<std::string> Recorded(const std::string& file) {
    std::ifstream in(std::string(ACCOUNTSETS_TEST_DATA) + "/" + file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(FixedAssetEditions, EachMakesTheSetItsScriptsRecord) {
    struct Case {
        FixedAssetEdition edition;
        const char* recorded;
    } cases[] = {
        {FixedAssetEdition::Standard, "fa_standard_set.txt"},
        {FixedAssetEdition::ForeignInvestment, "fa_foreign_set.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recorded);
        testsupport::TempAccountSet set;
        auto session = set.Session();
        NewFixedAssetSet options;
        options.edition = c.edition;
        options.startDate = "20030301";
        options.categoryScheme = "2";
        ModuleCreationResult result = CreateFixedAssetSet(*session, options, {});
        ASSERT_TRUE(result.ok) << result.message;
        const std::vector<std::string> made = ModuleFingerprint(*session);
        const std::vector<std::string> recorded = Recorded(c.recorded);
        ASSERT_FALSE(recorded.empty());
        EXPECT_EQ(made.size(), recorded.size());
        for (std::size_t i = 0; i < std::min(made.size(), recorded.size()); ++i)
            ASSERT_EQ(made[i], recorded[i]) << "line " << i + 1;
    }
}

}  // namespace
}  // namespace setkeeper
