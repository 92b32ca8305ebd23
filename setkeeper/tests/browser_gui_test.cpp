/*
 * Drives the table browser through the main window, once on a server table and once on a dBase
 * file, and then reads the stored data back by another route. The fixture signs in, creates BR_T,
 * shows the window and selects the set; Browse then queues the password and the action before it
 * clicks the button that opens the modal browser. Edits go through SaveCell, which returns whether
 * the cell was written. The final checks run after Browse has returned, so they see what is stored
 * and not what the grid displays.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/base/paths.h"
#include "platform/bde/dbf.h"
#include "setkeeper/formbrowser.h"
#include "setkeeper/formmain.h"
#include "setkeeper/loginvalues.h"
#include "testsupport/accountset/tempaccountset.h"
#include "testsupport/vcl/scripteddialogs.h"

namespace setkeeper {
namespace {

// Writes a picture only when SETKEEPER_SHOTS names a folder, so an ordinary run leaves no files
// behind.
void Shot(vcl::TControl& control, const char* name) {
    if (const char* folder = std::getenv("SETKEEPER_SHOTS"))
        vcl::GrabToPng(control, std::string(folder) + "/" + name);
}

// The main window on the fixture's set, selected, and a small table with two equal rows.
class BrowserTest : public testsupport::TempAccountSetTest {
protected:
    BrowserTest() {
        LoginValues() = {".", "系统管理员", testsupport::TempAccountSet::SaPassword, "7.00", true};
        // The selection is shared by the whole process; it is emptied so that the click on
        // BitBtnSelect below is what chooses the set.
        CurrentSet() = {};
        Ok("create table BR_T (id int not null, name char(10) null, amount money null)"
           " insert BR_T values (1, 'a', 1.5) insert BR_T values (2, 'b', 2)"
           " insert BR_T values (2, 'b', 2)");
        main_.reset(new TFormMain(nullptr));
        main_->ProgramFolder = base::paths::DataFolder() + "program/";
        main_->Show();
        main_->BitBtnSelect->Click();
        dialogs_.ClearMessages();
    }
    // Opens the browser from the tab, sa's password given, and runs `action` in it.
    void Browse(const std::function<void(TFormBrowser&)>& action) {
        // The answer and the handler are queued before the click, because the click opens the
        // dialogs modally and they have to be answered while it is still running.
        dialogs_.AnswerInput(testsupport::TempAccountSet::SaPassword);
        dialogs_.OnModal("FormBrowser",
                         [&](vcl::TCustomForm& form) { action(static_cast<TFormBrowser&>(form)); });
        main_->BitBtnBrowse->Click();
    }

    // Declared before dialogs_, so dialogs_ is destroyed first. Both exist before the constructor
    // body runs, which lets dialogs_ take the messages raised while the window is shown and the
    // set is selected.
    std::unique_ptr<TFormMain, vcl::FreeDeleter> main_;
    testsupport::ScriptedDialogs dialogs_;
};

TEST_F(BrowserTest, EditedCellsOfATableAreWrittenOneRowAtATime) {
    main_->ComboBoxTables->SetText("BR_T");
    Browse([&](TFormBrowser& browser) {
        // Three records and the heading row make four, so grid row 1 is the first record.
        ASSERT_EQ(browser.Grid->RowCount(), 4);
        // The arguments are column, then row: this is the name of record 1. The apostrophe would
        // end the SQL literal early if it were not escaped.
        browser.Grid->SetCells(1, 1, "o'k");
        EXPECT_TRUE(browser.SaveCell(1, 1));
        browser.Grid->SetCells(2, 1, "12.25");
        EXPECT_TRUE(browser.SaveCell(2, 1));

        // A row equal to another cannot be told apart: nothing is written.
        browser.Grid->SetCells(1, 2, "c");
        EXPECT_FALSE(browser.SaveCell(1, 2));
        EXPECT_EQ(dialogs_.Messages().back().Text, "该行数据与其它行相同或已被修改，不能保存。");
        // The grid goes back to the stored value, which char(10) pads with nine blanks after the
        // b.
        EXPECT_EQ(browser.Grid->Cells(1, 2), "b         ");

        // Row 3 is also one of the two equal rows, yet the message is the one about numbers: the
        // value is checked before the row is looked up.
        browser.Grid->SetCells(2, 3, "12; drop table BR_T");
        EXPECT_FALSE(browser.SaveCell(2, 3));
        EXPECT_EQ(dialogs_.Messages().back().Text, "请输入数值。");
        Shot(browser, "browser.png");

        // The cell being edited is written when the window closes.
        browser.Grid->SetCol(0);
        // Column 0 of row 1 becomes the current cell. No SaveCell follows, so the new id can reach
        // the table only through Close.
        browser.Grid->SetRow(1);
        browser.Grid->SetCells(0, 1, "7");
        browser.Close();
    });
    // Looking the row up by id 7 also shows that the write on closing took place.
    EXPECT_EQ(Scalar("select rtrim(name) from BR_T where id = 7"), "o'k");
    EXPECT_EQ(Scalar("select amount from BR_T where id = 7"), "12.2500");
    // Both equal rows are still there with their old values, so neither the refused name nor the
    // refused amount changed one of them.
    EXPECT_EQ(Scalar("select count(*) from BR_T where name = 'b' and amount = 2"), "2");
}

TEST_F(BrowserTest, DbfFileOpensFromTheTabAndIsEditedInPlace) {
    std::string folder = base::paths::DataFolder() + "legacy";
    std::filesystem::create_directories(folder);
    std::string file = folder + "/G_KS.DBF";
    {
        // The block closes the writer before the header is altered below. Record 2 is given an
        // empty date, which the test fills in later.
        bde::DbfWriter writer(file,
                              {{"KSDM", bde::DbfType::Character, 4, 0},
                               {"KSMC", bde::DbfType::Character, 20, 0},
                               {"RS", bde::DbfType::Numeric, 5, 0},
                               {"RQ", bde::DbfType::Date, 8, 0}},
                              bde::DbfFormat::FoxPro);
        writer.AppendRecord({"01", "财务科", "3", "20010105"});
        writer.AppendRecord({"02", "人事科", "5", ""});
        writer.Close();
    }
    {  // a FoxPro header with its flags set
        // Opening for both input and output keeps the contents, so just bytes 0 and 28 are
        // replaced.
        std::fstream header(file, std::ios::binary | std::ios::in | std::ios::out);
        header.seekp(0);
        header.put(static_cast<char>(0x30));
        header.seekp(28);
        header.put(1);
    }
    main_->PageControl->SetActivePage(main_->TabSheetTables);
    main_->RadioButtonOtherDatabase->SetChecked(true);
    EXPECT_FALSE(main_->ComboBoxTables->Enabled());
    EXPECT_TRUE(main_->EditFileName->Enabled());
    EXPECT_EQ(main_->ComboBoxDatabaseType->Text(), "dBase, Foxbase & Foxpro(*.dbf)");
    // The handler plays the user in the file dialog: it puts in the name and returns true to
    // accept it.
    dialogs_.OnDialog([&](vcl::TCommonDialog& dialog) {
        static_cast<vcl::TOpenDialog&>(dialog).SetFileName(file);
        return true;
    });
    main_->BitBtnChooseFile->Click();
    EXPECT_EQ(main_->EditFileName->Text(), file);
    Shot(*main_, "tables_tab.png");
    Browse([&](TFormBrowser& browser) {
        // Two records and the heading row.
        ASSERT_EQ(browser.Grid->RowCount(), 3);
        EXPECT_EQ(browser.Grid->Cells(1, 2), "人事科");
        browser.Grid->SetCells(1, 2, "人力资源科");
        EXPECT_TRUE(browser.SaveCell(1, 2));
        // RS is numeric, so the letter is refused and the cell shows the stored 3 again.
        browser.Grid->SetCells(2, 1, "x");
        EXPECT_FALSE(browser.SaveCell(2, 1));
        EXPECT_EQ(browser.Grid->Cells(2, 1), "3");
        // The date is typed with dashes into the empty field and stored as the eight digits
        // 20010203.
        browser.Grid->SetCells(3, 2, "2001-02-03");
        EXPECT_TRUE(browser.SaveCell(3, 2));
    });
    // Opened after the browser has closed, to show that the version and flag bytes set above
    // survive the editing.
    bde::DbfTable table(file);
    EXPECT_EQ(table.Header().Version, 0x30);
    EXPECT_EQ(table.Header().TableFlags, 1);
    // Records count from 0 here, so record 1 is the one edited in grid row 2.
    EXPECT_EQ(table.ReadRecord(1).AsString("KSMC"), "人力资源科");
    EXPECT_EQ(table.ReadRecord(1).AsString("RQ"), "20010203");
    EXPECT_EQ(table.ReadRecord(0).AsString("RS"), "3");
}

}  // namespace
}  // namespace setkeeper
