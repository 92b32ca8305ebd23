// The wizards of the modules of the suite's other clients, driven through setkeeper's new-set
// menu as a new user does, with setkeeper run as a child process on a fresh home folder: one set
// gets every module, its catalog is held to the layout the module tables give, and a budget
// creation killed at any moment leaves no trace of the module or the whole of it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <QImage>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "testsupport/programs/newuserprograms.h"

namespace demo {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* SaPassword = "module-sa-pw";

// A tab-separated line's fields.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream split(line);
    for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
    if (!line.empty() && line.back() == '\t') fields.emplace_back();
    return fields;
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

class ModuleWizards : public ::testing::Test {
protected:
    void SetUp() override {
        const auto init = testsupport::RunProgram(
            {programs_.Isql(), "-S", programs_.DataFolder(), "--init", "--password", SaPassword},
            programs_.Folder());
        ASSERT_EQ(init.status, 0) << init.err;
    }
    static std::string Login() {
        return std::string("form FormLogin\n  set EditPassword ") + SaPassword +
               "\n  click BitBtnOK\n";
    }
    // The set chosen in the main window.
    static std::string ChooseSet() {
        return "idle\n  select ListViewZtxx *0001\n  click BitBtnSelect\n";
    }
    // The rows of a query as isql prints them, without the header and the count.
    std::vector<std::string> Rows(const std::string& query) {
        const auto result = programs_.Sql("sa", SaPassword, "zw0001", query);
        std::vector<std::string> rows;
        std::stringstream lines(result.out);
        std::string line;
        std::getline(lines, line);
        while (std::getline(lines, line)) {
            if (line.empty() || line.front() == '(') continue;
            rows.push_back(line);
        }
        return rows;
    }
    std::string Scalar(const std::string& query) {
        auto rows = Rows(query);
        return rows.empty() ? "" : rows[0];
    }

    testsupport::NewUserPrograms programs_{TAVO_BUILD_DIR};
};

// Every wizard on one set: each shows its pages (pictured), creates its module, and says so;
// afterwards every module table has its columns, key and indexes as the layout gives them,
// every procedure its parameters, and the registry row the marks of the modules that mark it.
TEST_F(ModuleWizards, EveryWizardAddsItsModuleToOneSetAsTheLayoutGivesIt) {
    std::string steps = Login() + testsupport::NewSetSteps("模块账套", "admin-pw");
    const std::string pictures = ::testing::TempDir();
    for (const testsupport::ModuleWizard& w : testsupport::ModuleWizards)
        steps += testsupport::ModuleWizardSteps(w, pictures + "wizard-" + w.form);
    const auto keeper = programs_.Run(programs_.Setkeeper(), steps + "idle\n  quit\n");
    ASSERT_EQ(keeper.status, 0) << keeper.err;
    EXPECT_THAT(keeper.err, Not(HasSubstr("modal:")));
    EXPECT_THAT(keeper.err, Not(HasSubstr("时出现错误")));
    for (const testsupport::ModuleWizard& w : testsupport::ModuleWizards) {
        EXPECT_THAT(keeper.err, HasSubstr(std::string("message: ") + w.done)) << w.form;
        const std::string shot = pictures + "wizard-" + w.form + ".png";
        EXPECT_FALSE(QImage(QString::fromStdString(shot)).isNull()) << shot;
        std::printf("wizard picture: %s\n", shot.c_str());
    }

    const std::string data = std::string(TAVO_SOURCE_DIR) + "/setkeeper/accountsets/tests/data/";
    std::map<std::string, std::vector<std::string>> columns, keys;
    std::ifstream catalog(data + "modules_catalog.txt");
    for (std::string line; std::getline(catalog, line);) {
        auto f = Fields(line);
        if (f[1] == "key" || f[1] == "index" || f[1] == "unique")
            keys[f[0]].push_back(f[1] + "\t" + Lower(f[2]));
        else
            columns[f[0]].push_back(f[0] + "\t" + f[1] + "\t" + f[2] + "\t" + f[3] + "\t" + f[4] +
                                    "\t" + f[5] + "\t" + (f[6].empty() ? "" : "(" + f[6] + ")"));
    }
    ASSERT_EQ(columns.size(), 129u);
    std::map<std::string, std::vector<std::string>> actual, actualKeys;
    for (const std::string& row :
         Rows("SELECT o.name, c.colid, c.name, t.name, c.length, c.isnullable, ISNULL(m.text, '') "
              "FROM sysobjects o JOIN syscolumns c ON c.id = o.id JOIN systypes t ON "
              "t.usertype = c.usertype LEFT JOIN syscomments m ON m.id = c.cdefault "
              "WHERE o.type = 'U' ORDER BY o.name, c.colid"))
        actual[Fields(row)[0]].push_back(row);
    for (const std::string& row :
         Rows("SELECT o.name, i.indid, CASE WHEN i.status & 2048 <> 0 THEN 'key' WHEN i.status & 2 "
              "<> 0 THEN 'unique' ELSE 'index' END, LOWER(c.name) FROM sysobjects o JOIN "
              "sysindexes i ON i.id = o.id JOIN sysindexkeys k ON k.id = i.id AND k.indid = "
              "i.indid JOIN syscolumns c ON c.id = k.id AND c.colid = k.colid WHERE o.type = 'U' "
              "AND i.indid BETWEEN 1 AND 254 ORDER BY o.name, i.indid, k.keyno")) {
        auto f = Fields(row);
        auto& list = actualKeys[f[0] + "\t" + f[1]];
        list.push_back(list.empty() ? f[2] + "\t" + f[3] : f[3]);
    }
    std::map<std::string, std::vector<std::string>> indexes;
    for (const auto& [table_index, names] : actualKeys) {
        std::string joined = names[0];
        for (std::size_t i = 1; i < names.size(); ++i) joined += "," + names[i];
        indexes[Fields(table_index)[0]].push_back(joined);
    }
    for (const auto& [table, expected] : columns) {
        // The report tables that several modules share are made by the first of them, here the
        // fixed assets; the library's tests hold the funds module's making of them.
        if (table == "RepColumns" || table == "Reports" || table == "UsersColumns" ||
            table == "UsersTables")
            continue;
        EXPECT_EQ(actual[table], expected) << table;
        EXPECT_EQ(indexes[table], keys[table]) << table;
    }

    std::map<std::string, std::vector<std::string>> parameters, actualParameters;
    std::ifstream procedures(data + "modules_procedures.txt");
    for (std::string line; std::getline(procedures, line);) {
        auto f = Fields(line);
        parameters[f[0]].push_back(f[0] + "\t" + f[1] + "\t" + Lower(f[2]) + "\t" + f[3] + "\t" +
                                   f[4] + "\t" + f[5]);
    }
    for (const std::string& row :
         Rows("SELECT o.name, c.colid, LOWER(c.name), t.name, c.length, (c.status & 64) / 64 "
              "FROM sysobjects o JOIN syscolumns c ON c.id = o.id JOIN systypes t ON "
              "t.usertype = c.usertype WHERE o.type = 'P' ORDER BY o.name, c.colid"))
        actualParameters[Fields(row)[0]].push_back(row);
    for (const auto& [procedure, expected] : parameters)
        EXPECT_EQ(actualParameters[procedure], expected) << procedure;

    EXPECT_EQ(Scalar("SELECT RTRIM(ljxt) FROM TavoSys..TavoGL WHERE zth = '0001'"),
              "GLGZCMPJZBBZPR");
    EXPECT_EQ(Scalar("SELECT Qykjqj FROM CM_Ztcs"), "202603");
    EXPECT_EQ(Scalar("SELECT BwbXsws FROM BG_Ztcs"), "3");
    EXPECT_EQ(Scalar("SELECT Gkjzzf FROM GL_Ztcs"), "0");
    EXPECT_EQ(Scalar("SELECT RTRIM(bwbdw) FROM sys_Ztcs"), "圆");
    EXPECT_EQ(Scalar("SELECT ISNULL(username, '') + '|' + ISNULL(password, '') FROM "
                     "TavoSys..TavoGL WHERE zth = '0001'"),
              "|");
}

// setkeeper killed at any moment of the budget module's creation: afterwards the set holds none
// of the module (no table, no function) or the whole of it (its tables, presets and rights),
// and a creation that follows makes it whole.
TEST_F(ModuleWizards, AKilledBudgetCreationLeavesNoTraceOrTheWholeModule) {
    const auto made = programs_.Run(
        programs_.Setkeeper(),
        Login() + testsupport::NewSetSteps("预算账套", "admin-pw") + "idle\n  quit\n");
    ASSERT_EQ(made.status, 0) << made.err;
    const std::string state =
        "SELECT (SELECT COUNT(*) FROM sysobjects WHERE name LIKE 'BG[_]%' AND type = 'U'), "
        "(SELECT COUNT(*) FROM sysobjects WHERE name LIKE 'BGSP[_]%'), "
        "(SELECT COUNT(*) FROM GL_Gn WHERE GnID BETWEEN 3000 AND 3499), "
        "(SELECT COUNT(*) FROM GL_GnQx WHERE GnID BETWEEN 3000 AND 3499)";
    const std::string none = "0\t0\t0\t0";
    const std::string whole = "27\t19\t109\t218";
    const std::string script = Login() + ChooseSet() +
                               "idle\n  click NNewBG\nform FormBG_JZT\n  note finishing\n"
                               "  click BitBtnFinish\nidle\n  quit\n";
    // Takes a whole module away again, for the next round to start from none.
    const auto removeModule = [this] {
        std::string batch =
            "DELETE GL_GnQx WHERE GnID BETWEEN 3000 AND 3499\n"
            "DELETE GL_Gn WHERE GnID BETWEEN 3000 AND 3499\n"
            "DROP VIEW BGVIEW_BBXM\n";
        for (const std::string& name :
             Rows("SELECT name FROM sysobjects WHERE name LIKE 'BG[_]%' AND type = 'U'"))
            batch += "DROP TABLE " + name + "\n";
        for (const std::string& name :
             Rows("SELECT name FROM sysobjects WHERE name LIKE 'BGSP[_]%' AND type = 'P'"))
            batch += "DROP PROCEDURE " + name + "\n";
        programs_.Sql("sa", SaPassword, "zw0001", batch);
    };
    // How long one creation takes, from the click on 完成 to its message: the kills fall at
    // tenths of it and after it, so that each of its steps is met.
    auto timed = programs_.Start(programs_.Setkeeper(), script);
    ASSERT_TRUE(timed->WaitForError("note: finishing", std::chrono::seconds(60))) << timed->Err();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(timed->WaitForError("message: 预算账套建立完成。", std::chrono::seconds(60)))
        << timed->Err();
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now() - start)
                          .count();
    timed->Wait();
    std::printf("budget creation: %lld ms\n", static_cast<long long>(took));
    ASSERT_EQ(Scalar(state), whole);
    removeModule();
    ASSERT_EQ(Scalar(state), none);
    int nones = 0, wholes = 0;
    for (int tenth = 0; tenth <= 12; ++tenth) {
        const auto delay = took * tenth / 10;
        auto keeper = programs_.Start(programs_.Setkeeper(), script);
        ASSERT_TRUE(keeper->WaitForError("note: finishing", std::chrono::seconds(60)))
            << keeper->Err();
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        kill(keeper->Pid(), SIGKILL);
        keeper->Wait();
        const std::string after = Scalar(state);
        EXPECT_TRUE(after == none || after == whole)
            << "killed after " << delay << " ms: " << after;
        std::printf("killed after %lld ms: %s\n", static_cast<long long>(delay),
                    after == none ? "none" : "whole");
        if (after == none) ++nones;
        if (after == whole) {
            ++wholes;
            EXPECT_EQ(Scalar("SELECT COUNT(*) FROM BGVIEW_BBXM"), "207");
            removeModule();
        }
    }
    EXPECT_GT(nones, 0);
    EXPECT_GT(wholes, 0);
    const auto again = programs_.Run(programs_.Setkeeper(), script);
    EXPECT_THAT(again.err, HasSubstr("message: 预算账套建立完成。"));
    EXPECT_EQ(Scalar(state), whole);
}

}  // namespace
}  // namespace demo
