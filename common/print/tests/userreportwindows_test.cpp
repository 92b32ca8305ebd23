// The windows of the user reports driven as the operator drives them: the designer over the
// report connection, the expression dialogs and the format dialog, and the runner.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/controls/gridlayout.h"
#include "common/controls/thfilter.h"
#include "common/controls/thstringgrid.h"
#include "common/controls/wedit.h"
#include "common/controls/wstringgrid.h"
#include "common/print/userreports/formbbtemplet.h"
#include "common/print/userreports/formdefinecolumn.h"
#include "common/print/userreports/formgssz.h"
#include "common/print/userreports/formwheredefine.h"
#include "common/print/userreports/formzdyzb.h"
#include "common/print/userreports/reportquery.h"
#include "common/print/userreports/sdreport.h"
#include "common/print/tests/userreportfixture.h"
#include "platform/vcl/forms.h"
#include "testsupport/vcl/press.h"

namespace common {
namespace {

// Starts each test from a report entry that is filled in but not yet executed. The designer window
// belongs to no member here: it is looked up by name whenever it is needed, so a test may free it
// and TearDown still works.
class ReportWindows : public UserReports {
protected:
    void SetUp() override {
        UserReports::SetUp();
        // A global switch, so it outlives the fixture; TearDown sets it to true again for the
        // tests that follow.
        GblAutoSaveGridFormat = false;
        connection.reset();  // the designer opens its own
        entry = std::make_unique<TSDReport>(nullptr);
        // The entry carries the company, the system and the report login, and the designer has to
        // work with the restricted rights of that login.
        entry->CompanyCode = "01";
        entry->SysName = "FA";
        entry->DatabaseName = testsupport::TempAccountSet::Database;
        entry->UserName = "zdy";
        entry->PassWord = "zdy-secret";
    }
    void TearDown() override {
        // The window goes while the entry and the scripted dialogs still exist, since members are
        // destroyed after TearDown. A test that closed the designer itself gets null here and
        // nothing is freed.
        if (auto* designer = Designer()) vcl::Free(designer);
        GblAutoSaveGridFormat = true;
    }
    // A dynamic_cast of null gives null, so a missing window and a window of another class both
    // come back as null.
    TFormZdyzb* Designer() { return dynamic_cast<TFormZdyzb*>(vcl::Screen->FindForm("FormZdyzb")); }
    TFormZdyzb& Open() {
        entry->Execute();
        TFormZdyzb* designer = Designer();
        EXPECT_NE(designer, nullptr);
        return *designer;
    }
    // Defines a data column through the column dialog: the memo's text and the check boxes.
    void DefineColumn(TFormZdyzb& d, int col, const std::string& text, bool sort = false,
                      bool total = false, bool shown = true, const std::string& caption = {}) {
        // The handler is registered before DefineCell, because the dialog runs inside that call.
        // It captures by value, so it holds its own copies of the text and the caption.
        dialogs.OnModal("FormDefineColumn", [=](vcl::TCustomForm& form) {
            auto& dialog = static_cast<TFormDefineColumn&>(form);
            dialog.Memo->SetText(text);
            dialog.CheckBoxSort->SetChecked(sort);
            dialog.CheckBoxHz->SetChecked(total);
            dialog.CheckBoxDisplay->SetChecked(shown);
            // An empty caption leaves the one that the dialog shows, for example 列_2 for the
            // second column.
            if (!caption.empty()) dialog.Editmc->SetText(caption);
            dialog.BitBtnOk->Click();
        });
        d.DefineCell(col, TFormZdyzb::RowExpression);
    }
    // Both result sets land in one list, the reports first and then the report columns. A column
    // row reads number:column, name, caption, expression, the three flags, then
    // type/width/decimals/alignment. So "2:1 Column1 名称 [FA_KP].[gdmc] 100 0/10/0/0" is the first
    // column of report 2, sorted, not totalled and shown. The columns are not filtered by company,
    // so rows left behind by a deleted report would appear as well.
    std::vector<std::string> Stored() {
        return Rows(
            "select rtrim(zbmc) + '|' + rtrim(zbpt) + '|' + isnull(Expwhere, '') from Reports "
            "where gsdm = '01' order by zbdm "
            "select convert(varchar, zbdm) + ':' + convert(varchar, ColNo) + ' ' + "
            "rtrim(ColName) + ' ' + rtrim(Caption) + ' ' + expression + ' ' + Sort + collect "
            "+ Bxs + ' ' + convert(varchar, DataTypePro) + '/' + convert(varchar, DataWidth) + "
            "'/' + convert(varchar, DataDec) + '/' + convert(varchar, Alignment) "
            "from RepColumns order by zbdm, ColNo");
    }
    // A picture of a window for looking at, in the test's temporary folder.
    static void Grab(vcl::TWinControl& control, const std::string& file) {
        vcl::GrabToPng(control, ::testing::TempDir() + "userreport-" + file);
    }
    std::unique_ptr<TSDReport> entry;
};

// One report goes through its whole life in a single designer, so each step relies on the state
// that the step before it left. The name holds an apostrophe and the title double quotes, to show
// that both reach the table unchanged.
TEST_F(ReportWindows, ANewReportIsDefinedSavedChangedAndDeleted) {
    TFormZdyzb& d = Open();
    ASSERT_EQ(d.TreeViewTables->Items().Count(), 1);
    EXPECT_EQ(d.EditBm->Text(), "资产表") << "the first report is selected and loaded";
    EXPECT_EQ(d.EditMode(), dmBrowse);

    testsupport::Press(vcl::FindTyped<vcl::TSpeedItem>(d, "SpeedItemNew"));
    EXPECT_EQ(d.EditMode(), dmNew);
    EXPECT_EQ(d.Report().Name, "自定义帐表");
    // The blanks around the name are dropped on saving, as the tree text and the stored row show
    // further down.
    d.EditBm->SetText("  O'Neil的表 ");
    d.EditPt->SetText("资产\"清单\"");
    dialogs.ClearMessages();
    // A new report begins with one data column that has no expression, so saving is refused. The
    // report stays in editing and the definition goes on from there.
    testsupport::Press(vcl::FindTyped<vcl::TSpeedItem>(d, "SpeedItemSave"));
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].Text, "\"列_1\"的表达式没有定义。");

    DefineColumn(d, 1, "[FA_KP].[gdmc]", true, false, true, "名称");
    // The new column takes place 2 and pushes the condition column to place 3.
    d.AddColumn();
    DefineColumn(d, 2, "sum([FA_KP].[yz])", false, true);
    dialogs.OnModal("FormWheredefine", [](vcl::TCustomForm& form) {
        auto& dialog = static_cast<TFormWheredefine&>(form);
        dialog.Memo->SetText("[FA_KP].[gdmc] <> \"x\"");
        dialog.BitBtnOk->Click();
    });
    // With two data columns the third one is the condition, so the same call opens the condition
    // dialog instead of the column dialog.
    d.DefineCell(3, TFormZdyzb::RowExpression);
    EXPECT_EQ(d.Condition(), "[FA_KP].[gdmc] <> \"x\"") << "the grid keeps the double quotes";
    testsupport::Press(vcl::FindTyped<vcl::TSpeedItem>(d, "SpeedItemSave"));
    EXPECT_EQ(d.EditMode(), dmBrowse);
    ASSERT_EQ(d.TreeViewTables->Items().Count(), 2);
    EXPECT_EQ(d.TreeViewTables->Selected()->Text(), "O'Neil的表");
    // The width of 10 comes from the program, since the table's own default is 20. The flags 100
    // and 010 are the sort mark of the first column and the total mark of the second.
    EXPECT_EQ(Stored(), (std::vector<std::string>{
                            "资产表|资产表|",
                            "O'Neil的表|资产\"清单\"|[FA_KP].[gdmc] <> 'x'",
                            "2:1 Column1 名称 [FA_KP].[gdmc] 100 0/10/0/0",
                            "2:2 Column2 列_2 sum([FA_KP].[yz]) 010 0/10/0/0",
                        }))
        << "the condition is stored with single quotes";

    // A second report of that name, blanks around it, is refused and nothing is stored.
    testsupport::Press(vcl::FindTyped<vcl::TSpeedItem>(d, "SpeedItemNew"));
    d.EditBm->SetText("O'Neil的表  ");
    d.EditPt->SetText("又一个");
    DefineColumn(d, 1, "[FA_KP].[gddm]");
    dialogs.ClearMessages();
    // Taken just before the refused save, so that a partly stored report or column would show as a
    // difference.
    const std::vector<std::string> before = Stored();
    testsupport::Press(vcl::FindTyped<vcl::TSpeedItem>(d, "SpeedItemSave"));
    ASSERT_FALSE(dialogs.Messages().empty());
    EXPECT_EQ(dialogs.Messages().back().Text, "O'Neil的表帐表已存在,请重新定义帐表的名称。");
    EXPECT_EQ(Stored(), before);
    // The answer is given before the press, because a question is asked and answered while the
    // press is still running.
    dialogs.Answer(vcl::mrYes);
    testsupport::Press(vcl::FindTyped<vcl::TSpeedItem>(d, "SpeedItemCancel"));
    EXPECT_EQ(d.EditMode(), dmBrowse);

    // Renamed and given a third column, then deleted with the selection moving on.
    testsupport::Press(vcl::FindTyped<vcl::TSpeedItem>(d, "SpeedItemModify"));
    // The row stays second in the order of zbdm and keeps its title and condition, so a rename
    // changes the existing report and adds no new one.
    d.EditBm->SetText("改名的表");
    testsupport::Press(vcl::FindTyped<vcl::TSpeedItem>(d, "SpeedItemSave"));
    EXPECT_EQ(d.TreeViewTables->Selected()->Text(), "改名的表");
    EXPECT_EQ(Stored()[1], "改名的表|资产\"清单\"|[FA_KP].[gdmc] <> 'x'");
    dialogs.Answer(vcl::mrYes);
    testsupport::Press(vcl::FindTyped<vcl::TSpeedItem>(d, "SpeedItemDelete"));
    // The list covers both tables, so the single row left also proves that the columns of the
    // deleted report are gone.
    EXPECT_EQ(Stored(), (std::vector<std::string>{"资产表|资产表|"}));
    EXPECT_EQ(d.TreeViewTables->Selected()->Text(), "资产表");
    EXPECT_EQ(dialogs.Messages().back().Text, "真要删除\"改名的表\"帐表");
}

// Flags and formats must travel with their expression when a column moves. The third column gets a
// total mark and a format of its own, so that a mix-up with its neighbours would be noticed.
TEST_F(ReportWindows, DeletingAColumnMovesTheOthersWithTheirFlagsAndFormats) {
    TFormZdyzb& d = Open();
    testsupport::Press(vcl::FindTyped<vcl::TSpeedItem>(d, "SpeedItemNew"));
    DefineColumn(d, 1, "[FA_KP].[gddm]");
    d.AddColumn();
    DefineColumn(d, 2, "[FA_KP].[gdmc]", false, false, true, "名称");
    d.AddColumn();
    // Written out here because DefineColumn does not touch the format. The format has to be set
    // before OK is clicked, which closes the dialog.
    dialogs.OnModal("FormDefineColumn", [](vcl::TCustomForm& form) {
        auto& dialog = static_cast<TFormDefineColumn&>(form);
        dialog.Memo->SetText("[FA_KP].[yz]");
        dialog.CheckBoxHz->SetChecked(true);
        dialog.Format().DataTypePro = 2;
        dialog.Format().DataDec = 2;
        dialog.BitBtnOk->Click();
    });
    d.DefineCell(3, TFormZdyzb::RowExpression);
    ASSERT_EQ(d.DataColumnCount(), 3);

    // DeleteColumn works on the selected column of the grid, so the selection is set before each
    // call.
    d.THStringGridpbdy->SetCol(2);
    d.DeleteColumn();
    std::vector<TReportColumn> columns = d.Columns();
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[1].ColName, "Column2");
    EXPECT_EQ(columns[1].Caption, "列_2") << "a default caption is renumbered";
    EXPECT_EQ(columns[1].Expression, "[FA_KP].[yz]");
    EXPECT_TRUE(columns[1].Collect);
    EXPECT_EQ(columns[1].DataTypePro, 2);
    EXPECT_EQ(columns[1].DataDec, 2);
    EXPECT_EQ(d.THStringGridpbdy->Cells(2, TFormZdyzb::RowTotal), TFormZdyzb::Mark);

    // Two data columns are left, so place 3 is now the condition column and deleting it has no
    // effect.
    d.THStringGridpbdy->SetCol(3);
    d.DeleteColumn();
    EXPECT_EQ(d.DataColumnCount(), 2) << "the condition column stays";
    // The first of these two deletions leaves one column and the second is refused. The survivor
    // is the column that was defined third, moved from 3 to 2 and then to 1, which is why its type
    // is still 2 below.
    d.THStringGridpbdy->SetCol(1);
    d.DeleteColumn();
    d.THStringGridpbdy->SetCol(1);
    d.DeleteColumn();
    EXPECT_EQ(d.DataColumnCount(), 1) << "the only data column stays";

    // An empty memo removes the expression and the flags, the caption and format stay.
    DefineColumn(d, 1, "");
    EXPECT_EQ(d.Columns()[0].Expression, "");
    EXPECT_FALSE(d.Columns()[0].Collect);
    EXPECT_EQ(d.Columns()[0].DataTypePro, 2);
}

TEST_F(ReportWindows, TheExpressionDialogsInsertAtTheCaretAndCheckOverTheDictionary) {
    TFormZdyzb& d = Open();
    testsupport::Press(vcl::FindTyped<vcl::TSpeedItem>(d, "SpeedItemNew"));
    TReportColumn column = d.Columns()[0];
    // The dialog writes its result into the column passed to it, so the local copy must outlive
    // the dialog. The report in the designer is not changed.
    TFormDefineColumn dialog(nullptr, d.Connection(), "FA", 10740, column);
    dialog.LoadDictionary();
    EXPECT_EQ(dialog.ListBoxTables->Items().Count(), 2);
    // The list shows the three dictionary columns of the first table, so index 2 is yz.
    ASSERT_EQ(dialog.ListBoxColumns->Items().Count(), 3);
    dialog.ListBoxColumns->SimulateSelect(2);
    dialog.ListBoxColumns->SimulateDblClick();
    EXPECT_EQ(dialog.Memo->Text(), "[FA_KP].[yz]");
    EXPECT_EQ(dialog.Editmc->Text(), "原值") << "an empty memo names the column";
    // With the caret at the start, the function goes in front of the existing text instead of
    // replacing it.
    dialog.Memo->SetSelStart(0);
    vcl::TTreeNode* sum = dialog.TreeViewfunction->Items().GetFirstNode();
    while (sum && sum->Text() != "Sum()") sum = sum->GetNext();
    ASSERT_TRUE(sum);
    dialog.TreeViewfunction->SimulateSelect(sum);
    dialog.TreeViewfunction->SimulateDblClick();
    EXPECT_EQ(dialog.Memo->Text(), "Sum()[FA_KP].[yz]");
    // "Sum(" has four characters, so position 4 lets the next insertion land inside the
    // parentheses.
    EXPECT_EQ(dialog.Memo->SelStart(), 4) << "between the parentheses";
    dialog.TreeViewfunction->SimulateSelect(dialog.TreeViewfunction->Items().GetFirstNode());
    dialog.TreeViewfunction->SimulateDblClick();
    EXPECT_EQ(dialog.Memo->Text(), "Sum()[FA_KP].[yz]") << "a group inserts nothing";
    // The operator goes in at the caret without blanks, giving "Sum(+)". The word AND further down
    // is inserted with a blank on both sides.
    dialog.OperatorButtons.front()->Click();
    EXPECT_EQ(dialog.Memo->Text(), "Sum(+)[FA_KP].[yz]");

    // Each case is judged by the modal result and, where it fails, by exactly one message.
    struct Case {
        const char* Text;
        bool Passes;
    } cases[] = {
        {"sum([FA_KP].[yz])", true},
        {"[FA_KP].[gdmc] + '号'", true},
        {"1 + 2", false},  // names no dictionary table
        {"[FA_KP].[nosuch]", false},
        {"sum([FA_KP].[yz]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        dialogs.ClearMessages();
        dialog.Memo->SetText(c.Text);
        // Reset before each click, or the OK of an earlier case would make a refused one look
        // accepted.
        dialog.SetModalResult(vcl::mrNone);
        dialog.BitBtnOk->Click();
        EXPECT_EQ(dialog.ModalResult() == vcl::mrOk, c.Passes);
        if (!c.Passes) {
            ASSERT_EQ(dialogs.Messages().size(), 1u);
            EXPECT_EQ(dialogs.Messages()[0].Text, "定义的列表达式语法错误");
        }
    }
    // The second case was the last to pass, so the three refused ones after it left the column
    // alone.
    EXPECT_EQ(column.Expression, "[FA_KP].[gdmc] + '号'");

    std::string condition;
    TFormWheredefine where(nullptr, d.Connection(), "FA", 10730, condition);
    where.LoadDictionary();
    where.Memo->SetText("[FA_KP].[yz] > 100");
    where.Memo->SetSelStart(14);
    for (vcl::TButton* b : where.OperatorButtons)
        if (b->Caption() == "AND") b->Click();
    // Position 14 is just behind the ">". The inserted " AND " meets the blank already before 100,
    // hence the two blanks in the result.
    EXPECT_EQ(where.Memo->Text(), "[FA_KP].[yz] > AND  100");
    where.Memo->SetText("[FA_KP].[yz] > 100 or 1=1");
    where.BitBtnOk->Click();
    EXPECT_EQ(condition, "[FA_KP].[yz] > 100 or 1=1") << "as typed, brackets and all";
    Grab(dialog, "formdefinecolumn.png");
}

// The column is compared before and after OK, so a field written back too early would show.
TEST_F(ReportWindows, TheFormatDialogTakesDigitsOnlyAndWritesOnOk) {
    TReportColumn column;
    column.DataWidth = 10;
    TFormGsSz dialog(nullptr, column);
    EXPECT_EQ(dialog.ComboBoxShowLx->Text(), "字符串");
    EXPECT_EQ(dialog.WEditdataWid->Text(), "10");
    dialog.WEditDataDEc->SetText("");
    // The type is still the text type at index 0, and typing decimals is ignored for it. After the
    // switch to index 2 the same field accepts them.
    dialog.WEditDataDEc->SimulateTyping("2");
    EXPECT_EQ(dialog.WEditDataDEc->Text(), "") << "no decimals for a text";
    dialog.ComboBoxShowLx->SetItemIndex(2);
    dialog.WEditDataDEc->SimulateTyping("2x");
    // Emptied first, because the typed digits would otherwise join the 10 already there. Typing
    // "1a5" then leaves 15.
    dialog.WEditdataWid->SetText("");
    dialog.WEditdataWid->SimulateTyping("1a5");
    dialog.ComboBoxAlign->SetItemIndex(1);
    EXPECT_EQ(column.DataTypePro, 0) << "nothing changes before OK";
    Grab(dialog, "formgssz.png");
    testsupport::Press(dialog.ButtonOk);
    EXPECT_EQ(column.DataTypePro, 2);
    EXPECT_EQ(column.DataWidth, 15);
    EXPECT_EQ(column.DataDec, 2);
    EXPECT_EQ(column.Alignment, 1);
}

// The report is run without being saved. Its columns cover a group, a shown total, a hidden total
// and a sort column, and the grid is read three times: unfiltered, filtered and restored.
TEST_F(ReportWindows, TheRunnerShowsTheRowsTheTotalsAndTheFilteredRows) {
    TFormZdyzb& d = Open();
    testsupport::Press(vcl::FindTyped<vcl::TSpeedItem>(d, "SpeedItemNew"));
    d.EditPt->SetText("资产原值表");
    DefineColumn(d, 1, "[FA_KP].[lbdm]");
    d.AddColumn();
    DefineColumn(d, 2, "sum([FA_KP].[yz])", false, true, true, "原值");
    d.AddColumn();
    DefineColumn(d, 3, "count([FA_KP].[gddm])", false, true, false);
    d.AddColumn();
    // The same field as column 1, present a second time for its sort mark. The statement therefore
    // selects it twice and groups by it twice.
    DefineColumn(d, 4, "[FA_KP].[lbdm]", true);
    std::vector<std::vector<std::string>> shown;
    std::string statement;
    // The handler captures locals by reference, which holds because the runner is modal and closes
    // before the press on SpeedItemGenerate returns.
    dialogs.OnModal("FormBBtemplet", [&](vcl::TCustomForm& form) {
        auto& runner = static_cast<TFormBBtemplet&>(form);
        statement = runner.Statement();
        auto rows = [&] {
            std::vector<std::string> texts;
            TTHStringGrid& g = *runner.THStringGridMB;
            // Row 0 holds the headings, so reading starts at row 1 and includes the total row at
            // the end.
            for (int r = 1; r < g.RowCount(); ++r) {
                std::string row;
                for (int c = 0; c < g.ColCount(); ++c) row += (c ? "|" : "") + g.Cells(c, r);
                texts.push_back(row);
            }
            return texts;
        };
        shown.push_back(rows());
        EXPECT_EQ(runner.Caption(), "自定义帐表") << "an unsaved report";
        EXPECT_EQ(runner.LabelTitle->Caption(), "资产原值表");
        EXPECT_LT(runner.THStringGridMB->ColWidths(3), 1) << "the hidden column, moved last";
        // The filter keeps class 02 with 15500.2 and drops class 01 with 1000000.1. The grid is
        // then filled again so that it shows the new selection.
        runner.THFilterZddbb->OnFilter(nullptr, "Column2 < 20000");
        runner.FillReportGrid();
        shown.push_back(rows());
        testsupport::Press(vcl::FindTyped<vcl::TSpeedItem>(runner, "SpeedItem4"));  // 恢复
        shown.push_back(rows());
        Grab(runner, "formbbtemplet.png");
    });
    testsupport::Press(vcl::FindTyped<vcl::TSpeedItem>(d, "SpeedItemGenerate"));
    // Columns without an aggregate go into the Group by, and the sort column is named by its
    // alias. The brackets of the expressions are gone.
    EXPECT_EQ(
        statement,
        " select FA_KP.lbdm Column1,sum(FA_KP.yz) Column2,count(FA_KP.gddm) Column3,FA_KP.lbdm "
        "Column4 From FA_KP Group by FA_KP.lbdm,FA_KP.lbdm order by Column4");
    // Also proves that the runner opened at all, since the handler is the one place that fills the
    // list.
    ASSERT_EQ(shown.size(), 3u);
    // Columns 1, 2, 4 and the hidden total column 3 at the end.
    const std::vector<std::string> all = {"01|1000000.1|01|1", "02|15500.2|02|2",
                                          "合计|1015500.3||3"};
    EXPECT_EQ(shown[0], all);
    // The total row is worked out again over the filtered rows: 15500.2 and 2 instead of 1015500.3
    // and 3.
    EXPECT_EQ(shown[1], (std::vector<std::string>{"02|15500.2|02|2", "合计|15500.2||2"}));
    EXPECT_EQ(shown[2], all);
    Grab(d, "formzdyzb.png");
}

TEST_F(ReportWindows, TheEntryOpensOneDesignerAndNoneWithoutItsTables) {
    TFormZdyzb& d = Open();
    entry->Execute();
    EXPECT_EQ(Designer(), &d) << "a second command changes nothing";
    // The current entry is known just as long as its designer is open; freeing the window sets it
    // back to null.
    EXPECT_EQ(CurrentSDReport(), entry.get());
    vcl::Free(&d);
    EXPECT_EQ(CurrentSDReport(), nullptr);
    // The table is dropped after the designer is gone, so the next start is the one that finds it
    // absent. That start must end with one message and no window.
    Ok("drop table Reports");
    dialogs.ClearMessages();
    entry->Execute();
    EXPECT_EQ(Designer(), nullptr);
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].Text, "基础数据表(Reports)没有建立，自定义帐表启动失败。");
}

}  // namespace
}  // namespace common
