/*
 * Calls the server's data modules directly in process, mainly TFAQuery and for the payroll cases
 * TRMGZServer5, over the databases that ServerFixture prepares. A module needs its calls in order:
 * NewLogin picks the database, CheckOperator logs an operator of that database in, and then the
 * providers answer AS_DataRequest, AS_GetRecords and AS_ApplyUpdates. What a module did is mostly
 * read back through Rows, which does not go through the module, so an answer and its effect are
 * judged apart. The server settings and the login guard are reached through free functions, not
 * through a module, so a change to them holds beyond the instance in hand.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <filesystem>

#include "acctserver/faquery.h"
#include "acctserver/loginguard.h"
#include "acctserver/rmgzserver5.h"
#include "platform/base/passwordhash.h"
#include "platform/win/computername.h"
#include "serverfixture.h"

namespace acctserver::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

class ModuleFrameTest : public ServerFixture {};

// A failed NewLogin must not spoil the object: the same module is refused zw9999, then opens
// zw0001 and answers a select.
TEST_F(ModuleFrameTest, NewLoginToAMissingDatabaseFailsAndTheInstanceStaysUsable) {
    TFAQuery module;
    std::vector<data::Variant> args{"", "zw9999", "", ""};
    EXPECT_FALSE(module.CallMethod("NewLogin", args).AsBoolean());
    // The name is kept although the login failed, so it tells what was asked for and not what is
    // open. The payroll module's GetServerName shows the same with "/zw9999//".
    EXPECT_EQ(module.LoginDatabaseName(), "zw9999");

    args = {"", "zw0001", "", ""};
    EXPECT_TRUE(module.CallMethod("NewLogin", args).AsBoolean());
    ASSERT_TRUE(module.CheckOperator(Zhang.Name, Zhang.Password));
    EXPECT_THAT(AnswerRows(module.AS_DataRequest("ProviderStaticDosk",
                                                 "select lbmc from FA_LB "
                                                 "where lbdm = '01'")),
                ElementsAre("房屋zw0001"));
}

// Of the four arguments the database name alone counts. Server "elsewhere", user "nobody" and
// password "wrong" would each break the login if the module used them, yet it succeeds.
TEST_F(ModuleFrameTest, NewLoginUsesTheServersOwnSettingsWhateverTheClientPasses) {
    TFAQuery module;
    std::vector<data::Variant> args{"elsewhere", "zw0002", "nobody", "wrong"};
    EXPECT_TRUE(module.CallMethod("NewLogin", args).AsBoolean());

    // A blank server name means the local one; a blank login is never taken for sa.
    SetServerSettings({"", "", SaPassword});
    // The blank server name is stored as ".", but the blank user stays blank, so the login fails
    // even though the password is the one of sa.
    EXPECT_FALSE(module.NewLogin("zw0001"));
    EXPECT_EQ(ServerSettings().ConfiguredServerName, ".");
    EXPECT_EQ(ServerSettings().ConfiguredUserName, "");

    // Here the user is right and the password is not, which shows that the password in the
    // settings is really used.
    SetServerSettings({".", "sa", "wrong password"});
    EXPECT_FALSE(module.NewLogin("zw0001"));
}

TEST_F(ModuleFrameTest, TwoClientsOnTwoAccountSetsSeeOnlyTheirOwn) {
    auto first = LoggedIn("zw0001");
    auto second = LoggedIn("zw0002", Wang);
    const char* select = "select lbmc from FA_LB where lbdm = '01'";
    EXPECT_THAT(AnswerRows(first->AS_DataRequest("ProviderSelect", select)),
                ElementsAre("房屋zw0001"));
    EXPECT_THAT(AnswerRows(second->AS_DataRequest("ProviderSelect", select)),
                ElementsAre("房屋zw0002"));

    // The delete goes through the first client's module. The second set must keep its two rows, or
    // the two instances would share a database.
    first->AS_DataRequest("ProviderSave", "delete from FA_LB");
    EXPECT_THAT(Rows("zw0001", "select count(*) from FA_LB"), ElementsAre("0"));
    EXPECT_THAT(Rows("zw0002", "select count(*) from FA_LB"), ElementsAre("2"));
}

// The server needs no administrator: a login that owns the system database and the account
// sets serves every module, and a client's SQL under it reaches neither the server's logins
// nor its backups.
TEST_F(ModuleFrameTest, TheServerRunsUnderALoginThatOwnsItsDatabasesOnly) {
    // The order matters: the login must exist before it can own a database, and it must own all
    // three before the settings name it, since the module below opens TavoSys and zw0001 under it.
    Sql("", "exec sp_addlogin 'tavoserver', 'server-secret', 'TavoSys'");
    for (const char* database : {"TavoSys", "zw0001", "zw0002"})
        Sql(database, "exec sp_changedbowner 'tavoserver'");
    SetServerSettings({".", "tavoserver", "server-secret"});

    TFAQuery module;
    ASSERT_TRUE(module.NewLogin("TavoSys"));
    std::vector<data::Variant> none;
    EXPECT_THAT(PacketRows(data::VariantToPacket(module.CallMethod("GetAccountSets", none))),
                ElementsAre("0001|一号公司|zw0001|GLFA", "0002|二号公司|zw0002|GLGZ"));
    ASSERT_TRUE(module.NewLogin("zw0001"));
    ASSERT_TRUE(module.CheckOperator(Zhang.Name, Zhang.Password));
    // Two statements in one request: an update in the operator's own set and a # table, which
    // lives in tempdb and so needs a right outside the owned databases.
    module.AS_DataRequest("ProviderSave",
                          "update FA_LB set je = 30 where lbdm = '02' "
                          "create table #work (k int) drop table #work");
    // The operator's own set only: another set is no operator's of this one.
    EXPECT_THAT(AnswerRows(module.AS_DataRequest("ProviderSelect",
                                                 "select je from FA_LB where lbdm = '02'")),
                ElementsAre("30"));

    const std::string backup =
        "backup database zw0001 to disk = '" + TempPath() + "/sqldata/backup/zw0001.bak'";
    // Each of these reaches beyond the two owned account sets' data or needs a server-wide right:
    // the login table, a backup, new logins, another login's password, dropping a database and a
    // dump device.
    for (const std::string& refused :
         {std::string("select name, password from master..syslogins"), backup,
          std::string("exec sp_addlogin 'intruder', 'pw'"),
          std::string("exec sp_password null, 'pw', 'sa'"), std::string("drop database zw0002"),
          std::string("exec sp_addumpdevice 'disk', 'd', '/tmp/d.bak'")}) {
        try {
            module.AS_DataRequest("ProviderSave", refused);
            ADD_FAILURE() << "ran: " << refused;
        } catch (const base::EDatabaseError& e) {
            // Looking for "permission" tells a refusal by the engine from a statement that failed
            // for another reason, such as a wrong path or a typing error.
            EXPECT_THAT(e.Message(), HasSubstr("permission")) << refused;
        }
    }
    // An error message alone would not prove that nothing happened, so the database and the backup
    // file are looked for as well.
    EXPECT_THAT(Rows("master", "select count(*) from sysdatabases where name = 'zw0002'"),
                ElementsAre("1"));
    EXPECT_FALSE(std::filesystem::exists(TempPath() + "/sqldata/backup/zw0001.bak"));
}

TEST_F(ModuleFrameTest, ProviderNamesCompareWithTheirCapitals) {
    auto module = LoggedIn("zw0001");
    // Two spellings in other capitals, one with a trailing space and one unknown name. The message
    // repeats the name exactly as it was sent, including the space.
    for (const char* name : {"providerSelect", "PROVIDERSELECT", "ProviderSelect ", "NoSuch"}) {
        try {
            module->AS_DataRequest(name, "select 1");
            ADD_FAILURE() << name;
        } catch (const multitier::EProviderError& e) {
            EXPECT_EQ(e.Message(), std::string("Provider not exported: ") + name);
        }
    }
}

TEST_F(ModuleFrameTest, PassThroughFailuresReachTheClientAndTheInstanceGoesOn) {
    auto module = LoggedIn("zw0001");
    try {
        module->AS_DataRequest("ProviderSelect", "");
        ADD_FAILURE();
    } catch (const base::EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "No SQL statement available");
    }
    // The engine's own message is fetched first, so the test compares against what this engine
    // says and not against a fixed wording.
    const std::string error = EngineError("zw0001", "select * from NoSuchTable");
    // An empty text is a part of every string, so without this the HasSubstr check below would
    // pass on any message.
    ASSERT_FALSE(error.empty());
    try {
        module->AS_DataRequest("ProviderSelect", "select * from NoSuchTable");
        ADD_FAILURE();
    } catch (const base::EDatabaseError& e) {
        EXPECT_THAT(e.Message(), HasSubstr(error));
    }
    EXPECT_THROW(module->AS_DataRequest("ProviderSave", "update NoSuchTable set a = 1"),
                 base::EDatabaseError);
    EXPECT_THAT(AnswerRows(module->AS_DataRequest("ProviderSelect", "select count(*) from FA_LB")),
                ElementsAre("2"));
}

TEST_F(ModuleFrameTest, ChangesGoToTheTableOfTheSelectThatDeliveredTheRows) {
    auto module = LoggedIn("zw0001");
    data::DataPacket rows = data::VariantToPacket(
        module->AS_DataRequest("ProviderSelect", "select * from FA_LB where lbdm = '02'"));
    // The row is taken by index below, so the test has to stop here if the select delivered none.
    ASSERT_EQ(rows.Rows.size(), 1u);
    // Another window gives the provider another text before the changes come back.
    module->AS_DataRequest("ProviderSelect", "select * from PubGSZL");

    data::PacketRow& row = rows.Rows[0];
    // A changed row carries its status, the values as read and the new values. OldValues is copied
    // before the change; copied afterwards, it would hold the new name and no difference would be
    // left to write.
    row.Status = data::usModified;
    row.OldValues = row.Values;
    row.Values[1] = data::Variant("机器设备");
    int errors = 0;
    data::Variant owner;
    // An empty result packet together with errors == 0 means that no row was refused.
    EXPECT_TRUE(module->AS_ApplyUpdates("ProviderSelect", rows, 0, errors, owner).empty());
    EXPECT_EQ(errors, 0);
    EXPECT_THAT(Rows("zw0001", "select lbmc from FA_LB where lbdm = '02'"),
                ElementsAre("机器设备"));
}

TEST_F(ModuleFrameTest, TreeSelectIgnoresSignOnNotices) {
    auto module = LoggedIn("zw0001");
    int records = 0;
    data::TParams params;
    data::Variant owner;
    // Opens the provider on whatever text it holds now. Each call resets it with grReset, so the
    // rows come from the latest selection and not from an earlier open.
    const auto open = [&] {
        return PacketRows(module->AS_GetRecords("ProviderTreeSelect", -1, records, data::grReset,
                                                "", params, owner));
    };
    module->AS_DataRequest("ProviderTreeSelect", "select lbdm from FA_LB where lbdm = '01'");
    // Texts beginning with # or @ leave the stored select alone, so the open below still delivers
    // "01".
    module->AS_DataRequest("ProviderTreeSelect", "#PC1[张三]VuzaRodi固定资产系统<一号公司");
    module->AS_DataRequest("ProviderTreeSelect", "@PC1[张三]VuzaRodi固定资产系统<一号公司");
    EXPECT_THAT(open(), ElementsAre("01"));
    // An operation notice is stored like any text; the next selection replaces it.
    module->AS_DataRequest("ProviderTreeSelect", "*PC1[张三]卡片录入");
    // The notice text is now what the provider runs, and since it is not SQL the open fails.
    EXPECT_THROW(open(), base::EDatabaseError);
    module->AS_DataRequest("ProviderTreeSelect", "select lbdm from FA_LB where lbdm = '02'");
    EXPECT_THAT(open(), ElementsAre("02"));
}

// ---- the operator login ----

struct RefusedCase {
    // What also becomes the test's name through the generator at the end of the suite, so it must
    // be unique and made of letters, digits or underscores.
    const char* What;
    std::function<void(TAcctServerModule&)> Login;  // what the client did before the request
    // GoogleTest finds this function by its argument type and prints the case's name in a failure
    // instead of raw bytes.
    friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.What; }
};

// Each case brings the module into a state without a valid operator, and one body then checks that
// every kind of provider request is refused in that state.
class OperatorLoginTest : public ServerFixture,
                          public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(OperatorLoginTest, PassThroughRequestsAreRefused) {
    TFAQuery module;
    std::vector<std::string> log;
    module.OnLog = [&](const std::string& line) { log.push_back(line); };
    ASSERT_TRUE(module.NewLogin("zw0001"));
    // The database is already chosen here, so the refusals below come from the missing operator
    // and not from a missing database.
    GetParam().Login(module);

    EXPECT_THROW(module.AS_DataRequest("ProviderStaticDosk", "select * from GL_CZY"),
                 multitier::ELoginRequired);
    EXPECT_THROW(module.AS_DataRequest("ProviderDynamicDosk", "delete from GL_CZY"),
                 multitier::ELoginRequired);
    int records = 0;
    data::TParams params;
    data::Variant owner;
    EXPECT_THROW(module.AS_GetRecords("PQueryGS", -1, records, data::grReset, "", params, owner),
                 multitier::ELoginRequired);
    int errors = 0;
    EXPECT_THROW(module.AS_ApplyUpdates("ProviderSelect", data::DataPacket{}, 0, errors, owner),
                 multitier::ELoginRequired);
    // All three rows are still there, the two operators and the work group, so the delete was
    // refused before it ran.
    EXPECT_THAT(Rows("zw0001", "select count(*) from GL_CZY"), ElementsAre("3"));

    // Without an operator the credential method hands out the server name alone.
    std::vector<data::Variant> args(3);
    EXPECT_TRUE(module.CallMethod("getdatainfo", args).AsBoolean());
    EXPECT_EQ(args[0].AsString(), ".");
    EXPECT_EQ(args[1].AsString(), "");
    EXPECT_EQ(args[2].AsString(), "");

    // With an empty log the loop below would check nothing and still pass.
    ASSERT_FALSE(log.empty());
    for (const std::string& line : log) {
        EXPECT_THAT(line, Not(HasSubstr(Zhang.Password)));
        EXPECT_THAT(line, Not(HasSubstr("wrong-pass")));
    }
}

INSTANTIATE_TEST_SUITE_P(
    BeforeAndAfterFailedLogins, OperatorLoginTest,
    ::testing::Values(
        RefusedCase{"NoOperatorYet", [](TAcctServerModule&) {}},
        RefusedCase{
            "WrongPassword",
            [](TAcctServerModule& m) { EXPECT_FALSE(m.CheckOperator(Zhang.Name, "wrong-pass")); }},
        RefusedCase{
            "NameInOtherCapitals",
            [](TAcctServerModule& m) { EXPECT_FALSE(m.CheckOperator("wang", Wang.Password)); }},
        RefusedCase{"WorkGroupIsNoOperator",
                    [](TAcctServerModule& m) { EXPECT_FALSE(m.CheckOperator("系统管理", " ")); }},
        RefusedCase{
            "PasswordOfAnotherOperator",
            [](TAcctServerModule& m) { EXPECT_FALSE(m.CheckOperator(Zhang.Name, Wang.Password)); }},
        RefusedCase{
            "QuoteInTheName",
            [](TAcctServerModule& m) { EXPECT_FALSE(m.CheckOperator("x' or '1'='1", "x")); }},
        RefusedCase{"LoggedInThenSwitchedAccountSet",
                    [](TAcctServerModule& m) {
                        // The login was valid for zw0001. Choosing another account set must drop
                        // it, since operators belong to the set whose table holds them.
                        EXPECT_TRUE(m.CheckOperator(Zhang.Name, Zhang.Password));
                        EXPECT_TRUE(m.NewLogin("zw0002"));
                    }},
        RefusedCase{"LoggedInThenWrongPassword",
                    [](TAcctServerModule& m) {
                        // A failed check also ends an earlier good login; otherwise the module
                        // would go on serving under the former operator.
                        EXPECT_TRUE(m.CheckOperator(Zhang.Name, Zhang.Password));
                        EXPECT_FALSE(m.CheckOperator(Zhang.Name, "wrong-pass"));
                    }}),
    [](const auto& info) { return std::string(info.param.What); });

// A name that is no operator's costs one password check as a wrong password does and gets the
// same answer and log line, at the login and at a password change: neither the answer nor its
// time tells which names exist.
TEST_F(ModuleFrameTest, AnUnknownNameCostsACheckAndIsAnsweredAsAWrongPassword) {
    TLoginGuardSettings quick;
    // The loop below fails several logins in a row, and with both delays at one millisecond the
    // guard does not slow it down.
    quick.FirstDelay = quick.MaxDelay = std::chrono::milliseconds(1);
    OperatorLoginGuard().SetSettings(quick);
    TFAQuery module;
    std::vector<std::string> log;
    module.OnLog = [&](const std::string& line) { log.push_back(line); };
    ASSERT_TRUE(module.NewLogin("zw0001"));

    struct Case {
        const char* What;
        std::string Name;
    };
    const Case cases[] = {
        {"WrongPassword", Zhang.Name},
        {"UnknownName", "李四"},
        {"WorkGroup", "系统管理"},  // a group row of the table has a name but never logs in
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const std::string who = "'" + c.Name + "' on zw0001";

        log.clear();
        // The counter is read before and after, and the difference must be exactly one: zero would
        // make an unknown name answer faster than a wrong password, two would make it slower.
        std::uint64_t checks = base::OperatorPasswordChecks();
        std::vector<data::Variant> login{c.Name, "wrong-pass"};
        EXPECT_FALSE(module.CallMethod("CheckOperator", login).AsBoolean());
        EXPECT_EQ(base::OperatorPasswordChecks() - checks, 1u);
        // ElementsAre asks for exactly this line, so an additional line for one of the cases would
        // fail too.
        EXPECT_THAT(log, ElementsAre("operator login refused: " + who));

        // A password is changed by an operator logged in; the change checks the old password
        // of the name it is given.
        ASSERT_TRUE(module.CheckOperator(Wang.Name, Wang.Password));
        // Wang's login just above may write to the log, so both the log and the counter start
        // afresh before the change.
        log.clear();
        checks = base::OperatorPasswordChecks();
        std::vector<data::Variant> change{c.Name, "wrong-pass", "new-pass"};
        EXPECT_FALSE(module.CallMethod("ChangeOperatorPassword", change).AsBoolean());
        EXPECT_EQ(base::OperatorPasswordChecks() - checks, 1u);
        EXPECT_THAT(log, ElementsAre("password change refused: " + who));
    }
    // The old password still works, so the refused change altered nothing, and the failures did
    // not shut the name out.
    EXPECT_TRUE(module.CheckOperator(Zhang.Name, Zhang.Password));
}

TEST_F(ModuleFrameTest, BeforeLoginTheAccountSetsAndOperatorNamesAreAnswered) {
    TFAQuery module;
    // The list of account sets is read from the system database, the operator names from an
    // account set, so the module logs in to one after the other without any operator.
    ASSERT_TRUE(module.NewLogin("TavoSys"));
    std::vector<data::Variant> none;
    data::DataPacket sets = data::VariantToPacket(module.CallMethod("GetAccountSets", none));
    EXPECT_THAT(PacketRows(sets),
                ElementsAre("0001|一号公司|zw0001|GLFA", "0002|二号公司|zw0002|GLGZ"));

    ASSERT_TRUE(module.NewLogin("zw0001"));
    data::DataPacket names = data::VariantToPacket(module.CallMethod("GetOperatorNames", none));
    ASSERT_EQ(names.Fields.size(), 2u);  // ID and name: never the password hash
    EXPECT_THAT(PacketRows(names), ElementsAre("1|张三", "2|Wang"));

    std::vector<data::Variant> login{Wang.Name, Wang.Password};
    EXPECT_TRUE(module.CallMethod("CheckOperator", login).AsBoolean());
    EXPECT_THAT(
        AnswerRows(module.AS_DataRequest("ProviderStaticDosk", "select count(*) from FA_LB")),
        ElementsAre("2"));
}

TEST_F(ModuleFrameTest, CredentialMethodsHandOutTheServerAndDatabaseButNoLogin) {
    TFAQuery assets;
    // getdatainfo writes its results into the three arguments. With an operator logged in, the
    // second and third still come back empty.
    std::vector<data::Variant> args(3);
    ASSERT_TRUE(assets.NewLogin("zw0001"));
    ASSERT_TRUE(assets.CheckOperator(Zhang.Name, Zhang.Password));
    EXPECT_TRUE(assets.CallMethod("getdatainfo", args).AsBoolean());
    EXPECT_EQ(args[0].AsString(), ".");
    EXPECT_EQ(args[1].AsString(), "");
    EXPECT_EQ(args[2].AsString(), "");

    TRMGZServer5 payroll;
    std::vector<data::Variant> none;
    const std::string host = win::ComputerName();
    // The answer has four parts divided by slashes. The first is the server and the second the
    // database, still empty here; the last two stay empty even after an operator has logged in
    // below.
    EXPECT_EQ(payroll.CallMethod("GetServerName", none).AsString(), host + "///");
    EXPECT_EQ(ServerSettings().ConfiguredServerName, host);  // stays replaced

    EXPECT_FALSE(payroll.NewLogin("zw9999"));
    EXPECT_EQ(payroll.CallMethod("GetServerName", none).AsString(), host + "/zw9999//");

    ASSERT_TRUE(payroll.NewLogin("zw0002"));
    ASSERT_TRUE(payroll.CheckOperator(Wang.Name, Wang.Password));
    EXPECT_EQ(payroll.CallMethod("GetServerName", none).AsString(), host + "/zw0002//");
}

TEST_F(ModuleFrameTest, PayrollProvidersTakeTheirSqlAsCommandText) {
    auto payroll = LoggedIn<TRMGZServer5>("zw0001");
    int records = 0;
    data::TParams params;
    data::Variant owner;
    // The select travels as command text in the records request itself, so no data request has to
    // set it first, unlike with the fixed-asset providers.
    data::DataPacket packet =
        payroll->AS_GetRecords("ProviderStaticGart", -1, records, data::grMetaData | data::grReset,
                               "select lbdm from FA_LB order by lbdm", params, owner);
    EXPECT_THAT(PacketRows(packet), ElementsAre("01", "02"));
    EXPECT_EQ(records, 2);

    // The fixed-asset module's providers take no command text.
    auto assets = LoggedIn("zw0001");
    EXPECT_THROW(assets->AS_GetRecords("ProviderSelect", -1, records, data::grReset, "select 1",
                                       params, owner),
                 base::EDatabaseError);
}

}  // namespace
}  // namespace acctserver::testing
