// The employee editor opened from the departments-and-employees window on a logged-in session:
// the checks of OK as a table with their messages, a new employee, a changed employee carried
// into his row of the open run (renamed, moved to another category with the items it does not
// inherit cleared, stopped), and a failure of the pay-run statement leaving the record as it was.

#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/controls/dbtree.h"
#include "common/controls/finder.h"
#include "common/controls/smaskedit.h"
#include "common/controls/thbevel.h"
#include "common/controls/thdbgrid.h"
#include "common/controls/thfilter.h"
#include "common/pickers/formtreeselectdm.h"
#include "common/print/engine/formprint.h"
#include "common/session/datamodulepubvexo.h"
#include "paydesk/codes/formbjzyxx.h"
#include "paydesk/codes/formjlbm.h"
#include "paydesk/codes/formjlzglx.h"
#include "paydesk/shell/mainform.h"
#include "paydeskfixture.h"
#include "platform/base/datetime.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/graphics.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/stdctrls.h"
#include "testsupport/vcl/pictures.h"
#include "testsupport/vcl/press.h"

namespace paydesk::testing {
namespace {

using ::testing::ElementsAre;

// Tests open the editor from the employee list of the department window and work inside the modal
// dialog. Edit carries the test's steps into the dialog and closes it afterwards; the tables are
// then read to see what OK wrote to the employee record and to the open run. A1 is the one
// employee seeded, with one run row.
class EmployeeEditor : public PayDeskFixture {
protected:
    void SetUp() override {
        // A1 has his bank, account, identity number and budget subject filled in. The account 6222
        // and the identity number also serve the duplicate checks. His run row holds a base pay of
        // 1500, so a test can see whether the amount is kept or cleared.
        Sql("update GL_Ztcs set bmbmfa='2-2'\n"
            "insert into PubBmxx (bmdm, gsdm, bmmc, syzt) values ('01', ' ', '行政部', '0')\n"
            "insert into PubBmxx (bmdm, gsdm, bmmc, syzt) values ('02', ' ', '生产部', '0')\n"
            "insert into GZ_Zylx (gsdm, lxdm, lxmc, lxmx) values (' ', '1', '在编', '1')\n"
            "insert into GZ_Yh (gsdm, yhdm, yhname) values (' ', 'B1', '工商银行')\n"
            "insert into GZ_Zyxx (gsdm, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, zjm, "
            "dfyhdm, dfyhmc, grzh, sfzh, xl, yskmdm, yskmmc, dzrq) values (' ', '01', '普通工资类别', "
            "'01', '行政部', '1', '在编', 'A1', '甲', 'J', 'B1', '工商银行', '6222', "
            "'110101199001011234', '大学', 'Y1', '行政经费', '20000101')\n"
            "insert into GZ_Gz (gsdm, ffnd, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, "
            "ffDate, ffcs, jbgz) values (' ', '2001', '01', '普通工资类别', '01', '行政部', '1', "
            "'在编', 'A1', '甲', '20010320', 2, 1500)");
        // Puts one budget subject, Y1, into the ledger. In these books the editor insists on a
        // subject; the test on new books at the end has none and may leave the field empty.
        Sql("insert into GL_Fzxlb (lbdm, gsdm, lbmc, lbfj) values ('4', ' ', '预算科目', '2')\n"
            "insert into GL_Fzxzl (lbdm, fzdm, gsdm, fzmc, f1, f2) values ('4', 'Y1', ' ', "
            "'行政经费', '', '')");
        ScriptLogin(Admin);
        ASSERT_TRUE(app_->Start()) << ::testing::PrintToString(Texts());
        app_->MainForm()->MenuItem("NJLBM").Click();
        host_ = dynamic_cast<TFormJLBM*>(app_->MainForm()->FindMDIChild("部门设置"));
        ASSERT_NE(host_, nullptr);
        dialogs_.ClearMessages();
    }
    // Opens the editor by the list's command and runs the action while it is shown.
    void Edit(const char* command, std::function<void(TFormBJZYXX&)> action) {
        // Registered before the click, since the editor is modal and the whole action runs inside
        // that click. Test actions can therefore capture local variables by reference.
        dialogs_.OnModal("FormBJZYXX", [action](vcl::TCustomForm& form) {
            auto& editor = dynamic_cast<TFormBJZYXX&>(form);
            action(editor);
            // Set after the action whatever it did, so the dialog always ends. A failed assertion
            // inside the action returns from the action only and still gets here.
            editor.SetModalResult(vcl::mrCancel);
        });
        host_->MenuItem(command).Click();
    }
    // A new employee whose fields pass every check.
    static void FillValid(TFormBJZYXX& e) {
        // The code and the identity number differ from A1's, so neither duplicate check is met.
        // The bank is left empty, and without a bank no account number is asked for.
        e.EditZYDM->SetText("B2");
        e.EditZYXM->SetText("乙");
        e.SMaskEditBMDM->SetText("02");
        e.SMaskEditZYLX->SetText("1");
        e.SMaskEditGZLB->SetText("01");
        e.SMaskEditYSKM->SetText("Y1 行政经费");
        e.SMaskEditYHMC->SetText("");
        e.ComboBoxXL->SetText("大学");
        e.WEditSFZHM->SetText("110101199202023456");
    }

    TFormJLBM* host_ = nullptr;
};

TEST_F(EmployeeEditor, OkChecksEachFieldInTurn) {
    struct Case {
        const char* what;
        std::function<void(TFormBJZYXX&)> change;
        const char* message;
    };
    // Each case starts from valid fields and spoils one of them. The account number is not touched
    // by FillValid, so the case that needs it empty comes before the one that types 6222. The case
    // for the identity number's length gives 16 digits, between the two accepted lengths of 15 and
    // 18.
    const Case cases[] = {
        {"code", [](TFormBJZYXX& e) { e.EditZYDM->SetText(" "); }, "职员代码必须输入"},
        {"name", [](TFormBJZYXX& e) { e.EditZYXM->SetText(""); }, "职员姓名必须输入"},
        {"joined", [](TFormBJZYXX& e) { e.DateTimePickerDZRQ->SetDate(base::YmdToDate("20010321")); },
         "到职日期不能大于当前业务日期，请重新输入。"},
        {"budget", [](TFormBJZYXX& e) { e.SMaskEditYSKM->SetText(""); }, "预算科目不能为空，请输入。"},
        {"department", [](TFormBJZYXX& e) { e.SMaskEditBMDM->SetText(""); }, "部门代码必须输入"},
        {"type", [](TFormBJZYXX& e) { e.SMaskEditZYLX->SetText(""); }, "职员类型不能为空，请输入。"},
        {"category", [](TFormBJZYXX& e) { e.SMaskEditGZLB->SetText(""); },
         "所属工资类别不能为空，请输入。"},
        {"education", [](TFormBJZYXX& e) { e.ComboBoxXL->SetText(""); }, "学历不能空，请输入！"},
        {"id", [](TFormBJZYXX& e) { e.WEditSFZHM->SetText(""); }, "身份证号码不能为空，请输入！"},
        {"account", [](TFormBJZYXX& e) { e.SMaskEditYHMC->SetText("B1 工商银行"); },
         "个人账号不能为空，请输入。"},
        {"account taken",
         [](TFormBJZYXX& e) {
             // The bank and the number together are those of A1, so the account is complete but
             // already in use.
             e.SMaskEditYHMC->SetText("B1 工商银行");
             e.EditYHZH->SetText("6222");
         },
         "个人账号重复，请重新输入。"},
        {"unknown department", [](TFormBJZYXX& e) { e.SMaskEditBMDM->SetText("09"); },
         "所输入的部门代码不存在或不是明细代码！！"},
        {"id length", [](TFormBJZYXX& e) { e.WEditSFZHM->SetText("1101011990010112"); },
         "职员身份证号码应为15或18位，请重新输入。"},
        {"id taken", [](TFormBJZYXX& e) { e.WEditSFZHM->SetText("110101199001011234"); },
         "职员身份证号码不能重复，请重新输入。"},
        {"code taken", [](TFormBJZYXX& e) { e.EditZYDM->SetText("A1"); },
         "职员代码重复，请重新输入。"},
    };
    Edit("NAddZY", [&](TFormBJZYXX& e) {
        EXPECT_TRUE(e.Adding());
        // A new employee starts with the general tax method already set; the saved row below shows
        // it stored as 1.
        EXPECT_EQ(e.EditJSFF->Text(), "一般计税");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // Refilled for each case, so the fault of the case before does not hide the next one.
            FillValid(e);
            c.change(e);
            dialogs_.ClearMessages();
            e.SpeedButtonOk->Click();
            // Exactly one message is expected: OK names the fault and adds nothing else.
            EXPECT_THAT(Texts(), ElementsAre(c.message));
        }
        // Only A1 is there, so none of the refused attempts wrote a record.
        EXPECT_EQ(server_.Scalar("select count(*) from GZ_Zyxx"), "1");
        // All passing, the employee is written; no pay-run row comes from the editor.
        FillValid(e);
        dialogs_.ClearMessages();
        e.SpeedButtonOk->Click();
        EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
        // After a successful save the editor holds an existing record and is no longer adding.
        EXPECT_FALSE(e.Adding());
    });
    // Only codes were typed for the department and the category, yet their names are stored too.
    // The text reads B2, 02 with its name, 01 with its name, tax method 1 and not stopped.
    EXPECT_EQ(server_.Scalar("select rtrim(zydm) + rtrim(bmdm) + rtrim(bmmc) + lbdm + rtrim(lbmc) "
                             "+ rtrim(jsff) + gztf from GZ_Zyxx where zydm='B2'"),
              "B202生产部01普通工资类别1否");
    EXPECT_EQ(server_.Scalar("select count(*) from GZ_Gz where zydm='B2'"), "0");
}

TEST_F(EmployeeEditor, AChangedEmployeeIsCarriedIntoHisRowOfTheOpenRun) {
    // Reads name, category, year with run number, and base pay from A1's run row. It is used
    // before and after the move between categories, so the two results can be compared directly.
    const std::string row =
        "select rtrim(zyxm) + '|' + lbdm + '|' + ffnd + '/' + convert(varchar, ffcs) + '|' + "
        "convert(varchar, jbgz) from GZ_Gz where zydm='A1'";
    Edit("NModifyZY", [&](TFormBJZYXX& e) {
        EXPECT_FALSE(e.Adding());
        // A stored code and name are shown together in one field, separated by a blank.
        EXPECT_EQ(e.SMaskEditBMDM->Text(), "01 行政部");
        EXPECT_EQ(e.SMaskEditYHMC->Text(), "B1 工商银行");
        e.EditZYXM->SetText("甲改");
        // The change of the name turns OK on and Next off, so the user cannot leave the record
        // with the edit still open.
        EXPECT_TRUE(e.SpeedButtonOk->Enabled());
        EXPECT_FALSE(e.SpeedButtonNext->Enabled());
        e.SpeedButtonOk->Click();
        EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
    });
    // The new name reaches the run row, while the category, the run and the pay of 1500 stay.
    EXPECT_EQ(server_.Scalar(row), "甲改|01|2001/2|1500.00");

    // A failed pay-run statement leaves the record as it was too.
    Sql("alter table GZ_Gz add constraint ck_refuse check (zyxm <> '坏')");
    Edit("NModifyZY", [&](TFormBJZYXX& e) {
        e.EditZYXM->SetText("坏");
        e.SpeedButtonOk->Click();
        // Only the number of messages is checked here, not the wording.
        EXPECT_EQ(Texts().size(), 1u);
        // After the failure the edit is still open with the typed name, and Cancel has to end it.
        EXPECT_TRUE(e.Changed());
        e.SpeedButtonCancel->Click();
    });
    dialogs_.ClearMessages();
    // The employee record and the run row are written together, so the name refused by the run
    // must not remain in the record.
    EXPECT_EQ(server_.Scalar("select rtrim(zyxm) from GZ_Zyxx where zydm='A1'"), "甲改");

    // Moved to category 02: the row goes to that category's run, non-inherited items cleared.
    Edit("NModifyZY", [&](TFormBJZYXX& e) {
        e.SMaskEditGZLB->SetText("02 临时工资");
        e.SpeedButtonOk->Click();
        EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
    });
    // The open run of category 02 is 1, not 2, and the row takes that number. The base pay is
    // among the items not carried over, so 1500 becomes 0.
    EXPECT_EQ(server_.Scalar(row), "甲改|02|2001/1|0.00");

    // Stopped while stopped employees are hidden: his row goes.
    host_->ClientDataSetGZZYXX.First();
    Edit("NModifyZY", [&](TFormBJZYXX& e) {
        // The up-down button switches the stop mark from no to yes, just as a user would do it.
        e.UpDownGZTF->ClickButton(vcl::btNext);
        EXPECT_EQ(e.EditGZTF->Text(), "是");
        e.SpeedButtonOk->Click();
        // Taken while the editor is still open, because the form is gone for the test once the
        // action ends.
        const testsupport::Picture picture = testsupport::GrabPicture(e, "paydesk-employee.png");
        EXPECT_GT(picture.InkedPixels(), 3000);
    });
    EXPECT_EQ(server_.Scalar("select count(*) from GZ_Gz where zydm='A1'"), "0");
}

// The photo: a bitmap file above 30 KB is refused; a smaller one chosen by a double click on
// the picture is shown, marks the record changed and is kept in the record with OK, shown
// again the next time, and cleared; stored bytes that are no picture show none.
TEST_F(EmployeeEditor, APhotoIsChosenKeptShownAgainAndCleared) {
    const std::string small = ::testing::TempDir() + "paydesk-photo-small.bmp";
    const std::string large = ::testing::TempDir() + "paydesk-photo-large.bmp";
    // The unequal sides let the tests recognise the picture by its width of 40 in one place and
    // its height of 50 in another.
    vcl::TBitmap picture(40, 50);
    picture.Canvas().Brush().SetColor(vcl::clNavy);
    picture.Canvas().FillRect(vcl::Rect(0, 0, 40, 50));
    picture.SaveToFile(small);
    vcl::TBitmap(200, 100).SaveToFile(large);
    // Compared later with the length of the stored column, to show that the file is kept at its
    // full size.
    const std::string smallSize = std::to_string(std::filesystem::file_size(small));
    // Guards the test's own premise: the large file must really exceed 30 * 1024 = 30720 bytes, or
    // its refusal would prove nothing.
    ASSERT_GT(std::filesystem::file_size(large), 30u * 1024);
    // The file name is captured by value because the handler runs later, when the file dialog
    // opens and this call has long returned. Returning true accepts the dialog.
    auto choose = [this](const std::string& file) {
        dialogs_.OnDialog([file](vcl::TCommonDialog& d) {
            dynamic_cast<vcl::TOpenDialog&>(d).SetFileName(file);
            return true;
        });
    };
    Edit("NModifyZY", [&](TFormBJZYXX& e) {
        // Without a photo the menu offers to add one and has nothing to clear.
        EXPECT_EQ(e.Photo->ImagePhoto->Picture().Graphic(), nullptr);
        EXPECT_EQ(e.Photo->NAddPhoto->Caption(), "增加照片");
        EXPECT_FALSE(e.Photo->NClearPhoto->Enabled());
        choose(large);
        e.Photo->NAddPhoto->Click();
        EXPECT_THAT(Texts(), ElementsAre("对不起，您的照片文件最大不能超过30K。"));
        // A refused file must not leave the record marked as changed.
        EXPECT_FALSE(e.Changed());
        choose(small);
        e.Photo->ImagePhoto->SimulateDblClick();
        // An assertion rather than an expectation, because the next line uses the graphic and
        // would crash on null.
        ASSERT_NE(e.Photo->ImagePhoto->Picture().Graphic(), nullptr);
        EXPECT_EQ(e.Photo->ImagePhoto->Picture().Graphic()->Width(), 40);
        // With a photo present the same menu entry offers to change it instead of adding one.
        EXPECT_EQ(e.Photo->NAddPhoto->Caption(), "修改照片");
        EXPECT_TRUE(e.Photo->NClearPhoto->Enabled());
        EXPECT_TRUE(e.Changed());
        e.SpeedButtonOk->Click();
    });
    EXPECT_EQ(server_.Scalar("select datalength(zyzp) from GZ_Zyxx where zydm='A1'"), smallSize);
    Edit("NModifyZY", [&](TFormBJZYXX& e) {
        ASSERT_NE(e.Photo->ImagePhoto->Picture().Graphic(), nullptr);
        EXPECT_EQ(e.Photo->ImagePhoto->Picture().Graphic()->Height(), 50);
        // Showing the stored photo is not an edit, so the record still counts as unchanged.
        EXPECT_FALSE(e.Changed());
        e.Photo->NClearPhoto->Click();
        EXPECT_EQ(e.Photo->ImagePhoto->Picture().Graphic(), nullptr);
        EXPECT_TRUE(e.Changed());
        e.SpeedButtonOk->Click();
    });
    // A cleared photo is stored as null, not as an empty value.
    EXPECT_EQ(server_.Scalar("select count(*) from GZ_Zyxx where zydm='A1' and zyzp is null"), "1");
    Sql("update GZ_Zyxx set zyzp=0x414243 where zydm='A1'");
    // The bytes were written to the table behind the window's back, so the list is loaded again
    // before the editor opens on it.
    host_->SpeedItem("SpeedItemRefresh").Click();
    Edit("NModifyZY", [&](TFormBJZYXX& e) {
        EXPECT_EQ(e.Photo->ImagePhoto->Picture().Graphic(), nullptr);
    });
}

// The keys of the window: moves through the list, refused while an edit is open; the code keeps
// to its width and to its row once saved.
TEST_F(EmployeeEditor, KeysMoveThroughTheListUnlessAnEditIsOpen) {
    // A second employee gives the keys somewhere to go.
    Sql("insert into GZ_Zyxx (gsdm, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, zjm) values "
        "(' ', '01', '普通工资类别', '01', '行政部', '1', '在编', 'A2', '乙', 'Y')");
    host_->SpeedItem("SpeedItemRefresh").Click();
    // The editor opens on the list's current row, and the moves below count from A1.
    host_->ClientDataSetGZZYXX.First();
    Edit("NModifyZY", [&](TFormBJZYXX& e) {
        EXPECT_EQ(e.EditZYDM->Text(), "A1");
        // The key goes to the name field, yet the window acts on it: Page Down moves to the next
        // employee.
        e.EditZYXM->SimulateKeyDown(vcl::VK_NEXT);
        EXPECT_EQ(e.EditZYDM->Text(), "A2");
        // Ctrl+Home goes to the first employee, where the First button has nothing left to do.
        e.EditZYXM->SimulateKeyDown(vcl::VK_HOME, {vcl::ssCtrl});
        EXPECT_EQ(e.EditZYDM->Text(), "A1");
        EXPECT_FALSE(e.SpeedButtonFirst->Enabled());
        // A saved code takes no keys.
        e.EditZYDM->SimulateKeyPress('9');
        EXPECT_EQ(e.EditZYDM->Text(), "A1");
        // From here on an edit is open, so both keys are refused with the same message and the
        // code stays A1.
        e.EditZYXM->SetText("甲乙");
        dialogs_.ClearMessages();
        for (vcl::WORD key : {vcl::VK_NEXT, vcl::VK_END}) e.EditZYXM->SimulateKeyDown(key);
        EXPECT_THAT(Texts(), ElementsAre("当前职员已发生变化，请先确认或取消编辑结果！",
                                         "当前职员已发生变化，请先确认或取消编辑结果！"));
        EXPECT_EQ(e.EditZYDM->Text(), "A1");
        dialogs_.Answer(vcl::mrYes);
        // In this window Ctrl+C cancels the edit; with Yes to its question the name goes back to
        // what was stored.
        e.EditZYXM->SimulateKeyDown('C', {vcl::ssCtrl});
        EXPECT_EQ(e.EditZYXM->Text(), "甲");

        // Adding: the code of an employee of the company brings his data.
        e.BitBtnAdd->Click();
        e.EditZYXM->SetText("");
        // The lookup happens when the code field is left. The focus is therefore put there first,
        // the code is set, and moving to the name then brings the data.
        e.EditZYDM->SetFocus();
        e.EditZYDM->SetText("A1");
        e.EditZYXM->SetFocus();
        EXPECT_EQ(e.EditZYXM->Text(), "甲");
        EXPECT_EQ(e.SMaskEditYHMC->Text(), "B1 工商银行");
        EXPECT_EQ(e.SMaskEditGZLB->Text(), "");  // the category is the new record's own
        // Twenty characters, no blank.
        e.BitBtnAdd->Click();
        e.EditZYDM->SetText("");
        e.EditZYDM->SimulateKeyPress(' ');
        // Twenty-one keys are sent and twenty are kept. The blank sent before them was not taken,
        // or it would show in the text.
        for (int i = 0; i < 21; ++i) e.EditZYDM->SimulateKeyPress('7');
        EXPECT_EQ(e.EditZYDM->Text(), std::string(20, '7'));
    });
}

// The department, the employee type and the budget subject are chosen from their code trees;
// the chosen code is completed with its name when the field is left.
TEST_F(EmployeeEditor, TypeAndBudgetSubjectComeFromTheirTrees) {
    // A1 already has type 1 and subject Y1, so a second entry in each table is needed to see the
    // choice change something.
    Sql("insert into GZ_Zylx (gsdm, lxdm, lxmc, lxmx) values (' ', '2', '临时', '1')\n"
        "insert into GL_Fzxzl (lbdm, fzdm, gsdm, fzmc, f1, f2) values ('4', 'Y2', ' ', "
        "'教育经费', '', '')");
    struct Case {
        const char* caption;
        // A pointer to member lets the table name a field before an editor exists; it is applied
        // to the open editor in the loop.
        common::TSMaskEdit* TFormBJZYXX::*field;
        const char* code;
        const char* shown;
    };
    const Case cases[] = {
        {"选择部门", &TFormBJZYXX::SMaskEditBMDM, "02", "02 生产部"},
        {"选择职员类别", &TFormBJZYXX::SMaskEditZYLX, "2", "2 临时"},
        {"选择预算科目", &TFormBJZYXX::SMaskEditYSKM, "Y2", "Y2 教育经费"},
    };
    Edit("NModifyZY", [&](TFormBJZYXX& e) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.caption);
            common::TSMaskEdit* field = e.*c.field;
            std::string caption;
            // Registered anew for each case, as each opens its own picker. Variables are taken by
            // reference, which works because the picker runs and closes inside ButtonClick.
            dialogs_.OnModal("FormTreeSelectDM", [&](vcl::TCustomForm& form) {
                auto& picker = dynamic_cast<common::TFormTreeSelectDM&>(form);
                caption = picker.Caption();
                picker.EditInput->SetText(c.code);
                testsupport::Press(picker.BitBtnOK);
            });
            field->SetFocus();
            field->ButtonClick();
            EXPECT_EQ(caption, c.caption);
            // The picker puts in the bare code; the name is added only when the focus leaves the
            // field.
            EXPECT_EQ(field->Text(), c.code);
            EXPECT_TRUE(e.Changed());
            e.EditZYXM->SetFocus();
            EXPECT_EQ(field->Text(), c.shown);
        }
        // A cancelled picker leaves the field as it was.
        dialogs_.OnModal("FormTreeSelectDM",
                         [](vcl::TCustomForm& form) { form.SetModalResult(vcl::mrCancel); });
        // The picker is cancelled, so both code and name must stay as the case before left them.
        e.SMaskEditZYLX->ButtonClick();
        EXPECT_EQ(e.SMaskEditZYLX->Text(), "2 临时");
        e.SpeedButtonOk->Click();
        EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
    });
    // The single text of each field is split again for storing: type 2 and subject Y2 each go into
    // a code column and a name column.
    EXPECT_EQ(server_.Scalar("select rtrim(lxdm) + rtrim(lxmc) + rtrim(yskmdm) + rtrim(yskmmc) "
                             "from GZ_Zyxx where zydm='A1'"),
              "2临时Y2教育经费");
}

// Enter goes from field to field in the window's order; on a button it moves nothing.
TEST_F(EmployeeEditor, EnterMovesToTheNextField) {
    Edit("NAddZY", [&](TFormBJZYXX& e) {
        // Each pair sets its own starting field, so one wrong step does not upset the following
        // ones. The pairs are samples of the order, not the whole chain.
        const std::pair<vcl::TWinControl*, vcl::TWinControl*> steps[] = {
            {e.EditZYDM, e.EditZYXM},
            {e.EditZYXM, e.EditZJM},
            {e.SMaskEditBMDM, e.SMaskEditGZLB},
            {e.SMaskEditYHMC, e.EditYHZH},
            {e.ComboBoxXL, e.EditMZ},
        };
        for (auto [from, to] : steps) {
            SCOPED_TRACE(from->Name());
            from->SetFocus();
            from->SimulateKeyDown(vcl::VK_RETURN);
            // The name of the control that really has the focus is printed when a step goes wrong.
            EXPECT_EQ(e.ActiveControl(), to) << e.ActiveControl()->Name();
        }
        EXPECT_EQ(e.EditZYDM->Text(), "");  // Enter types nothing
        // On a button Enter must leave the focus where it is.
        e.SpeedButtonCancel->SetFocus();
        e.SpeedButtonCancel->SimulateKeyDown(vcl::VK_RETURN);
        EXPECT_EQ(e.ActiveControl(), e.SpeedButtonCancel);
    });
}

// The name holds 40 bytes, a Chinese character counting two: a full name takes no more keys
// unless part of it is selected, and Backspace, Enter and Esc always pass.
TEST_F(EmployeeEditor, TheNameHoldsFortyBytes) {
    // Twenty characters count as 40 bytes against the limit, but the string itself is UTF-8 with
    // three bytes for each, 60 in all.
    const std::string chinese20 = [] {
        std::string text;
        for (int i = 0; i < 20; ++i) text += "张";
        return text;
    }();
    struct Case {
        const char* what;
        std::string name;
        bool selectAll;
        char key;
        bool taken;
    };
    // The first name counts 19 letters plus 10 characters of two, 39 bytes, so one more key fits.
    // Twenty characters make 40 and are full; 19 characters and two letters make 38 + 2 = 40 as
    // well. The pieces are cut at multiples of three, so that no UTF-8 character is split.
    const Case cases[] = {
        {"39 bytes take one more", std::string(19, 'a').append(chinese20.substr(0, 3 * 10)), false,
         'x', true},
        {"20 Chinese characters are full", chinese20, false, 'x', false},
        {"19 Chinese characters and two letters are full",
         chinese20.substr(0, 3 * 19) + "aa", false, 'x', false},
        {"a full name with a selection is typed over", chinese20, true, 'x', true},
        {"backspace passes a full name", chinese20, false, '\b', true},
    };
    Edit("NModifyZY", [&](TFormBJZYXX& e) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            e.EditZYXM->SetText(c.name);
            e.EditZYXM->SetFocus();
            if (c.selectAll) {
                // With the whole name selected a key replaces it, so the result is short even
                // though the field was full.
                e.EditZYXM->SetSelStart(0);
                e.EditZYXM->SetSelLength(static_cast<int>(c.name.size()));
            } else {
                // Otherwise the caret stands at the end with nothing selected, and the key would
                // lengthen the name, or as Backspace shorten it.
                e.EditZYXM->SetSelStart(static_cast<int>(c.name.size()));
                e.EditZYXM->SetSelLength(0);
            }
            const std::string before = e.EditZYXM->Text();
            e.EditZYXM->SimulateKeyPress(c.key);
            // A key counts as taken when the text differs afterwards, which covers a letter added,
            // a selection replaced and a character removed.
            EXPECT_EQ(e.EditZYXM->Text() != before, c.taken) << e.EditZYXM->Text();
        }
        // The names set above leave the record changed, so Cancel asks first and needs an answer
        // ready.
        dialogs_.Answer(vcl::mrYes);
        e.SpeedButtonCancel->Click();
    });
}

// Books as the set's creation leaves them keep no budget subject in their ledger: the type and
// the department typed into their windows, an employee is saved with the field left empty.
class EmployeeOnNewBooks : public PayDeskFixture {};

TEST_F(EmployeeOnNewBooks, IsSavedWithoutABudgetSubject) {
    ScriptLogin(Admin);
    ASSERT_TRUE(app_->Start()) << ::testing::PrintToString(Texts());
    // States the premise: the ledger has no budget subjects at all. With even one there, this test
    // would no longer show the case it is about.
    ASSERT_EQ(Scalar("select count(*) from GL_Fzxzl"), "0");
    // The employee type comes first because the editor asks for one and new books have none.
    testsupport::Press(&app_->MainForm()->MenuItem("NRYLBSZ"));
    auto* types = dynamic_cast<TFormJLZGLX*>(app_->MainForm()->FindMDIChild("职员类型设置"));
    ASSERT_NE(types, nullptr);
    types->SpeedItem("SpeedItemAdd").Click();
    // Text is typed key by key here, so the fields' own key handling takes part, which setting the
    // text directly would pass by.
    types->EditLXDM->SimulateTyping("1");
    types->EditLXMC->SimulateTyping("在编");
    types->SpeedItem("SpeedItemSave").Click();
    types->SpeedItem("SpeedItemCancel").Click();

    testsupport::Press(&app_->MainForm()->MenuItem("NJLBM"));
    auto* host = dynamic_cast<TFormJLBM*>(app_->MainForm()->FindMDIChild("部门设置"));
    ASSERT_NE(host, nullptr);
    testsupport::Press(&host->MenuItem("NAddDept"));
    host->EditBMDM->SimulateTyping("01");
    host->EditBMMC->SimulateTyping("行政部");
    testsupport::Press(host->BitBtnOk);
    // After a save the window begins another new department, and this ends it.
    testsupport::Press(host->BitBtnCancel);
    EXPECT_EQ(Scalar("select rtrim(bmdm) + '|' + rtrim(bmmc) from PubBmxx"), "01|行政部");
    ASSERT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());

    // Registered before the command that opens the editor, further down; these steps run only
    // then.
    dialogs_.OnModal("FormBJZYXX", [](vcl::TCustomForm& form) {
        auto& e = dynamic_cast<TFormBJZYXX&>(form);
        e.EditZYDM->SimulateTyping("A1");
        e.EditZYXM->SimulateTyping("甲");
        // The department chosen in the tree comes filled in.
        EXPECT_EQ(e.SMaskEditBMDM->Text(), "01 行政部");
        e.SMaskEditZYLX->SimulateTyping("1");
        e.SMaskEditGZLB->SimulateTyping("01");
        // Education, like the identity number below, is a field that OK refuses to leave empty.
        e.ComboBoxXL->SetText("大学");
        e.WEditSFZHM->SimulateTyping("110101199001011234");
        e.DateTimePickerDZRQ->SetDate(base::YmdToDate("20010301"));
        // The subject is still empty when OK is pressed, and the save must go through all the
        // same.
        EXPECT_EQ(e.SMaskEditYSKM->Text(), "");
        testsupport::Press(e.SpeedButtonOk);
        EXPECT_FALSE(e.Adding());
        e.SetModalResult(vcl::mrCancel);
    });
    testsupport::Press(&host->MenuItem("NAddZY"));
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
    // The row ends with the bar because the subject code is empty. The names of the department and
    // the type were added to the codes.
    EXPECT_EQ(Scalar("select rtrim(zydm) + '|' + rtrim(bmmc) + '|' + rtrim(lxmc) + '|' + "
                     "rtrim(yskmdm) from GZ_Zyxx"),
              "A1|行政部|在编|");
}

}  // namespace
}  // namespace paydesk::testing
