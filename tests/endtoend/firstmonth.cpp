// The fixed-asset month: the books made, the server, the clerk, the code tables, the original
// cards and their audit, the month's run, voucher and close, and the ledger of the year.

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "demo/demomonths.h"
#include "platform/base/formatting.h"
#include "tests/endtoend/scenario.h"

namespace endtoend {

using ::testing::HasSubstr;
using ::testing::Not;

// Only names the picture and prints where it will be; the grab step that receives the path takes
// it. Two shots with the same name share one file, so callers keep the names distinct.
std::string Shot(const std::string& name) {
    const std::string file = ::testing::TempDir() + "endtoend-" + name + ".png";
    std::printf("%s: %s\n", name.c_str(), file.c_str());
    return file;
}

// The first PATH folder that has the name wins, with /usr/bin standing in when PATH is unset. A
// miss is recorded as a non-fatal failure and the bare name returned, so the caller carries on.
std::string Tool(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/bin");
    std::string folder;
    while (std::getline(folders, folder, ':'))
        if (std::filesystem::exists(folder + "/" + name)) return folder + "/" + name;
    ADD_FAILURE() << "no " << name << " on the PATH";
    return name;
}

// The messages a run showed, in order.
std::vector<std::string> BothCycles::Messages(const std::string& err) {
    std::vector<std::string> messages;
    std::istringstream in(err);
    std::string line;
    // The prefix is nine characters long, so substr(9) leaves just the message text.
    while (std::getline(in, line))
        if (line.rfind("message: ", 0) == 0) messages.push_back(line.substr(9));
    return messages;
}

// January 1st of the current local year as yyyymmdd, for example "20010101" during 2001; tm_year
// counts from 1900.
std::string FirstMonth() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::to_string(local.tm_year + 1900) + "0101";
}

// setkeeper makes the general ledger's set with fixed assets and payroll on it.
void BothCycles::MakeBooks(const std::string& moreSteps) {
    // The data folder is initialised with the sa password first, because the setkeeper run below
    // logs in with it.
    const auto init = testsupport::RunProgram(
        {programs_.Isql(), "-S", programs_.DataFolder(), "--init", "--password", SaPassword},
        programs_.Folder());
    ASSERT_EQ(init.status, 0) << init.err;
    const auto keeper = programs_.Run(
        programs_.Setkeeper(), "form FormLogin\n"
                               "  set EditPassword " + std::string(SaPassword) + "\n"
                               "  click BitBtnOK\n" +
                                   testsupport::NewSetSteps("季度账套", AdminPassword, "0001",
                                                            FirstMonth()) +
                                   moreSteps + "idle\n  quit\n");
    ASSERT_EQ(keeper.status, 0) << keeper.err;
    EXPECT_THAT(keeper.err, HasSubstr("message: 固定资产账套建立完成。"));
    EXPECT_THAT(keeper.err, HasSubstr("message: 工资账套建立完成。"));
    EXPECT_THAT(keeper.err, Not(HasSubstr("modal:")));
    // A single matcher in ElementsAre also proves that exactly one set is listed.
    EXPECT_THAT(Rows("TavoSys", "select rtrim(zth), rtrim(ztmc), rtrim(ljxt) from TavoGL"),
                ::testing::ElementsAre(::testing::StartsWith("0001\t季度账套\t")));
    EXPECT_NE(Scalar("zw0001", "select count(*) from GL_Kmxx"), "0") << "the preset accounts";
    // No cards yet, so the cards found by the later checks are those the test entered.
    EXPECT_EQ(Scalar("zw0001", "select count(*) from FA_Kp"), "0");
}

// The application server connects with a login of its own that owns the system database and
// the set's, never as sa, and speaks TLS with its certificate.
void BothCycles::ServeTheBooks(const std::vector<std::string>& sets) {
    // The login has to exist before sp_changedbowner can name it, here and for each set's
    // database.
    Sa("master", "exec sp_addlogin '" + std::string(ServerLogin) + "', '" + ServerPassword +
                     "', 'TavoSys'");
    Sa("TavoSys", "exec sp_changedbowner '" + std::string(ServerLogin) + "'");
    for (const std::string& database : sets)
        Sa(database, "exec sp_changedbowner '" + std::string(ServerLogin) + "'");
    programs_.ChooseServerPort();
    StartServer(true);
    EXPECT_THAT(server_->Err(), Not(HasSubstr("script:")));
}

// The administrator's first login points the client at the server and trusts its certificate,
// then the operator manager makes the clerk in the administrators' group.
std::string ServerSelectSteps(const std::string& place) {
    // The answer stands ahead of the click that raises the question, so it is ready when the
    // question appears.
    return "form FormServerSelect\n"
           "  set EditAddress " + place + "\n"
           "  answer yes\n"
           "  click ButtonConnect\n"
           "  click ButtonOK\n";
}

// The group is selected in the tree before the add, so that the new operator belongs to it.
std::string ClerkSteps() {
    return "idle\n"
           "  grab " + Shot("main") + "\n"
           "  menu 系统/操作员管理\n"
           "window FormCZYGL\n"
           "  select TreeViewCZY 系统管理\n"
           "  click BitBtnAdd\n"
           "  set EditName " + std::string(Clerk) + "\n"
           "  set EditPassword " + ClerkPassword + "\n"
           "  set EditRePassword " + ClerkPassword + "\n"
           "  click BitBtnOk\n"
           "  grab " + Shot("operators") + "\n";
}

void BothCycles::MakeTheClerk() {
    // The administrator logs in because the clerk does not exist yet, and the server selection
    // steps come before those of the main window.
    const auto desk = AssetDesk(ServerSelectSteps(programs_.Place()) + ClerkSteps(), "系统管理员",
                                AdminPassword, true);
    ASSERT_EQ(desk.status, 0) << desk.err;
    EXPECT_THAT(desk.err, HasSubstr("message: 已经正常连接。"));
    EXPECT_THAT(Rows("zw0001", "select rtrim(name) from GL_Czy where name = '" +
                                   std::string(Clerk) + "'"),
                ::testing::ElementsAre(Clerk));
}

// The order of the windows matters: departments are created first, because the next window picks
// them from its tree to give each a depreciation account. Categories and the set's parameters
// follow.
std::string CodeTableSteps() {
    // A department added, the window offers the next one at once; the last offer cancelled.
    std::string steps = "idle\n  menu 功能/基础信息设置/部门设置\nwindow FormJLBM\n  click NAddDept\n";
    for (const TDepartment& d : Departments)
        steps += "  set EditBMDM " + std::string(d.code) + "\n"
                 "  set EditBMMC " + d.name + "\n"
                 "  click BitBtnOk\n";
    steps += "  click BitBtnCancel\n"
             "  grab " + Shot("departments") + "\n"
             "idle\n  menu 功能/基础信息设置/部门对应折旧科目设置\nwindow FormBMDYKM\n";
    for (const TDepartment& d : Departments)
        steps += "  select DBTreeBMXX " + std::string(d.code) + "\n"
                 "  click SpeedItemModify\n"
                 "  set ComboEditZJKM " + d.account + "\n"
                 "  click SpeedItemSave\n";
    steps += "  grab " + Shot("department-accounts") + "\n"
             "idle\n  menu 功能/基础信息设置/资产类别设置\nwindow 固定资产类别设置\n";
    // Each round goes back to the root of the tree before adding, so that a category is not added
    // from the one saved just before.
    for (const TCategory& c : Categories)
        steps += "  select DBTreeLBSZ 固定资产分类\n"
                 "  click SpeedItemAdd\n"
                 "  set EditLBDM " + std::string(c.code) + "\n"
                 "  set EditLBMC " + c.name + "\n"
                 "  set SpinEditSYNX " + c.years + "\n"
                 "  set WEditJCZL 4.0\n"
                 "  set EditJLDW " + c.unit + "\n"
                 "  select ComboBoxJTSX 提折旧\n"
                 "  select ComboBoxZJFS 平均年限法（一）\n"
                 "  select ComboBoxKPYS 通用卡片样式\n"
                 "  click SpeedItemSave\n";
    // KeepCodeTables reads these values back from FA_Ztcs. Account 165 is also the one whose
    // credit ExpectTheMonthClosed sums after the month's run.
    steps += "  grab " + Shot("categories") + "\n"
             "idle\n  menu 功能/基础信息设置/账套参数\nwindow FormMainOption\n"
             "  select ComboBoxPZLXMC 记账\n"
             "  set EditGDDZKM 161\n  set EditZJDZKM 165\n"
             "  set EditGDKM 161\n  set EditZJKM 165\n"
             "  click CheckBoxYXJZ\n"
             "  click BitBtnOk\n";
    return steps;
}

// Types all the code tables in one client run, then reads each back from the database, the columns
// of a row joined by tabs.
void BothCycles::KeepCodeTables() {
    const auto desk = AssetDesk(CodeTableSteps());
    ASSERT_EQ(desk.status, 0) << desk.err;
    // The one message: the set's preset voucher type is not among the general ledger's.
    EXPECT_THAT(Messages(desk.err),
                ::testing::ElementsAre("账务没有预置的凭证类型代码\"ZZ\"。请重新选择!"));
    EXPECT_THAT(Rows("zw0001", "select rtrim(bmdm), rtrim(bmmc) from PubBmxx order by bmdm"),
                ::testing::ElementsAre("01\t厂办", "02\t财务科", "03\t一车间"));
    EXPECT_THAT(Rows("zw0001", "select rtrim(bmdm), rtrim(kmdm) from FA_Bmzj order by bmdm"),
                ::testing::ElementsAre("01\t522", "02\t522", "03\t405"));
    // The 30 and 10 years checked here are the ones ExpectTheMonthClosed divides by, so the two
    // must change together.
    EXPECT_THAT(Rows("zw0001", "select rtrim(lbdm), rtrim(lbmc), yjnx, jtss, zjff from FA_Gdlb "
                               "order by lbdm"),
                ::testing::ElementsAre("01\t房屋及建筑物\t30\t1\t2", "02\t机器设备\t10\t1\t2"));
    EXPECT_THAT(Rows("zw0001", "select rtrim(gzdzkmdm), rtrim(zjdzkmdm), rtrim(gzkmdm), "
                               "rtrim(zjkmdm), rtrim(pzlxdm), dzbpjz from FA_Ztcs"),
                ::testing::ElementsAre("161\t165\t161\t165\t记账\t1"));
}

// The steps of one card typed into the card entry window; a department and a usage state
// are picked from their lists (F2), whose windows the returned blocks answer.
std::string CardSteps(const TOriginalCard& card, const std::string& code,
                      const std::string& businessDate, bool firstOfCategory,
                      std::string& pickerBlocks) {
    // The business date is yyyymmdd: "20010301" gives year 2001 and month 3.
    const int year = std::stoi(businessDate.substr(0, 4));
    const int month = std::stoi(businessDate.substr(4, 2));
    // A category's first card is reached by selecting the category in the tree; speed_add is
    // clicked only for the later ones.
    std::string steps;
    if (firstOfCategory)
        steps += "  select DBTree1 " + std::string(card.category) + "\n";
    else
        steps += "  click speed_add\n";
    // The 使用部门 field is typed as a name while the card holds a code, so the name is looked up
    // here; an unknown code would leave it empty.
    std::string usedBy;
    for (const TDepartment& d : Departments)
        if (std::string(d.code) == card.department) usedBy = d.name;
    // The start date is January 15th, yearsAgo years back, and the months used are counted from
    // that January to the business month. For a business date of 20010301 and yearsAgo 3 that is
    // 19980115 and 3 * 12 + 3 - 1 = 38 months. Focus goes back to the tree before the save, so
    // that the last field typed into has been left.
    steps += "  focus @固定资产代码\n  type " + code + "\n"
             "  focus @固定资产名称\n  type " + std::string(card.name) + "\n"
             "  focus @原值\n  type " + std::to_string(card.value) + "\n"
             "  focus @累计折旧\n  type " + std::to_string(card.depreciated) + "\n"
             "  focus @开始使用日期\n  select . " + std::to_string(year - card.yearsAgo) + "0115\n"
             "  focus @已用月份\n  type " + std::to_string(card.yearsAgo * 12 + month - 1) + "\n"
             "  focus @部门名称\n  key F2\n"
             "  focus @使用状况\n  key F2\n"
             "  focus @使用部门\n  type " + usedBy + "\n"
             "  focus @增加方式\n  type 直接购入\n"
             "  focus DBTree1\n"
             "  click Speed_Save\n";
    // Both F2 lists open under the same form name, so only the order of the blocks tells them
    // apart: department first, usage state 1001 second, as the keys are pressed above.
    pickerBlocks += "form FormSelectBM\n  select DBTreeBM " + std::string(card.department) +
                    "\n  click ButtonOk\n"
                    "form FormSelectBM\n  select DBTreeBM 1001\n  click ButtonOk\n";
    return steps;
}

// Expects the cards grouped by category. Numbers restart whenever the category changes, so two
// cards of 01 and one of 02 get 01001, 01002 and 02001; a return to 01 after that would give 01001
// a second time.
std::string OriginalCardEntrySteps(std::span<const TOriginalCard> cards,
                                   const std::string& businessDate) {
    std::string steps = "idle\n  menu 功能/卡片/原始资产卡片录入\nwindow Form_KPinput\n";
    std::string pickers;
    std::string category;
    int number = 0;
    for (const TOriginalCard& card : cards) {
        number = card.category != category ? 1 : number + 1;
        char code[16];
        std::snprintf(code, sizeof code, "%s%03d", card.category, number);
        steps += CardSteps(card, code, businessDate, card.category != category, pickers);
        category = card.category;
    }
    // The picker blocks are gathered in card order and go after all the entry window's steps,
    // since each opens a form section of its own that would otherwise cut the window's steps
    // short.
    return steps + "  grab " + Shot("card") + "\n" + pickers;
}

void BothCycles::EnterOriginalCards() {
    // The date comes from the set rather than the clock, so the start dates and months used agree
    // with the books.
    const std::string today = Scalar("zw0001", "select rq from FA_rq");
    const auto desk = AssetDesk(OriginalCardEntrySteps(OriginalCards, today));
    ASSERT_EQ(desk.status, 0) << desk.err;
    EXPECT_THAT(desk.err, Not(HasSubstr("message:")));
    EXPECT_THAT(desk.err, Not(HasSubstr("modal:")));
    // One expected row per card in the order of entry, compared with the table in kpbh order. The
    // last column, ysh, is still 0 here; AuditTheCards expects it to be 1.
    std::vector<std::string> expected;
    for (const TOriginalCard& card : OriginalCards)
        expected.push_back(std::string(card.name) + "\t" + std::to_string(card.value) + ".00\t" +
                           std::to_string(card.depreciated) + ".00\t" + card.department +
                           "\t1001\t0");
    EXPECT_THAT(Rows("zw0001", "select rtrim(gdmc), yz, ljzj, rtrim(bmdm), rtrim(zkdm), ysh "
                               "from FA_Kp order by kpbh"),
                ::testing::ElementsAreArray(expected));
}

// The administrator audits the clerk's cards one by one in the entry window: whoever entered
// a card may not audit it.
std::string CardAuditSteps(std::span<const TOriginalCard> cards) {
    // Walks the cards in the order they were entered: the first of a category by selecting the
    // category and going to its first card, the rest by Speed_next. It relies on the same grouping
    // by category as the entry does.
    std::string steps = "idle\n  menu 功能/卡片/原始资产卡片录入\nwindow Form_KPinput\n";
    std::string category;
    for (const TOriginalCard& card : cards) {
        if (card.category != category)
            steps += "  select DBTree1 " + std::string(card.category) + "\n  click Speed_first\n";
        else
            steps += "  click Speed_next\n";
        steps += "  click speed_SH\n";
        category = card.category;
    }
    return steps;
}

void BothCycles::AuditTheCards() {
    const auto desk = AssetDesk(CardAuditSteps(OriginalCards), "系统管理员", AdminPassword);
    ASSERT_EQ(desk.status, 0) << desk.err;
    EXPECT_THAT(desk.err, Not(HasSubstr("message:")));
    // The 20 is the number of original cards, fixed here and in ExpectTheMonthClosed; a change to
    // OriginalCards has to reach both.
    EXPECT_EQ(Scalar("zw0001", "select count(*) from FA_Kp where ysh = '1' and shr = '系统管理员'"),
              "20");
}

namespace {

// The fixed-asset month's steps are the demo's own, each moment pictured under the month's name.
demo::TScriptMoment Pictures(const std::string& name) {
    // The name is captured by value because the returned function outlives the parameter. With the
    // name "first", a moment "run" is pictured as "first-run".
    return [name](const std::string& moment) {
        return "  grab " + Shot(name + "-" + moment) + "\n";
    };
}

}  // namespace

std::string RunSteps(const std::string& name) { return demo::AssetRunSteps(Pictures(name)); }

std::string CloseSteps(const std::string& name) { return demo::AssetCloseSteps(Pictures(name)); }

// The month's run, its voucher and the close.
void BothCycles::RunAndCloseTheMonth(const std::string& name) {
    // Read before the run, since the close moves this date on and the checks need the month that
    // was closed.
    const std::string before = Scalar("zw0001", "select rq from FA_rq");
    // The run and the close share one client session, with the run's steps first.
    const auto desk = AssetDesk(RunSteps(name) + CloseSteps(name));
    ASSERT_EQ(desk.status, 0) << desk.err;
    EXPECT_THAT(desk.err, Not(HasSubstr("modal:")));
    ExpectTheMonthClosed(before);
}

// Takes the business date as it was before the close and checks the depreciation, the new date and
// the voucher against it.
void BothCycles::ExpectTheMonthClosed(const std::string& before) {
    // The two digits of the month pick the column: "20010101" gives "01" and so zj01, which must
    // be above zero for all 20 cards.
    const std::string month = before.substr(4, 2);
    EXPECT_EQ(Scalar("zw0001", "select count(*) from FA_Zjfp where zj" + month + " > 0"), "20");
    EXPECT_EQ(Scalar("zw0001", "select zjpz from FA_rq"), "0") << "a new month";
    // Both are yyyymmdd strings, so comparing them as text orders them as dates.
    EXPECT_GT(Scalar("zw0001", "select rq from FA_rq"), before);
    // The straight-line month of each card: value less 4% salvage over its category's years,
    // in one voucher.
    double amount = 0;
    // A value of 120000 adds 120000 * 0.96 / 360 = 320 in category 01 and 120000 * 0.96 / 120 =
    // 960 in the other. The sum is rounded only when formatted.
    for (const TOriginalCard& card : OriginalCards)
        amount += card.value * 0.96 / ((std::string(card.category) == "01" ? 30 : 10) * 12);
    // Grouping by jdbz means a debit on 165 would show as a second row and fail the comparison.
    // There is no condition on the period, so this check and the next hold only while GL_Pznr
    // contains this one month's voucher.
    EXPECT_EQ(Rows("zw0001", "select rtrim(kmdm), jdbz, convert(varchar, convert(decimal(18, 2), "
                             "sum(je))) from GL_Pznr group by kmdm, jdbz having kmdm = '165'"),
              std::vector<std::string>{"165\t贷\t" + base::FloatToStrF(amount, base::ffFixed, 18, 2)});
    EXPECT_EQ(Scalar("zw0001", "select count(distinct pzh) from GL_Pznr"), "1");
}

// The asset general ledger of the year, opened on its conditions and looked at.
void BothCycles::LookAtTheLedger(const std::string& year) {
    // The conditions form takes the year, and its OK leads to the ledger window, which is
    // pictured.
    const auto desk = AssetDesk("idle\n"
                                "  menu 功能/账表管理/固定资产总账\n"
                                "form FormGdzcZzTj\n"
                                "  set SpinEditYear " + year + "\n"
                                "  click BitBtnOk\n"
                                "window FormGdzcZz\n"
                                "  grab " + Shot("ledger") + "\n");
    ASSERT_EQ(desk.status, 0) << desk.err;
    EXPECT_THAT(desk.err, Not(HasSubstr("modal:")));
    EXPECT_THAT(Messages(desk.err), ::testing::IsEmpty());
}

// The books up to the first month's run: set, server, clerk, code tables, cards audited.
void BothCycles::UpToTheFirstRun() {
    // Each step builds on the rows left by the one before. A failed ASSERT returns only from the
    // function it stands in, so the test for a fatal failure after each call is what keeps the
    // later steps from running on incomplete books.
    MakeBooks();
    ASSERT_FALSE(HasFatalFailure());
    ServeTheBooks();
    ASSERT_FALSE(HasFatalFailure());
    MakeTheClerk();
    ASSERT_FALSE(HasFatalFailure());
    KeepCodeTables();
    ASSERT_FALSE(HasFatalFailure());
    EnterOriginalCards();
    ASSERT_FALSE(HasFatalFailure());
    AuditTheCards();
}

}  // namespace endtoend
