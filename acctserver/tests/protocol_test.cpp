/*
 * Checks the calls a client makes to save and read accounts data: batches of SQL sent statement by
 * statement, transactions held open between requests, guarded statement lists, the table that
 * updates go to, and paged reading. A test sends a module text with AS_DataRequest or arguments
 * with CallMethod, and fetches rows with AS_GetRecords. It then mostly reads FA_LB through the
 * fixture's Rows to see what the database kept. The expected lists rely on FA_LB starting with the
 * codes 01 and 02. Requests to one module share its connection, so their order matters.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "acctserver/faquery.h"
#include "serverfixture.h"

namespace acctserver::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A module with the protocol methods and the voucher-batch kinds that the general-ledger and
// cashier modules offer, over the shared frame.
class TProtocolModule : public TAcctServerModule {
public:
    // The body can use select and paged because their initialisers, written below, run before it.
    // The ExecSql method and DataSetProviderPub share the query pub.
    TProtocolModule() : TAcctServerModule("ZW") {
        RegisterLoginMethods();
        RegisterSetDataBaseParams();
        RegisterSetTableName();
        TServerQuery& pub = AddQuery();
        // Hands over the address of the name, not its text, so a later SetTableName call on this
        // module changes where updates go.
        AddProvider<TSetSqlProvider>("DataSetProviderPub", pub).SetUpdateTable(&UpdateTableName());
        RegisterExecSql(pub);
        AddProvider<TVoucherBatchProvider>("DataSetProviderSavePZ", AddQuery(),
                                           TVoucherBatchProvider::bkTransaction);
        // This kind answers with the number the batch left in ##TempPZH, where bkTransaction
        // answers OK; both answer ERROR for a failed batch.
        AddProvider<TVoucherBatchProvider>("DataSetProviderNewSavePZ", AddQuery(),
                                           TVoucherBatchProvider::bkVoucherNumber);
        AddProvider<TSelectProvider>("ProviderSelect", select);
        AddProvider<TQueryProvider>("ProviderPaged", paged);
    }
    // Has no text of its own; ProviderSelect runs the text a request brings. The query paged has a
    // fixed text, so its rows can be fetched in steps.
    TServerQuery& select = AddQuery();
    TServerQuery& paged = AddQuery("select lbdm from FA_LB order by lbdm");
};

// A count of -1 asks for all rows and grReset starts from the beginning. For a batch provider the
// rows are the reply to the batch, not table data.
std::vector<std::string> Fetch(TAcctServerModule& module, const std::string& provider) {
    int records = 0;
    data::TParams params;
    data::Variant owner;
    return PacketRows(module.AS_GetRecords(provider, -1, records, data::grMetaData | data::grReset,
                                           "", params, owner));
}

// ---- voucher batches ----

struct BatchCase {
    const char* What;
    const char* Provider;
    std::vector<std::string> Requests;
    std::string Res;
    std::vector<std::string> Rows;  // FA_LB codes afterwards
    friend void PrintTo(const BatchCase& c, std::ostream* os) { *os << c.What; }
};

class VoucherBatchTest : public ServerFixture, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(VoucherBatchTest, AnswersOneRowOfRes) {
    const BatchCase& c = GetParam();
    auto module = LoggedIn<TProtocolModule>("zw0001");
    auto assets = LoggedIn("zw0001");
    // ProviderSavePZ is asked of the fixture's default module, the other two names of
    // TProtocolModule. The casts give both branches one type, which the conditional needs to yield
    // a reference to the base.
    TAcctServerModule& target = std::string(c.Provider) == "ProviderSavePZ"
                                    ? static_cast<TAcctServerModule&>(*assets)
                                    : static_cast<TAcctServerModule&>(*module);
    // In these cases a request answers null even when it is an ExecSQL whose batch failed; success
    // or failure shows in the row fetched afterwards.
    for (const std::string& request : c.Requests)
        EXPECT_TRUE(target.AS_DataRequest(c.Provider, request).IsNull());
    EXPECT_THAT(Fetch(target, c.Provider), ElementsAre(c.Res));
    EXPECT_EQ(Rows("zw0001", "select lbdm from FA_LB order by lbdm"), c.Rows);
}

const char* InsertA = "insert into FA_LB (lbdm, lbmc) values ('A', 'a')";
const char* InsertB = "insert into FA_LB (lbdm, lbmc) values ('B', 'b')";
const char* Failing = "insert into NoSuchTable values (1)";

// The command words may have blanks around them, as the voucher-number case shows, but must match
// in their capitals. That case stores 42 in ##TempPZH and gets 42 back as its reply. A second
// ExecSQL still leaves a single A and answers OK, and a batch without statements answers ERROR.
// GoogleTest needs unique case names without spaces, so What is written as one word.
INSTANTIATE_TEST_SUITE_P(
    Words, VoucherBatchTest,
    ::testing::Values(
        BatchCase{"TwoStatementsRunAsOneBatch",
                  "ProviderSavePZ",
                  {"ClearSQL", InsertA, InsertB, "ExecSQL"},
                  "OK",
                  {"01", "02", "A", "B"}},
        // A voucher is saved whole or not at all: the batch runs in one transaction.
        BatchCase{"FailingSecondStatement",
                  "ProviderSavePZ",
                  {"ClearSQL", InsertA, Failing, "ExecSQL"},
                  "ERROR",
                  {"01", "02"}},
        BatchCase{"EmptyBatch", "ProviderSavePZ", {"ClearSQL", "ExecSQL"}, "ERROR", {"01", "02"}},
        BatchCase{"NothingEverSent", "ProviderSavePZ", {"ExecSQL"}, "ERROR", {"01", "02"}},
        BatchCase{"SecondExecSqlRunsTheReplyAgain",
                  "ProviderSavePZ",
                  {"ClearSQL", InsertA, "ExecSQL", "ExecSQL"},
                  "OK",
                  {"01", "02", "A"}},
        BatchCase{"ClearSqlStartsAfresh",
                  "ProviderSavePZ",
                  {InsertA, "ClearSQL", InsertB, "ExecSQL"},
                  "OK",
                  {"01", "02", "B"}},
        // "clearsql" is no command word: it goes into the batch, whose first word names a
        // procedure that does not exist; the failure takes back the statement after it.
        BatchCase{"WordsCompareWithTheirCapitals",
                  "ProviderSavePZ",
                  {"clearsql", InsertA, "ExecSQL"},
                  "ERROR",
                  {"01", "02"}},
        // The general ledger's batch runs in a transaction: a failure anywhere takes it back.
        BatchCase{"TransactionBatchCommits",
                  "DataSetProviderSavePZ",
                  {"ClearSQL", InsertA, InsertB, "ExecSQL"},
                  "OK",
                  {"01", "02", "A", "B"}},
        BatchCase{"TransactionBatchFailingFirstStatement",
                  "DataSetProviderSavePZ",
                  {"ClearSQL", Failing, InsertA, "ExecSQL"},
                  "ERROR",
                  {"01", "02"}},
        BatchCase{"TransactionBatchFailingLastStatement",
                  "DataSetProviderSavePZ",
                  {"ClearSQL", InsertA, Failing, "ExecSQL"},
                  "ERROR",
                  {"01", "02"}},
        BatchCase{"VoucherNumberBatch",
                  "DataSetProviderNewSavePZ",
                  {" ClearSQL ", InsertA, "create table ##TempPZH (TempPZH int)",
                   "insert into ##TempPZH values (42)", "ExecSQL  "},
                  "42",
                  {"01", "02", "A"}},
        BatchCase{"VoucherNumberBatchFails",
                  "DataSetProviderNewSavePZ",
                  {"ClearSQL", Failing, "ExecSQL"},
                  "ERROR",
                  {"01", "02"}}),
    [](const auto& info) { return std::string(info.param.What); });

// ---- transaction words ----

class TransactionWordsTest : public ServerFixture {};

// Requests to different providers of one module join the same open transaction: SaveStart opens
// it, SavePause rolls it back and SaveEnd commits it.
TEST_F(TransactionWordsTest, ATransactionHeldAcrossRequestsOfOneConnection) {
    auto module = LoggedIn("zw0001");
    auto other = LoggedIn("zw0001", Wang);

    module->AS_DataRequest("ProviderSaveZJjs", "SaveStart");
    module->AS_DataRequest("ProviderSaveZJjs", InsertA);
    module->AS_DataRequest("ProviderSave", InsertB);
    EXPECT_THAT(AnswerRows(module->AS_DataRequest("ProviderSelect", "select count(*) from FA_LB")),
                ElementsAre("4"));
    module->AS_DataRequest("ProviderSaveZJjs", "SavePause");
    EXPECT_THAT(Rows("zw0001", "select lbdm from FA_LB order by lbdm"), ElementsAre("01", "02"));

    module->AS_DataRequest("ProviderSaveZJjs", "SaveStart");
    module->AS_DataRequest("ProviderSaveZJjs", InsertA);
    // A second SaveStart reaches the database as a statement and fails there; the open
    // transaction stays open.
    EXPECT_THROW(module->AS_DataRequest("ProviderSaveZJjs", "SaveStart"), base::EDatabaseError);
    EXPECT_THAT(AnswerRows(module->AS_DataRequest("ProviderSelect", "select @@trancount")),
                ElementsAre("1"));
    module->AS_DataRequest("ProviderSaveZJjs", "SaveEnd");
    // Read through the second login's module, so A must have been committed to show. B went with
    // the rollback and was not sent again.
    EXPECT_THAT(
        AnswerRows(other->AS_DataRequest("ProviderSelect", "select lbdm from FA_LB order by lbdm")),
        ElementsAre("01", "02", "A"));
}

TEST_F(TransactionWordsTest, EndingWithoutATransactionFailsWithTheEnginesError) {
    auto module = LoggedIn("zw0001");
    for (const auto& [word, statement] : {std::pair{"SavePause", "rollback transaction"},
                                          std::pair{"SaveEnd", "commit transaction"}}) {
        const std::string error = EngineError("zw0001", statement);
        // An empty text would be found in any message and make the check below pass for nothing.
        ASSERT_FALSE(error.empty()) << statement;
        try {
            module->AS_DataRequest("ProviderSaveZJjs", word);
            ADD_FAILURE() << word;
        } catch (const base::EDatabaseError& e) {
            EXPECT_THAT(e.Message(), HasSubstr(error)) << word;
        }
    }
}

// ---- ExecSql ----

struct ExecSqlCase {
    const char* What;
    std::vector<std::string> Texts;
    bool Result;
    std::vector<std::string> Rows;  // FA_LB codes and names afterwards
    friend void PrintTo(const ExecSqlCase& c, std::ostream* os) { *os << c.What; }
};

class ExecSqlTest : public ServerFixture, public ::testing::WithParamInterface<ExecSqlCase> {};

TEST_P(ExecSqlTest, RunsTheGuardedList) {
    const ExecSqlCase& c = GetParam();
    auto module = LoggedIn<TProtocolModule>("zw0001");
    std::vector<data::Variant> args(c.Texts.begin(), c.Texts.end());
    EXPECT_EQ(module->CallMethod("ExecSql", args).AsBoolean(), c.Result);
    // The codes 01 and 02 are left out, so an empty list means that nothing the case inserted
    // remains.
    EXPECT_EQ(Rows("zw0001", "select lbdm, lbmc from FA_LB where lbdm > '02' order by lbdm"),
              c.Rows);
    // Whether the list committed or rolled back, no transaction may stay open on the connection
    // for the next request to fall into.
    EXPECT_THAT(AnswerRows(module->AS_DataRequest("ProviderSelect", "select @@trancount")),
                ElementsAre("0"));
}

// NOT_EXISTS may stand at the start of a query or inside it; if the query finds a row, the one
// statement after it is skipped. NEW_XH reads a number from the column NEWXH, or takes 1 when
// there is no row. In the pending case 9 is read, the guard skips InsertA, and the next insert
// takes the number: its first @NEWXH becomes 9 and the second stays, which gives N|9 @NEWXH. In
// the failing case A is rolled back and B is not run.
INSTANTIATE_TEST_SUITE_P(
    Lists, ExecSqlTest,
    ::testing::Values(
        ExecSqlCase{"GuardFindingARowSkipsTheNextStatement",
                    {"begin transaction", "NOT_EXISTSselect * from FA_LB where lbdm = '01'",
                     InsertA, InsertB},
                    true,
                    {"B|b"}},
        ExecSqlCase{"GuardFindingNoRowRunsIt",
                    {"begin transaction", "select 1 NOT_EXISTS from FA_LB where lbdm = 'X'",
                     InsertA, InsertB},
                    true,
                    {"A|a", "B|b"}},
        ExecSqlCase{"NewNumberReplacesTheMark",
                    {"begin transaction", "NEW_XHselect 7 as NEWXH",
                     "insert into FA_LB (lbdm, lbmc) values ('N', 'no @NEWXH')"},
                    true,
                    {"N|no 7"}},
        ExecSqlCase{"NewNumberWithoutARowIsOne",
                    {"begin transaction", "NEW_XHselect lbdm as NEWXH from FA_LB where 1 = 0",
                     "insert into FA_LB (lbdm, lbmc) values ('N', '@NEWXH')"},
                    true,
                    {"N|1"}},
        ExecSqlCase{
            "PendingNumberWaitsForTheNextStatementThatRuns",
            {"begin transaction", "NEW_XHselect 9 as NEWXH", "NOT_EXISTSselect * from FA_LB",
             InsertA, "insert into FA_LB (lbdm, lbmc) values ('N', '@NEWXH @NEWXH')"},
            true,
            {"N|9 @NEWXH"}},
        ExecSqlCase{"FailingStatementRollsBackAndStops",
                    {"begin transaction", InsertA, Failing, InsertB},
                    false,
                    {}}),
    [](const auto& info) { return std::string(info.param.What); });

// Without begin transaction the insert commits by itself, so A stays although the closing commit
// has nothing to end and throws. A failing statement in the list makes the method return false;
// this failure comes out as an exception.
TEST_F(ExecSqlTest, WithoutATransactionTheClosingCommitFails) {
    auto module = LoggedIn<TProtocolModule>("zw0001");
    std::vector<data::Variant> args{data::Variant(InsertA)};
    EXPECT_THROW(module->CallMethod("ExecSql", args), base::EDatabaseError);
    EXPECT_THAT(Rows("zw0001", "select lbdm from FA_LB where lbdm = 'A'"), ElementsAre("A"));
}

// ---- SetTableName and SetDataBaseParams ----

class ProtocolMethodsTest : public ServerFixture {};

TEST_F(ProtocolMethodsTest, SetTableNameBelongsToOneInstance) {
    Sql("zw0001",
        "create table FA_LB2 (lbdm char(4) not null, lbmc varchar(20) null, je money null)");
    auto first = LoggedIn<TProtocolModule>("zw0001");
    auto second = LoggedIn<TProtocolModule>("zw0001", Wang);
    std::vector<data::Variant> args{"FA_LB2"};
    EXPECT_TRUE(first->CallMethod("SetTableName", args).AsBoolean());

    for (TProtocolModule* module : {first.get(), second.get()}) {
        module->AS_DataRequest("DataSetProviderPub", "select * from FA_LB where lbdm = '01'");
        int records = 0;
        data::TParams params;
        data::Variant owner;
        data::DataPacket delta = module->AS_GetRecords(
            "DataSetProviderPub", -1, records, data::grMetaData | data::grReset, "", params, owner);
        ASSERT_EQ(delta.Rows.size(), 1u);
        // Turns the fetched row into a new one: marked as inserted and given another code, it goes
        // back with its remaining columns as read.
        delta.Rows[0].Status = data::usInserted;
        delta.Rows[0].Values[0] = data::Variant(module == first.get() ? "T1" : "T2");
        int errors = 0;
        EXPECT_THAT(module->AS_ApplyUpdates("DataSetProviderPub", delta, 0, errors, owner),
                    IsEmpty());
    }
    EXPECT_THAT(Rows("zw0001", "select lbdm from FA_LB2"), ElementsAre("T1"));
    EXPECT_THAT(Rows("zw0001", "select lbdm from FA_LB where lbdm like 'T%'"), ElementsAre("T2"));
}

// The method returns true even for a database that cannot be opened, since it does not connect;
// the error comes with the first Execute. An empty name stands for TavoSYS.
TEST_F(ProtocolMethodsTest, SetDataBaseParamsConnectsAtTheFirstQuery) {
    TProtocolModule module;
    std::vector<data::Variant> args{""};
    EXPECT_TRUE(module.CallMethod("SetDataBaseParams", args).AsBoolean());
    EXPECT_EQ(module.Database().Param("DATABASE NAME"), "TavoSYS");
    EXPECT_FALSE(module.Database().Connected());
    const sqlserver::BatchResult sets = module.Database().Execute("select zth from TavoGL");
    EXPECT_FALSE(sets.FirstResultSet()->rows.empty());

    args = {"zw9999"};
    EXPECT_TRUE(module.CallMethod("SetDataBaseParams", args).AsBoolean());
    EXPECT_THROW(module.Database().Execute("select 1"), base::EDatabaseError);
}

// ---- what a query keeps ----

class QueryRowsTest : public ServerFixture {};

// A query hands its rows out and keeps none once the last has gone, read a page at a time or
// all in one answer; a request past the end answers no rows and does not run the text again.
TEST_F(QueryRowsTest, AQueryHoldsNoRowsOnceItsLastRowIsFetched) {
    auto module = LoggedIn<TProtocolModule>("zw0001");
    int records = 0;
    data::TParams params;
    data::Variant owner;
    // With no options a call goes on where the last one stopped, while grReset runs the text
    // again, so the order of the calls below matters.
    auto page = [&](int count, int options = 0) {
        return PacketRows(
            module->AS_GetRecords("ProviderPaged", count, records, options, "", params, owner));
    };
    EXPECT_THAT(page(1, data::grMetaData | data::grReset), ElementsAre("01"));
    // One row has been handed out, yet both are still held: rows are let go together after the
    // last, not one by one.
    EXPECT_EQ(module->paged.RowsHeld(), 2u);
    // Added between two pages: 03 must stay out of the pages that follow until the reset, which
    // proves that they come from the first run.
    Sql("zw0001", "insert into FA_LB (lbdm, lbmc) values ('03', 'c')");
    EXPECT_THAT(page(5), ElementsAre("02"));
    EXPECT_EQ(module->paged.RowsHeld(), 0u);
    EXPECT_THAT(page(5), IsEmpty());
    EXPECT_EQ(records, 0);
    EXPECT_TRUE(module->paged.Active());
    EXPECT_THAT(page(-1, data::grReset), ElementsAre("01", "02", "03"));
    EXPECT_EQ(module->paged.RowsHeld(), 0u);

    // AS_DataRequest gives its rows in one answer, so the query has nothing left to hold for a
    // later page.
    const data::DataPacket all = data::VariantToPacket(
        module->AS_DataRequest("ProviderSelect", "select lbdm from FA_LB order by lbdm"));
    EXPECT_THAT(PacketRows(all), ElementsAre("01", "02", "03"));
    EXPECT_EQ(module->select.RowsHeld(), 0u);
}

}  // namespace
}  // namespace acctserver::testing
