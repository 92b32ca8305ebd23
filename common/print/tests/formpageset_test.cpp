/*
 * Drives the print set-up dialog and the scheme editor without a user and checks what reaches the
 * print engine, the printer and the scheme files. A test registers a callback for the modal form,
 * starts the set-up, changes controls inside the callback and clicks OK or Cancel; the checks
 * after the call then see what was kept. Schemes go through SchemeTarget(), which has to point at
 * the engine before one is saved or chosen, and come back through SchemeCopy() or the engine
 * itself. Some tests skip the modal route and show a form directly.
 */
#include "common/print/preview/formpageset.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/print/preview/formpause.h"
#include "common/print/engine/formsetpostion.h"
#include "common/print/records/printfolder.h"
#include "common/print/engine/printscheme.h"
#include "common/print/tests/printfixture.h"

namespace common {
namespace {

using testing::HasText;

// Gives every test a report of 130 rows. With 62 rows a page and one of them the header, 61 data
// rows fit, so the rows split 61, 61 and 8 and the dialog offers pages 1 to 3.
class PrintSetup : public testing::PrintFixture {
protected:
    void SetUp() override {
        PrintFixture::SetUp();
        engine->Loaded();
        Fill(130, {80, 80});
        engine->RowsPerPage = 62;
    }
    // Runs the set-up dialog with an action on it, then OK or Cancel.
    bool RunSetup(std::function<void(TFormPageSet&)> action, bool ok = true) {
        // The callback has to be registered before PrintSetup(), because that call returns only
        // after the modal form has closed. The name must match the form's, and the cast relies on
        // it. The button click after the action is what ends the dialog.
        dialogs.OnModal("FormPageSet", [&](vcl::TCustomForm& form) {
            auto& d = static_cast<TFormPageSet&>(form);
            action(d);
            (ok ? d.ButtonOk : d.ButtonCancel)->Click();
        });
        return engine->PrintSetup();
    }
};

TEST_F(PrintSetup, TheFirstSetupSavesTheDefaultSchemeAndShowsThePageCount) {
    const bool ok = RunSetup([](TFormPageSet& d) {
        EXPECT_EQ(d.RadioButtonPageAll->Caption(), "1 - 3");
        EXPECT_EQ(d.SpinEditTo->Value(), 3);
        EXPECT_EQ(d.ComboBoxPlan->Text(), "默认方案");
        // The last entry of the list is a command and not a scheme, so code that walks the schemes
        // has to leave it out.
        EXPECT_EQ(d.ComboBoxPlan->Items()[d.ComboBoxPlan->Items().Count() - 1], "<编辑方案>");
        EXPECT_EQ(d.ComboBoxPaperSize->Text(), "A4");
        EXPECT_FALSE(d.EditWidth->Visible());
        EXPECT_FALSE(d.CheckBoxIsTD->Visible());
    });
    EXPECT_TRUE(ok);
    // No scheme was saved beforehand, so the file read here comes from confirming the dialog. Its
    // first byte is 1, while the scheme added by hand in the editor test below starts with 0.
    const Bytes scheme = ReadFileBytes(PrintSchemeFileName("默认方案", "FormReport"));
    ASSERT_FALSE(scheme.empty());
    EXPECT_EQ(scheme[0], 1);
    EXPECT_TRUE(engine->SetupConfirmed);
}

TEST_F(PrintSetup, ChosenPagesKeepTheirNumbersAndTheRangeIsPrinted) {
    AddItem(ptPageNumber);
    ASSERT_TRUE(RunSetup([](TFormPageSet& d) {
        // The click switches the dialog from all pages to a chosen range, which enables the spin
        // edits.
        d.RadioButtonSelect->Click();
        EXPECT_TRUE(d.SpinEditFrom->Enabled());
        d.SpinEditFrom->SetValue(2);
        d.SpinEditTo->SetValue(3);
    }));
    EXPECT_EQ(engine->StartPage, 2);
    engine->Preview();
    ASSERT_EQ(StoredPages(), 2);
    // Page() counts stored pages, whereas the printed number is that of the whole report: stored
    // page 1 is report page 2. The total also stays 3 although two pages are printed.
    EXPECT_TRUE(HasText(Page(1), "第 2 页 共 3页"));
    EXPECT_TRUE(HasText(Page(2), "第 3 页 共 3页"));
}

TEST_F(PrintSetup, OkTakesTheSettingsAndCancelKeepsThem) {
    ASSERT_TRUE(RunSetup([](TFormPageSet& d) {
        d.EditTop->SetText("300");
        d.RadioButton2->SetChecked(true);
        d.CheckBoxThick->SetChecked(false);
        d.CheckBoxPrintTitle->SetChecked(false);
        // Choosing the user's own text enables the edit beside it, and on OK that text takes the
        // place of the built-in mark: the option is cleared and UserMarkDesc is filled.
        d.RadioButtonUser->Click();
        EXPECT_TRUE(d.EditComText->Enabled());
        d.EditComText->SetText("我的公司");
        d.SpinEditHJJ->SetValue(50);
        // This entry is the one for a free paper size. It shows the width and length edits and is
        // kept as paper code 0, so the size then comes from the two edits.
        d.ComboBoxPaperSize->SimulateSelect(6);
        EXPECT_TRUE(d.EditWidth->Visible());
        d.EditWidth->SetText("2410");
        d.EditLength->SetText("2794");
    }));
    EXPECT_EQ(engine->Page().TopMargin, 300);
    EXPECT_EQ(engine->Orientation(), vcl::poLandscape);
    EXPECT_FALSE(engine->Option.Contains(ThickFrame));
    EXPECT_TRUE(engine->Option.Contains(HideTitle));
    EXPECT_FALSE(engine->Option.Contains(TavoMark));
    EXPECT_EQ(engine->UserMarkDesc, "我的公司");
    EXPECT_EQ(engine->RowSpacing, 50);
    EXPECT_EQ(engine->SettingsRecord().PaperCode(), 0);
    EXPECT_EQ(engine->SettingsRecord().PaperWidth(), 2410);
    EXPECT_EQ(vcl::Printer().PaperCode(), 0);
    EXPECT_EQ(vcl::Printer().PaperLength(), 2794);

    // The margin typed before Cancel must be dropped, leaving the 300 taken by the OK run above.
    EXPECT_FALSE(RunSetup([](TFormPageSet& d) { d.EditTop->SetText("100"); }, false));
    EXPECT_EQ(engine->Page().TopMargin, 300);
    // vcl::Printer() is shared by the whole process, so the free paper size set above is replaced
    // before other tests run.
    SetPrinterPaper(9, {}, 0, 0);
}

// The edit works in tenths of a millimetre. A change of 30, or 3 mm, leaves GridTop at 40, while
// 50, or 5 mm, moves it. The value shown in the first run is kept as the base for the second.
TEST_F(PrintSetup, TheGridTopMovesOnlyBeyondFourMillimetres) {
    engine->GridTop = 40;
    int shown = 0;
    RunSetup([&](TFormPageSet& d) {
        shown = std::stoi(d.EditGridTop->Text());
        d.EditGridTop->SetText(std::to_string(shown + 30));
    });
    EXPECT_EQ(engine->GridTop, 40);
    engine->CachedGridTop = 0;
    RunSetup([&](TFormPageSet& d) { d.EditGridTop->SetText(std::to_string(shown + 50)); });
    EXPECT_NE(engine->GridTop, 40);
}

TEST_F(PrintSetup, AChosenSchemeIsAppliedAndStopsSettingsRecordsOnlyWhileTheDialogIsOpen) {
    SchemeTarget() = engine;
    Fill(130, {80, 80});
    engine->ColumnItems().Items(0).Caption = "横向";
    SavePrintScheme("横向汇总", *engine);
    // Filling again brings back the grid's own captions, so the caption checked at the end can
    // only have come from the saved scheme.
    Fill(130, {80, 80});
    engine->SchemeName = "横向汇总";
    // Starts as true so that the check below also fails if the callback is never run.
    bool switchInside = true;
    ASSERT_TRUE(RunSetup([&](TFormPageSet& d) {
        EXPECT_EQ(d.ComboBoxPlan->Text(), "横向汇总");
        EXPECT_EQ(d.RadioButtonPageAll->Caption(), "1 - 3");
        switchInside = GblSavePrintSettings;
    }));
    EXPECT_FALSE(switchInside);
    EXPECT_TRUE(GblSavePrintSettings);
    EXPECT_FALSE(engine->AutoPosition);
    EXPECT_EQ(engine->ColumnItems().Items(0).Caption, "横向");
    EXPECT_EQ(engine->SchemeName, "横向汇总");
}

// Picking a scheme applies its columns at once, before any button is clicked, and Cancel does not
// undo that. The name is taken over on OK, so here it stays empty.
TEST_F(PrintSetup, CancelKeepsASchemeChosenInTheDialogButNotItsName) {
    SchemeTarget() = engine;
    engine->ColumnItems().Items(0).Caption = "汇总";
    SavePrintScheme("汇总", *engine);
    Fill(130, {80, 80});
    EXPECT_FALSE(RunSetup(
        [](TFormPageSet& d) {
            d.ComboBoxPlan->SimulateSelect(d.ComboBoxPlan->Items().IndexOf("汇总"));
            EXPECT_EQ(d.ComboBoxPlan->Text(), "汇总");
        },
        false));
    EXPECT_EQ(engine->ColumnItems().Items(0).Caption, "汇总");
    EXPECT_EQ(engine->SchemeName, "");
}

TEST_F(PrintSetup, ValidationOfNumbersAndPaper) {
    TFormPageSet d(nullptr);
    d.Show();
    d.PageControl1->SetActivePage(d.TabSheetPage);
    d.EditTop->SetFocus();
    d.EditTop->SetText("");
    // Typing goes through the key handling, which filters characters, while SetText puts in any
    // text and leaves the checking to the moment the focus moves on.
    d.EditTop->SimulateTyping("a7");
    EXPECT_EQ(d.EditTop->Text(), "7");  // the letter is dropped
    d.EditTop->SetText("");
    d.ComboBoxPaperSize->SetFocus();  // leaving the margin checks it
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].Text, " 不是合法数字");
    d.EditTop->SetText("7");
    d.ComboBoxPaperSize->SetFocus();
    d.ComboBoxPaperSize->SetText("A9");
    // An unknown paper name is reported and then replaced by A4, so the box does not keep a text
    // that has no entry.
    d.EditTop->SetFocus();  // leaving the paper size checks it
    EXPECT_EQ(dialogs.Messages().back().Text, "非法的纸张类型");
    EXPECT_EQ(d.ComboBoxPaperSize->Text(), "A4");
    EXPECT_EQ(PaperEntryOfCode(39), 8);
    // A code without an entry of its own is mapped to the last entry, whose code is -1, so callers
    // get a valid index in either case.
    EXPECT_EQ(PaperEntryOfCode(5), PaperEntryCount - 1);
    EXPECT_EQ(PaperEntryCode(PaperEntryCount - 1), -1);
}

TEST_F(PrintSetup, OverlayChoicesReachTheForm) {
    // With the flag cleared the overlay check box appears; in the first test above, which leaves
    // the flag alone, it is hidden.
    engine->HideTDMark = false;
    std::string configured;
    engine->OnGetTDFormat = [](vcl::TObject*, vcl::TStrings& formats) {
        formats.Add("发票");
        formats.Add("收据");
    };
    engine->OnConfigClick = [&](vcl::TObject*, const std::string& f) { configured = f; };
    ASSERT_TRUE(RunSetup([](TFormPageSet& d) {
        EXPECT_TRUE(d.CheckBoxIsTD->Visible());
        // Ticking the box swaps the page range group for the overlay group and disables the page
        // tab. The first format from OnGetTDFormat is preselected, and it is the name the
        // configure button passes on and OK stores.
        d.CheckBoxIsTD->SetChecked(true);
        EXPECT_FALSE(d.GroupBoxRange->Visible());
        EXPECT_TRUE(d.GroupBoxTD->Visible());
        EXPECT_FALSE(d.TabSheetPage->Enabled());
        EXPECT_EQ(d.ComboBoxTDStyle->Text(), "发票");
        d.ButtonTDConfig->Click();
    }));
    EXPECT_EQ(configured, "发票");
    EXPECT_TRUE(engine->OverlayChosen);
    EXPECT_EQ(engine->OverlayFormat, "发票");
}

// The same dialog serves a TWPrinter that has no engine behind it, so the settings land in the
// printer object. The left margin starts at 317 tenths, which is 31.7 mm. Only the end of the
// range is changed, so the first page stays 1.
TEST_F(PrintSetup, PagePrinterSetupHasNoThirdTab) {
    TWPrinter printer(nullptr);
    dialogs.OnModal("FormPageSet", [&](vcl::TCustomForm& form) {
        auto& d = static_cast<TFormPageSet&>(form);
        EXPECT_FALSE(d.TabSheetOther->TabVisible());
        EXPECT_EQ(d.EditLeft->Text(), "317");
        d.EditLeft->SetText("200");
        d.RadioButtonSelect->Click();
        d.SpinEditTo->SetValue(4);
        d.ButtonOk->Click();
    });
    EXPECT_TRUE(ShowWPrinterSetup(printer));
    EXPECT_EQ(printer.Page().LeftMargin, 200);
    EXPECT_EQ(printer.PrinterSettings().FirstPage, 1);
    EXPECT_EQ(printer.PrinterSettings().LastPage, 4);
}

TEST_F(PrintSetup, SchemeEditorAddsANamedSchemeInTenthsOfAMillimetre) {
    SchemeTarget() = engine;
    SavePrintScheme("默认方案", *engine);
    TFormSetPostion editor(nullptr);
    editor.Show();
    EXPECT_EQ(editor.ComboBoxPlan->Text(), "默认方案");
    // The default scheme is shown but can be neither edited nor deleted here; adding a scheme
    // unlocks the tab, and delete follows once the new one is saved.
    EXPECT_FALSE(editor.TabSheetIn->Enabled());
    EXPECT_FALSE(editor.ButtonDel->Enabled());
    editor.ButtonAddCase->Click();
    EXPECT_TRUE(editor.TabSheetIn->Enabled());
    EXPECT_EQ(editor.ComboBoxPlan->Text(), "新增方案名称");
    editor.ComboBoxPlan->SetText("宽表");
    // Selects column 1, so the sum choice below belongs to that column, while the subtotal box
    // sets the row count of the whole scheme.
    editor.ComboBoxDYXIn->SimulateSelect(1);
    editor.CheckBoxSubTotal->SetChecked(true);
    editor.RadioButtonSum->SetChecked(true);
    editor.ButtonSave->Click();
    EXPECT_TRUE(editor.ButtonDel->Enabled());

    const Bytes saved = ReadFileBytes(PrintSchemeFileName("宽表", "FormReport"));
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(saved[0], 0);
    // Reads the file back into SchemeCopy(), so the following checks cover the saved content. The
    // width shows the whole-number divisor: 5000 / 23 is 217.39, cut to 217.
    ASSERT_TRUE(LoadPrintScheme("宽表"));
    // 80 screen pixels are 500 printer pixels, over 23 to the millimetre.
    EXPECT_EQ(SchemeCopy()->ColumnItems().Items(0).Width, 217);
    EXPECT_EQ(SchemeCopy()->ColumnItems().Items(1).FootValueType, vtSum);
    EXPECT_EQ(SchemeCopy()->SumRowCountBottom, 1);

    // From here on the edits act on the loaded copy directly: clearing the box resets the subtotal
    // row without a save.
    editor.ComboBoxDYXIn->SimulateSelect(1);
    EXPECT_TRUE(editor.CheckBoxSubTotal->Checked());
    editor.CheckBoxSubTotal->SetChecked(false);
    EXPECT_EQ(SchemeCopy()->SumRowCountBottom, 0);

    // Deleting works on the selected entry, so the scheme is selected first. Both its file and its
    // list entry have to go.
    editor.ComboBoxPlan->SetItemIndex(editor.ComboBoxPlan->Items().IndexOf("宽表"));
    editor.ButtonDel->Click();
    EXPECT_FALSE(std::filesystem::exists(PrintSchemeFileName("宽表", "FormReport")));
    EXPECT_EQ(editor.ComboBoxPlan->Items().IndexOf("宽表"), -1);
    EXPECT_FALSE(editor.ApplyInEditor("不存在"));
    EXPECT_EQ(dialogs.Messages().back().Text, "该方案未定义！");
}

TEST_F(PrintSetup, TheDialogDrawsEachTab) {
    TFormPageSet d(nullptr);
    d.Show();
    // Checks that each tab can be painted to a picture that is not empty; the look itself is not
    // compared.
    for (int tab = 0; tab < 3; ++tab) {
        d.PageControl1->SetActivePageIndex(tab);
        const std::string file = TempPath() + "/pageset" + std::to_string(tab) + ".png";
        vcl::GrabToPng(d, file);
        EXPECT_GT(std::filesystem::file_size(file), 0u);
    }
}

}  // namespace
}  // namespace common
