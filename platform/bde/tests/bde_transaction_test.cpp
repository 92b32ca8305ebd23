/*
 * Checks transactions through two connections to the same database: writer_ changes rows, and
 * reader_ shows what another connection sees meanwhile. Numbers reads the table through a
 * connection name, so the same call gives the writer's own view or the reader's. Work done between
 * StartTransaction and Commit or Rollback belongs to the connection, whichever component sent it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bde_fixture.h"
#include "platform/bde/query.h"

namespace {

using bdetest::LocalServerTest;

class BdeTransaction : public LocalServerTest {
protected:
    // Both components log in to MakeDatabase's default database, so they see the same table.
    // reader_ does not connect here; the first Numbers call on it does that.
    void SetUp() override {
        LocalServerTest::SetUp();
        writer_ = MakeDatabase("dbWriter");
        reader_ = MakeDatabase("dbReader");
        writer_->Execute("create table BdeVoucher (no int not null primary key, zy varchar(20))");
    }
    void TearDown() override {
        writer_.reset();
        reader_.reset();
        LocalServerTest::TearDown();
    }

    // The voucher numbers the database sees, "1,2," and so on.
    static std::string Numbers(const std::string& databaseName) {
        // A fresh query for each call: it is destroyed on return, so no data set stays open on the
        // connection to affect later steps.
        bde::TQuery query;
        query.SetDatabaseName(databaseName);
        query.SQL().SetText("select no from BdeVoucher order by no");
        query.Open();
        std::string numbers;
        for (; !query.Eof(); query.Next()) numbers += query.FieldByName("no").AsString() + ",";
        return numbers;
    }

    std::unique_ptr<bde::TDatabase> writer_;
    std::unique_ptr<bde::TDatabase> reader_;
};

TEST_F(BdeTransaction, HeldAcrossStatementsUntilRollbackOrCommit) {
    writer_->StartTransaction();
    EXPECT_TRUE(writer_->InTransaction());
    EXPECT_EQ(writer_->Execute("insert into BdeVoucher values (1, 'a')"), 1);
    // This query names the same connection as writer_, so its insert joins the open transaction.
    // The update below therefore counts 2 rows.
    bde::TQuery insert;
    insert.SetDatabaseName("dbWriter");
    insert.SQL().SetText("insert into BdeVoucher values (:no, :zy)");
    insert.ParamByName("no").SetAsInteger(2);
    insert.ParamByName("zy").SetAsString("b");
    insert.ExecSQL();
    EXPECT_EQ(writer_->Execute("update BdeVoucher set zy = 'c'"), 2);
    EXPECT_EQ(Numbers("dbWriter"), "1,2,");  // its own work, not yet committed
    writer_->Rollback();
    EXPECT_FALSE(writer_->InTransaction());
    EXPECT_EQ(Numbers("dbWriter"), "");

    writer_->StartTransaction();
    writer_->Execute("insert into BdeVoucher values (3, 'a')");
    // Only the key changes; :zy still holds "b" from the first run.
    insert.ParamByName("no").SetAsInteger(4);
    insert.ExecSQL();
    writer_->Commit();
    EXPECT_EQ(Numbers("dbWriter"), "3,4,");

    // Outside a transaction every statement commits by itself.
    writer_->Execute("insert into BdeVoucher values (5, 'e')");
    EXPECT_EQ(Numbers("dbReader"), "3,4,5,");
}

// The reader is expected to get the last committed rows at once, neither waiting for the writer
// nor seeing its pending insert or delete.
TEST_F(BdeTransaction, SecondDatabaseSeesOnlyCommittedRows) {
    writer_->Execute("insert into BdeVoucher values (1, 'committed')");
    writer_->StartTransaction();
    writer_->Execute("insert into BdeVoucher values (2, 'pending')");
    EXPECT_EQ(Numbers("dbReader"), "1,");
    writer_->Commit();
    EXPECT_EQ(Numbers("dbReader"), "1,2,");

    writer_->StartTransaction();
    writer_->Execute("delete from BdeVoucher where no = 1");
    EXPECT_EQ(Numbers("dbReader"), "1,2,");
    writer_->Rollback();
    EXPECT_EQ(Numbers("dbReader"), "1,2,");
}

// Close ends the open transaction without a commit, so the row is gone for both connections.
TEST_F(BdeTransaction, ClosingTheConnectionRollsBack) {
    writer_->StartTransaction();
    writer_->Execute("insert into BdeVoucher values (1, 'lost')");
    writer_->Close();
    EXPECT_FALSE(writer_->InTransaction());
    EXPECT_EQ(Numbers("dbReader"), "");
    EXPECT_EQ(Numbers("dbWriter"), "");  // connects again
}

// Commit and Rollback need an open transaction, and a refused second start leaves the first one
// running.
TEST_F(BdeTransaction, OnlyOneTransactionAtATime) {
    EXPECT_THROW(writer_->Commit(), bde::EDBEngineError);
    EXPECT_THROW(writer_->Rollback(), bde::EDBEngineError);
    writer_->StartTransaction();
    try {
        writer_->StartTransaction();
        FAIL() << "a second transaction was started";
    } catch (const bde::EDBEngineError& e) {
        EXPECT_EQ(e.Errors(0).ErrorCode, bde::ErrActiveTransaction);
    }
    EXPECT_TRUE(writer_->InTransaction());

    // A connection that does not keep itself still stays while the transaction is open.
    writer_->SetKeepConnection(false);
    // Numbers closes the last data set, which would normally drop a connection without
    // KeepConnection.
    EXPECT_EQ(Numbers("dbWriter"), "");
    EXPECT_TRUE(writer_->Connected());
    writer_->Commit();
}

}  // namespace
