#include <gtest/gtest.h>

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
    const TDemoLogins logins{RandomPassword(), RandomPassword()};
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
        {"select count(*) from FA_KP where ksrq >= '20261201'", "0"},  // entered before the start
        {"select convert(varchar(20), sum(yz)) from FA_KP", "1694000.00"},
    };
    for (const auto& [query, expected] : counts) {
        SCOPED_TRACE(query);
        EXPECT_EQ(Scalar(*session, query).substr(0, std::string(expected).size()), expected);
    }
    EXPECT_GT(std::stoi(Scalar(*session, "select count(*) from GL_Kmxx")), 20) << "the demo book";
    EXPECT_EQ(Scalar(*session, "select rq from FA_RQ"), "20261201");
    EXPECT_TRUE(base::VerifyOperatorPassword(
        logins.OperatorPassword,
        Scalar(*session, "select password from GL_Czy where name = '系统管理员'")));
}

}  // namespace
}  // namespace demo
