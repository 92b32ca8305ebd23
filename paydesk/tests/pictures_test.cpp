// Pictures of the login, the main window with the desk, and the about box, written to the
// test's temporary folder (the places are printed) and checked for what they must show.

#include <gtest/gtest.h>

#include <cstdio>

#include "paydesk/shell/aboutbox.h"
#include "paydesk/shell/formdesk.h"
#include "paydesk/shell/mainform.h"
#include "paydeskfixture.h"
#include "platform/base/datetime.h"
#include "platform/vcl/graphics.h"
#include "testsupport/vcl/press.h"

namespace paydesk::testing {
namespace {

// The pixels of a region that are not the colour of its top-left corner.
int Inked(vcl::TBitmap& picture, int left, int top, int right, int bottom) {
    const vcl::TColor ground = picture.Canvas().Pixels(left, top);
    int inked = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (picture.Canvas().Pixels(x, y) != ground) ++inked;
    return inked;
}

std::unique_ptr<vcl::TBitmap> Grab(vcl::TControl& control, const std::string& name) {
    const std::string file = ::testing::TempDir() + name;
    vcl::GrabToPng(control, file);
    std::printf("%s: %s\n", name.c_str(), file.c_str());
    vcl::TPngImage png;
    png.LoadFromFile(file);
    auto picture = std::make_unique<vcl::TBitmap>();
    picture->Assign(png);
    return picture;
}

class PayPictures : public PayDeskFixture {};

TEST_F(PayPictures, LoginMainWindowAndDesk) {
    ScriptLogin([](TFormLogin& login) {
        login.ComboBoxCZY->SetItemIndex(login.ComboBoxCZY->Items().IndexOf(Admin.Name));
        login.MaskEditPassword->SetText(Admin.Password);
        login.DateTimePickerYWRQ->SetDate(base::YmdToDate("20010320"));
        testsupport::Press(login.BitBtnOK);
        // After the operator's check: the categories are offered.
        const auto shot = Grab(login, "paydesk-login.png");
        vcl::TBitmap& picture = *shot;
        EXPECT_EQ(picture.Width(), login.Width());
        EXPECT_EQ(picture.Height(), login.Height());
        // The account set, the operator and the category stand in their boxes.
        for (vcl::TControl* box : {static_cast<vcl::TControl*>(login.ComboBoxZT),
                                   static_cast<vcl::TControl*>(login.ComboBoxCZY),
                                   static_cast<vcl::TControl*>(login.ComboBoxGZLB)})
            EXPECT_GT(Inked(picture, box->Left() + 4, box->Top() + 4, box->Left() + 120,
                            box->Top() + box->Height() - 4),
                      20)
                << box->Name();
        if (login.ModalResult() != vcl::mrOk) testsupport::Press(login.BitBtnOK);
    });
    ASSERT_TRUE(app_->Start()) << ::testing::PrintToString(Texts());
    TMainForm& main = *app_->MainForm();
    main.SetWindowState(vcl::wsNormal);
    main.SetBounds(0, 0, 900, 600);
    main.Show();
    TFormDesk& desk = *main.Desk();
    desk.SetBounds(0, 0, 640, 420);
    testsupport::Press(&desk.Panel("GradPanJCZL1"));
    vcl::Application->ProcessMessages();
    const auto windowPicture = Grab(main, "paydesk-main.png");
    vcl::TBitmap& window = *windowPicture;
    EXPECT_EQ(window.Width(), main.Width());
    // The status bar along the bottom holds the session's texts: the date, the operator and the
    // run with the category.
    const int bar = window.Height() - main.StatusMain->Height() + 3;
    EXPECT_GT(Inked(window, 152, bar, 200, bar + 14), 40);
    EXPECT_GT(Inked(window, 252, bar, 300, bar + 14), 40);
    EXPECT_GT(Inked(window, 372, bar, 560, bar + 14), 100);

    const auto deskPicture = Grab(desk, "paydesk-desk.png");
    // The open group of basic data below its button, with its ten shortcuts.
    common::TGradPan& group = desk.Panel("PanelJCZL");
    EXPECT_TRUE(group.Visible());
    EXPECT_EQ(group.Height(), 4 + 9 * 22 + 21 + 10);

    std::unique_ptr<TAboutBox, vcl::FreeDeleter> about(new TAboutBox(&main));
    const auto aboutPicture = Grab(*about, "paydesk-about.png");
    EXPECT_GT(Inked(*aboutPicture, 80, 20, 380, 40), 40);
}

}  // namespace
}  // namespace paydesk::testing
