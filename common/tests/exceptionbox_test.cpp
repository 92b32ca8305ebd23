/*
 * Drives the exception box through a scripted modal run and checks its details toggle, its texts
 * and the result each way of closing gives. A callback is registered with OnModal first and acts
 * on the box while ShowModal is running, so it has to end by closing the box.
 */
#include "common/exceptionbox.h"

#include <gtest/gtest.h>

#include "testsupport/vcl/scripteddialogs.h"

namespace common {
namespace {

TEST(ExceptionBox, DetailsFoldOutAndBack) {
    testsupport::ScriptedDialogs dialogs;
    TFormExceptionMsg box(nullptr);
    EXPECT_EQ(box.Caption(), "异常信息");
    box.SetCaption("计提折旧");
    box.LabelExcpMSG->SetCaption("卡片 000123 计提折旧出错。");
    box.REdetailMsg->Lines().Add("除数为零");
    // Registered now, run inside ShowModal below; the clicks on the details button leave
    // ModalResult at mrNone, and only the ignore button ends the loop.
    dialogs.OnModal(box, [&] {
        EXPECT_FALSE(box.REdetailMsg->Visible());
        EXPECT_EQ(box.ButtonDetail->Caption(), "《- 详细信息(X)");
        EXPECT_EQ(box.ClientWidth(), 354);
        EXPECT_EQ(box.ClientHeight(), 88);
        box.ButtonDetail->Click();
        EXPECT_TRUE(box.REdetailMsg->Visible());
        EXPECT_EQ(box.ButtonDetail->Caption(), " 详细信息(X)");
        EXPECT_EQ(box.ClientHeight(), 135);
        EXPECT_EQ(box.ClientWidth(), 299);
        EXPECT_EQ(box.REdetailMsg->Lines()[0], "除数为零");
        // Folding back does not restore the opening state exactly: the height is 89 instead of 88,
        // the width stays 299 and the caption has a leading blank.
        box.ButtonDetail->Click();
        EXPECT_FALSE(box.REdetailMsg->Visible());
        EXPECT_EQ(box.ButtonDetail->Caption(), " 《- 详细信息(X)");
        EXPECT_EQ(box.ClientHeight(), 89);
        EXPECT_EQ(box.ClientWidth(), 299);
        EXPECT_EQ(box.ModalResult(), vcl::mrNone);
        box.ButtonIgnore->Click();
    });
    EXPECT_EQ(box.ShowModal(), vcl::mrIgnore);
    EXPECT_TRUE(box.REdetailMsg->ReadOnly());
    EXPECT_FALSE(box.REdetailMsg->WordWrap());
    EXPECT_EQ(box.REdetailMsg->Color(), vcl::clSilver);
}

TEST(ExceptionBox, EachButtonGivesItsResult) {
    struct Case {
        const char* Name;
        // A pointer to member, so that one table can name a button of a box created later for each
        // case.
        vcl::TButton* TFormExceptionMsg::*Button;
        const char* Caption;
        vcl::TModalResult Result;
    };
    const Case cases[] = {
        {"ignore", &TFormExceptionMsg::ButtonIgnore, "忽  略 (&I)", vcl::mrIgnore},
        {"ignore all", &TFormExceptionMsg::ButtonIgnoreAll, "全部忽略(&A)", vcl::mrAll},
        {"abort", &TFormExceptionMsg::ButtonAbort, "中  止 (&C)", vcl::mrAbort},
    };
    testsupport::ScriptedDialogs dialogs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TFormExceptionMsg box(nullptr);
        EXPECT_EQ((box.*c.Button)->Caption(), c.Caption);
        dialogs.OnModal(box, [&] { (box.*c.Button)->Click(); });
        EXPECT_EQ(box.ShowModal(), c.Result);
    }
    TFormExceptionMsg box(nullptr);
    dialogs.OnModal(box, [&] { box.Close(); });
    EXPECT_EQ(box.ShowModal(), vcl::mrCancel);
}

}  // namespace
}  // namespace common
