// A group's first quarter: setkeeper makes the group's summary set and a set for each of its two
// member companies; each company's clerk keeps its cards in assetdesk, runs and closes January to
// March and sends each month to the group; the head office registers the companies, takes their
// months in and opens every report of the group menu, two of them printed. The server is killed
// once during an import and once during a report, and the books stand as before or after. The
// tables each step fills are read with isql after it.

#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "common/session/linkfailure.h"
#include "platform/base/formatting.h"
#include "testsupport/childprocess.h"
#include "tests/endtoend/scenario.h"

namespace endtoend {
namespace {

using ::testing::AnyOf;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* Admin = "系统管理员";

// Each member company keeps its books in a set of its own, named as the group's company list
// names the company in full: the group finds a company's files in the folder of that name.
struct TMember {
    const char* code;  // the company's code in the group
    const char* name;
    const char* set;
    std::span<const TOriginalCard> cards;
    const TNewCard* bought;  // an asset bought in March, through the additions window
};
constexpr TOriginalCard EastCards[] = {{"01", "办公楼", 600000, 60000, 3, "01"},
                                       {"02", "车床", 120000, 24000, 2, "03"},
                                       {"02", "货车", 90000, 18000, 2, "01"}};
constexpr TOriginalCard WestCards[] = {{"01", "厂房", 900000, 72000, 2, "03"},
                                       {"02", "服务器", 60000, 12000, 2, "02"},
                                       {"02", "计算机", 12000, 2400, 2, "02"},
                                       {"02", "打印机", 6000, 1200, 2, "02"}};
constexpr TNewCard EastLathe = {"02", "02003", "数控车床", 240000, "03"};
const TMember Members[] = {{"01", "东方机械厂", "0002", EastCards, &EastLathe},
                           {"02", "西山电子厂", "0003", WestCards, nullptr}};
// The asset is bought in the quarter's last month, on which the group's reports of changes
// open.
constexpr int BoughtIn = 3;
constexpr const char* GroupSet = "0001";
constexpr const char* GroupName = "集团账套";

// A card's straight-line month: value less 4% salvage over its category's years.
template <typename TCard>
double MonthOf(const TCard& card) {
    return card.value * 0.96 / ((std::string(card.category) == "01" ? 30 : 10) * 12);
}

std::string Money(double value) {
    return base::FloatToStrF(value, base::ffFixed, 18, 2);
}

std::string Database(const std::string& set) {
    return "zw" + set;
}

// The periods of the exchange window's lists: "2026 - 03".
std::string Period(const std::string& year, int month) {
    char text[16];
    std::snprintf(text, sizeof text, " - %02d", month);
    return year + text;
}

class AGroupYear : public BothCycles {
protected:
    std::string Year() const { return FirstMonth().substr(0, 4); }
    // The folder a member's clerk sends the group files to, and the head office takes them from.
    std::string MemberFolder(const TMember& m) const {
        return programs_.Home() + "/.local/share/tavo/assetdesk/" + m.name + "/";
    }
    std::string Day(const std::string& set) {
        return Scalar(Database(set), "select rq from FA_rq where gsdm = ' '");
    }

    // assetdesk logged in to the set on its open day, then the steps; the first login of all
    // points the client at the server.
    std::string DeskSteps(const std::string& set, const std::string& setName,
                          const std::string& steps, const std::string& op,
                          const std::string& password, bool first = false) {
        return "form FormLogin\n" + std::string(first ? "  click SpeedButtonSetup\n" : "") +
               "  select ComboBoxZTHMC " + set + "[" + setName + "]\n"
               "  set ComboBoxCZY " + op + "\n"
               "  set MaskEditPassword " + password + "\n"
               "  select DateTimePickerYWRQ " + Day(set) + "\n"
               "  click BitBtnOK\n" +
               (first ? ServerSelectSteps(programs_.Place()) : "") + steps + "idle\n  quit\n";
    }
    testsupport::ProgramOutcome Desk(const TMember& m, const std::string& steps,
                                     const std::string& op = Clerk,
                                     const std::string& password = ClerkPassword,
                                     bool first = false) {
        return programs_.Run(programs_.AssetDesk(), DeskSteps(m.set, m.name, steps, op, password, first));
    }
    testsupport::ProgramOutcome HeadOffice(const std::string& steps) {
        return programs_.Run(programs_.AssetDesk(),
                             DeskSteps(GroupSet, GroupName, steps, Admin, AdminPassword));
    }

    void MakeTheSets();
    void KeepTheCompanysBooks(const TMember& m, bool first);
    void BuyTheAsset(const TMember& m);
    void CloseTheMonth(const TMember& m, int month);
    void SendTheMonths(const TMember& m);
    void RegisterTheCompanies();
    void CloseTheHeadOfficesMonths();
    std::string ImportSteps();
    void ExpectTheCompanyTaken(const TMember& m);
    void KillDuringTheImport();
    void KillDuringAReport();
    void OpenEveryGroupReport();
    // What the client told after its server was killed: that the server is gone, in the
    // user's words, and nothing that blames the file or the database.
    void ExpectToldTheServerGone(const std::vector<std::string>& told) {
        EXPECT_THAT(told, ::testing::Contains(AnyOf(std::string(common::LinkLostText),
                                                    common::ServerUnreachableText(programs_.Place()))));
        for (const std::string& message : told) {
            EXPECT_THAT(message, Not(HasSubstr("数据文件")));
            EXPECT_THAT(message, Not(HasSubstr("打开数据库失败")));
            EXPECT_THAT(message, Not(HasSubstr("后台数据库出错")));
        }
    }
    // The group's books: its companies' cards, months and changes.
    std::vector<std::vector<std::string>> GroupBooks() {
        std::vector<std::vector<std::string>> books;
        for (const char* query :
             {"select rtrim(gsdm), rtrim(gddm), yz, ljzj, ysh from FA_Kp order by gsdm, gddm",
              "select rtrim(gsdm), rtrim(gddm), kjnd, zj01, zj02, zj03 from FA_Zjfp order by gsdm, gddm",
              "select rtrim(gsdm), bddbh, rtrim(gddm) from FA_Bdd order by gsdm, bddbh",
              "select rtrim(gsdm), rq from FA_rq order by gsdm"})
            books.push_back(Rows(Database(GroupSet), query));
        return books;
    }
    // A company's cards, months and changes: as the group holds them (`inGroup`) or as the
    // company's own set does.
    std::vector<std::vector<std::string>> CompanyBooks(const TMember& m, bool inGroup) {
        const std::string where = inGroup ? " where gsdm = '" + std::string(m.code) + "'" : "";
        const std::string db = Database(inGroup ? GroupSet : m.set);
        return {Rows(db, "select rtrim(gddm), yz, ljzj, ysh from FA_Kp" + where + " order by gddm"),
                Rows(db, "select rtrim(gddm), zj01, zj02, zj03 from FA_Zjfp" + where + " order by gddm"),
                Rows(db, "select bddbh, rtrim(gddm), bdlx, rtrim(bdhnr) from FA_Bdd" + where +
                             " order by bddbh")};
    }
};

// setkeeper makes the group's summary set and a basic set for each member company, all with
// fixed assets from January.
void AGroupYear::MakeTheSets() {
    const auto init = testsupport::RunProgram(
        {programs_.Isql(), "-S", programs_.DataFolder(), "--init", "--password", SaPassword},
        programs_.Folder());
    ASSERT_EQ(init.status, 0) << init.err;
    std::string steps = "form FormLogin\n"
                        "  set EditPassword " + std::string(SaPassword) + "\n"
                        "  click BitBtnOK\n" +
                        testsupport::NewSetSteps(GroupName, AdminPassword, GroupSet,
                                                 FirstMonth(), true);
    for (const TMember& m : Members)
        steps += testsupport::NewSetSteps(m.name, AdminPassword, m.set, FirstMonth());
    const auto keeper = programs_.Run(programs_.Setkeeper(), steps + "idle\n  quit\n");
    ASSERT_EQ(keeper.status, 0) << keeper.err;
    EXPECT_THAT(keeper.err, Not(HasSubstr("modal:")));
    EXPECT_THAT(keeper.err, Not(HasSubstr("script:")));
    EXPECT_THAT(Rows("TavoSys", "select rtrim(zth), rtrim(ztmc), rtrim(dbName) from TavoGL order by zth"),
                ::testing::ElementsAre(std::string(GroupSet) + "\t" + GroupName + "\tzw0001",
                                       "0002\t东方机械厂\tzw0002", "0003\t西山电子厂\tzw0003"));
    EXPECT_EQ(Scalar(Database(GroupSet), "select ztlb from GL_Ztcs"), "S") << "the group's kind";
    EXPECT_EQ(Day(GroupSet), FirstMonth());
    for (const TMember& m : Members) {
        SCOPED_TRACE(m.name);
        EXPECT_EQ(Scalar(Database(m.set), "select ztlb from GL_Ztcs"), "0");
        EXPECT_EQ(Day(m.set), FirstMonth());
        EXPECT_EQ(Scalar(Database(m.set), "select count(*) from FA_Kp"), "0");
    }
}

// A member's administrator makes its clerk, who keeps the code tables and types the cards;
// the administrator audits them; the clerk runs and closes three months and sends them.
void AGroupYear::KeepTheCompanysBooks(const TMember& m, bool first) {
    const std::string db = Database(m.set);
    const auto clerk = Desk(m, ClerkSteps(), Admin, AdminPassword, first);
    ASSERT_EQ(clerk.status, 0) << clerk.err;
    EXPECT_THAT(Rows(db, "select rtrim(name) from GL_Czy where name = '" + std::string(Clerk) + "'"),
                ::testing::ElementsAre(Clerk));

    const auto cards = Desk(m, CodeTableSteps() + OriginalCardEntrySteps(m.cards, Day(m.set)));
    ASSERT_EQ(cards.status, 0) << cards.err;
    EXPECT_THAT(cards.err, Not(HasSubstr("modal:")));
    EXPECT_THAT(Messages(cards.err),
                ::testing::ElementsAre("账务没有预置的凭证类型代码\"ZZ\"。请重新选择!"));
    std::vector<std::string> typed;
    for (const TOriginalCard& card : m.cards)
        typed.push_back(std::string(card.name) + "\t" + Money(card.value) + "\t" +
                        Money(card.depreciated) + "\t" + card.department + "\t0");
    EXPECT_EQ(Rows(db, "select rtrim(gdmc), yz, ljzj, rtrim(bmdm), ysh from FA_Kp order by kpbh"), typed);

    const auto audit = Desk(m, CardAuditSteps(m.cards), Admin, AdminPassword);
    ASSERT_EQ(audit.status, 0) << audit.err;
    EXPECT_THAT(Messages(audit.err), ::testing::IsEmpty());
    EXPECT_EQ(Scalar(db, "select count(*) from FA_Kp where ysh = '1'"), std::to_string(m.cards.size()));
    ASSERT_FALSE(HasFatalFailure());

    for (int month = 1; month <= 3; ++month) {
        if (m.bought && month == BoughtIn) BuyTheAsset(m);
        ASSERT_FALSE(HasFatalFailure());
        CloseTheMonth(m, month);
        ASSERT_FALSE(HasFatalFailure());
    }
    SendTheMonths(m);
}

// The clerk types the asset bought into the additions window and the administrator audits
// it there, which writes its new-asset record.
void AGroupYear::BuyTheAsset(const TMember& m) {
    const std::string db = Database(m.set);
    std::string pickers;
    const std::string steps = "idle\n  menu 功能/卡片/卡片增加\nwindow Form_KPadd\n"
                              "  select DBTree_KPAdd " + std::string(m.bought->category) + "\n" +
                              AdditionSteps(*m.bought, Day(m.set), pickers);
    const auto typed = Desk(m, steps + pickers);
    ASSERT_EQ(typed.status, 0) << typed.err;
    EXPECT_THAT(Messages(typed.err), ::testing::IsEmpty());
    const auto audited = Desk(m, "idle\n  menu 功能/卡片/卡片增加\nwindow Form_KPadd\n"
                                 "  select DBTree_KPAdd " + std::string(m.bought->category) + "\n"
                                 "  click Speed_last\n  click Speed_SH\n",
                              Admin, AdminPassword);
    ASSERT_EQ(audited.status, 0) << audited.err;
    EXPECT_THAT(Messages(audited.err), ::testing::IsEmpty());
    EXPECT_EQ(Rows(db, "select rtrim(gdmc), yz, ksrq, ysh from FA_Kp where gddm = '" +
                           std::string(m.bought->code) + "'"),
              std::vector<std::string>{std::string(m.bought->name) + "\t" + Money(m.bought->value) +
                                       "\t" + Day(m.set) + "\t1"});
    EXPECT_EQ(Rows(db, "select rtrim(gddm), bdlx, bzpz from FA_Bdd"),
              std::vector<std::string>{std::string(m.bought->code) + "\t1\t0"});
}

// The clerk's month: the vouchers of its changes, the run, its voucher and the close; each
// card's month by the straight line (an asset bought from the month after), the books on the
// next month's first day.
void AGroupYear::CloseTheMonth(const TMember& m, int month) {
    SCOPED_TRACE("month " + std::to_string(month));
    const std::string db = Database(m.set);
    const std::string name = std::string("group-") + m.set + "-" + std::to_string(month);
    const bool changes = m.bought && month == BoughtIn;
    if (changes) {
        const auto vouchers = Desk(m, ChangeVoucherSteps());
        ASSERT_EQ(vouchers.status, 0) << vouchers.err;
        EXPECT_EQ(Scalar(db, "select bzpz from FA_Bdd"), "1") << "the addition's voucher";
    }
    const auto desk = Desk(m, RunSteps(name) + CloseSteps(name));
    ASSERT_EQ(desk.status, 0) << desk.err;
    EXPECT_THAT(desk.err, Not(HasSubstr("modal:")));
    char column[8];
    std::snprintf(column, sizeof column, "zj%02d", month);
    std::vector<std::string> amounts;
    double total = 0;
    for (const TOriginalCard& card : m.cards) {
        amounts.push_back(std::string(card.name) + "\t" + Money(MonthOf(card)));
        total += MonthOf(card);
    }
    if (m.bought && month > BoughtIn) {
        amounts.push_back(std::string(m.bought->name) + "\t" + Money(MonthOf(*m.bought)));
        total += MonthOf(*m.bought);
    }
    EXPECT_EQ(Rows(db, std::string("select rtrim(k.gdmc), z.") + column + " from FA_Zjfp z, FA_Kp k "
                       "where k.gddm = z.gddm and z." + column + " <> 0 order by k.kpbh"),
              amounts);
    EXPECT_EQ(Scalar(db, "select convert(varchar, convert(decimal(18, 2), sum(je))) from GL_Pznr "
                         "where kmdm = '165' and kjqj = '" + Year() + std::string(column + 2) + "'"),
              Money(total)) << "the month's voucher";
    char next[16];
    std::snprintf(next, sizeof next, "%s%02d01", Year().c_str(), month + 1);
    EXPECT_EQ(Day(m.set), next);
}

// The clerk sends January, February and March to the group, all the data of each, from the
// group pages of the exchange window, into the folder of the company's name.
void AGroupYear::SendTheMonths(const TMember& m) {
    std::string steps = "idle\n  menu 系统/数据引入引出\nwindow FormDataInOut\n"
                        "  select PageControlInOut 数据引出(集团公司)\n"
                        "  set EditDirectory " + MemberFolder(m) + "\n"
                        "  click RadioButtonAllOut\n";
    for (int month = 1; month <= 3; ++month)
        steps += "  select ComboBoxKJQJ " + Period(Year(), month) + "\n  click BitBtnDataIn\n";
    const auto desk = Desk(m, steps + "  grab " + Shot(std::string("group-send-") + m.set) + "\n");
    ASSERT_EQ(desk.status, 0) << desk.err;
    EXPECT_THAT(desk.err, Not(HasSubstr("modal:")));
    EXPECT_THAT(Messages(desk.err), ::testing::IsEmpty());
    for (int month = 1; month <= 3; ++month) {
        char file[32];
        std::snprintf(file, sizeof file, "SYZL%s%02d.qvd", Year().c_str(), month);
        EXPECT_TRUE(std::filesystem::exists(MemberFolder(m) + file)) << MemberFolder(m) + file;
    }
}

// The head office types the two companies into the company list, each named in full as its
// set is.
void AGroupYear::RegisterTheCompanies() {
    std::string steps = "idle\n  menu 功能/基础信息设置/账套参数\nwindow FormMainOption\n"
                        "  select ComboBoxPZLXMC 记账\n"
                        "  click BitBtnOk\n"
                        "idle\n  menu 功能/集团公司/公司资料设置\nwindow FormJLGS\n  click SpeedItemAdd\n"
                        "form FormBJGS\n";
    for (const TMember& m : Members)
        steps += std::string(&m == &Members[0] ? "" : "  click ButtonAdd\n") +
                 "  set EditDM " + m.code + "\n"
                 "  set EditMC " + m.name + "\n"
                 "  set EditQC " + m.name + "\n"
                 "  click ButtonSave\n";
    const auto desk = HeadOffice(steps + "  click ButtonClose\n");
    ASSERT_EQ(desk.status, 0) << desk.err;
    EXPECT_THAT(desk.err, Not(HasSubstr("modal:")));
    EXPECT_THAT(Messages(desk.err),
                ::testing::ElementsAre("账务没有预置的凭证类型代码\"ZZ\"。请重新选择!"));
    EXPECT_EQ(Scalar(Database(GroupSet), "select rtrim(pzlxdm) from FA_Ztcs"), "记账");
    EXPECT_THAT(Rows(Database(GroupSet), "select rtrim(gsdm), rtrim(gsmc), rtrim(gsqc) from PubGszl order by gsdm"),
                ::testing::ElementsAre("01\t东方机械厂\t东方机械厂", "02\t西山电子厂\t西山电子厂"));
}

// The head office's own books hold no card: it closes January and February in the group's
// close, which moves its month on at once, to stand in the quarter's last month with its
// members.
void AGroupYear::CloseTheHeadOfficesMonths() {
    for (int month = 1; month <= 2; ++month) {
        SCOPED_TRACE("month " + std::to_string(month));
        const auto desk = HeadOffice("idle\n  menu 功能/计算结账/月末结账\nform FormClose_off\n"
                                     "  click BitBtnNext\n"
                                     "  grab " + Shot("group-head-close-" + std::to_string(month)) + "\n"
                                     "  click BitBtnFinish\n");
        ASSERT_EQ(desk.status, 0) << desk.err;
        EXPECT_THAT(Messages(desk.err), ::testing::IsEmpty()) << desk.err;
        char next[16];
        std::snprintf(next, sizeof next, "%s%02d01", Year().c_str(), month + 1);
        EXPECT_EQ(Day(GroupSet), next);
    }
    EXPECT_EQ(Scalar(Database(GroupSet), "select count(*) from FA_Kp"), "0");
}

// The head office takes the companies' months in from the group import page, all the data
// of each month from January to March.
std::string AGroupYear::ImportSteps() {
    std::string steps = "idle\n  menu 功能/集团公司/集团公司引入引出\nwindow FormDataInOut\n"
                        "  select PageControlInOut 数据引入(集团公司)\n"
                        "  click RadioButtonAllIn\n";
    for (int month = 1; month <= 3; ++month)
        steps += "  select ComboBoxYRKJQJ " + Period(Year(), month) + "\n"
                 "  note importing " + std::to_string(month) + "\n"
                 "  click BitBtnDataIn\n";
    return steps;
}

// The group holds the company's cards as the company's own set, each month's depreciation and
// the changes of the quarter.
void AGroupYear::ExpectTheCompanyTaken(const TMember& m) {
    SCOPED_TRACE(m.name);
    EXPECT_EQ(CompanyBooks(m, true), CompanyBooks(m, false));
}

// The server killed by its PID while the head office's import of January runs: started again,
// each company holds its cards, months and changes whole from the file or none, never a part;
// the client tells the server is gone, and ends as its user closes it.
void AGroupYear::KillDuringTheImport() {
    auto desk = programs_.Start(programs_.AssetDesk(),
                                DeskSteps(GroupSet, GroupName, ImportSteps(), Admin, AdminPassword));
    ASSERT_TRUE(desk->WaitForError("note: importing 1", std::chrono::seconds(60))) << desk->Err();
    ::kill(server_->Pid(), SIGKILL);
    EXPECT_EQ(server_->Wait(), 128 + SIGKILL);
    EXPECT_EQ(desk->Wait(), 0) << "the client ends as closed, not by a fault\n" << desk->Err();
    const auto told = Messages(desk->Err());
    StartServer(false);
    ASSERT_FALSE(HasFatalFailure());
    for (const TMember& m : Members) {
        SCOPED_TRACE(m.name);
        const auto books = CompanyBooks(m, true);
        std::printf("%s: %zu cards after the kill\n", m.name, books.front().size());
        const std::vector<std::vector<std::string>> none(books.size());
        EXPECT_THAT(books, AnyOf(none, CompanyBooks(m, false))) << "whole or none";
    }
    ExpectToldTheServerGone(told);
}

// The server killed while the head office's summary by company runs the group's procedure:
// started again, the books are as they were, and the client said the server is gone.
void AGroupYear::KillDuringAReport() {
    const auto before = GroupBooks();
    auto desk = programs_.Start(programs_.AssetDesk(),
                                DeskSteps(GroupSet, GroupName,
                                          "idle\n  menu 功能/集团公司/类别汇总统计表\n"
                                          "form FormJtgsLBhzTjbTj\n"
                                          "  note reporting\n"
                                          "  click BitBtnOk\n",
                                          Admin, AdminPassword));
    ASSERT_TRUE(desk->WaitForError("note: reporting", std::chrono::seconds(60))) << desk->Err();
    ::kill(server_->Pid(), SIGKILL);
    EXPECT_EQ(server_->Wait(), 128 + SIGKILL);
    EXPECT_EQ(desk->Wait(), 0) << "the client ends as closed, not by a fault\n" << desk->Err();
    ExpectToldTheServerGone(Messages(desk->Err()));
    StartServer(false);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(GroupBooks(), before) << "a report writes nothing";
}

// Every report of the group menu from its menu command, its conditions' dialog confirmed on
// the head office's month; the summary by company and the yearly category statistics printed.
void AGroupYear::OpenEveryGroupReport() {
    const std::string summary = programs_.Folder() + "/group-summary.pdf";
    const std::string yearly = programs_.Folder() + "/group-yearly.pdf";
    struct TReport {
        const char* menu;
        const char* dialog;  // none for the yearly windows, which fill on their refresh
        const char* window;
        const char* pdf;
        const char* before = "";  // what the head office sets in the window before its refresh
    };
    const TReport reports[] = {
        {"公司汇总统计表", "FormGSTj", "FormJTGSHZYLB", summary.c_str()},
        {"类别汇总统计表", "FormJtgsLBhzTjbTj", "FormJtgsLBhzTjb", nullptr},
        {"增减方式汇总统计表", "FormJtgsZjfsHzTjbTj", "FormJtgsZjfsHzTjb", nullptr},
        {"分类折旧汇总一览表", "FormGSTj", "FormGshzGdzcFlzjYlb", nullptr},
        {"使用状况汇总一览表", "FormGSTj", "FormGshzGdzcSyzkYlb", nullptr},
        {"使用状况汇总统计表", "FormJtgsSyzkHzTjbTj", "FormJtgsSyzkHzTjb", nullptr},
        {"卡片明细一览表", nullptr, "FormJTGDZCMXYLB", nullptr, "  set ComboEditBm 0\n"},
        {"固定资产类别原值明细表", nullptr, "FormJTGSYZMXYLB", nullptr},
        {"固定资产年统计表/固定资产年增减明细表", nullptr, "FormJTGSZJMX_Y", nullptr},
        {"固定资产年统计表/固定资产类别年度统计表", nullptr, "FormJTLBTJB_Y", yearly.c_str()},
        {"固定资产年统计表/固定资产类别年度汇总表", nullptr, "FormJTGSLBZJ_Y", nullptr},
    };
    std::string steps;
    for (const TReport& r : reports) {
        steps += "idle\n  menu 功能/集团公司/" + std::string(r.menu) + "\n";
        if (r.dialog) steps += "form " + std::string(r.dialog) + "\n  click BitBtnOk\n";
        steps += "window " + std::string(r.window) + "\n";
        if (!r.dialog) steps += std::string(r.before) + "  click SpeedItemRefresh\n";
        steps += "  grab " + Shot(std::string("group-") + r.window) + "\n";
        if (r.pdf) steps += "  file " + std::string(r.pdf) + "\n  click SpeedItemPrint\n";
    }
    const auto books = GroupBooks();
    const auto desk = HeadOffice(steps);
    ASSERT_EQ(desk.status, 0) << desk.err;
    EXPECT_THAT(desk.err, Not(HasSubstr("modal:")));
    EXPECT_THAT(desk.err, Not(HasSubstr("script:")));
    EXPECT_THAT(Messages(desk.err), ::testing::IsEmpty()) << desk.err;
    EXPECT_EQ(GroupBooks(), books) << "the reports write nothing";

    // The figures each printout should hold, worked out from the cards the clerks typed: each
    // company's value, its March and its depreciation to date, and the group's total; each
    // category's value at the year's opening, bought and at March's end, its depreciation at
    // the opening and of the quarter.
    const auto money = [](double v) { return base::FormatFloat("#,##0.00", v); };
    std::vector<std::string> summaryFigures = {"汇总统计表"};
    double value = 0, march = 0, depreciated = 0;
    struct TCategoryYear {
        double opening = 0, bought = 0, depreciatedAtOpening = 0, quarter = 0;
    } categories[2];
    const auto category = [&categories](const char* code) -> TCategoryYear& {
        return categories[std::string(code) == "01" ? 0 : 1];
    };
    for (const TMember& m : Members) {
        double companyValue = 0, companyMonth = 0, companyDepreciated = 0;
        for (const TOriginalCard& card : m.cards) {
            companyValue += card.value;
            companyMonth += MonthOf(card);
            companyDepreciated += card.depreciated + 3 * MonthOf(card);
            category(card.category).opening += card.value;
            category(card.category).depreciatedAtOpening += card.depreciated;
            category(card.category).quarter += 3 * MonthOf(card);
        }
        if (m.bought) {
            // Depreciated from the month after it came.
            companyValue += m.bought->value;
            companyMonth += BoughtIn < 3 ? MonthOf(*m.bought) : 0;
            companyDepreciated += (3 - BoughtIn) * MonthOf(*m.bought);
            category(m.bought->category).bought += m.bought->value;
            category(m.bought->category).quarter += (3 - BoughtIn) * MonthOf(*m.bought);
        }
        summaryFigures.insert(summaryFigures.end(),
                              {m.name, money(companyValue), money(companyMonth),
                               money(companyDepreciated), money(companyValue - companyDepreciated)});
        value += companyValue;
        march += companyMonth;
        depreciated += companyDepreciated;
    }
    summaryFigures.insert(summaryFigures.end(),
                          {money(value), money(march), money(depreciated), money(value - depreciated)});
    std::vector<std::string> yearlyFigures = {"类别年度统计表", money(value)};
    for (const TCategoryYear& c : categories) {
        yearlyFigures.insert(yearlyFigures.end(),
                             {money(c.opening), money(c.opening + c.bought), money(c.depreciatedAtOpening),
                              money(c.quarter)});
        if (c.bought != 0) yearlyFigures.push_back(money(c.bought));
    }
    for (const auto& [pdf, figures] : {std::pair{summary, summaryFigures}, std::pair{yearly, yearlyFigures}}) {
        SCOPED_TRACE(pdf);
        const auto text = testsupport::RunProgram({Tool("pdftotext"), "-layout", pdf, "-"}, programs_.Folder());
        ASSERT_EQ(text.status, 0) << text.err;
        for (const std::string& figure : figures) EXPECT_THAT(text.out, HasSubstr(figure));
    }
}

TEST_F(AGroupYear, TwoCompaniesQuarterIsTakenInAndReportedByTheHeadOffice) {
    const auto started = std::chrono::steady_clock::now();
    MakeTheSets();
    ASSERT_FALSE(HasFatalFailure());
    ServeTheBooks({"zw0001", "zw0002", "zw0003"});
    ASSERT_FALSE(HasFatalFailure());
    for (const TMember& m : Members) {
        SCOPED_TRACE(m.name);
        KeepTheCompanysBooks(m, &m == &Members[0]);
        ASSERT_FALSE(HasFatalFailure());
    }
    RegisterTheCompanies();
    ASSERT_FALSE(HasFatalFailure());
    CloseTheHeadOfficesMonths();
    ASSERT_FALSE(HasFatalFailure());
    KillDuringTheImport();
    ASSERT_FALSE(HasFatalFailure());
    const auto imported = HeadOffice(ImportSteps());
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_THAT(imported.err, Not(HasSubstr("modal:")));
    EXPECT_THAT(Messages(imported.err), ::testing::IsEmpty());
    for (const TMember& m : Members) ExpectTheCompanyTaken(m);
    ASSERT_FALSE(HasFatalFailure());
    KillDuringAReport();
    ASSERT_FALSE(HasFatalFailure());
    OpenEveryGroupReport();
    std::printf("the group's quarter took %lld s\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(
                                           std::chrono::steady_clock::now() - started)
                                           .count()));
}

}  // namespace
}  // namespace endtoend
