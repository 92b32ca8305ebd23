/*
 * Checks speed bar, number edit, calculator, animated picture, form storage and file dialog
 * components through their public methods, each test building what it needs. Anything that would
 * wait for a user is scripted first: callbacks and answers are handed to ScriptedDialogs, and the
 * later Execute, ButtonClick or SelectDirectory call uses them. Tests that read or write files
 * create a TempFolder before the component that uses it, and the form storage test finds its ini
 * file under that folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/inifile.h"
#include "platform/vcl/animate.h"
#include "platform/vcl/curredit.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/placement.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/stdctrls.h"
#include "testsupport/tempfolder.h"
#include "testsupport/vcl/scripteddialogs.h"

namespace {

using namespace vcl;

// Sections are found by caption: File, Exit, File makes two sections, not three. The items are
// registered on the form under their names, so FindComponent on the form finds them.
TEST(SpeedBar, AddButtonJoinsTheSectionOfItsCaptionOnTheBarsForm) {
    TForm form(nullptr);
    auto* bar = new TSpeedBar(&form);
    bar->SetParent(&form);
    int clicks = 0;
    TSpeedItem* first = bar->AddButton("File", "SpeedItemNew", "新建", [&](TObject*) { ++clicks; });
    TSpeedItem* second = bar->AddButton("Exit", "SpeedItemExit", "退出", nullptr, "关闭窗口");
    TSpeedItem* third = bar->AddButton("File", "SpeedItemSave", "保存", nullptr);
    EXPECT_EQ(bar->SectionCount(), 2);
    EXPECT_EQ(bar->ItemsCount(0), 2) << "the second File button joins the first";
    EXPECT_EQ(bar->Items(0, 1), third);
    EXPECT_EQ(form.FindComponent("SpeedItemExit"), second);
    // No hint was passed for this button, so its caption serves as the hint; the second button has
    // one of its own.
    EXPECT_EQ(first->Hint(), "新建");
    EXPECT_EQ(second->Hint(), "关闭窗口");
    first->Click();
    // This item was added with a null handler: clicking it must be harmless and leave the count at
    // 1.
    third->Click();
    EXPECT_EQ(clicks, 1);
}

// Positions follow from the button size. Items start at 2 and each takes its width plus 1, so with
// 40 wide buttons the second is at 2 + 41 = 43.
TEST(SpeedBar, ItemsLieSectionAfterSectionAndFollowTheButtonSize) {
    TForm form(nullptr);
    auto* bar = new TSpeedBar(&form);
    bar->SetParent(&form);
    int window = bar->AddSection("窗口");
    int tools = bar->AddSection("工具");
    std::vector<TSpeedItem*> items;
    for (auto [section, caption] :
         {std::pair{window, "功能窗"}, std::pair{window, "后退"}, std::pair{tools, "计算器"}}) {
        auto* item = new TSpeedItem(&form);
        item->SetCaption(caption);
        bar->AddItem(section, item);
        items.push_back(item);
    }
    bar->SetButtonSize(40, 38);
    bar->SetShowCaptions(true);
    bar->SetThickness(44);
    bar->ArrangeItems();
    EXPECT_EQ(items[0]->Left(), 2);
    EXPECT_EQ(items[1]->Left(), 43);
    EXPECT_EQ(items[2]->Left(), 43 + 41 + 8) << "8 pixels between sections";
    // Centred across the bar: (44 - 38) / 2 = 3.
    EXPECT_EQ(items[2]->Top(), 3);
    EXPECT_EQ(items[0]->Button()->Caption(), "功能窗");

    bar->SetButtonSize(23, 22);
    bar->SetShowCaptions(false);
    bar->SetThickness(26);
    items[1]->SetVisible(false);
    // The new size, the thickness and the hidden item are all set before this call, and the
    // positions are read after it.
    bar->ArrangeItems();
    // Only the first item counts before the gap: 2 + (23 + 1) + 8 = 34.
    EXPECT_EQ(items[2]->Left(), 2 + 24 + 8) << "a hidden item takes no place";
    EXPECT_EQ(items[0]->Button()->Caption(), "");
    EXPECT_EQ(items[0]->Button()->Width(), 23);

    EXPECT_EQ(bar->FindItem("计算器"), items[2]);
    // A hidden item loses its place on the bar but stays a member of its section.
    EXPECT_EQ(bar->ItemsCount(window), 2);
    int clicks = 0, doubles = 0;
    items[2]->OnClick = [&](TObject* sender) {
        EXPECT_EQ(sender, items[2]);
        ++clicks;
    };
    bar->OnDblClick = [&](TObject*) { ++doubles; };
    items[2]->Click();
    // A double click on the bar reaches the bar's own handler and must not count as a click on an
    // item.
    bar->SimulateDblClick();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(doubles, 1);
    // Deleting an item takes it out of its section, so the bar is not left holding a dangling
    // pointer.
    delete items[0];
    EXPECT_EQ(bar->ItemsCount(window), 1);
}

TEST(NumberEdits, CurrencyEditShowsItsValueFormattedAwayFromTheFocus) {
    testsupport::ScriptedDialogs dialogs;
    TForm form(nullptr);
    auto* amount = new TCurrencyEdit(&form);
    amount->SetParent(&form);
    auto* other = new TEdit(&form);
    other->SetParent(&form);
    form.Show();
    // The focus is put elsewhere first, because the edit shows separators and fixed places only
    // while it is not focused.
    other->SetFocus();
    amount->SetValue(1234.5);
    EXPECT_EQ(amount->Text(), "1,234.50");
    EXPECT_EQ(amount->DisplayText(), "1,234.50");
    amount->SetFocus();
    EXPECT_EQ(amount->Text(), "1234.5");
    amount->SetText("");
    // Only the second point is refused, with a beep; the digits after it still go in, so -12.3.45
    // becomes -12.345.
    amount->SimulateTyping("-12.3.45");
    EXPECT_EQ(amount->Text(), "-12.345");
    EXPECT_EQ(dialogs.Beeps(), 1) << "the second point";
    EXPECT_DOUBLE_EQ(amount->Value(), -12.345);
    other->SetFocus();
    // Leaving the field changes the value and not just its display: -12.345 rounds to two places
    // as -12.35.
    EXPECT_DOUBLE_EQ(amount->Value(), -12.35) << "rounded to its places when leaving";
    EXPECT_EQ(amount->Text(), "-12.35");
    amount->SetValue(0);
    EXPECT_EQ(amount->Text(), "") << "zero shows empty";
    amount->SetMinValue(0);
    amount->SetMaxValue(100);
    // Above the maximum the value is cut to 100 instead of being refused.
    amount->SetValue(250);
    EXPECT_DOUBLE_EQ(amount->Value(), 100);
}

// Runs a confirmed and a cancelled calculation on one calculator, then one started from an edit.
// Value and Tag go both ways: they set the start before Execute, and afterwards hold the result
// and how the dialog ended.
TEST(Calculator, StartsWithTheValueAndKeyAndGivesItsResultOnConfirmation) {
    testsupport::ScriptedDialogs dialogs;
    TRxCalculator calculator(nullptr);
    calculator.SetValue(100);
    // The tag acts as a first key press, so typing 5 and Return completes 100 + 5 = 105.
    calculator.SetTag('+');
    dialogs.OnModal("RxCalculatorForm", [](TCustomForm& form) {
        auto& calc = static_cast<TCalculatorForm&>(form);
        EXPECT_EQ(calc.DisplayText(), "100");
        calc.ButtonOk->SimulateTyping("5");
        calc.ButtonOk->SimulateKeyDown(VK_RETURN);
    });
    EXPECT_TRUE(calculator.Execute());
    EXPECT_DOUBLE_EQ(calculator.Value(), 105);
    EXPECT_EQ(calculator.Tag(), 300);

    dialogs.OnModal("RxCalculatorForm", [](TCustomForm& form) {
        auto& calc = static_cast<TCalculatorForm&>(form);
        // Worked through as typed: 12 * 3 is 36, less 6 is 30.
        for (char k : std::string("12*3-6=")) calc.PressKey(k);
        EXPECT_EQ(calc.DisplayText(), "30");
        calc.PressKey('/');
        calc.PressKey('0');
        calc.ButtonOk->Click();
        // Dividing the 30 by 0 puts the calculator in error, and OK must then leave the dialog
        // open; only Cancel ends it.
        EXPECT_EQ(calc.ModalResult(), mrNone) << "an error cannot be confirmed";
        EXPECT_EQ(calc.DisplayText(), "Error");
        calc.ButtonCancel->Click();
    });
    EXPECT_FALSE(calculator.Execute());
    // A cancelled run keeps the earlier 105 and only the tag changes.
    EXPECT_DOUBLE_EQ(calculator.Value(), 105);
    EXPECT_EQ(calculator.Tag(), 0);

    TForm form(nullptr);
    auto* edit = new TRxCalcEdit(&form);
    edit->SetParent(&form);
    edit->SetValue(8);
    dialogs.OnModal("RxCalculatorForm", [](TCustomForm& form) {
        auto& calc = static_cast<TCalculatorForm&>(form);
        for (char k : std::string("*4")) calc.PressKey(k);
        // No = was pressed: OK itself finishes the pending 8 * 4, and the edit takes over 32.
        calc.ButtonOk->Click();
    });
    edit->ButtonClick();
    EXPECT_DOUBLE_EQ(edit->Value(), 32);
}

// A two-frame 1x1 GIF: a white frame, then a black one.
std::string TwoFrameGif() {
    // The lengths are given explicitly because the data contains zero bytes, at which a plain C
    // string would end.
    std::string gif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00", 19);
    // The two frames differ in this one byte; everything around it is the same.
    for (char pixel : {'\x44', '\x4c'}) {
        gif += std::string("\x21\xf9\x04\x00\x0a\x00\x00\x00", 8);
        gif += std::string("\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10);
        gif += std::string("\x02\x02", 2) + pixel + std::string("\x01\x00", 2);
    }
    return gif + ";";
}

TEST(AnimatedPicture, FramesFollowOneAnotherAndComeRound) {
    testsupport::TempFolder folder;
    std::string file = folder.Path() + "/banner.gif";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is loaded.
    std::ofstream(file, std::ios::binary) << TwoFrameGif();
    TRxGIFAnimator animator(nullptr);
    animator.LoadFromFile(file);
    EXPECT_EQ(animator.FrameCount(), 2);
    int changes = 0;
    animator.OnFrameChanged = [&](TObject*) { ++changes; };
    animator.NextFrame();
    EXPECT_EQ(animator.FrameIndex(), 1);
    // From the last frame, index 1, the next step comes back to 0 and still counts as a change.
    animator.NextFrame();
    EXPECT_EQ(animator.FrameIndex(), 0);
    EXPECT_EQ(changes, 2);
    animator.SetActive(true);
    EXPECT_TRUE(animator.Active());
    animator.SetLoop(false);
    animator.NextFrame();
    // The index was 0, so the first step reaches the last frame and this one has nowhere to go;
    // with Loop off that ends the animation.
    animator.NextFrame();
    EXPECT_FALSE(animator.Active()) << "without Loop the animation stops after the last frame";

    std::string text = folder.Path() + "/note.gif";
    std::ofstream(text) << "not a picture";
    // A file that exists but holds no picture and a file that is missing raise different
    // exceptions.
    EXPECT_THROW(animator.LoadFromFile(text), EInvalidGraphic);
    EXPECT_THROW(animator.LoadFromFile(folder.Path() + "/missing.gif"), base::EInOutError);
}

// A form that remembers two combo boxes through a TFormStorage. Its OnShow handler notes the text
// it finds, which lets the test see whether the stored values were already back at that moment.
class TFormLogin : public TForm {
public:
    explicit TFormLogin(TComponent* owner) : TForm(owner) {
        SetName("FormLogin");
        ComboBoxZT = new TComboBox(this);
        ComboBoxZT->SetName("ComboBoxZT");
        ComboBoxZT->SetParent(this);
        ComboBoxCZY = new TComboBox(this);
        ComboBoxCZY->SetName("ComboBoxCZY");
        ComboBoxCZY->SetParent(this);
        FormStorageLogin = new TFormStorage(this);
        FormStorageLogin->SetIniFileName("assetdesk.INI");
        // Each entry is a component and its property; in the ini file the dot becomes an
        // underscore, as in ComboBoxZT_Text.
        FormStorageLogin->StoredProps() = {"ComboBoxZT.Text", "ComboBoxCZY.Items",
                                           "ComboBoxCZY.Text"};
        OnShow = [this](TObject*) { SeenOnShow = ComboBoxCZY->Text(); };
        DoCreate();
    }
    TComboBox* ComboBoxZT;
    TComboBox* ComboBoxCZY;
    TFormStorage* FormStorageLogin;
    std::string SeenOnShow;
};

TEST(FormStorage, NamedPropertiesAreSavedWithTheFormAndRestoredBeforeOnShow) {
    testsupport::TempFolder folder;
    {
        TFormLogin form(nullptr);
        form.Show();
        form.SetBounds(10, 20, 300, 200);
        form.ComboBoxZT->SetText("0001 测试公司");
        form.ComboBoxCZY->Items().Add("张三");
        form.ComboBoxCZY->Items().Add("李四");
        form.ComboBoxCZY->SetText("李四");
    }
    base::TIniFile ini("assetdesk.INI");
    EXPECT_EQ(ini.ReadString("FormLogin", "ComboBoxZT_Text", ""), "0001 测试公司");
    EXPECT_EQ(ini.ReadString("FormLogin", "Width", ""), "300");
    EXPECT_TRUE(std::filesystem::exists(folder.Path() + "/windows/assetdesk.INI"))
        << "a bare name is in the Windows folder";

    // Has the same name as the first form and so reads the same section of the ini file.
    TFormLogin again(nullptr);
    EXPECT_EQ(again.ComboBoxCZY->Items().Count(), 0) << "nothing is restored before the form shows";
    again.Show();
    EXPECT_EQ(again.SeenOnShow, "李四");
    EXPECT_EQ(again.ComboBoxZT->Text(), "0001 测试公司");
    EXPECT_EQ(again.ComboBoxCZY->Items().Count(), 2);
    // The restored text is matched to the restored list: 李四 is its second entry, so the index is
    // 1.
    EXPECT_EQ(again.ComboBoxCZY->ItemIndex(), 1);
    EXPECT_EQ(again.Width(), 300);
}

TEST(CommonDialogs, TheResponderChoosesAndTheOverwritePromptAsks) {
    testsupport::TempFolder folder;
    testsupport::ScriptedDialogs dialogs;
    std::string existing = folder.Path() + "/report.txt";
    std::ofstream(existing) << "x";
    TSaveDialog save(nullptr);
    save.SetOptions({ofOverwritePrompt});
    save.SetFilter("文本文件|*.txt|所有文件|*.*");
    // The two callbacks are used in turn. The first picks a file that exists, which brings up the
    // prompt; after No the dialog opens again and the second picks a free name, so one Execute
    // uses both.
    dialogs.OnDialog([&](TCommonDialog& d) {
        static_cast<TSaveDialog&>(d).SetFileName(existing);
        return true;
    });
    dialogs.OnDialog([&](TCommonDialog& d) {
        static_cast<TSaveDialog&>(d).SetFileName(folder.Path() + "/new.txt");
        return true;
    });
    dialogs.Answer(mrNo);
    EXPECT_TRUE(save.Execute());
    EXPECT_EQ(save.FileName(), folder.Path() + "/new.txt")
        << "No to the prompt asks for another name";
    // The free name must not ask, so one message is left, and it gives the file's name without its
    // folder.
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].Kind, mtWarning);
    EXPECT_EQ(dialogs.Messages()[0].Text, "report.txt 已存在。\n要替换它吗?");

    TOpenDialog open(nullptr);
    // Returning false plays the user who cancels the dialog.
    dialogs.OnDialog([](TCommonDialog&) { return false; });
    EXPECT_FALSE(open.Execute());
    std::string dir = "/start";
    dialogs.OnDialog([](TCommonDialog& d) {
        static_cast<TFolderDialog&>(d).SetDirectory("/chosen");
        return true;
    });
    // The last argument is both the start and the result: it goes in as /start and comes back as
    // /chosen.
    EXPECT_TRUE(SelectDirectory("中间层地址选择", "", dir));
    EXPECT_EQ(dir, "/chosen");
}

}  // namespace
