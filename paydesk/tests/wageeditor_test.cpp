// The wage data editor on a logged-in session over the server: the run's rows within the
// choice, typed values, a replacement over a department, the record page, the calculation, the
// find and order dialogs, and a save the server refuses, shown with nothing lost.

#include <cstdio>
#include <fstream>
#include <iterator>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/print/exports/expandprint2.h"
#include "common/print/exports/formexpandprint2.h"
#include "paydesk/session/openers.h"
#include "paydesk/session/paysession.h"
#include "paydesk/session/sysini.h"
#include "paydesk/shell/mainform.h"
#include "paydesk/tax/formkssetup.h"
#include "paydesk/wageforms/formgzbj.h"
#include "paydesk/wageforms/formgzdataedit.h"
#include "paydesk/wageforms/formgzxmth.h"
#include "paydesk/wageforms/formorder.h"
#include "paydesk/wageforms/formzyfind.h"
#include "paydesk/wages/editorrows.h"
#include "paydeskfixture.h"
#include "platform/base/strutils.h"
#include "platform/data/fields.h"
#include "platform/vcl/application.h"
#include "testsupport/vcl/pictures.h"
#include "testsupport/vcl/press.h"

namespace paydesk::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Departments 01 and 02 with 0201 below it, four employees of category 01 (one named with a
// quote) and their rows of the open run 2 of 2001; no tax, no rounding.
constexpr const char* Books = R"(
insert into PubBmxx (gsdm, bmdm, bmmc, syzt) values (' ', '01', '行政部', '1')
insert into PubBmxx (gsdm, bmdm, bmmc, syzt) values (' ', '02', '生产部', '1')
insert into PubBmxx (gsdm, bmdm, bmmc, syzt) values (' ', '0201', '一车间', '1')
insert into GZ_Zylx (gsdm, lxdm, lxmc, lxmx) values (' ', '1', '干部', '1')
update GZ_Month set ksbz = '0', klbz = '0' where lbdm = '01'
)";

// The gross pay of the tests below, the base pay and the bonus alone.
constexpr const char* Formulas = R"(
update GZ_Ysgzx set gs = '[基本工资]+[奖金]', jssx = 1 where lbdm = '01' and FieldName = 'yfhj'
update GZ_Ysgzx set gs = '[应发合计]-[扣款合计]', jssx = 2 where lbdm = '01' and FieldName = 'sfhj'
)";

struct Employee {
    const char* zydm;
    const char* zyxm;
    const char* zjm;
    const char* bmdm;
    const char* bmmc;
    int jbgz;
};
const Employee Staff[] = {{"A1", "张三", "ZS", "01", "行政部", 1000},
                          {"A2", "奥'尼尔", "ANE", "01", "行政部", 1100},
                          {"B1", "李四", "LS", "0201", "一车间", 1200},
                          {"B2", "王五", "WW", "02", "生产部", 1300}};

class WageEditor : public PayDeskFixture {
protected:
    void SetUp() override {
        std::string sql = std::string(Books) + formulas_;
        for (const Employee& e : Staff) {
            const std::string values = std::string("' ', '01', '普通工资类别', '") + e.bmdm +
                                       "', '" + e.bmmc + "', '1', '干部', '" + e.zydm + "', '" +
                                       (e.zyxm == std::string("奥'尼尔") ? "奥''尼尔" : e.zyxm) +
                                       "'";
            sql += "insert into GZ_Zyxx (gsdm, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, "
                   "zjm, jsff) values (" + values + ", '" + e.zjm + "', '1')\n";
            sql += "insert into GZ_Gz (gsdm, ffnd, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, "
                   "zyxm, ffDate, ffcs, jbgz) values (' ', '2001', '01', '普通工资类别', '" +
                   std::string(e.bmdm) + "', '" + e.bmmc + "', '1', '干部', '" + e.zydm + "', '" +
                   (e.zyxm == std::string("奥'尼尔") ? "奥''尼尔" : e.zyxm) +
                   "', '20010301', 2, " + std::to_string(e.jbgz) + ")\n";
        }
        Sql(sql);
        ScriptLogin(Admin);
        ASSERT_TRUE(app_->Start()) << ::testing::PrintToString(Texts());
        WriteSysIniString("OPTIONS", "IndexFields", "");
        app_->MainForm()->Show();  // the grid's editor shows on a shown window only
        Open();
    }
    void Open() {
        RunOpener("OpenWageDataEditor", "工资数据编辑");
        form_ = dynamic_cast<TFormGZBJ*>(app_->MainForm()->FindMDIChild("职员工资编辑表"));
        ASSERT_NE(form_, nullptr) << ::testing::PrintToString(Texts());
        dialogs_.ClearMessages();
    }
    data::TClientDataSet& Rows() { return form_->ClientDataSetGZBJ; }
    std::string Stored(const std::string& column, const std::string& zydm) {
        return Scalar("select " + column + " from GZ_Gz where ffcs = 2 and zydm = '" + zydm +
                      "'");
    }
    // Types a value into the grid's cell of the column in the current row.
    void Type(const std::string& column, const std::string& text) {
        common::TTHDBGrid& g = *form_->THDBGridGZBJ;
        int col = -1;
        for (int i = 0; i < g.Columns().Count(); ++i)
            if (g.Columns().Items(i)->FieldName() == column) col = i + g.IndicatorOffset();
        ASSERT_GE(col, 0) << column;
        g.SetFocus();
        g.SetCol(col);
        if (!g.EditorMode()) g.SimulateKeyDown(vcl::VK_F2);
        ASSERT_NE(g.InplaceEditor(), nullptr);
        g.InplaceEditor()->SetText("");
        g.InplaceEditor()->SimulateTyping(text.empty() ? "0" : text);
        if (text.empty()) g.InplaceEditor()->SimulateKeyPress('\b');
        g.SimulateKeyDown(vcl::VK_DOWN);
    }
    void Go(const std::string& zydm) { ASSERT_TRUE(wages::LocateCode(Rows(), "zydm", zydm)) << zydm; }

    TFormGZBJ* form_ = nullptr;
    std::string formulas_ = Formulas;
};

TEST_F(WageEditor, OpensOnTheRunWithinTheChoiceOnce) {
    EXPECT_EQ(form_->LabelCount->Caption(), "职员人数：4 人");
    EXPECT_EQ(form_->ComboBoxGZBJBM->Text(), "所有部门");
    // The fixed columns are never replaced; every item is a condition.
    EXPECT_THAT(form_->ReplaceableItems(), ::testing::Contains("奖金"));
    EXPECT_THAT(form_->ReplaceableItems(), ::testing::Not(::testing::Contains("部门名称")));
    EXPECT_THAT(form_->AllItemNames(), ::testing::Contains("部门名称"));
    EXPECT_THAT(form_->RunsToTax(), ElementsAre(2));
    // A second opening brings the same window forward.
    RunOpener("OpenWageDataEditor", "工资数据编辑");
    EXPECT_EQ(app_->MainForm()->FindMDIChild("职员工资编辑表"), form_);

    // The department box holds the tree; a department chosen there restricts the refresh.
    vcl::TTreeNode* production = nullptr;
    for (int i = 0; i < form_->ComboBoxGZBJBM->Items().Count(); ++i)
        if (form_->ComboBoxGZBJBM->Items()[i]->Text() == "02 生产部")
            production = form_->ComboBoxGZBJBM->Items()[i];
    ASSERT_NE(production, nullptr);
    form_->ComboBoxGZBJBM->SimulateChoose(production);
    form_->SpeedItem("SpeedItemRefresh").Click();
    EXPECT_EQ(form_->LabelCount->Caption(), "职员人数：2 人");
    testsupport::Picture picture = testsupport::GrabPicture(*form_, "paydesk-wage-editor.png");
    EXPECT_GT(picture.Width, 600);
    EXPECT_GT(picture.InkedPixels(), 2000);
}

// 数据输出 exports the grid's rows to the file named in the export dialog; nothing is
// previewed.
TEST_F(WageEditor, DataOutputExportsTheGrid) {
    const std::string file = ::testing::TempDir() + "paydesk-wage-export.txt";
    std::remove(file.c_str());
    dialogs_.OnModal("FormExpandPrint2", [&](vcl::TCustomForm& form) {
        auto& dialog = dynamic_cast<common::TFormExpandPrint2&>(form);
        dialog.ComboBoxFileStyle->SetItemIndex(common::ekText);
        dialog.FilenameEditFileName->SetText(file);
        dialog.BitBtnOut->Click();
    });
    const std::size_t before = dialogs_.ModalForms().size();
    form_->MenuItem("NExport").Click();
    EXPECT_THAT(std::vector<std::string>(dialogs_.ModalForms().begin() + before,
                                         dialogs_.ModalForms().end()),
                ElementsAre("FormExpandPrint2"));
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const Employee& e : Staff) EXPECT_THAT(text, ::testing::HasSubstr(e.zydm));
}

TEST_F(WageEditor, TypedValuesAReplacementThePageAndSave) {
    form_->SpeedItem("SpeedItemModify").Click();
    EXPECT_FALSE(form_->Saved());
    Go("A1");
    Type("jj", "500");
    form_->SpeedItem("SpeedItemSave").Click();
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
    EXPECT_EQ(Stored("jj", "A1"), "500.00");
    EXPECT_TRUE(form_->Saved());

    // 奖金 := 100 where 部门名称 = 生产部: the department's code is compared as a prefix, so
    // its sub-department's row changes too.
    dialogs_.OnModal("FormGZXMTH", [](vcl::TCustomForm& f) {
        auto& d = dynamic_cast<TFormGZXMTH&>(f);
        d.ComboBoxTH->SimulateSelect(d.ComboBoxTH->Items().IndexOf("奖金"));
        EXPECT_FALSE(d.ButtonOK->Enabled());
        d.WEditTHZ->SetText("100");
        EXPECT_TRUE(d.ComboBoxXM[0]->Enabled());
        d.ComboBoxXM[0]->SimulateSelect(d.ComboBoxXM[0]->Items().IndexOf("部门名称"));
        d.ComboBoxTJ[0]->SimulateSelect(0);  // "="
        ASSERT_TRUE(d.ComboBox_XMZ[0]->Visible());
        d.ComboBox_XMZ[0]->SimulateSelect(d.ComboBox_XMZ[0]->Items().IndexOf("生产部"));
        // The second row repeats the first: one condition is used.
        d.ComboBoxBTJ[0]->SimulateSelect(0);
        EXPECT_TRUE(d.ComboBoxXM[1]->Enabled());
        d.ComboBoxXM[1]->SimulateSelect(d.ComboBoxXM[1]->Items().IndexOf("部门名称"));
        d.ComboBoxTJ[1]->SimulateSelect(0);
        d.ComboBox_XMZ[1]->SimulateSelect(d.ComboBox_XMZ[1]->Items().IndexOf("生产部"));
        d.ButtonOK->Click();
    });
    form_->SpeedItem("SpeedItemReplace").Click();
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
    EXPECT_FALSE(Rows().Filtered());
    EXPECT_EQ(Rows().ChangeCount(), 2);
    Go("B1");
    EXPECT_DOUBLE_EQ(Rows().FieldByName("jj").AsFloat(), 100);
    Go("A1");
    EXPECT_DOUBLE_EQ(Rows().FieldByName("jj").AsFloat(), 500);
    form_->Save();
    EXPECT_EQ(Stored("jj", "B2"), "100.00");

    // The page of A2: a third decimal is refused, the value saved with the row at once.
    Go("A2");
    dialogs_.OnModal("FormGZDataEdit", [this](vcl::TCustomForm& f) {
        auto& page = dynamic_cast<TFormGZDataEdit&>(f);
        vcl::TStringGrid& g = *page.WStringgrid_XM;
        EXPECT_EQ(page.Edit_ZYXM->Text(), "奥'尼尔");
        EXPECT_EQ(page.Edit_ZYZJ->Text(), "ANE");
        int row = -1;
        for (int r = 0; r < g.RowCount(); ++r)
            if (g.Cells(0, r) == "基本工资") row = r;
        ASSERT_GE(row, 0);
        // Items with a formula are not on the page.
        for (int r = 0; r < g.RowCount(); ++r) EXPECT_NE(g.Cells(0, r), "应发合计");
        g.SetCells(1, row, "1234.56");
        EXPECT_FALSE(page.KeyAccepted(row, '7'));
        g.SetCells(1, row, "1234.5");
        EXPECT_TRUE(page.KeyAccepted(row, '7'));
        EXPECT_FALSE(page.KeyAccepted(row, '.'));
        EXPECT_FALSE(page.KeyAccepted(row, 'x'));
        testsupport::Press(page.ButtonSave);
        EXPECT_THAT(
            Texts(),
            ::testing::Not(::testing::Contains(::testing::StartsWith("职员工资数据保存失败"))));
        // Typing a name finds the employee; choosing the match moves the editor's rows.
        page.Edit_ZYXM->SetFocus();
        page.Edit_ZYXM->SetText("王");
        ASSERT_TRUE(page.ListBox_ZY->Visible());
        ASSERT_EQ(page.ListBox_ZY->Items().Count(), 1);
        EXPECT_EQ(page.ListBox_ZY->Items()[0], "王五  B2");
        page.ChooseMatch(0);
        EXPECT_EQ(page.Edit_ZYDM->Text(), "B2");
        page.ButtonExit->Click();
    });
    form_->SpeedItem("SpeedItemEdit").Click();
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
    EXPECT_EQ(Stored("jbgz", "A2"), "1234.50");
    EXPECT_EQ(Stored("jj", "A2"), "0.00");
}

// A row changed by another user since the load: the server refuses it. The refusal is shown,
// the editor stays unsaved with the typed value pending, the other user's value stays, and
// closing asks before anything is dropped.
TEST_F(WageEditor, ARefusedSaveIsReportedAndNothingIsLost) {
    form_->SpeedItem("SpeedItemModify").Click();
    Go("A1");
    Type("jj", "777");
    Sql("update GZ_Gz set jj = 1 where zydm = 'A1' and ffcs = 2");
    form_->SpeedItem("SpeedItemSave").Click();
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_THAT(Texts()[0], HasSubstr("保存失败"));
    EXPECT_FALSE(form_->Saved());
    EXPECT_EQ(Rows().ChangeCount(), 1);
    Go("A1");
    EXPECT_DOUBLE_EQ(Rows().FieldByName("jj").AsFloat(), 777);
    EXPECT_EQ(Stored("jj", "A1"), "1.00");

    dialogs_.ClearMessages();
    dialogs_.Answer(vcl::mrCancel);
    form_->Close();
    vcl::Application->ProcessMessages();
    EXPECT_THAT(Texts(), ElementsAre("工资数据已修改，退出前是否保存？"));
    EXPECT_EQ(app_->MainForm()->FindMDIChild("职员工资编辑表"), form_);
}

TEST_F(WageEditor, TheCalculationRunsTheFormulasAndStoresEveryRow) {
    Sql("update GZ_Gz set jj = 10 where ffcs = 2");
    form_->SpeedItem("SpeedItemRefresh").Click();
    form_->SpeedItem("SpeedItemCalc").Click();
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
    for (const Employee& e : Staff) {
        EXPECT_EQ(Stored("yfhj", e.zydm), std::to_string(e.jbgz + 10) + ".00") << e.zydm;
        EXPECT_EQ(Stored("sfhj", e.zydm), std::to_string(e.jbgz + 10) + ".00") << e.zydm;
    }
    EXPECT_TRUE(form_->Saved());

    // An empty number typed before the calculation stops it with the employee's code.
    form_->SpeedItem("SpeedItemModify").Click();
    Go("B2");
    Type("jbgz", "");
    dialogs_.Answer(vcl::mrYes);  // go on although unsaved
    form_->SpeedItem("SpeedItemCalc").Click();
    ASSERT_EQ(Texts().size(), 2u);
    EXPECT_THAT(Texts()[1], HasSubstr("职员代码为： B2 的值"));
    EXPECT_EQ(Stored("yfhj", "B2"), "1310.00");
}

// The totals as the set's creation made them, no formula typed: 应发合计 adds the pay, allowance
// and other items, 扣款合计 the leave deductions and 实发合计 is the one less the other.
class WageEditorOnNewBooks : public WageEditor {
protected:
    WageEditorOnNewBooks() { formulas_.clear(); }
};

TEST_F(WageEditorOnNewBooks, TheTotalsAddUpTheItemsTheirKindsName) {
    const std::pair<const char*, int> typed[] = {
        {"gwgz", 300}, {"glgz", 50}, {"flf", 20},  {"fsbt", 10}, {"jb", 5},    {"jj", 200},
        {"gwjt", 40},  {"xlf", 15},  {"jbf", 60},  {"shbz", 25}, {"sjts", 2},  {"sjkk", 100},
        {"bjts", 1},   {"bjkk", 30}};
    form_->SpeedItem("SpeedItemModify").Click();
    for (const auto& [column, value] : typed) {
        Go("A1");
        Type(column, std::to_string(value));
    }
    form_->SpeedItem("SpeedItemSave").Click();
    form_->SpeedItem("SpeedItemCalc").Click();
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
    const int gross = 1000 + 300 + 50 + 20 + 10 + 5 + 200 + 40 + 15 + 60 + 25;
    EXPECT_EQ(Stored("yfhj", "A1"), std::to_string(gross) + ".00");
    EXPECT_EQ(Stored("kkhj", "A1"), "130.00");
    EXPECT_EQ(Stored("sfhj", "A1"), std::to_string(gross - 130) + ".00");
    // The others hold their base pay alone.
    EXPECT_EQ(Stored("sfhj", "B2"), "1300.00");
}

// With "工资编辑中项目为零时显示" a zero amount is drawn as 0.00 instead of an empty cell.
TEST_F(WageEditor, ZerosAreDrawnWhenTheOptionSaysSo) {
    auto drawn = [this] {
        common::TTHDBGrid& g = *form_->THDBGridGZBJ;
        for (int i = 0; i < g.Columns().Count(); ++i)
            if (g.Columns().Items(i)->FieldName() == "jbgz") g.SetLeftCol(i + g.IndicatorOffset());
        vcl::TCanvas& canvas = g.Canvas();
        canvas.ClearCalls();
        canvas.SetRecording(true);
        testsupport::GrabPicture(*form_);
        canvas.SetRecording(false);
        std::vector<std::string> texts;
        for (const vcl::TCanvasCall& call : canvas.Calls()) texts.push_back(call.Text);
        return texts;
    };
    EXPECT_THAT(drawn(), ::testing::Not(::testing::Contains("0.00")));
    EXPECT_THAT(drawn(), ::testing::Contains("1,300.00"));
    form_->Close();
    vcl::Application->ProcessMessages();
    WriteSysIniBool("OPTIONS", "IsGZBJShowZeo", true);
    Open();
    EXPECT_THAT(drawn(), ::testing::Contains("0.00"));
    EXPECT_THAT(drawn(), ::testing::Contains("1,300.00"));
    WriteSysIniBool("OPTIONS", "IsGZBJShowZeo", false);
}

TEST_F(WageEditor, FindAndDisplayOrder) {
    dialogs_.OnModal("FormZYfind", [](vcl::TCustomForm& f) {
        auto& d = dynamic_cast<TFormZYfind&>(f);
        EXPECT_EQ(d.ClientDataSetZY.RecordCount(), 4);
        d.EditZJM->SetFocus();
        d.EditZJM->SetText("l");  // a mnemonic in lower case finds the capitals
        EXPECT_EQ(d.ClientDataSetZY.RecordCount(), 1);
        testsupport::ClickCell(*d.DBGridZY);  // the one row found
        EXPECT_EQ(d.EditZYDM->Text(), "B1");
        d.ButtonOK->Click();
    });
    form_->SpeedItem("SpeedItemFind").Click();
    EXPECT_EQ(base::Trim(Rows().FieldByName("zydm").AsString()), "B1");

    dialogs_.OnModal("Form_order", [](vcl::TCustomForm& f) {
        auto& d = dynamic_cast<TForm_order&>(f);
        for (const char* never : {"计税方法", "存零", "补零", "发放次数", "发放时间", "个人账号",
                                  "代发银行代码"})
            EXPECT_EQ(d.ListBoxItems->Items().IndexOf(never), -1) << never;
        d.ListBoxItems->SetItemIndex(d.ListBoxItems->Items().IndexOf("基本工资"));
        d.ButtonMain->Click();
        d.RadioMainDesc->SetChecked(true);
        d.ButtonOK->Click();
    });
    form_->SpeedItem("SpeedItemOrder").Click();
    Rows().First();
    EXPECT_EQ(base::Trim(Rows().FieldByName("zydm").AsString()), "B2");
    EXPECT_EQ(ReadSysIniString("OPTIONS", "IndexFields", ""), "jbgz");
    EXPECT_EQ(ReadSysIniString("OPTIONS", "IndexDescFields", ""), "jbgz");
    // The next editor opens in that order.
    form_->Close();
    vcl::Application->ProcessMessages();
    Open();
    Rows().First();
    EXPECT_EQ(base::Trim(Rows().FieldByName("zydm").AsString()), "B2");
}

// 扣税 opens the withholding scope for the editor: the runs left on the right on 确定 become the
// runs the calculation taxes; 退出 keeps them.
// The grid's rows are the run's employees: Down on the last row while editing adds no blank
// one, Ctrl+Del deletes none, and neither asks or tells anything.
TEST_F(WageEditor, TheGridNeitherAddsNorDeletesEmployees) {
    testsupport::Press(&form_->MenuItem("NModify"));
    common::TTHDBGrid& grid = *form_->THDBGridGZBJ;
    Rows().Last();
    const int count = Rows().RecordCount();
    grid.SimulateKeyDown(vcl::VK_DOWN);
    grid.SimulateKeyDown(vcl::VK_DOWN);
    EXPECT_EQ(Rows().RecordCount(), count);
    EXPECT_NE(Rows().State(), data::dsInsert);
    grid.SimulateKeyDown(vcl::VK_DELETE, {vcl::ssCtrl});
    EXPECT_EQ(Rows().RecordCount(), count);
    testsupport::Press(&form_->MenuItem("NSave"));
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
    EXPECT_EQ(Scalar("select count(*) from GZ_Gz where ffcs = 2"), std::to_string(count));
}

// Enter in the grid takes the amount typed and goes on to the next item of the row.
TEST_F(WageEditor, EnterMovesToTheNextItem) {
    testsupport::Press(&form_->MenuItem("NModify"));
    common::TTHDBGrid& g = *form_->THDBGridGZBJ;
    Go("A1");
    int col = -1;
    for (int i = 0; i < g.Columns().Count(); ++i)
        if (g.Columns().Items(i)->FieldName() == "jbgz") col = i + g.IndicatorOffset();
    ASSERT_GE(col, 0);
    g.SetFocus();
    g.SetCol(col);
    g.SimulateKeyDown(vcl::VK_F2);
    ASSERT_NE(g.InplaceEditor(), nullptr);
    g.InplaceEditor()->SetText("");
    g.InplaceEditor()->SimulateTyping("1500");
    g.InplaceEditor()->SimulateKeyDown(vcl::VK_RETURN);
    EXPECT_EQ(g.Col(), col + 1);
    EXPECT_EQ(Rows().FieldByName("jbgz").AsFloat(), 1500);
    EXPECT_EQ(base::Trimmed(Rows().FieldByName("zydm").AsString()), "A1");  // the same employee
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
}

// The tax of the runs chosen under 扣税 goes into the pay at once: the run is calculated again,
// so 扣款合计 holds the tax and 实发合计 the net pay before anyone presses 计算.
TEST_F(WageEditor, TheTaxChosenGoesIntoTheNetPayAtOnce) {
    Sql("update GZ_Month set ksbz = '1' where lbdm = '01'\n"
        "delete GZ_Grsds\n"
        "insert into GZ_Grsds (gsdm, jc, xx, sx, js, fjf, sl, kcs) values (' ', 1, 0, NULL, 800, "
        "0, 10, 0)\n"
        "update GZ_Ysgzx set gs = '[个人所得税]', jssx = 2 where lbdm = '01' and FieldName = 'kkhj'\n"
        "update GZ_Ysgzx set jssx = 3 where lbdm = '01' and FieldName = 'sfhj'");
    Session().gvKSBZ = true;
    // No run to tax: the run is calculated without tax.
    dialogs_.OnModal("FormKSsetup", [](vcl::TCustomForm& form) {
        auto& scope = dynamic_cast<TFormKSsetup&>(form);
        testsupport::Press(scope.SpeedButton_AlltoAll);
        testsupport::Press(scope.Button_OK);
    });
    testsupport::Press(&form_->MenuItem("NTax"));
    EXPECT_EQ(Stored("sfhj", "A1"), "1000.00");
    EXPECT_EQ(Stored("grsds", "A1"), "0.00");
    // The open run chosen: its tax is withheld from the net pay.
    dialogs_.OnModal("FormKSsetup", [](vcl::TCustomForm& form) {
        testsupport::Press(dynamic_cast<TFormKSsetup&>(form).Button_OK);
    });
    testsupport::Press(&form_->MenuItem("NTax"));
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
    for (const Employee& e : Staff) {
        SCOPED_TRACE(e.zydm);
        const int tax = (e.jbgz - 800) / 10;
        EXPECT_EQ(Stored("grsds", e.zydm), std::to_string(tax) + ".00");
        EXPECT_EQ(Stored("kkhj", e.zydm), std::to_string(tax) + ".00");
        EXPECT_EQ(Stored("sfhj", e.zydm), std::to_string(e.jbgz - tax) + ".00");
    }
    EXPECT_TRUE(form_->Saved());
}

TEST_F(WageEditor, TheTaxCommandChoosesTheRunsToTax) {
    Sql("insert into GZ_Gz (gsdm, ffnd, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, ffDate, "
        "ffcs, jbgz) values (' ', '2001', '01', '普通工资类别', '01', '行政部', '1', '干部', 'A1', "
        "'张三', '20010305', 1, 900)");
    Session().gvKSBZ = true;  // the category withholds the tax
    struct Case {
        const char* what;
        std::function<void(TFormKSsetup&)> act;
        std::vector<int> runs;
    };
    const Case cases[] = {
        {"only the open run",
         [](TFormKSsetup& d) {
             d.ListBox_Sel->SetSelected(0, true);
             d.SpeedButton_toAll->Click();
             d.Button_OK->Click();
         },
         {2}},
        {"both runs", [](TFormKSsetup& d) { d.Button_OK->Click(); }, {1, 2}},
        {"cancelled", [](TFormKSsetup& d) { d.SpeedButton_AlltoAll->Click(); d.Button_Exit->Click(); },
         {1, 2}},
        {"none", [](TFormKSsetup& d) { d.SpeedButton_AlltoAll->Click(); d.Button_OK->Click(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool shown = false;
        dialogs_.OnModal("FormKSsetup", [&](vcl::TCustomForm& form) {
            auto& dialog = dynamic_cast<TFormKSsetup&>(form);
            shown = true;
            EXPECT_EQ(dialog.Caller(), "FormGZBJ");
            EXPECT_EQ(dialog.ListBox_Sel->Items().ToVector(),
                      (std::vector<std::string>{"2001年第1次工资发放", "2001年第2次工资发放"}));
            c.act(dialog);
        });
        form_->SpeedItem("SpeedItemTax").Click();
        EXPECT_TRUE(shown);
        EXPECT_EQ(form_->RunsToTax(), c.runs);
    }
    // The menu command is the same one.
    bool shown = false;
    dialogs_.OnModal("FormKSsetup", [&](vcl::TCustomForm& form) {
        shown = true;
        form.SetModalResult(vcl::mrCancel);
    });
    form_->MenuItem("NTax").Click();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
}

}  // namespace
}  // namespace paydesk::testing
