/*
 * Runs parameterised and plain SQL through a query component against a real local server and
 * checks rows, field types, errors and connection state. The fixture's db_ registers the
 * connection name "dbCards" and query_ finds it by that name, so db_ has to exist before the query
 * is opened or executed. A test sets the SQL text, which rebuilds the parameter list, fills the
 * parameters, then calls Open for rows or ExecSQL for a statement without them. The tests share
 * one query_, so a new text replaces whatever the step before it left there.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bde_fixture.h"
#include "platform/base/datetime.h"
#include "platform/bde/query.h"

namespace {

using bdetest::LocalServerTest;

// A table of cards on a connection named "dbCards".
class BdeQuery : public LocalServerTest {
protected:
    // The base SetUp must come first: it creates the server and sets the data folder before
    // anything connects. MakeDatabase hands back an unconnected component, and the Execute below
    // opens the connection by itself.
    void SetUp() override {
        LocalServerTest::SetUp();
        db_ = MakeDatabase("dbCards");
        // Columns other than dm allow null, which lets Insert leave out yz and rq.
        db_->Execute(
            "create table BdeCard (dm char(4) not null primary key, mc varchar(40) null, "
            "yz money null, sl int null, rq datetime null)");
        query_.SetDatabaseName("dbCards");
    }
    // Takes things down in reverse order: the query closes while its database still exists, and
    // the database goes before the base class clears the local data folder.
    void TearDown() override {
        query_.Close();
        db_.reset();
        LocalServerTest::TearDown();
    }

    // Replaces the text and parameters of query_, so a caller that wants its earlier statement
    // back must set it again. yz and rq stay null.
    void Insert(const std::string& dm, const std::string& mc, int sl) {
        query_.SQL().SetText("insert into BdeCard (dm, mc, sl) values (:dm, :mc, :sl)");
        query_.ParamByName("dm").SetAsString(dm);
        query_.ParamByName("mc").SetAsString(mc);
        query_.ParamByName("sl").SetAsInteger(sl);
        query_.ExecSQL();
    }

    std::unique_ptr<bde::TDatabase> db_;
    bde::TQuery query_;
};

// The value holds a quote, a semicolon and a comment mark, so it would change the statement if it
// were pasted in as it is. It is used twice, as an inserted value and as a search value.
TEST_F(BdeQuery, ParametersReachTheServerAsValues) {
    const std::string hostile = "O'Brien'; delete from BdeCard --";
    // There is no column list, so the five placeholders must stand in the table's column order.
    query_.SQL().SetText("insert into BdeCard values (:dm, :mc, :yz, :sl, :rq)");
    ASSERT_EQ(query_.ParamCount(), 5);
    query_.ParamByName("dm").SetAsString("0001");
    query_.ParamByName("mc").SetAsString(hostile);
    // Value is set directly here, so DataType has to be set beside it. The raw number counts
    // ten-thousandths: 1234500 is 123.45.
    query_.ParamByName("yz").Value = data::Variant(base::Currency::FromRaw(1234500));
    query_.ParamByName("yz").DataType = data::ftCurrency;
    query_.ParamByName("sl").SetAsInteger(-3);
    query_.ParamByName("rq").Value = data::Variant::FromDateTime(base::EncodeDate(2001, 12, 31));
    query_.ParamByName("rq").DataType = data::ftDateTime;
    query_.ExecSQL();
    EXPECT_EQ(query_.RowsAffected(), 1);
    Insert("0002", "plain", 5);

    query_.SQL().SetText("select dm, mc, yz, sl, rq from BdeCard where mc = :mc or dm = :mc");
    // A name used twice in the text is one parameter, and its single value fills both places.
    ASSERT_EQ(query_.ParamCount(), 1);
    query_.ParamByName("mc").SetAsString(hostile);
    query_.Open();
    ASSERT_EQ(query_.RecordCount(), 1);
    EXPECT_EQ(query_.FieldByName("dm").AsString(), "0001");
    EXPECT_EQ(query_.FieldByName("mc").AsString(), hostile);
    EXPECT_EQ(query_.FieldByName("yz").AsCurrency(), base::Currency::FromRaw(1234500));
    EXPECT_EQ(query_.FieldByName("sl").AsInteger(), -3);
    EXPECT_EQ(query_.FieldByName("rq").AsDateTime(), base::EncodeDate(2001, 12, 31));
    query_.Close();

    // The hostile text deleted nothing.
    query_.SQL().SetText("select count(*) n from BdeCard");
    // Had the delete run with the insert, row 0001 would be gone before 0002 came and the count
    // would be 1; run with the select, it would leave 0.
    query_.Open();
    EXPECT_EQ(query_.FieldByName("n").AsInteger(), 2);
}

// A new text rebuilds the parameter list in the order of its own placeholders. Values are carried
// over by name without regard to case, so sl = 4 survives as SL, while dm disappears and mc starts
// without a value.
TEST_F(BdeQuery, ParametersFollowTheText) {
    query_.SQL().SetText("select * from BdeCard where dm = :dm and sl > :sl");
    query_.ParamByName("dm").SetAsString("0001");
    query_.ParamByName("sl").SetAsInteger(4);
    query_.SQL().SetText("select * from BdeCard where sl > :SL and mc = :mc");
    ASSERT_EQ(query_.ParamCount(), 2);
    EXPECT_EQ(query_.Params()[0].Name, "SL");
    EXPECT_EQ(query_.Params()[0].AsInteger(), 4);  // kept: the name stays
    EXPECT_EQ(query_.Params()[1].Name, "mc");
    EXPECT_THROW(query_.ParamByName("dm"), base::EDatabaseError);
    EXPECT_THROW(query_.ExecSQL(), base::EDatabaseError);  // no value for mc

    // With the check off, the list is emptied and the text is sent as written, colons included.
    query_.SetParamCheck(false);
    EXPECT_EQ(query_.ParamCount(), 0);
    EXPECT_EQ(query_.BoundText(), query_.SQL().Text());
}

TEST_F(BdeQuery, FieldsTakeTheColumnsTypes) {
    db_->Execute(
        "insert into BdeCard values ('0001', '车床', 1500.5, 2, '2002-03-04 05:06:07.000')\n"
        "insert into BdeCard values ('0002', null, null, null, null)");
    // Added while the connection from SetUp is open; the numeric column is expected as ftBCD at
    // the next Open without a reconnect.
    db_->Params().Add("ENABLE BCD=TRUE");
    query_.SQL().SetText(
        "select dm, mc, yz, sl, rq, convert(numeric(10,2), 2.5), convert(bit, 1) flag "
        "from BdeCard order by dm");
    query_.Open();
    ASSERT_EQ(query_.FieldCount(), 7);
    struct Expected {
        const char* name;
        data::TFieldType type;
        int size;
    };
    // Size is the declared length for the character columns and the scale for the BCD one,
    // numeric(10,2) giving 2; the rest have 0. The sixth column has no alias and is named after
    // its position, counted from 1.
    const Expected expected[] = {
        {"dm", data::ftFixedChar, 4}, {"mc", data::ftString, 40},  {"yz", data::ftCurrency, 0},
        {"sl", data::ftInteger, 0},   {"rq", data::ftDateTime, 0}, {"COLUMN6", data::ftBCD, 2},
        {"flag", data::ftBoolean, 0},
    };
    for (int i = 0; i < 7; ++i) {
        const data::TField* field = query_.Fields()[i];
        EXPECT_EQ(field->FieldName(), expected[i].name);
        EXPECT_EQ(field->DataType(), expected[i].type) << expected[i].name;
        EXPECT_EQ(field->Size(), expected[i].size) << expected[i].name;
    }
    EXPECT_EQ(query_.FieldByName("mc").AsString(), "车床");
    EXPECT_EQ(query_.FieldByName("yz").AsCurrency(), base::Currency::FromRaw(15005000));
    EXPECT_EQ(query_.FieldByName("rq").AsDateTime(),
              base::EncodeDate(2002, 3, 4) + base::EncodeTime(5, 6, 7, 0));
    EXPECT_TRUE(query_.FieldByName("flag").AsBoolean());
    query_.Next();
    EXPECT_EQ(query_.FieldByName("dm").AsString(), "0002");
    for (const char* name : {"mc", "yz", "sl", "rq"})
        EXPECT_TRUE(query_.FieldByName(name).IsNull());
    // Eof turns true when Next steps past the last record, so two rows take two calls.
    query_.Next();
    EXPECT_TRUE(query_.Eof());
    EXPECT_THROW(query_.Edit(), base::EDatabaseError);  // a query's records are read-only
}

// Open runs the whole insert before it shows rows, which is why the count is 2 with one row
// inserted beforehand. The later select 'second' does not show.
TEST_F(BdeQuery, OpenShowsTheFirstResultSetOfTheBatch) {
    Insert("0001", "a", 1);
    query_.SQL().SetText(
        "insert into BdeCard (dm, mc, sl) values ('0002', 'b', 2)\n"
        "select dm from BdeCard order by dm\n"
        "select 'second' x");
    query_.Open();
    EXPECT_EQ(query_.FieldCount(), 1);
    EXPECT_EQ(query_.RecordCount(), 2);
    EXPECT_EQ(query_.FieldByName("dm").AsString(), "0001");
    query_.Close();

    query_.SQL().SetText("update BdeCard set sl = sl + 1");
    // An update yields no result set, so Open fails and the query stays inactive, ready for
    // ExecSQL with the same text.
    try {
        query_.Open();
        FAIL() << "opened a statement without rows";
    } catch (const base::EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Error creating cursor handle");
    }
    EXPECT_FALSE(query_.Active());
    query_.ExecSQL();
    EXPECT_EQ(query_.RowsAffected(), 2);
}

// Entry 0 of the error list is the engine's general error and the server's own messages start at
// 1; the exception's message joins the two with a line break. Native error 208 is an unknown
// object, 2627 a duplicate key.
TEST_F(BdeQuery, ServerErrorsComeWithTheServersList) {
    query_.SQL().SetText("select * from NoSuchTable");
    try {
        query_.Open();
        FAIL() << "opened a missing table";
    } catch (const bde::EDBEngineError& e) {
        EXPECT_EQ(e.Message(), "General SQL error.\nInvalid object name 'NoSuchTable'.");
        ASSERT_EQ(e.ErrorCount(), 2);
        EXPECT_EQ(e.Errors(0).ErrorCode, bde::ErrGeneralSql);
        EXPECT_EQ(e.Errors(1).NativeError, 208);
        EXPECT_EQ(e.Errors(1).Severity, 16);
    }
    EXPECT_FALSE(query_.Active());

    Insert("0001", "a", 1);
    try {
        Insert("0001", "again", 2);
        FAIL() << "a duplicate key was inserted";
    } catch (const bde::EDBEngineError& e) {
        ASSERT_GE(e.ErrorCount(), 2);
        EXPECT_EQ(e.Errors(1).NativeError, 2627);
    }
}

// The connection made in SetUp is closed first, so Connected afterwards proves that Prepare opened
// it. Appending a single line to the text is enough to lose the prepared state.
TEST_F(BdeQuery, PrepareChecksTheConnectionAndANewTextUnprepares) {
    db_->Close();
    query_.SQL().SetText("select * from BdeCard where dm = :dm");
    query_.Prepare();
    EXPECT_TRUE(query_.Prepared());
    EXPECT_TRUE(db_->Connected());
    query_.Unprepare();
    EXPECT_FALSE(query_.Prepared());
    query_.Prepare();
    query_.SQL().Add("and sl = 1");
    EXPECT_FALSE(query_.Prepared());
}

TEST_F(BdeQuery, ConnectionOpensForTheQueryAndStaysOrGoesWithKeepConnection) {
    db_->Close();
    query_.SQL().SetText("select * from BdeCard");
    query_.Open();
    EXPECT_TRUE(db_->Connected());
    EXPECT_EQ(db_->DataSetCount(), 1);
    query_.Close();
    EXPECT_TRUE(db_->Connected());

    // Without KeepConnection the connection goes when its last data set closes. ExecSQL, which
    // leaves no data set open, connects for the one statement and drops the connection again.
    db_->SetKeepConnection(false);
    query_.Open();
    query_.Close();
    EXPECT_FALSE(db_->Connected());
    Insert("0001", "a", 1);
    EXPECT_FALSE(db_->Connected());

    // Closing the database closes its data sets.
    query_.SQL().SetText("select * from BdeCard");
    query_.Open();
    db_->Close();
    EXPECT_FALSE(query_.Active());
}

}  // namespace
