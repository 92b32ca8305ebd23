#include <gtest/gtest.h>

#include <algorithm>

#include "demo/demomonths.h"
#include "demo/demoset.h"
#include "platform/base/passwordhash.h"
#include "platform/sqlserver/server.h"
#include "testsupport/accountset/tempaccountset.h"
#include "testsupport/tempfolder.h"

namespace demo {
namespace {

std::string Scalar(sqlserver::Session& session, const std::string& query) {
    const sqlserver::BatchResult result = session.Execute(query);
    for (const auto& item : result.items)
        if (item.kind == sqlserver::ResultItem::Kind::ResultSet && !item.resultSet.rows.empty()) {
            const sqlserver::Value& v = item.resultSet.rows[0][0];
            if (auto* n = std::get_if<std::int64_t>(&v)) return std::to_string(*n);
            if (auto* t = std::get_if<std::string>(&v)) return *t;
        }
    return {};
}

TEST(DemoSet, HoldsTheDemoBookBothModulesAndWhatANewcomerLooksAtFirst) {
    testsupport::TempFolder folder;
    const TDemoLogins logins{RandomPassword(), RandomPassword(), RandomPassword()};
    EXPECT_EQ(logins.SaPassword.size(), 12u);
    EXPECT_NE(logins.SaPassword, logins.OperatorPassword);
    MakeDemoSet(folder.Path() + "/sql", testsupport::PresetFolder(), "20261215", logins);

    auto server = sqlserver::Server::Open(folder.Path() + "/sql");
    auto session = server->Login("sa", logins.SaPassword, "TavoSys");
    EXPECT_EQ(Scalar(*session, "select rtrim(ztmc) + '/' + rtrim(dbname) from TavoGL where "
                               "zth = '0001'"),
              "演示账套/zw0001");
    session = server->Login("sa", logins.SaPassword, "zw0001");
    const std::pair<const char*, const char*> counts[] = {
        {"select count(*) from FA_KP where ysh = '1'", "5"},
        {"select count(*) from FA_Gdlb", "4"},
        {"select count(*) from PubBmxx", "3"},
        {"select count(*) from GZ_Zyxx", "5"},
        {"select count(*) from FA_KP k join FA_Gdlb l on l.lbdm = k.lbdm", "5"},
        {"select count(*) from FA_KP where ksrq >= '20260101'", "0"},  // entered before the start
        {"select count(*) from FA_KP where zjff = 2", "5"},  // depreciated straight-line
        {"select count(*) from FA_Bmzj", "3"},
        // Every category depreciated, its cards in a card style of the set; an asset bought is
        // paid from the bank.
        {"select count(*) from FA_Gdlb where jtss = '1' and kpys in (select ysdm from FA_YSLB)", "4"},
        {"select rtrim(kmdm) from FA_Zjfs where zjdm = '1001'", "102"},
        {"select count(*) from FA_Ys y where not exists (select * from FA_Ysout l where "
         "l.ysdm = y.ysdm and l.xmdm = y.xmdm)", "0"},  // every card style's label laid out
        {"select count(*) from GZ_Gz where ffcs = 1 and ffDate = '20260125'", "5"},
        {"select count(*) from GZ_Gzft where jfkm <> '' and dfkm <> ''", "12"},
        {"select convert(varchar(20), sum(yz)) from FA_KP", "1694000.00"},
        // The income tax withheld on the gross pay in every pay run of the category.
        {"select count(*) from GZ_Month where ksbz <> '1'", "0"},
        {"select rtrim(FieldName) from GZ_Ysgzx where lbdm = '01' and sdsx = '1'", "yfhj"},
        {"select count(*) from GZ_Grsds", "9"},
        // The bank of the pay-out, its file of account, name and net pay, every employee's
        // account with it, in the first pay run too.
        {"select rtrim(yhname) + '/' + FixWidth from GZ_YH", "工商银行/1"},
        {"select count(*) from GZ_Yhdata where yhdm = '01' and data in ('grzh', 'zyxm', 'sfhj')", "3"},
        {"select count(*) from GZ_Zyxx where dfyhdm = '01' and grzh like '6222%'", "5"},
        {"select count(*) from GZ_Gz where yhdm = '01' and grzh like '6222%'", "5"},
    };
    for (const auto& [query, expected] : counts) {
        SCOPED_TRACE(query);
        EXPECT_EQ(Scalar(*session, query).substr(0, std::string(expected).size()), expected);
    }
    EXPECT_GT(std::stoi(Scalar(*session, "select count(*) from GL_Kmxx")), 20) << "the demo book";
    EXPECT_EQ(Scalar(*session, "select rq from FA_RQ"), "20260101") << "January of today's year";
    EXPECT_TRUE(base::VerifyOperatorPassword(
        logins.OperatorPassword,
        Scalar(*session, "select password from GL_Czy where name = '系统管理员'")));

    // The user reports' login reads both clients' report tables and the tables their
    // dictionaries list, and nothing of the operators.
    auto reports = server->Login(DemoReportLogin, logins.ReportPassword, "zw0001");
    for (const char* query : {"select count(*) from GZ_Tables", "select count(*) from UsersTables",
                              "select count(*) from gz_gz", "select count(*) from FA_KP",
                              "select count(*) from GZ_Zdyzbs", "select count(*) from Reports"}) {
        SCOPED_TRACE(query);
        EXPECT_FALSE(reports->Execute(query).Failed());
    }
    EXPECT_TRUE(reports->Execute("select count(*) from GL_Czy").Failed());
}

// The second company keeps books of the same kind in a set of its own; the group's summary set
// lists both companies, by the names of their sets, and holds no card of its own.
TEST(DemoSet, HoldsASecondCompanyAndTheGroupOfBoth) {
    testsupport::TempFolder folder;
    const TDemoLogins logins{RandomPassword(), RandomPassword(), RandomPassword()};
    MakeDemoSet(folder.Path() + "/sql", testsupport::PresetFolder(), "20261215", logins);
    auto server = sqlserver::Server::Open(folder.Path() + "/sql");
    auto session = server->Login("sa", logins.SaPassword, "TavoSys");
    EXPECT_EQ(Scalar(*session, "select count(*) from TavoGL"), "3");
    struct Case {
        const char* database;
        std::vector<std::pair<const char*, const char*>> counts;
    };
    const Case cases[] = {
        {"zw0002",
         {{"select rtrim(ztmc) + '/' + ztlb from GL_Ztcs", "演示分厂/0"},
          {"select count(*) from FA_KP where ysh = '1'", "3"},
          {"select convert(varchar(20), sum(yz)) from FA_KP", "992000.00"},
          {"select count(*) from FA_Gdlb", "3"},
          {"select count(*) from PubBmxx", "2"},
          {"select count(*) from FA_Bmzj", "2"},
          {"select count(*) from GZ_Zyxx where dfyhdm = '01'", "3"},
          {"select count(*) from GZ_Gz where ffcs = 1 and ffDate = '20260125'", "3"},
          {"select count(*) from GZ_Gzft where jfkm <> '' and dfkm <> ''", "8"},
          {"select rq from FA_RQ", "20260101"}}},
        {"zw0003",
         {{"select rtrim(ztmc) + '/' + ztlb from GL_Ztcs", "演示集团/S"},
          {"select rtrim(gsdm) + ' ' + rtrim(gsmc) + ' ' + rtrim(gsqc) from PubGszl where gsdm = '01'",
           "01 演示工厂 演示账套"},
          {"select rtrim(gsdm) + ' ' + rtrim(gsmc) + ' ' + rtrim(gsqc) from PubGszl where gsdm = '02'",
           "02 演示分厂 演示分厂"},
          {"select count(*) from PubGszl where syzt <> '0'", "0"},
          {"select count(*) from FA_KP", "0"},
          {"select count(*) from GZ_Zyxx", "0"},
          {"select rq from FA_RQ", "20260101"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.database);
        session = server->Login("sa", logins.SaPassword, c.database);
        for (const auto& [query, expected] : c.counts) {
            SCOPED_TRACE(query);
            EXPECT_EQ(Scalar(*session, query).substr(0, std::string(expected).size()), expected);
        }
        auto reports = server->Login(DemoReportLogin, logins.ReportPassword, c.database);
        EXPECT_FALSE(reports->Execute("select count(*) from UsersTables").Failed());
        EXPECT_FALSE(reports->Execute("select count(*) from GZ_Tables").Failed());
    }
}

// The months the demo lives through: those of today's year before today's, so that each
// voucher falls in the ledger's first year; the last pay run alone stays open; in each
// company's set, then in the group's.
TEST(DemoMonths, TheMonthsOfTodaysYearBeforeTodays) {
    struct Case {
        const char* today;
        std::vector<std::string> months;
    };
    const Case cases[] = {
        {"20261215", {"20260101", "20260201", "20260301", "20260401", "20260501", "20260601",
                      "20260701", "20260801", "20260901", "20261001", "20261101", "20261201"}},
        {"20260301", {"20260101", "20260201", "20260301"}},
        {"20260228", {"20260101", "20260201"}},
        {"20260105", {"20260101"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today);
        EXPECT_EQ(DemoMonths(c.today), c.months);
        EXPECT_EQ(DemoStartMonth(c.today), c.months.front());
        const auto scripts = DemoMonthScripts(c.today, "pw");
        // Each company's set: each month closed in both programs, in the order of the months,
        // then today's pay run calculated; the pay day is the 25th, or today before it.
        std::size_t at = 0;
        for (const TDemoCompanySet& company : DemoCompanySets) {
            SCOPED_TRACE(company.number);
            const std::string set = "select " + DemoSetEntry(company.number, company.name) + "\n";
            ASSERT_GE(scripts.size(), at + 2 * c.months.size() - 1);
            for (std::size_t i = 0; i + 1 < c.months.size(); ++i, at += 2) {
                EXPECT_EQ(scripts[at].program, "assetdesk");
                EXPECT_NE(scripts[at].steps.find("select ComboBoxZTHMC " + set.substr(7)), std::string::npos);
                EXPECT_NE(scripts[at].steps.find("select DateTimePickerYWRQ " + c.months[i] + "\n"),
                          std::string::npos);
                EXPECT_NE(scripts[at].steps.find("月末结账"), std::string::npos);
                EXPECT_EQ(scripts[at + 1].program, "paydesk");
                EXPECT_NE(scripts[at + 1].steps.find("select ComboBoxZT " + set.substr(7)), std::string::npos);
                EXPECT_NE(scripts[at + 1].steps.find(
                              "select DateTimePickerYWRQ " + c.months[i].substr(0, 6) + "25\n"),
                          std::string::npos);
                EXPECT_NE(scripts[at + 1].steps.find("费用分摊/结账"), std::string::npos);
            }
            EXPECT_EQ(scripts[at].program, "paydesk");
            EXPECT_EQ(scripts[at].steps.find("结账"), std::string::npos);
            EXPECT_NE(scripts[at].steps.find(
                          "select DateTimePickerYWRQ " +
                          std::min(c.months.back().substr(0, 6) + "25", std::string(c.today))),
                      std::string::npos);
            ++at;
        }
        // Then each company sends every month of both programs to the group; the group closes
        // its fixed-asset months before today's and takes every month in, in both programs.
        ASSERT_EQ(scripts.size(), at + 2 * std::size(DemoCompanySets) + 2);
        // The second company buys an asset in the start month, before its sending when the
        // start month is today's.
        std::size_t purchases = 0;
        for (const TDemoMonthScript& script : scripts)
            if (script.steps.find("卡片增加") != std::string::npos) {
                ++purchases;
                EXPECT_EQ(script.set, "0002");
                EXPECT_EQ(script.program, "assetdesk");
                EXPECT_NE(script.steps.find("select . " + c.months.front() + "\n"), std::string::npos);
            }
        EXPECT_EQ(purchases, 1u);
        for (std::size_t i = 0; i < 2 * std::size(DemoCompanySets); ++i) {
            const TDemoMonthScript& send = scripts[at + i];
            EXPECT_EQ(send.set, DemoCompanySets[i / 2].number);
            EXPECT_NE(send.steps.find("数据引出(集团公司)"), std::string::npos);
            for (const std::string& month : c.months)
                EXPECT_NE(send.steps.find("select ComboBoxKJQJ " + month.substr(0, 4) + " - " +
                                          month.substr(4, 2) + "\n"),
                          std::string::npos);
        }
        for (std::size_t i = scripts.size() - 2; i < scripts.size(); ++i) {
            EXPECT_EQ(scripts[i].set, DemoGroupSet);
            EXPECT_NE(scripts[i].steps.find("数据引入(集团公司)"), std::string::npos);
            std::size_t closes = 0;
            for (std::size_t p = scripts[i].steps.find("月末结账"); p != std::string::npos;
                 p = scripts[i].steps.find("月末结账", p + 1))
                ++closes;
            EXPECT_EQ(closes, scripts[i].program == "assetdesk" ? c.months.size() - 1 : 0u);
        }
        EXPECT_EQ(scripts[scripts.size() - 2].program, "assetdesk");
        EXPECT_EQ(scripts.back().program, "paydesk");
    }
}

}  // namespace
}  // namespace demo
