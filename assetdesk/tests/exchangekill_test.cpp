// An import ended by kill -9 half way, of its client and of the server that runs its change:
// afterwards the company holds its cards as before the import or as the file has them, never
// a part of either.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <thread>

#include "assetdesk/exchange/format/qvdwriter.h"
#include "assetdeskfixture.h"
#include "platform/base/paths.h"
#include "platform/bde/session.h"
#include "testsupport/accountset/tempassetpayrollset.h"
#include "testsupport/childprocess.h"
#include "testsupport/waitfor.h"

namespace assetdesk::testing {
namespace {

using namespace std::chrono_literals;

constexpr int OldCards = 200;
constexpr int FileCards = 3000;

// A card file of FileCards cards "N1" ..., written as an export writes it.
void WriteCardFile(const std::string& path) {
    exchange::TQvdWriter writer(path);
    writer.WriteHeader({"测试账套", "0001", "2001", "2-1-1-2,1-3,1-3,2-2-2", std::nullopt});
    writer.WriteTableFileFlags("FA_KP", false, "");
    writer.BeginTable("FA_KP", {"gsdm", "kpbh", "gddm", "lbdm", "lbmc", "gdmc", "zjff", "lrr",
                                "lrrq", "bzpz", "ysh"});
    for (int i = 1; i <= FileCards; ++i)
        writer.WriteRow({" ", std::to_string(i), "N" + std::to_string(i), "01", "房屋",
                         "新卡片" + std::to_string(i), "1", "张三", "20010301", "0", "1"});
    writer.EndTable();
    writer.Commit();
}

const char* OldCardsBatch() {
    return "delete FA_Kp\n"
           "declare @i int select @i = 1 while @i <= 200 begin\n"
           "insert into FA_Kp (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, lrr, lrrq, bzpz, ysh) "
           "values (' ', @i, 'OLD' + convert(varchar, @i), '01', '房屋', '旧卡片', 1, '张三', "
           "'20010301', '0', '1')\n"
           "select @i = @i + 1 end";
}

// Runs the child on the file, ends it with SIGKILL `after` its change began, and tells whether
// it had finished first.
bool KillDuringImport(const std::vector<std::string>& args, const std::string& folder,
                      std::chrono::milliseconds after) {
    testsupport::ChildProcess child(args, folder);
    EXPECT_TRUE(child.WaitForError("ready", 60s)) << child.Err();
    std::this_thread::sleep_for(after);
    kill(child.Pid(), SIGKILL);
    child.Wait();
    return child.Err().find("done") != std::string::npos;
}

// The company's cards: "before", "after" or what else they are.
std::string State(const std::string& total, const std::string& old) {
    if (total == std::to_string(OldCards) && old == std::to_string(OldCards)) return "before";
    if (total == std::to_string(FileCards) && old == "0") return "after";
    return "cards " + total + ", old " + old;
}

// The client is killed: the server it talked to drops its change.
class ImportClientKilled : public AssetDeskFixture {};

TEST_F(ImportClientKilled, TheCompanyIsAsBeforeOrAsAfter) {
    const std::string folder = base::paths::TempFolder();
    const std::string file = folder + "/FA_KP.qvd";
    WriteCardFile(file);
    int interrupted = 0;
    for (auto after : {0ms, 50ms, 200ms, 800ms}) {
        SCOPED_TRACE(after.count());
        Sql(OldCardsBatch());
        const bool finished = KillDuringImport(
            {QVDIMPORT_CHILD, folder, std::to_string(Port()), file}, folder, after);
        // The server notices the broken connection and ends the instance.
        std::string state;
        testsupport::WaitFor([&] {
            state = State(Scalar("select count(*) from FA_Kp"),
                          Scalar("select count(*) from FA_Kp where gddm like 'OLD%'"));
            return state == "before" || state == "after";
        });
        EXPECT_TRUE(state == "before" || state == "after") << state;
        if (finished) {
            EXPECT_EQ(state, "after");
        } else {
            ++interrupted;
        }
    }
    EXPECT_GT(interrupted, 0);
}

// The server is killed in the middle of the change: the database it leaves is whole.
class ImportServerKilled : public ::testing::Test {};

TEST_F(ImportServerKilled, TheCompanyIsAsBeforeOrAsAfter) {
    testsupport::TempAssetPayrollSet set;
    const std::string folder = base::paths::TempFolder();
    const std::string file = folder + "/FA_KP.qvd";
    WriteCardFile(file);
    int interrupted = 0;
    for (auto after : {0ms, 50ms, 200ms, 800ms}) {
        SCOPED_TRACE(after.count());
        {
            auto sql = set.Session();
            ASSERT_FALSE(sql->Execute(OldCardsBatch()).Failed());
        }
        const bool finished = KillDuringImport(
            {QVDIMPORT_CHILD, set.DataFolder().string(), "-", file}, folder, after);
        auto sql = set.Session();
        const std::string state = State(
            testsupport::Rows(*sql, "select count(*) from FA_Kp").front(),
            testsupport::Rows(*sql, "select count(*) from FA_Kp where gddm like 'OLD%'").front());
        EXPECT_TRUE(state == "before" || state == "after") << state;
        if (finished) {
            EXPECT_EQ(state, "after");
        } else {
            ++interrupted;
        }
    }
    EXPECT_GT(interrupted, 0);
}

}  // namespace
}  // namespace assetdesk::testing
