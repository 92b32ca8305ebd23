/*
 * Drives a client data set through its public calls and checks cursor movement, edit states, event
 * order, searching, bookmarks and the notifications sent to data links. The fixture opens five
 * department records for its tests, while the event and link tests build their own data sets to
 * attach handlers and control lifetimes. Many expectations depend on where the lines above left
 * the cursor, so statements inside a test cannot be reordered freely. In the link tests a
 * recording class stands in for a visual control: changes travel from the data set through the
 * data source to the link, which logs them as strings.
 */
#include "platform/data/dataset.h"

#include <gtest/gtest.h>

#include "platform/data/clientdataset.h"
#include "platform/data/tests/fixtures.h"

namespace {

using namespace data;
using datatest::Column;
using datatest::Strings;

// SetData leaves the set open in browse state on its first record, and the tests start from there.
// The name matters too, because the expected error messages begin with it.
class DataSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ds.SetName("ClientDataSetBm");
        ds.SetData(datatest::Departments());
    }
    // Reads the key of the current record, so a check on it proves which record the cursor stands
    // on and not just its number.
    std::string Code() { return ds.FieldByName("bmdm").AsString(); }
    TClientDataSet ds;
};

TEST_F(DataSetTest, NavigatesWithBofAndEof) {
    EXPECT_TRUE(ds.Active());
    EXPECT_EQ(ds.RecordCount(), 5);
    EXPECT_TRUE(ds.Bof());
    EXPECT_FALSE(ds.Eof());
    EXPECT_EQ(ds.RecNo(), 1);
    // Moving back from the first record is not an error: the cursor stays on "01" and Bof remains
    // true.
    ds.Prior();
    EXPECT_TRUE(ds.Bof());
    EXPECT_EQ(Code(), "01");
    ds.Next();
    EXPECT_FALSE(ds.Bof());
    EXPECT_EQ(Code(), "0101");
    // MoveBy returns the distance really moved. From record 2 of 5 only three records lie ahead,
    // so a request for 10 yields 3 and ends on the last record with Eof set.
    EXPECT_EQ(ds.MoveBy(10), 3);
    EXPECT_TRUE(ds.Eof());
    EXPECT_EQ(Code(), "03");
    ds.Next();
    EXPECT_TRUE(ds.Eof());
    EXPECT_EQ(ds.RecNo(), 5);
    // The result keeps its sign: going back from record 5 to record 3 returns -2, and Eof is
    // cleared again.
    EXPECT_EQ(ds.MoveBy(-2), -2);
    EXPECT_EQ(Code(), "02");
    EXPECT_FALSE(ds.Eof());
    ds.Last();
    EXPECT_TRUE(ds.Eof());
    ds.First();
    EXPECT_TRUE(ds.Bof());
    // Record numbers start at 1, so 4 is "0201".
    ds.SetRecNo(4);
    EXPECT_EQ(Code(), "0201");
    EXPECT_EQ(Column(ds, "bmdm"), (Strings{"01", "0101", "02", "0201", "03"}));
}

TEST_F(DataSetTest, AnEmptyDataSetIsAtBothEnds) {
    ds.EmptyDataSet();
    EXPECT_TRUE(ds.IsEmpty());
    EXPECT_TRUE(ds.Bof());
    EXPECT_TRUE(ds.Eof());
    // Zero means there is no current record, since real record numbers start at 1.
    EXPECT_EQ(ds.RecNo(), 0);
    EXPECT_EQ(ds.MoveBy(1), 0);
    // With no record to read, a field gives null instead of throwing.
    EXPECT_TRUE(ds.FieldByName("bmdm").IsNull());
    try {
        ds.Delete();
        // FAIL() returns from the test instead of throwing by default, so the handler below cannot
        // swallow it.
        FAIL();
    } catch (const base::EDatabaseError& e) {
        EXPECT_EQ(e.Message(),
                  "ClientDataSetBm: Cannot perform this operation on an empty dataset");
    }
    ds.Edit();  // editing an empty data set inserts
    EXPECT_EQ(ds.State(), dsInsert);
}

TEST_F(DataSetTest, StatesFollowEditingAndAClosedDataSetRefusesWork) {
    EXPECT_EQ(ds.State(), dsBrowse);
    ds.Edit();
    EXPECT_EQ(ds.State(), dsEdit);
    // Entering edit state does not count as a change; the flag turns true with the first field
    // assignment, and Cancel then drops the new value.
    EXPECT_FALSE(ds.Modified());
    ds.FieldByName("bmmc").SetAsString("总办");
    EXPECT_TRUE(ds.Modified());
    ds.Cancel();
    EXPECT_EQ(ds.State(), dsBrowse);
    EXPECT_EQ(ds.FieldByName("bmmc").AsString(), "办公室");

    ds.Insert();  // before the current record
    EXPECT_EQ(ds.State(), dsInsert);
    // The new record is not counted before Post: the count stays 5 here and becomes 6 below.
    EXPECT_EQ(ds.RecordCount(), 5);
    ds.FieldByName("bmdm").SetAsString("00");
    ds.Post();
    EXPECT_EQ(ds.State(), dsBrowse);
    EXPECT_EQ(Code(), "00");
    // The cursor was on the first record, so inserting before it makes "00" record 1.
    EXPECT_EQ(ds.RecNo(), 1);
    EXPECT_EQ(ds.RecordCount(), 6);

    ds.Last();
    ds.Edit();
    ds.FieldByName("bmmc").SetAsString("销售");
    ds.Prior();  // moving posts a changed record
    EXPECT_EQ(ds.State(), dsBrowse);
    ds.Last();
    EXPECT_EQ(ds.FieldByName("bmmc").AsString(), "销售");

    // The cursor is on the last of six records. No later record can take its place, so the cursor
    // falls back to the one before.
    ds.Delete();
    EXPECT_EQ(ds.RecordCount(), 5);
    EXPECT_EQ(Code(), "0201");  // the record before the deleted last one

    ds.Append();
    // The count stays at 5, which shows that no stored record was removed along with the pending
    // one.
    ds.Delete();  // deleting an inserted record cancels it
    EXPECT_EQ(ds.RecordCount(), 5);

    ds.Close();
    EXPECT_EQ(ds.State(), dsInactive);
    try {
        ds.Next();
        FAIL();
    } catch (const base::EDatabaseError& e) {
        EXPECT_EQ(e.Message(),
                  "ClientDataSetBm: Cannot perform this operation on a closed dataset");
    }
}

TEST_F(DataSetTest, AReadOnlyDataSetRefusesChanges) {
    ds.SetReadOnly(true);
    // The four operations share one signature, so a single loop can call them through member
    // pointers. ADD_FAILURE does not leave the loop, so one operation that slips through does not
    // hide the others.
    for (auto op : {&TDataSet::Edit, &TDataSet::Insert, &TDataSet::Append, &TDataSet::Delete}) {
        try {
            (ds.*op)();
            ADD_FAILURE();
        } catch (const base::EDatabaseError& e) {
            EXPECT_EQ(e.Message(), "ClientDataSetBm: Cannot modify a read-only dataset");
        }
    }
    // The refusal comes before any state change, so the set is still browsing after four failed
    // attempts.
    EXPECT_EQ(ds.State(), dsBrowse);
}

TEST(DataSetEvents, FireInTheClassLibrarysOrder) {
    TClientDataSet ds;
    std::vector<std::string> log;
    // The handler keeps the name pointer by value, because the parameter is gone once note
    // returns, and refers to the one shared log so that the events of different handlers stay in
    // order.
    auto note = [&](const char* name) { return [&log, name](TDataSet*) { log.push_back(name); }; };
    ds.BeforeOpen = note("BeforeOpen");
    ds.AfterOpen = note("AfterOpen");
    ds.BeforeClose = note("BeforeClose");
    ds.AfterClose = note("AfterClose");
    ds.BeforeInsert = note("BeforeInsert");
    ds.AfterInsert = note("AfterInsert");
    ds.OnNewRecord = note("OnNewRecord");
    ds.BeforeEdit = note("BeforeEdit");
    ds.AfterEdit = note("AfterEdit");
    ds.BeforePost = note("BeforePost");
    ds.AfterPost = note("AfterPost");
    ds.BeforeCancel = note("BeforeCancel");
    ds.AfterCancel = note("AfterCancel");
    ds.BeforeDelete = note("BeforeDelete");
    ds.AfterDelete = note("AfterDelete");
    ds.BeforeScroll = note("BeforeScroll");
    ds.AfterScroll = note("AfterScroll");

    // One action and the exact events it must fire. The steps run in sequence on the same data
    // set, so each starts from the state and cursor left by the one before.
    struct Step {
        std::function<void()> action;
        Strings events;
    };
    // Opening reports AfterScroll without a BeforeScroll. Append nests its scroll inside the
    // insert events, with OnNewRecord before AfterInsert. Assigning a field fires no data set
    // event. A Locate that finds nothing has already announced BeforeScroll, but AfterScroll does
    // not follow because the cursor stays put.
    const Step steps[] = {
        {[&] { ds.SetData(datatest::Departments()); }, {"BeforeOpen", "AfterOpen", "AfterScroll"}},
        {[&] { ds.Next(); }, {"BeforeScroll", "AfterScroll"}},
        {[&] { ds.Append(); },
         {"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll"}},
        {[&] { ds.Cancel(); }, {"BeforeCancel", "AfterCancel"}},
        {[&] { ds.Edit(); }, {"BeforeEdit", "AfterEdit"}},
        {[&] { ds.FieldByName("bmmc").SetAsString("x"); }, {}},
        // Scrolling with a changed record posts it first.
        {[&] { ds.Next(); }, {"BeforePost", "AfterPost", "BeforeScroll", "AfterScroll"}},
        {[&] { ds.Edit(); }, {"BeforeEdit", "AfterEdit"}},
        // Scrolling with an unchanged record cancels it.
        {[&] { ds.Prior(); }, {"BeforeCancel", "AfterCancel", "BeforeScroll", "AfterScroll"}},
        {[&] { ds.Delete(); }, {"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"}},
        {[&] { ds.Locate("bmdm", Variant("03")); }, {"BeforeScroll", "AfterScroll"}},
        {[&] { ds.Locate("bmdm", Variant("99")); }, {"BeforeScroll"}},
        {[&] { ds.Close(); }, {"BeforeClose", "AfterClose"}},
    };
    for (const Step& s : steps) {
        // Cleared before each step so that the comparison covers that step's events alone.
        log.clear();
        s.action();
        EXPECT_EQ(log, s.events) << ::testing::PrintToString(s.events);
    }
}

TEST(DataSetEvents, AnAbortInABeforeEventStopsTheOperation) {
    TClientDataSet ds;
    ds.SetData(datatest::Departments());
    // Abort raises EAbort, which passes out through the data set to the caller. As the handlers
    // run before anything is touched, the count and the state below are unchanged.
    ds.BeforeDelete = [](TDataSet*) { base::Abort(); };
    ds.BeforeEdit = [](TDataSet*) { base::Abort(); };
    EXPECT_THROW(ds.Delete(), base::EAbort);
    EXPECT_THROW(ds.Edit(), base::EAbort);
    EXPECT_EQ(ds.RecordCount(), 5);
    EXPECT_EQ(ds.State(), dsBrowse);
}

TEST(DataSetEvents, PostErrorCanRetryOrAbort) {
    TClientDataSet ds;
    ds.SetData(datatest::Departments());
    int calls = 0;
    // The handler picks the outcome through action. On the first failure it fills in the missing
    // key and asks for a retry; on the second it repairs nothing and aborts.
    ds.OnPostError = [&](TDataSet* d, base::EDatabaseError& e, TDataAction& action) {
        ++calls;
        EXPECT_EQ(e.Message(), "Field 'bmdm' must have a value");
        if (calls == 1) {
            d->FieldByName("bmdm").SetAsString("04");
            action = daRetry;
        } else {
            action = daAbort;
        }
    };
    ds.Append();
    ds.Post();
    // One call is enough: the retry finds "04" in the key, so the post succeeds without a second
    // error.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ds.State(), dsBrowse);
    EXPECT_EQ(ds.FieldByName("bmdm").AsString(), "04");
    ds.Append();
    // An abort surfaces as EAbort in place of the database error, and the record stays in insert
    // state with its contents still pending.
    EXPECT_THROW(ds.Post(), base::EAbort);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(ds.State(), dsInsert);
}

TEST_F(DataSetTest, LocateAndLookupTakeTheirOptions) {
    struct Case {
        const char* fields;
        std::vector<Variant> values;
        TLocateOptions options;
        const char* found;  // nullptr when nothing matches
    };
    // A partial key takes the first record that begins with the value, so "020" finds "0201".
    // Ignoring trailing blanks does not strip leading ones. Values are compared by the field's
    // type, so the text "12" finds the number 12, and a null value finds the record whose field is
    // null. With several fields all must match: 1000 alone would stop at "01", but 1000 with 7
    // goes on to "03".
    const Case cases[] = {
        {"bmdm", {"02"}, 0, "02"},
        {"BMDM", {"0201"}, 0, "0201"},
        {"bmdm", {"020"}, 0, nullptr},
        {"bmdm", {"020"}, loPartialKey, "0201"},
        {"bmmc", {"FINANCE"}, 0, nullptr},
        {"bmmc", {"FINANCE"}, loCaseInsensitive, "0101"},
        {"bmmc", {"fin"}, loCaseInsensitive | loPartialKey, "0101"},
        {"bmdm", {"0201  "}, 0, nullptr},
        {"bmdm", {"0201  "}, loIgnoreTrailingBlanks, "0201"},
        {"bmdm", {"02  "}, loIgnoreTrailingBlanks | loPartialKey, "02"},
        {"bmdm", {" 0201"}, loIgnoreTrailingBlanks, nullptr},
        {"zgrs", {12}, 0, "0201"},
        {"zgrs", {"12"}, 0, "0201"},
        {"zgrs", {Variant()}, 0, "02"},
        {"yz;zgrs", {base::Currency(1000), 7}, 0, "03"},
        {"yz;zgrs", {1000, 6}, 0, nullptr},
        {"yz", {"1000.00"}, 0, "01"},
    };
    for (const Case& c : cases) {
        // Starting at the end shows that the search covers the whole set from the top. The last
        // case proves it: the current record "03" also holds 1000, yet "01" is found.
        ds.Last();
        bool found = ds.Locate(c.fields, c.values, c.options);
        EXPECT_EQ(found, c.found != nullptr) << c.fields;
        EXPECT_EQ(Code(), c.found ? c.found : "03") << "where the cursor is: " << c.fields;
        // Lookup compares exactly and leaves the cursor where it is.
        ds.First();
        Variant code = ds.Lookup(c.fields, c.values, "bmdm");
        // Lookup takes no options, so a case that needs one to match must give null here.
        bool exact = c.found && c.options == 0;
        EXPECT_EQ(code.IsNull(), !exact) << c.fields;
        if (exact) {
            EXPECT_EQ(code.AsString(), c.found);
        }
        EXPECT_EQ(Code(), "01");
    }
    // Two fields with a single value are refused, and so is an unknown field name; neither counts
    // as merely not found.
    EXPECT_THROW(ds.Locate("bmdm;bmmc", Variant("01")), base::EDatabaseError);
    EXPECT_THROW(ds.Locate("nosuch", Variant("01")), base::EDatabaseError);
}

TEST_F(DataSetTest, BookmarksFindTheirRecordUntilItIsDeleted) {
    ds.SetRecNo(3);
    TBookmark mark = ds.GetBookmark();
    ds.First();
    EXPECT_TRUE(ds.BookmarkValid(mark));
    ds.GotoBookmark(mark);
    EXPECT_EQ(Code(), "02");
    ds.SetIndexFieldNames("bmmc");  // another order: the bookmark still names the record
    ds.First();
    ds.SetBookmark(mark);
    EXPECT_EQ(Code(), "02");
    // The cursor is on the marked record, so this removes exactly what the bookmark names. From
    // then on BookmarkValid answers false, while GotoBookmark throws.
    ds.Delete();
    EXPECT_FALSE(ds.BookmarkValid(mark));
    EXPECT_THROW(ds.GotoBookmark(mark), base::EDatabaseError);
    EXPECT_FALSE(ds.BookmarkValid(TBookmark{}));
    // A bookmark may still be freed after its record has gone.
    ds.FreeBookmark(mark);
}

// A control's view of the data set: it records what it hears.
class RecordingLink : public TDataLink {
public:
    std::vector<std::string> heard;

protected:
    // Asks for the state while the notification is running, so the log shows what a control would
    // see at that moment.
    void ActiveChanged() override { heard.push_back(Active() ? "active" : "inactive"); }
    void DataSetChanged() override { heard.push_back("changed"); }
    void DataSetScrolled(int distance) override {
        heard.push_back("scrolled " + std::to_string(distance));
    }
    // A null field means the record as a whole changed, logged as "-"; otherwise the one changed
    // field is named.
    void RecordChanged(TField* field) override {
        heard.push_back("record " + (field ? field->FieldName() : std::string("-")));
    }
    void EditingChanged() override { heard.push_back(Editing() ? "editing" : "browsing"); }
    void UpdateData() override { heard.push_back("update"); }
};

TEST(DataLinks, HearOfEverythingAndSeeAWindowOfRecords) {
    TClientDataSet ds;
    TDataSource source;
    RecordingLink link;
    std::vector<std::string> sourceEvents;
    source.OnStateChange = [&](TDataSource* s) {
        sourceEvents.push_back("state " + std::to_string(s->State()));
    };
    source.OnDataChange = [&](TDataSource*, TField* f) {
        sourceEvents.push_back("data " + (f ? f->FieldName() : std::string("-")));
    };
    source.OnUpdateData = [&](TDataSource*) { sourceEvents.push_back("update"); };
    // Source and link are joined while the data set is still closed, so the link has to learn of
    // the opening by notification.
    source.SetDataSet(&ds);
    link.SetDataSource(&source);
    link.SetBufferCount(3);
    EXPECT_FALSE(link.Active());

    ds.SetData(datatest::Departments());
    EXPECT_TRUE(link.Active());
    // The link counts the rows in its window, 3 here, and not the five records of the data set.
    EXPECT_EQ(link.RecordCount(), 3);
    EXPECT_EQ(link.ActiveRecord(), 0);
    ds.MoveBy(3);  // past the window: it scrolls by one
    // The cursor is now on record 4. The window moves from records 1-3 to 2-4, which puts the
    // current record in its last row, index 2.
    EXPECT_EQ(link.ActiveRecord(), 2);
    EXPECT_EQ(link.heard.back(), "scrolled 1");

    // A grid reads the rows of its window through ActiveRecord.
    std::vector<std::string> rows;
    // SetActiveRecord redirects field reads to another row of the window without moving the
    // cursor. The old row must be put back afterwards, or later reads would come from the wrong
    // record.
    int current = link.ActiveRecord();
    for (int i = 0; i < link.RecordCount(); ++i) {
        link.SetActiveRecord(i);
        rows.push_back(ds.FieldByName("bmdm").AsString());
    }
    link.SetActiveRecord(current);
    EXPECT_EQ(rows, (Strings{"0101", "02", "0201"}));
    EXPECT_EQ(ds.FieldByName("bmdm").AsString(), "0201");

    link.heard.clear();
    sourceEvents.clear();
    EXPECT_TRUE(link.Edit());  // AutoEdit puts the data set in edit mode
    ds.FieldByName("bmmc").SetAsString("仓库");
    ds.Post();
    // Edit gives the first two entries and the assignment the third. Post asks for pending input
    // with "update" before it leaves edit state, so that a control can still write its text into
    // the record.
    EXPECT_EQ(link.heard,
              (Strings{"editing", "record -", "record bmmc", "update", "browsing", "changed"}));
    // The source reports a changed record and a changed data set alike, as a data change with a
    // null field. States are logged by number: 2 while editing, 1 while browsing.
    EXPECT_EQ(sourceEvents,
              (Strings{"state 2", "data -", "data bmmc", "update", "state 1", "data -"}));

    source.SetAutoEdit(false);
    EXPECT_FALSE(link.Edit());
    EXPECT_EQ(ds.State(), dsBrowse);

    link.heard.clear();
    ds.DisableControls();
    EXPECT_TRUE(ds.ControlsDisabled());
    ds.First();
    ds.Next();
    ds.Edit();
    ds.Cancel();
    EXPECT_TRUE(link.heard.empty());
    // The notifications held back are not replayed; a single "changed" tells the controls to read
    // everything again.
    ds.EnableControls();
    EXPECT_EQ(link.heard, (Strings{"changed"}));

    link.heard.clear();
    ds.FieldByName("bmmc").SetVisible(false);  // a grid lays its columns out again
    ds.FieldByName("bmmc").SetDisplayWidth(12);
    EXPECT_EQ(link.heard, (Strings{"changed", "changed"}));

    ds.Close();
    EXPECT_EQ(link.heard.back(), "inactive");
    source.SetDataSet(nullptr);
}

TEST(DataLinks, OutliveTheirSourceAndDataSet) {
    RecordingLink link;
    {
        // The nested scopes fix the order of destruction: the data set goes first while the source
        // still points at it, then the source while the link still does. Each must clear the
        // pointer held to it, or the checks after the braces would follow a dangling one.
        TDataSource source;
        {
            TClientDataSet ds;
            ds.SetData(datatest::Departments());
            source.SetDataSet(&ds);
            link.SetDataSource(&source);
            EXPECT_TRUE(link.Active());
        }
        EXPECT_EQ(source.DataSet(), nullptr);
        EXPECT_EQ(source.State(), dsInactive);
    }
    EXPECT_EQ(link.DataSource(), nullptr);
}

}  // namespace
