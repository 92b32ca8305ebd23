#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/sqlserver/tests/engine_fixture.h"

namespace sqlserver::testing {
namespace {

// Keeps what the engine hands it.
struct Receiver : RowReceiver {
    void Begin(const std::vector<Column>& c) override {
        ++begun;
        columns = c;
    }
    void Row(std::vector<Value>& values) override {
        ++handed;
        rows.push_back(std::move(values));
    }
    void Restart() override {
        ++restarted;
        rows.clear();
    }
    void End() override { ++ended; }
    int begun = 0, ended = 0, restarted = 0;
    int handed = 0;  // rows, those dropped at a restart too
    std::vector<Column> columns;
    std::vector<std::vector<Value>> rows;
};

class EngineRowReceiver : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Ok("create table t (a int primary key, c varchar(10))\n"
           "declare @i int set @i = 0\n"
           "while @i < 2000 begin\n"
           "  insert t values (@i, convert(varchar(10), @i))\n"
           "  set @i = @i + 1\n"
           "end");
        Ok("create procedure p_rows as select a, c from t where a < 3 order by a");
        Ok("create procedure p_big @n int output, @first varchar(10) output as\n"
           "select a, c from t order by a\n"
           "set @n = @@rowcount\n"
           "select @first = c from t where a = 0\n"
           "return 7");
    }
};

// The receiver is handed the batch's first result set, from a SELECT of the batch or of a
// procedure it calls, and no other; the batch's output is what it is without a receiver once
// the rows it was handed stand in the set the result keeps without them.
TEST_F(EngineRowReceiver, TakesTheFirstResultSetAndLeavesTheBatchAsItWas) {
    struct Case {
        const char* what;
        const char* batch;
        bool received;
        std::size_t rows;
    } cases[] = {
        {"a select", "select a, c from t order by a", true, 2000},
        {"messages and counts around it",
         "print 'before' update t set c = c where a < 5 select a from t where a < 10 "
         "select count(*) from t print 'after'",
         true, 10},
        {"after an assignment, which gives no set",
         "declare @n int select @n = count(*) from t select a from t where a >= @n - 3", true, 3},
        {"set rowcount", "set rowcount 5 select a from t order by a set rowcount 0", true, 5},
        {"a procedure's select", "exec p_rows select 'next'", true, 3},
        {"after one that INSERT ... EXEC takes",
         "create table #x (a int, c varchar(10)) insert #x exec p_rows select a from #x "
         "drop table #x",
         true, 3},
        {"a text run with EXEC first", "exec('select 1 as one') select a from t", false, 0},
        {"a cursor's FETCH first",
         "declare k cursor for select a from t order by a open k fetch next from k "
         "close k deallocate k select a from t",
         false, 0},
        {"no set at all", "update t set c = c where a = 1", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BatchResult plain = session_->Execute(c.batch);
        Receiver receiver;
        BatchResult received = session_->Execute(c.batch, receiver);
        EXPECT_FALSE(received.Failed()) << IsqlText(received);
        EXPECT_EQ(receiver.begun, c.received ? 1 : 0);
        EXPECT_EQ(receiver.ended, receiver.begun);
        EXPECT_EQ(receiver.rows.size(), c.rows);
        if (c.received) {
            ResultSet* first = received.FirstResultSet();
            ASSERT_TRUE(first);
            EXPECT_TRUE(first->rows.empty());
            EXPECT_EQ(first->columns.size(), receiver.columns.size());
            first->rows = std::move(receiver.rows);
        }
        EXPECT_EQ(IsqlText(received), IsqlText(plain));
    }
}

// An error in the middle of a set the receiver is reading ends the set without its End: the
// batch reports the error as it does without a receiver, the rows before it were handed on,
// and the session goes on.
TEST_F(EngineRowReceiver, AnErrorInTheMiddleOfTheSetEndsItAsWithoutAReceiver) {
    Ok("update t set c = 'x' where a = 1500");
    const char* batch = "select a, convert(int, c) from t order by a";
    const std::string plain = Run(batch);
    Receiver receiver;
    const BatchResult received = session_->Execute(batch, receiver);
    EXPECT_TRUE(received.Failed());
    EXPECT_EQ(IsqlText(received), plain);
    EXPECT_NE(plain.find("Msg 245"), std::string::npos) << plain;
    EXPECT_EQ(receiver.begun, 1);
    EXPECT_EQ(receiver.ended, 0);
    EXPECT_EQ(receiver.rows.size(), 1500u);
    EXPECT_EQ(Scalar("select count(*) from t"), "2000");
    // Another batch without a receiver keeps its rows.
    EXPECT_EQ(Scalar("select c from t where a = 7"), "7");
}

// A procedure called with a receiver hands on its first set and still gives back its output
// arguments and its return status, which come after the set.
TEST_F(EngineRowReceiver, AProcedureGivesItsOutputAfterTheSetItHandsOn) {
    Receiver receiver;
    ProcedureResult r = session_->CallProcedure(
        "p_big", {{"@n", Value{}, true}, {"@first", Value{}, true}}, receiver);
    EXPECT_FALSE(r.result.Failed()) << IsqlText(r.result);
    EXPECT_EQ(receiver.ended, 1);
    ASSERT_EQ(receiver.rows.size(), 2000u);
    EXPECT_EQ(receiver.rows[1999][0], Value{std::int64_t{1999}});
    EXPECT_EQ(r.returnStatus, 7);
    ASSERT_EQ(r.arguments.size(), 2u);
    EXPECT_EQ(r.arguments[0].value, Value{std::int64_t{2000}});
    EXPECT_EQ(r.arguments[1].value, Value{std::string("0")});
    ASSERT_EQ(r.result.ResultSets().size(), 1u);
    EXPECT_TRUE(r.result.FirstResultSet()->rows.empty());
    // The next call without one keeps the rows in its result.
    r = session_->CallProcedure("p_big", {{"@n", Value{}, true}, {"@first", Value{}, true}});
    EXPECT_EQ(r.result.FirstResultSet()->rows.size(), 2000u);
}

// A whole table without ORDER BY is read in the order the storage keeps it while its keys come
// in the clustered key's order: a receiver is handed the rows as they are read, and when a key
// comes out of order it is told the rows so far are void and is handed them again by the key.
TEST_F(EngineRowReceiver, RowsReadInStoredOrderAreHandedAgainByTheKeyWhenAKeyComesOutOfOrder) {
    Ok("create table codes (code varchar(10) primary key, n int)\n"
       "insert codes values ('a1', 1) insert codes values ('B2', 2) insert codes values ('c3', 3)");
    struct Case {
        const char* what;
        const char* change;
        int restarted;
        const char* firstCode;
    } cases[] = {
        {"stored in the key's order", "", 0, "a1"},
        {"a code stored last that comes first", "insert codes values ('A0', 0)", 1, "A0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (*c.change) Ok(c.change);
        const char* batch = "select code, n from codes";
        // The receiver's read first: a read that meets the key out of order reads by the key
        // from then on.
        Receiver receiver;
        BatchResult received = session_->Execute(batch, receiver);
        const BatchResult plain = session_->Execute(batch);
        EXPECT_FALSE(received.Failed()) << IsqlText(received);
        EXPECT_EQ(receiver.restarted, c.restarted);
        EXPECT_EQ(receiver.ended, 1);
        ASSERT_FALSE(receiver.rows.empty());
        EXPECT_EQ(receiver.rows[0][0], Value{std::string(c.firstCode)});
        received.FirstResultSet()->rows = std::move(receiver.rows);
        EXPECT_EQ(IsqlText(received), IsqlText(plain));
    }
}

// A table once found stored out of its key's order is read by the key at once by the session's
// new plans of a whole-table select, until the session or another writes to it.
TEST_F(EngineRowReceiver, ATableFoundOutOfOrderIsReadByTheKeyUntilItIsWritten) {
    Ok("create table codes (code varchar(10) primary key, n int)\n"
       "insert codes values ('b', 2) insert codes values ('a', 1)");
    std::unique_ptr<Session> other = server_->Login("sa", "secret");
    struct Step {
        const char* what;
        const char* write;  // before the select: by this session, or by the other
        bool byOther;
        const char* select;  // a select of a shape not run before: a new plan
        int handed;          // 3: 'b' read in stored order, dropped, then both by the key
    } steps[] = {
        {"the first plan meets the key out of order", "", false, "select code, n from codes", 3},
        {"a new plan knows it", "", false, "select n, code from codes", 2},
        {"an update of the table forgets it", "update codes set n = n + 1 where code = 'b'", false,
         "select code from codes", 3},
        {"known again", "", false, "select code, n, n from codes", 2},
        {"a write of another table keeps it", "update t set c = c where a = 1", false,
         "select code, code from codes", 2},
        {"another session's write forgets it", "update codes set n = n + 1 where code = 'a'", true,
         "select n from codes", 3},
        {"a truncation forgets it",
         "truncate table codes insert codes values ('b', 2) insert codes values ('a', 1)", false,
         "select n, n from codes", 3},
        {"rows put in the key's order read so",
         "delete codes insert codes values ('a', 1) insert codes values ('b', 2)", false,
         "select code, n, code from codes", 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (*step.write) {
            BatchResult w = (step.byOther ? *other : *session_).Execute(step.write);
            ASSERT_FALSE(w.Failed()) << IsqlText(w);
        }
        Receiver receiver;
        BatchResult received = session_->Execute(step.select, receiver);
        EXPECT_FALSE(received.Failed()) << IsqlText(received);
        EXPECT_EQ(receiver.handed, step.handed);
        // The rows by the key, as the same plan gives them without a receiver.
        const BatchResult plain = session_->Execute(step.select);
        ASSERT_NE(plain.FirstResultSet(), nullptr);
        EXPECT_EQ(receiver.rows, plain.FirstResultSet()->rows);
        EXPECT_EQ(receiver.rows.size(), 2u);
    }
}

// Each row is read into the one the receiver was handed before, in place: a receiver that
// leaves the values where they are gets every row's own all the same (a text shorter or longer
// than the one before, NULL between texts), one that takes the row or its values gets them, and
// the rows handed again by the key after a Restart are each their own too.
class EngineRowReuse : public EngineRowReceiver {
protected:
    struct Stored {
        const char* code;
        const char* text;  // nullptr: NULL
        int n;             // < 0: NULL
    };
    // In the key's order; the table `shuffled` holds the first row last, which a read in the
    // order the storage keeps the rows meets after the others.
    static constexpr Stored kRows[] = {
        {"k0", "a fairly long text of forty bytes, so it", 0},
        {"k1", "thirty bytes of text, shorter.", -1},
        {"k2", "twenty bytes of text", 2},
        {"k3", nullptr, 3},
        {"k4", "a text after a NULL", -1},
        {"k5", "a longer text than every text before it, sixty bytes in all.", 5},
        {"k6", "ab", 6},
        {"k7", nullptr, -1},
        {"k8", "", 8},
        {"k9", "the last text of all, a long one again", 9},
    };

    void SetUp() override {
        EngineRowReceiver::SetUp();
        for (const char* table : {"ordered", "shuffled"})
            Ok(std::string("create table ") + table +
               " (code varchar(4) primary key, t varchar(80) null, n int null)");
        const std::size_t count = std::size(kRows);
        for (std::size_t i = 0; i < count; ++i) {
            Ok("insert ordered values " + Literal(kRows[i]));
            Ok("insert shuffled values " + Literal(kRows[(i + 1) % count]));
        }
    }
    static std::string Literal(const Stored& r) {
        return std::string("('") + r.code + "', " +
               (r.text ? "'" + std::string(r.text) + "'" : std::string("NULL")) + ", " +
               (r.n < 0 ? std::string("NULL") : std::to_string(r.n)) + ")";
    }
    static std::vector<std::vector<Value>> Expected() {
        std::vector<std::vector<Value>> rows;
        for (const Stored& r : kRows)
            rows.push_back({Value{std::string(r.code)},
                            r.text ? Value{std::string(r.text)} : Value{},
                            r.n < 0 ? Value{} : Value{std::int64_t{r.n}}});
        return rows;
    }
};

// Copies each row and leaves it as it was handed; notes where the engine read it.
struct Reader : RowReceiver {
    void Begin(const std::vector<Column>&) override {}
    void Row(std::vector<Value>& values) override {
        rows.push_back(values);
        ++handed;
        if (vector && values.data() != vector) ++otherVectors;
        vector = values.data();
        const auto* text = std::get_if<std::string>(&values[1]);
        // A text that fits the room the one before left is read into that room.
        if (text && room && text->size() <= roomSize && text->data() != room) ++textsMoved;
        room = text ? text->data() : nullptr;
        roomSize = text ? text->capacity() : 0;
    }
    void Restart() override {
        ++restarted;
        rows.clear();
        room = nullptr;
    }
    void End() override {}
    std::vector<std::vector<Value>> rows;
    int handed = 0, restarted = 0, otherVectors = 0, textsMoved = 0;
    const Value* vector = nullptr;
    const char* room = nullptr;
    std::size_t roomSize = 0;
};

// Takes each value out of the row and leaves the row's vector, as the server's receiver does.
struct ValueTaker : Receiver {
    void Row(std::vector<Value>& values) override {
        rows.emplace_back();
        for (Value& v : values) rows.back().push_back(std::move(v));
    }
};

TEST_F(EngineRowReuse, EveryRowIsItsOwnWhetherTheReceiverLeavesOrTakesTheValues) {
    struct Case {
        const char* what;
        const char* batch;
        int restarted;
    } cases[] = {
        {"read by the key", "select code, t, n from shuffled order by code", 0},
        {"read in the order stored", "select code, t, n from ordered", 0},
        {"read in the order stored, then again by the key", "select code, t, n from shuffled", 1},
    };
    const std::vector<std::vector<Value>> expected = Expected();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reader reader;
        EXPECT_FALSE(session_->Execute(c.batch, reader).Failed());
        EXPECT_EQ(reader.restarted, c.restarted);
        EXPECT_EQ(reader.rows, expected);
        // No row but the first costs a vector, nor a text that fits the last one's room.
        EXPECT_EQ(reader.otherVectors, 0);
        EXPECT_EQ(reader.textsMoved, 0);
        EXPECT_GE(reader.handed, static_cast<int>(expected.size()));

        Receiver rowTaker;
        EXPECT_FALSE(session_->Execute(c.batch, rowTaker).Failed());
        EXPECT_EQ(rowTaker.rows, expected);
        ValueTaker valueTaker;
        EXPECT_FALSE(session_->Execute(c.batch, valueTaker).Failed());
        EXPECT_EQ(valueTaker.rows, expected);
        // And the result kept whole without a receiver.
        const BatchResult whole = session_->Execute(c.batch);
        ASSERT_TRUE(whole.FirstResultSet());
        EXPECT_EQ(whole.FirstResultSet()->rows, expected);
    }
}

}  // namespace
}  // namespace sqlserver::testing
