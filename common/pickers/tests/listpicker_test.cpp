/*
 * Checks the list picker: the rows each kind lists, the level filter, searching, sorting and
 * selecting, and the separate kinds of the payroll client. Pick scripts the open dialog and
 * returns the chosen codes, or no value when the dialog ends without OK; Listed builds on it and
 * returns the code column for one mode. Expected counts are fixed numbers or come from a query on
 * the same database, both read through Scalar. The general-ledger scope_ applies unless a test
 * passes a scope of its own.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "common/pickers/formlistselectdm.h"
#include "common/session/glparams.h"
#include "pickerfixture.h"
#include "testsupport/vcl/press.h"

namespace common::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Codes = std::optional<std::vector<std::string>>;

// The result type separates no answer from an answer: an empty optional means a cancelled, closed
// or refused dialog, while OK gives a vector of codes. Test the optional before dereferencing it.
class ListPicker : public PickerTest {
protected:
    // Opens the picker; `action` sees the open dialog before it is closed as its result says.
    Codes Pick(const TPickerScope& scope, const std::string& kind,
               std::function<void(TFormListSelectDM&)> action, const std::string& condition = {},
               bool multi = false, const std::string& initial = {}, int mode = 2) {
        // The action runs inside the call below, after the list is loaded and before the codes are
        // returned.
        dialogs_.OnModal("FormListSelectDM", [action](vcl::TCustomForm& form) {
            action(dynamic_cast<TFormListSelectDM&>(form));
        });
        // Mode 0 lists the first level, 1 the lowest level and 2 all rows. Pick defaults to 2, so
        // a test that names no mode sees the whole list.
        return TFormListSelectDM::SelectFromCodeList(scope, kind, condition, multi, initial, true,
                                                     mode);
    }
    Codes Pick(const std::string& kind, std::function<void(TFormListSelectDM&)> action,
               const std::string& condition = {}, bool multi = false,
               const std::string& initial = {}, int mode = 2) {
        return Pick(scope_, kind, action, condition, multi, initial, mode);
    }
    // The codes listed in a mode (and what the dialog showed), the dialog cancelled.
    std::vector<std::string> Listed(const TPickerScope& scope, const std::string& kind, int mode,
                                    const std::string& condition = {}) {
        std::vector<std::string> codes;
        // The action presses no button, so there is no result to keep; the codes leave through the
        // captured vector.
        Pick(
            scope, kind, [&codes](TFormListSelectDM& form) { codes = Column(form, 0); }, condition,
            false, {}, mode);
        return codes;
    }
    std::vector<std::string> Listed(const std::string& kind, int mode,
                                    const std::string& condition = {}) {
        return Listed(scope_, kind, mode, condition);
    }
    // A list view keeps its first column in Caption and the others in SubItems, so column 1 is
    // SubItems()[0].
    static std::vector<std::string> Column(TFormListSelectDM& form, int column) {
        std::vector<std::string> cells;
        auto& items = form.ListViewXZ->Items();
        for (int i = 0; i < items.Count(); ++i)
            cells.push_back(column == 0 ? items[i]->Caption() : items[i]->SubItems()[column - 1]);
        return cells;
    }
    static std::vector<std::string> Selected(TFormListSelectDM& form) {
        std::vector<std::string> codes;
        auto& items = form.ListViewXZ->Items();
        for (int i = 0; i < items.Count(); ++i)
            if (items[i]->Selected()) codes.push_back(items[i]->Caption());
        return codes;
    }
};

TEST_F(ListPicker, EveryKindListsTheRowsOfItsTable) {
    // USD is entered for two years; with the current period 200103 only the 2001 row may count, so
    // slHB expects 1. Category 02 of company B must not raise slZCLB above 1.
    Ok("insert into FA_Gdlb (gsdm, lbdm, lbmc, zjff) values (' ', '01', '房屋', 2)\n"
       "insert into FA_Gdlb (gsdm, lbdm, lbmc, zjff) values ('B', '02', '别家', 2)\n"
       "insert into PubBizh (wbdm, kmnd, gsdm, wbmc) values ('USD', '2001', ' ', '美元')\n"
       "insert into PubBizh (wbdm, kmnd, gsdm, wbmc) values ('USD', '2000', ' ', '美元')");
    // Each count is SQL text, even a bare number, so one Scalar call serves fixed and queried
    // counts alike.
    struct Case {
        const char* kind;
        const char* caption;
        const char* count;  // the rows it must list
    };
    // The fixed numbers follow the inserted rows: three companies, five departments because the
    // sixth belongs to company B, two rates, two items of kind 4 and one of kind 5. Kinds 6 and 7
    // have no items and still open, with an empty list.
    const Case cases[] = {
        {"slKM", "选择科目", "select count(*) from GL_Kmxx where gsdm=' '"},
        {"slKMZ", "选择科目组", "select count(*) from GL_Kmzxx"},
        {"slGS", "选择公司", "select 3"},
        {"slBM", "选择部门", "select 5"},
        {"slXM", "选择项目", "select count(*) from GL_Xmzl where gsdm=' '"},
        {"slZCLB", "选择资产类别", "select 1"},
        {"slZJFS", "选择增减方式", "select count(*) from FA_Zjfs where gsdm=' '"},
        {"slSYZK", "选择使用状况", "select count(*) from FA_Syzk where gsdm=' '"},
        {"slKPXM", "选择卡片项目", "select count(*) from FA_Kpjg where gsdm=' '"},
        {"slKPYS", "选择卡片样式", "select count(*) from FA_Yslb where gsdm=' '"},
        {"slGR", "选择个人", "select count(*) from PubZyxx where gsdm=' '"},
        {"slDW", "选择单位", "select count(*) from PubKszl where gsdm=' '"},
        {"slHB", "选择货币", "select 1"},
        {"slHL", "选择汇率", "select 2"},
        {"slZY", "选择摘要", "select count(*) from GL_Pzzy"},
        {"slPZH", "选择凭证号", "select count(*) from GL_Pzml where gsdm=' '"},
        {"slDQ", "选择地区", "select count(*) from PubDqzl where gsdm=' '"},
        {"slXJLL", "选择现金流量代码", "select count(*) from GL_Xjllxm where gsdm=' '"},
        {"slFZSMX", "选择辅助说明项代码", "select count(*) from GL_Fzsmx where gsdm=' '"},
        {"slGZZ", "选择操作员(工作组)", "select count(*) from GL_Czy"},
        {"slFX4", "选择辅助核算项", "select 2"},
        {"slFX5", "选择辅助核算项", "select 1"},
        {"slFX6", "选择辅助核算项", "select 0"},
        {"slFX7", "选择辅助核算项", "select 0"},
    };
    for (const Case& c : cases) {
        std::string caption;
        std::size_t rows = 0;
        Pick(c.kind, [&](TFormListSelectDM& form) {
            caption = form.Caption();
            rows = Column(form, 0).size();
            // The first panel must report the same total as the rows counted in the list.
            EXPECT_EQ(form.StatusBarXZ->Panels()[0]->Text(),
                      "共有:  " + std::to_string(rows) + "  条");
        });
        EXPECT_EQ(caption, c.caption) << c.kind;
        EXPECT_EQ(std::to_string(rows), Scalar(c.count)) << c.kind;
    }
    EXPECT_THAT(Texts(), IsEmpty());
    // Guards the slKM comparison above, which two counts of zero would also pass.
    EXPECT_GT(std::stoi(Scalar("select count(*) from GL_Kmxx where gsdm=' '")), 20);
}

TEST_F(ListPicker, LevelFiltersCountTheTrimmedCodes) {
    // The two-digit departments are the first level; the four-digit ones lie below them.
    EXPECT_THAT(Listed("slBM", 0), ElementsAre("01", "02"));
    EXPECT_THAT(Listed("slBM", 1), ElementsAre("0101", "0102", "0201"));
    EXPECT_THAT(Listed("slBM", 2), ElementsAre("01", "0101", "0102", "02", "0201"));
    // The caller's condition is added to the level filter: of 0101, 0102 and 0201, the one named
    // 财务科, 0102, drops out.
    EXPECT_THAT(Listed("slBM", 1, "bmmc<>'财务科'"), ElementsAre("0101", "0201"));
    // Tables without the company condition.
    EXPECT_THAT(Listed("slGS", 0), ElementsAre("001", "002"));
    // 002 is in both lists, being on the first level with no company below it, whereas 001 has
    // 001001 and is not a lowest-level code.
    EXPECT_THAT(Listed("slGS", 1), ElementsAre("001001", "002"));
    EXPECT_THAT(Listed("slGS", 2, "gsmc<>'总公司'"), ElementsAre("001001", "002"));
    // The rule 3-3 that the fixture sets for the first custom kind makes 001001 a child of 001.
    EXPECT_THAT(Listed("slFX4", 1), ElementsAre("001001"));
    EXPECT_THAT(Listed("slFX4", 0), ElementsAre("001"));
    // Accounts: level 1 of "3-2-2-2" is three digits; details carry the detail flag.
    EXPECT_EQ(std::to_string(Listed("slKM", 0).size()),
              Scalar("select count(*) from GL_Kmxx where gsdm=' ' and len(kmdm)=3"));
    EXPECT_EQ(std::to_string(Listed("slKM", 1).size()),
              Scalar("select count(*) from GL_Kmxx where gsdm=' ' and kmmx='1'"));
    // A click on the group filters the open list.
    std::vector<std::string> after;
    // The list opens in mode 2 with all five departments; item 1 of the group must then leave the
    // rows that mode 1 gives.
    Pick("slBM", [&after](TFormListSelectDM& form) {
        form.RadioGroupInput->SimulateSelect(1);
        after = Column(form, 0);
    });
    EXPECT_THAT(after, ElementsAre("0101", "0102", "0201"));
    EXPECT_THAT(Texts(), IsEmpty());
}

TEST_F(ListPicker, SearchSortAndSelectionFinishAsTheOperatorChose) {
    // The initial text searches the code column; OK with one row gives one code.
    Codes one = Pick(
        "slBM",
        [](TFormListSelectDM& form) {
            EXPECT_THAT(Selected(form), ElementsAre("0101"));
            // A row selected by the search leaves the second panel at 0; the two clicks further
            // down bring it to 2.
            EXPECT_EQ(form.StatusBarXZ->Panels()[1]->Text(), "已选:  0  条");
            testsupport::Press(form.BitBtnOK);
        },
        {}, false, "0101");
    // Stops the test on an empty optional, since dereferencing one is undefined.
    ASSERT_TRUE(one);
    EXPECT_THAT(*one, ElementsAre("0101"));

    Codes several = Pick(
        "slBM",
        [](TFormListSelectDM& form) {
            // The first click on the code column after loading sorts descending.
            form.ListViewXZ->SimulateColumnClick(0);
            // Codes sort as text, not as numbers, so 02 stands between 0201 and 0102.
            EXPECT_THAT(Column(form, 0), ElementsAre("0201", "02", "0102", "0101", "01"));
            // A click on the name column also makes it the search column, as the label shows, so
            // the text typed next is matched against names.
            form.ListViewXZ->SimulateColumnClick(1);
            EXPECT_EQ(form.LabelInput->Caption(), "名称");
            form.EditInput->SimulateTyping("财");
            EXPECT_THAT(Selected(form), ElementsAre("0102"));
            // A text without a match clears the selection here, unlike the account picker, which
            // keeps its last one.
            form.EditInput->SetText("无此名");
            EXPECT_THAT(Selected(form), IsEmpty());
            testsupport::Press(form.BitBtnOK);  // nothing selected: stays open
            EXPECT_EQ(form.ModalResult(), vcl::mrNone);
            form.ListViewXZ->SimulateSelect(0);
            // The clicked row's value from the search column goes into the edit; that column is
            // now the name, SubItems()[0].
            EXPECT_EQ(form.EditInput->Text(), form.ListViewXZ->Items()[0]->SubItems()[0]);
            // Ctrl adds the third row to the first; this dialog was opened with multi set to true.
            form.ListViewXZ->SimulateSelect(2, {vcl::ssCtrl});
            EXPECT_EQ(form.StatusBarXZ->Panels()[1]->Text(), "已选:  2  条");
            testsupport::Press(form.BitBtnOK);
        },
        {}, true);
    ASSERT_TRUE(several);
    // Which departments the two rows hold depends on the sort by name, and the check covers their
    // number only.
    EXPECT_EQ(several->size(), 2u);

    // Cancel, and closing the window, give nothing.
    EXPECT_FALSE(Pick("slBM", [](TFormListSelectDM& form) {
        form.ListViewXZ->SimulateSelect(0);
        form.BitBtnCancel->Click();
    }));
    // The action leaves a row selected but never presses OK, so the selection alone must not count
    // as an answer.
    EXPECT_FALSE(Pick("slBM", [](TFormListSelectDM& form) { form.ListViewXZ->SimulateSelect(0); }));

    // The exchange-rate list gives the rate; typing then searches the rate column.
    Codes rate = Pick(
        "slHL",
        [](TFormListSelectDM& form) {
            // The initial US is matched against the currency code, as the start of USD, although
            // the label already names the rate as the column to search.
            EXPECT_EQ(form.LabelInput->Caption(), "汇率");
            EXPECT_THAT(Selected(form), ElementsAre("USD"));
            testsupport::Press(form.BitBtnOK);
        },
        {}, false, "US");
    ASSERT_TRUE(rate);
    // The rate arrives as text; parsing it makes trailing zeros irrelevant, so 8.27 and 8.2700 are
    // equal.
    EXPECT_EQ(std::stod(rate->at(0)), 8.27);
}

TEST_F(ListPicker, UnknownKindsAndHiddenFilters) {
    // An unknown kind must return no value and show no form. The call bypasses Pick, which would
    // script a dialog that never opens.
    EXPECT_FALSE(TFormListSelectDM::SelectFromCodeList(scope_, "slXX", {}, false, {}, true, 2));
    EXPECT_THAT(dialogs_.ModalForms(), IsEmpty());
    // Starts as the opposite of the expected value, so the check also fails if the action never
    // runs. The second call relies in the same way on the false left by the first.
    bool shown = true;
    Pick("slDW", [&shown](TFormListSelectDM& form) { shown = form.RadioGroupInput->Visible(); });
    EXPECT_FALSE(shown);  // no unit code rule
    // This rule is no part of TPickerScope; setting it in GLParams() is enough to change the next
    // dialog. The fixture's destructor resets it.
    GLParams().UnitCodeRule = "2-2";
    Pick("slDW", [&shown](TFormListSelectDM& form) { shown = form.RadioGroupInput->Visible(); });
    EXPECT_TRUE(shown);
    if (const char* folder = std::getenv("TAVO_SCREENSHOTS"))
        Pick("slBM", [folder](TFormListSelectDM& form) {
            form.ListViewXZ->SimulateSelect(1);
            vcl::GrabToPng(form, std::string(folder) + "/formlistselectdm.png");
        });
}

TEST_F(ListPicker, ThePayrollClientHasItsOwnKinds) {
    // Employee types already in the set are deleted because the lists below are compared whole.
    // Under the rule 2-2, 0101 is a child of 01, and 02 has no children. Bank 02 belongs to
    // company B.
    Ok("delete from GZ_Zylx\n"
       "insert into GZ_Zylx (gsdm, lxdm, lxmc) values (' ', '01', '管理人员')\n"
       "insert into GZ_Zylx (gsdm, lxdm, lxmc) values (' ', '0101', '干部')\n"
       "insert into GZ_Zylx (gsdm, lxdm, lxmc) values (' ', '02', '工人')\n"
       "insert into GZ_Yh (gsdm, yhdm, yhname) values (' ', '01', '工商银行')\n"
       "insert into GZ_Yh (gsdm, yhdm, yhname) values ('B', '02', '别家银行')");
    const TPickerScope payroll = PayrollScope();
    EXPECT_THAT(Listed(payroll, "slYH", 2), ElementsAre("01"));
    EXPECT_THAT(Listed(payroll, "slZYLB", 0), ElementsAre("01", "02"));
    // 02 is on the first level and also a lowest-level code, as nothing lies below it.
    EXPECT_THAT(Listed(payroll, "slZYLB", 1), ElementsAre("0101", "02"));
    EXPECT_THAT(Listed(payroll, "slZYLB", 2, "lxmc<>'工人'"), ElementsAre("01", "0101"));
    EXPECT_EQ(std::to_string(Listed(payroll, "slGZLB", 2).size()),
              Scalar("select count(*) from GZ_Gzlb where gsdm=' '"));
    // Wage items are limited to the scope's wage category, 01, as well as to the company.
    EXPECT_EQ(std::to_string(Listed(payroll, "slGZXM", 2).size()),
              Scalar("select count(*) from GZ_Ysgzx where gsdm=' ' and lbdm='01'"));
    // The same kind slGR counts PubZyxx under the general-ledger scope, but GZ_Zyxx with the wage
    // category here.
    EXPECT_EQ(std::to_string(Listed(payroll, "slGR", 2).size()),
              Scalar("select count(*) from GZ_Zyxx where gsdm=' ' and lbdm='01'"));
    // The department rule comes along in the copy of scope_ that PayrollScope makes.
    EXPECT_THAT(Listed(payroll, "slBM", 0), ElementsAre("01", "02"));
    // The fixed-asset kinds are none of the payroll client's.
    EXPECT_FALSE(TFormListSelectDM::SelectFromCodeList(payroll, "slZCLB", {}, false, {}, true, 2));
    EXPECT_THAT(Texts(), IsEmpty());
}

}  // namespace
}  // namespace common::testing
