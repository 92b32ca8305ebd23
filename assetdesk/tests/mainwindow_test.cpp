// The main window's own parts between runs: the logo of the status bar, the tile behind the
// windows, the stored placement, and the login that remembers the set and the recent
// operators.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "assetdesk/session/session.h"
#include "assetdesk/shell/formlogin.h"
#include "assetdesk/shell/mainform.h"
#include "assetdeskfixture.h"
#include "common/controls/shellpictures.h"
#include "common/controls/toolbarsize.h"
#include "platform/base/datetime.h"
#include "platform/base/registry.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/resbitmaps.h"
#include "platform/vcl/speedbar.h"
#include "testsupport/vcl/pictures.h"

namespace assetdesk::testing {
namespace {

using ::testing::ElementsAre;

class MainWindow : public AssetDeskFixture {
public:
    // Ends the running program and starts it again: a new main window and a new login.
    void Restart() {
        app_.reset();
        ResetSession();
        app_ = std::make_unique<TAssetDeskApp>();
    }
    TMainForm& Start(const Operator& who) {
        ScriptLogin(who);
        EXPECT_TRUE(app_->Start()) << ::testing::PrintToString(Texts());
        app_->MainForm()->Show();
        vcl::Application->ProcessMessages();
        return *app_->MainForm();
    }
};

// The logo's deep blue, as the grab gives it (0xAARRGGBB).
bool LogoBlue(std::uint32_t pixel) {
    const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    return r < 40 && g > 40 && g < 90 && b > 100 && b < 160;
}

TEST_F(MainWindow, TheStatusBarShowsTheLogoBeforeTheAccountSetsName) {
    TMainForm& main = Start(Admin);
    const testsupport::Picture bar =
        testsupport::GrabPicture(*main.StatusMain, "assetdesk-statusbar.png");
    int logo = 0, elsewhere = 0;
    for (int y = 0; y < bar.Height; ++y)
        for (int x = 0; x < bar.Width; ++x)
            if (LogoBlue(bar.Pixels[y * bar.Width + x])) (x >= 2 && x < 26 ? logo : elsewhere)++;
    EXPECT_GT(logo, 60) << "the logo in its 24-pixel box";
    EXPECT_LT(elsewhere, logo / 10) << "its colour is the logo's own";
    // The account set's name follows the box, in the first panel's 150 pixels.
    int text = 0;
    for (int y = 0; y < bar.Height; ++y)
        for (int x = 31; x < 150; ++x) {
            const std::uint32_t p = bar.Pixels[y * bar.Width + x];
            text += ((p >> 16) & 0xFF) < 100 && ((p >> 8) & 0xFF) < 100 && (p & 0xFF) < 100;
        }
    EXPECT_FALSE(Session().GszAccountSetName.empty());
    EXPECT_GT(text, 20);
}

// The tool bar of the main window lies on the tool bars' wallpaper, tiled, and so do the
// tool bars of the function windows.
TEST_F(MainWindow, TheToolBarsLieOnTheirWallpaper) {
    TMainForm& main = Start(Admin);
    vcl::TBitmap paper;
    common::LoadShellBitmap(paper, "BACKGROUND");
    ASSERT_EQ(paper.Width(), 32);
    auto* graphic = dynamic_cast<vcl::TBitmap*>(main.Speedbar->Wallpaper().Graphic());
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(graphic->Width(), 32);
    const testsupport::Picture bar =
        testsupport::GrabPicture(*main.Speedbar, "assetdesk-speedbar.png");
    // Down the bar's right edge, below the buttons, the wallpaper repeats every 32 pixels.
    const int x = bar.Width - 2;
    int same = 0, rows = 0;
    for (int y = bar.Height - 70; y + 32 < bar.Height; ++y, ++rows)
        same += bar.Pixels[y * bar.Width + x] == bar.Pixels[(y + 32) * bar.Width + x];
    ASSERT_GT(rows, 0);
    EXPECT_EQ(same, rows);
    std::set<std::uint32_t> colours;
    for (int y = bar.Height - 40; y < bar.Height; ++y) colours.insert(bar.Pixels[y * bar.Width + x]);
    EXPECT_GE(colours.size(), 2u) << "the stripes, not a plain fill";
    // A function window's tool bar gets the same wallpaper.
    vcl::TForm window(nullptr);
    vcl::TSpeedBar* tools = common::NewSpeedBar(&window, "SpeedBar");
    auto* windowPaper = dynamic_cast<vcl::TBitmap*>(tools->Wallpaper().Graphic());
    ASSERT_NE(windowPaper, nullptr);
    EXPECT_EQ(windowPaper->Width(), 32);
}

TEST_F(MainWindow, WithoutAPictureFileTheWindowsOwnTileLiesBehindTheWindows) {
    struct Case {
        const char* name;
        std::string file;
        int width;  // of the tile used
    };
    // The test's own Windows folder is as good a place as any for the picture.
    const std::string picture =
        (std::filesystem::path(std::getenv("TAVO_WINDOWS_DIR")) / "tile.bmp").string();
    vcl::TBitmap small(20, 10);
    small.SaveToFile(picture);
    const Case cases[] = {
        {"no file named", "", 128},
        {"a file that is gone", "/nonexistent/tile.bmp", 128},
        {"a picture file", picture, 20},
    };
    TMainForm& main = Start(Admin);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session().GszBGImageFileName = c.file;
        main.PaintClientBackground();
        EXPECT_EQ(main.ClientBackground().Width(), c.width);
    }
    // The built-in tile is a pattern, not one colour.
    vcl::TBitmap tile;
    common::LoadShellBitmap(tile, "TILE");
    EXPECT_NE(tile.Canvas().Pixels(0, 0), tile.Canvas().Pixels(8, 120));
    EXPECT_THROW(common::LoadShellBitmap(tile, "NOSUCH"), vcl::EResNotFound);
}

TEST_F(MainWindow, ThePlacementIsKeptBetweenRunsAndBroughtBackOnTheScreen) {
    TMainForm& first = Start(Admin);
    first.SetWindowState(vcl::wsNormal);
    first.SetBounds(40, 30, 600, 400);
    Restart();
    TMainForm& second = Start(Admin);
    EXPECT_EQ(second.WindowState(), vcl::wsNormal);
    // The offscreen platform's window frame is 2 pixels wide, which its positions differ by.
    EXPECT_NEAR(second.Left(), 40, 2);
    EXPECT_NEAR(second.Top(), 30, 2);
    EXPECT_EQ(second.Width(), 600);
    EXPECT_EQ(second.Height(), 400);

    // A placement from a larger screen comes back inside this one.
    Restart();
    {
        base::TRegistry registry;
        registry.OpenKey("VersionCaption\\FA", true);
        registry.WriteString("Left", "2500");
        registry.WriteString("Top", "1400");
        registry.WriteString("Width", "3000");
        registry.WriteString("Height", "1200");
    }
    TMainForm& third = Start(Admin);
    EXPECT_LE(third.Width(), vcl::Screen->Width());
    EXPECT_LE(third.Height(), vcl::Screen->Height());
    EXPECT_GE(third.Left(), 0);
    EXPECT_LE(third.Left() + third.Width(), vcl::Screen->Width());
    EXPECT_LE(third.Top() + third.Height(), vcl::Screen->Height());
}

TEST_F(MainWindow, TheLoginRemembersTheSetAndTheRecentOperatorsBetweenRuns) {
    Start(Clerk);
    const std::string set = Session().GszAccountSetName;
    Restart();
    std::string shownOperator, shownSet;
    std::vector<std::string> recent;
    ScriptLogin([&](TFormLogin& login) {
        shownOperator = login.ComboBoxCZY->Text();
        shownSet = login.ComboBoxZTHMC->Text();
        recent = login.RecentOperators();
        login.ComboBoxCZY->SetText(Admin.Name);
        login.MaskEditPassword->SetText(Admin.Password);
        login.DateTimePickerYWRQ->SetDate(base::YmdToDate("20010320"));
        login.BitBtnOK->Click();
    });
    ASSERT_TRUE(app_->Start());
    EXPECT_EQ(shownOperator, Clerk.Name);
    EXPECT_THAT(shownSet, ::testing::HasSubstr("[" + set + "]"));
    EXPECT_THAT(recent, ElementsAre(Clerk.Name, Admin.Name)) << "the newest first";

    // At most ten names: the oldest goes when an eleventh logs in.
    Restart();
    std::vector<std::string> ten;
    ScriptLogin([&](TFormLogin& login) {
        login.ComboBoxCZY->Items().Clear();
        for (int i = 1; i <= 10; ++i) login.ComboBoxCZY->Items().Add("操作员" + std::to_string(i));
        login.ComboBoxCZY->SetText(Clerk.Name);
        login.MaskEditPassword->SetText(Clerk.Password);
        login.DateTimePickerYWRQ->SetDate(base::YmdToDate("20010320"));
        login.BitBtnOK->Click();
        ten = login.RecentOperators();
    });
    ASSERT_TRUE(app_->Start());
    ASSERT_EQ(ten.size(), 10u);
    EXPECT_EQ(ten.front(), Clerk.Name);
    EXPECT_EQ(ten.back(), "操作员9");
}

}  // namespace
}  // namespace assetdesk::testing
