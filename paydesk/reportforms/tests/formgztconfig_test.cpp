// The pay-slip layout setup driven as the operator does: the defaults without a file, a label
// layout chosen and saved, the file read back into the controls, a damaged file and a failed
// write reported; a picture of the label page.

#include "paydesk/reportforms/formgztconfig.h"

#include <gmock/gmock.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <memory>

#include "testsupport/tempfolder.h"
#include "testsupport/vcl/scripteddialogs.h"

namespace paydesk {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class GZTConfigTest : public ::testing::Test {
protected:
    std::unique_ptr<TFormGZTConfig, vcl::FreeDeleter> Open() {
        std::unique_ptr<TFormGZTConfig, vcl::FreeDeleter> form(new TFormGZTConfig(nullptr, file_));
        for (const char* caption : {"职员姓名", "部门名称", "基本工资", "奖金", "实发合计"})
            form->ListBox1->Items().Add(caption);
        return form;
    }
    std::vector<std::string> Items(vcl::TListBox& list) {
        std::vector<std::string> items;
        for (int i = 0; i < list.Items().Count(); ++i) items.push_back(list.Items()[i]);
        return items;
    }

    testsupport::TempFolder folder_;
    std::string file_ = reports::PaySlipLayoutFileName(folder_.Path() + "/Print", "zw0001");
    testsupport::ScriptedDialogs dialogs_;
};

TEST_F(GZTConfigTest, ALabelLayoutIsSavedAndShownAgain) {
    auto form = Open();
    dialogs_.OnModal(*form, [&] {
        EXPECT_EQ(form->ComboBoxGZT->Text(), "传统条式");
        EXPECT_TRUE(form->CheckBoxWrap->Checked());
        EXPECT_EQ(form->SpinEditSpace->Value(), 5);
        EXPECT_TRUE(form->RadioButtonBT->Checked());
        form->ComboBoxGZT->SimulateSelect(1);
        EXPECT_EQ(form->Notebook1->PageIndex(), 1);
        // The page shown is the one that holds the label style's boxes.
        EXPECT_EQ(form->Notebook1->ActivePage(), "LabelStyle");
        EXPECT_EQ(form->WEditAllX->Parent(), form->Notebook1->Page(1));
        form->WEditAllX->SetText("180.5");
        form->WEditAllY->SetText("六十");  // no number: stored as 0
        form->EditTitle->SetText("职工工资条");
        form->CheckBoxPageByBM->SetChecked(true);
        form->ListBox1->SimulateSelect(0);
        form->ListBox1->SimulateSelect(1, {vcl::ssCtrl});
        form->SpeedButtonRight->Click();
        EXPECT_THAT(Items(*form->ListBox2), ElementsAre("部门名称", "职员姓名"));
        form->Button1->Click();
    });
    ASSERT_EQ(form->ShowModal(), vcl::mrOk);

    reports::TPaySlipLayout stored;
    std::string message;
    ASSERT_TRUE(reports::LoadPaySlipLayout(file_, stored, message)) << message;
    EXPECT_EQ(stored.Style, 1);
    EXPECT_EQ(stored.LabelWidth, 180.5);
    EXPECT_EQ(stored.LabelHeight, 0);
    EXPECT_EQ(stored.PageByDepartment, 'Y');
    EXPECT_EQ(stored.ColumnWidthMode, 'Y');
    EXPECT_EQ(stored.SealedItems[2], "实发合计");
    EXPECT_EQ(stored.OuterItems[1], "职员姓名");

    auto again = Open();
    again->ListBox1->Items().Delete(0);  // 职员姓名 is no column any more
    dialogs_.OnModal(*again, [&] {
        EXPECT_EQ(again->ComboBoxGZT->Text(), "标签(保密)式");
        EXPECT_EQ(again->WEditAllX->Text(), "180.5");
        EXPECT_EQ(again->EditTitle->Text(), "职工工资条");
        EXPECT_TRUE(again->CheckBoxPageByBM->Checked());
        EXPECT_THAT(Items(*again->ListBox2), ElementsAre("部门名称"));
        EXPECT_THAT(Items(*again->ListBox1), ElementsAre("基本工资", "奖金", "实发合计"));
        // The label page as the operator sees it: the two lists carry their captions.
        const std::string png = folder_.Path() + "/gztconfig.png";
        vcl::GrabToPng(*again, png);
        QImage picture(QString::fromStdString(png));
        ASSERT_FALSE(picture.isNull());
        auto inked = [&](int x0, int y0, int x1, int y1) {
            int n = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) n += qGray(picture.pixel(x, y)) < 128;
            return n;
        };
        const int top = 42 + 150;  // the lists' top inside the form
        EXPECT_GT(inked(22, top + 2, 212, top + 60), 150);    // three captions in the sealed list
        EXPECT_GT(inked(310, top + 2, 500, top + 20), 40);    // one in the outer list
        EXPECT_LT(inked(310, top + 40, 500, top + 130), 10);  // and nothing below it
        again->Button2->Click();
    });
    EXPECT_EQ(again->ShowModal(), vcl::mrCancel);
}

TEST_F(GZTConfigTest, ADamagedFileAndAFailedWriteAreReported) {
    std::ofstream(file_, std::ios::binary) << "not a layout";
    auto form = Open();
    dialogs_.OnModal(*form, [&] {
        EXPECT_EQ(form->ComboBoxGZT->Text(), "传统条式");
        EXPECT_EQ(form->SpinEditFont1->Value(), 8);
        std::filesystem::remove(file_);
        std::filesystem::create_directory(file_);  // a folder in the file's place
        form->Button1->Click();
        EXPECT_EQ(form->ModalResult(), vcl::mrNone);  // still open
        form->Button2->Click();
    });
    EXPECT_EQ(form->ShowModal(), vcl::mrCancel);
    ASSERT_EQ(dialogs_.Messages().size(), 2u);
    EXPECT_THAT(dialogs_.Messages()[0].Text, HasSubstr("已损坏"));
    EXPECT_EQ(dialogs_.Messages()[0].Kind, vcl::mtWarning);
    EXPECT_THAT(dialogs_.Messages()[1].Text, HasSubstr("不能写入"));
    EXPECT_EQ(dialogs_.Messages()[1].Kind, vcl::mtError);
}

}  // namespace
}  // namespace paydesk
