/*
 * Drives the company list, the edit window and the company chooser against a database, and checks
 * both what the windows show and what the tables hold. Modal windows are scripted:
 * dialogs_.OnModal registers what happens inside a window, and dialogs_.Answer lines up replies to
 * messages. Both must be set before the click that needs them, because that click does not return
 * until the window has closed. The fixture adds rows to the company tables and counts them as
 * text, so that states before and after a delete can be compared. Ok, Scalar, host_ and dialogs_
 * come from DeskTest.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/company/companydelete.h"
#include "common/company/formbjgs.h"
#include "common/company/formjlgs.h"
#include "common/company/formsetgs.h"
#include "common/controls/dbtree.h"
#include "common/controls/finder.h"
#include "common/controls/formpfilter.h"
#include "common/controls/smaskedit.h"
#include "common/controls/thdbgrid.h"
#include "common/controls/thfilter.h"
#include "common/print/engine/formprint.h"
#include "deskfixture.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/printer.h"
#include "testsupport/vcl/press.h"

namespace common {
namespace {

// The columns besides GSDM that a row of each company table must be given.
struct TRowColumns {
    // Goes into the insert statement as it stands.
    const char* Table;
    // Names separated by commas, without gsdm; empty when the company code alone makes a row, as
    // for GL_Xjllxm.
    const char* Columns;
};
// These 22 tables and PubGszl make up the 23 that the delete must empty. A table left out here
// would hold no rows before the delete, so its count of 0 afterwards would prove nothing.
constexpr TRowColumns CompanyRows[] = {
    {"GL_KMYE", "kjnd, kmdm"},
    {"GL_KMYEK", "kjnd, kmdm"},
    {"GL_FZYE", "kjnd, kmdm"},
    {"GL_FZYEK", "kjnd, kmdm"},
    {"GL_KMXX", "kmdm"},
    {"GL_XMLJE", "xmdm, kjnd"},
    {"GL_XMLJEK", "xmdm, kjnd"},
    {"PUBBIZH", "wbdm, kmnd, wbmc"},
    {"PUBHLB", "wbdm, hlrq"},
    {"PUBKSZL", "dwdm, dwmc"},
    {"PUBBMXX", "bmdm"},
    {"PUBZYXX", "zydm, zyxm, bmdm, zylb, zw"},
    {"GL_Xjllxm", ""},
    {"GL_Fzxlb", "lbdm, lbmc, lbfj"},
    {"GL_Fzxzl", "lbdm, fzdm, fzmc, f1, f2"},
    {"GL_Fzsmx", "fzxdm, fzxmc"},
    {"GL_Xmzl", "xmdm"},
    {"GL_Pzlx", "pzlxdm, pzlxjc"},
    {"GL_Pzml", "kjqj, pzh, pzrq, jsr, srrq, shrq, jzrq"},
    {"GL_Pznr", "kjqj, pzly, pzh, kmdm, wbdm"},
    {"GL_Pzflmx", "kjqj, pzly, pzh"},
    {"GL_Wlyw", "kjqj, pzly, pzh, pzrq, jsr, dzrq, kmdm, wbdm, bmdm, wldm, xmdm, fzdm1, fzdm2, zy"},
};

// Holds the helpers the tests share; each test opens its own list and puts in the companies it
// needs.
class CompanyRecords : public DeskTest {
protected:
    // A row of the company in every company table but PubGszl.
    void FillCompanyRows(const std::string& code) {
        // Splits the column list at its commas and builds names and values side by side. An empty
        // list skips the inner loop and leaves gsdm alone.
        for (const TRowColumns& row : CompanyRows) {
            std::string columns = "gsdm", values = "'" + code + "'";
            std::string list = row.Columns;
            for (std::size_t at = 0; !list.empty();) {
                const std::size_t comma = list.find(',', at);
                std::string column =
                    list.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
                while (!column.empty() && column.front() == ' ') column.erase(0, 1);
                columns += ", " + column;
                // Keys without the company (voucher numbers, current accounts): each company its
                // own.
                values += column == "pzh" || column == "wldm" ? ", '" + code + "'" : ", '1'";
                // The last name has no comma after it, so the loop ends here and not by its
                // condition.
                if (comma == std::string::npos) break;
                at = comma + 1;
            }
            // For GL_Pzflmx and company 001 this gives the columns gsdm, kjqj, pzly, pzh with the
            // values '001', '1', '1', '001'.
            Ok("insert into " + std::string(row.Table) + " (" + columns + ") values (" + values +
               ")");
        }
    }
    // The rows of each of the 23 tables whose code begins with the prefix, as one text.
    std::string CountsBelow(const std::string& prefix) {
        // The prefix takes in the whole family: "001" also counts 001002 and 00100201. The order
        // is that of CompanyTables, so two results can be compared as plain strings, with parts
        // such as "PUBBMXX=1 ".
        std::string counts;
        for (const char* table : CompanyTables)
            counts += std::string(table) + "=" +
                      Scalar("select count(*) from " + std::string(table) + " where gsdm like '" +
                             prefix + "%'") +
                      " ";
        return counts;
    }
    // Adds a company through the edit window of the list.
    void AddCompany(TFormJLGS& list, const std::string& code, const std::string& name) {
        // The handler takes the arguments by reference, which holds because it runs during the
        // Press below, while they still exist.
        dialogs_.OnModal("FormBJGS", [&](vcl::TCustomForm& form) {
            auto& edit = static_cast<TFormBJGS&>(form);
            edit.Edit("EditDM")->SetText(code);
            edit.Edit("EditMC")->SetText(name);
            edit.Edit("EditQC")->SetText(name + "有限公司");
            EXPECT_TRUE(edit.Save()) << code;
        });
        testsupport::Press(list.SpeedItemAdd);
    }
    std::unique_ptr<TFormJLGS> OpenList() { return std::make_unique<TFormJLGS>(nullptr, host_); }
};

// One company family goes through its whole life, and each stage builds on the rows the one before
// it left. The order of the stages must therefore stay.
TEST_F(CompanyRecords, AddEditFreezeAndDeleteEmptiesEveryTableInOneStep) {
    auto list = OpenList();
    EXPECT_EQ(list->LabelCount->Caption(), "公司个数：0");
    EXPECT_FALSE(list->SpeedItemDelete->Enabled());
    // Parents come before children, since a code is refused while the one above it is missing:
    // 001, then 001002, then 00100201.
    AddCompany(*list, "001", "总部");
    AddCompany(*list, "001002", "一分厂");
    AddCompany(*list, "00100201", "车间");
    AddCompany(*list, "002", "二公司");
    EXPECT_EQ(Scalar("select count(*) from PUBGSZL"), "4");
    // AddCompany types just code, name and full name, so the other values show what a new row gets
    // without the user. The rtrim calls here and below take off padding blanks before the
    // comparison.
    EXPECT_EQ(Scalar("select gsqc + '|' + syzt + '|' + rtrim(bizh) + '|' + convert(varchar, "
                     "Jlr_ID) + '|' + Jl_RQ "
                     "from PUBGSZL where gsdm = '001002'"),
              "一分厂有限公司|0|11|1|20010315");
    EXPECT_TRUE(list->SpeedItemDelete->Enabled());

    // Edit: a quote in a name goes in as typed.
    list->SelectCode("002");
    dialogs_.OnModal("FormBJGS", [&](vcl::TCustomForm& form) {
        auto& edit = static_cast<TFormBJGS&>(form);
        // The code of a saved company is fixed; the names and the other fields can change.
        EXPECT_TRUE(edit.Edit("EditDM")->ReadOnly());
        edit.Edit("EditMC")->SetText("O'Neil公司");
        edit.Edit("EditYB")->SetText("100086");
        EXPECT_TRUE(edit.Save());
    });
    testsupport::Press(list->SpeedItemEdit);
    // The window was given the new name in EditMC alone, yet gsmc_f must carry it too.
    EXPECT_EQ(
        Scalar(
            "select rtrim(gsmc) + '|' + rtrim(gsmc_f) + '|' + yb from PUBGSZL where gsdm = '002'"),
        "O'Neil公司|O'Neil公司|100086");

    // Freeze 001002: afterwards only the freeze box can change, and the company cannot go.
    list->SelectCode("001002");
    dialogs_.OnModal("FormBJGS", [&](vcl::TCustomForm& form) {
        auto& edit = static_cast<TFormBJGS&>(form);
        edit.CheckBoxDJ->SetChecked(true);
        EXPECT_TRUE(edit.Save());
    });
    testsupport::Press(list->SpeedItemEdit);
    // Freezing turns the state of an unused company from 0 to 2.
    EXPECT_EQ(Scalar("select syzt from PUBGSZL where gsdm = '001002'"), "2");
    dialogs_.OnModal("FormBJGS", [&](vcl::TCustomForm& form) {
        auto& edit = static_cast<TFormBJGS&>(form);
        EXPECT_TRUE(edit.Edit("EditMC")->ReadOnly());
        EXPECT_TRUE(edit.CheckBoxDJ->Enabled());
    });
    // A double click on the grid opens the same window as the edit button, here on the frozen
    // company, with the warning checked below.
    list->THDBGridGS->SimulateDblClick();
    EXPECT_EQ(dialogs_.Messages().back().Text,
              "指定公司001002 一分厂已经冻结，修改之前必须先解冻。");
    // 001 itself is not frozen. The delete is refused because of 001002 below it.
    list->SelectCode("001");
    testsupport::Press(list->SpeedItemDelete);
    EXPECT_EQ(dialogs_.Messages().back().Text,
              "指定公司或其下级公司代码已经被使用或冻结，不能被删除。");

    // Thawed, the family of 001 goes from all 23 tables; 002 keeps its rows.
    list->SelectCode("001002");
    dialogs_.OnModal("FormBJGS", [&](vcl::TCustomForm& form) {
        auto& edit = static_cast<TFormBJGS&>(form);
        edit.CheckBoxDJ->SetChecked(false);
        EXPECT_TRUE(edit.Save());
    });
    testsupport::Press(list->SpeedItemEdit);
    EXPECT_EQ(Scalar("select syzt from PUBGSZL where gsdm = '001002'"), "0");
    // 001002 gets no further rows, so the family is uneven: the delete must reach 00100201 at the
    // third level and must also cope with tables where a member has none.
    FillCompanyRows("001");
    FillCompanyRows("00100201");
    FillCompanyRows("002");
    // Taken before the delete, as the measure for the company that must not be touched.
    const std::string before002 = CountsBelow("002");
    list->SelectCode("001");
    // Earlier messages are dropped so that the count of two below belongs to this delete alone.
    dialogs_.ClearMessages();
    // The replies are used in order: OK to the warning that names the company, then Yes to the
    // second question.
    dialogs_.Answer(vcl::mrOk);
    dialogs_.Answer(vcl::mrYes);
    testsupport::Press(list->SpeedItemDelete);
    ASSERT_EQ(dialogs_.Messages().size(), 2u);
    EXPECT_EQ(dialogs_.Messages()[0].Text, "公司001 总部及其下级公司将被彻底删除，确定继续吗？");
    std::string none;
    // Built in the same form and order as CountsBelow; a change to the text there has to be made
    // here as well.
    for (const char* table : CompanyTables) none += std::string(table) + "=0 ";
    EXPECT_EQ(CountsBelow("001"), none);
    EXPECT_EQ(CountsBelow("002"), before002);
    // Shows that the comparison before it was not between two texts full of zeros.
    EXPECT_NE(before002, none);
    // The open list must follow the database: 002 is the one row left, and the tree has lost the
    // node of 001.
    EXPECT_EQ(list->GridData().RecordCount(), 1);
    EXPECT_EQ(list->DBTreeGS->FindNode("001"), nullptr);
}

// Checks that the delete is all or nothing: an error at one table must bring back the rows already
// taken from the others.
TEST_F(CompanyRecords, AFailureHalfWayLeavesEveryTableAsItWas) {
    // The row is inserted directly, since the edit window is not what is tested here.
    Ok("insert into PUBGSZL (gsdm, gsmc, syzt) values ('001', '总部', '0')");
    FillCompanyRows("001");
    // A statement in the middle of the delete fails.
    Ok("create trigger PubBmxxKeep on PUBBMXX for delete as raiserror('部门不能删除', 16, 1)");
    // Taken after the trigger is in place. The trigger just raises an error and has no rollback of
    // its own, so restoring the rows is left to the delete.
    const std::string before = CountsBelow("001");
    auto list = OpenList();
    list->SelectCode("001");
    dialogs_.Answer(vcl::mrOk);
    dialogs_.Answer(vcl::mrYes);
    testsupport::Press(list->SpeedItemDelete);
    const std::string shown = dialogs_.Messages().back().Text;
    // rfind with position 0 tests the beginning alone; the text after it varies, but must name the
    // table that failed.
    EXPECT_EQ(shown.rfind("未能正确删除该公司所有数据，请退出重试。", 0), 0u) << shown;
    EXPECT_NE(shown.find("PUBBMXX"), std::string::npos) << shown;
    EXPECT_EQ(CountsBelow("001"), before);
    // A transaction left open would hold its locks and draw later statements into it.
    EXPECT_EQ(Scalar("select @@trancount"), "0");
    // After the failure the list must still show the company, in the grid and in the tree.
    EXPECT_EQ(list->GridData().RecordCount(), 1);
    EXPECT_NE(list->DBTreeGS->FindNode("001"), nullptr);
}

// Under the scheme 3-3-2 a code is 3, 6 or 8 characters long, and each longer code needs its
// parent. Names must differ among companies with the same parent.
TEST_F(CompanyRecords, CodesFollowTheRuleAndNamesDifferAmongSiblings) {
    auto list = OpenList();
    AddCompany(*list, "001", "总部");
    AddCompany(*list, "002", "二公司");
    // The order matters: the last case is refused for its name because the fourth has saved the
    // same one under 001. "0010" fails on its length of 4, while "003004" has a good length but no
    // 003 above it.
    struct Case {
        const char* Code;
        const char* Name;
        const char* Refusal;  // nullptr: saved
    } cases[] = {
        {"0010", "甲", "公司代码不满足分级方案：3-3-2，请重新输入。"},
        {"003004", "甲", "请输入003004公司代码的上级代码。"},
        {"001", "丙", "公司代码不能重复，请重新输入。"},
        {"001001", "分厂", nullptr},
        {"002001", "分厂", nullptr},  // the same name under another parent
        {"001002", "分厂", "公司名称不能重复，请重新输入。"},
    };
    for (const Case& c : cases) {
        dialogs_.ClearMessages();
        // Set inside the handler and read after Press, when the window has closed.
        bool saved = false;
        dialogs_.OnModal("FormBJGS", [&](vcl::TCustomForm& form) {
            auto& edit = static_cast<TFormBJGS&>(form);
            edit.Edit("EditDM")->SetText(c.Code);
            edit.Edit("EditMC")->SetText(c.Name);
            edit.Edit("EditQC")->SetText(c.Name);
            saved = edit.Save();
            // A saved entry leaves nothing to cancel.
            EXPECT_EQ(edit.ButtonCancel->Enabled(), !saved);
            // The refused entry is still unsaved, so cancelling brings up the question whether to
            // save it.
            if (!saved) testsupport::Press(edit.ButtonCancel);
        });
        if (c.Refusal) {
            // The refusal, then the question on cancelling the unsaved entry.
            dialogs_.Answer(vcl::mrOk);
            // No drops the entry. Yes would try to save the refused code again.
            dialogs_.Answer(vcl::mrNo);
        }
        testsupport::Press(list->SpeedItemAdd);
        // A case without a refusal text must save, and one with a text must not; the code is
        // printed to tell the cases apart.
        EXPECT_EQ(saved, c.Refusal == nullptr) << c.Code;
        if (c.Refusal) {
            ASSERT_EQ(dialogs_.Messages().size(), 2u) << c.Code;
            EXPECT_EQ(dialogs_.Messages().front().Text, c.Refusal);
            EXPECT_EQ(dialogs_.Messages().back().Text, "当前数据信息已被修改，确定存盘吗？");
        } else {
            EXPECT_TRUE(dialogs_.Messages().empty()) << c.Code;
        }
    }
    // The two companies added first and the two cases that were saved, 001001 and 002001.
    EXPECT_EQ(Scalar("select count(*) from PUBGSZL"), "4");
}

// Goes through three levels of rights: viewing alone, all rights, and none.
TEST_F(CompanyRecords, RightsAreCheckedAndTheRootCannotBeDeleted) {
    host_.HasRight = [](int flag) { return flag == CompanyViewRight; };
    // OpenCompanyList, used at the end, takes no host argument, so the rights are set in the
    // shared host as well.
    DeskHost() = host_;
    Ok("insert into PUBGSZL (gsdm, gsmc, syzt) values ('001', '总部', '0')");
    auto list = OpenList();
    EXPECT_FALSE(list->SpeedItemAdd->Enabled());
    EXPECT_FALSE(list->SpeedItemDelete->Enabled());
    list->SelectCode("001");
    // The button is off; the command's own check stands behind it.
    list->DeleteClick();
    EXPECT_EQ(dialogs_.Messages().back().Text, "对不起，您没有编辑公司资料的权限。");
    // The refusal must come before any change, so the row is still there.
    EXPECT_EQ(Scalar("select count(*) from PUBGSZL"), "1");

    host_.HasRight = [](int) { return true; };
    // The new rights are tried on a fresh list, and the first one is left as it is.
    auto full = std::make_unique<TFormJLGS>(nullptr, host_);
    // An empty code selects no company. With all rights given, the delete gets past the rights
    // check and stops at the missing selection.
    full->SelectCode("");
    testsupport::Press(full->SpeedItemDelete);
    EXPECT_EQ(dialogs_.Messages().back().Text, "请首先选择公司。");

    // Without even the right to view, the opening itself is refused, and the message speaks of
    // viewing too.
    DeskHost().HasRight = [](int) { return false; };
    OpenCompanyList();
    EXPECT_EQ(dialogs_.Messages().back().Text, "对不起，您没有编辑和查阅公司资料的权限。");
}

// State 1 marks a company in use. It can be edited when opened from the list, but is shown
// read-only when reached by moving on inside the window.
TEST_F(CompanyRecords, ACompanyInUseIsEditedFromTheListAndFreezesAsInUse) {
    Ok("insert into PUBGSZL (gsdm, gsmc, gsqc, syzt) values ('001', '总部', '总部', '1')\n"
       "insert into PUBGSZL (gsdm, gsmc, gsqc, syzt) values ('002', '二公司', '二公司', '1')");
    auto list = OpenList();
    list->SelectCode("001");
    dialogs_.OnModal("FormBJGS", [&](vcl::TCustomForm& form) {
        auto& edit = static_cast<TFormBJGS&>(form);
        EXPECT_TRUE(edit.THBevelSYZT->Visible());
        EXPECT_FALSE(edit.Edit("EditMC")->ReadOnly());
        // The freeze is saved before Navigate leaves 001.
        edit.CheckBoxDJ->SetChecked(true);
        EXPECT_TRUE(edit.Save());
        edit.Navigate(3);  // moved on to a company in use: shown read-only
        EXPECT_EQ(edit.Edit("EditDM")->Text(), "002");
        EXPECT_TRUE(edit.Edit("EditMC")->ReadOnly());
        // 002 is the last company, so there is no next one, while the way back to the first stays
        // open.
        EXPECT_FALSE(edit.CheckBoxDJ->Enabled());
        EXPECT_FALSE(edit.ButtonNext->Enabled());
        EXPECT_TRUE(edit.ButtonFirst->Enabled());
    });
    testsupport::Press(list->SpeedItemEdit);
    // Freezing adds 2 to the state: 0 became 2 in the first test, and 1 becomes 3 here, so the
    // mark of use is kept.
    EXPECT_EQ(Scalar("select syzt from PUBGSZL where gsdm = '001'"), "3");
}

TEST_F(CompanyRecords, AFilterNarrowsTheGridUntilRestored) {
    Ok("insert into PUBGSZL (gsdm, gsmc, syzt) values ('001', '总部', '0')\n"
       "insert into PUBGSZL (gsdm, gsmc, syzt) values ('002', '二公司', '0')");
    auto list = OpenList();
    // With no company selected the grid shows all of them, which gives the count of 2 to narrow
    // down.
    list->SelectCode("");
    EXPECT_EQ(list->GridData().RecordCount(), 2);
    dialogs_.OnModal("FormPFilter", [](vcl::TCustomForm& f) {
        auto& d = static_cast<TFormPFilter&>(f);
        // Sets a lower bound of 002 in the first row of conditions and leaves the rest as it
        // opens; 001 lies below it and drops out.
        d.THStringGridFilter->SetCells(TFormPFilter::ColLowArea, 1, "002");
        d.BitBtnOK->Click();
    });
    testsupport::Press(list->SpeedItemFilter);
    EXPECT_EQ(list->GridData().RecordCount(), 1);
    // Restore can be pressed just while a filter is in force, and using it turns the button off
    // again.
    EXPECT_TRUE(list->SpeedItemRestore->Enabled());
    testsupport::Press(list->SpeedItemRestore);
    EXPECT_EQ(list->GridData().RecordCount(), 2);
    EXPECT_FALSE(list->SpeedItemRestore->Enabled());
}

TEST_F(CompanyRecords, TheListPrintsItsRowsUnderItsTitle) {
    Ok("insert into PUBGSZL (gsdm, gsmc, syzt) values ('001', '总部', '0')\n"
       "insert into PUBGSZL (gsdm, gsmc, syzt) values ('002', '二公司', '0')");
    auto list = OpenList();
    list->SelectCode("");
    vcl::TPrinter& printer = vcl::Printer();
    // Takes the last printer of the list; the index is one less than the count.
    printer.SetPrinterIndex(static_cast<int>(printer.Printers().size()) - 1);
    const std::string pdf = (set_.DataFolder().parent_path() / "companies.pdf").string();
    printer.SetOutputFileName(pdf);
    list->PrintList(false);
    // The printer object is shared, so the file name is cleared or later printing would go to the
    // same file.
    printer.SetOutputFileName("");
    // The columns are wider than a page: they go on over column pages.
    EXPECT_GE(list->SprintGS->PageCount(), 2);
    // The size is a rough test that pages were written and not just an empty document.
    EXPECT_GT(std::filesystem::file_size(pdf), 1000u);
    // Items are found by position, so a change in the order of the list's headings and footings
    // shows up here.
    EXPECT_EQ(list->SprintGS->OtherItems().Items(0).Text, "公司资料");
    EXPECT_EQ(list->SprintGS->OtherItems().Items(2).Text, "打印人:系统管理员");
}

// The person fields and the chooser's code pick through the program's pickers (here a scripted
// one): the button and F2 ask for the field's kind with its text, the choice fills the field,
// cut at its limit, and marks the window changed; nothing chosen changes nothing. A read-only
// field asks nothing; without the program's picker there is no button.
TEST_F(CompanyRecords, PersonFieldsAndTheChoosersCodeTakeTheProgramsPicker) {
    Ok("insert into PUBGSZL (gsdm, gsmc, gsqc, syzt) values ('001', '总部', '总部', '0')");
    // The scripted picker takes both variables by reference: the test changes the answer between
    // clicks and reads the requests afterwards.
    std::vector<std::string> asked;
    std::string answer;
    host_.Pick = [&](const std::string& kind, const std::string& text) {
        asked.push_back(kind + ":" + text);
        return answer;
    };
    // The picker is in place before the windows are made, because a field has its button just when
    // the host offers one.
    auto list = OpenList();
    dialogs_.OnModal("FormBJGS", [&](vcl::TCustomForm& form) {
        auto& edit = static_cast<TFormBJGS&>(form);
        struct Case {
            const char* field;
            int page;
            const char* answer;
            const char* text;  // the field's text afterwards
        };
        // In GBK a Chinese character takes two bytes: four characters fill the limit of 8 exactly,
        // and the fifth, which would make 10, is cut off.
        const Case cases[] = {
            {"ComboEditQGB", 1, "王小明", "王小明"},
            {"ComboEditCW", 1, "欧阳小明", "欧阳小明"},
            {"ComboEditXX", 1, "欧阳小明明", "欧阳小明"},  // 8 GBK bytes at most
            {"ComboEditFRDB", 2, "", "李"},                // nothing chosen
        };
        for (const Case& c : cases) {
            auto* field = dynamic_cast<TSMaskEdit*>(edit.Edit(c.field));
            ASSERT_NE(field, nullptr) << c.field;
            EXPECT_TRUE(field->LoadButton()) << c.field;
            // A field can take the focus once its page is the one shown.
            edit.PageControl1->SetActivePageIndex(c.page);
            field->SetFocus();
            field->SimulateTyping("李");  // typed, through the fields' key filters
            // The typing has already marked the window changed, so the button is turned off by
            // hand; if it is on after the click, the choice turned it on.
            edit.ButtonSave->SetEnabled(false);
            answer = c.answer;
            asked.clear();
            field->Button().Click();
            EXPECT_EQ(asked, (std::vector<std::string>{"slRY:李"})) << c.field;
            EXPECT_EQ(field->Text(), c.text) << c.field;
            // The first character of an empty answer is the closing zero, so this expects the
            // button on just when something was chosen.
            EXPECT_EQ(edit.ButtonSave->Enabled(), *c.answer != 0) << c.field;
        }
        // Pictures are taken when the variable names a folder; the checks do not depend on them.
        if (const char* shots = std::getenv("TAVO_SCREENSHOTS")) {
            edit.PageControl1->SetActivePageIndex(1);
            edit.Edit("ComboEditQGB")->SetFocus();
            vcl::GrabToPng(form, std::string(shots) + "/company-edit-pickers.png");
        }
        auto* contact = edit.Edit("ComboEditQGB");
        answer = "赵六";
        asked.clear();
        // F2 must do the same as the button. The field still holds 王小明 from the first case, which
        // is the text the picker is asked with.
        contact->SimulateKeyDown(vcl::VK_F2, {});
        EXPECT_EQ(contact->Text(), "赵六");
        contact->SetReadOnly(true);
        static_cast<TSMaskEdit*>(contact)->Button().Click();
        // One request stands in the list, that of F2; the click on the read-only field has added
        // none.
        EXPECT_EQ(asked, (std::vector<std::string>{"slRY:王小明"}));
        dialogs_.Answer(vcl::mrNo);  // the close asks to save the changes: no
    });
    testsupport::Press(list->SpeedItemAdd);

    answer = "001";
    asked.clear();
    TFormSetGS chooser(nullptr, host_);
    chooser.SMaskEditGsdm->SetText("0");
    // The chooser uses the same picker with another kind, slGS. The code it returns also brings up
    // the company's name from the database.
    chooser.SMaskEditGsdm->Button().Click();
    EXPECT_EQ(asked, (std::vector<std::string>{"slGS:0"}));
    EXPECT_EQ(chooser.SMaskEditGsdm->Text(), "001");
    EXPECT_EQ(chooser.LabelGsmc->Caption(), "总部");
    if (const char* shots = std::getenv("TAVO_SCREENSHOTS")) {
        chooser.Show();
        chooser.SMaskEditGsdm->SetFocus();
        vcl::GrabToPng(chooser, std::string(shots) + "/company-chooser-picker.png");
    }

    // Everything opened from here on gets a host without a picker.
    host_.Pick = nullptr;
    auto plain = OpenList();
    dialogs_.OnModal("FormBJGS", [&](vcl::TCustomForm& form) {
        auto& edit = static_cast<TFormBJGS&>(form);
        for (const char* name : {"ComboEditQGB", "ComboEditCW", "ComboEditXX", "ComboEditFRDB"})
            EXPECT_FALSE(dynamic_cast<TSMaskEdit&>(*edit.Edit(name)).LoadButton()) << name;
    });
    testsupport::Press(plain->SpeedItemAdd);
    EXPECT_FALSE(TFormSetGS(nullptr, host_).SMaskEditGsdm->LoadButton());
}

// Entering a code shows the name at once, but the program is told just after the user has said
// Yes.
TEST_F(CompanyRecords, ChoosingTheCurrentCompanyAsksAndTellsTheProgram) {
    Ok("insert into PUBGSZL (gsdm, gsmc, syzt) values ('001', '总部', '0')");
    std::string chosen;
    host_.CompanyChosen = [&](const std::string& code, const std::string& name) {
        chosen = code + "|" + name;
    };
    TFormSetGS form(nullptr, host_);
    form.SMaskEditGsdm->SetText("001");
    EXPECT_EQ(form.LabelGsmc->Caption(), "总部");
    dialogs_.Answer(vcl::mrNo);
    testsupport::Press(form.BitBtnOk);
    // After No the callback has not run, and the form is used again for the second try.
    EXPECT_EQ(chosen, "");
    dialogs_.Answer(vcl::mrYes);
    testsupport::Press(form.BitBtnOk);
    EXPECT_EQ(dialogs_.Messages().back().Text,
              "设定公司总部将作为数据查询及处理的当前公司，确定吗？");
    EXPECT_EQ(chosen, "001|总部");
    EXPECT_EQ(form.ModalResult(), vcl::mrOk);

    // A code that names no company closes the chooser as if cancelled, without a question and
    // without a message.
    TFormSetGS unknown(nullptr, host_);
    unknown.SMaskEditGsdm->SetText("009");
    dialogs_.ClearMessages();
    testsupport::Press(unknown.BitBtnOk);
    EXPECT_TRUE(dialogs_.Messages().empty());
    EXPECT_EQ(unknown.ModalResult(), vcl::mrCancel);
}

}  // namespace
}  // namespace common
