// The cash lists opened from the main menu over a pay run of 38 employees: the department
// list, the employee list and the withdrawal slip for several sets of notes and coins,
// checked against counts worked out here by taking one note at a time; what the notes
// cannot pay stays in the remainder; the selection dialog's refusals and restored choice.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "common/print/preview/wpreviewfrm.h"
#include "paydesk/reportforms/formfqqd.h"
#include "paydesk/reportforms/formzggzmeb.h"
#include "paydesk/reports/denominations.h"
#include "paydesk/session/paysession.h"
#include "paydesk/shell/mainform.h"
#include "paydeskfixture.h"
#include "testsupport/vcl/pictures.h"

namespace paydesk::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Amounts with jiao and fen, round ones, zero and large ones.
const double Amounts[] = {1288.88, 0.01,   0.03,   0.07,   0.99,   1.00,    1.99,     2.22,    3.33,     4.44,
                          5.55,    9.99,   10.00,  19.99,  20.00,  29.95,   49.99,    50.00,   50.50,    77.77,
                          99.99,   100.00, 149.99, 188.88, 250.25, 333.33,  499.99,   500.00,  888.88,   999.99,
                          1000.01, 1234.56, 2468.02, 0,    5000.5, 9999.99, 12345.67, 100000.09};
// The tests read this order in two ways: SetUp deals the employees round it, and the department
// grid is expected to list its rows in it. "0101" starts with "01", which makes it the one
// sub-department here; a prefix test on the code is how the tests decide who belongs to whom.
const char* const Departments[] = {"01", "0101", "02", "03"};

// Denominations in fen, in splitting order, with their columns' suffixes.
const std::pair<int, const char*> Notes[] = {{10000, "YBY"}, {5000, "WSY"}, {2000, "RSY"}, {1000, "SY"}, {500, "WY"},
                                             {200, "EY"},    {100, "YY"},   {50, "WJ"},    {20, "EJ"},   {10, "YJ"},
                                             {5, "WF"},      {2, "EF"},     {1, "YF"}};

// The counts of one amount, by taking the largest ticked note of its part while it fits.
struct TCounted {
    std::map<std::string, long long> counts;  // by suffix
    // What the ticked notes could not pay, from the yuan and the coin part together.
    long long fen = 0, left = 0;
};

// The expected split, kept apart from the code under test. Whole yuan and the part below one yuan
// are paid separately, so coins do not make up for a missing note. 1288.88 with 50, 5, 0.50 and
// 0.05 ticked: 1288 yuan gives 25 fifties and 7 fives with 3 yuan over, 88 fen gives one 50 and
// seven 5 with 3 fen over, so 303 fen are left.
TCounted Count(double amount, const std::vector<int>& ticked) {
    TCounted c;
    // Rounded, not cut off: 19.99 * 100 comes out just below 1999 in binary floating point, and
    // truncation would lose a fen.
    c.fen = std::llround(amount * 100);
    long long yuan = c.fen / 100 * 100, coins = c.fen % 100;
    for (const auto& [value, suffix] : Notes) {
        // Set before the tick is looked at, so an unticked note still has an entry, with a count
        // of zero.
        c.counts[suffix] = 0;
        if (std::find(ticked.begin(), ticked.end(), value) == ticked.end()) continue;
        // A reference, so that the subtraction below lowers the part itself and the next smaller
        // note goes on from what is left.
        long long& rest = value >= 100 ? yuan : coins;
        // Repeated subtraction instead of division and remainder. With 0.20, 0.10 and 0.02 ticked,
        // 99 fen gives 4, 1 and 4 pieces and leaves 1 fen.
        while (rest >= value) {
            rest -= value;
            ++c.counts[suffix];
        }
    }
    c.left = yuan + coins;
    return c;
}

// Works on whole fen, so no rounding comes in; the padding turns 5 fen into "0.05". Expects an
// amount that is not negative.
std::string Money(long long fen) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%02lld", fen / 100, fen % 100);
    return text;
}

class CashLists : public PayDeskFixture {
protected:
    // Gathers all rows into one script and runs it before the login and the start of the
    // application, so the main menu already works on this data. The old rows of 2001 go first;
    // otherwise they could join the totals.
    void SetUp() override {
        std::string sql =
            "delete from GZ_GZ where ffnd = '2001'\n"
            "delete from PubBmxx\n"
            "update GL_Ztcs set bmbmfa = '2-2-2'\n";
        for (const char* code : Departments)
            sql += std::string("insert into PubBmxx (gsdm, bmdm, bmmc) values (' ', '") + code + "', '部门" + code + "')\n";
        for (std::size_t i = 0; i < std::size(Amounts); ++i) {
            const std::string department = Departments[i % 4];
            // The codes run from Z1001 to Z1038, all of one length, so their text order is the
            // order of Amounts. The checks of the employee list pair row and index on that.
            const std::string code = "Z" + std::to_string(1001 + i);
            sql += Row(code, department, 2, "01", Amounts[i]);
            employees_.push_back({code, department, Amounts[i]});
        }
        // Neither the other run nor the other category is paid out.
        sql += Row("Z0001", "01", 1, "01", 777.77) + Row("Z0002", "02", 2, "02", 555.55);
        Sql(sql);
        ScriptLogin(Admin);
        // A fatal failure here keeps the test body from running against an application that did
        // not start.
        ASSERT_TRUE(app_->Start()) << ::testing::PrintToString(Texts());
        app_->MainForm()->Show();
        // Drops whatever the start reported, as the tests compare the whole list of messages
        // afterwards.
        dialogs_.ClearMessages();
    }
    static std::string Row(const std::string& code, const std::string& department, int run, const std::string& category,
                           double amount) {
        char number[32];
        // Two fixed decimals keep 0.01 and 100000.09 exact to the fen in the SQL text.
        std::snprintf(number, sizeof number, "%.2f", amount);
        return "insert into GZ_GZ (gsdm, ffnd, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, ffDate, ffcs, sfhj) "
               "values (' ', '2001', '" + category + "', '" + (category == "01" ? "普通工资类别" : "临时工资") +
               "', '" + department + "', '部门" + department + "', '1', '在编', '" + code + "', '职员" + code +
               "', '20010315', " + std::to_string(run) + ", " + number + ")\n";
    }

    // Answers the next selection dialog: the ticks of the denominations (in fen) given, then
    // the button.
    void Choose(const std::vector<int>& ticked, const char* button = "BitBtnOK") {
        // Has to be called before the click that opens the dialog, since that click runs the
        // handler. The ticks and the button name are captured by value because Choose has returned
        // by then.
        dialogs_.OnModal("FormFQQD", [ticked, button](vcl::TCustomForm& form) {
            auto& dialog = dynamic_cast<TFormFQQD&>(form);
            for (std::size_t i = 0; i < reports::Denominations.size(); ++i) {
                // Box i belongs to Denominations[i], so ticks are matched by value and not by
                // position in Notes: the dialog has 10 yuan ahead of 20, the splitting order has
                // 20 first.
                const bool on = std::find(ticked.begin(), ticked.end(), reports::Denominations[i].fen) != ticked.end();
                // A click toggles, so a box that already stands as wanted must be left alone.
                if (dialog.CheckBoxes[i]->Checked() != on) dialog.CheckBoxes[i]->Click();
            }
            dynamic_cast<vcl::TBitBtn*>(dialog.FindComponent(button))->Click();
        });
    }
    // Null while the window is not open, which the tests use to check that a refused or cancelled
    // dialog opened nothing.
    TFormZGGZMEB* Lists() { return CashListsWindow(); }
    static std::string Cell(common::TTHStringGrid& grid, int row, const std::string& column) {
        std::string text;
        // A missing column is reported by name and gives an empty text; the test goes on with its
        // other checks.
        EXPECT_TRUE(grid.GetCellByName(row, column, text)) << column;
        return text;
    }
    // The shown columns after the amount.
    static std::vector<std::string> ShownAfterAmount(common::TTHStringGrid& grid, const std::string& prefix) {
        std::vector<std::string> names;
        bool after = false;
        for (int c = 0; c < grid.ColCount(); ++c) {
            const std::string name = grid.GridCols().Items(c)->ColName();
            // A column of width zero counts as hidden. This line stands before the one that sets
            // the flag, so the amount column itself is not listed. "BMQDYBY" is returned as "YBY".
            if (after && grid.ColWidths(c) > 0) names.push_back(name.substr(prefix.size()));
            if (name == prefix + "JEHJ") after = true;
        }
        return names;
    }
    // A row's counts and remainder against the sums of the counted amounts.
    static void ExpectRow(common::TTHStringGrid& grid, int row, const std::string& prefix, const std::vector<TCounted>& of,
                          const std::string& what) {
        // Adds up counts made per employee and does not split the total again: two people with
        // 50.00 each need two fifties, while a split of their 100.00 would give one hundred-yuan
        // note.
        long long fen = 0, left = 0;
        std::map<std::string, long long> counts;
        for (const TCounted& c : of) {
            fen += c.fen;
            left += c.left;
            for (const auto& [suffix, n] : c.counts) counts[suffix] += n;
        }
        EXPECT_EQ(Cell(grid, row, prefix + "JEHJ"), Money(fen)) << what;
        EXPECT_EQ(Cell(grid, row, prefix + "WFJE"), Money(left)) << what;
        long long drawn = 0;
        for (const auto& [value, suffix] : Notes) {
            EXPECT_EQ(Cell(grid, row, prefix + suffix), std::to_string(counts[suffix])) << what << " " << suffix;
            // Taken from the grid's own cells, so the balance below tests the shown figures
            // against each other as well as against the expected ones.
            drawn += std::atoll(Cell(grid, row, prefix + suffix).c_str()) * value;
        }
        // What the row draws is exactly what its notes and coins make.
        EXPECT_EQ(drawn + left, fen) << what;
    }

    struct TEmployee {
        std::string code, department;
        double amount;
    };
    // In the order of insertion, which is also the order of the codes.
    std::vector<TEmployee> employees_;
};

TEST_F(CashLists, TheThreeListsHoldTheCountsWorkedOutHereForEachSetOfNotes) {
    // Every box may be changed and none is ticked: the rounding on without a unit.
    Session().gvKLBZ = true;
    Session().gvKLSZ = {};
    const struct {
        const char* what;
        std::vector<int> ticked;
    } sets[] = {
        {"every note and coin", {10000, 5000, 2000, 1000, 500, 200, 100, 50, 20, 10, 5, 2, 1}},
        {"no small notes", {10000, 5000, 2000, 1000}},
        {"no 5 jiao", {10000, 2000, 20, 10, 2}},
        {"fives", {5000, 500, 50, 5}},
    };
    bool first = true;
    for (const auto& set : sets) {
        Choose(set.ticked);
        // The menu item opens the window the first time. Later sets go through the window's own
        // item, because the menu item would keep the new choice without refilling the lists.
        if (first)
            app_->MainForm()->MenuItem("NZGGZMEB").Click();
        else
            Lists()->SpeedItem("SpeedItemSet").Click();
        first = false;
        vcl::Application->ProcessMessages();
        TFormZGGZMEB* lists = Lists();
        ASSERT_NE(lists, nullptr) << set.what << ::testing::PrintToString(Texts());
        EXPECT_THAT(Texts(), ElementsAre()) << set.what;

        // The ticked denominations follow the amount in splitting order, the remainder last.
        std::vector<std::string> shown;
        // Walks Notes and not the set, so the expected columns come out in splitting order however
        // the set is written.
        for (const auto& [value, suffix] : Notes)
            if (std::find(set.ticked.begin(), set.ticked.end(), value) != set.ticked.end()) shown.push_back(suffix);
        shown.push_back("WFJE");
        EXPECT_EQ(ShownAfterAmount(*lists->THStringGridBMQD, "BMQD"), shown) << set.what;
        EXPECT_EQ(ShownAfterAmount(*lists->THStringGridRYQD, "RYQD"), shown) << set.what;
        EXPECT_EQ(ShownAfterAmount(*lists->THStringGridTKD, "DWQD"), shown) << set.what;

        std::vector<TCounted> all;
        std::map<std::string, std::vector<TCounted>> byDepartment;
        common::TTHStringGrid& people = *lists->THStringGridRYQD;
        // One heading row and 38 employees. Fatal, as the loop below reads a row for each of them.
        ASSERT_EQ(people.RowCount(), static_cast<int>(employees_.size()) + 1) << set.what;
        for (std::size_t i = 0; i < employees_.size(); ++i) {
            const TCounted counted = Count(employees_[i].amount, set.ticked);
            all.push_back(counted);
            // An employee of 0101 is added to both 01 and 0101. The 38 employees are dealt out 10,
            // 10, 9 and 9, so row 01 covers 20 people and the department rows together count more
            // than the slip.
            for (const char* d : Departments)
                if (employees_[i].department.starts_with(d)) byDepartment[d].push_back(counted);
            const int row = static_cast<int>(i) + 1;  // ordered by code, as added
            EXPECT_EQ(Cell(people, row, "RYQDRYBH"), employees_[i].code);
            EXPECT_EQ(Cell(people, row, "RYQDRYXM"), "职员" + employees_[i].code);
            ExpectRow(people, row, "RYQD", {counted}, std::string(set.what) + " " + employees_[i].code);
        }
        // A department holds its sub-departments.
        common::TTHStringGrid& departments = *lists->THStringGridBMQD;
        ASSERT_EQ(departments.RowCount(), 5) << set.what;
        for (int row = 1; row <= 4; ++row) {
            const std::string code = Departments[row - 1];
            EXPECT_EQ(Cell(departments, row, "BMQDBMDM"), code);
            EXPECT_EQ(Cell(departments, row, "BMQDBMMC"), "部门" + code);
            ExpectRow(departments, row, "BMQD", byDepartment[code], std::string(set.what) + " " + code);
        }
        common::TTHStringGrid& slip = *lists->THStringGridTKD;
        EXPECT_EQ(Cell(slip, 1, "DWQDDW"), "普通工资类别");
        // The slip's one checked row sums all 38 employees once; a row of the other run or
        // category slipping in would change its amount.
        ExpectRow(slip, 1, "DWQD", all, std::string(set.what) + " slip");
        // True for "no small notes" and "fives". The slip's tab has to be in front for its
        // picture, and the first tab is put back for the rounds and the picture that follow.
        if (set.ticked.size() == 4) {
            lists->TabSetFQQD->SimulateSelectTab(2);
            testsupport::KeepPicture(*lists, "paydesk-cashlists-slip.png");
            lists->TabSetFQQD->SimulateSelectTab(0);
        }
    }
    testsupport::KeepPicture(*Lists(), "paydesk-cashlists-departments.png");
}

TEST_F(CashLists, LevelsTabsAndTheDepartmentBox) {
    // The rounding "Y" of the category: 100, 50, 20 and 10 yuan ticked.
    dialogs_.OnModal("FormFQQD", [](vcl::TCustomForm& form) { dynamic_cast<TFormFQQD&>(form).BitBtnOK->Click(); });
    app_->MainForm()->MenuItem("NZGGZMEB").Click();
    TFormZGGZMEB* lists = Lists();
    ASSERT_NE(lists, nullptr);
    EXPECT_EQ(ShownAfterAmount(*lists->THStringGridTKD, "DWQD"), std::vector<std::string>({"YBY", "WSY", "RSY", "SY", "WFJE"}));
    EXPECT_EQ(lists->WindowState(), vcl::wsMaximized);
    // Reads the grid afresh at each call, because every radio button refills it.
    const auto codes = [&] {
        std::vector<std::string> cells;
        for (int r = 1; r < lists->THStringGridBMQD->RowCount(); ++r)
            cells.push_back(Cell(*lists->THStringGridBMQD, r, "BMQDBMDM"));
        return cells;
    };
    lists->RadioButtonFirst->Click();
    EXPECT_THAT(codes(), ElementsAre("01", "02", "03"));
    lists->RadioButtonDetail->Click();
    // 02 and 03 have nothing below them and are expected under the first level, not here.
    EXPECT_THAT(codes(), ElementsAre("0101"));
    lists->RadioButtonAll->Click();
    EXPECT_THAT(codes(), ElementsAre("01", "0101", "02", "03"));

    const struct {
        int tab;
        const char *page, *title;
    } tabs[] = {{1, "人员分钱清单", "人员分钱清单"}, {2, "取款单", "工资发放取款单"}, {0, "部门分钱清单", "部门分钱清单"}};
    for (const auto& t : tabs) {
        lists->TabSetFQQD->SimulateSelectTab(t.tab);
        EXPECT_EQ(lists->NotebookFQXZ->ActivePage(), t.page);
        EXPECT_EQ(lists->RxLabelTitle->Caption(), t.title);
    }

    // The tree nests 0101 under 01; choosing 01 lists the employees of both.
    vcl::TTreeNodes& nodes = lists->mwComboTreeBM->Items();
    // The root for all departments and the four departments, indexed from the top down with
    // children after their parent.
    ASSERT_EQ(nodes.Count(), 5);
    EXPECT_EQ(nodes.Item(0)->Text(), "所有部门");
    EXPECT_EQ(nodes.Item(1)->Text(), "01 部门01");
    EXPECT_EQ(nodes.Item(2)->Text(), "0101 部门0101");
    EXPECT_EQ(nodes.Item(2)->Parent(), nodes.Item(1));
    lists->TabSetFQQD->SimulateSelectTab(1);
    // Chosen with the employee page in front; the list should then hold the 20 people whose code
    // of department starts with "01".
    lists->mwComboTreeBM->SimulateChoose(nodes.Item(1));
    std::vector<std::string> listed, expected;
    for (int r = 1; r < lists->THStringGridRYQD->RowCount(); ++r) listed.push_back(Cell(*lists->THStringGridRYQD, r, "RYQDRYBH"));
    for (const TEmployee& e : employees_)
        if (e.department.starts_with("01")) expected.push_back(e.code);
    EXPECT_EQ(listed, expected);
    testsupport::KeepPicture(*lists, "paydesk-cashlists-employees.png");

    // The print components take the page's title, the unit and the operator; the speed
    // bar's preview moves the grid up.
    common::TFormPrint& print = *lists->FormPrintRYQD;
    // A modal preview would hold the click below until it was closed, and the checks after it
    // would wait with it.
    print.Printer().SetPreviewFormModal(false);
    lists->SpeedItem("SpeedItemPreview").Click();
    EXPECT_EQ(print.OtherItems().Items(0).Text, "人员分钱清单");
    EXPECT_EQ(print.OtherItems().Items(2).Text, "单位:" + Session().gvHSDWMC);
    EXPECT_EQ(print.OtherItems().Items(3).Text, "打印人:系统管理员");
    EXPECT_EQ(print.GridTop, 60);
    // The department page was not previewed, so its print component keeps its own grid position.
    EXPECT_EQ(lists->FormPrintBMQD->GridTop, 122);
    if (common::TWPreviewFrm* preview = print.Printer().PreviewForm()) {
        testsupport::KeepPicture(*preview, "paydesk-cashlists-preview.png");
        // The preview is still open after the click returns, so the test disposes of it.
        vcl::Free(preview);
    }
}

TEST_F(CashLists, TheDialogRefusesBadRunsWhicheverButtonAndRestoresTheChoice) {
    const struct {
        const char* run;
        const char* button;
        const char* refusal;
    } cases[] = {
        {"", "BitBtnOK", "发工资次数没有选择，请选择。"},
        {"0", "BitBtnCancel", "发工资次数不能小于零，请重新输入。"},
        {"-1", "BitBtnOK", "发工资次数不能小于零，请重新输入。"},
        {"3", "BitBtnCancel", "发工资次数不能大于本年度最大发放次数，请重新输入。"},
    };
    for (const auto& c : cases) {
        dialogs_.ClearMessages();
        bool stayed = false;
        dialogs_.OnModal("FormFQQD", [&](vcl::TCustomForm& form) {
            auto& dialog = dynamic_cast<TFormFQQD&>(form);
            EXPECT_EQ(dialog.ComboBoxGZX->Text(), "实发合计");
            EXPECT_EQ(dialog.RxSpinEditYF->Text(), "2");
            dialog.RxSpinEditYF->SetText(c.run);
            dynamic_cast<vcl::TBitBtn*>(dialog.FindComponent(c.button))->Click();
            // Read before the last click of the handler, which sets the result to close the
            // dialog.
            stayed = dialog.ModalResult() == vcl::mrNone;
            EXPECT_EQ(dialog.RxSpinEditYF->Text(), "2") << c.run;  // set back to the open run
            // The cancel button checks the run too. It closes the dialog here because the refusal
            // has put the valid run 2 back.
            dialog.BitBtnCancel->Click();
        });
        app_->MainForm()->MenuItem("NZGGZMEB").Click();
        EXPECT_TRUE(stayed) << c.run;
        EXPECT_THAT(Texts(), ElementsAre(c.refusal)) << c.run;
        EXPECT_EQ(Lists(), nullptr);
    }

    // With the window open the dialog shows the last choice; a new one is kept without
    // refilling the lists, which 设置 does.
    Session().gvKLBZ = false;
    Choose({10000, 5000, 2000, 1000, 500, 200, 100, 50, 20, 10, 5, 2, 1});
    app_->MainForm()->MenuItem("NZGGZMEB").Click();
    ASSERT_NE(Lists(), nullptr);
    const std::string before = Cell(*Lists()->THStringGridTKD, 1, "DWQDYF");
    long long hundreds = 0;
    // Whole hundreds per employee, then summed: 1288.88 gives 12, 99.99 gives none, and all
    // together make 1364.
    for (const TEmployee& e : employees_) hundreds += std::llround(e.amount * 100) / 10000;
    dialogs_.OnModal("FormFQQD", [&](vcl::TCustomForm& form) {
        auto& dialog = dynamic_cast<TFormFQQD&>(form);
        for (vcl::TCheckBox* box : dialog.CheckBoxes) EXPECT_TRUE(box->Checked());
        EXPECT_FALSE(dialog.CheckBoxes[5]->Enabled());  // the rounding off: 1 yuan takes the rest
        EXPECT_EQ(dialog.RxSpinEditYF->Text(), "2");
        dialog.CheckBoxes[0]->Click();  // no 100-yuan notes
        dialog.BitBtnOK->Click();
    });
    app_->MainForm()->MenuItem("NZGGZMEB").Click();
    EXPECT_FALSE(DenominationChoice().Flags[0]);
    // The choice now lacks the 100-yuan note, yet the slip still counts it: the lists were not
    // refilled.
    EXPECT_EQ(Cell(*Lists()->THStringGridTKD, 1, "DWQDYBY"), std::to_string(hundreds));
    EXPECT_EQ(Cell(*Lists()->THStringGridTKD, 1, "DWQDYF"), before);
    // 取消 of 设置 keeps the lists as they are.
    Choose({}, "BitBtnCancel");
    Lists()->MenuItem("NSet").Click();
    EXPECT_FALSE(DenominationChoice().Chosen);
    EXPECT_EQ(Cell(*Lists()->THStringGridTKD, 1, "DWQDYBY"), std::to_string(hundreds));
}

TEST_F(CashLists, TheDialogPicture) {
    dialogs_.OnModal("FormFQQD", [](vcl::TCustomForm& form) {
        const testsupport::Picture picture = testsupport::GrabPicture(form, "paydesk-cashlists-dialog.png");
        // A form that was not painted would have next to no ink.
        EXPECT_GT(picture.InkedPixels(), 2000);
        auto& dialog = dynamic_cast<TFormFQQD&>(form);
        // The category rounds to 10 yuan: 100, 50, 20 and 10 yuan ticked, the first three free.
        std::vector<int> ticked, enabled;
        for (std::size_t i = 0; i < dialog.CheckBoxes.size(); ++i) {
            if (dialog.CheckBoxes[i]->Checked()) ticked.push_back(reports::Denominations[i].fen);
            if (dialog.CheckBoxes[i]->Enabled()) enabled.push_back(reports::Denominations[i].fen);
        }
        // In the order of the boxes, hence 10 yuan before 20.
        EXPECT_THAT(ticked, ElementsAre(10000, 5000, 1000, 2000));
        // The 10-yuan box is ticked but locked, being the unit the category rounds to.
        EXPECT_THAT(enabled, ElementsAre(10000, 5000, 2000));
        dialog.BitBtnCancel->Click();
    });
    app_->MainForm()->MenuItem("NZGGZMEB").Click();
    EXPECT_EQ(Lists(), nullptr);
}

}  // namespace
}  // namespace paydesk::testing
