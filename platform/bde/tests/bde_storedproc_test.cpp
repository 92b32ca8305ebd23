/*
 * Checks how a stored procedure component builds its call and what it brings back. CallText writes
 * one batch that declares variables for the outputs, runs the procedure and selects the variables
 * at the end; the first two tests compare or provoke that text without a server. The others run
 * two small procedures on a local server, through ExecProc for outputs and status or Open for
 * rows. Parameters are added by hand with AddParam or fetched from the server by Prepare.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bde_fixture.h"
#include "platform/bde/storedproc.h"

namespace {

using bdetest::LocalServerTest;

// Returns a reference to the new parameter so that a caller can set its value in the same
// statement.
data::TParam& AddParam(bde::TStoredProc& proc, const char* name, data::TFieldType type,
                       data::TParamType paramType) {
    return proc.Params().CreateParam(type, name, paramType);
}

// Plain inputs are written into the exec line as literals. Outputs get variables numbered in
// parameter order, and just the in/out one is given a value beforehand. The status goes to
// @RETURN_VALUE. An input without a value is left out, so @Unset does not appear, and a name given
// without @ gets one.
TEST(BdeStoredProcCall, CallIsOneBatchWithEveryValueAsALiteral) {
    bde::TStoredProc proc;
    proc.SetStoredProcName("dbo.PGdQz");
    AddParam(proc, "Result", data::ftInteger, data::ptResult);
    AddParam(proc, "@Type", data::ftString, data::ptInput).SetAsString("1' exec sp_who --");
    AddParam(proc, "Gddm", data::ftInteger, data::ptInputOutput).SetAsInteger(12);
    AddParam(proc, "@Total", data::ftCurrency, data::ptOutput);
    AddParam(proc, "@Unset", data::ftUnknown, data::ptInput);
    EXPECT_EQ(proc.CallText(),
              "declare @RETURN_VALUE int\n"
              "declare @P1 int\n"
              "declare @P2 money\n"
              "select @P1 = 12\n"
              "exec @RETURN_VALUE = dbo.PGdQz @Type = '1'' exec sp_who --', @Gddm = @P1 output, "
              "@Total = @P2 output\n"
              "select @RETURN_VALUE, @P1, @P2\n");
    // Lookup ignores letter case and a leading @, so both spellings lead to the same object.
    EXPECT_EQ(&proc.ParamByName("Type"), &proc.ParamByName("@type"));
    EXPECT_EQ(&proc.ParamByName("@Gddm"), &proc.Params()[2]);
    EXPECT_THROW(proc.ParamByName("Missing"), base::EDatabaseError);
}

// The procedure name goes into the batch unquoted, so its form is checked. Up to four dotted parts
// pass, an inner part may be empty, brackets allow blanks, and a number may follow a semicolon.
// Five parts, a trailing dot, an open bracket or a semicolon without a number are refused.
TEST(BdeStoredProcCall, NamesMustBeNames) {
    for (const char* name :
         {"p", "dbo.p", "TavoSys..p", "[my proc]", "srv.db.dbo.p", "p;2", "固定资产汇总"}) {
        bde::TStoredProc proc;
        proc.SetStoredProcName(name);
        EXPECT_NO_THROW(proc.CallText()) << name;
    }
    for (const char* name :
         {"", "p; drop table t", "p--", "a.b.c.d.e", "dbo.", "[open", "p;", "p q"}) {
        bde::TStoredProc proc;
        proc.SetStoredProcName(name);
        EXPECT_THROW(proc.CallText(), base::EDatabaseError) << name;
    }
    // Parameter names are written into the call too and go through a check of their own.
    bde::TStoredProc proc;
    proc.SetStoredProcName("p");
    AddParam(proc, "@a = 1, @b", data::ftInteger, data::ptInput).SetAsInteger(1);
    EXPECT_THROW(proc.CallText(), base::EDatabaseError);
}

class BdeStoredProc : public LocalServerTest {
protected:
    void SetUp() override {
        LocalServerTest::SetUp();
        db_ = MakeDatabase("dbProc");
        // In T-SQL everything after "create procedure" in a batch belongs to its body, so the two
        // procedures need separate Execute calls. BdeSum appends to the @note it is given, which
        // shows whether the input half of an in/out parameter arrived.
        db_->Execute(
            "create procedure BdeSum @a int, @b int = 10, @sum int output, @note varchar(30) "
            "output as\n"
            "select @sum = @a + @b, @note = isnull(@note, '') + 'sum of ' + convert(varchar, @a)\n"
            "return 7");
        // The inserts come before the select that returns rows, and @count is set after it, so
        // Open has to get past statements without rows and still collect the output.
        db_->Execute(
            "create procedure BdeRows @n int, @count int output as\n"
            "create table #r (i int)\n"
            "declare @i int select @i = 1\n"
            "while @i <= @n begin insert #r values (@i) select @i = @i + 1 end\n"
            "select i from #r order by i\n"
            "select @count = @n");
        proc_.SetDatabaseName("dbProc");
    }
    void TearDown() override {
        proc_.Close();
        db_.reset();
        LocalServerTest::TearDown();
    }

    std::unique_ptr<bde::TDatabase> db_;
    bde::TStoredProc proc_;
};

// With @b left to its default the sum is 5 + 10 = 15, and the note is the text sent in followed by
// "sum of 5".
TEST_F(BdeStoredProc, ExecProcReturnsOutputsAndStatus) {
    proc_.SetStoredProcName("BdeSum");
    AddParam(proc_, "Result", data::ftInteger, data::ptResult);
    AddParam(proc_, "@a", data::ftInteger, data::ptInput).SetAsInteger(5);
    AddParam(proc_, "@b", data::ftUnknown, data::ptInput);  // the default applies
    AddParam(proc_, "@sum", data::ftInteger, data::ptOutput);
    AddParam(proc_, "@note", data::ftString, data::ptInputOutput).SetAsString("it's the ");
    proc_.ExecProc();
    EXPECT_EQ(proc_.ParamByName("Result").AsInteger(), 7);
    EXPECT_EQ(proc_.ParamByName("sum").AsInteger(), 15);
    EXPECT_EQ(proc_.ParamByName("note").AsString(), "it's the sum of 5");

    // The other parameters keep their values between calls, so this one adds 5 and -2.
    proc_.ParamByName("b").SetAsInteger(-2);
    proc_.ExecProc();
    EXPECT_EQ(proc_.ParamByName("sum").AsInteger(), 3);
}

// With an empty list, Prepare asks the server for the parameters. The status comes first as
// "Result". Outputs arrive as ptInputOutput, because a T-SQL output parameter also takes a value
// in.
TEST_F(BdeStoredProc, ParametersComeFromTheServerWhenNoneAreGiven) {
    proc_.SetStoredProcName("BdeSum");
    proc_.Prepare();
    EXPECT_TRUE(proc_.Prepared());
    struct Expected {
        const char* name;
        data::TFieldType type;
        data::TParamType paramType;
    };
    const Expected expected[] = {
        {"Result", data::ftInteger, data::ptResult},
        {"@a", data::ftInteger, data::ptInput},
        {"@b", data::ftInteger, data::ptInput},
        {"@sum", data::ftInteger, data::ptInputOutput},
        {"@note", data::ftString, data::ptInputOutput},
    };
    ASSERT_EQ(proc_.ParamCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(proc_.Params()[i].Name, expected[i].name);
        EXPECT_EQ(proc_.Params()[i].DataType, expected[i].type) << expected[i].name;
        EXPECT_EQ(proc_.Params()[i].ParamType, expected[i].paramType) << expected[i].name;
    }
    // @sum and @note get no value. BdeSum turns a null note into an empty text, so the result is
    // just "sum of 2".
    proc_.ParamByName("a").SetAsInteger(2);
    proc_.ParamByName("b").SetAsInteger(3);
    proc_.ExecProc();
    EXPECT_EQ(proc_.ParamByName("sum").AsInteger(), 5);
    EXPECT_EQ(proc_.ParamByName("note").AsString(), "sum of 2");
    EXPECT_EQ(proc_.ParamByName("Result").AsInteger(), 7);
}

TEST_F(BdeStoredProc, OpenShowsTheProceduresRows) {
    proc_.SetStoredProcName("BdeRows");
    AddParam(proc_, "@n", data::ftInteger, data::ptInput).SetAsInteger(3);
    AddParam(proc_, "@count", data::ftInteger, data::ptOutput);
    proc_.Open();
    EXPECT_EQ(proc_.RecordCount(), 3);
    EXPECT_EQ(proc_.FieldByName("i").AsInteger(), 1);
    proc_.Last();
    EXPECT_EQ(proc_.FieldByName("i").AsInteger(), 3);
    // The output is already there while the rows are still open.
    EXPECT_EQ(proc_.ParamByName("count").AsInteger(), 3);
    proc_.Close();

    // A new procedure name drops the parameters of the old one, so they have to be added again.
    proc_.SetStoredProcName("BdeSum");
    EXPECT_EQ(proc_.ParamCount(), 0);
    AddParam(proc_, "@a", data::ftInteger, data::ptInput).SetAsInteger(1);
    AddParam(proc_, "@sum", data::ftInteger, data::ptOutput);
    AddParam(proc_, "@note", data::ftString, data::ptOutput);
    // The batch's closing select of the output variables does return a row, but that row must not
    // pass for the procedure's own.
    EXPECT_THROW(proc_.Open(), base::EDatabaseError);  // no rows of its own
    EXPECT_FALSE(proc_.Active());
}

TEST_F(BdeStoredProc, ServerErrorsOfTheCallAreRaised) {
    proc_.SetStoredProcName("NoSuchProc");
    try {
        proc_.ExecProc();
        FAIL() << "called a missing procedure";
    } catch (const bde::EDBEngineError& e) {
        // Entry 0 is the engine's general error; the server's 2812, procedure not found, follows
        // it.
        ASSERT_GE(e.ErrorCount(), 2);
        EXPECT_EQ(e.Errors(1).NativeError, 2812);
    }

    proc_.SetStoredProcName("BdeSum");
    AddParam(proc_, "@sum", data::ftInteger, data::ptOutput);
    AddParam(proc_, "@note", data::ftString, data::ptOutput);
    EXPECT_THROW(proc_.ExecProc(), bde::EDBEngineError);  // @a was not supplied
}

}  // namespace
