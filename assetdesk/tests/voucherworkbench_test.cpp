// The voucher workbench: its allocation table and depreciation voucher, its change register,
// and the voucher of several change records.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "assetdesk/cards/changevoucher.h"
#include "assetdesk/session/functionrights.h"
#include "assetdesk/session/openers.h"
#include "assetdesk/session/session.h"
#include "assetdesk/shell/mainform.h"
#include "common/session/gllookup.h"
#include "common/session/glparams.h"
#include "platform/base/strutils.h"
#include "assetdesk/register/formbdsh.h"
#include "assetdesk/vouchers/assetvouchers.h"
#include "assetdesk/vouchers/changeregister.h"
#include "assetdesk/vouchers/depreciationallocation.h"
#include "assetdesk/vouchers/formdjbnew.h"
#include "assetdesk/vouchers/formfamadepz.h"
#include "assetdesk/vouchers/formselectpzlx.h"
#include "assetdeskfixture.h"
#include "common/controls/mwcombotree.h"
#include "common/controls/thdbgrid.h"
#include "common/controls/wedit.h"
#include "common/messagebox.h"
#include "common/session/datamodulepubvexo.h"
#include "common/vouchers/formpz.h"
#include "common/vouchers/voucherbatch.h"
#include "platform/multitier/socketconnection.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/listview.h"
#include "platform/vcl/pagecontrol.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/tabs.h"
#include "testsupport/vcl/pictures.h"
#include "testsupport/vcl/press.h"

namespace assetdesk::testing {
namespace {

using ::testing::ElementsAre;

// Checks the filter text alone, without a server or window. The conditions are joined in a fixed
// order: chosen type, card range, category, then what the tab itself requires. A choice left at
// its neutral value (AllChangeTypes, 0 and 0, an empty category) adds no condition, so the first
// case keeps just ysh='0'.
TEST(ChangeRegisterFilter, EachChoiceAndTabGivesItsCondition) {
    using T = TRegisterTab;
    struct Case {
        const char* Type;
        long long From, To;
        const char* Category;
        T Tab;
        const char* Filter;
    };
    // The card bounds have three readings. 9 and 3 are put in order as 3 to 9; 0 and 5 is a true
    // range from 0; 4 and 0 means the single card 4. A chosen type is added beside the tab's own
    // type condition, so 原值增加 on AuditedOther asks for bdlx='Z' and bdlx='W' at once and lists
    // nothing there.
    const Case cases[] = {
        {AllChangeTypes, 0, 0, "", T::Unaudited, "ysh='0'"},
        {AllChangeTypes, 9, 3, "", T::WithVoucher, "kpbh>=3 and kpbh<=9 and bzpz='1'"},
        {AllChangeTypes, 0, 5, "", T::WithVoucher, "kpbh>=0 and kpbh<=5 and bzpz='1'"},
        {AllChangeTypes, 4, 0, "01", T::Unaudited, "kpbh=4 and lbdm like '01%' and ysh='0'"},
        {AllChangeTypes, 0, 0, "", T::AuditedOther,
         "ysh='1' and bzpz='0' and bdlx<>'Z' and bdlx<>'L' and bdlx<>'1' and bdlx<>'2' and "
         "bdlx<>'J'"},
        {"原值增加", 0, 0, "", T::AuditedOther, "bdlx='Z' and ysh='1' and bzpz='0' and bdlx='W'"},
        {"原值增加", 0, 0, "", T::AwaitingVoucher, "bdlx='Z' and ysh='1' and bzpz='0' and bdlx='Z'"},
        {"部门转移", 0, 0, "", T::AuditedOther, "bdlx='Y' and ysh='1' and bzpz='0' and bdlx='Y'"},
        {"部门转移", 0, 0, "", T::AwaitingVoucher, "bdlx='Y' and ysh='1' and bzpz='0' and bdlx='W'"},
        // A quote in a tree's code stays inside its literal.
        {AllChangeTypes, 0, 0, "0'1", T::Unaudited, "lbdm like '0''1%' and ysh='0'"},
    };
    for (const Case& c : cases) {
        TChangeRegisterChoice choice;
        choice.TypeName = c.Type;
        choice.CardFrom = c.From;
        choice.CardTo = c.To;
        choice.CategoryCode = c.Category;
        choice.Tab = c.Tab;
        EXPECT_EQ(ChangeRegisterFilterText(choice), c.Filter) << c.Type << " " << c.From;
    }
}

// Covers the register's helpers that need no database: the period choices, the type lists and
// codes, the text a value is stored as, and the sum that decides on a total row.
TEST(ChangeRegisterFilter, PeriodsTypesValuesAndTheAllocationTotal) {
    // The months run from the first date's month back to the second's, newest first and across the
    // turn of the year, so 200101 is followed by 200012. 全部期间 heads the list and is all that
    // remains when the first date's month lies before the second's, as in the next check.
    EXPECT_THAT(ChangeRegisterPeriods("20010315", "20001101"),
                ElementsAre("全部期间", "200103", "200102", "200101", "200012", "200011"));
    EXPECT_THAT(ChangeRegisterPeriods("20001015", "20001101"), ElementsAre("全部期间"));
    EXPECT_EQ(ChangeTypeList("1").size(), 17u);
    EXPECT_EQ(ChangeTypeList("0").size(), 12u);
    EXPECT_EQ(ChangeTypeCode("资产类别变动"), 'T');
    // How a value is normalised depends on its type code. For 'Z' the thousands comma goes and two
    // decimals are written, whatever the third argument; for 'A' the percent sign goes and the
    // third argument sets the decimals; 'Y' is just trimmed; 'I' passes through with its trailing
    // blank.
    EXPECT_EQ(ChangeRegisterValueText('Z', "1,500.5", 4), "1500.50");
    EXPECT_EQ(ChangeRegisterValueText('A', "5%", 4), "5.0000");
    EXPECT_EQ(ChangeRegisterValueText('Y', " 车间 ", 4), "车间");
    EXPECT_EQ(ChangeRegisterValueText('I', "3 ", 4), "3 ");
    // The total row needs more than 0.001.
    EXPECT_EQ(AllocationTotalTenThousandths({0.0005, 0.0005}), 10);
    // The sum is kept as whole ten-thousandths, which makes the comparison with the limit exact:
    // 150.5 + 30.00004 is 180.50004, and the last digit is rounded away to give 1805000. In the
    // check before, twice 0.0005 gives 10, just the limit itself.
    EXPECT_EQ(AllocationTotalTenThousandths({150.5, 30.00004}), 1805000);
}

// Three cards of two departments and two categories with the month's depreciation, their
// accounts, and change records of the month: audited ones of every voucher kind and a
// department transfer, and one not audited.
class VoucherWorkbench : public AssetDeskFixture {
protected:
    // Clears the tables the tests count in, then lays down the master data, cards and changes
    // before the login and start. The session's voucher type is set last; the change voucher
    // dialog shows it as its preset, 记 记账凭证.
    VoucherWorkbench() {
        Sql("delete from FA_KP delete from FA_ZJFP delete from FA_BMZJ delete from FA_BDD "
            "delete from FA_GDLB delete from FA_ZJFS delete from GL_PZML delete from GL_PZNR\n"
            "delete from PUBBMXX where gsdm=' '\n"
            "insert into PUBBMXX (bmdm, gsdm, bmmc, syzt) values ('01', ' ', '办公室', '1')\n"
            "insert into PUBBMXX (bmdm, gsdm, bmmc, syzt) values ('02', ' ', '车间', '1')\n"
            "insert into FA_GDLB (gsdm, lbdm, lbmc, zjff) values (' ', '01', '房屋', 1)\n"
            "insert into FA_GDLB (gsdm, lbdm, lbmc, zjff) values (' ', '02', '设备', 1)\n"
            "delete from GL_KMXX where kmdm in ('55001', '55002', '1501', '1502', '1002', '5701')\n"
            "insert into GL_KMXX (kmdm, gsdm, kmmc) values ('55001', ' ', '管理费用')\n"
            "insert into GL_KMXX (kmdm, gsdm, kmmc) values ('55002', ' ', '制造费用')\n"
            "insert into GL_KMXX (kmdm, gsdm, kmmc) values ('1501', ' ', '固定资产')\n"
            "insert into GL_KMXX (kmdm, gsdm, kmmc) values ('1502', ' ', '累计折旧')\n"
            "insert into GL_KMXX (kmdm, gsdm, kmmc) values ('1002', ' ', '银行存款')\n"
            "insert into GL_KMXX (kmdm, gsdm, kmmc) values ('5701', ' ', '营业外支出')\n"
            "insert into FA_BMZJ (gsdm, bmdm, kmdm) values (' ', '01', '55001')\n"
            "insert into FA_BMZJ (gsdm, bmdm, kmdm) values (' ', '02', '55002')\n"
            "insert into FA_ZJFS (gsdm, zjdm, zjfs, kmdm) values (' ', '101', '购入', '1002')\n"
            "insert into FA_ZJFS (gsdm, zjdm, zjfs, kmdm) values (' ', '201', '报废', '5701')\n"
            "delete from GL_PZLX\n"
            "insert into GL_PZLX (pzlxdm, gsdm, pzlxjc, pzlxmc, syzt) values "
            "('记', ' ', '记', '记账凭证', '0')");
        // The figures are chosen so that each grouping gives different sums. By department they
        // are 100 + 50.5 = 150.5 and 30, by category 100 + 30 = 130 and 50.5, and both ways 180.5.
        // Card A02 has a value of 8000 and a net value of 2000, which leaves 6000 of depreciation
        // for its disposal voucher.
        Card(1, "A01", "01", "01", 100, 10000, 10000);
        Card(2, "A02", "01", "02", 50.5, 8000, 2000);
        Card(3, "B01", "02", "01", 30, 5000, 4000);
        // With the register's filters, 7, 8, 9 and 11 await a voucher, 10 is audited but of a type
        // that goes to the other tab, and 12 is unaudited. The last argument of 8 and 9 names a
        // row of FA_ZJFS, from which the counter account comes: 购入 gives 1002 and 报废 gives 5701.
        Change(7, "B01", 'Z', "1000", "1500", "1", "");
        Change(8, "A01", '1', "0", "10000", "1", "购入");
        Change(9, "A02", '2', "8000", "0", "1", "报废");
        Change(10, "A01", 'Y', "01", "02", "1", "");
        Change(11, "B01", 'L', "3000", "2800", "1", "");
        Change(12, "A02", 'Z', "100", "200", "0", "");
        ScriptLogin(Admin);
        EXPECT_TRUE(app_->Start());
        Session().FszVoucherTypeName = "记";
    }
    // The workbench is found by name, since a test may have deleted its window already or had none
    // opened. It goes here, before the base fixture's own destructor runs.
    ~VoucherWorkbench() override {
        if (auto* open = vcl::Screen->FindForm("FormDJBNew")) delete open;
    }
    // Adds an audited card without a voucher, and its depreciation in zj03 of 2001, the column for
    // the March that the tests work in. The texts are pasted into the SQL as they are, so an
    // argument must not contain a quote.
    void Card(int kpbh, const char* gddm, const char* bmdm, const char* lbdm, double zj, double yz,
              double jz) {
        Sql("insert into FA_KP (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, lrr, lrrq, bzpz, ysh, "
            "bmdm, zjfs, yz, jz) values (' ', " + std::to_string(kpbh) + ", '" + gddm + "', '" +
            lbdm + "', '类', '资产" + gddm + "', 1, '', '20010101', '0', '1', '" + bmdm +
            "', '购入', " + std::to_string(yz) + ", " + std::to_string(jz) + ")\n"
            "insert into FA_ZJFP (gsdm, gddm, kjnd, zj03) values (' ', '" + gddm + "', '2001', " +
            std::to_string(zj) + ")");
    }
    // Adds a change dated within March 2001 and without a voucher. The before and after values are
    // texts because their meaning follows bdlx: amounts for 'Z', department codes for 'Y'. As in
    // Card, a quote in an argument would break the statement.
    void Change(int bddbh, const char* gddm, char bdlx, const char* before, const char* after,
                const char* ysh, const char* bmyy) {
        Sql("insert into FA_BDD (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bdrq, jsr, bzpz, ysh, "
            "bmyy) values (' ', " + std::to_string(bddbh) + ", '" + gddm + "', '" +
            std::string(1, bdlx) + "', '" + before + "', '" + after + "', '20010310', '', '0', '" +
            ysh + "', '" + bmyy + "')");
    }
    // Sets the right in the running session, not in the database, so it must follow the login made
    // in the constructor and precede the command that checks it.
    void Grant(const char* right) {
        Session().FunctionRights[static_cast<std::size_t>(FunctionRightIndex(right))] = true;
    }
    // Goes through the real menu item, so the opener's checks run. The result is null when the
    // opening was refused and no workbench exists; if one is already open, that same window is
    // returned.
    TFormDjbNew* Open(const char* menuItem) {
        app_->MainForm()->MenuItem(menuItem).Click();
        return dynamic_cast<TFormDjbNew*>(vcl::Screen->FindForm("FormDJBNew"));
    }
    // Gives one text for each row, with the trimmed fields joined by "|", in the data set's
    // present order. It moves the data set's own cursor, so a test that depends on the current row
    // has to position it after this call.
    static std::vector<std::string> RowsOf(data::TClientDataSet& set,
                                           std::initializer_list<const char*> columns) {
        std::vector<std::string> rows;
        for (set.First(); !set.Eof(); set.Next()) {
            std::string row;
            for (const char* c : columns)
                row += (c == *columns.begin() ? "" : "|") +
                       std::string(base::Trim(common::FieldText(set, c)));
            rows.push_back(row);
        }
        // Leaves the cursor on the first row instead of at the end, so that a following command
        // has a current record.
        set.First();
        return rows;
    }
    // Only queues the answer; the dialog is modal, so this must be called before the click that
    // opens it. The fixture holds a single voucher type, so the first cell is 记.
    void ChooseFirstVoucherType() {
        dialogs_.OnModal("formSelectPZLX", [](vcl::TCustomForm& form) {
            auto& d = dynamic_cast<TformSelectPZLX&>(form);
            testsupport::ClickCell(*d.DBGrid1);
            d.BitBtnOk->Click();
        });
    }
    // The voucher's lines in order, each as line number, account, side (借 or 贷), amount and
    // department, with tabs between them.
    std::vector<std::string> Lines(const std::string& number) {
        return Rows("select flh, rtrim(kmdm), jdbz, je, rtrim(bmdm) from GL_PZNR where pzh='" +
                    number + "' order by flh");
    }
    // Debits less credits, as the server prints the sum: "0" for a balanced voucher. Over no lines
    // at all SQL's sum is null, so a missing voucher is not the same as a balanced one.
    std::string Balance(const std::string& number) {
        return Scalar("select sum(case when jdbz='借' then je else -je end) from GL_PZNR where "
                      "pzh='" + number + "'");
    }
};

// The first two openings fail for want of a right, each with its own message. The third has its
// right, so the shortened start date is the one reason left, and the message quotes it back.
TEST_F(VoucherWorkbench, OpeningIsRefusedWithoutTheRightOrWithADateNotSet) {
    EXPECT_EQ(Open("NZJFPB"), nullptr);
    EXPECT_EQ(Open("NPZCL"), nullptr);
    Grant("(固资)折旧分配表");
    Session().FszStartDate = "2001";
    EXPECT_EQ(Open("NZJFPB"), nullptr);
    EXPECT_THAT(Texts(), ElementsAre("对不起，你没有查询折旧分配表的权限。",
                                     "对不起,您没有编制凭证的权限。",
                                     "系统启用日期\":2001\"没有初始化,\r请更正启用日期后，再进行本项操作。"));
}

// Opens the allocation table with its viewing right and checks both groupings against the
// fixture's cards. The voucher commands are on for the department grouping and off for the
// category one.
TEST_F(VoucherWorkbench, TheAllocationTableAddsUpTheMonthByDepartmentAndCategory) {
    Grant("(固资)折旧分配表");
    TFormDjbNew* bench = Open("NZJFPB");
    ASSERT_NE(bench, nullptr) << ::testing::PrintToString(Texts());
    EXPECT_EQ(bench->Caption(), "折旧分配表");
    EXPECT_FALSE(bench->TabSetDJB->Visible());
    EXPECT_EQ(bench->LabelFprq->Caption(), "2001年03月");
    // Department 01 adds up cards A01 and A02, 100 + 50.5, and department 02 has B01's 30. The
    // last row is the total, with its label in the name column and no code or account.
    EXPECT_THAT(RowsOf(bench->ClientDataSetZjfpb, {"bmdm", "bmmc", "kmdm", "kmmc", "zj"}),
                ElementsAre("01|办公室|55001|管理费用|150.5", "02|车间|55002|制造费用|30",
                            "|本期折旧总额|||180.5"));
    EXPECT_TRUE(bench->SpeedItemPZ->Enabled());
    EXPECT_TRUE(bench->NExce_Pz->Enabled());
    // A low floor for the drawn pixels: it tells a painted window from a blank one without tying
    // the test to an exact picture.
    testsupport::Picture picture = testsupport::GrabPicture(*bench, "workbench_allocation.png");
    EXPECT_GT(picture.InkedPixels(), 1500);

    // Regroups the same month by category. Cards A01 and B01 are both of category 01, hence 100 +
    // 30 = 130, while the total stays 180.5.
    bench->RBSort->Click();
    EXPECT_THAT(RowsOf(bench->ClientDataSetZjfpb, {"lbdm", "lbmc", "zj"}),
                ElementsAre("01|类|130", "02|类|50.5", "|本期折旧总额|180.5"));
    EXPECT_TRUE(bench->DBGridZjfpLb->Visible());
    EXPECT_FALSE(bench->DBGridZjfpBm->Visible());
    EXPECT_FALSE(bench->SpeedItemPZ->Enabled());
    // The same menu item brings the open window forward, on the page it shows.
    EXPECT_EQ(Open("NKpbddjb"), bench);
    EXPECT_EQ(bench->Mode(), 0);
}

// Follows the month's voucher from the command through the type choice, the question and the
// editor, then checks that the month cannot be compiled again, neither in this window nor in a new
// one.
TEST_F(VoucherWorkbench, TheDepreciationVoucherIsCompiledOnceAndOpenedInTheEditor) {
    Grant("(固资)凭证编制");
    TFormDjbNew* bench = Open("NPZCL");
    ASSERT_NE(bench, nullptr) << ::testing::PrintToString(Texts());
    EXPECT_TRUE(bench->TabSetDJB->Visible());
    ChooseFirstVoucherType();
    std::string shown;
    dialogs_.OnModal("FormPZ", [&shown](vcl::TCustomForm& form) {
        auto& editor = dynamic_cast<common::TFormPZ&>(form);
        shown = editor.LabelPzlx->Caption() + editor.EditPzxh->Text() + " " +
                editor.LabelHJJFJE->Caption();
        testsupport::KeepPicture(editor, "workbench_depreciation_voucher.png");
        editor.SetModalResult(vcl::mrOk);
    });
    // Answers the question whether to edit the voucher now. Like the two dialog handlers above it
    // is queued before the click, because the click does not return until the whole chain of
    // dialogs is over.
    dialogs_.Answer(vcl::mrYes);
    bench->SpeedItemPZ->Click();
    // Type 记, number 1, and the month's full depreciation on the debit side: 150.5 + 30 = 180.50.
    EXPECT_EQ(shown, "记1 180.50");
    EXPECT_TRUE(bench->VoucherMade());
    EXPECT_FALSE(bench->SpeedItemPZ->Enabled());
    // The mark that the month has its voucher is stored on the server, which is how a workbench
    // opened later knows of it.
    EXPECT_EQ(Scalar("select zjpz from FA_RQ"), "1");
    // Switching the grouping sets the commands anew. Coming back to the department page, where
    // they are normally on, must not bring them back once the voucher is made.
    bench->RBSort->Click();
    bench->RBDept->Click();
    EXPECT_FALSE(bench->NExce_Pz->Enabled());
    // A workbench opened again reads the mark; the depreciation run is blocked.
    delete bench;
    bench = Open("NPZCL");
    ASSERT_NE(bench, nullptr);
    EXPECT_FALSE(bench->SpeedItemPZ->Enabled());
    // Besides returning true, this call tells the operator that depreciation can no longer be
    // calculated; that is the second of the texts expected below.
    EXPECT_TRUE(DepreciationVoucherMade());
    EXPECT_THAT(Texts(), ElementsAre("是否需要立即修改凭证？", "本月已编制凭证,不能再计算折旧。"));
}

// Walks the four tabs in order: unaudited, audited without a voucher to make, awaiting a voucher,
// with a voucher. Each tab decides which commands are on, and the choices above the grid keep
// their effect when the tab changes.
TEST_F(VoucherWorkbench, TheRegisterListsEachTabAndTheTypeChoiceMovesRowsBetweenThem) {
    TFormDjbNew* bench = Open("NKpbddjb");
    ASSERT_NE(bench, nullptr) << ::testing::PrintToString(Texts());
    EXPECT_EQ(bench->Caption(), "卡片变动登记簿");
    auto listed = [&] { return RowsOf(bench->ClientDataSet_BDBGrid, {"bddbh", "ffName", "BDQNR", "BDHNR"}); };
    EXPECT_THAT(listed(), ElementsAre("12|原值增加|100.00|200.00"));
    EXPECT_TRUE(bench->Speed_BDBSH->Enabled());
    EXPECT_FALSE(bench->Speed_BDBPZ->Enabled());
    bench->PageControl_BDBdata->SimulateSelectTab(1);
    // A transfer is stored as the department codes 01 and 02, and the register shows their names
    // instead.
    EXPECT_THAT(listed(), ElementsAre("10|部门转移|办公室|车间"));
    EXPECT_TRUE(bench->Speed_BDBXS->Enabled());
    EXPECT_EQ(bench->ActiveRegisterGrid(), bench->THDBGrid_BDBSHY);
    bench->PageControl_BDBdata->SimulateSelectTab(2);
    // The rows come grouped by type (additions, reductions, value changes, depreciation changes)
    // and not by change number, which is why 7 stands after 9.
    EXPECT_THAT(listed(), ElementsAre("8|资产增加|0.00|10000.00", "9|资产减少|8000.00|0.00",
                                      "7|原值增加|1000.00|1500.00",
                                      "11|累计折旧变动|3000.00|2800.00"));
    EXPECT_TRUE(bench->Speed_BDBPZ->Enabled());
    EXPECT_TRUE(bench->NP_BDBPZ->Enabled());
    testsupport::Picture picture = testsupport::GrabPicture(*bench, "workbench_register.png");
    EXPECT_GT(picture.InkedPixels(), 2000);
    bench->combobox_BDBBDLX->SimulateSelect(3);  // 原值增加
    EXPECT_THAT(listed(), ElementsAre("7|原值增加|1000.00|1500.00"));
    // An end of 2 with no start means cards 0 to 2. Record 7 belongs to B01, which is card 3, so
    // it drops out; setting the end back to 0 lifts the condition.
    bench->WEdit_BDBKPend->SetText("2");
    EXPECT_THAT(listed(), ::testing::IsEmpty());
    bench->WEdit_BDBKPend->SetText("0");
    bench->PageControl_BDBdata->SimulateSelectTab(1);
    // 原值增加 is still chosen, and its code 'Z' cannot also meet this tab's own type condition, so
    // record 10 is hidden too.
    EXPECT_THAT(listed(), ::testing::IsEmpty());
    // No voucher has been compiled, so this tab is empty; preview and print then answer with a
    // message instead of opening anything.
    bench->PageControl_BDBdata->SimulateSelectTab(3);
    EXPECT_FALSE(bench->Speed_BDBPZ->Enabled());
    EXPECT_FALSE(bench->Speed_BDBXS->Enabled());
    bench->Speed_BDBPreview->Click();
    bench->Speed_BDBprint->Click();
    EXPECT_THAT(Texts(), ElementsAre("没有数据，打印预览功能不能执行。", "没有数据，打印功能不能执行。"));
}

// Every tab of the register draws its eleven columns, also once the workbench was opened on
// another page before and closed, and on every opening after.
TEST_F(VoucherWorkbench, EveryTabOfTheRegisterDrawsItsColumns) {
    Grant("(固资)凭证编制");
    // The window goes as at its close: its grids keep their layouts.
    auto close = [](TFormDjbNew* bench) { delete bench; };
    // The first window is opened on the compilation page, so it is closed with the register's
    // grids not shown. What it leaves behind as their layouts must not hide columns in the next
    // window.
    TFormDjbNew* compilation = Open("NPZCL");
    ASSERT_NE(compilation, nullptr) << ::testing::PrintToString(Texts());
    close(compilation);
    // Two rounds, because they start from different layouts: the first from those the compilation
    // window left, the second from those of a register whose tabs were all shown.
    for (int opening = 1; opening <= 2; ++opening) {
        TFormDjbNew* bench = Open("NKpbddjb");
        ASSERT_NE(bench, nullptr) << ::testing::PrintToString(Texts());
        for (int tab : {0, 1, 2, 3}) {
            bench->PageControl_BDBdata->SimulateSelectTab(tab);
            SCOPED_TRACE("opening " + std::to_string(opening) + ", " +
                         bench->PageControl_BDBdata->ActivePage()->Caption());
            // Each tab has a grid of its own, so it is fetched again after the tab was selected.
            common::TTHDBGrid& grid = *bench->ActiveRegisterGrid();
            std::vector<std::string> drawn;
            for (int i = 0; i < grid.Columns().Count(); ++i) {
                // The grid counts its indicator column, the column list does not, so the index is
                // shifted by the offset. A column counts as drawn when the grid really has it and
                // its width is above zero.
                const int col = i + grid.IndicatorOffset();
                if (col < grid.ColCount() && grid.ColWidths(col) > 0)
                    drawn.push_back(grid.Columns().Items(i)->Title().Caption());
            }
            EXPECT_THAT(drawn, ElementsAre("变动编号", "固定资产代码", "固定资产名称", "卡片编号",
                                           "变动类型", "变动前值", "变动后值", "变动日期",
                                           "变动原因", "录入人", "审核人"));
        }
        close(bench);
    }
}

// Takes a selected record through the audit dialog and checks that the register follows: the
// record leaves the unaudited list, and a change of period moves the register to another tab.
TEST_F(VoucherWorkbench, TheAuditDialogReadsTheSelectedRowsAndTheRegisterFollows) {
    Grant("(固资)凭证编制");
    Grant("(固资)卡片变动登记簿_审核");
    // A second unaudited record makes the selected rows differ from the listed ones: 12 alone
    // against 12 and 13.
    Change(13, "B01", 'S', "11", "12", "0", "");
    // Record 12 now starts from 8000, the value card A02 holds, and rises to 8100; it also has an
    // entry name, and the card has its depreciation terms. In this state the audit passes it.
    Sql("update FA_BDD set jsr='李', bdqnr='8000', bdhnr='8100' where bddbh=12\n"
        "update FA_KP set yjnx=10, yynx=0, yyyf=0, ksrq='20010101', jczl=5 where gddm='A02'");
    TFormDjbNew* bench = Open("NPZCL");
    ASSERT_NE(bench, nullptr);
    // The tab set of 凭证编制 switches to the register.
    bench->TabSetDJB->SimulateSelectTab(1);
    EXPECT_EQ(bench->NotebookDJB->ActivePage(), "bdd");
    ASSERT_EQ(RowsOf(bench->ClientDataSet_BDBGrid, {"bddbh"}).size(), 2u);
    // The selection is made for the data set's current row, so the cursor has to stand on record
    // 12 first.
    bench->ClientDataSet_BDBGrid.First();
    bench->THDBGrid_BDBSHN->SelectedRows().SetCurrentRowSelected(true);
    EXPECT_THAT(bench->SelectedChanges(), ElementsAre(12));
    EXPECT_THAT(bench->CurrentChanges(), ElementsAre(12, 13));
    std::string count;
    std::vector<std::string> lines;
    dialogs_.OnModal("FormBDSH", [&](vcl::TCustomForm& shown) {
        auto& audit = dynamic_cast<TFormBDSH&>(shown);
        count = audit.Label_Num->Caption();
        // Runs the audit inside the dialog. The result lines are copied before the return button
        // closes it, because the form is not at hand once the modal call has ended.
        audit.Button_Star->Click();
        lines = audit.ResultLines();
        audit.ButtonBack->Click();
    });
    bench->Speed_BDBSH->Click();
    EXPECT_THAT(lines, ElementsAre("12号变动记录: 通过审核"));
    EXPECT_EQ(count, "选择审核范围内的未审核变动记录数：1");
    EXPECT_EQ(Scalar("select ysh from FA_BDD where bddbh=12"), "1");
    EXPECT_THAT(RowsOf(bench->ClientDataSet_BDBGrid, {"bddbh"}), ElementsAre("13"));
    // An earlier period or all of them show the records with a voucher, commands off.
    bench->ComboBox_BDBDate->SimulateSelect(0);
    // Entry 0 of the periods is 全部期间. Choosing it switches to the tab of records with a voucher,
    // and audit and delete go off with it.
    EXPECT_EQ(bench->PageControl_BDBdata->ActivePage(), bench->TabSheet_BDBPZY);
    EXPECT_FALSE(bench->Speed_BDBSH->Enabled());
    EXPECT_FALSE(bench->Speed_BDBdel->Enabled());
    bench->TabSetDJB->SimulateSelectTab(0);
    EXPECT_EQ(bench->NotebookDJB->ActivePage(), "fpb");
}

// The button's state comes from the list as it was read, so the server has to check again at the
// moment of deletion. The record is audited behind the window's back to show that this check
// holds.
TEST_F(VoucherWorkbench, DeletingARecordIsRefusedOnTheServerOnceItIsAudited) {
    Grant("(固资)卡片变动登记簿_录入");
    TFormDjbNew* bench = Open("NKpbddjb");
    ASSERT_NE(bench, nullptr);
    // Record 12 is the fixture's one unaudited change, so the clicked cell belongs to it.
    testsupport::ClickCell(*bench->THDBGrid_BDBSHN);
    ASSERT_TRUE(bench->Speed_BDBdel->Enabled());
    // Another station audits the record after the list was read.
    Sql("update FA_BDD set ysh='1' where bddbh=12");
    dialogs_.Answer(vcl::mrYes);
    bench->Speed_BDBdel->Click();
    EXPECT_EQ(Scalar("select count(*) from FA_BDD where bddbh=12"), "1");
    Sql("update FA_BDD set ysh='0' where bddbh=12");
    // With the audit mark taken back, the list is read again and the row chosen again; this time
    // the same command deletes the record. The question is asked both times, the refusal told
    // once.
    bench->Speed_BDBrefresh->Click();
    testsupport::ClickCell(*bench->THDBGrid_BDBSHN);
    dialogs_.Answer(vcl::mrYes);
    bench->Speed_BDBdel->Click();
    EXPECT_EQ(Scalar("select count(*) from FA_BDD where bddbh=12"), "0");
    EXPECT_THAT(Texts(), ElementsAre("确定删除该变动纪录吗？", "该变动记录已审核或已制作凭证，不能删除。",
                                     "确定删除该变动纪录吗？"));
}

TEST_F(VoucherWorkbench, TwoStationsCompilingTheMonthAtOnceGetOneVoucher) {
    // Both stations have read the month and drawn the same number before either writes.
    const std::vector<std::string> mine = DepreciationVoucherStatements("20010320", " ");
    // Both lists are built before either runs, so they carry the same voucher number. The
    // comparison below makes sure that the two batches really do compete for it.
    const std::vector<std::string> theirs = DepreciationVoucherStatements("20010320", " ");
    ASSERT_FALSE(mine.empty());
    ASSERT_EQ(mine, theirs);
    multitier::TSocketConnection other;
    other.SetServerName("Corvex.FAQuery");
    other.SetAddress("127.0.0.1");
    other.SetPort(Port());
    auto& server = dynamic_cast<multitier::TAppServerProxy&>(other.GetAppServer());
    // The second connection is a session of its own on the server and has to log in for itself
    // before it can run a batch.
    ASSERT_TRUE(server.CallMethod("NewLogin", {"", "zw0001", "", ""}).AsBoolean());
    ASSERT_TRUE(server.CallMethod("CheckOperator", {Clerk.Name, Clerk.Password}).AsBoolean());
    bool theirsWritten = false;
    std::thread station([&] { theirsWritten = common::RunVoucherBatch(&other, theirs); });
    const bool mineWritten = common::RunVoucherBatch(
        common::TDataModuleDataPubVexo::Instance().ClientDataSetPub.RemoteServer(), mine);
    // Must come before theirsWritten is read: the flag is a plain bool written by the other
    // thread, and the join is what makes its value visible here. It also frees the connection for
    // the later use on this thread.
    station.join();
    // Exactly one batch goes through. Which one depends on timing, so the test does not name the
    // winner.
    EXPECT_NE(mineWritten, theirsWritten);
    EXPECT_EQ(Scalar("select count(*) from GL_PZML"), "1");
    // Three lines are one voucher's worth. Any trace of the losing batch would raise this count.
    EXPECT_EQ(Scalar("select count(*) from GL_PZNR"), "3");
    EXPECT_EQ(Scalar("select zjpz from FA_RQ"), "1");
    // A station that draws its number after the first voucher is refused by the mark alone.
    const std::vector<std::string> late = DepreciationVoucherStatements("20010320", " ");
    ASSERT_FALSE(late.empty());
    EXPECT_FALSE(common::RunVoucherBatch(&other, late));
    EXPECT_EQ(Scalar("select count(*) from GL_PZML"), "1");
}

// The commands can be clicked without the rights; the refusal comes on the click. The second and
// third are tried on the tab awaiting vouchers, where both are on.
TEST_F(VoucherWorkbench, RegisterCommandsWithoutTheirRightsAreRefused) {
    TFormDjbNew* bench = Open("NKpbddjb");
    ASSERT_NE(bench, nullptr);
    bench->Speed_BDBSH->Click();
    bench->PageControl_BDBdata->SimulateSelectTab(2);
    bench->Speed_BDBPZ->Click();
    bench->Speed_BDBXS->Click();
    EXPECT_THAT(Texts(), ElementsAre("对不起，您无权审核固定资产变动。", "对不起，您无权编制凭证。",
                                     "对不起，您无权销审固定资产变动。"));
}

// The voucher dialog of the register, driven as the operator does.
class ChangeRecordsVoucher : public VoucherWorkbench {
protected:
    // Chooses the rows of the listed change numbers, moves them over and confirms.
    void Compile(TFormFAMadePZ& d, std::vector<int> numbers) {
        // Sets the state of every listed row, so a selection left from before is cleared. The
        // list's order decides, not that of the numbers: {8, 7} moves 7 first. A number that is
        // not listed is passed over without an error.
        for (int i = 0; i < d.ListView1->Items().Count(); ++i) {
            vcl::TListItem* item = d.ListView1->Items().Item(i);
            item->SetSelected(std::find(numbers.begin(), numbers.end(),
                                        std::stoi(item->Caption())) != numbers.end());
        }
        d.SpeedButton_tosel->Click();
        d.ButtonOK->Click();
    }
};

// Takes two of the four waiting records through the dialog into one voucher and checks the stored
// lines, the marks on records and cards, and both lists afterwards.
TEST_F(ChangeRecordsVoucher, SeveralRecordsMakeOneVoucherAndLeaveTheWaitingList) {
    Grant("(固资)卡片变动登记簿_凭证");
    TFormDjbNew* bench = Open("NKpbddjb");
    ASSERT_NE(bench, nullptr);
    bench->PageControl_BDBdata->SimulateSelectTab(2);
    std::vector<std::string> before, after;
    std::string shown;
    // The editor opens from within the voucher dialog, during the confirmation in Compile, so its
    // handler has to be in place before the outer dialog starts.
    dialogs_.OnModal("FormPZ", [&shown](vcl::TCustomForm& form) {
        auto& editor = dynamic_cast<common::TFormPZ&>(form);
        shown = editor.EditPzxh->Text() + " " + editor.LabelHJJFJE->Caption() + " " +
                editor.LabelHJDFJE->Caption();
        editor.SetModalResult(vcl::mrOk);
    });
    dialogs_.OnModal("FormFAMadePZ", [&](vcl::TCustomForm& form) {
        auto& d = dynamic_cast<TFormFAMadePZ&>(form);
        for (int i = 0; i < d.ListView1->Items().Count(); ++i)
            before.push_back(d.ListView1->Items().Item(i)->Caption() + " " +
                             d.ListView1->Items().Item(i)->SubItems()[2]);
        EXPECT_EQ(d.ComboBox1->Text(), "记 记账凭证");
        testsupport::KeepPicture(d, "changevoucher_dialog.png");
        Compile(d, {8, 7});
        for (int i = 0; i < d.ListView1->Items().Count(); ++i)
            after.push_back(d.ListView1->Items().Item(i)->Caption());
        d.ButtonExit->Click();
    });
    bench->Speed_BDBPZ->Click();
    // The type shown for record 11 carries its direction, 减少, because its value falls from 3000 to
    // 2800.
    EXPECT_THAT(before, ElementsAre("7 原值增加", "8 资产增加", "9 资产减少", "11 累计折旧变动减少"));
    EXPECT_THAT(after, ElementsAre("9", "11"));
    // Record 7 gives one line, the debit of 1500 - 1000 = 500 on 1501 for department 02. Record 8
    // gives two, the debit of 10000 on 1501 and the credit on 1002 that 购入 leads to.
    const std::string number = common::VoucherNumberText("记", 1);
    // The lines in the order the records were moved over.
    EXPECT_THAT(Lines(number), ElementsAre("1\t1501\t借\t500\t02", "2\t1501\t借\t10000\t01",
                                           "3\t1002\t贷\t10000\t01"));
    EXPECT_EQ(Scalar("select pzzy + '/' + convert(varchar(20), pzje) from GL_PZML"),
              "固定资产(增减,原值变动,累计折旧变动)/10500");
    // Debits of 500 + 10000 against a credit of 10000: the missing 500 is record 7's counter
    // entry.
    EXPECT_EQ(shown, "1 10,500.00 10,000.00");
    // The value increase's debit has no credit: the voucher is stored as an erroneous one,
    // which no one audits or posts before it is completed, and the operator is told.
    EXPECT_EQ(Scalar("select shID from GL_PZML"), "-2");
    EXPECT_THAT(Texts(), ::testing::Contains("凭证借贷不平衡或有分录没有科目，已作为错误凭证保存，"
                                             "不能审核记账；请在凭证中补齐分录后保存。"));
    EXPECT_EQ(Scalar("select count(*) from FA_BDD where bzpz='1' and pzh='" + number +
                     "' and pzrq='20010320'"), "2");
    // The text is two fields run together: the padded voucher number ending in 1, then the card's
    // voucher mark 1.
    EXPECT_EQ(Scalar("select rtrim(pzh) + bzpz from FA_KP where gddm='A01'"), "记       11");
    // An addition marks its card as having a voucher; a change of value marks just its own record
    // and leaves the card at 0.
    EXPECT_EQ(Scalar("select bzpz from FA_KP where gddm='B01'"), "0");
    // The register lists them with their voucher now.
    bench->PageControl_BDBdata->SimulateSelectTab(3);
    EXPECT_EQ(RowsOf(bench->ClientDataSet_BDBGrid, {"bddbh"}).size(), 2u);
}

// The compiled voucher opened in the editor: a summary typed into a line and not saved makes
// 退出 or the window's close ask first, whether the line was left or its cell is still being
// typed in; 取消 keeps the voucher open with the text, 放弃 closes it and nothing is stored. A
// voucher only gone through with the arrow keys closes at once.
TEST_F(ChangeRecordsVoucher, AnEditedVoucherAsksBeforeItsChangesAreThrownAway) {
    using common::TFormPZ;
    // Focus, row and column come first, since F2 opens the cell editor on the current cell, and
    // the text has to be typed into that editor.
    auto typeSummary = [](TFormPZ& editor) {
        common::TTHStringGrid& g = *editor.THStringGridPz;
        g.SetFocus();
        g.SetRow(1);
        g.SetCol(g.ColumnIndexByName("Zy"));
        g.SimulateKeyDown(vcl::VK_F2);
        g.InplaceEditor()->SimulateTyping("补齐贷方");
    };
    auto exit = [](TFormPZ& editor) { editor.SpeedItemExit->Click(); };
    auto closeBox = [](TFormPZ& editor) { editor.Close(); };
    // Each case takes a record of its own, because a compiled record leaves the waiting list and
    // could not serve twice.
    const struct {
        const char* what;
        int record;
        std::function<void(TFormPZ&)> edit, close;
        bool asks;
    } cases[] = {
        {"a summary typed and its line left with Down", 7,
         [&](TFormPZ& editor) {
             typeSummary(editor);
             editor.THStringGridPz->InplaceEditor()->SimulateKeyDown(vcl::VK_DOWN);
         },
         exit, true},
        {"a summary typed, its cell still open", 8, typeSummary, closeBox, true},
        {"the lines gone through with the arrow keys", 9,
         [](TFormPZ& editor) {
             common::TTHStringGrid& g = *editor.THStringGridPz;
             g.SetFocus();
             g.SetRow(1);
             g.SimulateKeyDown(vcl::VK_F2);
             g.InplaceEditor()->SimulateKeyDown(vcl::VK_DOWN);
             g.InplaceEditor()->SimulateKeyDown(vcl::VK_RIGHT);
         },
         exit, false},
    };
    Grant("(固资)卡片变动登记簿_凭证");
    Grant("(固资)凭证编制");
    TFormDjbNew* bench = Open("NKpbddjb");
    ASSERT_NE(bench, nullptr);
    bench->PageControl_BDBdata->SimulateSelectTab(2);
    // Counts how often the save question has been shown since the messages were last cleared,
    // which happens at the start of each case.
    auto asked = [this] {
        const std::vector<std::string> texts = Texts();
        return std::count(texts.begin(), texts.end(), "当前数据信息已被修改，确定存盘吗？");
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs_.ClearMessages();
        dialogs_.OnModal("FormPZ", [&](vcl::TCustomForm& form) {
            auto& editor = dynamic_cast<TFormPZ&>(form);
            c.edit(editor);
            ASSERT_TRUE(editor.Editable());
            if (c.asks) {
                // The first attempt is answered with cancel: the editor must stay open, the
                // question must have come once, and the typed text must still be in the cell. The
                // answer for the second attempt is queued after that.
                dialogs_.Answer(common::mrMyCancel);
                c.close(editor);
                EXPECT_EQ(editor.ModalResult(), vcl::mrNone) << "取消 keeps the voucher open";
                EXPECT_EQ(asked(), 1);
                std::string summary;
                editor.THStringGridPz->GetCellByName(1, "Zy", summary);
                EXPECT_THAT(summary, ::testing::HasSubstr("补齐贷方"));
                dialogs_.Answer(common::mrAbolish);
            }
            c.close(editor);
            EXPECT_NE(editor.ModalResult(), vcl::mrNone) << "the voucher is closed";
        });
        dialogs_.OnModal("FormFAMadePZ", [&](vcl::TCustomForm& form) {
            auto& d = dynamic_cast<TFormFAMadePZ&>(form);
            Compile(d, {c.record});
            d.ButtonExit->Click();
        });
        bench->Speed_BDBPZ->Click();
        // Two questions where something was typed, one for the cancelled and one for the abandoned
        // close; none where the lines were merely visited.
        EXPECT_EQ(asked(), c.asks ? 2 : 0);
    }
    // The three vouchers were stored when they were compiled, before the editor opened. Abandoning
    // the edit drops the typed summary and not the voucher.
    EXPECT_EQ(Scalar("select count(*) from GL_PZML"), "3");
    EXPECT_EQ(Scalar("select count(*) from GL_PZNR where zy like '%补齐%'"), "0");
}

// Creates the dialog directly, without the workbench and its rights; the waiting records are in
// its list as soon as it exists. Moves one record and then all of them, there and back.
TEST_F(ChangeRecordsVoucher, RecordsMoveBetweenTheListsAndBack) {
    TFormFAMadePZ d(nullptr);
    auto listed = [&] {
        std::vector<std::string> rows;
        for (int i = 0; i < d.ListView1->Items().Count(); ++i)
            rows.push_back(d.ListView1->Items().Item(i)->Caption() + " " +
                           d.ListView1->Items().Item(i)->SubItems()[2]);
        return rows;
    };
    d.ListView1->Items().Item(3)->SetSelected(true);
    d.SpeedButton_tosel->Click();
    EXPECT_EQ(d.ListBoxPZ->Items()[0], "变动记录单号:11");
    d.ListBoxPZ->SetSelected(0, true);
    d.SpeedButton_toAll->Click();
    EXPECT_EQ(d.ListBoxPZ->Items().Count(), 0);
    // A record moved back appears with its plain type name, without the 减少 that the list shows
    // when it is first read.
    EXPECT_EQ(listed().back(), "11 累计折旧变动");
    d.SpeedButton_AlltoSel->Click();
    EXPECT_TRUE(listed().empty());
    EXPECT_EQ(d.ListBoxPZ->Items().Count(), 4);
    // Moving all records labels them 变动纪录单号, one character different from the 变动记录单号 of a single
    // move. The number after the colon is the same in both.
    EXPECT_EQ(d.ListBoxPZ->Items()[0], "变动纪录单号:7");
    d.SpeedButton_AlltoAll->Click();
    EXPECT_THAT(listed(), ElementsAre("7 原值增加", "8 资产增加", "9 资产减少", "11 累计折旧变动"));
    // Nothing chosen: 确定 does nothing.
    d.ButtonOK->Click();
    EXPECT_EQ(Scalar("select count(*) from GL_PZML"), "0");
}

// Checks a disposal, whose lines balance by themselves, and a depreciation change, which has a
// single line.
TEST_F(ChangeRecordsVoucher, AReductionBalancesAndADepreciationChangeHasItsLine) {
    TFormFAMadePZ d(nullptr);
    // With the box off the voucher is stored without opening the editor, so no handler for it is
    // needed.
    d.CheckBox1->SetChecked(false);
    Compile(d, {9});
    const std::string first = common::VoucherNumberText("记", 1);
    // The card's value of 8000 leaves 1501. It is matched by the net value of 2000 on 5701, the
    // account of 报废, and by the depreciation so far, 8000 - 2000 = 6000, on 1502.
    EXPECT_THAT(Lines(first), ElementsAre("1\t1501\t贷\t8000\t01", "2\t5701\t借\t2000\t01",
                                          "3\t1502\t借\t6000\t01"));
    EXPECT_EQ(Balance(first), "0");
    EXPECT_EQ(Scalar("select pzzy + '/' + convert(varchar(20), pzje) + '/' + "
                     "convert(varchar(20), shID) from GL_PZML"),
              "资产减少(变动单号:9)/8000/-1");  // balanced: no error mark
    EXPECT_EQ(Scalar("select bzpz from FA_KP where gddm='A02'"), "1");
    Compile(d, {11});
    // The fall from 3000 to 2800 is a debit of 200 on 1502 for B01's department. The voucher takes
    // the next number, 2.
    EXPECT_THAT(Lines(common::VoucherNumberText("记", 2)), ElementsAre("1\t1502\t借\t200\t02"));
    EXPECT_EQ(Scalar("select pzzy from GL_PZML where pzh='" + common::VoucherNumberText("记", 2) +
                     "'"), "累计折旧减少(变动单号:11)");
}

// Three ways for a compilation to fail: a card is missing, a statement fails, the record was taken
// meanwhile. Each must leave no voucher behind and tell the operator.
TEST_F(ChangeRecordsVoucher, RefusalsAndFailuresAreToldAndLeaveNothing) {
    TFormFAMadePZ d(nullptr);
    d.CheckBox1->SetChecked(false);
    // The card of a chosen record is gone.
    Sql("delete from FA_KP where gddm='B01'");
    // Record 8 alone would be in order, but its voucher is shared with record 7, whose card is
    // missing, so nothing is written for either.
    Compile(d, {8, 7});
    EXPECT_EQ(Scalar("select count(*) from GL_PZNR"), "0");
    // A statement fails in the middle: nothing stays, and the operator is told.
    Sql("create trigger InjectedFault on FA_KP for update as raiserror('injected', 16, 1)");
    // Puts the records of the failed attempt back into the waiting list; otherwise they would be
    // compiled along with record 9.
    d.SpeedButton_AlltoAll->Click();
    Compile(d, {9});
    EXPECT_EQ(Scalar("select count(*) from GL_PZNR"), "0");
    EXPECT_EQ(Scalar("select count(*) from GL_PZML"), "0");
    // The trigger fires on the update of the card, which a disposal needs for its mark. That the
    // record's mark is 0 as well shows that the batch is undone as a whole.
    EXPECT_EQ(Scalar("select bzpz from FA_BDD where bddbh=9"), "0");
    // Another station compiled the record after the list was read.
    Sql("drop trigger InjectedFault");
    d.SpeedButton_AlltoAll->Click();
    // The steps of Compile written out, because the other station's update has to fall between
    // moving the record over and confirming it.
    for (int i = 0; i < d.ListView1->Items().Count(); ++i)
        d.ListView1->Items().Item(i)->SetSelected(d.ListView1->Items().Item(i)->Caption() == "9");
    d.SpeedButton_tosel->Click();
    ASSERT_EQ(d.ListBoxPZ->Items().Count(), 1);
    Sql("update FA_BDD set bzpz='1' where bddbh=9");
    d.ButtonOK->Click();
    EXPECT_EQ(Scalar("select count(*) from GL_PZML"), "0");
    EXPECT_THAT(Texts(), ElementsAre("数据有误，不能做凭证", "编制凭证失败，请稍候重试。",
                                     "数据有误，不能做凭证"));
}

// With the check on, a higher voucher number must not have an earlier date. Number 1 is dated
// 20010328 and the new voucher would be number 2 on 20010320, so it is refused.
TEST_F(ChangeRecordsVoucher, ACompiledNumberMustNotPrecedeALaterDateWhereTheSetAsks) {
    // A voucher of the month dated after the business date holds number 1.
    Sql("insert into GL_PZML (gsdm, kjqj, pzly, pzh, pzrq, srID, sr, jsr, srrq, shrq, jzrq, zt, "
        "pzzy, pzje) values (' ', '200103', 'FA', '" + common::VoucherNumberText("记", 1) +
        "', '20010328', 1, '', '', '20010328', '', '', 1, '', 0)");
    common::GLParams().CheckVoucherNumber = true;
    TFormFAMadePZ d(nullptr);
    d.CheckBox1->SetChecked(false);
    Compile(d, {7});
    // The parameters are shared by the whole program, so the check is switched off again before
    // anything is verified; left on, it would reach into the later tests.
    common::GLParams().CheckVoucherNumber = false;
    EXPECT_EQ(Scalar("select count(*) from GL_PZML"), "1");
    EXPECT_EQ(Scalar("select bzpz from FA_BDD where bddbh=7"), "0");
    EXPECT_THAT(Texts(), ElementsAre("本账套限制：凭证号必须与凭证日期同时递增。"));
    // The same record in the same dialog goes through once the check is off, so the refusal did
    // not use it up. The count of 2 includes the voucher inserted by hand.
    Compile(d, {7});
    EXPECT_EQ(Scalar("select count(*) from GL_PZML"), "2");
}

// Enters the compilation as the change forms do, through the installed hook and without a
// workbench. The voucher type is asked for on this way too, and the editor follows.
TEST_F(VoucherWorkbench, TheChangeFormsReachTheCompilationThroughTheirHook) {
    ChooseFirstVoucherType();
    std::string shown;
    dialogs_.OnModal("FormPZ", [&shown](vcl::TCustomForm& form) {
        shown = dynamic_cast<common::TFormPZ&>(form).LabelHJJFJE->Caption();
        dynamic_cast<common::TFormPZ&>(form).SetModalResult(vcl::mrOk);
    });
    // Names the card and the change number directly. Record 7 raises B01 from 1000 to 1500, so the
    // editor shows a debit of 500.00, and the record is marked as having its voucher.
    EXPECT_TRUE(InstalledChangeVoucher().MakeAndShowChangeVoucher(" ", "B01", "YZZJ", "7",
                                                                  "20010315"));
    EXPECT_EQ(shown, "500.00");
    EXPECT_EQ(Scalar("select bzpz from FA_BDD where bddbh=7"), "1");
}

}  // namespace
}  // namespace assetdesk::testing
