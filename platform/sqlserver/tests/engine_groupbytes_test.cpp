#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sqlserver/tests/engine_fixture.h"
#include "platform/sqlserver/translate/bytegroupproof.h"

// A GROUP BY of a text column is grouped by the texts' bytes as they stand where the texts
// prove that gives the collation's groups, and by the texts' keys where they do not.
namespace sqlserver::testing {
namespace {

struct KeySet {
    const char* what;
    const char* type;                 // of the grouped column
    std::vector<const char*> values;  // T-SQL expressions, each stored in two rows
    bool proven;                      // whether the bytes give the collation's groups
    std::size_t groups;               // under the collation
};

// Keeps the groups the engine hands it, those it was told are void dropped.
struct Receiver : RowReceiver {
    void Begin(const std::vector<Column>&) override {}
    void Row(std::vector<Value>& values) override { rows.push_back(std::move(values)); }
    void Restart() override {
        ++restarted;
        rows.clear();
    }
    void End() override {}
    int restarted = 0;
    std::vector<std::vector<Value>> rows;
};

const KeySet kKeySets[] = {
    {"capitals and digits of a char column", "char(6)", {"'D002'", "'D001'", "'A9'"}, true, 3},
    {"NULLs among them", "char(6)", {"NULL", "'D001'", "'D002'"}, true, 3},
    {"a blank inside a code", "char(6)", {"'AB'", "'A B'", "'A'"}, true, 3},
    {"varchar of one length, ending in blanks", "varchar(6)", {"'AB  '", "'CD  '"}, true, 2},
    {"varchar of lengths, none ending in a blank", "varchar(6)", {"'AB'", "'AB-C'"}, true, 2},
    {"lower case beside upper case", "char(6)", {"'D001'", "'ab'", "'AB'", "'aB'"}, false, 2},
    {"lower case against a sign between the cases", "char(6)", {"'_'", "'a'", "'B'"}, false, 3},
    {"'AB' and 'AB  ' in varchar", "varchar(6)", {"'AB'", "'AB  '", "'CD'"}, false, 2},
    {"an empty text and a blank", "varchar(6)", {"''", "' '", "'A'"}, false, 2},
    {"a tab against the padding", "char(6)", {"'AB'", "'AB' + char(9)", "'AC'"}, false, 3},
    {"Chinese text", "varchar(10)", {"'财务'", "'部门'", "'A1'", "'ａ'", "'Ａ'"}, false, 4},
};

// A table g of the key set's texts in its column k, each in two rows.
class EngineGroupBytes : public EngineTest {
protected:
    void Fill(const KeySet& k) {
        Ok(std::string("if object_id('g') is not null drop table g\n") +
           "create table g (n int, k " + k.type + " null, v int)");
        int n = 0;
        for (int copy = 0; copy < 2; ++copy)
            for (const char* value : k.values) {
                ++n;
                Ok("insert g values (" + std::to_string(n) + ", " + value + ", " +
                   std::to_string(n * 10) + ")");
            }
    }
};

// The engine groups every key set as the collation does: the groups, their order and the
// text each shows are those of the same select grouped by the texts' keys (a HAVING that
// every group meets keeps the statement on its keys), with or without the text in the select
// list, with an ORDER BY, and handed to a receiver; the texts prove the groups by their bytes
// exactly where they are to.
TEST_F(EngineGroupBytes, EveryKeySetGivesTheCollationsGroups) {
    const char* queries[][2] = {
        {"select k, count(*), sum(v) from g group by k",
         "select k, count(*), sum(v) from g group by k having count(*) > 0"},
        {"select count(*), min(n) from g group by k",
         "select count(*), min(n) from g group by k having count(*) > 0"},
        {"select k, n = min(n), v = max(v) from g group by k order by max(v) desc",
         "select k, n = min(n), v = max(v) from g group by k having count(*) > 0 order by max(v) "
         "desc"},
    };
    const std::unique_ptr<Session> other = server_->Login("sa", "secret");
    for (const KeySet& k : kKeySets) {
        SCOPED_TRACE(k.what);
        Fill(k);
        for (const auto& q : queries) {
            SCOPED_TRACE(q[0]);
            const std::string byKeys = Ok(q[1]);
            EXPECT_EQ(Ok(q[0]), byKeys);
            // Once more, from the plan the first run made.
            EXPECT_EQ(Ok(q[0]), byKeys);
            // Handed to a receiver as the groups come (in a session of its own, whose plan
            // is made anew), and handed again where a group's text does not prove the groups
            // by bytes.
            Receiver receiver;
            BatchResult streamed = other->Execute(q[0], receiver);
            ASSERT_FALSE(streamed.Failed()) << IsqlText(streamed);
            EXPECT_EQ(receiver.rows.size(), k.groups);
            // Grouped by the bytes, and so not handed again.
            if (k.proven) {
                EXPECT_EQ(receiver.restarted, 0);
            }
            streamed.FirstResultSet()->rows = std::move(receiver.rows);
            EXPECT_EQ(IsqlText(streamed), byKeys);
        }
        // The texts as stored.
        ByteGroupProof proof(1);
        bool proven = true;
        const BatchResult texts = session_->Execute("select k from g");
        for (const std::vector<Value>& row : texts.FirstResultSet()->rows)
            proven = proven && proof.Take(0, row[0]);
        EXPECT_EQ(proven, k.proven);
    }
}

// Groups whose texts break the rule only after others came ('ab' after 'AB' and 'CD'): a
// statement that writes its groups or assigns them is grouped by the texts' keys, and one whose
// groups a procedure's caller takes into a table gives them once, as the collation makes them.
TEST_F(EngineGroupBytes, GroupsWrittenOrAssignedAreTheCollationsGroups) {
    Ok("create table g (k char(6), v int)\n"
       "insert g values ('AB', 1) insert g values ('CD', 2) insert g values ('ab', 4)\n"
       "create table #t (k char(6) null, n int, s int)");
    Ok("create procedure p_groups as select k, count(*), sum(v) from g group by k");
    struct Case {
        const char* what;
        const char* batch;
        const char* expected;
    } cases[] = {
        {"INSERT ... SELECT", "insert #t select k, count(*), sum(v) from g group by k", "2 3 5"},
        {"SELECT INTO",
         "select k, n = count(*), s = sum(v) into #u from g group by k\n"
         "insert #t select * from #u drop table #u",
         "2 3 5"},
        {"INSERT ... EXEC of a procedure's select", "insert #t exec p_groups", "2 3 5"},
        {"a SELECT that assigns variables",
         "declare @groups int, @s int select @groups = 0, @s = 0\n"
         "select @groups = @groups + 1, @s = @s + sum(v) * sum(v) from g group by k\n"
         "insert #t values (null, @groups, @s)",
         "1 2 29"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ok("delete #t");
        Ok(c.batch);
        EXPECT_EQ(Scalar("select convert(varchar(4), count(*)) + ' ' + convert(varchar(4), "
                         "sum(n)) + ' ' + convert(varchar(4), max(s)) from #t"),
                  c.expected);
    }
}

// An error met while grouping by bytes, before a text that breaks the rule came, is met again
// grouping by the texts' keys: a receiver holds the groups that come before it by the keys
// ('AB' with 'ab'), and the batch reports it as it does without a receiver.
TEST_F(EngineGroupBytes, AnErrorIsMetAgainByTheKeys) {
    Ok("create table g (k char(6), s varchar(6))\n"
       "insert g values ('AB', '1') insert g values ('ab', '2') insert g values ('CD', 'x')");
    const char* batch = "select k, count(*), sum(convert(int, s)) from g group by k";
    const std::string plain = Run(batch);
    EXPECT_NE(plain.find("Msg 245"), std::string::npos) << plain;
    const std::unique_ptr<Session> other = server_->Login("sa", "secret");
    Receiver receiver;
    const BatchResult received = other->Execute(batch, receiver);
    EXPECT_EQ(IsqlText(received), plain);
    const std::vector<std::vector<Value>> byKeys = {
        {Value{std::string("AB    ")}, Value{std::int64_t{2}}, Value{std::int64_t{3}}}};
    EXPECT_EQ(receiver.rows, byKeys);
}

}  // namespace
}  // namespace sqlserver::testing
