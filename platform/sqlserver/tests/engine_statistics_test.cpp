#include <string>
#include <vector>

#include "platform/sqlserver/functions/builtins.h"
#include "platform/sqlserver/storage/connection.h"
#include "platform/sqlserver/tests/engine_fixture.h"

namespace sqlserver::testing {
namespace {

// A change record's table: its key, the card it changes and the change kind, five kinds over
// many cards, each with an index, as a set's change records are.
class EngineStatistics : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Ok("create table bd (gsdm char(3) not null, bddbh int not null, gddm char(12) not null, "
           "bdlx char(2) not null, constraint PK_bd primary key (gsdm, bddbh))");
    }
    // The rows `first` to `last`, a batch of INSERTs of 250 rows each.
    void Fill(int first, int last) {
        std::string batch;
        for (int k = first; k <= last; k += 250) {
            batch += "insert bd values ";
            for (int i = k; i < k + 250 && i <= last; ++i)
                batch += std::string(i == k ? "" : ", ") + "('001', " + std::to_string(i) +
                         ", 'C" + std::to_string(i / 2) + "', '" + std::to_string(i % 5) + "')";
            batch += "\n";
        }
        Ok(batch);
    }
    void MakeIndexes() {
        Ok("create index bd_card on bd (gsdm, gddm) create index bd_kind on bd (bdlx)");
    }
    // The index the storage reads a card's changes of one kind through, as a correlated
    // lookup from a card asks for them.
    std::string LookupIndex() {
        Connection storage;
        RegisterBuiltins(storage, nullptr);
        storage.Attach((folder_ / "master.db").string(), "m");
        std::string plan;
        for (const auto& row : storage.Rows(
                 "EXPLAIN QUERY PLAN SELECT count(*) FROM m.bd AS b WHERE b.gsdm = ?1 AND "
                 "b.gddm = ?2 AND b.bdlx = ?3",
                 {std::string("001"), std::string("C7"), std::string("1")}))
            plan += std::get<std::string>(row[3]) + "\n";
        for (const char* index : {"bd_card", "bd_kind"})
            if (plan.find(index) != std::string::npos) return index;
        return plan;
    }
};

// Without statistics the storage takes an equality on the kind's index for as good as the
// card's; analysed, the table tells it how few rows a card has.
TEST_F(EngineStatistics, ACardsChangesAreFoundByTheCardNotByTheirKind) {
    const struct {
        const char* what;
        bool indexesFirst;
        int rows;
        const char* index;
    } cases[] = {
        {"indexes made on a table of rows", false, 3000, "bd_card"},
        {"rows written into indexed tables", true, 3000, "bd_card"},
        {"too few rows written to analyse", true, 80, "bd_kind"},
    };
    for (const auto& c : cases) {
        Ok("delete bd");
        if (c.indexesFirst) {
            MakeIndexes();
            Fill(1, c.rows);
        } else {
            Fill(1, c.rows);
            MakeIndexes();
        }
        EXPECT_EQ(LookupIndex(), c.index) << c.what;
        Ok("drop index bd.bd_card drop index bd.bd_kind");
        Ok("drop table bd create table bd (gsdm char(3) not null, bddbh int not null, gddm "
           "char(12) not null, bdlx char(2) not null, constraint PK_bd primary key (gsdm, "
           "bddbh))");
    }
}

// The rows a table's statistics count (an estimate, from part of each index), -1 when it has
// none.
int AnalysedRows(const std::filesystem::path& folder, const char* table) {
    Connection storage;
    storage.Attach((folder / "master.db").string(), "m");
    try {
        const auto rows =
            storage.Rows("SELECT stat FROM m.sqlite_stat1 WHERE tbl = ?1", {std::string(table)});
        return rows.empty() ? -1 : std::stoi(std::get<std::string>(rows[0][0]));
    } catch (const StorageError&) {
        return -1;
    }
}

// A table that grows past twice what it held is analysed again: its statistics follow it.
TEST_F(EngineStatistics, AGrowingTableIsAnalysedAgain) {
    auto analysedRows = [&] { return AnalysedRows(folder_, "bd"); };
    MakeIndexes();
    Fill(1, 1000);
    const int first = analysedRows();
    EXPECT_GT(first, 0);
    Fill(1001, 5000);
    EXPECT_GE(analysedRows(), 2 * first);
}

// A work table emptied and filled again batch by batch is analysed with a batch's rows in it,
// not looked at while empty and forgotten: beside analysed tables the planner would take it
// for a million rows and read the other table whole for every batch.
TEST_F(EngineStatistics, AWorkTableEmptiedForEveryBatchIsAnalysedWithItsRows) {
    Ok("create table w (k int not null primary key, v int not null)");
    std::string fill = "insert w values (1, 1)";
    for (int k = 2; k <= 60; ++k) fill += ", (" + std::to_string(k) + ", 1)";
    for (int batch = 0; batch < 2; ++batch) {
        EXPECT_EQ(AnalysedRows(folder_, "w"), -1) << batch;
        Ok(fill + "\ndelete w");
    }
    Ok(fill);
    EXPECT_EQ(AnalysedRows(folder_, "w"), 60);
}

}  // namespace
}  // namespace sqlserver::testing
