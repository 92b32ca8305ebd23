/*
 * Tests the client data set at three levels: alone with a loaded packet, with its log of changes,
 * and against a server held in memory. The server keeps its own copy of the rows and notes the
 * requests it gets, so a test can compare what was sent, what the server holds and what stays in
 * the log. A provider test opens the data set, may change a row behind its back to cause a
 * conflict, edits locally and then applies. The reconcile handler sees the refused rows and its
 * action decides what becomes of them.
 */
#include "platform/data/clientdataset.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/data/tests/fixtures.h"

namespace {

using namespace data;
using datatest::Column;
using datatest::Strings;

// ---- indexes ----

TEST(ClientDataSetIndexes, OrderByFieldNamesAndByIndexDefinitions) {
    TClientDataSet ds;
    ds.SetData(datatest::Departments());
    // Setting field names sorts at once, with no index defined by name.
    ds.SetIndexFieldNames("yz;bmdm");  // Null first, then by value
    EXPECT_EQ(Column(ds, "bmdm"), (Strings{"0201", "02", "0101", "01", "03"}));

    ds.AddIndex("ByNameDesc", "bmmc", ixDescending);
    ds.AddIndex("ByNameNoCase", "bmmc", ixCaseInsensitive);
    // The fourth argument names the fields sorted downwards and the fifth those compared without
    // case. With yz descending, 0201, whose Null came first above, comes last.
    ds.AddIndex("ByAmountDescThenName", "yz;bmmc", 0, "yz", "bmmc");
    struct Case {
        const char* index;
        Strings codes;
    };
    const Case cases[] = {
        // Bytes: upper case before lower case, Chinese (UTF-8) after ASCII.
        {"ByNameDesc", {"01", "02", "03", "0201", "0101"}},
        {"ByNameNoCase", {"0101", "03", "0201", "02", "01"}},
        {"ByAmountDescThenName", {"03", "01", "0101", "02", "0201"}},
        {"", {"01", "0101", "02", "0201", "03"}},
        {"DEFAULT_ORDER", {"01", "0101", "02", "0201", "03"}},
    };
    for (const Case& c : cases) {
        ds.SetIndexName(c.index);
        // Choosing an index by name clears the field names set before, so the two ways of ordering
        // do not mix.
        EXPECT_EQ(ds.IndexFieldNames(), "");
        EXPECT_EQ(Column(ds, "bmdm"), c.codes) << c.index;
    }
    // Unknown index names, unknown fields and an index name already in use are each refused.
    EXPECT_THROW(ds.SetIndexName("NoSuchIndex"), base::EDatabaseError);
    EXPECT_THROW(ds.SetIndexFieldNames("nosuch"), base::EDatabaseError);
    EXPECT_THROW(ds.AddIndex("ByNameDesc", "bmdm", 0), base::EDatabaseError);
}

TEST(ClientDataSetIndexes, KeepTheCurrentRecordAndPlacePostedRecords) {
    TClientDataSet ds;
    ds.SetData(datatest::Departments());
    ds.SetRecNo(4);  // 0201
    ds.AddIndex("Desc", "bmdm", ixDescending);
    ds.SetIndexName("Desc");
    EXPECT_EQ(ds.FieldByName("bmdm").AsString(), "0201");
    // Sorted downwards the codes run 03, 0201, 02, 0101, 01, so the record that was fourth is now
    // second and still the current one.
    EXPECT_EQ(ds.RecNo(), 2);
    ds.Append();
    ds.FieldByName("bmdm").SetAsString("0150");
    ds.Post();
    EXPECT_EQ(ds.FieldByName("bmdm").AsString(), "0150");
    // Posting places the record by the index and not at the end: 03, 0201, 02, 0150, 0101, 01 puts
    // 0150 fourth.
    EXPECT_EQ(ds.RecNo(), 4);
    // Deleting the index in use also stops its ordering. The records return to their stored order,
    // where the appended 0150 is last.
    ds.DeleteIndex("Desc");
    EXPECT_EQ(ds.IndexName(), "");
    EXPECT_EQ(Column(ds, "bmdm"), (Strings{"01", "0101", "02", "0201", "03", "0150"}));
}

// ---- the change log ----

class ChangeLogTest : public ::testing::Test {
protected:
    // The fixture is built anew for each test, so the log starts without changes.
    void SetUp() override { ds.SetData(datatest::Departments()); }
    // The ASSERT macros need a function that returns void, which is why the helpers return
    // nothing. Locate also makes the found record current, and the edits and deletes that follow
    // rely on that.
    void Go(const char* code) { ASSERT_TRUE(ds.Locate("bmdm", Variant(code))); }
    void SetName(const char* code, const char* name) {
        Go(code);
        ds.Edit();
        ds.FieldByName("bmmc").SetAsString(name);
        ds.Post();
    }
    void Add(const char* code) {
        ds.Append();
        ds.FieldByName("bmdm").SetAsString(code);
        ds.Post();
    }
    TClientDataSet ds;
};

TEST_F(ChangeLogTest, TheDeltaHoldsEachChangedRecordOnceWithItsOriginalValues) {
    SetName("01", "总办");
    SetName("01", "总经理办公室");
    Add("04");
    Add("05");
    Go("05");
    ds.Delete();  // inserted and deleted: nothing to send
    Go("02");
    ds.Delete();
    SetName("03", "sales");  // changed to what it was: still a change
    // One change each for 01, 04, 02 and 03. The second rename of 01 joins its first, and 05
    // cancels itself out.
    EXPECT_EQ(ds.ChangeCount(), 4);

    DataPacket delta = ds.Delta();
    EXPECT_EQ(delta.TableName, "PubBmxx");
    ASSERT_EQ(delta.Fields.size(), 4u);
    ASSERT_EQ(delta.Rows.size(), 4u);
    // The rows come in the order in which their records were first changed: 01, 04, 02, 03. For 01
    // the new value is that of the second rename, while the old one is the name loaded, not the
    // "总办" in between.
    EXPECT_EQ(delta.Rows[0].Status, usModified);
    EXPECT_EQ(delta.Rows[0].Values[1], Variant("总经理办公室"));
    EXPECT_EQ(delta.Rows[0].OldValues[1], Variant("办公室"));
    EXPECT_EQ(delta.Rows[1].Status, usInserted);
    EXPECT_EQ(delta.Rows[1].Values[0], Variant("04"));
    EXPECT_EQ(delta.Rows[2].Status, usDeleted);
    EXPECT_EQ(delta.Rows[2].Values[0], Variant("02"));
    EXPECT_EQ(delta.Rows[3].Status, usModified);

    Go("01");
    EXPECT_EQ(ds.UpdateStatus(), usModified);
    EXPECT_EQ(ds.FieldByName("bmmc").OldValue(), Variant("办公室"));
    Go("04");
    EXPECT_EQ(ds.UpdateStatus(), usInserted);
    // An inserted record was never loaded, so it has no old value to give.
    EXPECT_TRUE(ds.FieldByName("bmmc").OldValue().IsNull());
    Go("0101");
    EXPECT_EQ(ds.UpdateStatus(), usUnmodified);
    // During an edit not yet posted the old value is already the loaded one, though the record is
    // not in the log. Cancel then ends the edit without adding a change.
    ds.Edit();
    ds.FieldByName("bmmc").SetAsString("财务");
    EXPECT_EQ(ds.FieldByName("bmmc").OldValue(), Variant("Finance"));
    ds.Cancel();

    // Merging makes the changes part of the data: 02 stays deleted and 04 stays added, but there
    // is nothing left to send or to take back.
    ds.MergeChangeLog();
    EXPECT_EQ(ds.ChangeCount(), 0);
    EXPECT_TRUE(ds.Delta().Rows.empty());
    EXPECT_EQ(Column(ds, "bmdm"), (Strings{"01", "0101", "0201", "03", "04"}));
}

TEST_F(ChangeLogTest, UndoSavePointsAndCancelUpdatesTakeChangesBack) {
    SetName("01", "A");
    // The mark is taken with one change in the log, the rename of 01. The delete, the insert and
    // the rename that follow bring the count to four.
    int mark = ds.SavePoint();
    Go("0201");
    ds.Delete();
    Add("09");
    SetName("0101", "B");
    EXPECT_EQ(ds.ChangeCount(), 4);

    // Takes back the rename of 0101, the newest change, and leaves that record current.
    EXPECT_TRUE(ds.UndoLastChange(true));
    EXPECT_EQ(ds.FieldByName("bmdm").AsString(), "0101");
    EXPECT_EQ(ds.FieldByName("bmmc").AsString(), "Finance");

    // Going back to the mark undoes the delete and the insert together: 0201 is in its old place
    // again, 09 is gone, and the rename of 01 from before the mark remains.
    ds.SetSavePoint(mark);
    EXPECT_EQ(Column(ds, "bmdm"), (Strings{"01", "0101", "02", "0201", "03"}));
    EXPECT_EQ(ds.ChangeCount(), 1);
    // A mark beyond the end of the log is refused.
    EXPECT_THROW(ds.SetSavePoint(mark + 5), base::EDatabaseError);

    ds.CancelUpdates();
    EXPECT_EQ(ds.ChangeCount(), 0);
    Go("01");
    EXPECT_EQ(ds.FieldByName("bmmc").AsString(), "办公室");
    // With the log empty there is nothing to undo, which is told by the result and not by an
    // exception.
    EXPECT_FALSE(ds.UndoLastChange(false));
}

TEST_F(ChangeLogTest, WithoutLoggingChangesAreNotRemembered) {
    ds.SetLogChanges(false);
    SetName("01", "A");
    Add("09");
    EXPECT_EQ(ds.ChangeCount(), 0);
    // Turning the log on again does not bring in what was changed meanwhile: 01 and 09 stay out of
    // it and only 02 counts.
    ds.SetLogChanges(true);
    SetName("02", "B");
    EXPECT_EQ(ds.ChangeCount(), 1);
}

TEST_F(ChangeLogTest, EmptyDataSetDropsRecordsAndLog) {
    SetName("01", "A");
    ds.EmptyDataSet();
    EXPECT_EQ(ds.RecordCount(), 0);
    EXPECT_EQ(ds.ChangeCount(), 0);
    // The fields outlive the records, so the data set keeps its structure.
    EXPECT_EQ(ds.FieldCount(), 4);
}

// ---- local data ----

TEST(ClientDataSetData, CreateDataSetAndDataRoundTrip) {
    TClientDataSet ds;
    // Without field definitions there is nothing to create, and without a provider or a packet
    // nothing to open.
    EXPECT_THROW(ds.CreateDataSet(), base::EDatabaseError);
    try {
        ds.Open();
        FAIL();
    } catch (const base::EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Missing data provider or data packet");
    }
    ds.FieldDefs().Add("code", ftString, 6, true);
    ds.FieldDefs().Add("amount", ftCurrency);
    ds.CreateDataSet();
    EXPECT_TRUE(ds.IsEmpty());
    ds.Append();
    ds.FieldByName("code").SetAsString("A");
    ds.FieldByName("amount").SetAsString("1.2345");
    ds.Post();

    DataPacket packet = ds.Data();
    EXPECT_TRUE(packet.Fields[0].Required);
    EXPECT_EQ(packet.Rows.size(), 1u);
    TClientDataSet copy;
    copy.SetData(PacketToVariant(packet));
    // FromRaw counts ten-thousandths, so 12345 is the 1.2345 entered above. All four decimals came
    // through the packet.
    EXPECT_EQ(copy.FieldByName("amount").AsCurrency(), base::Currency::FromRaw(12345));
    EXPECT_TRUE(copy.FieldByName("code").Required());
    // A null value in place of a packet closes the data set.
    copy.SetData(Variant());
    EXPECT_FALSE(copy.Active());
}

TEST(ClientDataSetData, FilesKeepTheRecords) {
    // The process id in the name keeps test processes that run at the same time from using one
    // another's file.
    auto path = std::filesystem::temp_directory_path() /
                ("tavo-cds-" + std::to_string(::getpid()) + ".dat");
    TClientDataSet ds;
    ds.SetData(datatest::Departments());
    ds.SaveToFile(path.string());
    TClientDataSet loaded;
    loaded.LoadFromFile(path.string());
    EXPECT_EQ(loaded.Data(), ds.Data());
    std::filesystem::remove(path);
    EXPECT_THROW(loaded.LoadFromFile(path.string()), base::EInOutError);
    EXPECT_TRUE(loaded.Active());  // a failed load leaves the data set as it was
}

// ---- the provider ----

// An application server with one provider, "ProviderBm", over the department rows. It refuses
// a changed or deleted row whose old values differ from what it holds, and an insert of a
// code it already has.
class FakeAppServer : public IAppServer, public TCustomRemoteServer {
public:
    FakeAppServer() : rows_(datatest::Departments()) {}

    // The fake is both the connection and the server behind it, so the data set's calls end
    // directly in the methods below.
    IAppServer& GetAppServer() override { return *this; }

    // Applies the rows to a copy, so that later rows of the delta see the effect of earlier ones
    // and the rows held change only if the whole request is accepted. A refused row is reported by
    // its index in this delta and skipped, and the rest are still tried.
    std::vector<TUpdateError> AS_ApplyUpdates(const std::string& provider, const DataPacket& delta,
                                              int maxErrors, int& errorCount, Variant&) override {
        CheckProvider(provider);
        deltas.push_back(delta);
        // The delta is noted first, so a lost request still appears among those sent. The size is
        // then the number of this request, counted from 1, and a failingApply of 0 never matches.
        if (deltas.size() == failingApply) throw base::Exception("The link was lost");
        std::vector<TUpdateError> errors;
        DataPacket after = rows_;
        for (std::size_t i = 0; i < delta.Rows.size(); ++i) {
            const PacketRow& row = delta.Rows[i];
            auto at = Find(after, row.Values[0]);
            if (row.Status == usInserted) {
                if (at != after.Rows.end()) {
                    // The error carries the values of the row that already has the key.
                    errors.push_back({static_cast<int>(i), "Key violation", 2601, at->Values});
                    continue;
                }
                after.Rows.push_back(PacketRow{usUnmodified, row.Values, {}});
                continue;
            }
            // A modified row brings its former values apart from the new ones; a deleted row has
            // them in Values. The search below uses the old code, so a row whose code itself was
            // changed is still found.
            const auto& old = row.Status == usModified ? row.OldValues : row.Values;
            at = Find(after, old[0]);
            if (at == after.Rows.end() || at->Values != old) {
                std::vector<Variant> current;
                // If the row is gone from the server the current values stay empty.
                if (at != after.Rows.end()) current = at->Values;
                errors.push_back(
                    {static_cast<int>(i), "Record changed by another user", 1, current});
                continue;
            }
            if (row.Status == usDeleted)
                after.Rows.erase(at);
            else
                at->Values = row.Values;
        }
        errorCount = static_cast<int>(errors.size());
        // A negative limit accepts any number of errors. With a limit of 0, one refused row keeps
        // the good ones out as well, since the copy is dropped whole.
        if (maxErrors < 0 || errorCount <= maxErrors) rows_ = after;
        return errors;
    }

    DataPacket AS_GetRecords(const std::string& provider, int count, int& recordsOut, int options,
                             const std::string& commandText, TParams& params, Variant&) override {
        CheckProvider(provider);
        // Noted as command|count|options|first parameter, with the last part empty when there are
        // no parameters.
        requests.push_back(commandText + "|" + std::to_string(count) + "|" +
                           std::to_string(options) + "|" +
                           (params.Count() ? params[0].AsString() : std::string()));
        // A reset starts again from the first row; without it the request goes on where the last
        // one ended.
        if (options & grReset) next_ = 0;
        DataPacket packet = rows_;
        if (!(options & grMetaData)) packet.Fields.clear();
        // The end is held to the rows there are: with 5 rows and a count of 2, the requests return
        // 2, 2 and 1. A negative count takes all that remain.
        std::size_t end =
            count < 0 ? rows_.Rows.size()
                      : std::min(rows_.Rows.size(), next_ + static_cast<std::size_t>(count));
        packet.Rows.assign(rows_.Rows.begin() + static_cast<std::ptrdiff_t>(next_),
                           rows_.Rows.begin() + static_cast<std::ptrdiff_t>(end));
        recordsOut = static_cast<int>(end - next_);
        next_ = end;
        return packet;
    }

    Variant AS_DataRequest(const std::string& provider, const Variant& data) override {
        CheckProvider(provider);
        // One text is answered with a whole packet, so a test can load data through this call;
        // other texts come back with "ok " before them.
        if (data.AsString() == "select * from PubBmxx") return PacketToVariant(rows_);
        return Variant("ok " + data.AsString());
    }

    std::vector<std::string> AS_GetProviderNames() override { return {"ProviderBm"}; }

    TParams AS_GetParams(const std::string& provider, Variant&) override {
        CheckProvider(provider);
        TParams p;
        p.CreateParam(ftString, "@gsdm", ptInput);
        return p;
    }

    DataPacket AS_RowRequest(const std::string& provider, const DataPacket& row, int,
                             Variant&) override {
        CheckProvider(provider);
        return row;
    }

    void AS_Execute(const std::string& provider, const std::string& commandText, TParams& params,
                    Variant&) override {
        CheckProvider(provider);
        executed.push_back(commandText);
        // The parameters are the caller's own, so the value set here is what the client reads
        // after the call.
        if (TParam* out = params.FindParam("@count"))
            out->Value = Variant(static_cast<int>(rows_.Rows.size()));
    }

    // A transaction over the requests that follow: rolled back, the rows are as they were.
    void Begin() {
        transaction.push_back("begin");
        // A copy of all the rows is enough for a rollback, as requests replace rows_ and nothing
        // else holds its state.
        saved_ = rows_;
    }
    void End(bool commit) {
        transaction.push_back(commit ? "commit" : "rollback");
        // A failed commit leaves the rows as the requests made them; End(false) must follow to
        // bring the saved ones back. The attempt is noted before the raise, so both calls appear
        // in the list.
        if (commit && failCommit) throw base::EDatabaseError("The commit failed");
        if (!commit) rows_ = saved_;
    }
    // Another user changes a row on the server.
    void Change(const char* code, int field, Variant value) {
        // The code must be one the server holds, because the row found is used directly.
        Find(rows_, Variant(code))->Values[field] = std::move(value);
    }
    const DataPacket& Rows() const { return rows_; }

    std::vector<DataPacket> deltas;
    std::vector<std::string> requests;
    std::vector<std::string> executed;
    std::vector<std::string> transaction;
    std::size_t failingApply = 0;  // the apply request (from 1) that raises; 0 for none
    bool failCommit = false;

private:
    void CheckProvider(const std::string& name) {
        if (name != "ProviderBm") throw base::Exception("Provider not exported: " + name);
    }
    static std::vector<PacketRow>::iterator Find(DataPacket& p, const Variant& code) {
        // Values[0] is the code, the key of a row. The result is end() when there is none, and
        // adding or erasing rows makes an earlier result invalid.
        return std::find_if(p.Rows.begin(), p.Rows.end(),
                            [&](const PacketRow& r) { return r.Values[0] == code; });
    }

    DataPacket rows_;
    DataPacket saved_;
    // There is one position for the whole server and not one for each client, so a second data set
    // must open with a reset to start at the first row.
    std::size_t next_ = 0;
};

class ProviderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ds.SetRemoteServer(&server);
        ds.SetProviderName("ProviderBm");
    }
    void Rename(const char* code, const char* name) {
        ASSERT_TRUE(ds.Locate("bmdm", Variant(code)));
        ds.Edit();
        ds.FieldByName("bmmc").SetAsString(name);
        ds.Post();
    }
    // Declared before the data set that is given its address, and so destroyed after it.
    FakeAppServer server;
    TClientDataSet ds;
};

TEST_F(ProviderTest, OpensWithTheRecordsOfTheProvider) {
    ds.SetCommandText("select * from PubBmxx");
    ds.Params().CreateParam(ftString, "@gsdm", ptInput).SetAsString(" ");
    ds.Open();
    EXPECT_EQ(ds.RecordCount(), 5);
    // The whole result comes in one request: the count is -1, and the command and the parameter go
    // along with it.
    EXPECT_EQ(server.requests, (Strings{"select * from PubBmxx|-1|3| "}));

    TClientDataSet unknown;
    unknown.SetRemoteServer(&server);
    unknown.SetProviderName("ProviderTemp_Brel");
    try {
        unknown.Open();
        FAIL();
    } catch (const base::Exception& e) {
        EXPECT_EQ(e.Message(), "Provider not exported: ProviderTemp_Brel");
    }
    // The server's own exception comes out of Open unchanged, and the data set is left closed.
    EXPECT_FALSE(unknown.Active());
}

TEST_F(ProviderTest, FetchesPacketsOnDemand) {
    ds.SetPacketRecords(2);
    ds.Open();
    EXPECT_EQ(ds.RecordCount(), 2);
    ds.Next();
    ds.Next();  // past the loaded records: the next packet comes
    EXPECT_EQ(ds.RecordCount(), 4);
    // The first Next reaches the second record. The second one needs a third record, so two more
    // are loaded and 02 becomes current.
    EXPECT_EQ(ds.FieldByName("bmdm").AsString(), "02");
    EXPECT_TRUE(ds.Locate("bmdm", Variant("03")));  // a search reads the rest
    EXPECT_EQ(ds.RecordCount(), 5);
    // The last packet held one record where two were asked for, so the end is known and no further
    // request is sent.
    EXPECT_EQ(ds.GetNextPacket(), 0);
    EXPECT_EQ(server.requests.size(), 3u);  // 2 + 2 + 1: a short packet is the last

    TClientDataSet manual;
    manual.SetRemoteServer(&server);
    manual.SetProviderName("ProviderBm");
    manual.SetPacketRecords(3);
    manual.SetFetchOnDemand(false);
    manual.Open();
    // With fetching on demand off, Last stops at the last record loaded, the third. The remaining
    // two come only when asked for by GetNextPacket, which returns how many it added.
    manual.Last();
    EXPECT_EQ(manual.RecordCount(), 3);
    EXPECT_EQ(manual.GetNextPacket(), 2);
    EXPECT_EQ(manual.RecordCount(), 5);
}

TEST_F(ProviderTest, ExecuteDataRequestAndParams) {
    ds.SetCommandText("update PubBmxx set zgrs=0");
    ds.Params().CreateParam(ftInteger, "@count", ptOutput);
    ds.Execute();
    EXPECT_EQ(server.executed, (Strings{"update PubBmxx set zgrs=0"}));
    // The server filled in the output parameter with its five rows. The name is found whatever its
    // case.
    EXPECT_EQ(ds.Params().ParamByName("@COUNT").AsInteger(), 5);
    EXPECT_THROW(ds.Params().ParamByName("@nosuch"), base::EDatabaseError);

    EXPECT_EQ(ds.DataRequest(Variant("SaveStart")).AsString(), "ok SaveStart");
    ds.SetData(ds.DataRequest(Variant("select * from PubBmxx")));
    EXPECT_EQ(ds.RecordCount(), 5);
    // The records came through the data request, so opening with that packet asked the server for
    // none.
    EXPECT_TRUE(server.requests.empty());

    // The server's list replaces the local parameters: @count is gone and @gsdm is the one left.
    ds.FetchParams();
    ASSERT_EQ(ds.Params().Count(), 1);
    EXPECT_EQ(ds.Params()[0].Name, "@gsdm");
}

TEST_F(ProviderTest, AppliedChangesLeaveTheLog) {
    ds.Open();
    Rename("01", "总办");
    ds.Append();
    ds.FieldByName("bmdm").SetAsString("04");
    ds.Post();
    ASSERT_TRUE(ds.Locate("bmdm", Variant("0201")));
    ds.Delete();
    EXPECT_EQ(ds.ApplyUpdates(0), 0);
    EXPECT_EQ(ds.ChangeCount(), 0);
    ASSERT_EQ(server.deltas.size(), 1u);
    EXPECT_EQ(server.deltas[0].Rows.size(), 3u);
    // Five rows, one added and one deleted, make five again.
    EXPECT_EQ(server.Rows().Rows.size(), 5u);
    EXPECT_EQ(server.Rows().Rows[0].Values[1], Variant("总办"));
    // An empty log sends no request at all, so the server still has the one delta.
    EXPECT_EQ(ds.ApplyUpdates(0), 0);  // nothing left to send
    EXPECT_EQ(server.deltas.size(), 1u);
}

TEST_F(ProviderTest, AnApplyOfManyChangesSendsEachRecordOnceInTheOrderFirstChanged) {
    ds.Open();
    // Changed after the data set was opened, so the old values sent for 03 will not match and its
    // row will be refused.
    server.Change("03", 1, Variant("another user's"));
    Rename("0101", "财务");
    const int added = 2000;
    // Makes codes of five characters by filling up with zeros: 7 gives 90007 and 1000 gives 91000.
    // The number may have at most four digits.
    auto code = [](int i) {
        std::string digits = std::to_string(i);
        return "9" + std::string(4 - digits.size(), '0') + digits;
    };
    for (int i = 0; i < added; ++i) {
        ds.Append();
        ds.FieldByName("bmdm").SetAsString(code(i));
        ds.FieldByName("bmmc").SetAsString("n" + std::to_string(i));
        ds.Post();
        // Happens right after the insert numbered 1000, which fixes the place of 03 in the delta
        // between 91000 and 91001.
        if (i == added / 2) Rename("03", "refused");  // a conflict in the middle of the batch
    }
    Rename("01", "总办");
    Rename("0101", "财务处");  // changed twice: one row, the old values those first read
    ASSERT_TRUE(ds.Locate("bmdm", Variant(code(7))));
    ds.Edit();
    ds.FieldByName("zgrs").SetAsInteger(7);
    ds.Post();  // an insert changed again: still one insert
    ASSERT_TRUE(ds.Locate("bmdm", Variant(code(8))));
    ds.Delete();  // inserted and deleted: nothing to send
    ASSERT_TRUE(ds.Locate("bmdm", Variant("02")));
    ds.Delete();

    std::vector<std::string> rejected;
    ds.OnReconcileError = [&](TClientDataSet* conflict, EReconcileError&, TUpdateKind,
                              TReconcileAction& action) {
        rejected.push_back(conflict->FieldByName("bmdm").AsString());
        action = raSkip;
    };
    // With no limit on errors the refusal of 03 does not hold back the other rows, which are
    // applied in the same request.
    EXPECT_EQ(ds.ApplyUpdates(-1), 1);
    ASSERT_EQ(server.deltas.size(), 1u);
    const std::vector<PacketRow>& rows = server.deltas[0].Rows;
    // 0101, the inserts up to the middle, 03, the rest of the inserts but the deleted one, 01, 02.
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(1 + added + 1 - 1 + 2));
    // Builds the order expected from the loop above: 03 after the insert numbered 1000, and number
    // 8 left out because it was deleted again.
    std::vector<std::string> expected = {"0101"};
    for (int i = 0; i < added; ++i) {
        if (i != 8) expected.push_back(code(i));
        if (i == added / 2) expected.push_back("03");
    }
    expected.insert(expected.end(), {"01", "02"});
    std::vector<std::string> sent;
    for (const PacketRow& row : rows) sent.push_back(row.Values[0].AsString());
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(rows[0].Status, usModified);
    EXPECT_EQ(rows[0].Values[1], Variant("财务处"));
    EXPECT_EQ(rows[0].OldValues[1], Variant("Finance"));
    // Row 0 is 0101 and the inserts follow from row 1, so row 8 is the insert numbered 7. Its
    // later edit went into the insert itself, and no modified row was made for it.
    EXPECT_EQ(rows[8].Status, usInserted);
    EXPECT_EQ(rows[8].Values[2], Variant(7));
    EXPECT_EQ(rows.back().Status, usDeleted);
    EXPECT_EQ(rejected, (Strings{"03"}));

    // Only the refused record stays in the log; everything else is on the server.
    EXPECT_EQ(ds.ChangeCount(), 1);
    EXPECT_EQ(ds.Delta().Rows[0].Values[1], Variant("refused"));
    // The five loaded less 02, and the 2000 inserts less the one deleted, make 2003.
    EXPECT_EQ(server.Rows().Rows.size(), static_cast<std::size_t>(5 - 1 + added - 1));
    EXPECT_EQ(server.Rows().Rows[0].Values[1], Variant("总办"));
}

TEST_F(ProviderTest, AConflictGoesToTheReconcileHandler) {
    ds.Open();
    server.Change("0101", 1, Variant("财务部"));  // another user got there first
    Rename("01", "总办");
    Rename("0101", "财务");

    // Copied inside the handler, so the checks can run after the apply has finished.
    struct Seen {
        TUpdateKind kind;
        std::string message;
        int code;
        std::string newValue, oldValue, curValue;
    };
    std::vector<Seen> seen;
    ds.OnReconcileError = [&](TClientDataSet* conflict, EReconcileError& e, TUpdateKind kind,
                              TReconcileAction& action) {
        // One field of the conflict record gives three values: the one wanted here, the one first
        // read, and the one the server now holds, which came back with the error.
        TField& name = conflict->FieldByName("bmmc");
        seen.push_back({kind, e.Message(), e.ErrorCode(), name.AsString(),
                        name.OldValue().AsString(), name.CurValue().AsString()});
        action = raSkip;
    };
    EXPECT_EQ(ds.ApplyUpdates(-1), 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, ukModify);
    EXPECT_EQ(seen[0].message, "Record changed by another user");
    EXPECT_EQ(seen[0].code, 1);
    EXPECT_EQ(seen[0].newValue, "财务");
    EXPECT_EQ(seen[0].oldValue, "Finance");
    EXPECT_EQ(seen[0].curValue, "财务部");
    // The applied row left the log, the skipped one stays.
    EXPECT_EQ(ds.ChangeCount(), 1);
    EXPECT_EQ(server.Rows().Rows[0].Values[1], Variant("总办"));
}

TEST_F(ProviderTest, ReconcileActionsDecideWhatBecomesOfTheRefusedRow) {
    struct Case {
        TReconcileAction action;
        const char* localName;  // of 0101 afterwards
        int changesLeft;
    };
    // Starting from "Finance" read, "财务" wanted and "财务部" on the server: skip keeps the wish and
    // its change, cancel returns to what was read, and refresh takes the server's value. Merge
    // keeps the wish but drops the change from the log, and correct stores the handler's value as
    // a change still to be sent.
    const Case cases[] = {
        {raSkip, "财务", 1},  {raCancel, "Finance", 0},       {raRefresh, "财务部", 0},
        {raMerge, "财务", 0}, {raCorrect, "财务部（新）", 1},
    };
    for (const Case& c : cases) {
        // Each action gets its own server and data set, as the one before has changed both.
        FakeAppServer fresh;
        TClientDataSet cds;
        cds.SetRemoteServer(&fresh);
        cds.SetProviderName("ProviderBm");
        cds.Open();
        fresh.Change("0101", 1, Variant("财务部"));
        ASSERT_TRUE(cds.Locate("bmdm", Variant("0101")));
        cds.Edit();
        cds.FieldByName("bmmc").SetAsString("财务");
        cds.Post();
        cds.OnReconcileError = [&](TClientDataSet* conflict, EReconcileError&, TUpdateKind,
                                   TReconcileAction& action) {
            // The corrected value is written into the conflict record before the action is
            // returned.
            if (c.action == raCorrect) conflict->FieldByName("bmmc").SetAsString("财务部（新）");
            action = c.action;
        };
        EXPECT_EQ(cds.ApplyUpdates(-1), 1);
        ASSERT_TRUE(cds.Locate("bmdm", Variant("0101")));
        EXPECT_EQ(cds.FieldByName("bmmc").AsString(), c.localName) << c.action;
        EXPECT_EQ(cds.ChangeCount(), c.changesLeft) << c.action;
        if (c.action == raCorrect) {
            // The corrected row goes again: its old values are still those first read.
            EXPECT_EQ(cds.Delta().Rows[0].OldValues[1], Variant("Finance"));
        }
    }
}

TEST_F(ProviderTest, AbortStopsReconcilingAndTooManyErrorsApplyNothing) {
    ds.Open();
    server.Change("01", 1, Variant("x"));
    server.Change("0101", 1, Variant("y"));
    Rename("01", "a");
    Rename("0101", "b");
    Rename("03", "c");
    int calls = 0;
    ds.OnReconcileError = [&](TClientDataSet*, EReconcileError&, TUpdateKind,
                              TReconcileAction& action) {
        ++calls;
        action = raAbort;
    };
    // Two errors where none is allowed: the server applies nothing, the log keeps all three.
    EXPECT_EQ(ds.ApplyUpdates(0), 2);
    // Both rows were refused, but the abort on the first keeps the handler from being called for
    // the second.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ds.ChangeCount(), 3);
    // Row 4 is 03. Its change was good in itself, yet it was not applied, because the request as a
    // whole went over the limit.
    EXPECT_EQ(server.Rows().Rows[4].Values[1], Variant("sales"));
    // Allowing the two errors, the third change goes through.
    ds.OnReconcileError = nullptr;
    EXPECT_EQ(ds.ApplyUpdates(2), 2);
    // Without a handler the refused rows simply stay in the log; only 03 has left it.
    EXPECT_EQ(ds.ChangeCount(), 2);
    EXPECT_EQ(server.Rows().Rows[4].Values[1], Variant("c"));
}

TEST_F(ProviderTest, AnInsertOfAnExistingKeyIsRefused) {
    ds.Open();
    ds.Append();
    ds.FieldByName("bmdm").SetAsString("03");
    ds.Post();
    // Start values that the handler must replace, so the checks below also show that it was
    // called.
    TUpdateKind kind = ukModify;
    std::string old = "?";
    ds.OnReconcileError = [&](TClientDataSet* conflict, EReconcileError& e, TUpdateKind k,
                              TReconcileAction& action) {
        kind = k;
        old = conflict->FieldByName("bmdm").OldValue().AsString();
        EXPECT_EQ(e.Message(), "Key violation");
        action = raCancel;
    };
    EXPECT_EQ(ds.ApplyUpdates(-1), 1);
    EXPECT_EQ(kind, ukInsert);
    // The refused record is an insert without former values, and its Null old value reads as an
    // empty text.
    EXPECT_EQ(old, "");
    // Cancelling a refused insert removes the local record too, which leaves the five that were
    // loaded.
    EXPECT_EQ(ds.RecordCount(), 5);
    EXPECT_EQ(ds.ChangeCount(), 0);
}

// A log sent in parts: no request holds more than a part, the refusals count over all of them,
// and the log changes only when the caller's transaction committed.
TEST_F(ProviderTest, ALogSentInPartsChangesOnlyAfterItsTransactionCommitted) {
    struct Case {
        const char* what;
        int rowsPerRequest;
        int maxErrors;
        std::size_t failingApply;
        bool failCommit;
        std::vector<std::size_t> sent;  // rows of each request
        Strings transaction;
        bool raises;
        int changesLeft;
        Strings rejected;
        const char* serverName01;  // what the server holds for 01 afterwards
    };
    // Five edits and two inserts make seven rows, so parts of three give 3, 3 and 1, while a part
    // of ten holds them all and needs no transaction. A request that raises, or refusals above the
    // limit, end the sending and roll back, with all seven changes kept. A failed commit is
    // followed by a rollback, and the handler is not called.
    const Case cases[] = {
        {"three parts", 3, -1, 0, false, {3, 3, 1}, {"begin", "commit"}, false, 1, {"0101"}, "a"},
        {"one request", 10, -1, 0, false, {7}, {}, false, 1, {"0101"}, "a"},
        {"a lost request", 3, -1, 2, false, {3, 3}, {"begin", "rollback"}, true, 7, {},
         "办公室"},
        {"too many errors", 3, 0, 0, false, {3}, {"begin", "rollback"}, false, 7, {"0101"},
         "办公室"},
        {"a failed commit", 3, -1, 0, true, {3, 3, 1}, {"begin", "commit", "rollback"}, true, 7,
         {}, "办公室"},
    };
    for (const Case& c : cases) {
        FakeAppServer fresh;
        fresh.failingApply = c.failingApply;
        fresh.failCommit = c.failCommit;
        TClientDataSet cds;
        cds.SetRemoteServer(&fresh);
        cds.SetProviderName("ProviderBm");
        cds.Open();
        fresh.Change("0101", 1, Variant("财务部"));  // the second row sent is refused
        // The order of the edits is the order of the rows sent, which puts 0101 second in the
        // first part. Hence the limit of 0 is already passed after one request.
        for (const char* code : {"01", "0101", "02", "0201", "03"}) {
            ASSERT_TRUE(cds.Locate("bmdm", Variant(code)));
            cds.Edit();
            cds.FieldByName("bmmc").SetAsString(std::string(code) == "01" ? "a" : "b");
            cds.Post();
        }
        for (const char* code : {"04", "05"}) {
            cds.Append();
            cds.FieldByName("bmdm").SetAsString(code);
            cds.Post();
        }
        Strings rejected;
        cds.OnReconcileError = [&](TClientDataSet* conflict, EReconcileError&, TUpdateKind,
                                   TReconcileAction& action) {
            rejected.push_back(conflict->FieldByName("bmdm").AsString());
            action = raSkip;
        };
        TApplyParts parts;
        parts.RowsPerRequest = c.rowsPerRequest;
        // The callbacks lead to the transaction of this case's server, which notes each call so
        // that their order can be compared.
        parts.Begin = [&] { fresh.Begin(); };
        parts.End = [&](bool commit) { fresh.End(commit); };
        if (c.raises) {
            EXPECT_THROW(cds.ApplyUpdates(c.maxErrors, parts), base::Exception) << c.what;
        } else {
            // Refusals above the limit are returned as a count and do not raise, so this holds for
            // the case rolled back for that reason as well.
            EXPECT_EQ(cds.ApplyUpdates(c.maxErrors, parts), 1) << c.what;
        }
        std::vector<std::size_t> sent;
        for (const DataPacket& delta : fresh.deltas) sent.push_back(delta.Rows.size());
        EXPECT_EQ(sent, c.sent) << c.what;
        EXPECT_EQ(fresh.transaction, c.transaction) << c.what;
        EXPECT_EQ(cds.ChangeCount(), c.changesLeft) << c.what;
        EXPECT_EQ(rejected, c.rejected) << c.what;
        EXPECT_EQ(fresh.Rows().Rows[0].Values[1], Variant(c.serverName01)) << c.what;
        // One change left marks the cases that were committed, where the two inserts bring the
        // five rows to seven. In the others the server is back at five.
        EXPECT_EQ(fresh.Rows().Rows.size(), c.changesLeft == 1 ? 7u : 5u) << c.what;
    }
}

}  // namespace
