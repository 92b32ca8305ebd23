// The calculation's error list: lines gather in one window until it is closed; a picture of it.

#include "paydesk/wageforms/formerrorjs.h"

#include <gtest/gtest.h>

#include <QImage>

#include "testsupport/tempfolder.h"

namespace paydesk {
namespace {

TEST(FormErrorJS, LinesGatherUntilTheWindowIsClosed) {
    ShowCalcError("计算职工0001工资项奖金时发生错误:\r\n10/0");
    ShowCalcError("公式中包含非法的工资项定义:未知");
    auto* form = dynamic_cast<TFormErrorJS*>(vcl::Screen->FindForm("FormErrorJS"));
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(form->Caption(), "工资计算错误信息");
    EXPECT_EQ(form->Memo1->Lines().Count(), 3);  // the first line holds a line break
    EXPECT_EQ(form->Memo1->Lines()[2], "公式中包含非法的工资项定义:未知");

    testsupport::TempFolder folder;
    const std::string png = folder.Path() + "/errorjs.png";
    vcl::GrabToPng(*form, png);
    QImage picture(QString::fromStdString(png));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.width(), form->Width());
    // The memo's text inks its upper part, its lower part stays white.
    int inked = 0, inkedBelow = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width() - 30; ++x)
            if (qGray(picture.pixel(x, y)) < 128) (y < 70 ? inked : inkedBelow) += 1;
    EXPECT_GT(inked, 200);
    EXPECT_LT(inkedBelow, inked / 4);

    form->Close();
    vcl::Application->ProcessMessages();
    EXPECT_EQ(vcl::Screen->FindForm("FormErrorJS"), nullptr);
    ShowCalcError("新的一行");
    form = dynamic_cast<TFormErrorJS*>(vcl::Screen->FindForm("FormErrorJS"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Memo1->Lines().Count(), 1);  // a fresh, empty list
    form->Close();
    vcl::Application->ProcessMessages();
}

}  // namespace
}  // namespace paydesk
