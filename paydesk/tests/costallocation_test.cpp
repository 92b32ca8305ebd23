// The cost allocation window opened from the main menu over a 200-employee pay run: the wage
// total and one accrual allocated to five departments and two employee types, the accounts
// typed into the grids (a code that is no account refused), the rows kept when the window
// closes, and the vouchers of both types checked line by line against sums worked out here.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "common/pickers/formselectkm.h"
#include "common/vouchers/formpz.h"
#include "common/vouchers/formpznotepad.h"
#include "paydesk/allocationforms/formfyft.h"
#include "paydesk/allocationforms/formselecthsbm.h"
#include "paydesk/shell/mainform.h"
#include "paydeskfixture.h"
#include "platform/base/formatting.h"
#include "platform/vcl/tabs.h"
#include "testsupport/vcl/pictures.h"
#include "testsupport/vcl/press.h"

namespace paydesk::testing {
namespace {

using ::testing::ElementsAre;

// Fills a pay run by SQL, adds the same amounts up in cents on the side, and then works the
// windows through their controls as a user would. SetUp leaves the program logged in with the
// allocation window open, and the tests compare its grids and the voucher tables with the sums
// kept in cents_. Dialogs are modal, so their handlers and answers have to be queued before the
// click that opens them. The order of codes here is also their text order, which the grid rows
// follow.
const char* const Departments[] = {"01", "0101", "02", "03", "04"};

// Formats cents the way SQL Server prints numeric(16,2), so both can be compared as text. The sign
// is written apart because the whole part loses it for small amounts: -5 gives 0 and 05, and
// without the separate sign -0.05 would read 0.05.
std::string Money(long long cents) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%lld.%02lld", cents < 0 ? "-" : "", std::llabs(cents) / 100,
                  std::llabs(cents) % 100);
    return text;
}

class CostAllocation : public PayDeskFixture {
protected:
    void SetUp() override {
        // Two allocation kinds are set up: the wage total over 基本工资+奖金, and the welfare accrual of
        // 0.14 over 基本工资 alone. Of the four accounts only 5101 has a fzhs mark, which later
        // decides which voucher lines carry a department. The code scheme 2-2-2 makes 0101 a child
        // of 01.
        std::string sql =
            "delete from GZ_Ftlx where lbdm = '01'\n"
            "insert into GZ_Ftlx (gsdm, lbdm, lbmc, ftlxdm, ftlx, gzze, tqbl) values (' ', '01', '普通工资类别', 1, '工资总额', '基本工资+奖金', 0)\n"
            "insert into GZ_Ftlx (gsdm, lbdm, lbmc, ftlxdm, ftlx, gzze, tqbl) values (' ', '01', '普通工资类别', 2, '计提福利费', '基本工资', 0.14)\n"
            "delete from GL_Kmxx where kmdm in ('5101', '5502', '2151', '2153')\n"
            "insert into GL_Kmxx (kmdm, gsdm, kmmc, fzhs) values ('5101', ' ', '制造费用', '0         ')\n"
            "insert into GL_Kmxx (kmdm, gsdm, kmmc, fzhs) values ('5502', ' ', '管理费用', '          ')\n"
            "insert into GL_Kmxx (kmdm, gsdm, kmmc, fzhs) values ('2151', ' ', '应付工资', '          ')\n"
            "insert into GL_Kmxx (kmdm, gsdm, kmmc, fzhs) values ('2153', ' ', '应付福利费', '          ')\n"
            "delete from GZ_GZ where ffnd = '2001' and ffcs = 2\n"
            "delete from PubBmxx\n"
            "update GL_Ztcs set bmbmfa = '2-2-2'\n";
        for (const char* code : Departments)
            sql += std::string("insert into PubBmxx (gsdm, bmdm, bmmc) values (' ', '") + code + "', '部门" + code + "')\n";
        // The department follows i % 5 and the employee type i % 2. As 5 and 2 share no factor,
        // the 200 employees spread evenly over ten groups of 20, so no group is missing from the
        // grid.
        for (int i = 1; i <= 200; ++i) {
            const int d = i % 5;
            const std::string lx = i % 2 ? "1" : "2";
            // For i = 1 this gives 1207.07 basic pay and 33.30 bonus, in department 0101 with type
            // 1; that adds 124037 cents to the group's wage total and 120707 to its accrual base.
            const double jbgz = 1200 + i * 7.07, jj = (i % 6) * 33.3;
            sql += "insert into GZ_GZ (gsdm, ffnd, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, ffDate, ffcs, jbgz, jj) "
                   "values (' ', '2001', '01', '普通工资类别', '" + std::string(Departments[d]) + "', '部门" +
                   Departments[d] + "', '" + lx + "', '" + (lx == "1" ? "在编" : "聘用") + "', 'Z" +
                   std::to_string(1000 + i) + "', '职员', '20010315', 2, " + base::FloatToStr(jbgz) + ", " +
                   base::FloatToStr(jj) + ")\n";
            // Each employee is rounded to whole cents before adding, so the expected sums are
            // exact integers and gather no floating-point error over the run.
            cents_[{Departments[d], lx}].first += std::llround((jbgz + jj) * 100);
            cents_[{Departments[d], lx}].second += std::llround(jbgz * 100);
            // The statements go out in batches of 50 employees, the first one together with the
            // set-up statements above. Nothing is sent after the loop, so the number of employees
            // must stay a multiple of 50 or the last ones would be counted in cents_ but missing
            // from the table.
            if (i % 50 == 0) {
                Sql(sql);
                sql.clear();
            }
        }
        ScriptLogin(Admin);
        ASSERT_TRUE(app_->Start()) << ::testing::PrintToString(Texts());
        dialogs_.ClearMessages();
        app_->MainForm()->MenuItem("NFYFT").Click();
        form_ = dynamic_cast<TFormFyft*>(app_->MainForm()->FindMDIChild("工资费用分摊"));
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests can
        // use form_ without checking it again.
        ASSERT_NE(form_, nullptr);
    }
    // Enters text through the in-place editor rather than writing the cell, so the grid's own
    // checks take part. F2 is sent only if the editor is not open yet, and hiding the editor ends
    // the entry; the tests look at messages and CellValid after that.
    static void Type(common::TTHStringGrid& g, int row, const char* column, const std::string& text) {
        g.SetFocus();
        g.SetRow(row);
        g.SetCol(g.ColumnIndexByName(column));
        if (!g.EditorMode()) g.SimulateKeyDown(vcl::VK_F2);
        g.InplaceEditor()->SetText(text);
        g.HideEditor();
    }
    static std::string Cell(common::TTHStringGrid& g, int row, const char* column) {
        std::string text;
        g.GetCellByName(row, column, text);
        return text;
    }
    // Gives every row its accounts: the cost by employee type, the liability by type.
    void TypeAccounts(common::TTHStringGrid& g, const std::string& credit) {
        for (int r = 1; r < g.RowCount(); ++r) {
            // The employee type is looked up under both spellings of the column name, so the
            // helper serves a grid that has either one. Type 1 is charged to 5101, the other type
            // to 5502.
            Type(g, r, "Coljfkm", Cell(g, r, "Collbdm") == "1" || Cell(g, r, "ColLbdm") == "1" ? "5101" : "5502");
            Type(g, r, "Coldfkm", credit);
        }
    }

    // Expected cents by department and employee type: first is the wage total, second the accrual
    // base. The map sorts its keys as 01/1, 01/2, 0101/1 and so on, which is the order of the grid
    // rows and voucher lines, so the tests can walk it beside a plain row counter.
    std::map<std::pair<std::string, std::string>, std::pair<long long, long long>> cents_;
    TFormFyft* form_ = nullptr;
};

// One long sequence in which later steps need the earlier ones: accounts are typed before vouchers
// can be made, the second making replaces the first, and the voucher box then lists and deletes
// what was made.
TEST_F(CostAllocation, TheVouchersOfBothTypesHoldTheSumsWorkedOutHere) {
    common::TTHStringGrid& total = *form_->THStringGridGzze;
    ASSERT_EQ(form_->AccrualCount, 1);
    // Accrual pages and grids are counted from 1, so with an AccrualCount of 1 the single accrual
    // is at index 1.
    common::TTHStringGrid& accrual = *form_->AccrualGrids[1];
    EXPECT_EQ(form_->AccrualPages[1]->Caption(), " 计提福利费 ");
    EXPECT_EQ(form_->ComboBox_month->Text(), "第2次");
    EXPECT_EQ(form_->LabelFFnd->Caption(), "发放年度：2001 年");
    EXPECT_TRUE(form_->SpeedItem("SpeedItemPZ").Enabled());
    // A heading row plus ten groups, five departments by two employee types.
    ASSERT_EQ(total.RowCount(), 11);
    ASSERT_EQ(accrual.RowCount(), 11);
    int row = 1;
    for (const auto& [key, c] : cents_) {
        EXPECT_EQ(Cell(total, row, "Colbmdm"), key.first);
        EXPECT_EQ(Cell(total, row, "Collbdm"), key.second);
        double amount = 0, base = 0, tqe = 0;
        total.GetCellFloatByName(row, "Colgzze", amount);
        accrual.GetCellFloatByName(row, "ColJtjs", base);
        accrual.GetCellFloatByName(row, "ColTqe", tqe);
        EXPECT_EQ(std::llround(amount * 100), c.first) << key.first << key.second;
        EXPECT_EQ(std::llround(base * 100), c.second);
        // 14 per cent is taken of the group's sum, not of each employee, and rounded half up in
        // integers. A base of 120707 cents gives 1689898, plus 50 is 1689948, and dividing by 100
        // leaves 16899, or 168.99.
        EXPECT_EQ(std::llround(tqe * 100), (c.second * 14 + 50) / 100);
        // The department's name on its first row only.
        EXPECT_EQ(Cell(total, row, "ColBm").empty(), key.second == "2") << row;
        ++row;
    }
    testsupport::Picture picture = testsupport::GrabPicture(*form_, "paydesk-costallocation.png");
    EXPECT_GT(picture.InkedPixels(), 3000);

    // A code that is no account is refused and keeps the other cells out of reach.
    dialogs_.ClearMessages();
    Type(total, 1, "Coljfkm", "9999");
    EXPECT_THAT(Texts(), ElementsAre("对不起，没有这样的科目!"));
    EXPECT_FALSE(form_->CellValid);
    // An emptied cell is valid again, so the user can leave it; the missing account is caught
    // later, when vouchers are asked for.
    Type(total, 1, "Coljfkm", "");
    EXPECT_TRUE(form_->CellValid);

    // Missing accounts stop the vouchers with the row named.
    dialogs_.ClearMessages();
    form_->SpeedItem("SpeedItemPZ").Click();
    EXPECT_THAT(Texts(), ElementsAre("工资总额分摊：部门01在编\"借方\"科目没有定义。"));

    // The picker behind an account cell's button fills the cell.
    total.SetFocus();
    total.SetRow(2);
    total.SetCol(total.ColumnIndexByName("Coldfkm"));
    if (!total.EditorMode()) total.SimulateKeyDown(vcl::VK_F2);
    std::string picked;
    dialogs_.OnModal("FormSelectKM", [&picked](vcl::TCustomForm& shown) {
        auto& picker = dynamic_cast<common::TFormSelectKM&>(shown);
        // The first node that has a parent and no children is taken, which passes over the root
        // and the accounts that merely group others.
        for (vcl::TTreeNode* n = picker.TreeViewKMXX->Items().GetFirstNode(); n; n = n->GetNext())
            if (n->Parent() && !n->HasChildren()) {
                picker.TreeViewKMXX->SetSelected(n);
                break;
            }
        testsupport::Press(picker.BitBtnOk);
        picked = picker.Chosen();
    });
    total.LoadButton().Click();
    total.HideEditor();
    EXPECT_FALSE(picked.empty());
    EXPECT_EQ(Cell(total, 2, "Coldfkm"), picked);

    // This also overwrites the account just picked in row 2, so the credit side is 2151 throughout
    // and can be merged into one line.
    TypeAccounts(total, "2151");
    // Typing moves the focus into the accrual grid, so its page has to be in front first.
    form_->PageControl1->SetActivePage(form_->AccrualPages[1]);
    TypeAccounts(accrual, "2153");
    form_->CheckBoxPZ->Click();  // one credit line per credit account
    dialogs_.ClearMessages();
    // No leaves the new vouchers unopened; the second making further down answers Yes.
    dialogs_.Answer(vcl::mrNo);
    form_->SpeedItem("SpeedItemPZ").Click();
    EXPECT_THAT(Texts(), ElementsAre("凭证编制完毕,是否需要修改本次编制的凭证?"));
    ASSERT_EQ(form_->Vouchers.size(), 2u);
    EXPECT_EQ(form_->Vouchers[0].Number, "转账     1");
    EXPECT_EQ(form_->Vouchers[1].Number, "转账     2");
    EXPECT_EQ(form_->Vouchers[1].Period, "200103");
    EXPECT_FALSE(form_->SpeedItem("SpeedItemPZ").Enabled());

    // The accrual total adds the rounded group amounts instead of taking 14 per cent of the whole
    // base. The two can differ by some cents, and the credit line has to equal the sum of the
    // debit lines.
    long long wageTotal = 0, accrued = 0;
    for (const auto& [key, c] : cents_) {
        wageTotal += c.first;
        accrued += (c.second * 14 + 50) / 100;
    }
    const auto je = [this](const std::string& number, int flh) {
        return Scalar("select convert(numeric(16,2), je) from GL_Pznr where pzh = '" + number + "' and flh = " +
                      std::to_string(flh));
    };
    const auto field = [this](const std::string& number, int flh, const std::string& column) {
        return Scalar("select " + column + " from GL_Pznr where pzh = '" + number + "' and flh = " + std::to_string(flh));
    };
    // Ten debit lines in the grid's order, then the one credit line; department accounting on
    // 5101 only.
    int flh = 1;
    for (const auto& [key, c] : cents_) {
        EXPECT_EQ(je("转账     1", flh), Money(c.first)) << flh;
        EXPECT_EQ(je("转账     2", flh), Money((c.second * 14 + 50) / 100)) << flh;
        EXPECT_EQ(field("转账     1", flh, "kmdm"), key.second == "1" ? "5101" : "5502");
        // 5101 was set up with the fzhs mark and 5502 with blanks, so lines of type 1 carry their
        // department and those of type 2 leave it empty.
        EXPECT_EQ(field("转账     1", flh, "bmdm"), key.second == "1" ? key.first : "");
        EXPECT_EQ(field("转账     1", flh, "jdbz"), "借");
        ++flh;
    }
    EXPECT_EQ(je("转账     1", 11), Money(wageTotal));
    EXPECT_EQ(field("转账     1", 11, "zy"), "工资总额[应付工资]");
    EXPECT_EQ(je("转账     2", 11), Money(accrued));
    EXPECT_EQ(field("转账     2", 11, "zy"), "计提福利费[应付福利费]");
    // Two vouchers of eleven lines, ten debits and one credit.
    EXPECT_EQ(Scalar("select count(*) from GL_Pznr where pzly = 'GZ'"), "22");
    EXPECT_EQ(Scalar("select convert(numeric(16,2), pzje) from GL_Pzml where pzh = '转账     1'"), Money(wageTotal));
    EXPECT_EQ(Scalar("select pzzy from GL_Pzml where pzh = '转账     2'"), "计提福利费");
    // Ten groups for each of the two allocation kinds, all marked and carrying a voucher number.
    EXPECT_EQ(Scalar("select count(*) from GZ_Gzft where lbdm = '01' and ybpz = '1' and yft = '1' and pzh is not null"),
              "20");

    // Making them again replaces the category's vouchers under the same numbers; Yes to the
    // question opens them in the voucher editor.
    dialogs_.ClearMessages();
    dialogs_.Answer(vcl::mrOk);
    dialogs_.Answer(vcl::mrYes);
    std::vector<std::string> edited;
    // The editor opens on the first voucher and NextVoucher moves to the second, so the handler
    // notes two captions in a single showing.
    dialogs_.OnModal("FormPZ", [&edited](vcl::TCustomForm& shown) {
        auto& editor = dynamic_cast<common::TFormPZ&>(shown);
        edited.push_back(editor.LabelPzlx->Caption() + editor.EditPzxh->Text());
        EXPECT_TRUE(editor.Editable());
        editor.NextVoucher();
        edited.push_back(editor.LabelPzlx->Caption() + editor.EditPzxh->Text());
    });
    form_->SpeedItem("SpeedItemPZ").Click();
    EXPECT_THAT(edited, ElementsAre("转账1", "转账2"));
    EXPECT_EQ(Scalar("select count(*) from GL_Pzml where pzly = 'GZ'"), "2");
    EXPECT_EQ(Scalar("select count(*) from GL_Pznr where pzly = 'GZ'"), "22");
    EXPECT_EQ(form_->Vouchers[0].Number, "转账     1");
    form_->Close();
    // Pending messages are run so that the closing is complete before the table is read; form_ is
    // not used from here on.
    vcl::Application->ProcessMessages();
    EXPECT_EQ(Scalar("select jfkm from GZ_Gzft where ftlx = '计提福利费' and bmdm = '02' and lxdm = '2'"), "5502");

    // The payroll voucher box lists both, opens one in the editor and deletes the category's
    // vouchers of the pay period with their lines and marks.
    app_->MainForm()->MenuItem("NPZX").Click();
    auto* box = dynamic_cast<common::TFormPZNotePad*>(app_->MainForm()->FindMDIChild("凭证箱"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->LabelPZZS->Caption(), "2");
    testsupport::KeepPicture(*box, "paydesk-payrollvoucherbox.png");
    // Puts the list on its first voucher, the one that the open command is then expected to show.
    box->ClientDataSetPZNotePad.First();
    std::string opened;
    dialogs_.OnModal("FormPZ", [&opened](vcl::TCustomForm& shown) {
        auto& editor = dynamic_cast<common::TFormPZ&>(shown);
        opened = editor.LabelPzlx->Caption() + editor.EditPzxh->Text();
    });
    box->MOpen->Click();
    EXPECT_EQ(opened, "转账1");
    ASSERT_NE(box->MOwnCommand, nullptr);
    EXPECT_EQ(box->MOwnCommand->Caption(), "删除本期工资凭证");
    dialogs_.ClearMessages();
    dialogs_.Answer(vcl::mrYes);
    box->MOwnCommand->Click();
    EXPECT_THAT(Texts(), ElementsAre("凭证删除后，将无法再恢复，确定删除吗？"));
    EXPECT_EQ(Scalar("select count(*) from GL_Pzml where pzly = 'GZ'"), "0");
    EXPECT_EQ(Scalar("select count(*) from GL_Pznr where pzly = 'GZ'"), "0");
    EXPECT_EQ(Scalar("select count(*) from GZ_Gzft where ybpz = '1'"), "0");
    EXPECT_EQ(box->LabelPZZS->Caption(), "0");

    // Deleting void vouchers without the right to edit vouchers: the refusal alone.
    Sql("insert into GL_Pzml (gsdm, kjqj, pzly, pzh, pzrq, srrq, jsr, shrq, jzrq, zt) "
        "values (' ', '200103', 'GZ', '转账     1', '20010320', '20010320', '', '', '', 0)");
    // The voucher was written straight into the table, so the list has to be refreshed after the
    // change of tab before it can be selected.
    box->TabSetPZZT->SetTabIndex(4);
    box->RefreshList();
    ASSERT_EQ(box->LabelPZZS->Caption(), "1");
    box->MSelectAll->Click();
    Session().gvGNQX[27] = false;  // (工资)凭证_编辑
    dialogs_.ClearMessages();
    box->MDelete->Click();
    EXPECT_THAT(Texts(), ElementsAre("对不起，您没有删除凭证的权限。"));
    // The voucher is still there, and the single message above shows that no question was asked
    // before the refusal.
    EXPECT_EQ(Scalar("select count(*) from GL_Pzml where pzly = 'GZ'"), "1");
}

TEST_F(CostAllocation, TheDepartmentChoiceNarrowsThePagesAndOutlivesTheRebuild) {
    // Finds a department by its code and the space after it. The space matters: without it, a
    // search for 01 could also match the node of 0101.
    const auto node = [](TFormSelectHSBM& dialog, const std::string& code) -> vcl::TTreeNode* {
        for (vcl::TTreeNode* n = dialog.fcTreeViewDept->Items().GetFirstNode(); n; n = n->GetNext())
            if (n->Text().rfind(code + " ", 0) == 0) return n;
        return nullptr;
    };
    // The window is looked up afresh each time, because a changed choice rebuilds it and form_ may
    // then point to the old one.
    const auto allocation = [this] {
        return dynamic_cast<TFormFyft*>(app_->MainForm()->FindMDIChild("工资费用分摊"));
    };
    dialogs_.OnModal("FormSelectHSBM", [&](vcl::TCustomForm& shown) {
        auto& dialog = dynamic_cast<TFormSelectHSBM&>(shown);
        ASSERT_NE(node(dialog, "01"), nullptr);
        EXPECT_EQ(dialog.fcTreeViewDept->Items().GetFirstNode()->Text(), "部门目录");
        EXPECT_EQ(node(dialog, "0101")->Parent(), node(dialog, "01"));
        // Ticking a department ticks the one below it.
        dialog.fcTreeViewDept->SimulateSelect(node(dialog, "01"));
        EXPECT_TRUE(TFormSelectHSBM::Ticked(node(dialog, "0101")));
        EXPECT_FALSE(TFormSelectHSBM::Ticked(node(dialog, "02")));
        testsupport::Picture picture = testsupport::GrabPicture(dialog, "paydesk-departmentchoice.png");
        EXPECT_GT(picture.InkedPixels(), 500);
        dialog.BitBtnOk->Click();
        EXPECT_EQ(dialog.DepartmentChoice, "'01','0101'");
    });
    form_->MenuItem("NDept").Click();
    vcl::Application->ProcessMessages();
    ASSERT_NE(allocation(), nullptr);
    // The heading and two departments by two types; row 4 is therefore the last row of 0101.
    EXPECT_EQ(allocation()->THStringGridGzze->RowCount(), 5);
    EXPECT_EQ(Cell(*allocation()->THStringGridGzze, 4, "Colbmdm"), "0101");

    // The dialog keeps its ticks; clearing the lower department clears the one above, and
    // nothing ticked allocates nothing.
    dialogs_.OnModal("FormSelectHSBM", [&](vcl::TCustomForm& shown) {
        auto& dialog = dynamic_cast<TFormSelectHSBM&>(shown);
        EXPECT_TRUE(TFormSelectHSBM::Ticked(node(dialog, "01")));
        // Selecting a ticked node clears it. With 0101 cleared, 01 no longer stands for its whole
        // branch and loses its tick too.
        dialog.fcTreeViewDept->SimulateSelect(node(dialog, "0101"));
        EXPECT_FALSE(TFormSelectHSBM::Ticked(node(dialog, "01")));
        dialog.BitBtnOk->Click();
        // With nothing ticked the choice is still a non-empty list, but of values that match none
        // of the departments set up here.
        EXPECT_EQ(dialog.DepartmentChoice, "-100,-200");
    });
    allocation()->MenuItem("NDept").Click();
    vcl::Application->ProcessMessages();
    ASSERT_NE(allocation(), nullptr);
    // The heading and one blank row, so a row count of 2 alone does not mean that something was
    // allocated; the empty department code tells the difference.
    EXPECT_EQ(allocation()->THStringGridGzze->RowCount(), 2);
    EXPECT_EQ(Cell(*allocation()->THStringGridGzze, 1, "Colbmdm"), "");
    EXPECT_FALSE(allocation()->SpeedItem("SpeedItemPZ").Enabled());
    allocation()->Close();
    vcl::Application->ProcessMessages();
    // The dialog and its ticks last through a rebuild of the window but not beyond its closing.
    EXPECT_EQ(AccountingDepartmentChoice(), nullptr);
}

TEST_F(CostAllocation, AnEarlierRunIsShownWithoutTheVoucherCommand) {
    // This adds one employee to run 1 beside the 200 of run 2. The row is written after the window
    // has opened, so it is the selection below that brings it into the grid.
    Sql("insert into GZ_GZ (gsdm, ffnd, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, ffDate, ffcs, jbgz) "
        "values (' ', '2001', '01', '普通工资类别', '01', '部门01', '1', '在编', 'Z1', '张三', '20010210', 1, 800)");
    form_->ComboBox_month->SimulateSelect(0);
    EXPECT_EQ(form_->PayRun, "1");
    EXPECT_EQ(form_->THStringGridGzze->RowCount(), 2);
    EXPECT_EQ(Cell(*form_->THStringGridGzze, 1, "Colbmdm"), "01");
    EXPECT_FALSE(form_->SpeedItem("SpeedItemPZ").Enabled());
    // Going back to run 2 enables the command again, so showing an earlier run does not switch it
    // off for good.
    form_->ComboBox_month->SimulateSelect(1);
    EXPECT_TRUE(form_->SpeedItem("SpeedItemPZ").Enabled());
}

}  // namespace
}  // namespace paydesk::testing
