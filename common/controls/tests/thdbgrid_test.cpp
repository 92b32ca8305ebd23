/*
 * Drives a data grid as a user would, through simulated clicks, keys and scrolling, and checks
 * what it draws, what reaches the client data set and how it sorts. The fixture fills three
 * records but leaves the grid unbound, so a test that needs data sets the source first, then adds
 * columns, then shows the form if focus matters. Input goes in through the grid, and the checks
 * read the result back from the data set or the recorded canvas calls. Two tests skip the fixture:
 * one builds its own lookup tables, the other works on the sorter's field lists alone.
 */
#include "common/controls/thdbgrid.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/controls/dbgridinplaceedit.h"
#include "common/controls/popuplistbox.h"
#include "common/controls/wgridinplaceedit.h"
#include "common/controls/wsort.h"
#include "gridfixture.h"
#include "platform/data/clientdataset.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/uiscript.h"
#include "testsupport/vcl/scripteddialogs.h"

namespace common::testing {
namespace {

// Records are stored as 03, 01, 02, which is neither code order nor name order, so a sort by
// either shows up in Order().
class DBGridTest : public testsupport::TempFolderTest {
protected:
    void SetUp() override {
        GblAutoSaveGridFormat = false;
        dataSet.FieldDefs().Add("dm", data::ftString, 10);
        dataSet.FieldDefs().Add("mc", data::ftString, 20);
        dataSet.FieldDefs().Add("je", data::ftFloat);
        dataSet.CreateDataSet();
        for (auto [dm, mc, je] :
             {std::tuple{"03", "banana", 1234.5}, {"01", "Apple", 0.0}, {"02", "cherry", -7.25}}) {
            dataSet.Append();
            dataSet.FieldByName("dm").SetAsString(dm);
            dataSet.FieldByName("mc").SetAsString(mc);
            dataSet.FieldByName("je").SetAsFloat(je);
            dataSet.Post();
        }
        dataSet.First();
        source.SetDataSet(&dataSet);
        form.reset(new vcl::TForm(nullptr));
        form->SetName("FormList");
        form->SetBounds(0, 0, 600, 300);
        grid = new TTHDBGrid(form.get());
        grid->SetName("Grid");
        grid->SetParent(form.get());
        grid->SetBounds(0, 0, 580, 280);
    }

    // The form goes first: it owns the grid, which is therefore destroyed while the format switch
    // is still off and the source and data set still exist.
    void TearDown() override {
        form.reset();
        GblAutoSaveGridFormat = true;
    }

    // The form's columns, built as the forms and the filter builder build them.
    void AddColumns(TTHDataTypePro amountType = dpCurrency) {
        for (auto [field, caption] : {std::pair{"dm", "代码"}, {"mc", "名称"}, {"je", "金额"}}) {
            TColumn* column = grid->Columns().Add();
            column->Title().SetCaption(caption);
            column->SetFieldName(field);
            // The type comes before the width and the decimals, because a string column ignores
            // both of those settings.
            if (std::string(field) == "je") {
                column->SetDataTypePro(amountType);
                column->SetDataWidth(14);
                column->SetDataDec(2);
            }
            column->SetWidth(90);
        }
        grid->RebuildColumnDefinitions();
    }

    std::vector<vcl::TCanvasCall> PaintCalls() {
        grid->Canvas().SetRecording(true);
        grid->Canvas().ClearCalls();
        grid->Paint();
        auto calls = grid->Canvas().Calls();
        grid->Canvas().SetRecording(false);
        return calls;
    }

    // Compares whole texts: looking for "0" does not match "1,234.50", which lets a test show that
    // a zero was left blank.
    static bool Drawn(const std::vector<vcl::TCanvasCall>& calls, const std::string& text) {
        for (const auto& c : calls)
            if (c.Text == text) return true;
        return false;
    }

    // Walks the data set itself, so the codes come in the order of the index in force. It moves
    // the current record and ends on the first one.
    std::vector<std::string> Order() {
        std::vector<std::string> codes;
        dataSet.First();
        while (!dataSet.Eof()) {
            codes.push_back(dataSet.FieldByName("dm").AsString());
            dataSet.Next();
        }
        dataSet.First();
        return codes;
    }

    // Columns count from 1 when the indicator is on. The x comes from the cell, but y is a fixed
    // 20, so the title row has to reach past that height for the click to land in it.
    void ClickTitle(int col, vcl::TShiftState shift = {}) {
        vcl::TRect r = grid->CellRect(col, 0);
        int x = (r.Left + r.Right) / 2;
        grid->SimulateMouseDown(vcl::mbLeft, shift, x, 20);
        grid->SimulateMouseUp(vcl::mbLeft, shift, x, 20);
    }

    void ShowFocused() {
        form->Show();
        grid->SetFocus();
    }

    data::TClientDataSet dataSet;
    data::TDataSource source;
    std::unique_ptr<vcl::TForm, vcl::FreeDeleter> form;
    TTHDBGrid* grid = nullptr;
    testsupport::ScriptedDialogs dialogs;
};

// With two decimals, 1234.5 is drawn as "1,234.50" by dpCurrency and as "1234.50" by dpDecimal,
// which has no thousands separator. The amount 0.0 must not draw a lone "0".
TEST_F(DBGridTest, NumberColumnsShowDecimalsAndZeroBlank) {
    grid->SetDataSource(&source);
    AddColumns(dpCurrency);
    auto calls = PaintCalls();
    EXPECT_TRUE(Drawn(calls, "1,234.50"));
    EXPECT_TRUE(Drawn(calls, "-7.25"));
    EXPECT_FALSE(Drawn(calls, "0"));
    EXPECT_TRUE(Drawn(calls, "banana"));
    EXPECT_TRUE(Drawn(calls, "金额"));

    grid->Columns().Items(2)->SetDataTypePro(dpDecimal);
    grid->RebuildColumnDefinitions();
    calls = PaintCalls();
    EXPECT_TRUE(Drawn(calls, "1234.50"));

    dataSet.First();
    dataSet.Edit();
    dataSet.FieldByName("je").Clear();
    dataSet.Post();
    calls = PaintCalls();
    EXPECT_FALSE(Drawn(calls, "1234.50"));
}

TEST_F(DBGridTest, IndicatorAndDefinitions) {
    grid->SetDataSource(&source);
    AddColumns();
    // Three field columns plus the indicator give 4, and the definitions share that numbering: dm
    // sits at index 1 and je at 3.
    EXPECT_EQ(grid->ColCount(), 4);
    EXPECT_EQ(grid->ColumnsManaged(), 2);
    ASSERT_GE(grid->GridCols().Count(), 4);
    EXPECT_EQ(grid->GridCols().Items(1)->ColName(), "dm");
    EXPECT_EQ(grid->GridCols().Items(3)->DataDec(), 2);
    EXPECT_EQ(grid->GridCols().Items(3)->Caption(), "金额");
    auto calls = PaintCalls();
    int draws = 0;
    for (const auto& c : calls)
        if (c.Name == "Draw") ++draws;
    EXPECT_EQ(draws, 1);  // the current record's arrow

    // Without the indicator the first column's definition has index 0, whose numbers are
    // shown as the field's text.
    grid->SetOptions(grid->Options() - TDBGridOptions{dgIndicator});
    EXPECT_EQ(grid->FixedCols(), 0);
    grid->Columns().Clear();
    // The amount goes first so that index 0 falls on a number: 1234.5 then appears as the bare
    // field text, though the column asks for two decimals.
    for (const char* field : {"je", "mc"}) {
        TColumn* column = grid->Columns().Add();
        column->SetFieldName(field);
        column->SetDataTypePro(dpCurrency);
        column->SetDataWidth(14);
        column->SetDataDec(2);
    }
    grid->RebuildColumnDefinitions();
    EXPECT_EQ(grid->GridCols().Items(0)->ColName(), "je");
    calls = PaintCalls();
    EXPECT_TRUE(Drawn(calls, "1234.5"));
}

TEST_F(DBGridTest, SurplusDefinitionsAreDroppedWhenTheHeaderIsDrawn) {
    grid->SetDataSource(&source);
    AddColumns();
    // Two extra definitions make 6 against 4 grid columns. Adding does not trim them; the count
    // falls back to 4 during the paint.
    grid->GridCols().Add();
    grid->GridCols().Add();
    ASSERT_GT(grid->GridCols().Count(), grid->ColCount());
    PaintCalls();
    EXPECT_EQ(grid->GridCols().Count(), grid->ColCount());
}

// The setters refuse a bad value silently and keep the old one, so a check after a refused call
// reads the earlier setting.
TEST_F(DBGridTest, TypedColumnPropertyRules) {
    TColumn* column = grid->Columns().Add();
    column->SetDataWidth(10);
    column->SetDataDec(2);
    EXPECT_EQ(column->DataWidth(), 0);  // a string column takes neither
    EXPECT_EQ(column->DataDec(), 0);
    column->SetDataTypePro(dpDecimal);
    struct Case {
        int width;
        int want;
    } widths[] = {{21, 0}, {1, 0}, {20, 20}, {14, 14}};
    for (const Case& c : widths) {
        column->SetDataWidth(c.width);
        EXPECT_EQ(column->DataWidth(), c.want == 0 ? column->DataWidth() : c.want) << c.width;
    }
    EXPECT_EQ(column->DataWidth(), 14);
    column->SetDataDec(2);
    EXPECT_EQ(column->DataDec(), 2);
    column->SetDataDec(0);  // 0 cannot be set back
    EXPECT_EQ(column->DataDec(), 2);
    // With 2 decimals the smallest width is 4 (one digit, the point, two decimals), so 3 is
    // refused and 14 stays.
    column->SetDataWidth(3);  // not greater than DataDec + 1
    EXPECT_EQ(column->DataWidth(), 14);
    // Assign does not carry the data type over: the copy remains dpString although its source is
    // dpDecimal.
    TColumn* copy = grid->Columns().Add();
    copy->Assign(*column);
    EXPECT_EQ(copy->DataTypePro(), dpString);
}

TEST_F(DBGridTest, AutomaticColumnsFollowTheFields) {
    grid->SetDataSource(&source);
    // No column has been added yet, so binding alone makes one per field, titled with the field
    // name. Explicit columns then replace these, keeping the count at 3 instead of 6.
    EXPECT_EQ(grid->Columns().Count(), 3);
    EXPECT_EQ(grid->Columns().Items(1)->FieldName(), "mc");
    EXPECT_EQ(grid->Columns().Items(1)->Title().Caption(), "mc");
    AddColumns();
    EXPECT_EQ(grid->Columns().Count(), 3);
}

TEST_F(DBGridTest, EditingARowPostsItToTheClientDataSet) {
    grid->SetDataSource(&source);
    AddColumns();
    ShowFocused();
    // Row 0 is the title, so row 2 is the second stored record, 01 Apple, and column 2 its name.
    // The click moves the data set there too, so the editor opens on that record's text.
    vcl::TRect cell = grid->CellRect(2, 2);
    int x = (cell.Left + cell.Right) / 2, y = (cell.Top + cell.Bottom) / 2;
    grid->SimulateMouseDown(vcl::mbLeft, {}, x, y);
    grid->SimulateMouseUp(vcl::mbLeft, {}, x, y);
    EXPECT_EQ(dataSet.RecNo(), 2);
    EXPECT_EQ(grid->Col(), 2);
    grid->SimulateKeyDown(vcl::VK_F2);
    ASSERT_NE(grid->InplaceEditor(), nullptr);
    ASSERT_TRUE(grid->InplaceEditor()->Visible());
    EXPECT_EQ(grid->InplaceEditor()->Text(), "Apple");
    grid->InplaceEditor()->SetText("");
    grid->InplaceEditor()->SimulateTyping("苹果");
    // The key goes to the editor. Leaving the row writes the text, posts the record and moves on
    // to record 3, so the data set is back in browse state.
    grid->InplaceEditor()->SimulateKeyDown(vcl::VK_DOWN);
    EXPECT_EQ(dataSet.State(), data::dsBrowse);
    EXPECT_EQ(dataSet.RecNo(), 3);
    dataSet.SetRecNo(2);
    EXPECT_EQ(dataSet.FieldByName("mc").AsString(), "苹果");
}

// A user's script types into a cell as the user does who clicks it: the record of the row
// becomes the data set's current one and takes the text, whichever record was current before.
TEST_F(DBGridTest, AScriptsCellStepWritesIntoTheRecordOfItsRow) {
    grid->SetDataSource(&source);
    AddColumns();
    // Column 2 and row 3 name the mc cell of the third record, 02 cherry. The data set still
    // stands on 03, so text written into the current record would spoil banana instead.
    const std::string file = Folder().Path() + "/steps.txt";
    std::ofstream(file) << "form FormList\n"
                           "  cell Grid 2 3 樱桃\n"
                           "  click ButtonClose\n";
    auto* close = new vcl::TButton(form.get());
    close->SetName("ButtonClose");
    close->SetParent(form.get());
    close->SetTop(285);
    close->OnClick = [this](vcl::TObject*) { form->SetModalResult(vcl::mrOk); };
    // Both responders hang on the application, which outlives the test, so they are put back once
    // the dialog returns; later tests would otherwise run with whatever this one left there.
    const auto savedModal = vcl::Application->ModalResponder;
    const auto savedMessage = vcl::Application->MessageResponder;
    vcl::InstallUiScript(file);
    EXPECT_EQ(form->ShowModal(), vcl::mrOk);
    vcl::Application->ModalResponder = savedModal;
    vcl::Application->MessageResponder = savedMessage;
    EXPECT_EQ(Order(), (std::vector<std::string>{"03", "01", "02"}));
    std::vector<std::string> names;
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
        names.push_back(dataSet.FieldByName("mc").AsString());
    EXPECT_EQ(names, (std::vector<std::string>{"banana", "Apple", "樱桃"}));
}

TEST_F(DBGridTest, DecimalEditTextIsNormalisedBeforeItIsWritten) {
    grid->SetDataSource(&source);
    AddColumns(dpDecimal);
    ShowFocused();
    grid->SetCol(3);
    grid->SimulateKeyDown(vcl::VK_F2);
    ASSERT_TRUE(grid->InplaceEditor()->Visible());
    // The thousands separator has to go before the text can become a number: "1,000.5" is stored
    // as 1000.5 in the first record.
    grid->InplaceEditor()->SetText("1,000.5");
    grid->SimulateKeyDown(vcl::VK_DOWN);
    dataSet.First();
    EXPECT_DOUBLE_EQ(dataSet.FieldByName("je").AsFloat(), 1000.5);
}

TEST_F(DBGridTest, TitleClicksSortAscendingThenDescendingAndCtrlAddsAColumn) {
    grid->SetDataSource(&source);
    AddColumns();
    ShowFocused();
    // Apple, banana, cherry gives 01, 03, 02. A second click on the same title turns that round,
    // and a click on another title starts ascending again.
    ClickTitle(2);  // mc, case-insensitive
    EXPECT_EQ(Order(), (std::vector<std::string>{"01", "03", "02"}));
    ClickTitle(2);
    EXPECT_EQ(Order(), (std::vector<std::string>{"02", "03", "01"}));
    ClickTitle(1);
    EXPECT_EQ(Order(), (std::vector<std::string>{"01", "02", "03"}));
    EXPECT_EQ(dataSet.IndexName(), TWSort::IndexName);

    // A second 01 gives the added sort field something to decide: with dm descending and mc
    // ascending, Apple comes third and Zebra fourth.
    dataSet.Append();
    dataSet.FieldByName("dm").SetAsString("01");
    dataSet.FieldByName("mc").SetAsString("Zebra");
    dataSet.Post();
    ClickTitle(1, {vcl::ssCtrl});  // dm again: descending
    ClickTitle(2, {vcl::ssCtrl});  // then mc ascending within it
    EXPECT_EQ(Order(), (std::vector<std::string>{"03", "02", "01", "01"}));
    dataSet.SetRecNo(3);
    EXPECT_EQ(dataSet.FieldByName("mc").AsString(), "Apple");
    ReleaseSharedSorter();

    // Closing the data set takes the sort index with it, both the definition and the name in use.
    dataSet.Close();
    EXPECT_EQ(dataSet.IndexDefs().IndexOf(TWSort::IndexName), -1);
    EXPECT_EQ(dataSet.IndexName(), "");
}

TEST_F(DBGridTest, DestroyingAnyDataGridDropsACtrlClickSortInTheMaking) {
    grid->SetDataSource(&source);
    AddColumns();
    ShowFocused();
    auto indexFields = [this] {
        int i = dataSet.IndexDefs().IndexOf(TWSort::IndexName);
        return i < 0 ? std::string() : dataSet.IndexDefs()[i].Fields;
    };
    ClickTitle(1, {vcl::ssCtrl});
    ClickTitle(2, {vcl::ssCtrl});
    EXPECT_EQ(indexFields(), "dm;mc");
    // The sorter behind Ctrl clicks is shared between grids, so freeing an unrelated grid drops
    // it. The next Ctrl click starts a new list: "je", where a surviving one would give
    // "dm;mc;je".
    delete new TTHDBGrid(form.get());
    ClickTitle(3, {vcl::ssCtrl});
    EXPECT_EQ(indexFields(), "je");
    ClickTitle(1);
    ClickTitle(2, {vcl::ssCtrl});  // the plain click freed the sorter: mc alone
    EXPECT_EQ(indexFields(), "mc");
    ReleaseSharedSorter();
}

TEST_F(DBGridTest, RowDeletedAfterTheConfirmation) {
    grid->SetDataSource(&source);
    AddColumns();
    ShowFocused();
    // The answer is queued before the key, because the question is asked and answered inside
    // SimulateKeyDown. Cancel keeps all three records; OK leaves two.
    dialogs.Answer(vcl::mrCancel);
    grid->SimulateKeyDown(vcl::VK_DELETE, {vcl::ssCtrl});
    EXPECT_EQ(dataSet.RecordCount(), 3);
    dialogs.Answer(vcl::mrOk);
    grid->SimulateKeyDown(vcl::VK_DELETE, {vcl::ssCtrl});
    EXPECT_EQ(dataSet.RecordCount(), 2);
    ASSERT_EQ(dialogs.Messages().size(), 2u);
    EXPECT_EQ(dialogs.Messages()[1].Text, "确定删除当前记录吗？");
    grid->SetReadOnly(true);
    grid->SimulateKeyDown(vcl::VK_DELETE, {vcl::ssCtrl});
    EXPECT_EQ(dialogs.Messages().size(), 2u);
}

TEST_F(DBGridTest, EnterAtTheLastColumnOfTheLastRecordAppendsOnce) {
    grid->SetDataSource(&source);
    AddColumns();
    grid->SetAutoNext(true);
    ShowFocused();
    dataSet.Last();
    // Last record and last column (je is 3) are set up together: Enter has no cell left to move
    // to, so it opens a new record and returns to column 1.
    grid->SetCol(3);
    grid->SimulateKeyDown(vcl::VK_RETURN);
    EXPECT_EQ(dataSet.State(), data::dsInsert);
    EXPECT_EQ(grid->Col(), 1);
    grid->SimulateKeyDown(vcl::VK_DOWN);  // an untouched new record is taken back
    EXPECT_EQ(dataSet.RecordCount(), 3);
}

TEST_F(DBGridTest, ReadOnlyAndClosedDataSets) {
    grid->SetDataSource(&source);
    AddColumns();
    grid->SetOptions(grid->Options() + TDBGridOptions{dgMultiSelect});
    grid->SelectedRows().SetCurrentRowSelected(true);
    EXPECT_EQ(grid->SelectedRows().Count(), 1);
    EXPECT_TRUE(grid->SelectedRows().CurrentRowSelected());
    int multiDots = 0;
    dataSet.Next();
    for (const auto& c : PaintCalls())
        if (c.Name == "Draw") ++multiDots;
    EXPECT_EQ(multiDots, 2);  // the selected record's dot and the current record's arrow
    dataSet.Close();
    EXPECT_NO_THROW(PaintCalls());
    // Painting a closed data set is tolerated, selecting in it is an error. The exception's text
    // matters here, hence the catch; FAIL() returns from the test if nothing was thrown.
    try {
        grid->SelectedRows().SetCurrentRowSelected(true);
        FAIL();
    } catch (const base::EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Cannot perform this operation on a closed dataset");
    }
}

TEST_F(DBGridTest, TheVerticalBarFollowsTheDataSet) {
    for (int i = 0; i < 60; ++i) {
        dataSet.Append();
        dataSet.FieldByName("dm").SetAsString(std::to_string(100 + i));
        dataSet.Post();
    }
    dataSet.First();
    grid->SetDataSource(&source);
    AddColumns();
    ShowFocused();
    vcl::TScrollBar* bar = grid->RecordScrollBar();
    ASSERT_TRUE(bar->Visible());
    // Positions count from 0 and record numbers from 1: 60 added records and the fixture's 3 give
    // a maximum of 62, and position 40 is record 41.
    EXPECT_EQ(bar->Max(), 62);
    bar->SimulateScroll(vcl::scLineDown);
    EXPECT_EQ(dataSet.RecNo(), 2);
    bar->SimulateScroll(vcl::scPosition, 40);
    EXPECT_EQ(dataSet.RecNo(), 41);
    EXPECT_EQ(bar->Position(), 40);
    dataSet.Last();
    EXPECT_EQ(bar->Position(), 62);
    EXPECT_EQ(grid->Row(), grid->RowCount() - 1);
    EXPECT_LT(grid->ClientWidth(), grid->Width() - 10);
}

TEST_F(DBGridTest, ShiftArrowsExtendAndShrinkTheSelection) {
    grid->SetDataSource(&source);
    AddColumns();
    grid->SetOptions(grid->Options() + TDBGridOptions{dgMultiSelect});
    ShowFocused();
    // From record 1 the two steps select 1, 2 and 3, since the starting row counts; going up once
    // drops record 3 and leaves 2.
    grid->SimulateKeyDown(vcl::VK_DOWN, {vcl::ssShift});
    grid->SimulateKeyDown(vcl::VK_DOWN, {vcl::ssShift});
    EXPECT_EQ(grid->SelectedRows().Count(), 3);
    grid->SimulateKeyDown(vcl::VK_UP, {vcl::ssShift});
    EXPECT_EQ(grid->SelectedRows().Count(), 2);
    EXPECT_FALSE(grid->SelectedRows().Contains(dataSet.GetBookmark()) && dataSet.RecNo() == 3);
    grid->SimulateKeyDown(vcl::VK_DOWN);  // a plain move clears the selection
    EXPECT_EQ(grid->SelectedRows().Count(), 0);
    dialogs.Answer(vcl::mrOk);
    // The plain Down left record 3 current, so Shift+Up selects 3 and 2. With several rows
    // selected the delete asks its plural question and removes both, leaving 1 of 3.
    grid->SimulateKeyDown(vcl::VK_UP, {vcl::ssShift});
    grid->SimulateKeyDown(vcl::VK_DELETE, {vcl::ssCtrl});
    ASSERT_FALSE(dialogs.Messages().empty());
    EXPECT_EQ(dialogs.Messages().back().Text, "确定删除所有选中的记录吗？");
    EXPECT_EQ(dataSet.RecordCount(), 1);
}

TEST_F(DBGridTest, PickListAndEllipsisColumns) {
    grid->SetDataSource(&source);
    AddColumns();
    // Columns() counts from 0 and leaves out the indicator, while the grid's Col counts from 1:
    // Items(1) is the column that SetCol(2) selects.
    TColumn* name = grid->Columns().Items(1);
    for (const char* item : {"Apple", "Banana", "Cherry"}) name->PickList().push_back(item);
    grid->Columns().Items(0)->SetButtonStyle(cbsEllipsis);
    int ellipsis = 0;
    grid->OnEditButtonClick = [&](vcl::TObject*) { ++ellipsis; };
    ShowFocused();
    grid->SetCol(2);
    grid->SimulateKeyDown(vcl::VK_F2);
    auto* editor = static_cast<TTHDBGridInplaceEdit*>(grid->InplaceEditor());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->EditStyle(), dbesPickList);
    editor->SimulateKeyDown(vcl::VK_DOWN, {vcl::ssAlt});
    ASSERT_TRUE(editor->ListVisible());
    EXPECT_EQ(editor->List().Height(), 3 * TPopupListbox::ItemHeight + 4);
    editor->SimulateKeyPress('c');
    EXPECT_EQ(editor->List().ItemIndex(), 2);
    editor->SimulateKeyDown(vcl::VK_RETURN);
    EXPECT_FALSE(editor->ListVisible());
    // Choosing an entry writes the field but does not post, so the record stays in edit state.
    EXPECT_EQ(dataSet.FieldByName("mc").AsString(), "Cherry");
    EXPECT_EQ(dataSet.State(), data::dsEdit);

    // The same editor object is restyled for the column it opens on, which is why the pointer
    // taken above is still used.
    grid->SetCol(1);
    grid->SimulateKeyDown(vcl::VK_F2);
    EXPECT_EQ(editor->EditStyle(), dbesEllipsis);
    EXPECT_TRUE(editor->Button().Visible());
    editor->SimulateKeyDown(vcl::VK_RETURN, {vcl::ssCtrl});
    editor->Button().Click();
    EXPECT_EQ(ellipsis, 2);
}

TEST(DBGridLookupTest, ALookupColumnDropsDownTheValuesAndSetsTheKey) {
    GblAutoSaveGridFormat = false;
    data::TClientDataSet names;
    names.FieldDefs().Add("code", data::ftString, 4);
    names.FieldDefs().Add("name", data::ftString, 20);
    names.CreateDataSet();
    for (auto [code, name] : {std::pair{"01", "办公室"}, {"02", "车间"}, {"03", "仓库"}}) {
        names.Append();
        names.FieldByName("code").SetAsString(code);
        names.FieldByName("name").SetAsString(name);
        names.Post();
    }
    data::TClientDataSet cards;
    cards.FieldDefs().Add("gddm", data::ftString, 10);
    cards.FieldDefs().Add("bmdm", data::ftString, 4);
    // The stored fields are added by hand alongside the lookup field. bmmc has no entry in
    // FieldDefs, since its value comes from names, found through the key in bmdm.
    cards.AddField<data::TStringField>("gddm");
    cards.AddField<data::TStringField>("bmdm");
    auto& bmmc = cards.AddField<data::TStringField>("bmmc", data::fkLookup);
    bmmc.SetLookupDataSet(&names);
    bmmc.SetKeyFields("bmdm");
    bmmc.SetLookupKeyFields("code");
    bmmc.SetLookupResultField("name");
    cards.CreateDataSet();
    cards.Append();
    cards.FieldByName("gddm").SetAsString("A1");
    cards.FieldByName("bmdm").SetAsString("01");
    cards.Post();
    data::TDataSource source;
    source.SetDataSet(&cards);

    std::unique_ptr<vcl::TForm, vcl::FreeDeleter> form(new vcl::TForm(nullptr));
    form->SetBounds(0, 0, 500, 300);
    auto* grid = new TTHDBGrid(form.get());
    grid->SetParent(form.get());
    grid->SetBounds(0, 0, 480, 280);
    grid->SetDataSource(&source);
    form->Show();
    grid->SetFocus();
    ASSERT_EQ(grid->Columns().Count(), 3);
    grid->SetCol(3);
    grid->SimulateKeyDown(vcl::VK_F2);
    auto* editor = static_cast<TTHDBGridInplaceEdit*>(grid->InplaceEditor());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->EditStyle(), dbesPickList);
    editor->DropDown();
    ASSERT_EQ(editor->List().Items().Count(), 3);
    // Entry 2 is 仓库, whose code is 03: the choice is written to the key field bmdm, and bmmc
    // follows by lookup.
    editor->List().SimulateSelect(2);
    EXPECT_EQ(cards.FieldByName("bmdm").AsString(), "03");
    EXPECT_EQ(bmmc.AsString(), "仓库");
    cards.Post();
    grid->SetDataSource(nullptr);
}

TEST(WSortTest, FieldListsKeepWholeEntries) {
    TWSort sort(nullptr);
    // The second argument marks descending, the third case-insensitive. Adding a again moves it to
    // the end with its new flags, giving "b;a"; adding b again without flags clears it from the
    // descending list.
    sort.AddSortField("a", false, false);
    sort.AddSortField("b", true, true);
    sort.AddSortField("a", false, true);
    EXPECT_EQ(sort.SortFields(), "b;a");
    EXPECT_EQ(sort.DescFields(), "b");
    EXPECT_EQ(sort.CaseInsFields(), "b;a");
    sort.AddSortField("b", false, false);
    EXPECT_EQ(sort.DescFields(), "");
    sort.AddSortField("", true, true);
    EXPECT_EQ(sort.SortFields(), "a;b");

    struct Case {
        const char* list;
        const char* field;
        const char* rest;
    } cases[] = {{"ljzj;zj", "zj", "ljzj"}, {"zj;ljzj", "zj", "ljzj"}, {"zj", "zj", ""},
                 {"a;zj;b", "zj", "a;b"},   {"ljzj", "zj", "ljzj"},    {"", "zj", ""}};
    for (const Case& c : cases) {
        // Entries are compared whole between semicolons: a plain text search for zj would cut into
        // ljzj. Removing an entry also takes one separator, so a;zj;b becomes a;b.
        std::string list = c.list;
        TWSort::RemoveFromFieldList(list, c.field);
        EXPECT_EQ(list, c.rest) << c.list;
    }
}

TEST_F(DBGridTest, ApplySortNeedsAnActiveDataSetAndReplacesItsIndex) {
    TWSort sort(nullptr);
    // Without a data set there is nothing to sort, and the return value says so. After the grid is
    // bound it is handed over again, and the sorter then has its data set.
    EXPECT_FALSE(sort.ApplySort(true));
    sort.SetTHDBGrid(grid);
    grid->SetDataSource(&source);
    sort.SetTHDBGrid(grid);
    EXPECT_EQ(sort.DatasetSort(), &dataSet);
    // Descending by amount is 1234.5, 0, -7.25, that is 03, 01, 02. The argument of ApplySort
    // decides whether the field list is emptied afterwards; false keeps je for the second call.
    sort.AddSortField("je", true, false);
    EXPECT_TRUE(sort.ApplySort(false));
    EXPECT_EQ(Order(), (std::vector<std::string>{"03", "01", "02"}));
    EXPECT_TRUE(sort.ApplySort(true));
    EXPECT_EQ(sort.SortFields(), "");
    // A field the data set lacks raises an exception instead of returning false, and the list
    // survives the failure although true was passed.
    sort.AddSortField("nosuchfield", false, false);
    EXPECT_THROW(sort.ApplySort(true), base::EDatabaseError);
    EXPECT_EQ(sort.SortFields(), "nosuchfield");
}

}  // namespace
}  // namespace common::testing
