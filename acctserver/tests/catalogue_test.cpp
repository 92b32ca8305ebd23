/*
 * Checks the providers of two server modules by calling them as a client would and comparing the
 * answers with rows that the tests put into the database. A fixture template fills an account set,
 * opens a listener and hands out logged-in connections; one subclass adds scripted procedures,
 * while the plain alias uses the procedures of the set itself. One table of procedure cases drives
 * the script and both loops over the procedure providers. Requests go through the server, but the
 * outcome of a write is mostly read back over a direct session. Tests reuse one small table, so
 * the order of statements inside a test matters.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "acctserver/faquery.h"
#include "acctserver/loginguard.h"
#include "acctserver/registration.h"
#include "acctserver/rmgzserver5.h"
#include "acctserver/serversettings.h"
#include "acctserver/sqltext.h"
#include "platform/base/strutils.h"
#include "platform/bde/session.h"
#include "platform/data/clientdataset.h"
#include "platform/multitier/socketconnection.h"
#include "platform/multitier/socketserver.h"
#include "serverfixture.h"
#include "testsupport/accountset/tempaccountset.h"
#include "testsupport/accountset/tempassetpayrollset.h"

namespace acctserver::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// Operator name that Client sends to CheckOperator together with the set's AdminPassword; it has
// to match the operator stored in the account set character for character.
constexpr const char* Admin = "系统管理员";

// Two vouchers of period 200101 (the first with a line on an account with the auxiliary kind
// "X", the second without), one of period 200102 with empty review and posting dates; a line
// and an auxiliary row of the first; staff, exchange rates, currencies and an operation log.
constexpr const char* Vouchers = R"(
update GL_Kmxx set fzhs = 'X' where kmdm = '101'
update GL_Kmxx set fzhs = '' where kmdm = '102'
insert into GL_Pzml (gsdm, kjqj, pzly, pzh, pzrq, srID, sr, jsr, srrq, shrq, jzrq, zt, pzje)
  values ('', '200101', '01', '0001', '20010105', 1, 'sr', 'jsr', '20010105', '20010106',
          '20010131', 1, 100)
insert into GL_Pzml (gsdm, kjqj, pzly, pzh, pzrq, srID, sr, jsr, srrq, shrq, jzrq, zt, pzje)
  values ('', '200101', '01', '0002', '20010120', 2, 'sr', 'jsr', '20010120', '', '', 0, 50)
insert into GL_Pzml (gsdm, kjqj, pzly, pzh, pzrq, srID, sr, jsr, srrq, shrq, jzrq, zt, pzje)
  values ('', '200102', '01', '0001', '20010203', 1, 'sr', 'jsr', '20010203', '', '', 0, 7)
insert into GL_Pznr (gsdm, kjqj, pzly, pzh, flh, zy, kmdm, wbdm, je)
  values ('', '200101', '01', '0001', 1, 'cash', '101', '', 100)
insert into GL_Pznr (gsdm, kjqj, pzly, pzh, flh, zy, kmdm, wbdm, je)
  values ('', '200101', '01', '0002', 1, 'bank', '102', '', 50)
insert into GL_Pzflmx (gsdm, kjqj, pzly, pzh, flh, mxxh, fzdm, je)
  values ('', '200101', '01', '0001', 1, 1, 'F1', 100)
insert into PubGszl (gsdm, gsmc) values ('0001', '测试单位')
delete from PubZyxx
insert into PubZyxx (zydm, gsdm, zyxm, bmdm, zylb, zw) values ('Z01', '0001', '张工', '01', '01', '工程师')
insert into PubHlb (wbdm, hlrq, gsdm, hl) values ('USD', '20010101', '0001', 8.27)
insert into PubHlb (wbdm, hlrq, gsdm, hl) values ('JPY', '20010101', '0001', 0.07)
delete from PubBizh
insert into PubBizh (wbdm, kmnd, gsdm, wbmc) values ('USD', '2001', '0001', '美元')
insert into PubBizh (wbdm, kmnd, gsdm, wbmc) values ('USD', '2002', '0001', '美元')
create table FA_Probe (dm char(2) not null primary key, mc varchar(20) null)
insert into FA_Probe values ('01', 'one')
)";

// A procedure of each name the fixed-asset module calls, answering the values it was given
// as one row of columns named after its parameters.
struct ProcedureCase {
    // Written exactly as the client asks for it: the table has two entries whose provider names
    // differ only in the case of their last letters, and both are called.
    const char* provider;
    // ProcedureScript groups by this text with an ordinary case-sensitive map, so entries that
    // share a procedure must spell it alike. Two spellings would produce two create statements
    // instead of one merged parameter list.
    const char* procedure;
    std::vector<std::string> params;  // with '@'; "@bdbh" is an integer
};

// Built once on first use and shared by reference. A new entry gets a scripted procedure and is
// called by both tests that loop over this table; a parameter name not used before also needs a
// value in PlausibleParams, whose lookup throws for an unknown name.
const std::vector<ProcedureCase>& ProcedureCases() {
    static const std::vector<ProcedureCase> cases{
        {"PStoredProcGDQZ", "FA_SP_GDQZ", {"@Type", "@Time", "@Gddm", "@Gsdm", "@Ywrq"}},
        {"PStoredProcGDZC", "FASP_GDZC", {"@GSdm", "@Bmdm", "@Lbdm", "@Type", "@Time"}},
        {"PStoredProcSYZKQZ", "FASP_SYZKQZ", {"@Gsdm", "@Zkdm", "@Type", "@Time", "@Ywrq"}},
        {"PStoredProcSYQKZC", "FASP_BMZC", {"@Gsdm", "@Time"}},
        {"PStoredProcGDBMQZ",
         "FASP_BMGDQZ",
         {"@Gsdm", "@Bmdm", "@Lbdm", "@Type", "@Time", "@Ywrq"}},
        {"PStoredProcSYZKHZMXSJ",
         "FASP_SYZKHZMXSJ",
         {"@Gsdm", "@zkdm", "@TableName", "@Time", "@Ywrq"}},
        {"PStoredProcLbHZMXSJ",
         "FASP_LBHZMXSJ",
         {"@Gsdm", "@Lbdm", "@TableName", "@Time", "@Ywrq"}},
        {"PStoredProcBMLBmxsj",
         "FASP_BMLBMXSJ",
         {"@Gsdm", "@Bmdm", "@Lbdm", "@TableName", "@Time", "@Ywrq"}},
        {"DSPGD", "FAGDData", {"@gddm", "@gsdm", "@Fdate"}},
        {"DataSetProviderGDsum",
         "FA_GDSumData",
         {"@finddate", "@gsdm", "@lbdm", "@bmdm", "@gddm", "@sh"}},
        {"DataSetProviderGDsumMonthByCode",
         "FA_GDSumMonthByCode",
         {"@sYM", "@gsdm", "@column", "@len", "@sh"}},
        {"DataSetProviderUnclose", "FA_UNCLOSE", {"@gsdm", "@sYM"}},
        {"DataSetProviderGDZCData", "FA_GDZCData", {"@gsdm", "@gddm", "@sYM"}},
        {"DataSetProviderKPLBSumData", "FA_KPLBSumData", {"@gsdm", "@sYM", "@lbdm", "@bmdm"}},
        {"DataSetProviderRestKPData", "FA_RestKPdata", {"@gsdm", "@sYM"}},
        {"DataSetProviderKPBalances", "fa_KPBalances", {"@gsdm", "@sYM", "@gddm"}},
        {"DataSetProviderKPZJdata", "fa_KPZJdata", {"@gsdm", "@sYM", "@lbdm", "@bmdm", "@sType"}},
        {"DataSetProviderKPMonthFigures",
         "fa_KPMonthFigures",
         {"@gsdm", "@sYM", "@lbdm", "@bmdm", "@sType"}},
        {"DataSetProviderKPTwoPeriodFigures",
         "fa_KPTwoPeriodFigures",
         {"@gsdm", "@sYM", "@lbdm", "@bmdm", "@sType", "@sYM0", "@sFilter0"}},
        {"DataSetProviderKPAllData", "FA_KPAllData", {"@gsdm", "@sYM", "@lbdm", "@bmdm", "@sType"}},
        {"DataSetProviderJTLBData", "FA_JTKPLBData", {"@sYM", "@gsdm"}},
        {"DataSetProviderJTZKData", "FA_JTKPZKData", {"@sYM", "@gsdm"}},
        {"DataSetProviderJSRESTKPDATA",
         "FASP_JSRESTKPDATA",
         {"@gsdm", "@sYM", "@bmdm", "@lbdm", "@stype"}},
        {"DataSetProviderJSRESTKPdata",
         "FASP_JSRESTKPDATA",
         {"@gsdm", "@sYM", "@bmdm", "@lbdm", "@stype"}},
        {"DataSetProviderKPSHXH", "FASP_BDSHXH", {"@gsdm", "@gddm", "@sYMD", "@shr", "@sType"}},
        {"DataSetProviderBDSHXH", "FASP_BDSHXH", {"@gsdm", "@bdbh", "@shr", "@stype"}},
        {"DataSetProviderKPinput", "FASP_KPINPUT", {"@gsdm", "@sYM", "@bmdm", "@lbdm", "@sType"}},
        {"DataSetProviderOneKPdata", "fasp_OneKPdata", {"@gsdm", "@sYM", "@GDDM", "@sType"}},
        {"DSPBM", "fa_bmhztjb", {"@finddate", "@enddate", "@gsdm", "@lbdm"}},
        {"DSPLB", "fa_lbhztjb", {"@finddate", "@enddate", "@gsdm", "@bmdm"}},
        {"DataSetProviderKPDATAQM", "FASP_KPDATAQM", {"@GSDM", "@sYM"}},
        {"DataSetProviderFASP_JTKPDATAQM", "FASP_JTKPDATAQM", {"@gsdm", "@sYM"}},
    };
    return cases;
}

// The procedures answer their parameters; the two providers of FASP_BDSHXH share one
// procedure that takes every parameter either of them passes.
std::string ProcedureScript() {
    // Merges the parameter lists per procedure. FASP_BDSHXH first gets @gsdm, @gddm, @sYMD, @shr
    // and @sType from DataSetProviderKPSHXH; DataSetProviderBDSHXH then adds just @bdbh, because
    // @gsdm and @shr are there already and @stype equals @sType when case is ignored. The result
    // has six parameters, where a case-sensitive comparison would declare the kind twice.
    std::map<std::string, std::vector<std::string>> procedures;
    for (const ProcedureCase& c : ProcedureCases()) {
        auto& params = procedures[c.procedure];
        for (const std::string& p : c.params)
            if (std::none_of(params.begin(), params.end(),
                             [&](const std::string& q) { return base::SameText(p, q); }))
                params.push_back(p);
    }
    std::string script;
    for (const auto& [name, params] : procedures) {
        std::string declare, select;
        for (const std::string& p : params) {
            // The null default lets a provider pass just its own part of a merged list; what it
            // leaves out comes back as NULL. A value longer than 40 characters would be cut
            // silently by the server, so test values have to stay below that.
            declare += (declare.empty() ? " " : ", ") + p +
                       (p == "@bdbh" ? " int = null" : " varchar(40) = null");
            // Names the answer column after the parameter without its '@': @gsdm becomes "gsdm =
            // @gsdm". The columns follow the merged order, which need not be the order of a
            // provider's own list.
            select += (select.empty() ? "" : ", ") + p.substr(1) + " = " + p;
        }
        // The GO line ends the batch, because create procedure must be the first statement of its
        // batch. SplitBatches cuts the script here and the procedures are then run one by one.
        script += "create procedure " + name + declare + " as select " + select + "\nGO\n";
    }
    return script;
}

// A test value for each parameter: its name without the '@', or 7 for the integer.
std::string ValueFor(const std::string& param) {
    // "@gsdm" gives "vgsdm" and "@sType" gives "vsType". As the value contains the parameter's own
    // name, two swapped parameters show up as a mismatch. The "7" is the text form of the integer
    // that the test sends for @bdbh.
    return param == "@bdbh" ? "7" : "v" + param.substr(1);
}

// The server's modules listening on a loopback port, connecting to a copy of an account set
// with the fixture's vouchers, staff, rates and a small table FA_Probe.
template <class Set>
class CatalogueFixture : public ::testing::Test {
protected:
    // Data folder, server settings and rows are in place before the listener opens, so no client
    // can connect to a half-filled set. A subclass that overrides this has to call it first, since
    // its own batches need the account set prepared here.
    void SetUp() override {
        // This is a static setting of the session class, shared by the whole process, which is why
        // TearDown sets it back.
        bde::TSession::SetLocalDataFolder(set_.DataFolder());
        SetServerSettings({".", "sa", testsupport::TempAccountSet::SaPassword});
        // The guard is reached through a free function and not owned by the fixture, so its
        // settings are set anew for each test instead of being carried over from the one before.
        OperatorLoginGuard().SetSettings({});
        Run(Vouchers);
        RegisterServerModules(registry_);
        listener_ = std::make_unique<multitier::TSocketServer>(registry_);
        listener_->Open();
    }
    // Runs after the test body has ended, when the connections held in its local variables are
    // already destroyed. The listener closes while the data folder setting still points at this
    // set.
    void TearDown() override {
        listener_->Close();
        bde::TSession::SetLocalDataFolder({});
    }

    // Runs one batch directly on the database, past the server. The assertion leaves just this
    // function when the batch fails: the test is marked as failed and the message shows the batch,
    // but the caller goes on with its next line.
    void Run(const std::string& batch) {
        auto session = set_.Session();
        sqlserver::BatchResult result = session->Execute(batch);
        ASSERT_FALSE(result.Failed()) << sqlserver::IsqlText(result) << "\nin: " << batch;
    }
    // Reads the database over a session of its own, so it shows what is stored and not what a
    // client or provider holds. Each row becomes one string with its columns joined by '|', such
    // as "20010105|20010106|2". Only the first result set is read, and a select that yields none
    // gives an empty list, not a failure.
    std::vector<std::string> Rows(const std::string& select) {
        std::vector<std::string> rows;
        auto session = set_.Session();
        sqlserver::BatchResult result = session->Execute(select);
        if (const sqlserver::ResultSet* set = result.FirstResultSet())
            for (const auto& row : set->rows) {
                std::string line;
                for (std::size_t i = 0; i < row.size(); ++i) {
                    // Strings and 64-bit integers are turned into text. A value of any other kind,
                    // a null among them, leaves this empty, so a query that must tell null from an
                    // empty string has to convert it itself, as the staff test does with
                    // isnull(tel, '-').
                    std::string text;
                    if (const auto* s = std::get_if<std::string>(&row[i])) text = *s;
                    if (const auto* n = std::get_if<std::int64_t>(&row[i]))
                        text = std::to_string(*n);
                    // Fixed-width char columns come back padded with blanks; trimming lets the
                    // tests compare with "Z01" instead of the padded text. The separator goes
                    // before every column but the first, so an empty column still keeps its place.
                    line += (i ? "|" : "") + TrimTrailingSpaces(text);
                }
                rows.push_back(line);
            }
        return rows;
    }

    // A connection to a module, logged in to the account set as its administrator.
    std::unique_ptr<multitier::TSocketConnection> Client(const char* progId) {
        // The address, port and module name are set before Open, which connects by them. The port
        // is asked from the listener, so no port number is fixed in the tests.
        auto connection = std::make_unique<multitier::TSocketConnection>();
        connection->SetAddress("127.0.0.1");
        connection->SetPort(listener_->Port());
        connection->SetServerName(progId);
        connection->Open();
        auto& server = connection->AppServer();
        // The two calls go in this order: NewLogin names the account set, then CheckOperator
        // identifies the operator in it. They use EXPECT because an ASSERT cannot return from a
        // function that has a result, so after a failed login the connection is still handed back.
        EXPECT_TRUE(server.CallMethod("NewLogin", {"", "zw0001", "", ""}).AsBoolean());
        EXPECT_TRUE(
            server.CallMethod("CheckOperator", {Admin, testsupport::TempAccountSet::AdminPassword})
                .AsBoolean());
        return connection;
    }

    // Asks for the rows of a provider in one call: -1 sets no limit on their number, grMetaData
    // adds the field descriptions and grReset starts from the first row. With an empty command
    // text the provider runs its own or its kept text. The parameters are taken by value, so a
    // test can send the same list again after the call has worked on its copy.
    static data::DataPacket Records(data::IAppServer& server, const std::string& provider,
                                    data::TParams params, const std::string& commandText = {}) {
        int records = 0;
        data::Variant owner;
        return server.AS_GetRecords(provider, -1, records, data::grMetaData | data::grReset,
                                    commandText, params, owner);
    }

    // Keeps the order of the packet's fields, so a position in this list is also the index of that
    // column in the Values of a row.
    static std::vector<std::string> FieldNames(const data::DataPacket& packet) {
        std::vector<std::string> names;
        for (const auto& field : packet.Fields) names.push_back(field.Name);
        return names;
    }

    // Members are destroyed in reverse order of declaration: the listener goes first, then the
    // registry it was built with, and the account set last. Moving set_ further down would remove
    // the database while the others still exist.
    Set set_;
    multitier::TRemoteDataModuleRegistry registry_;
    std::unique_ptr<multitier::TSocketServer> listener_;
};

// The set with the fixed-asset and payroll modules.
using CatalogueTest = CatalogueFixture<testsupport::TempAssetPayrollSet>;

// The general-ledger set, with a procedure of each name the fixed-asset module calls that
// answers the values it was given.
class ProcedureParameterTest : public CatalogueFixture<testsupport::TempAccountSet> {
protected:
    void SetUp() override {
        // The base part comes first because it prepares the account set in which the batches below
        // create their procedures.
        CatalogueFixture::SetUp();
        for (const std::string& batch : sqlserver::SplitBatches(ProcedureScript())) Run(batch);
        // The undo of the fixed-asset close runs for an operator who holds the close right.
        Run("insert GL_Gn (GnID, GnScript) values (1055, '(固资)期末结帐') "
            "insert GL_GnQx (UserID, GnID) values (1, 1055)");
    }
};

// A provider called with a data request, then (unless empty) a select through another provider
// that shows what the first left behind.
struct RequestCase {
    const char* provider;
    // The text handed to AS_DataRequest: a select whose rows are compared, or a statement whose
    // effect is looked up afterwards.
    std::string request;
    std::vector<std::string> rows;  // of the answer, or of the check
    const char* check = nullptr;    // a provider to select `checkSql` through
    // Read only when check is set, so the two have to be given together.
    const char* checkSql = nullptr;
};

// Sends the cases one after another to the same module instance, so a case sees the table as the
// cases before it left it. Without a check the answer itself must hold the rows. With one, the
// answer must be null and the rows come from the second provider: after "update FA_Probe set mc =
// 'pub'" the check has to read "pub".
void RunRequests(data::IAppServer& server, const std::vector<RequestCase>& cases) {
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.provider);
        data::Variant answer = server.AS_DataRequest(c.provider, c.request);
        if (c.check) {
            EXPECT_TRUE(answer.IsNull());
            EXPECT_EQ(AnswerRows(server.AS_DataRequest(c.check, c.checkSql)), c.rows);
        } else {
            EXPECT_EQ(AnswerRows(answer), c.rows);
        }
    }
}

// Covers three ways a provider takes text: carrying it out at once, keeping it for the next
// records request, and collecting lines between command words. The later parts expect the single
// row 'one' that the case list leaves behind.
TEST_F(CatalogueTest, EveryPassThroughAndCommandProviderOfTheFixedAssetModuleAnswers) {
    auto client = Client(FAQueryProgId);
    auto& server = client->AppServer();
    const char* probe = "select mc from FA_Probe order by dm";
    // The cases form a chain on FA_Probe and cannot be reordered freely. Row '02' is inserted by
    // ProviderSave_Brel and deleted by Providersave_Brel, two providers that differ in one capital
    // letter. The text of row '01' then goes from 'one' to 'pub' and 'dosk' and back to 'one'.
    RunRequests(
        server,
        {
            {"ProviderTempBrel", probe, {"one"}},
            {"ProviderZJjs", probe, {"one"}},
            {"ProviderSave_Brel",
             "insert into FA_Probe values ('02', 'two')",
             {"one", "two"},
             "ProviderSelect",
             probe},
            {"Providersave_Brel",
             "delete from FA_Probe where dm = '02'",
             {"one"},
             "ProviderSelect",
             probe},
            {"ProviderStaticPUB", probe, {"one"}},
            {"ProviderDynamicPUB",
             "update FA_Probe set mc = 'pub'",
             {"pub"},
             "ProviderSelect",
             probe},
            {"ProviderStaticDosk", probe, {"pub"}},
            {"ProviderDynamicDosk",
             "update FA_Probe set mc = 'dosk'",
             {"dosk"},
             "ProviderSelect",
             probe},
            {"ProviderSelect", probe, {"dosk"}},
            {"ProviderSave", "update FA_Probe set mc = 'one'", {"one"}, "ProviderSelect", probe},
            {"ProviderApplyUpdate", probe, {"one"}},
            {"PQueryGS", "select count(*) from PubGSZL where gsdm = '0001'", {"1"}},
            {"PQueryPZGS", "select count(*) from PubGSZL where gsdm = '0001'", {"1"}},
            {"DataSetProviderHLB", "select wbdm from Pubhlb order by wbdm", {"JPY", "USD"}},
        });

    // The providers that keep a text for the next records request, and the command words.
    for (const char* provider : {"ProviderTreeSelect", "ProviderPubB"}) {
        SCOPED_TRACE(provider);
        EXPECT_TRUE(server.AS_DataRequest(provider, probe).IsNull());
        EXPECT_THAT(PacketRows(Records(server, provider, {})), ElementsAre("one"));
    }
    // This line is a command word and not a statement. It is answered with null and must not
    // replace the kept select, which is why the records request after it still returns the probe's
    // row.
    EXPECT_TRUE(
        server.AS_DataRequest("ProviderTreeSelect", "@ST1[张三]固定资产<测试账套>").IsNull());
    EXPECT_THAT(PacketRows(Records(server, "ProviderTreeSelect", {})), ElementsAre("one"));

    // The delete arrives between SaveStart and SavePause. The direct read that follows must still
    // find the row, so at this point the statement has not taken effect.
    for (const char* word : {"SaveStart", "delete from FA_Probe", "SavePause"})
        server.AS_DataRequest("ProviderSaveZJjs", word);
    EXPECT_THAT(Rows(probe), ElementsAre("one"));

    // ClearSQL opens a new list, the update is added and ExecSQL ends it. The outcome is picked up
    // by a records request that answers "OK"; the table is compared after that request, so the
    // test does not depend on which of the two steps runs the update.
    for (const char* line : {"ClearSQL", "update FA_Probe set mc = 'pz'", "ExecSQL"})
        server.AS_DataRequest("ProviderSavePZ", line);
    EXPECT_THAT(PacketRows(Records(server, "ProviderSavePZ", {})), ElementsAre("OK"));
    EXPECT_THAT(Rows(probe), ElementsAre("pz"));
}

// The connection is new and sends no data request, so the rows can only come from the text each
// provider brings along, filtered by the given parameters. The fixture holds rows that differ from
// the wanted one in a single key part, so an ignored parameter would return too many values.
TEST_F(CatalogueTest, FixedQueriesTakeTheirParametersBeforeAnyDataRequest) {
    auto client = Client(FAQueryProgId);
    auto& server = client->AppServer();
    // Builds the four-part voucher key with the period held at 200101. Number 0001 exists in
    // 200102 as well, so the number alone would not pick one voucher.
    auto keyOf = [](const char* pzh) {
        data::TParams params;
        params.CreateParam(data::ftString, "gsdm", data::ptInput).SetAsString("");
        params.CreateParam(data::ftString, "kjqj", data::ptInput).SetAsString("200101");
        params.CreateParam(data::ftString, "pzly", data::ptInput).SetAsString("01");
        params.CreateParam(data::ftString, "pzh", data::ptInput).SetAsString(pzh);
        return params;
    };
    // The column is looked up by its exact name, and values lists what it must hold in row order
    // after trailing blanks are removed.
    struct FixedCase {
        const char* provider;
        data::TParams params;
        const char* column;
        std::vector<std::string> values;
    };
    // Both USD and JPY have a rate for this gsdm and date; getting the one value 8.27 and not 0.07
    // as well shows that wbdm takes part in the filter.
    data::TParams rates;
    rates.CreateParam(data::ftString, "wbdm", data::ptInput).SetAsString("USD");
    rates.CreateParam(data::ftString, "gsdm", data::ptInput).SetAsString("0001");
    // USD is stored for 2001 and for 2002, so asking for 2002 must return one row and not two.
    data::TParams currencies;
    currencies.CreateParam(data::ftString, "kmnd", data::ptInput).SetAsString("2002");
    currencies.CreateParam(data::ftString, "gsdm", data::ptInput).SetAsString("0001");
    const std::vector<FixedCase> cases{
        {"PQueryPZML", keyOf("0002"), "pzje", {"50"}},
        {"PQueryPZNR", keyOf("0001"), "zy", {"cash"}},
        {"PQueryFLMX", keyOf("0001"), "fzdm", {"F1"}},
        {"DataSetProviderBIZH", currencies, "kmnd", {"2002"}},
        {"DataSetProviderHLB", rates, "hl", {"8.27"}},
        {"PQueryGS", {}, "gsdm", {"0001"}},
    };
    for (const FixedCase& c : cases) {
        SCOPED_TRACE(c.provider);
        data::DataPacket packet = Records(server, c.provider, c.params);
        std::vector<std::string> values;
        const auto names = FieldNames(packet);
        // A column that is not found gives a position equal to names.size(). The assertion below
        // then ends the test before that position is used as an index into Values.
        const auto at = std::find(names.begin(), names.end(), c.column) - names.begin();
        ASSERT_LT(at, static_cast<long>(names.size()));
        for (const auto& row : packet.Rows)
            values.push_back(TrimTrailingSpaces(row.Values[at].AsString()));
        EXPECT_EQ(values, c.values);
    }
}

// Starts from the widest selection, which returns all three vouchers, and narrows one limit at a
// time. It then edits a voucher through the same provider, where the dates shown differ in form
// from the dates stored.
TEST_F(CatalogueTest, TheVoucherBoxShowsItsDatesWithDashesAndSelectsByItsRanges) {
    auto client = Client(FAQueryProgId);
    auto& server = client->AppServer();
    // The three arguments are the limits that the test varies; the remaining ones are wide enough
    // to let every fixture voucher through.
    auto box = [&](const char* xj, const char* kjqjTo, int srIDTo) {
        data::TParams params;
        const std::pair<const char*, const char*> texts[] = {{"xj", xj},
                                                             {"gsdm", "%"},
                                                             {"KjqjFrom", "200101"},
                                                             {"KjqjTo", kjqjTo},
                                                             {"pzly", "%"},
                                                             {"DateFrom", "20010101"},
                                                             {"DateTo", "20011231"},
                                                             {"PzhFrom", "0000"},
                                                             {"PzhTo", "9999"}};
        for (const auto& [name, value] : texts)
            params.CreateParam(data::ftString, name, data::ptInput).SetAsString(value);
        // The two limits on srID are sent as integers, unlike the text parameters above.
        params.CreateParam(data::ftInteger, "srIDFrom", data::ptInput).SetAsInteger(0);
        params.CreateParam(data::ftInteger, "srIDTo", data::ptInput).SetAsInteger(srIDTo);
        return Records(server, "PQueryPZNotePad", params);
    };

    data::DataPacket all = box("0", "200112", 99);
    const auto names = FieldNames(all);
    ASSERT_GE(names.size(), 8u);
    // The positions matter here: the comparison below reads the columns by index 0, 2 and 7, that
    // is pzrq, shrq and pzh. A second pzrq in the answer has to appear as pzrq_1, so that no field
    // name occurs twice.
    EXPECT_THAT(std::vector<std::string>(names.begin(), names.begin() + 8),
                ElementsAre("pzrq", "srrq", "shrq", "jzrq", "gsdm", "kjqj", "pzly", "pzh"));
    EXPECT_THAT(names, ::testing::Contains("pzrq_1"));
    // An empty review date must stay empty and not turn into bare dashes. Voucher 0002 has none,
    // so its line reads "2001-01-20", two blanks and "0002".
    std::vector<std::string> shown;
    for (const auto& row : all.Rows)
        shown.push_back(row.Values[0].AsString() + " " +
                        TrimTrailingSpaces(row.Values[2].AsString()) + " " +
                        TrimTrailingSpaces(row.Values[7].AsString()));
    EXPECT_THAT(shown,
                ElementsAre("2001-01-05 2001-01-06 0001", "2001-01-20  0002", "2001-02-03  0001"));

    // Each call changes one argument of the wide box, which returned three rows. With xj "1" one
    // voucher is left, an upper period of 200101 drops the one of 200102, and an upper srID of 1
    // drops voucher 0002, which was entered with srID 2.
    EXPECT_THAT(PacketRows(box("1", "200112", 99)).size(), 1u);
    EXPECT_EQ(box("0", "200101", 99).Rows.size(), 2u);
    EXPECT_EQ(box("0", "200112", 1).Rows.size(), 2u);

    // The client data set of the box holds every column once and writes the stored dates
    // back unchanged when it changes a voucher's state.
    data::TClientDataSet cds;
    // The data set needs the connection and the provider name to send its changes back, even
    // though its rows are loaded here from a packet already fetched.
    cds.SetRemoteServer(client.get());
    cds.SetProviderName("PQueryPZNotePad");
    cds.SetData(data::PacketToVariant(box("1", "200112", 99)));
    ASSERT_EQ(cds.RecordCount(), 1);
    EXPECT_EQ(cds.FieldByName("pzrq").AsString(), "2001-01-05");
    cds.Edit();
    cds.FieldByName("zt").SetAsInteger(2);
    cds.Post();
    // ApplyUpdates returns the number of errors, and the argument 0 tolerates none.
    EXPECT_EQ(cds.ApplyUpdates(0), 0);
    // The stored dates must still be "20010105" and "20010106", without the dashes shown to the
    // client. The period belongs in the condition because 0001 is also the number of a voucher of
    // 200102.
    EXPECT_THAT(Rows("select pzrq, shrq, zt from GL_Pzml where pzh = '0001' and kjqj = '200101'"),
                ElementsAre("20010105|20010106|2"));
}

// The scripted procedures send back what they receive, so each value can be followed from the
// client's parameter list through the provider into the procedure and out again.
TEST_F(ProcedureParameterTest, EveryProcedureProviderPassesItsParametersByName) {
    auto client = Client(FAQueryProgId);
    auto& server = client->AppServer();
    for (const ProcedureCase& c : ProcedureCases()) {
        SCOPED_TRACE(c.provider);
        data::TParams params;
        std::vector<std::string> expected;
        for (const std::string& p : c.params) {
            data::TParam& param = params.CreateParam(data::ftString, p, data::ptInput);
            if (p == "@bdbh")
                param.SetAsInteger(7);
            else
                param.SetAsString(ValueFor(p));
        }
        data::DataPacket packet = Records(server, c.provider, params);
        ASSERT_EQ(packet.Rows.size(), 1u);
        // Answers are matched by lower-case name and not by position. A shared procedure returns
        // its merged list, in which DataSetProviderKPSHXH for instance gets an extra bdbh of NULL,
        // and spellings such as @sType and @stype have to meet. A parameter that did not arrive
        // shows up as "NULL" instead of its expected value.
        std::map<std::string, std::string> answered;
        for (std::size_t i = 0; i < packet.Fields.size(); ++i)
            answered[base::LowerCase(packet.Fields[i].Name)] =
                packet.Rows[0].Values[i].IsNull() ? "NULL" : packet.Rows[0].Values[i].AsString();
        // Only the parameters of this provider are compared; further columns of a shared procedure
        // are left alone.
        for (const std::string& p : c.params)
            EXPECT_EQ(answered[base::LowerCase(p.substr(1))], ValueFor(p)) << p;
    }

    // The declared list of a provider is what the client reads back as its parameters.
    data::Variant owner;
    // Four parameters are expected although the scripted FASP_BDSHXH takes six, so the list
    // describes what this provider declares and not what the procedure in the database accepts.
    data::TParams declared = server.AS_GetParams("DataSetProviderBDSHXH", owner);
    ASSERT_EQ(declared.Count(), 4);
    EXPECT_EQ(declared.ParamByName("@bdbh").DataType, data::ftInteger);
}

// The first half sends text with a quote, a statement and a comment marker, which must come back
// as the same 29 characters while FA_Probe keeps its row. The second half drops a procedure: the
// client must get an error that names it, and the module must go on answering.
TEST_F(ProcedureParameterTest,
       AQuoteInAProcedureParameterIsAValueAndAMissingProcedureFailsWithItsName) {
    auto client = Client(FAQueryProgId);
    auto& server = client->AppServer();
    data::TParams params;
    // The names are given without '@' here, while the case table writes them with it; the provider
    // has to accept both forms.
    params.CreateParam(data::ftString, "gsdm", data::ptInput)
        .SetAsString("0001'; drop table FA_Probe --");
    params.CreateParam(data::ftString, "sYM", data::ptInput).SetAsString("200101");
    data::DataPacket packet = Records(server, "DataSetProviderUnclose", params);
    ASSERT_EQ(packet.Rows.size(), 1u);
    EXPECT_EQ(packet.Rows[0].Values[0].AsString(), "0001'; drop table FA_Probe --");
    EXPECT_THAT(Rows("select mc from FA_Probe"), ElementsAre("one"));

    // The procedure is dropped directly in the database while the client is connected, so the
    // provider still exists and its call has to fail on the server.
    Run("drop procedure FASP_KPDATAQM");
    try {
        Records(server, "DataSetProviderKPDATAQM", {});
        // Reached only when the call returns instead of throwing.
        ADD_FAILURE() << "a missing procedure answered";
    } catch (const multitier::ERemoteError& e) {
        EXPECT_THAT(e.Message(), HasSubstr("FASP_KPDATAQM"));
    }
    // The instance goes on.
    EXPECT_EQ(Records(server, "DataSetProviderUnclose", params).Rows.size(), 1u);
}

// A plausible value for each parameter of the account set's procedures.
data::TParams PlausibleParams(const ProcedureCase& c) {
    const std::vector<std::string>& names = c.params;
    // The totals ("QZ") take a kind of value; the card lists a kind of list.
    const std::string kind = std::string(c.provider).find("QZ") != std::string::npos ? "YZ" : "D";
    // Keys are lower case and without '@', so @GSdm, @Gsdm and @gsdm share one entry. The gsdm and
    // gddm values match the card that the test inserts, and sym0 is the month before sym: 200012
    // and 200101. The lookup uses at(), so a name without an entry throws instead of sending an
    // empty value.
    static const std::map<std::string, std::string> values{{"gsdm", " "},
                                                           {"bmdm", ""},
                                                           {"lbdm", ""},
                                                           {"zkdm", ""},
                                                           {"gddm", "0001"},
                                                           {"type", "D"},
                                                           {"time", "20010131"},
                                                           {"ywrq", "20010131"},
                                                           {"symd", "20010131"},
                                                           {"sym", "200101"},
                                                           {"sym0", "200012"},
                                                           {"sfilter0", "1"},
                                                           {"stype", "0"},
                                                           {"finddate", "20010131"},
                                                           {"enddate", "20011231"},
                                                           {"sh", "0"},
                                                           {"column", "bmdm"},
                                                           {"len", "2"},
                                                           {"tablename", "tmp_catalogue"},
                                                           {"shr", "张三"},
                                                           {"fdate", "20010131"}};
    data::TParams params;
    for (const std::string& name : names) {
        data::TParam& param = params.CreateParam(data::ftString, name, data::ptInput);
        if (name == "@bdbh")
            param.SetAsInteger(1);
        else if (base::SameText(name, "@Type"))
            param.SetAsString(kind);
        else
            param.SetAsString(values.at(base::LowerCase(name.substr(1))));
    }
    return params;
}

// Runs the same table of cases against the procedures that belong to the account set. A call
// passes when it raises no error and returns at least one column; the figures themselves are not
// compared.
TEST_F(CatalogueTest, EveryProcedureProviderCallsTheAccountSetsProcedure) {
    // One audited card, bought in January.
    Run("INSERT INTO FA_Kp (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, lrr, lrrq, bzpz, ysh, yz, "
        "ljzj, bmdm, bmmc, ksrq, zkdm, zkmc, yjnx) VALUES (' ', 1, '0001', '01', '房屋', '办公楼', "
        "2, '录入员', '20010105', '0', '1', 1000, 0, '01', '财务部', '20010105', '1001', '在用', "
        "10)");
    auto client = Client(FAQueryProgId);
    auto& server = client->AppServer();
    for (const ProcedureCase& c : ProcedureCases()) {
        SCOPED_TRACE(c.provider);
        // The handler sits inside the loop, so one failing provider is reported under its name and
        // the remaining ones are still called.
        try {
            data::TParams params = PlausibleParams(c);
            if (std::string(c.provider) == "DataSetProviderUnclose") {
                // Undoing a close answers no rows: the client executes it.
                data::Variant owner;
                server.AS_Execute(c.provider, "", params, owner);
                continue;
            }
            data::DataPacket packet = Records(server, c.provider, params);
            // Looks at the columns and not at the rows, because a procedure may rightly find
            // nothing for these values.
            EXPECT_FALSE(packet.Fields.empty());
        } catch (const multitier::ERemoteError& e) {
            ADD_FAILURE() << e.Message();
        }
    }
}

// Changes the row behind the client's back between reading and applying. The provider that
// searches by key still finds it, while the second provider also compares the old values and must
// report an error.
TEST_F(CatalogueTest, ApplyUpdateFindsRowsByTheirPrimaryKeyAlone) {
    auto client = Client(FAQueryProgId);
    data::TClientDataSet cds;
    cds.SetRemoteServer(client.get());
    cds.SetProviderName("ProviderApplyUpdate");
    cds.SetData(cds.DataRequest("select * from FA_Probe"));
    // The client still holds 'one' as the old value of mc while the table now says 'elsewhere'. A
    // search for dm = '01' alone finds the row; a search that includes mc = 'one' would not.
    Run("update FA_Probe set mc = 'elsewhere'");
    cds.Edit();
    cds.FieldByName("mc").SetAsString("mine");
    cds.Post();
    EXPECT_EQ(cds.ApplyUpdates(0), 0);
    EXPECT_THAT(Rows("select dm, mc from FA_Probe"), ElementsAre("01|mine"));

    // Through a provider of the default mode the same change is refused.
    cds.SetProviderName("ProviderSelect");
    // The rows are read again, so the old value is now 'mine'. The next direct update makes it
    // stale once more.
    cds.SetData(cds.DataRequest("select * from FA_Probe"));
    Run("update FA_Probe set mc = 'elsewhere'");
    cds.Edit();
    cds.FieldByName("mc").SetAsString("mine again");
    cds.Post();
    // Cancelling drops the refused change on the client. The error still counts, and since -1 sets
    // no limit on errors, ApplyUpdates returns 1.
    cds.OnReconcileError = [](data::TClientDataSet*, data::EReconcileError&, data::TUpdateKind,
                              data::TReconcileAction& action) { action = data::raCancel; };
    EXPECT_EQ(cds.ApplyUpdates(-1), 1);
}

// Exercises the payroll module in four ways: data requests, kept texts and command words, command
// text sent along with a records or execute call, and the fixed queries with their parameters.
TEST_F(CatalogueTest, EveryProviderOfThePayrollModuleAnswersAndTakesCommandText) {
    auto client = Client(RMGZServer5ProgId);
    auto& server = client->AppServer();
    const char* probe = "select mc from FA_Probe order by dm";
    // Each update is checked through a different provider from the one that sent it, so a pass
    // also shows that the checking provider reads current data. The text of row '01' goes through
    // 'gart', 'fume', 'brel', 'dosk' and 'pub' and ends at 'one' again, which the lines after the
    // list expect.
    RunRequests(server, {
                            {"ProviderStaticGart", probe, {"one"}},
                            {"ProviderDynamicGart",
                             "update FA_Probe set mc = 'gart'",
                             {"gart"},
                             "ProviderStaticFume",
                             probe},
                            {"ProviderDynamicFume",
                             "update FA_Probe set mc = 'fume'",
                             {"fume"},
                             "ProviderStaticBrel",
                             probe},
                            {"ProviderDynamicBrel",
                             "update FA_Probe set mc = 'brel'",
                             {"brel"},
                             "ProviderStaticDosk",
                             probe},
                            {"ProviderDynamicDosk",
                             "update FA_Probe set mc = 'dosk'",
                             {"dosk"},
                             "ProviderStaticPUB",
                             probe},
                            {"ProviderDynamicPUB",
                             "update FA_Probe set mc = 'pub'",
                             {"pub"},
                             "DataSetProviderGZBJ",
                             probe},
                            {"DataSetProviderSave",
                             "update FA_Probe set mc = 'one'",
                             {"one"},
                             "DataSetProviderBmxx",
                             probe},
                            {"DataSetProviderZyxx", "select zyxm from pubzyxx", {"张工"}},
                            {"DataSetProviderHLB", "select count(*) from Pubhlb", {"2"}},
                            {"DataSetProviderPubZyxx", "select zydm from pubzyxx", {"Z01"}},
                        });
    // A statement sent through a "Dynamic" provider leaves the "Static" one's text alone.
    EXPECT_THAT(PacketRows(Records(server, "ProviderStaticPUB", {})), ElementsAre("one"));
    // Selects dm instead of mc, so the answer "01" can only come from the text just sent.
    server.AS_DataRequest("ProviderPub", "select dm from FA_Probe");
    EXPECT_THAT(PacketRows(Records(server, "ProviderPub", {})), ElementsAre("01"));
    EXPECT_TRUE(server.AS_DataRequest("ProviderTreeSelect", "#ST1[张三]工资<测试账套>").IsNull());

    for (const char* line : {"ClearSQL", "update FA_Probe set mc = 'pz'", "ExecSQL"})
        server.AS_DataRequest("ProviderSavePZ", line);
    EXPECT_THAT(PacketRows(Records(server, "ProviderSavePZ", {})), ElementsAre("OK"));

    // Every provider reads its rows from a command text without a data request.
    const char* count = "select count(*) from GL_Pzml";
    // The fixture stores three vouchers, so "3" proves that the command text was used. Providers
    // with a fixed query of their own, such as PQueryPZML, must also put it aside for this call,
    // and they need no parameters then.
    for (const char* provider :
         {"ProviderStaticGart", "ProviderStaticFume", "ProviderStaticBrel", "ProviderStaticDosk",
          "ProviderStaticPUB", "ProviderPub", "DataSetProviderGZBJ", "DataSetProviderBmxx",
          "DataSetProviderZyxx", "DataSetProviderHLB", "DataSetProviderPubZyxx",
          "ProviderTreeSelect", "PQueryGS", "PQueryPZML", "PQueryPZNR", "PQueryFLMX",
          "PQueryPZNotePad", "DataSetProviderBIZH"}) {
        SCOPED_TRACE(provider);
        EXPECT_THAT(PacketRows(Records(server, provider, {}, count)), ElementsAre("3"));
    }
    data::TParams none;
    data::Variant owner;
    // These providers take statements that return no rows, hence AS_Execute instead of a records
    // request.
    for (const char* provider :
         {"ProviderDynamicGart", "ProviderDynamicFume", "ProviderDynamicBrel",
          "ProviderDynamicDosk", "ProviderDynamicPUB", "DataSetProviderSave"})
        server.AS_Execute(provider, "update FA_Probe set mc = 'cmd'", none, owner);
    EXPECT_THAT(Rows("select mc from FA_Probe"), ElementsAre("cmd"));

    // The fixed queries, as the fixed-asset module has them.
    data::TParams key;
    // The key of voucher 0001 in period 200101. It must single out one of three vouchers and one
    // of two voucher lines.
    for (auto [name, value] :
         {std::pair{"gsdm", ""}, {"kjqj", "200101"}, {"pzly", "01"}, {"pzh", "0001"}})
        key.CreateParam(data::ftString, name, data::ptInput).SetAsString(value);
    EXPECT_EQ(Records(server, "PQueryPZML", key).Rows.size(), 1u);
    EXPECT_EQ(Records(server, "PQueryPZNR", key).Rows.size(), 1u);
    EXPECT_EQ(Records(server, "PQueryFLMX", key).Rows.size(), 1u);
    EXPECT_THAT(PacketRows(Records(server, "PQueryGS", {})).size(), 1u);
    data::TParams year;
    // USD is stored for two years, so the year is what brings the result down to one row.
    year.CreateParam(data::ftString, "kmnd", data::ptInput).SetAsString("2001");
    year.CreateParam(data::ftString, "gsdm", data::ptInput).SetAsString("0001");
    EXPECT_EQ(Records(server, "DataSetProviderBIZH", year).Rows.size(), 1u);

    std::vector<data::Variant> noArgs;
    // The server name has to carry the account set that Client chose in NewLogin.
    EXPECT_THAT(server.CallMethod("GetServerName", noArgs).AsString(),
                ::testing::EndsWith("/zw0001//"));
}

// Sends an update and an insert together, then a delete, through a provider that writes with
// statements of its own. Those statements decide which edited fields reach the table, so not every
// change made on the client is stored.
TEST_F(CatalogueTest, TheStaffMasterIsWrittenByItsOwnStatementsWhichKeepTheKey) {
    auto client = Client(RMGZServer5ProgId);
    data::TClientDataSet staff;
    staff.SetRemoteServer(client.get());
    staff.SetProviderName("DataSetProviderPubZyxx");
    staff.Open();  // the provider's own text: every row of pubzyxx
    ASSERT_EQ(staff.RecordCount(), 1);
    staff.Edit();
    // The new key must not be stored: the table is expected to keep Z01 while the name changes.
    // The client alone shows Z99 until it reads the rows again.
    staff.FieldByName("zydm").SetAsString("Z99");
    staff.FieldByName("zyxm").SetAsString("张工程");
    staff.FieldByName("tel").SetAsString("12345");  // no column of the update statements
    staff.Post();
    staff.Append();
    // The name O'Neil contains a quote and has to arrive as plain text in the insert.
    for (auto [name, value] : {std::pair{"zydm", "Z02"},
                               {"gsdm", "0001"},
                               {"zyxm", "O'Neil"},
                               {"bmdm", "02"},
                               {"zylb", "02"},
                               {"zw", "会计"},
                               {"zjm", "ON"},
                               {"xb", "男"},
                               {"whcd", ""},
                               {"dzrq", ""}})
        staff.FieldByName(name).SetAsString(value);
    staff.Post();
    // Neither change should be refused. If one is, the server's message is recorded as a test
    // failure, which says more than the error count compared below.
    staff.OnReconcileError = [](data::TClientDataSet*, data::EReconcileError& e, data::TUpdateKind,
                                data::TReconcileAction& action) {
        ADD_FAILURE() << e.Message();
        action = data::raCancel;
    };
    EXPECT_EQ(staff.ApplyUpdates(0), 0);
    // The phone number typed above is not stored, so tel is still null and isnull turns it into
    // '-'. Without that, Rows would show null and an empty string alike.
    EXPECT_THAT(Rows("select zydm, zyxm, bmdm, isnull(tel, '-') from PubZyxx order by zydm"),
                ElementsAre("Z01|张工程|01|-", "Z02|O'Neil|02|-"));

    // Opening again replaces the client's rows, including the edited key, with those stored in the
    // table.
    staff.Close();
    staff.Open();
    // The column is six characters wide, so the search value is Z02 followed by three blanks.
    ASSERT_TRUE(staff.Locate("zydm", data::Variant("Z02   ")));  // char(6)
    staff.Delete();
    EXPECT_EQ(staff.ApplyUpdates(0), 0);
    EXPECT_THAT(Rows("select zydm from PubZyxx"), ElementsAre("Z01"));
}

// Takes the provider names from a logged-in connection and then tries every one of them on a
// second connection that has chosen an account set but has not passed CheckOperator.
TEST_F(CatalogueTest, NoProviderOfEitherModuleAnswersBeforeTheOperatorsLogin) {
    for (const char* progId : {FAQueryProgId, RMGZServer5ProgId}) {
        SCOPED_TRACE(progId);
        // The logged-in connection is a temporary that ends with this statement; the names stay
        // behind in a local list.
        const auto names = Client(progId)->AppServer().AS_GetProviderNames();
        // This compares pointers, which works because progId was copied from that same constant.
        // The counts are exact, so adding or removing a provider in a module means changing its
        // number here.
        EXPECT_EQ(names.size(), progId == FAQueryProgId ? 55u : 25u);
        multitier::TSocketConnection connection;
        connection.SetAddress("127.0.0.1");
        connection.SetPort(listener_->Port());
        connection.SetServerName(progId);
        connection.Open();
        auto& server = connection.AppServer();
        // An account set is chosen but no operator is checked. In this state the list of names
        // must be empty, although the instance belongs to the same module.
        ASSERT_TRUE(server.CallMethod("NewLogin", {"", "zw0001", "", ""}).AsBoolean());
        EXPECT_TRUE(server.AS_GetProviderNames().empty());
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            try {
                Records(server, name, {});
                ADD_FAILURE() << "answered before login";
            } catch (const multitier::ERemoteError& e) {
                // The message is compared too, so that an error of another kind, such as one about
                // parameters not given, is not taken for the refusal.
                EXPECT_THAT(e.Message(), HasSubstr("refused before login"));
            }
        }
    }
}

}  // namespace
}  // namespace acctserver::testing
