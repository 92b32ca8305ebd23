#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "acctserver/faquery.h"
#include "acctserver/operatorrights.h"
#include "acctserver/rmgzserver5.h"
#include "platform/data/packet.h"
#include "serverfixture.h"

namespace acctserver::testing {
namespace {

using ::testing::HasSubstr;

// The fixture's sets with the rights tables, the voucher tables, the business month of the fixed
// assets and the pay runs' months, and the undo of the close, as an account set has them. In
// zw0001 Zhang is a clerk who holds no function right and Wang holds the rights of managing
// operators (1059), making vouchers (1040), the fixed-asset close (1055), the payroll close
// (1529), the wage items (1514) and both data imports (1057, 1533). Clients reach the server
// over its socket.
class OperatorRightsTest : public LoopbackFixture {
protected:
    void SetUp() override {
        LoopbackFixture::SetUp();
        for (const char* set : {"zw0001", "zw0002"}) {
            Sql(set,
                "create table GL_GnQx (UserID int not null, GnID int not null, "
                "primary key (UserID, GnID))\n"
                "create table GL_Qxkz (UserID int not null, Kzlx char(1) not null, "
                "Kzdm char(16) not null, primary key (UserID, Kzlx, Kzdm))\n"
                "create table GL_PzQx (UserID int not null, qxlx char(1) not null, "
                "pzsr char(1) null)\n"
                "create table GL_Pzml (kjqj char(6) not null, pzh int not null, zy varchar(20) null)\n"
                "create table GL_Pznr (kjqj char(6) not null, pzh int not null, je money null)\n"
                "insert GL_Pzml values ('202601', 1, 'depreciation')\n"
                "insert GL_Pznr values ('202601', 1, 100)\n"
                "insert GL_GnQx values (2, 1059) insert GL_GnQx values (2, 1040)\n"
                "insert GL_GnQx values (2, 1055) insert GL_GnQx values (2, 1514)\n"
                "insert GL_GnQx values (2, 1529) insert GL_GnQx values (2, 1057)\n"
                "insert GL_GnQx values (2, 1533)\n"
                "create table FA_RQ (gsdm char(1) not null, rq char(8) not null, zjpz char(1) "
                "null, primary key (gsdm, rq))\n"
                "insert FA_RQ values (' ', '20260115', '0')\n"
                "create table GZ_Month (gsdm char(1) not null, lbdm char(2) not null, jzdate "
                "char(8) null, jzcs int not null, klbz char(1) null, klsz char(1) null, yhdf "
                "char(1) null, ksbz char(1) null, ykl char(1) null, pzbz char(1) null)\n"
                "insert GZ_Month values (' ', '01', '20260101', 1, '0', 'J', '0', '0', '0', '0')");
            Sql(set,
                "create procedure FA_UNCLOSE @gsdm char(1), @sYM char(6) as "
                "select count(*) as n from FA_LB");
        }
    }

    // A connection of a module with the operator logged in to zw0001.
    std::unique_ptr<multitier::TSocketConnection> As(const char* progId, Operator who) {
        auto connection = Connect(progId);
        auto& server = connection->AppServer();
        EXPECT_TRUE(server.CallMethod("NewLogin", {"", "zw0001", "", ""}).AsBoolean());
        EXPECT_TRUE(server.CallMethod("CheckOperator", {who.Name, who.Password}).AsBoolean());
        return connection;
    }

    // The payroll's wage rows and employee lists in zw0001 with the operators' data rights: Zhang
    // may see the department 01 (the mode letter 0 lists what he sees) and no employee of the
    // type 9 (the type is not listed: what he may not see); Wang has no data rights.
    void PayrollWithDataRights() {
        Sql("zw0001", "alter table GL_CZY add KzQx char(24) not null default ' '\n"
                      "create table GZ_GZ (gsdm char(1) not null, zydm char(20) not null, bmdm "
                      "char(12) not null, lxdm char(12) not null, jbgz int not null)\n"
                      "create table GZ_Zyxx (gsdm char(1) not null, zydm char(20) not null, bmdm "
                      "char(12) not null, lxdm char(12) not null)");
        Sql("zw0001", "update GL_CZY set KzQx = '0' where ID = 1\n"
                      "insert GL_Qxkz values (1, '0', '01') insert GL_Qxkz values (1, 'L', '9')");
    }

    // The server's message for a request, "" when it ran.
    static std::string Refusal(const std::function<void()>& request) {
        try {
            request();
            return {};
        } catch (const base::Exception& e) {
            return e.Message().empty() ? std::string("refused") : e.Message();
        }
    }
};

// A privileged routine or write, as a client sends it.
struct PrivilegedCase {
    const char* what;
    const char* progId;
    // "provider:<name>" for a data request, "unclose" (the undo's procedure provider),
    // "AddWageItem" or "RunImport" (the text's lines, each a statement of the import).
    const char* how;
    const char* text;
};

// Every privileged routine and every write its right covers is refused to the clerk, whatever
// provider or method carries it, and nothing it would change is changed; the operator who holds
// the right is let through.
TEST_F(OperatorRightsTest, AnOperatorWithoutTheRightIsRefusedEachPrivilegedRoutineAndWrite) {
    const std::vector<PrivilegedCase> cases{
        {"a new operator", FAQueryProgId, "provider:ProviderSave",
         "insert GL_CZY (ID, name, password, type, groupID) values (9, 'x', 'h', '1', 0)"},
        {"another's password", FAQueryProgId, "provider:ProviderSave",
         "update GL_CZY set password = 'h' where ID = 9"},
        {"another's group", RMGZServer5ProgId, "provider:ProviderDynamicGart",
         "update GL_CZY set groupID = 0, type = '1' where ID = 9"},
        {"an operator deleted", FAQueryProgId, "provider:ProviderSave_Brel",
         "delete from GL_CZY where ID = 9"},
        {"rights given", FAQueryProgId, "provider:ProviderSave", "insert GL_GnQx values (9, 1059)"},
        {"rights given in one batch", FAQueryProgId, "provider:ProviderSaveZJjs",
         "delete from GL_GnQx where UserID = 9 insert GL_GnQx values (9, 1055)"},
        {"data rights", RMGZServer5ProgId, "provider:DataSetProviderSave",
         "insert GL_Qxkz values (9, '1', '01')"},
        {"voucher rights", FAQueryProgId, "provider:ProviderDynamicPUB",
         "delete from GL_PzQx where UserID = 9"},
        {"a voucher deleted", FAQueryProgId, "provider:ProviderSave",
         "delete from GL_Pzml where pzh = 9"},
        {"voucher lines deleted", RMGZServer5ProgId, "provider:ProviderDynamicBrel",
         "delete from GL_Pznr where pzh = 9"},
        {"a voucher made", FAQueryProgId, "provider:ProviderDynamicDosk",
         "insert GL_Pzml values ('202601', 9, 'x') delete from GL_Pzml where pzh = 9"},
        {"the voucher table changed", FAQueryProgId, "provider:ProviderSave",
         "alter table GL_Pzml add x int null"},
        {"the voucher lines emptied", FAQueryProgId, "provider:ProviderSave",
         "truncate table GL_Pznr"},
        {"the close undone", FAQueryProgId, "unclose", ""},
        {"the close undone by its text", RMGZServer5ProgId, "provider:ProviderDynamicFume",
         "exec FA_UNCLOSE ' ', '202601'"},
        {"a wage item defined", RMGZServer5ProgId, "AddWageItem", ""},
        {"a rights table dropped", FAQueryProgId, "provider:ProviderSave", "drop table GL_PzQx"},
        // Each import adds 1 to a category's amount: run twice, it would add 2.
        {"the fixed-asset data import", FAQueryProgId, "RunImport",
         "update FA_LB set je = je + 1 where lbdm = '01'\ninsert GL_Pznr values ('202601', 2, 1)"},
        {"the payroll data import", RMGZServer5ProgId, "RunImport",
         "update FA_LB set je = je + 1 where lbdm = '01'"},
        // The cases of a month come in pairs: the operator with the right closes, then undoes.
        {"the fixed-asset month closed", FAQueryProgId, "provider:ProviderSave",
         "update FA_RQ set rq = '20260201', zjpz = '0' where gsdm = ' '"},
        {"the fixed-asset close undone", FAQueryProgId, "provider:ProviderSave",
         "update FA_RQ set rq = '20260115' where gsdm = ' '"},
        {"a company's business month added", RMGZServer5ProgId, "provider:ProviderDynamicPUB",
         "insert FA_RQ values ('1', '20260101', '0')"},
        {"a company's business month taken away", FAQueryProgId, "provider:ProviderSaveZJjs",
         "delete FA_RQ where gsdm = '1'"},
        {"the pay run closed", RMGZServer5ProgId, "provider:ProviderDynamicGart",
         "insert GZ_Month (gsdm, lbdm, jzdate, jzcs) values (' ', '01', '20260131', 2)"},
        {"the pay run's close undone", RMGZServer5ProgId, "provider:ProviderDynamicFume",
         "delete GZ_Month where jzcs = 2"},
        {"the pay run's close date moved", RMGZServer5ProgId, "provider:DataSetProviderSave",
         "update GZ_Month set jzdate = '20251231'"},
    };
    const std::vector<std::string> before = Rows("zw0001", "select ID, name, password, groupID "
                                                           "from GL_CZY order by ID");
    for (const PrivilegedCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (Operator who : {Zhang, Wang}) {
            auto connection = As(c.progId, who);
            auto& server = connection->AppServer();
            const std::string how = c.how;
            const std::string refusal = Refusal([&] {
                if (how.rfind("provider:", 0) == 0) {
                    server.AS_DataRequest(how.substr(9), c.text);
                } else if (how == "unclose") {
                    data::TParams params;
                    params.CreateParam(data::ftString, "@gsdm", data::ptInput).SetAsString(" ");
                    params.CreateParam(data::ftString, "@sYM", data::ptInput).SetAsString("202601");
                    int records = 0;
                    data::Variant owner;
                    server.AS_GetRecords("DataSetProviderUnclose", -1, records,
                                         data::grMetaData | data::grReset, "", params, owner);
                } else if (how == "RunImport") {
                    std::vector<data::Variant> statements;
                    std::istringstream lines(c.text);
                    for (std::string line; std::getline(lines, line);) statements.emplace_back(line);
                    server.CallMethod("RunImport", statements);
                } else {
                    server.CallMethod("AddWageItem", {" ", "01", "x", 99, "item", "gz99", "N", 12,
                                                      2, "0"});
                }
            });
            if (who.Name == Zhang.Name) {
                EXPECT_THAT(refusal, HasSubstr(how == "AddWageItem" || how == "RunImport"
                                                   ? "right"
                                                   : "permission"))
                    << "the clerk ran it";
            } else if (how != "AddWageItem") {
                // The wage item's tables are not in the fixture: only its right is checked.
                EXPECT_EQ(refusal, "") << "refused to the operator who holds the right";
            } else {
                EXPECT_THAT(refusal, ::testing::Not(HasSubstr("right")));
            }
        }
    }
    EXPECT_EQ(Rows("zw0001", "select ID, name, password, groupID from GL_CZY order by ID"),
              before);
    EXPECT_EQ(Rows("zw0001", "select count(*) from GL_GnQx where UserID <> 9"),
              std::vector<std::string>{"7"});
    EXPECT_EQ(Rows("zw0001", "select count(*) from GL_Pzml"), std::vector<std::string>{"1"});
    EXPECT_EQ(Rows("zw0001", "select je from FA_LB where lbdm = '01'"),
              std::vector<std::string>{"102"});
    // The voucher lines were emptied before the import added its line.
    EXPECT_EQ(Rows("zw0001", "select pzh from GL_Pznr"), std::vector<std::string>{"2"});
    EXPECT_EQ(Rows("zw0001", "select gsdm, rq from FA_RQ"), std::vector<std::string>{"|20260115"});
    EXPECT_EQ(Rows("zw0001", "select jzcs, jzdate from GZ_Month"),
              std::vector<std::string>{"1|20251231"});
    // What every operator does stays open to the clerk: his own in-use mark, the books, the
    // stored date brought forward within the open month with the voucher mark, and a pay run's
    // parameters.
    auto clerk = As(FAQueryProgId, Zhang);
    clerk->AppServer().AS_DataRequest("ProviderSave", "update GL_CZY set syzt = '1' where ID = 1 "
                                                      "update FA_LB set je = 7 where lbdm = '02' "
                                                      "update FA_RQ set rq = '20260120', zjpz = '1' "
                                                      "update GZ_Month set klbz = '1', ykl = '1'");
    EXPECT_EQ(Rows("zw0001", "select syzt from GL_CZY where ID = 1"),
              std::vector<std::string>{"1"});
    EXPECT_EQ(Rows("zw0001", "select je from FA_LB where lbdm = '02'"),
              std::vector<std::string>{"7"});
    EXPECT_EQ(Rows("zw0001", "select rq, zjpz from FA_RQ"), std::vector<std::string>{"20260120|1"});
    EXPECT_EQ(Rows("zw0001", "select klbz, ykl from GZ_Month"), std::vector<std::string>{"1|1"});
    // The data import brings a company's business month in: its right moves the month too.
    Sql("zw0001", "delete GL_GnQx where UserID = 2 and GnID = 1055");
    auto importer = As(FAQueryProgId, Wang);
    importer->AppServer().AS_DataRequest("ProviderSave", "update FA_RQ set rq = '20260301'");
    EXPECT_EQ(Rows("zw0001", "select rq from FA_RQ"), std::vector<std::string>{"20260301"});
    // An import holds whole or not at all: a failure in its last statement takes the first back.
    EXPECT_THAT(Refusal([&] {
                    importer->AppServer().CallMethod(
                        "RunImport", {"update FA_LB set je = 0 where lbdm = '01'",
                                      "insert FA_LB values ('01', 'again', 1)"});
                }),
                HasSubstr("PRIMARY KEY"));
    EXPECT_EQ(Rows("zw0001", "select je from FA_LB where lbdm = '01'"),
              std::vector<std::string>{"102"});
    EXPECT_EQ(AnswerRows(importer->AppServer().AS_DataRequest("ProviderSelect",
                                                              "select @@trancount")),
              std::vector<std::string>{"0"});
}

// The payroll's wage rows and employee lists are an operator's as far as his data rights go,
// whichever provider carries the statement and however it names the table. Wang has no data
// rights and sees every row, as the administrator does. The table itself, by its owner's name,
// is no operator's.
TEST_F(OperatorRightsTest, AnOperatorReadsAndWritesOnlyTheRowsHisDataRightsGiveHim) {
    PayrollWithDataRights();
    const char* rows =
        "delete GZ_GZ delete GZ_Zyxx\n"
        "insert GZ_GZ values (' ', 'A1', '01', '1', 100) insert GZ_GZ values (' ', 'A2', '01', '9', 200)\n"
        "insert GZ_GZ values (' ', 'B1', '02', '1', 300)\n"
        "insert GZ_Zyxx values (' ', 'A1', '01', '1') insert GZ_Zyxx values (' ', 'A2', '01', '9')\n"
        "insert GZ_Zyxx values (' ', 'B1', '02', '1')";
    using R = std::vector<std::string>;
    const R refused{"refused"};
    struct RowsCase {
        const char* provider;
        bool commandText;   // the text as a records request's command text
        const char* text;
        const char* check;  // a write's: the rows afterwards; a read's answer otherwise
        R clerk, all;       // Zhang's and Wang's, "refused" when the request was refused
    };
    const char* wages = "select zydm, bmdm, jbgz from GZ_GZ order by zydm";
    const char* staff = "select zydm from GZ_Zyxx order by zydm";
    const std::vector<RowsCase> cases{
        {"ProviderStaticGart", false, "select zydm from GZ_GZ order by zydm", nullptr, {"A1"},
         {"A1", "A2", "B1"}},
        {"ProviderStaticFume", false, "select count(*) from gz_zyxx", nullptr, {"1"}, {"3"}},
        {"ProviderStaticBrel", false,
         "select g.zydm from zw0001..GZ_GZ g join GZ_Zyxx z on z.zydm = g.zydm where g.lxdm = '9'",
         nullptr, {}, {"A2"}},
        {"ProviderStaticDosk", false, "select sum(jbgz) from GZ_GZ", nullptr, {"100"}, {"600"}},
        {"ProviderStaticPUB", false, "select zydm from GZ_Zyxx where bmdm = '02'", nullptr, {},
         {"B1"}},
        {"DataSetProviderGZBJ", false,
         "select zydm from GZ_GZ where zydm in (select zydm from GZ_Zyxx) order by zydm", nullptr,
         {"A1"}, {"A1", "A2", "B1"}},
        {"DataSetProviderZyxx", true, staff, nullptr, {"A1"}, {"A1", "A2", "B1"}},
        {"DataSetProviderBmxx", true, "select zydm from zw0001.dbo.GZ_GZ", nullptr, refused,
         refused},
        {"ProviderDynamicGart", false, "update GZ_GZ set jbgz = jbgz + 1", wages,
         {"A1|01|101", "A2|01|200", "B1|02|300"}, {"A1|01|101", "A2|01|201", "B1|02|301"}},
        {"ProviderDynamicFume", false, "delete GZ_Zyxx where bmdm <> '01'", staff,
         {"A1", "A2", "B1"}, {"A1", "A2"}},
        {"ProviderDynamicBrel", false, "insert GZ_GZ values (' ', 'C1', '02', '1', 5)", wages,
         refused, {"A1|01|100", "A2|01|200", "B1|02|300", "C1|02|5"}},
        {"ProviderDynamicDosk", false, "update gz_gz set bmdm = '02' where gz_gz.zydm = 'A1'",
         wages, refused, {"A1|02|100", "A2|01|200", "B1|02|300"}},
        {"ProviderDynamicPUB", false, "delete GZ_GZ", wages, {"A2|01|200", "B1|02|300"}, {}},
        {"DataSetProviderSave", false,
         "update GZ_GZ set jbgz = 0 from GZ_GZ, GZ_Zyxx z where z.zydm = GZ_GZ.zydm", wages,
         {"A1|01|0", "A2|01|200", "B1|02|300"}, {"A1|01|0", "A2|01|0", "B1|02|0"}},
        {"ProviderDynamicGart", false, "update dbo.GZ_GZ set jbgz = 0", wages, refused, refused},
    };
    for (const RowsCase& c : cases) {
        SCOPED_TRACE(std::string(c.provider) + ": " + c.text);
        for (Operator who : {Zhang, Wang}) {
            Sql("zw0001", rows);
            const R before = c.check ? Rows("zw0001", c.check) : R{};
            auto connection = As(RMGZServer5ProgId, who);
            auto& server = connection->AppServer();
            R answer;
            const std::string refusal = Refusal([&] {
                if (c.commandText) {
                    data::TParams params;
                    int records = 0;
                    data::Variant owner;
                    answer = PacketRows(server.AS_GetRecords(c.provider, -1, records,
                                                             data::grMetaData | data::grReset,
                                                             c.text, params, owner));
                } else if (c.check) {
                    server.AS_DataRequest(c.provider, c.text);
                } else {
                    answer = AnswerRows(server.AS_DataRequest(c.provider, c.text));
                }
            });
            const R& expected = who.Name == Zhang.Name ? c.clerk : c.all;
            if (!refusal.empty()) answer = refused;
            if (c.check) {
                if (expected == refused) {
                    EXPECT_EQ(answer, refused) << who.Name;
                    EXPECT_EQ(Rows("zw0001", c.check), before) << who.Name;
                } else {
                    EXPECT_EQ(refusal, "") << who.Name;
                    EXPECT_EQ(Rows("zw0001", c.check), expected) << who.Name;
                }
            } else {
                EXPECT_EQ(answer, expected) << who.Name << ": " << refusal;
            }
        }
    }
}

// A set whose users' views were made with another text than the server makes today (by an
// earlier server) gets today's views when an operator logs in: here the earlier views let every
// row through, and Zhang's rights hold once he has logged in. Views of today's text are kept.
TEST_F(OperatorRightsTest, AUsersViewOfAnotherTextIsMadeAgainAtTheNextLogin) {
    PayrollWithDataRights();
    Sql("zw0001", "insert GZ_GZ values (' ', 'A1', '01', '1', 100) "
                  "insert GZ_GZ values (' ', 'B1', '02', '1', 300)\n"
                  "insert GZ_Zyxx values (' ', 'A1', '01', '1') "
                  "insert GZ_Zyxx values (' ', 'B1', '02', '1')");
    for (const char* table : {"GZ_GZ", "GZ_Zyxx"})
        Sql("zw0001", "exec('create view [" + sqlserver::UsersViewName(table) +
                          "] as select * from dbo." + table + " where 1 = 1 with check option')");
    auto connection = As(RMGZServer5ProgId, Zhang);
    auto& server = connection->AppServer();
    for (const char* table : {"GZ_GZ", "GZ_Zyxx"})
        EXPECT_EQ(AnswerRows(server.AS_DataRequest(
                      "ProviderStaticGart", std::string("select zydm from ") + table)),
                  std::vector<std::string>{"A1"})
            << table;
    EXPECT_THAT(Refusal([&] {
                    server.AS_DataRequest("ProviderDynamicGart",
                                          "update GZ_GZ set bmdm = '02' where zydm = 'A1'");
                }),
                HasSubstr("CHECK OPTION"));
    EXPECT_EQ(Rows("zw0001", "select zydm, bmdm from GZ_GZ order by zydm"),
              (std::vector<std::string>{"A1|01", "B1|02"}));
    // Views of today's text stay as they are at the logins after.
    const char* views = "select str(id) from sysobjects where name like 'GZ[_]%$users' order by name";
    const std::vector<std::string> made = Rows("zw0001", views);
    ASSERT_EQ(made.size(), 2u);
    As(RMGZServer5ProgId, Wang);
    EXPECT_EQ(Rows("zw0001", views), made);
}

// What an operator sees when the business month's guard undoes his statement.
constexpr const char* MonthRefused =
    "The operator has no permission to move the business month: it is the month-end close's, its "
    "undo's and the data import's.";

// The business month moves, and a company's month row comes and goes, by the statement of an
// operator holding the close right or the import's alone, whoever else holds them: the set's
// other operators, among them those whose IDs end the session's (7 and 17 of 217), hold both. A
// date within the open month is anyone's to write.
TEST_F(OperatorRightsTest, TheBusinessMonthMovesOnlyForAnOperatorWithTheCloseOrImportRight) {
    As(FAQueryProgId, Zhang);  // the guard is made at a login
    Sql("zw0001", "declare @i int set @i = 1\n"
                  "while @i <= 800 begin\n"
                  "if @i not in (1, 2, 217, 317, 70, 707) insert GL_GnQx select @i, 1055 union all "
                  "select @i, 1057 union all select @i, 1040\n"
                  "set @i = @i + 1 end");
    struct Holder {
        const char* what;
        int id;
        const char* rights;  // the rows he holds in GL_GnQx, as values
        bool moves;
    };
    const Holder holders[] = {
        {"no right", 217, "", false},
        {"other rights", 317, "(317, 1040), (317, 1059), (317, 1529)", false},
        {"the close right", 70, "(70, 1055)", true},
        {"the import right", 707, "(707, 1057)", true},
    };
    struct Write {
        const char* what;
        const char* text;
        bool guarded;  // moves a month, adds or takes away a company's row
        std::vector<std::string> after;
    };
    const char* month = "select gsdm, rq, zjpz from FA_RQ order by gsdm";
    const std::vector<std::string> before{"|20260115|0", "2|20260110|0"};
    const std::vector<Write> writes{
        {"the month moved", "update FA_RQ set rq = '20260201', zjpz = '0' where gsdm = ' '", true,
         {"|20260201|0", "2|20260110|0"}},
        {"one company's month moved of two", "update FA_RQ set rq = case gsdm when ' ' then "
         "'20260120' else '20251231' end", true, {"|20260120|0", "2|20251231|0"}},
        {"a company's row added", "insert FA_RQ values ('1', '20260101', '0')", true,
         {"|20260115|0", "1|20260101|0", "2|20260110|0"}},
        {"a company's row taken away", "delete FA_RQ where gsdm = '2'", true, {"|20260115|0"}},
        {"a date within the month", "update FA_RQ set rq = convert(char(6), rq) + '28', zjpz = "
         "'1'", false, {"|20260128|1", "2|20260128|1"}},
    };
    const auto verified = server_->Verify("sa", SaPassword);
    for (const Holder& h : holders) {
        const std::string user = "operator_zw0001_" + std::to_string(h.id);
        Sql("zw0001", "exec sp_adduser null, '" + user + "'\nexec sp_addrolemember "
                      "'db_datareader', '" + user + "'\nexec sp_addrolemember 'db_datawriter', '" +
                      user + "'" +
                      (*h.rights ? std::string("\ninsert GL_GnQx values ") + h.rights : ""));
        auto session = server_->LoginFor(*verified, user, "zw0001");
        for (const Write& w : writes) {
            SCOPED_TRACE(std::string(h.what) + ": " + w.what);
            Sql("zw0001", "delete FA_RQ insert FA_RQ values (' ', '20260115', '0') "
                          "insert FA_RQ values ('2', '20260110', '0')");
            const std::string error = FirstError(session->Execute(w.text));
            if (w.guarded && !h.moves) {
                EXPECT_EQ(error, MonthRefused);
                EXPECT_EQ(Rows("zw0001", month), before);
            } else {
                EXPECT_EQ(error, "");
                EXPECT_EQ(Rows("zw0001", month), w.after);
            }
            const sqlserver::BatchResult open = session->Execute("select @@trancount");
            ASSERT_NE(open.FirstRow(), nullptr);
            EXPECT_EQ(open.FirstRow()->front(), sqlserver::Value{std::int64_t{0}});
        }
    }
}

// A set whose business-month guard was made with another text than the server makes today (by
// an earlier server) gets today's guard at the next login, and the month is guarded as before:
// the clerk's statement moving it is undone, Wang's (the close right) moves it. A guard of
// today's text is kept at the logins after.
TEST_F(OperatorRightsTest, ABusinessMonthGuardOfAnotherTextIsMadeAgainAtTheNextLogin) {
    const char* guard = "select text from syscomments where id = object_id('TG_FA_RQ_Month') "
                        "order by colid";
    const char* guardId = "select str(object_id('TG_FA_RQ_Month'))";
    As(FAQueryProgId, Zhang);
    const std::vector<std::string> today = Rows("zw0001", guard);
    ASSERT_FALSE(today.empty());
    struct Earlier {
        const char* what;
        const char* text;
    };
    const Earlier earlier[] = {
        {"the rights found by the pattern on the user's name",
         "create trigger TG_FA_RQ_Month on FA_RQ for insert, update, delete as\n"
         "if user_name() like 'operator[_]%' and not exists (select 1 from GL_GnQx where GnID in "
         "(1055, 1057) and user_name() like '%[_]' + convert(varchar(12), UserID))\n"
         "and (exists (select 1 from inserted i where not exists (select 1 from deleted d where "
         "d.gsdm = i.gsdm and left(d.rq, 6) = left(i.rq, 6)))\n"
         "or exists (select 1 from deleted d where not exists (select 1 from inserted i where "
         "i.gsdm = d.gsdm)))\n"
         "begin\n"
         "raiserror('The operator has no permission to move the business month: it is the "
         "month-end close''s, its undo''s and the data import''s.', 16, 1)\n"
         "rollback transaction\n"
         "end"},
        {"a guard that lets every statement through",
         "create trigger TG_FA_RQ_Month on FA_RQ for insert, update, delete as print 'kept'"},
    };
    for (const Earlier& e : earlier) {
        SCOPED_TRACE(e.what);
        Sql("zw0001", "drop trigger TG_FA_RQ_Month");
        Sql("zw0001", e.text);
        auto clerk = As(FAQueryProgId, Zhang);
        EXPECT_EQ(Rows("zw0001", guard), today);
        EXPECT_THAT(Refusal([&] {
                        clerk->AppServer().AS_DataRequest(
                            "ProviderSave", "update FA_RQ set rq = '20260201' where gsdm = ' '");
                    }),
                    HasSubstr(MonthRefused));
        clerk->AppServer().AS_DataRequest("ProviderSave",
                                          "update FA_RQ set rq = '20260120' where gsdm = ' '");
        EXPECT_EQ(Rows("zw0001", "select rq from FA_RQ"), std::vector<std::string>{"20260120"});
        auto closer = As(FAQueryProgId, Wang);
        closer->AppServer().AS_DataRequest("ProviderSave",
                                           "update FA_RQ set rq = '20260201' where gsdm = ' '");
        EXPECT_EQ(Rows("zw0001", "select rq from FA_RQ"), std::vector<std::string>{"20260201"});
        Sql("zw0001", "update FA_RQ set rq = '20260115'");
    }
    const std::vector<std::string> made = Rows("zw0001", guardId);
    As(FAQueryProgId, Wang);
    EXPECT_EQ(Rows("zw0001", guardId), made);
    EXPECT_EQ(Rows("zw0001", guard), today);
}

// No provider of either module hands out a password column, whoever asks and however the text
// names it; the operators themselves are still listed.
TEST_F(OperatorRightsTest, NoProviderReturnsAPasswordColumn) {
    struct ReadCase {
        const char* progId;
        const char* provider;
        bool commandText;  // the text as a records request's command text, not a data request
    };
    const ReadCase providers[] = {
        {FAQueryProgId, "ProviderSelect", false},
        {FAQueryProgId, "ProviderStaticPUB", false},
        {FAQueryProgId, "ProviderTempBrel", false},
        {FAQueryProgId, "ProviderZJjs", false},
        {RMGZServer5ProgId, "ProviderStaticGart", false},
        {RMGZServer5ProgId, "ProviderStaticFume", false},
        {RMGZServer5ProgId, "DataSetProviderZyxx", true},
        {RMGZServer5ProgId, "PQueryGS", true},
    };
    const char* texts[] = {
        "select password from GL_CZY",
        "select name from GL_CZY where password like '%'",
        "select max(password) from GL_CZY",
        "select top 1 name from GL_CZY order by password",
        "select (select password from GL_CZY where ID = 1) as p",
        "select convert(varchar(200), password) from GL_CZY",
    };
    for (Operator who : {Zhang, Wang}) {
        for (const ReadCase& p : providers) {
            SCOPED_TRACE(p.provider);
            auto connection = As(p.progId, who);
            auto& server = connection->AppServer();
            auto read = [&](const std::string& text) {
                if (!p.commandText) return data::VariantToPacket(server.AS_DataRequest(p.provider, text));
                data::TParams params;
                int records = 0;
                data::Variant owner;
                return server.AS_GetRecords(p.provider, -1, records,
                                            data::grMetaData | data::grReset, text, params, owner);
            };
            for (const char* text : texts)
                EXPECT_THAT(Refusal([&] { read(text); }), HasSubstr("permission")) << text;
            const data::DataPacket all = read("select * from GL_CZY order by ID");
            EXPECT_EQ(all.Rows.size(), 3u);
            for (const data::PacketField& field : all.Fields)
                EXPECT_NE(base::LowerCase(field.Name), "password");
        }
    }
}

// An operator of one set reaches nothing of another, nor the server's own tables; the registry
// of sets is all he reads beyond his own set.
TEST_F(OperatorRightsTest, AnOperatorOfOneSetReachesNothingOfAnother) {
    for (const char* progId : {FAQueryProgId, RMGZServer5ProgId}) {
        SCOPED_TRACE(progId);
        auto connection = As(progId, Wang);
        auto& server = connection->AppServer();
        const char* statement =
            progId == std::string(FAQueryProgId) ? "ProviderSave" : "ProviderDynamicGart";
        const char* select =
            progId == std::string(FAQueryProgId) ? "ProviderSelect" : "ProviderStaticGart";
        for (const char* text : {"select * from zw0002..FA_LB", "select * from zw0002.dbo.GL_CZY",
                                 "select * from master..syslogins"})
            EXPECT_NE(Refusal([&] { server.AS_DataRequest(select, text); }), "") << text;
        for (const char* text :
             {"use zw0002", "update zw0002..FA_LB set je = 0", "insert TavoSys..TavoGL (zth) values ('9')",
              "exec zw0002..FA_UNCLOSE ' ', '202601'", "exec sp_addlogin 'intruder', 'pw-intruder'",
              "create database intruded"})
            EXPECT_NE(Refusal([&] { server.AS_DataRequest(statement, text); }), "") << text;
        EXPECT_EQ(AnswerRows(server.AS_DataRequest(select, "select count(*) from TavoSys..TavoGL")),
                  std::vector<std::string>{"2"});
        EXPECT_EQ(AnswerRows(server.AS_DataRequest(select, "select db_name()")),
                  std::vector<std::string>{"zw0001"});
    }
    EXPECT_EQ(Rows("zw0002", "select je from FA_LB order by lbdm"),
              (std::vector<std::string>{"100", "20.5"}));
    EXPECT_EQ(Rows("TavoSys", "select count(*) from TavoGL"), std::vector<std::string>{"2"});
}

// The users' views find an operator's rights rows by the ID his user's name ends in: for every
// name whose pattern holds for an ID that ID, and nothing where no int's text ends the name
// (nothing that would not fit an int is converted).
TEST_F(OperatorRightsTest, TheSessionsOperatorIdIsTheOneItsUsersNameEndsIn) {
    struct Case {
        const char* user;
        const char* id;  // "none" for NULL
    } cases[] = {
        {"operator_zw0001_5", "5"},
        {"operator_zw0001_0", "0"},
        {"operator_zw0001_-7", "-7"},
        {"operator_zw0001_2147483647", "2147483647"},
        {"operator_zw0001_-2147483648", "-2147483648"},
        {"operator_a_b_12", "12"},
        {"OPERATOR_ZW0002_6", "6"},
        {"operator__3", "3"},
        {"operator_zw0001_2147483648", "none"},
        {"operator_zw0001_-2147483649", "none"},
        {"operator_zw0001_9999999999", "none"},
        {"operator_zw0001_12345678901", "none"},
        {"operator_zw0001_", "none"},
        {"operator_zw0001_x5", "none"},
        {"operator_zw0001_5x", "none"},
        {"operator_zw0001_-", "none"},
        {"operator_zw0001_1-2", "none"},
        {"plainuser", "none"},
    };
    const auto verified = server_->Verify("sa", SaPassword);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        Sql("zw0001", "exec sp_adduser null, " + bde::QuotedStr(c.user));
        auto session = server_->LoginFor(*verified, c.user, "zw0001");
        auto value = [&](const std::string& select) {
            const sqlserver::BatchResult result = session->Execute(select);
            const std::vector<sqlserver::Value>* row = result.FirstRow();
            EXPECT_TRUE(row && !row->empty()) << sqlserver::IsqlText(result);
            return row && !row->empty() ? row->front() : sqlserver::Value{};
        };
        EXPECT_EQ(value("select isnull(convert(varchar(12), " + SessionsOperatorId() + "), 'none')"),
                  sqlserver::Value{std::string(c.id)});
        if (std::string(c.id) == "none") continue;
        EXPECT_EQ(value(std::string("select count(*) where user_name() like 'operator[_]%[_]' + "
                                    "convert(varchar(12), ") +
                        c.id + ")"),
                  sqlserver::Value{std::int64_t{1}});
    }
}

}  // namespace
}  // namespace acctserver::testing
