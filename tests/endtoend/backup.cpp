// The year's text backup made by setkeeper and restored into a new set.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/endtoend/scenario.h"

namespace endtoend {

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

constexpr const char* NewSetNumber = "0002";

// The table names a text backup holds: its table lines, 0x01 and the name.
std::vector<std::string> TablesOfBackup(const std::string& file,
                                        std::vector<std::string>& header) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> tables;
    std::string line;
    for (int n = 0; std::getline(in, line); ++n) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (n < 6) header.push_back(line);
        if (!line.empty() && line[0] == '\x01') tables.push_back(line.substr(1));
    }
    return tables;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

// Every row of every user table of a database, by table (lower-case name), each table's rows
// sorted, so that two databases compare as their tables' contents whatever order the rows
// were written in. One isql run: a select per table, each result ending in its row count.
std::map<std::string, std::vector<std::string>> BothCycles::AllTables(const std::string& database) {
    std::vector<std::string> tables =
        Rows(database, "select name from sysobjects where xtype = 'U' order by name");
    std::string batch;
    for (const std::string& table : tables) batch += "select * from [" + table + "]\n";
    const auto run = programs_.Sql("sa", SaPassword, database, batch);
    EXPECT_EQ(run.status, 0) << run.err;
    std::map<std::string, std::vector<std::string>> contents;
    std::istringstream out(run.out);
    std::string line;
    std::size_t at = 0;
    bool header = true;
    std::vector<std::string> rows;
    while (std::getline(out, line) && at < tables.size()) {
        if (header) {
            header = false;
            continue;
        }
        if (line.rfind("(", 0) == 0 && line.find("rows affected)") != std::string::npos) {
            std::sort(rows.begin(), rows.end());
            contents[Lower(tables[at++])] = std::move(rows);
            rows.clear();
            header = true;
            continue;
        }
        rows.push_back(line);
    }
    EXPECT_EQ(at, tables.size()) << "every table of " << database << " was read";
    return contents;
}

// setkeeper backs the year of set 0001 up as text for any set, makes a new set with the same
// modules, and restores the backup into it, the operators and their rights with it. Every
// table the backup holds (the code tables, the year's vouchers and balances) is then in the
// new set as in the old one, row for row; every other table of the new set (what a text
// backup does not carry: the fixed-asset and payroll books, the other years) is as the new
// set's creation left it.
void BothCycles::BackUpAndRestore(const std::string& year) {
    const std::string backup = programs_.Folder() + "/" + year + ".bak";
    const std::string place = "  select PageControl 备份与恢复\n"
                              "  set EditWorkFile " + programs_.Folder() + "/tavo.tmp\n"
                              "  set EditBackupFile " + backup + "\n"
                              "  click RadioButtonYear\n"
                              "  set SpinEditYear " + year + "\n";
    const std::string login = "form FormLogin\n"
                              "  set EditPassword " + std::string(SaPassword) + "\n"
                              "  click BitBtnOK\n";
    const auto made = programs_.Run(programs_.Setkeeper(),
                                    login + "idle\n"
                                            "  select ListViewZtxx *0001\n"
                                            "  click BitBtnSelect\n" + place +
                                        "  click CheckBoxAnySet\n"
                                        "  grab " + Shot("backup-tab") + "\n"
                                        "  click BitBtnBackup\n"
                                        "form FormBackup\n"
                                        "  click BitBtnStart\n"
                                        "  grab " + Shot("backup") + "\n"
                                        "  click BitBtnDone\n" +
                                        testsupport::NewSetSteps("恢复的账套", AdminPassword,
                                                                 NewSetNumber) +
                                        "idle\n  quit\n");
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_THAT(made.err, Not(HasSubstr("modal:")));
    EXPECT_THAT(made.err, HasSubstr("message: 工资账套建立完成。"));
    ASSERT_TRUE(std::filesystem::exists(backup));
    std::vector<std::string> header;
    const std::vector<std::string> carried = TablesOfBackup(backup, header);
    ASSERT_EQ(header.size(), 6u);
    EXPECT_EQ(header[3] + " " + header[5], "@0001 *zw0001")
        << "the header names no set and says where the backup came from";
    EXPECT_EQ(carried.size(), 53u) << "the code tables, the vouchers and the balances";
    const std::string database = Scalar(
        "TavoSys", "select rtrim(dbname) from TavoGL where rtrim(zth) = '" + std::string(NewSetNumber) + "'");
    ASSERT_FALSE(database.empty());
    ASSERT_NE(database, "zw0001");
    const auto made_ = AllTables(database);

    const auto restored = programs_.Run(programs_.Setkeeper(),
                                        login + "idle\n"
                                                "  select ListViewZtxx *" + NewSetNumber + "\n"
                                                "  click BitBtnSelect\n" + place +
                                            "  click CheckBoxOperators\n"
                                            "  answer yes\n"
                                            "  answer yes\n"
                                            "  click BitBtnRestore\n"
                                            "form FormRestore\n"
                                            "  click BitBtnStart\n"
                                            "  grab " + Shot("restore") + "\n"
                                            "  click BitBtnDone\n"
                                            "idle\n  quit\n");
    ASSERT_EQ(restored.status, 0) << restored.err;
    EXPECT_THAT(restored.err, Not(HasSubstr("modal:")));
    EXPECT_THAT(restored.err, Not(HasSubstr("不符")));

    const auto original = AllTables("zw0001");
    const auto copy = AllTables(database);
    std::vector<std::string> lower;
    for (const std::string& table : carried) lower.push_back(Lower(table));
    EXPECT_EQ(original.size(), copy.size()) << "the new set holds the same modules' tables";
    std::size_t compared = 0, untouched = 0;
    for (const auto& [table, rows] : copy) {
        SCOPED_TRACE(table);
        if (std::find(lower.begin(), lower.end(), table) != lower.end()) {
            ASSERT_TRUE(original.count(table));
            EXPECT_EQ(rows, original.at(table));
            ++compared;
        } else {
            ASSERT_TRUE(made_.count(table));
            EXPECT_EQ(rows, made_.at(table));
            ++untouched;
        }
    }
    EXPECT_EQ(compared, carried.size());
    EXPECT_FALSE(original.at("gl_pzml").empty()) << "the month's vouchers are among them";
    std::printf("restored into %s: %zu tables as in the old set, %zu as the new set's creation made them\n",
                database.c_str(), compared, untouched);
}

}  // namespace endtoend
