// A creation that fails at any step stops there, names the step, and leaves neither the new
// database nor its registry row behind; a chosen database keeps its tables unless the
// administrator agrees to lose them.

#include <gmock/gmock.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/base/datetime.h"
#include "setkeeper/accountsets/accountsetcreation.h"
#include "testsupport/accountset/tempaccountset.h"

namespace setkeeper {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using testsupport::TempAccountSet;
using testsupport::TempAccountSetTest;

// Tests the creation of a second set beside the fixture's own, which is number "0001" in the
// database zw0001. The new one gets number "0002", and its database is then zw0002.
class FailingCreation : public TempAccountSetTest {
protected:
    NewAccountSet Set() { return testsupport::SampleAccountSet("0002", "第二账套", "第二单位"); }
    CreationOptions Options() { return testsupport::SampleCreationOptions(); }
    // Runs a batch in the new database just before the step starts.
    std::function<void(CreationStep)> Before(CreationStep step, std::string batch) {
        // The batch goes through a session of its own on zw0002, so it suits steps that start when
        // that database is already made. A failed ASSERT leaves just this callback, not the test.
        return [this, step, batch](CreationStep now) {
            if (now != step) return;
            auto session = set_.Session("zw0002");
            ASSERT_FALSE(session->Execute(batch).Failed()) << batch;
        };
    }
    // A preset folder with the shipped files but those named, which get the given text (or
    // are left out when it is empty).
    std::string Presets(const std::string& file, const std::string& text) {
        // The folder is shared by the cases of a test. Copying every file again with overwriting
        // restores what an earlier case changed: after the "Prekm.qvf" case, the "PreData.QVF"
        // case has the shipped accounts again.
        fs::path folder = set_.DataFolder().parent_path() / "presets";
        fs::create_directories(folder);
        for (const auto& entry : fs::directory_iterator(testsupport::PresetFolder()))
            fs::copy_file(entry.path(), folder / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
        fs::remove(folder / file);
        if (!text.empty()) std::ofstream(folder / file, std::ios::binary) << text;
        return folder.string();
    }
    // The one registry row and the 49 accounts belong to the first set, so this also shows that a
    // failed creation did not touch it.
    void ExpectNothingLeft() {
        EXPECT_EQ(Scalar("select count(*) from master..sysdatabases where name = 'zw0002'"), "0");
        // Tests for a regular file, because the case of the refusing disk puts a directory of that
        // name there itself.
        EXPECT_FALSE(fs::is_regular_file(set_.DataFolder() / "zw0002.db"));
        EXPECT_EQ(Scalar("select count(*) from TavoSys..TavoGL"), "1");
        EXPECT_EQ(Scalar("select count(*) from TavoSys..TavoGLBuilding"), "0");
        EXPECT_EQ(Scalar("select count(*) from GL_Kmxx"), "49");  // the first set is whole
    }
};

TEST_F(FailingCreation, EachStepStopsTheCreationAndTakesBackWhatItMade) {
    // `arrange` spoils the input or hooks a callback into the options so that the creation fails
    // at `step`; `words` is the beginning of the message expected.
    struct Case {
        const char* what;
        CreationStep step;
        std::function<void(NewAccountSet&, CreationOptions&)> arrange;
        const char* words;
    } cases[] = {
        {"the name is taken", CreationStep::Database,
         [](NewAccountSet&, CreationOptions& o) { o.databaseName = "zw0001"; },
         "数据库名重复，请在<选项>中指定数据库名。"},
        {"the disk refuses the file", CreationStep::Database,
         [this](NewAccountSet&, CreationOptions&) {
             // A directory that is not empty stands where the database file would go, so the file
             // cannot be created.
             fs::create_directories(set_.DataFolder() / "zw0002.db" / "full");
         },
         "建立新数据库失败"},
        {"the table script meets an object of a table's name", CreationStep::Tables,
         [this](NewAccountSet&, CreationOptions& o) {
             // A view shares its name space with tables, so the script's table GL_Czy cannot be
             // made.
             o.onStep = Before(CreationStep::Tables, "create view GL_Czy as select 1 a");
         },
         "创建账套各数据表时出错,请删除后重试."},
        {"the number is registered already", CreationStep::Registration,
         [](NewAccountSet& s, CreationOptions&) { s.number = "0001"; },
         "增加账务账套记录时,操作失败,请重试."},
        {"a procedure's name is taken", CreationStep::Procedures,
         [this](NewAccountSet&, CreationOptions& o) {
             // A table takes the name of a procedure; the message must name that procedure.
             o.onStep = Before(CreationStep::Procedures, "create table GLSP_QMJZ (a int)");
         },
         "创建存储过程或触发器GLSP_QMJZ时出错"},
        {"the preset accounts lack the industry", CreationStep::PresetAccounts,
         [this](NewAccountSet&, CreationOptions& o) {
             o.presetFolder = Presets("Prekm.qvf", "2,101,XJ,现金,1,1,借,Cash,\r\n");
         },
         "预置科目时,存盘失败！请重试!"},
        {"the period table is gone", CreationStep::Periods,
         [this](NewAccountSet&, CreationOptions& o) {
             o.onStep = Before(CreationStep::Periods, "drop table PubKjqj");
         },
         "保存会计期间时,存盘失败！请重试。"},
        {"the parameter table is gone", CreationStep::Parameters,
         [this](NewAccountSet&, CreationOptions& o) {
             o.onStep = Before(CreationStep::Parameters, "drop table GL_Ztcs");
         },
         "产生账套参数时,存盘失败！请重试!"},
        {"the unit table is gone", CreationStep::Unit,
         [this](NewAccountSet&, CreationOptions& o) {
             o.onStep = Before(CreationStep::Unit, "drop table PubHsdw");
         },
         "产生核算单位信息时,存盘失败！请重试!"},
        {"the function list is gone", CreationStep::Functions,
         [this](NewAccountSet& s, CreationOptions& o) {
             // The industry is changed as well, so that the creation reaches the work on the
             // function list that the dropped table then breaks.
             s.industry = "行政单位";
             o.onStep = Before(CreationStep::Functions, "drop table GL_Gn");
         },
         "更改功能名称时出错."},
        {"the rights table is gone", CreationStep::Grants,
         [this](NewAccountSet&, CreationOptions& o) {
             o.onStep = Before(CreationStep::Grants, "drop table GL_GnQx");
         },
         "为系统管理员赋功能权限时发生存盘错误,请重试."},
        {"the preset data file is missing", CreationStep::PresetData,
         [this](NewAccountSet&, CreationOptions& o) {
             o.presetFolder = Presets("PreData.QVF", "");
         },
         "装入预置数据时出错."},
        {"the demo file is missing", CreationStep::DemoData,
         [this](NewAccountSet& s, CreationOptions& o) {
             s.demo = true;
             o.presetFolder = Presets("PreDemo.QVF", "");
         },
         "装入演示数据时出错."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both are made anew for each case, so the changes of one `arrange` do not reach the next.
        NewAccountSet set = Set();
        CreationOptions options = Options();
        c.arrange(set, options);
        CreationResult result = CreateAccountSet(set_.Server(), set, options);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.failedStep, c.step);
        // Just the beginning is compared, as other text may follow the fixed words.
        EXPECT_THAT(result.message, StartsWith(c.words));
        EXPECT_THAT(result.message, ::testing::Not(HasSubstr(TempAccountSet::AdminPassword)));
        ExpectNothingLeft();
        // Takes away the directory of the disk case, after the checks; left there, it would make
        // the following cases fail at the Database step. For the other cases there is nothing to
        // remove.
        fs::remove_all(set_.DataFolder() / "zw0002.db");
    }
}

// A creation killed at any step leaves no registered set; the next creation drops what the dead
// one left and makes the set under the same number and database name. Each kill comes after
// the creation before it was killed, so each child also clears its predecessor's remains.
TEST_F(FailingCreation, ACreationKilledAtAnyStepLeavesNoSetAndTheNextOneMakesIt) {
    // Functions and DemoData are not in this list; the test above reaches them by another industry
    // and by the demo flag.
    for (CreationStep step :
         {CreationStep::Database, CreationStep::Tables, CreationStep::Procedures,
          CreationStep::PresetAccounts, CreationStep::Periods, CreationStep::Parameters,
          CreationStep::Unit, CreationStep::Grants, CreationStep::PresetData,
          CreationStep::Registration}) {
        SCOPED_TRACE(StepFailureText(step));
        const pid_t pid = fork();
        if (pid == 0) {
            // The child opens the data folder with a server of its own instead of using the one
            // inherited through fork.
            auto server = sqlserver::Server::Open(set_.DataFolder());
            CreationOptions options = Options();
            options.onStep = [step](CreationStep now) {
                // SIGKILL cannot be caught, so no destructor or error handling of the creation
                // gets to clean up.
                if (now == step) ::raise(SIGKILL);
            };
            CreateAccountSet(*server, Set(), options);
            // Reached when the step did not come up. _exit ends the child without the fixture's
            // teardown, which belongs to the parent, and the parent then sees a normal exit
            // instead of a signal.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ran through";
        EXPECT_EQ(Scalar("select count(*) from TavoSys..TavoGL"), "1") << "a set was registered";
    }
    // The last kill comes at Registration, when the database is there but its registry row is not,
    // the state that the next creation has to recognise as dead.
    EXPECT_EQ(Scalar("select count(*) from master..sysdatabases where name = 'zw0002'"), "1")
        << "the last one died with its database made";
    CreationResult result = CreateAccountSet(set_.Server(), Set(), Options());
    ASSERT_TRUE(result.ok) << result.message;
    // Shows that the remains were dropped before the name was chosen: with zw0002 still among the
    // names, NextDatabaseName would give "zw0003".
    EXPECT_EQ(result.database, "zw0002");
    EXPECT_EQ(Scalar("select count(*) from TavoSys..TavoGL"), "2");
    EXPECT_EQ(Scalar("select count(*) from TavoSys..TavoGLBuilding"), "0");
    // These are zw0001 and the new zw0002.
    EXPECT_EQ(Scalar("select count(*) from master..sysdatabases where name like 'zw%'"), "2");
    EXPECT_EQ(Scalar("select count(*) from zw0002..GL_Kmxx"), "49");
    EXPECT_EQ(Scalar("select count(*) from zw0002..PubKjqj"), "12");
}

// An empty password is refused with a message of its own, and the usual check shows that no
// database, file, registry row or note came into being.
TEST_F(FailingCreation, WithoutAPasswordNothingIsMade) {
    NewAccountSet set = Set();
    set.adminPassword = "";
    CreationResult result = CreateAccountSet(set_.Server(), set, Options());
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "没有设定系统管理员的口令。");
    ExpectNothingLeft();
}

TEST_F(FailingCreation, AChosenDatabaseKeepsItsTablesWithoutConsent) {
    // No confirmReplace is set at first, so a database with tables must be refused without a
    // question.
    CreationOptions options = Options();
    options.existingDatabase = "zw0001";
    CreationResult refused = CreateAccountSet(set_.Server(), Set(), options);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.failedStep, CreationStep::Database);
    EXPECT_EQ(refused.message, "数据库zw0001中已有数据表，未经确认不删除。");
    std::vector<std::string> asked;
    options.confirmReplace = [&](const std::string& database, int tables) {
        asked.push_back(database + ":" + std::to_string(tables));
        return false;
    };
    EXPECT_FALSE(CreateAccountSet(set_.Server(), Set(), options).ok);
    // The question is put once, with the database's name and the number of its tables.
    EXPECT_THAT(asked, ::testing::ElementsAre("zw0001:65"));
    EXPECT_EQ(Scalar("select count(*) from GL_Kmxx"), "49");
    EXPECT_EQ(Scalar("select count(*) from master..sysdatabases where name = 'zw0001'"), "1");

    // With consent every table is made afresh, and the database is the set's.
    Ok("insert into GL_Pzzy (zydm, zynr) values ('01', '提现')");
    options.confirmReplace = [](const std::string&, int) { return true; };
    CreationResult replaced = CreateAccountSet(set_.Server(), Set(), options);
    ASSERT_TRUE(replaced.ok) << replaced.message;
    EXPECT_EQ(replaced.database, "zw0001");
    // The row inserted before the replacement is gone, so the table was really made afresh and not
    // just kept.
    EXPECT_EQ(Scalar("select count(*) from GL_Pzzy"), "0");
    EXPECT_EQ(Scalar("select rtrim(ztbh) from GL_Ztcs"), "0002");
    EXPECT_EQ(Scalar("select count(*) from sysobjects where type = 'P'"), "34");
    // The first set's registry row stays, so both numbers now name zw0001; the registry's key is
    // the number, not the database.
    EXPECT_EQ(Scalar("select count(*) from TavoSys..TavoGL where dbname = 'zw0001'"), "2");
}

TEST_F(FailingCreation, ASystemDatabaseIsNoAccountSet) {
    CreationOptions options = Options();
    // Consent is given here, so the refusal cannot come from the question about existing tables.
    options.confirmReplace = [](const std::string&, int) { return true; };
    // "tavosys" shows that the case of the name does not matter; the message repeats the name as
    // it was given.
    for (const char* name : {"master", "TavoSys", "tavosys"}) {
        options.existingDatabase = name;
        CreationResult result = CreateAccountSet(set_.Server(), Set(), options);
        EXPECT_FALSE(result.ok) << name;
        EXPECT_EQ(result.message, std::string("系统数据库") + name + "不能用作账套。");
    }
    EXPECT_EQ(Scalar("select count(*) from TavoSys..TavoGL"), "1");
    // The registry and the notes are the two tables that belong in TavoSys; one more would mean
    // that the creation had begun to build a set there.
    EXPECT_EQ(Scalar("select count(*) from TavoSys..sysobjects where type = 'U' and name not in "
                     "('TavoGL', 'TavoGLBuilding')"),
              "0");
    EXPECT_EQ(Scalar("select count(*) from TavoSys..TavoGLBuilding"), "0");
}

TEST_F(FailingCreation, AnEmptyChosenDatabaseNeedsNoQuestion) {
    Ok("create database spare");
    CreationOptions options = Options();
    options.existingDatabase = "spare";
    options.confirmReplace = [](const std::string&, int) -> bool {
        // ADD_FAILURE records the failure without leaving the callback, so an answer must still be
        // returned; refusing also makes the creation fail.
        ADD_FAILURE() << "asked";
        return false;
    };
    CreationResult result = CreateAccountSet(set_.Server(), Set(), options);
    ASSERT_TRUE(result.ok) << result.message;
    // The same 65 tables that the question about zw0001 counts, so the set in the chosen database
    // is complete.
    EXPECT_EQ(Scalar("select count(*) from spare..sysobjects where type = 'U'"), "65");
}

}  // namespace
}  // namespace setkeeper
