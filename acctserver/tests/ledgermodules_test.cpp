/*
 * Runs the ledger, cashier, funds, fiscal-indicator and unit modules behind a socket server and
 * drives them as their clients do. The fixture seeds a temporary account set, registers the
 * modules and opens the listener; Client and ClientAs then connect, choose zw0001 with NewLogin
 * and check an operator with CheckOperator, in that order. Requests pass through the connection's
 * AppServer, while Run and Rows use database sessions of their own, so effects are judged apart
 * from the server's answers. Provider names and case tables feed shared loops that ask once as an
 * operator and once over a connection whose login failed. Each test gets a new fixture, so a test
 * need put rows back just where its own later cases compare with the seed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "acctserver/loginguard.h"
#include "acctserver/registration.h"
#include "acctserver/rmcmdata.h"
#include "acctserver/servernotices.h"
#include "acctserver/serversettings.h"
#include "acctserver/serverwldw.h"
#include "acctserver/serverzj.h"
#include "acctserver/sqlserverpub.h"
#include "acctserver/sqltext.h"
#include "acctserver/zbserver.h"
#include "platform/base/passwordhash.h"
#include "platform/base/strutils.h"
#include "platform/bde/session.h"
#include "platform/multitier/socketconnection.h"
#include "platform/multitier/socketserver.h"
#include "serverfixture.h"
#include "testsupport/accountset/tempallmodulesset.h"

namespace acctserver::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The operator that Client logs in as. His password comes from TempAccountSet, and tests use him
// wherever the rights on vouchers and operators are needed.
constexpr const char* Admin = "系统管理员";

// Three vouchers of period 202601 and a line of each, and a staff member.
constexpr const char* Seed = R"(
insert into GL_Pzml (gsdm, kjqj, pzly, pzh, pzrq, srID, sr, jsr, srrq, shrq, jzrq, zt, pzje)
  values ('', '202601', '01', '0001', '20260105', 1, 'sr1', 'jsr', '20260105', '', '', 0, 10)
insert into GL_Pzml (gsdm, kjqj, pzly, pzh, pzrq, srID, sr, jsr, srrq, shrq, jzrq, zt, pzje)
  values ('', '202601', '01', '0002', '20260106', 1, 'sr2', 'jsr', '20260106', '', '', 0, 20)
insert into GL_Pzml (gsdm, kjqj, pzly, pzh, pzrq, srID, sr, jsr, srrq, shrq, jzrq, zt, pzje)
  values ('', '202601', '01', '0003', '20260107', 1, 'sr3', 'jsr', '20260107', '', '', 0, 30)
insert into GL_Pznr (gsdm, kjqj, pzly, pzh, flh, zy, kmdm, wbdm, je)
  values ('', '202601', '01', '0001', 1, 'z1', '101', '', 10)
insert into GL_Pznr (gsdm, kjqj, pzly, pzh, flh, zy, kmdm, wbdm, je)
  values ('', '202601', '01', '0002', 1, 'z2', '101', '', 20)
insert into GL_Pznr (gsdm, kjqj, pzly, pzh, flh, zy, kmdm, wbdm, je)
  values ('', '202601', '01', '0003', 1, 'z3', '101', '', 30)
delete from PubZyxx
insert into PubZyxx (zydm, gsdm, zyxm, bmdm, zylb, zw) values ('Z01', '0001', '张工', '01', '01', 'a')
insert into PubZyxx (zydm, gsdm, zyxm, bmdm, zylb, zw) values ('Z02', '0001', '李工', '01', '01', 'b')
)";

// The rows of the tables an update may touch, each table's rows in key order.
constexpr const char* Vouchers = "select pzh, sr, pzje from GL_Pzml order by pzh";
// The columns make up the texts that the cases compare: the line of voucher 0002 reads
// "0002|1|z2|20" after the seed.
constexpr const char* Lines = "select pzh, flh, zy, je from GL_Pznr order by pzh, flh";
// Ordered by its key like the others, so that the comparison of whole lists does not depend on how
// the engine returns the rows. The first row reads "Z01|张工|a".
constexpr const char* Staff = "select zydm, zyxm, zw from PubZyxx order by zydm";

// The server's modules on a loopback port over a copy of the set with every module.
class LedgerModulesTest : public ::testing::Test {
protected:
    // The data folder and the server settings have to be in place before a client connects, since
    // NewLogin opens its database with them. The tables and the seed come before the listener for
    // the same reason.
    void SetUp() override {
        bde::TSession::SetLocalDataFolder(set_.DataFolder());
        SetServerSettings({".", "sa", testsupport::TempAccountSet::SaPassword});
        // The guard is shared by the whole process and may hold delays or counts set elsewhere, so
        // each test begins with default settings.
        OperatorLoginGuard().SetSettings({});
        // The fiscal-indicator client's correspondence table, which no creation makes.
        Run("create table zb_dzk (dzkdm varchar(20) not null primary key, dzkmc varchar(60) null)");
        Run(Seed);
        // A client names its module by program ID, so the registry is filled before the listener
        // that is built on it starts to accept connections.
        RegisterServerModules(registry_);
        listener_ = std::make_unique<multitier::TSocketServer>(registry_);
        listener_->Open();
    }
    // The listener closes first, while the data folder it works with is still set. The folder is a
    // static setting of TSession and would otherwise still name this test's folder after the set
    // is gone.
    void TearDown() override {
        listener_->Close();
        bde::TSession::SetLocalDataFolder({});
    }

    // Runs a batch in a session of its own, past the server and its checks. The ASSERT ends this
    // helper and marks the test as failed, but the caller goes on with its next line.
    void Run(const std::string& batch) {
        auto session = set_.Session();
        sqlserver::BatchResult result = session->Execute(batch);
        ASSERT_FALSE(result.Failed()) << sqlserver::IsqlText(result) << "\nin: " << batch;
    }
    // Gives each row as one text with its columns joined by "|". It takes the first result set,
    // and a select that delivers none gives an empty list.
    std::vector<std::string> Rows(const std::string& select) {
        std::vector<std::string> rows;
        auto session = set_.Session();
        sqlserver::BatchResult result = session->Execute(select);
        if (const sqlserver::ResultSet* set = result.FirstResultSet())
            for (const auto& row : set->rows) {
                std::string line;
                for (std::size_t i = 0; i < row.size(); ++i) {
                    // A value that is neither text, whole number nor double, such as a null, stays
                    // an empty text, so it cannot be told from an empty string.
                    std::string text;
                    if (const auto* s = std::get_if<std::string>(&row[i])) text = *s;
                    if (const auto* n = std::get_if<std::int64_t>(&row[i]))
                        text = std::to_string(*n);
                    // The fraction is cut off, not rounded: 10.75 would read "10". The seeded
                    // amounts are whole, so nothing is lost for them.
                    if (const auto* d = std::get_if<double>(&row[i]))
                        text = std::to_string(static_cast<long long>(*d));
                    // Columns of a fixed width come back filled up with spaces. They are trimmed
                    // so that the expected texts can be written without padding.
                    line += (i ? "|" : "") + TrimTrailingSpaces(text);
                }
                rows.push_back(line);
            }
        return rows;
    }

    // A connection to a module, with the administrator logged in unless a password is given.
    std::unique_ptr<multitier::TSocketConnection> Client(
        const char* progId, const char* password = testsupport::TempAccountSet::AdminPassword,
        bool expectLogin = true) {
        return ClientAs(progId, Admin, password, expectLogin);
    }
    // Connects, chooses the account set and checks the operator. The set comes first because the
    // operator table is part of it. With expectLogin false the connection is still returned, which
    // gives the tests a client that has a database but no operator.
    std::unique_ptr<multitier::TSocketConnection> ClientAs(const char* progId, const char* name,
                                                           const char* password,
                                                           bool expectLogin = true) {
        auto connection = std::make_unique<multitier::TSocketConnection>();
        connection->SetAddress("127.0.0.1");
        // The port is asked from the open listener, so no fixed number has to be free on the
        // machine.
        connection->SetPort(listener_->Port());
        connection->SetServerName(progId);
        connection->Open();
        auto& server = connection->AppServer();
        EXPECT_TRUE(server.CallMethod("NewLogin", {"", "zw0001", "", ""}).AsBoolean());
        // Compared with expectLogin instead of merely expected to be true, so a wrong password
        // that is accepted fails the test as much as a right one that is refused.
        EXPECT_EQ(server.CallMethod("CheckOperator", {name, password}).AsBoolean(), expectLogin);
        return connection;
    }

public:
    // Opens a provider from its start and fetches all its rows with their field descriptions; the
    // count of -1 sets no limit. It is static and public because ExpectEveryProviderAnswers calls
    // it from outside the fixture.
    static data::DataPacket Records(data::IAppServer& server, const std::string& provider,
                                    data::TParams params = {}) {
        int records = 0;
        data::Variant owner;
        return server.AS_GetRecords(provider, -1, records, data::grMetaData | data::grReset, {},
                                    params, owner);
    }

    // The members are destroyed in reverse order, so the listener goes before the registry it was
    // built from, and both go before the account set that the modules use.
    testsupport::TempAllModulesSet set_;
    multitier::TRemoteDataModuleRegistry registry_;
    std::unique_ptr<multitier::TSocketServer> listener_;
};

// The providers of each module that a records request with no parameters opens.
const std::vector<std::string>& LedgerRecordProviders() {
    // Built on the first call and then shared. Since a reference is returned, two calls give the
    // same vector, which the test below relies on when it takes begin() and end() from separate
    // calls.
    static const std::vector<std::string> names{
        "DataSetProviderBMXX",      "DataSetProviderKMXX",       "DataSetProviderZYXX",
        "DataSetProviderYHDZD",     "DataSetProviderWLYW",       "DataSetProviderKMYE",
        "DataSetProviderYHRJZ",     "DataSetProviderYHZH",       "DataSetProviderYETJB",
        "DataSetProviderJSGX",      "DataSetProviderFZYE",       "DataSetProviderKMZXX",
        "DataSetProviderKMZNR",     "DataSetProviderDLZGSNR",    "DataSetProviderDLZGSML",
        "DataSetProviderFFKMGX",    "DataSetProviderGS",         "DataSetProviderDQ",
        "DataSetProviderWLDW",      "DataSetProviderWLDW4ZYS",   "DataSetProviderPZML",
        "DataSetProviderPZNR",      "DataSetProviderFLMX",       "DataSetProviderReadPZML",
        "DataSetProviderReadPZNR",  "DataSetProviderReadPZFLMX", "DataSetProviderPZ",
        "DataSetProviderPZFLMX",    "DataSetProviderPZNotePad",  "DataSetProviderPZFW",
        "DataSetProviderPZHZTemp",  "DataSetProviderPZZY",       "DataSetProviderPZLX",
        "DataSetProviderCompany",   "DataSetProviderGST",        "DataSetProviderZDFL",
        "DataSetProviderSZDFL",     "DataSetProviderZDJZ",       "DataSetProviderCZRZ",
        "DataSetProviderBizh",      "DataSetProviderHLB",        "DataSetProviderJZ",
        "DataSetProviderKJQJ",      "DataSetProviderFZXZL",      "DataSetProviderFZXLB",
        "DataSetProviderXMZL",      "DataSetProviderFZSM",       "DataSetProviderZJLX",
        "DataSetProviderXMKM",      "DataSetProviderXMKMSave",   "DataSetProviderKMXM",
        "DataSetProviderXMKMSS",    "DataSetProviderWLKM",       "DataSetProviderWLKMSS",
        "DataSetProviderKMYS",      "DataSetProviderKMYSSave",   "DataSetProviderFZYS",
        "DataSetProviderFZYSSave",  "DataSetProviderHSDW",       "DataSetProviderZTCS",
        "DataSetProviderPubAppend", "DataSetProviderCZY",        "DataSetProviderGN",
        "DataSetProviderGNQX",      "DataSetProviderQXKZ",       "DataSetProviderSHQX",
        "DataSetProviderDosk",      "DataSetProviderPZHZ",       "DataSetProviderQMDZ",
        "DataSetProviderYSGYMX",    "DataSetProviderXJLLTJ",     "DataSetProviderKMYSKZ",
        "DataSetProviderFZYSKZ"};
    return names;
}

// The providers that answer data requests only: pass-through, set-SQL and command providers.
const std::vector<std::string>& LedgerRequestProviders() {
    static const std::vector<std::string> names{
        "DataSetProviderPub",        "DataSetProviderExec",       "DataSetProviderData",
        "DataSetProviderSelect",     "DataSetProviderStatic",     "DataSetProviderStatic2",
        "DataSetProviderYEB",        "DataSetProviderUpdate",     "DataSetProviderDynamic",
        "DataSetProviderSave",       "DataSetProviderSavePZ",     "DataSetProviderNewSavePZ",
        "DataSetProviderTreeSelect", "DataSetProviderDBGridKMXX", "DataSetProviderZB1",
        "DataSetProviderZB2",        "DataSetProviderZB3",        "DataSetProviderKMZKM",
        "DataSetProviderFFKM1",      "DataSetProviderFFKM2",      "DataSetProviderUSER",
        "DataSetProviderPubB",       "DataSetProviderQMJZ",       "DataSetProviderQMFJZ"};
    return names;
}

// Names are asked one after another over the same connection, so a provider that leaves it in a
// bad state also shows up as a failure of the names that follow.
TEST_F(LedgerModulesTest, EveryLedgerProviderAnswersTheOperatorAndRefusesAConnectionWithoutOne) {
    auto client = Client(SqlServerPubProgId);
    auto& server = client->AppServer();
    for (const std::string& name : LedgerRecordProviders()) {
        SCOPED_TRACE(name);
        data::TParams params;
        // The budget analysis needs its year and months.
        if (name == "DataSetProviderYSGYMX") {
            // The year is passed as text and the months as integers, so the types belong to the
            // call as much as the values do.
            params.CreateParam(data::ftString, "kjnd", data::ptInput).Value = data::Variant("2026");
            params.CreateParam(data::ftInteger, "qsy", data::ptInput).Value = data::Variant(1);
            params.CreateParam(data::ftInteger, "jsy", data::ptInput).Value = data::Variant(12);
        }
        EXPECT_NO_THROW(Records(server, name, params));
    }
    for (const std::string& name : LedgerRequestProviders()) {
        SCOPED_TRACE(name);
        // One harmless select serves all of them, since the point is that the provider exists and
        // takes the request. What the providers do with a text is checked in the later tests.
        EXPECT_NO_THROW(server.AS_DataRequest(name, "select count(*) from GL_Pzml"));
    }

    // This connection has chosen zw0001 successfully and failed at the password, so its refusals
    // are due to the missing operator and not to a missing database.
    auto stranger = Client(SqlServerPubProgId, "wrong", false);
    auto& refused = stranger->AppServer();
    std::vector<std::string> all = LedgerRecordProviders();
    all.insert(all.end(), LedgerRequestProviders().begin(), LedgerRequestProviders().end());
    for (const std::string& name : all) {
        SCOPED_TRACE(name);
        // Both kinds of request are tried on every name, also the kind that the provider does not
        // serve for an operator, so no way in is left unasked.
        EXPECT_ANY_THROW(Records(refused, name));
        EXPECT_ANY_THROW(refused.AS_DataRequest(name, "select count(*) from GL_Pzml"));
    }
}

// A provider's first row modified in one column, and the rows of the tables afterwards.
struct UpdateCase {
    const char* progId;
    const char* provider;
    // Parameter names with their values as text. The loop turns those whose name begins with
    // "srID" into integers and passes the others as strings.
    std::vector<std::pair<std::string, std::string>> params;
    // Looked up without regard to capitals among the fields that the provider delivers.
    const char* column;
    // A value that begins with a digit is written as an integer, any other as text: "9" becomes
    // the number 9, "new" stays a string.
    const char* value;
    std::vector<std::string> vouchers, lines, staff;  // empty: refused, all as before
};

TEST_F(LedgerModulesTest, AnUpdateObjectWritesTheRowOfItsTableAndNothingElse) {
    // Taken before any change. These lists stand in the cases for the tables that an update must
    // leave alone, and they are what a refused update has to leave behind.
    const std::vector<std::string> vouchers = Rows(Vouchers), lines = Rows(Lines),
                                   staff = Rows(Staff);
    // The voucher range of the ReadPZNR and RPznr readers leaves out its bounds: 0001 to 0003
    // delivers voucher 0002, and 0002 to 0004 begins with 0003. That is why the expected change is
    // in the middle row in one case and in the last row in the other. PZFW includes its bounds,
    // since 0002 to 0002 finds a row.
    const std::vector<UpdateCase> cases{
        {SqlServerPubProgId,
         "DataSetProviderPZML",
         {{"gsdm", ""}, {"kjqj", "202601"}, {"pzly", "01"}, {"pzh", "0002"}},
         "sr",
         "new",
         {"0001|sr1|10", "0002|new|20", "0003|sr3|30"},
         lines,
         staff},
        {SqlServerPubProgId,
         "DataSetProviderReadPZNR",
         {{"gsdm", ""}, {"kjqj", "202601"}, {"pzly", "01"}, {"PzhFrom", "0001"}, {"pzhTo", "0003"}},
         "zy",
         "line",
         vouchers,
         {"0001|1|z1|10", "0002|1|line|20", "0003|1|z3|30"},
         staff},
        {SqlServerPubProgId,
         "DataSetProviderZYXX",
         {},
         "zw",
         "c",
         vouchers,
         lines,
         {"Z01|张工|c", "Z02|李工|b"}},
        // An update object without statements, and a list without an update table.
        {SqlServerPubProgId,
         "DataSetProviderReadPZML",
         {{"gsdm", ""}, {"kjqj", "202601"}, {"pzly", "01"}, {"PzhFrom", "0001"}, {"pzhTo", "0003"}},
         "sr",
         "no",
         {},
         {},
         {}},
        {SqlServerPubProgId,
         "DataSetProviderPZFW",
         {{"xj", "0"},
          {"gsdm", "%"},
          {"KjqjFrom", "202601"},
          {"KjqjTo", "202601"},
          {"pzly", "%"},
          {"PzhFrom", "0002"},
          {"PzhTo", "0002"},
          {"srIDFrom", "0"},
          {"srIDTo", "9"}},
         "zt",
         "9",
         {},
         {},
         {}},
        // The funds module's readers of a voucher range.
        {ServerZJProgId,
         "DataSetProviderRPznr",
         {{"gsdm", ""}, {"kjqj", "202601"}, {"pzly", "01"}, {"PzhFrom", "0002"}, {"pzhTo", "0004"}},
         "zy",
         "zj",
         vouchers,
         {"0001|1|z1|10", "0002|1|z2|20", "0003|1|zj|30"},
         staff},
        {ServerZJProgId,
         "DataSetProviderRPZML",
         {{"gsdm", ""}, {"kjqj", "202601"}, {"pzly", "01"}, {"PzhFrom", "0001"}, {"pzhTo", "0003"}},
         "sr",
         "no",
         {},
         {},
         {}},
    };
    for (const UpdateCase& c : cases) {
        SCOPED_TRACE(c.provider);
        auto client = Client(c.progId);
        auto& server = client->AppServer();
        data::TParams params;
        for (const auto& [name, value] : c.params) {
            // rfind with position 0 asks whether the name begins with "srID". So srIDFrom with "0"
            // becomes the integer 0, while PzhFrom with "0002" stays text and keeps its zeros.
            data::TParam& p = params.CreateParam(
                name.rfind("srID", 0) == 0 ? data::ftInteger : data::ftString, name, data::ptInput);
            p.Value =
                name.rfind("srID", 0) == 0 ? data::Variant(std::stoi(value)) : data::Variant(value);
        }
        data::DataPacket delta = Records(server, c.provider, params);
        // A refused case must find a row as well. Without one there would be nothing to send, and
        // the refusal would prove nothing about the update.
        ASSERT_FALSE(delta.Rows.empty());
        // A delta holds the changed rows and nothing more, so the packet that was read is cut down
        // to the row that will be modified.
        delta.Rows.resize(1);
        std::size_t column = 0;
        while (column < delta.Fields.size() && !base::SameText(delta.Fields[column].Name, c.column))
            ++column;
        // If no field has the name, the loop ends at the number of fields, and using that as an
        // index would reach past the row's values.
        ASSERT_LT(column, delta.Fields.size());
        data::PacketRow& row = delta.Rows[0];
        // The values as read must be kept before the new one is set, because the difference
        // between the two lists is what makes the change.
        row.OldValues = row.Values;
        row.Status = data::usModified;
        row.Values[column] = std::isdigit(static_cast<unsigned char>(c.value[0]))
                                 ? data::Variant(std::stoi(c.value))
                                 : data::Variant(std::string(c.value));
        int errors = 0;
        data::Variant owner;
        // An empty list marks a refusal, which works because the voucher table is never empty in
        // an accepted case.
        if (c.vouchers.empty()) {
            EXPECT_ANY_THROW(server.AS_ApplyUpdates(c.provider, delta, 0, errors, owner));
            EXPECT_EQ(Rows(Vouchers), vouchers);
        } else {
            EXPECT_TRUE(server.AS_ApplyUpdates(c.provider, delta, 0, errors, owner).empty());
            // All three tables are compared and not just the one that was updated, so a statement
            // that also hits another row or another table is noticed.
            EXPECT_EQ(Rows(Vouchers), c.vouchers);
            EXPECT_EQ(Rows(Lines), c.lines);
            EXPECT_EQ(Rows(Staff), c.staff);
            // The next case expects the seed again. The seed clears the staff table itself but not
            // the vouchers and their lines, so these two are emptied first; otherwise their rows
            // would be inserted a second time.
            Run("delete from GL_Pzml delete from GL_Pznr");
            Run(Seed);
        }
    }
}

// The batch providers and the statement provider report a failure differently: a batch takes
// ExecSQL without an exception and tells the result in the next records request, while
// DataSetProviderExec throws at once.
TEST_F(LedgerModulesTest, AFailedStatementInABatchOrAStatementLeavesTheTablesAndAnswersTheFailure) {
    auto client = Client(SqlServerPubProgId);
    auto& server = client->AppServer();
    const std::vector<std::string> vouchers = Rows(Vouchers);
    for (const char* provider : {"DataSetProviderSavePZ", "DataSetProviderNewSavePZ"}) {
        SCOPED_TRACE(provider);
        // ClearSQL begins a batch, the texts after it are gathered and ExecSQL runs them. The
        // insert with nulls is the one that fails. The update of 0001 before it would succeed by
        // itself, so finding "sr1" afterwards shows that it was taken back.
        for (const char* line :
             {"ClearSQL", "update GL_Pzml set sr = 'x' where pzh = '0001'",
              "insert into GL_Pzml (gsdm, kjqj, pzly, pzh) values (null, null, null, null)",
              "update GL_Pzml set sr = 'y' where pzh = '0003'", "ExecSQL"})
            server.AS_DataRequest(provider, line);
        EXPECT_THAT(PacketRows(Records(server, provider)), ElementsAre("ERROR"));
        // Neither 0001 nor 0003 has changed, so the batch takes effect as a whole or not at all.
        // The second provider also starts from the untouched seed.
        EXPECT_EQ(Rows(Vouchers), vouchers);
    }
    EXPECT_ANY_THROW(server.AS_DataRequest("DataSetProviderExec", "delete from No_Such_Table"));
    // The same provider works again right after its failure, on the same connection.
    server.AS_DataRequest("DataSetProviderExec", "update GL_Pzml set sr = 'e' where pzh = '0001'");
    EXPECT_THAT(Rows("select sr from GL_Pzml where pzh = '0001'"), ElementsAre("e"));
}

TEST_F(LedgerModulesTest, TheVoucherListsTakeTheirRangesAsTheClientSendsThem) {
    // Adds numbers with a one-letter and a two-letter prefix. With them, order as text and order
    // by number give different results, which vouchers 0001 to 0003 alone would not show.
    Run("insert into GL_Pzml (gsdm, kjqj, pzly, pzh, pzrq, srID, sr, jsr, srrq, shrq, jzrq, zt, "
        "pzje) "
        "values ('', '202601', '01', 'A000009', '20260108', 1, 's', 'j', '20260108', '', '', 0, 1) "
        "insert into GL_Pzml (gsdm, kjqj, pzly, pzh, pzrq, srID, sr, jsr, srrq, shrq, jzrq, zt, "
        "pzje) "
        "values ('', '202601', '01', 'BC000010', '20260108', 1, 's', 'j', '20260108', '', '', 0, "
        "1)");
    auto client = Client(SqlServerPubProgId);
    auto& server = client->AppServer();
    // Asks the list for the vouchers between two numbers, with every other condition wide enough
    // to let all of them through. The two dates are written in different forms, with and without
    // dashes, and the provider has to take both.
    auto box = [&](const std::string& from, const std::string& to) {
        data::TParams params;
        for (const auto& [name, value] :
             std::vector<std::pair<std::string, std::string>>{{"xj", "0"},
                                                              {"gsdm", "%"},
                                                              {"kjqjfrom", "202601"},
                                                              {"kjqjto", "202601"},
                                                              {"pzly", "%"},
                                                              {"DateFrom", "2026-01-01"},
                                                              {"DateTo", "20261231"},
                                                              {"PzhFrom", from},
                                                              {"PzhTo", to}})
            params.CreateParam(data::ftString, name, data::ptInput).Value = data::Variant(value);
        params.CreateParam(data::ftInteger, "srIdFrom", data::ptInput).Value = data::Variant(0);
        params.CreateParam(data::ftInteger, "srIdTo", data::ptInput).Value = data::Variant(9);
        std::vector<std::string> numbers;
        data::DataPacket packet = Records(server, "DataSetProviderPZNotePad", params);
        // The number's column is found by its name, so the test does not depend on where the
        // select places it.
        for (std::size_t i = 0; i < packet.Fields.size(); ++i)
            if (base::SameText(packet.Fields[i].Name, "pzh"))
                for (const auto& row : packet.Rows)
                    numbers.push_back(TrimTrailingSpaces(row.Values[i].AsString()));
        // Sorted here because the test is about which vouchers are found and not about the order
        // in which the provider lists them.
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    };
    // As texts "A000009" lies above "0003"; by the value of the last six characters 9 lies
    // below 10, and 3 below both.
    EXPECT_THAT(box("0002", "A999999"), ElementsAre("0002", "0003", "A000009"));
    // With \xFF before the upper bound the numbers are compared by value: 3 to 9 takes 0003 and
    // A000009 and leaves out BC000010, which is 10. As texts, "0001" would lie above "000003" and
    // be found too. The literal is written in two pieces because the digits would otherwise be
    // read as part of the hex escape.
    EXPECT_THAT(box("000003",
                    "\xFF"
                    "000009"),
                ElementsAre("0003", "A000009"));
    // From 9 to 10 both bounds are included, and the prefixes A and BC play no part.
    EXPECT_THAT(box("000009",
                    "\xFF"
                    "000010"),
                ElementsAre("A000009", "BC000010"));

    // The line reader takes its range differently from the list above: its bounds are left out, so
    // 0001 to 0003 delivers the single line of voucher 0002.
    data::TParams range;
    for (const auto& [name, value] :
         std::vector<std::pair<std::string, std::string>>{{"gsdm", ""},
                                                          {"kjqj", "202601"},
                                                          {"pzly", "01"},
                                                          {"PzhFrom", "0001"},
                                                          {"pzhTo", "0003"}})
        range.CreateParam(data::ftString, name, data::ptInput).Value = data::Variant(value);
    EXPECT_THAT(PacketRows(Records(server, "DataSetProviderReadPZNR", range)).size(), 1u);
}

// Every provider of a module, by how a client first asks it: with a data request, a records
// request or an execute request (with the parameters given); "" where it answers, else a part
// of the failure it must answer.
enum Ask { AskRequest, AskRecords, AskExecute };
// The defaults let a case be written as just a name and a way of asking; such a case has no
// parameters and must succeed.
struct ProviderCase {
    const char* provider;
    Ask ask;
    std::vector<std::pair<std::string, std::string>> params = {};
    const char* failure = "";
};

// Makes parameters from texts and guesses the type from the value: one or two characters beginning
// with a digit become an integer, everything else a string. So "2" gives 2 and "01" gives 1, while
// "0001", "20260131" and the empty text stay strings. A two-digit code that must keep its zero
// cannot be passed this way.
data::TParams ParamsOf(const std::vector<std::pair<std::string, std::string>>& values) {
    data::TParams params;
    for (const auto& [name, value] : values) {
        const bool number = !value.empty() && std::isdigit(static_cast<unsigned char>(value[0])) &&
                            value.size() < 3;
        params.CreateParam(number ? data::ftInteger : data::ftString, name, data::ptInput).Value =
            number ? data::Variant(std::stoi(value)) : data::Variant(value);
    }
    return params;
}

// Asks each provider in the way its case names and compares the outcome with the case, then asks
// the same provider over the connection without an operator. A failure is kept as text, so the
// loop goes on to the remaining providers.
void ExpectEveryProviderAnswers(data::IAppServer& server, data::IAppServer& refused,
                                const std::vector<ProviderCase>& cases) {
    for (const ProviderCase& c : cases) {
        SCOPED_TRACE(c.provider);
        std::string failure;
        try {
            data::TParams params = ParamsOf(c.params);
            data::Variant owner;
            if (c.ask == AskRecords)
                LedgerModulesTest::Records(server, c.provider, params);
            else if (c.ask == AskExecute)
                server.AS_Execute(c.provider, {}, params, owner);
            else
                server.AS_DataRequest(c.provider, "select count(*) from GL_Pzml");
        } catch (const std::exception& e) {
            // An exception is turned into its message, which lets the checks below show the reason
            // when a provider fails unexpectedly.
            failure = e.what();
        }
        // An empty expected text has to be treated separately: every message contains the empty
        // text, so HasSubstr would accept any failure there.
        if (*c.failure)
            EXPECT_THAT(failure, ::testing::HasSubstr(c.failure));
        else
            EXPECT_EQ(failure, "");
        // The refusal is checked with records and data requests whatever the case's own way of
        // asking is.
        EXPECT_ANY_THROW(LedgerModulesTest::Records(refused, c.provider, ParamsOf(c.params)));
        EXPECT_ANY_THROW(refused.AS_DataRequest(c.provider, "select count(*) from GL_Pzml"));
    }
}

// Shared by the posting procedures. By the rule in ParamsOf, czyid, xsws, kjqj and hllx arrive as
// integers and the dates and gsdm as strings.
const std::vector<std::pair<std::string, std::string>> Posting{
    {"wjzdate", "20260101"}, {"nowdate", "20260131"}, {"czyname", "a"}, {"czyid", "1"},
    {"xsws", "2"},           {"gsdm", "0001"},        {"kjqj", "01"},   {"hllx", "1"},
    {"rmb", "RMB"},          {"stzhdm", ""},          {"stdjh", ""}};
// Shared by the two balance lists. Here the year "2026" stays a string, having four characters,
// while the period "01" becomes the integer 1.
const std::vector<std::pair<std::string, std::string>> Balances{
    {"cxrq", "20260131"}, {"gsdm", "0001"}, {"kjnd", "2026"},    {"kjqj", "01"},
    {"hllx", "1"},        {"bwbdm", "RMB"}, {"bwbmc", "人民币"}, {"xsws", "2"}};

TEST_F(LedgerModulesTest, EveryFundsProviderAnswersTheOperatorAndRefusesAConnectionWithoutOne) {
    auto client = Client(ServerZJProgId);
    auto stranger = Client(ServerZJProgId, "wrong", false);
    // One of the posting procedures takes an additional parameter. The copy leaves the shared list
    // as it is for the other two.
    std::vector<std::pair<std::string, std::string>> exchange = Posting;
    exchange.emplace_back("zhbj", "0");
    // Where a case names a failure, the text must occur in the message. It shows that the request
    // got past the operator check and as far as the database, which the same request without an
    // operator does not.
    std::vector<ProviderCase> cases{
        {"ProviderTreeSelect", AskRequest},
        {"ProviderSavePZ", AskRequest},
        {"DataSetProviderSave", AskRequest},
        {"ProviderDynamic", AskRequest},
        {"ProviderZJ_cjhk", AskRequest},
        {"ProviderPub", AskRequest},
        {"DataSetProviderYHDZD", AskRecords},
        {"DataSetProviderYHRJZ", AskRecords},
        {"DataSetProviderYHZH", AskRecords},
        {"DataSetProviderYEHZ", AskRecords, Balances},
        {"DataSetProviderYemxb", AskRecords, Balances},
        {"DataSetProviderJZ", AskExecute, Posting},
        {"DataSetProviderJJJZ", AskExecute, Posting},
        {"DataSetProviderZWJXJZ", AskExecute, exchange},
        {"DataSetProviderZFBR", AskRecords, {}, "ZJSP_ZFBR"},
        {"DataSetProviderLXJS1",
         AskExecute,
         {{"wjzdate", "20260101"},
          {"ksdate", "20260101"},
          {"jsdate", "20260131"},
          {"czyname", "a"},
          {"czyid", "1"},
          {"gsdm", "0001"},
          {"kjqj", "01"},
          {"hllx", "1"},
          {"djhtemp", ""},
          {"zhdmtemp", ""},
          {"dwdmtemp", ""},
          {"rmb", "RMB"},
          {"xsws", "2"}}},
        {"DataSetProviderZhlxmxb",
         AskRecords,
         {{"qsrq", "20260101"},
          {"jsrq", "20260131"},
          {"zhdm", ""},
          {"gsdm", "0001"},
          {"xsws", "2"}}},
        {"DataSetProviderZFGJMXB", AskRecords, {{"nowdate", "20260131"}, {"dwdm", ""}}},
        {"DataSetProviderZFGJHZB", AskRecords, {{"kjnd", "2026"}, {"dwdm", ""}}},
        {"DataSetProviderZJCheck",
         AskRecords,
         {{"begindate", "20260101"}, {"enddate", "20260131"}, {"zhdm", ""}, {"bj", "0"}}},
        {"DataSetProviderDKLX", AskRecords, {}, "ZJSP_DKLX"},
        {"DataSetProviderPZ", AskRecords, {}, "syntax"},
        // A table the funds set does not hold.
        {"DataSetProviderPZMBFZ", AskRecords, {}, "zj_pzmbfz"},
    };
    // These take a text as a data request and need no parameters, so they are added by name
    // instead of each being written out.
    for (const char* name :
         {"DataSetProviderMail", "ProviderStatic", "Providerzj_zhdy", "Provider_cuikb",
          "ProviderZJ_dkb_cx", "Providerzj_savekb", "ProviderZJ_nbcj_cx", "ProviderZJ_hkb",
          "ProviderZJ_jzlx_cx1", "ProviderZJ_jsb_cx1"})
        cases.push_back({name, AskRequest});
    // These open on their own statement without parameters, and the default of an empty failure
    // means that each of them must deliver.
    for (const char* name :
         {"DataSetProviderGN",        "DataSetProviderGNQX",   "DataSetProviderSHqx",
          "DataSetProviderQXKZ",      "DataSetProviderCZY",    "DataSetProviderCZRZ",
          "DataSetProviderXZZT",      "ProviderLogin",         "DataSetProviderGS",
          "DataSetProviderZHXZ",      "DataSetProviderXTXX",   "DataSetProviderLX",
          "DataSetProviderJxrsz",     "Providerzj_jxrsz",      "Providerzj_jxrszzb",
          "DataSetProviderJXRZB",     "Providerzj_dwdy",       "Providerzj_llsz",
          "Providerzj_llszzb",        "Providerzj_qkb",        "DataSetProviderXMDL",
          "DataSetProviderXmzhkm",    "DataSetProviderXmdlzb", "DataSetProviderZHKM",
          "DataSetProviderPzmb",      "DataSetProviderFKTZD",  "DataSetProviderFKTZDTP",
          "DataSetProviderPZML",      "DataSetProviderPZNR",   "DataSetProviderPZML1",
          "DataSetProviderPZNR1",     "DataSetProviderFLMX1",  "DataSetProviderFLMX",
          "DataSetProviderRPZML",     "DataSetProviderRPznr",  "DataSetProviderReadPZFLMX",
          "DataSetProviderPZNODEPAD", "DataSetProviderPZFW"})
        cases.push_back({name, AskRecords});
    ExpectEveryProviderAnswers(client->AppServer(), stranger->AppServer(), cases);
}

// In this module all notices, including those that begin with *, pass the provider by. The
// fixed-asset module differs: there such a notice replaces the stored select.
TEST_F(LedgerModulesTest, TheFundsTreeSelectSendsNoticesToTheServerWindowAndKeepsItsQuery) {
    auto client = Client(ServerZJProgId);
    auto& server = client->AppServer();
    // The list of notices belongs to the process, so whatever an earlier login or test left in it
    // is taken out before counting.
    ServerNotices().TakeAll();
    server.AS_DataRequest("ProviderTreeSelect", "select count(*) from GL_Pzml");
    // The first character gives the kind, the text up to the bracket the station, the brackets
    // hold the operator, and the system or the operation follows. The second notice thus splits
    // into ST1, 张三 and 期末结账. The answer to a notice is null, since no rows belong to it.
    for (const char* notice : {"@ST1[张三]资金管理<测试账套>", "*ST1[张三]期末结账"})
        EXPECT_TRUE(server.AS_DataRequest("ProviderTreeSelect", notice).IsNull());
    // The select that was set before the two notices still runs and counts the three seeded
    // vouchers.
    EXPECT_THAT(PacketRows(Records(server, "ProviderTreeSelect")), ElementsAre("3"));
    const std::vector<TServerNotice> notices = ServerNotices().TakeAll();
    // The entries are used by index below, so a wrong number has to end the test here.
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].Kind, '@');
    EXPECT_EQ(notices[0].SystemName, "资金管理");
    EXPECT_EQ(notices[1].Kind, '*');
    EXPECT_EQ(notices[1].Station, "ST1");
    EXPECT_EQ(notices[1].Operator, "张三");
    EXPECT_EQ(notices[1].Operation, "期末结账");
}

// The pass-through providers of the three small modules, asked with a data request.
std::vector<ProviderCase> Requests(std::initializer_list<const char*> names) {
    std::vector<ProviderCase> cases;
    for (const char* name : names) cases.push_back({name, AskRequest});
    return cases;
}

TEST_F(LedgerModulesTest, EveryProviderOfTheCashierFiscalAndUnitModulesAnswersOnlyTheOperator) {
    struct Module {
        const char* progId;
        std::vector<ProviderCase> cases;
    };
    // The cashier module has two providers that do not fit the plain pattern, so its list is kept
    // in a variable and extended before it goes into the table.
    std::vector<ProviderCase> cashier = Requests(
        {"DataSetProviderCMStatic",   "DataSetProviderCMDynamic", "DataSetProviderPubStatic",
         "DataSetProviderPubDynamic", "DataSetProviderPub",       "DataSetProviderSavePZ",
         "ProviderTreeSelect",        "DataSetProviderXJSK",      "DataSetProviderXJFK",
         "DataSetProviderYHSK",       "DataSetProviderYHFK",      "DataSetProviderYHBPSK",
         "DataSetProviderYHBPFK",     "DataSetProviderYHHPSK",    "DataSetProviderYHHPFK",
         "DataSetProviderWTSKSK",     "DataSetProviderWTSKFK",    "DataSetProviderTSCFSK",
         "DataSetProviderTSCFFK",     "DataSetProviderSYCDSK",    "DataSetProviderSYCDFK",
         "DataSetProviderYHCDSK",     "DataSetProviderYHCDFK",    "DataSetProviderHDJSSK",
         "DataSetProviderHDJSFK"});
    // Asked for records because this one opens on its own, with no text set by the client
    // beforehand.
    cashier.push_back({"DataSetProviderCMStaticTemp", AskRecords});
    // A select opens no transaction for the commit to end.
    cashier.push_back({"DataSetProviderEXEC", AskRequest, {}, "BEGIN TRANSACTION"});
    const std::vector<Module> modules{
        {RMCMDataProgId, cashier},
        {ZBServerProgId,
         Requests({"DataSetProviderPubStatic", "DataSetProviderPubDynamic",
                   "DataSetProviderSearchFume", "DataSetProviderSearchPemb",
                   "DataSetProviderSearchVorn", "DataSetProviderSearchGart",
                   "DataSetProviderSaveFume", "DataSetProviderSavePemb", "DataSetProviderSaveVorn",
                   "DataSetProviderSaveGart", "DataSetProviderSearchTisk", "DataSetProviderFZX",
                   "DataSetProviderSaveTisk", "ProviderTreeSelect"})},
        {ServerWldwProgId,
         Requests({"DataSetProviderZW", "DataSetProviderwlkm", "DataSetProviderdqfl",
                   "DataSetProviderKmSel", "DataSetProviderztxz", "DataSetProviderqx",
                   "DataSetProviderwldw"})},
    };
    for (const Module& module : modules) {
        SCOPED_TRACE(module.progId);
        // Both connections are made anew for each module, since a connection is bound to one
        // program ID.
        auto client = Client(module.progId);
        auto stranger = Client(module.progId, "wrong", false);
        ExpectEveryProviderAnswers(client->AppServer(), stranger->AppServer(), module.cases);
    }
}

// Through each module the clerk, who holds no function right, is refused every write his
// rights do not cover (the vouchers, the operators and their rights) and every password, by
// its statements, its selects and its voucher batch; the administrator, who holds the rights,
// writes through the same providers.
TEST_F(LedgerModulesTest, EachModuleRefusesAnOperatorWhatHisRightsDoNotCover) {
    constexpr const char* Clerk = "出纳";
    // The operator is inserted past the server, with his password hashed as the login check
    // expects it. No row in GL_GnQx goes with him, so he can log in but holds no function right.
    Run("insert into GL_Czy (ID, name, grpScript, password, type, groupID, syzt, KzQx) values "
        "(9, '" + std::string(Clerk) + "', '', " +
        bde::QuotedStr(base::HashOperatorPassword("clerk-pass")) + ", '1', 0, '0', ' ')");
    // A missing provider is given as nullptr. The commit text is tested by its first character, so
    // it must be "" and not nullptr where a module needs none.
    struct ModuleCase {
        const char* progId;
        const char* select;     // a select pass-through
        const char* statement;  // a statement pass-through, or nullptr
        const char* batch;      // a voucher batch, or nullptr
        const char* commit;     // what the client sends to end its writes there, or ""
    };
    const ModuleCase modules[] = {
        {SqlServerPubProgId, "DataSetProviderData", "DataSetProviderExec", "DataSetProviderSavePZ", ""},
        {RMCMDataProgId, "DataSetProviderPubStatic", "DataSetProviderPubDynamic",
         "DataSetProviderSavePZ", ""},
        {ServerZJProgId, "ProviderPub", "ProviderDynamic", "ProviderSavePZ", ""},
        {ZBServerProgId, "DataSetProviderPubStatic", "DataSetProviderSaveFume", nullptr,
         "commit transaction"},
        {ServerWldwProgId, "DataSetProviderZW", nullptr, nullptr, ""},
    };
    // One write for each protected kind: voucher lines, voucher heads, granting himself a right,
    // and replacing the administrator's password.
    const char* writes[] = {
        "delete from GL_Pznr where pzh = '0001'",
        "update GL_Pzml set pzje = 0 where pzh = '0002'",
        "insert into GL_GnQx (UserID, GnID) values (9, 119)",
        "update GL_Czy set password = 'planted' where ID = 1",
    };
    // The second select delivers no password but asks for it in its condition. That has to be
    // refused as well, since the names found would tell something about the stored value.
    const char* reads[] = {"select password from GL_Czy",
                           "select name from GL_Czy where password like '%'"};
    const std::vector<std::string> vouchers = Rows(Vouchers), lines = Rows(Lines);
    // Read after the clerk was inserted, so his row belongs to the state that must be unchanged at
    // the end.
    const std::vector<std::string> operators = Rows("select ID, password from GL_Czy order by ID");
    // Tells whether a request was answered with an exception of the platform's own family.
    // Anything else thrown passes through and fails the test, so a crash of another kind does not
    // count as a refusal.
    auto refused = [](const std::function<void()>& request) {
        try {
            request();
            return false;
        } catch (const base::Exception&) {
            return true;
        }
    };
    for (const ModuleCase& m : modules) {
        SCOPED_TRACE(m.progId);
        auto clerk = ClientAs(m.progId, Clerk, "clerk-pass");
        auto& server = clerk->AppServer();
        for (const char* text : writes) {
            // A module without a statement provider is tried through its select.
            const char* provider = m.statement ? m.statement : m.select;
            EXPECT_TRUE(refused([&] { server.AS_DataRequest(provider, text); })) << text;
            // The batch's answer is ignored because a batch may report a failure in its result row
            // instead of throwing. Whether the text had an effect is decided by the table
            // comparisons after the loop.
            if (m.batch) {
                server.AS_DataRequest(m.batch, "ClearSQL");
                server.AS_DataRequest(m.batch, text);
                refused([&] { server.AS_DataRequest(m.batch, "ExecSQL"); });
            }
        }
        for (const char* text : reads)
            EXPECT_TRUE(refused([&] { server.AS_DataRequest(m.select, text); })) << text;
        // What every operator reads stays open to him.
        EXPECT_EQ(AnswerRows(server.AS_DataRequest(m.select, "select count(*) from GL_Pzml")),
                  std::vector<std::string>{"3"});
        // In the fiscal module writes wait for the client's commit. Without sending it, a write
        // that wrongly got through would vanish with the connection, and the comparisons below
        // would not see it.
        if (*m.commit) refused([&] { server.AS_DataRequest(m.statement, m.commit); });
    }
    EXPECT_EQ(Rows(Vouchers), vouchers);
    EXPECT_EQ(Rows(Lines), lines);
    EXPECT_EQ(Rows("select ID, password from GL_Czy order by ID"), operators);
    // No right was added for the clerk, neither by the statement providers nor by a batch.
    EXPECT_TRUE(Rows("select GnID from GL_GnQx where UserID = 9").empty());
    for (const ModuleCase& m : modules) {
        if (!m.statement) continue;
        SCOPED_TRACE(m.progId);
        auto admin = Client(m.progId);
        auto& server = admin->AppServer();
        // The place in the table makes each mark different: the ledger module writes "by 0", the
        // fiscal module "by 3". A mark left by the module before can therefore not pass for a new
        // one.
        const std::string mark = "by " + std::to_string(&m - modules);
        EXPECT_FALSE(refused([&] {
            server.AS_DataRequest(m.statement,
                                  "update GL_Pzml set sr = '" + mark + "' where pzh = '0003'");
            // Rows reads in another session, so the fiscal module's update has to be committed
            // before it is looked for.
            if (*m.commit) server.AS_DataRequest(m.statement, m.commit);
        }));
        EXPECT_EQ(Rows("select sr from GL_Pzml where pzh = '0003'"), std::vector<std::string>{mark});
    }
}

// The unit module's instances share their session: what one connection of the operator leaves
// in it (a # table, a transaction) the other sees, as the instances of the module do; another
// operator's connection has a session of its own, and so has another module's.
TEST_F(LedgerModulesTest, TheUnitModulesConnectionsOfAnOperatorShareOneSession) {
    // A second operator is needed because sessions are shared by operator; another connection of
    // the administrator would join the same session.
    Run("insert into GL_Czy (ID, name, grpScript, password, type, groupID, syzt, KzQx) values "
        "(9, '往来', '', " + bde::QuotedStr(base::HashOperatorPassword("unit-pass")) +
        ", '1', 0, '0', ' ')");
    auto first = Client(ServerWldwProgId);
    auto second = Client(ServerWldwProgId);
    auto other = ClientAs(ServerWldwProgId, "往来", "unit-pass");
    auto ledger = Client(SqlServerPubProgId);
    // A # table is visible just in the session that created it and goes away with it, which makes
    // it a good sign of which connections share one.
    first->AppServer().AS_DataRequest("DataSetProviderZW",
                                      "create table #units (dm char(4) null) "
                                      "insert #units values ('0001') select * from #units");
    EXPECT_EQ(AnswerRows(second->AppServer().AS_DataRequest("DataSetProviderZW",
                                                            "select dm from #units")),
              std::vector<std::string>{"0001"});
    // The table's name is unknown in the other operator's session and, below, in the ledger
    // module's, although that one belongs to the same administrator.
    EXPECT_ANY_THROW(other->AppServer().AS_DataRequest("DataSetProviderZW", "select dm from #units"));
    EXPECT_ANY_THROW(
        ledger->AppServer().AS_DataRequest("DataSetProviderData", "select dm from #units"));
    // The session lasts while one of its connections does.
    first.reset();
    EXPECT_EQ(AnswerRows(second->AppServer().AS_DataRequest("DataSetProviderZW",
                                                            "select count(*) from #units")),
              std::vector<std::string>{"1"});
}

TEST_F(LedgerModulesTest, TheCashierCommitsItsStatementOnlyWhenItSucceedsAndAnswersTheFailure) {
    // The primary key lets a repeated "01" fail on demand in the middle of a batch, after an
    // insert that succeeded.
    Run("create table CM_Probe (dm char(2) not null primary key, mc varchar(20) null)");
    auto client = Client(RMCMDataProgId);
    auto& server = client->AppServer();
    // The client sends the beginning of the transaction and the server adds the commit. That is
    // why the text has no end of its own, and why the row is already visible to another session on
    // the next line.
    server.AS_DataRequest("DataSetProviderEXEC",
                          "begin transaction insert into CM_Probe values ('01', 'one')");
    EXPECT_THAT(Rows("select dm from CM_Probe"), ElementsAre("01"));

    EXPECT_ANY_THROW(
        server.AS_DataRequest("DataSetProviderEXEC",
                              "begin transaction insert into CM_Probe values ('02', 'two') "
                              "insert into CM_Probe values ('01', 'again')"));
    // The row "02" went in before the repeated key failed, and it is gone again, so the failed
    // text was taken back as a whole.
    EXPECT_THAT(Rows("select dm from CM_Probe"), ElementsAre("01"));
    // The connection is usable afterwards, with no transaction left open.
    server.AS_DataRequest("DataSetProviderEXEC",
                          "begin transaction insert into CM_Probe values ('03', 'three')");
    EXPECT_THAT(Rows("select dm from CM_Probe order by dm"), ElementsAre("01", "03"));

    // ExecSql stops at the first failure and takes back what ran before it.
    EXPECT_FALSE(server
                     .CallMethod("ExecSql",
                                 {"begin transaction", "insert into CM_Probe values ('04', 'four')",
                                  "insert into CM_Probe values ('01', 'dup')"})
                     .AsBoolean());
    // The row "04" came before the failing insert and is not there, so the statements sent to
    // ExecSql stand or fall together. This method answers False where the provider throws.
    EXPECT_THAT(Rows("select dm from CM_Probe order by dm"), ElementsAre("01", "03"));
}

// Both clients are connected at the same time and use the same provider name, so a table name kept
// for the whole module instead of per client would send one of the updates astray.
TEST_F(LedgerModulesTest, TwoCashierClientsApplyTheirUpdatesToTheTablesTheyNamed) {
    Run("create table CM_Probe (dm char(2) not null primary key, mc varchar(20) null) "
        "create table CM_Other (dm char(2) not null primary key, mc varchar(20) null) "
        "insert into CM_Probe values ('01', 'p') insert into CM_Other values ('01', 'o')");
    auto first = Client(RMCMDataProgId);
    auto second = Client(RMCMDataProgId);
    // The tuple holds plain pointers to the connections. The unique_ptr variables above keep them
    // alive through the loop.
    for (auto [client, table, value] :
         {std::tuple{first.get(), "CM_Probe", "p2"}, std::tuple{second.get(), "CM_Other", "o2"}}) {
        SCOPED_TRACE(table);
        auto& server = client->AppServer();
        // The table is named before the select is set and the rows are fetched; the update then
        // goes to that table.
        EXPECT_TRUE(server.CallMethod("SetTableName", {std::string(table)}).AsBoolean());
        server.AS_DataRequest("DataSetProviderPub", std::string("select * from ") + table);
        data::DataPacket delta = Records(server, "DataSetProviderPub");
        ASSERT_EQ(delta.Rows.size(), 1u);
        delta.Rows[0].OldValues = delta.Rows[0].Values;
        delta.Rows[0].Status = data::usModified;
        // Index 1 is the mc column, since the select delivers dm and mc in the order in which the
        // tables were created.
        delta.Rows[0].Values[1] = data::Variant(std::string(value));
        int errors = 0;
        data::Variant owner;
        EXPECT_TRUE(server.AS_ApplyUpdates("DataSetProviderPub", delta, 0, errors, owner).empty());
    }
    EXPECT_THAT(Rows("select mc from CM_Probe"), ElementsAre("p2"));
    EXPECT_THAT(Rows("select mc from CM_Other"), ElementsAre("o2"));
}

TEST_F(LedgerModulesTest, TheFiscalModulesStatementsWaitForTheClientsCommit) {
    Run("create table ZB_Probe (dm char(2) not null primary key)");
    auto client = Client(ZBServerProgId);
    auto& server = client->AppServer();
    // No transaction is begun by the client here, unlike in the cashier module, yet the insert
    // stays uncommitted until the client ends it.
    server.AS_DataRequest("DataSetProviderSaveFume", "insert into ZB_Probe values ('01')");
    auto other = Client(ZBServerProgId);
    EXPECT_THAT(AnswerRows(other->AppServer().AS_DataRequest("DataSetProviderSearchFume",
                                                             "select count(*) from ZB_Probe")),
                ElementsAre("0"));
    // The commit goes through another provider than the insert did, so both work in the same
    // transaction of this connection. The other client counts 0 before it and 1 after it.
    server.AS_DataRequest("DataSetProviderPubDynamic", "commit");
    EXPECT_THAT(AnswerRows(other->AppServer().AS_DataRequest("DataSetProviderSearchFume",
                                                             "select count(*) from ZB_Probe")),
                ElementsAre("1"));
}

TEST_F(LedgerModulesTest, TheUnitModuleListsTheAccountSetsWithoutTheirLogins) {
    auto client = Client(ServerWldwProgId);
    data::DataPacket sets = Records(client->AppServer(), "DataSetProviderztxz");
    // A list without rows would also have no login to show, so it has to hold at least one set
    // before the field names mean anything.
    EXPECT_FALSE(sets.Rows.empty());
    // The check is on the field names of the packet, so the columns must be left out altogether;
    // delivering them with blank values would not do.
    for (const data::PacketField& field : sets.Fields) {
        EXPECT_FALSE(base::SameText(field.Name, "password")) << field.Name;
        EXPECT_FALSE(base::SameText(field.Name, "username")) << field.Name;
    }
    // Without a name the module connects to the system database.
    auto& server = client->AppServer();
    EXPECT_TRUE(server.CallMethod("NewLogin", {"", "", "", ""}).AsBoolean());
}

}  // namespace
}  // namespace acctserver::testing
