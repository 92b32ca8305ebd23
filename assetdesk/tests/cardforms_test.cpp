/*
 * Drives the card dialogs and the code-or-name boxes as an operator would, on the books set up by
 * CardBooks. For a modal dialog the test first registers a handler under the form's name; the
 * handler fills in the controls and clicks a button while the dialog is open, and the test then
 * checks what the call returned and stored. Warnings are collected by dialogs_ and read through
 * Texts(), in the order they appeared.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "assetdesk/cardforms/codenameedits.h"
#include "assetdesk/cardforms/formdisppic.h"
#include "assetdesk/cardforms/formkprange.h"
#include "cardbooks.h"
#include "common/controls/mwcombotree.h"
#include "platform/base/datetime.h"
#include "platform/vcl/datetimepicker.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"
#include "testsupport/tempfolder.h"

namespace assetdesk::testing {
namespace {

class CardForms : public CardBooks {};

TEST_F(CardForms, OkWithoutChangesIsTheBusinessMonthAndNoLimits) {
    TCardPrintChoice choice;
    dialogs_.OnModal("FormKPRange", [&](vcl::TCustomForm& shown) {
        auto& range = dynamic_cast<TFormKPRange&>(shown);
        EXPECT_EQ(range.mwComboTreeBM->Text(), "所有部门");
        // An assertion that stops here leaves only the handler, not the test; it keeps the next
        // lines from following a null node.
        ASSERT_NE(range.mwComboTreeBM->Items().GetFirstNode(), nullptr);
        EXPECT_EQ(range.mwComboTreeBM->Items().GetFirstNode()->Text(), "所有部门");
        EXPECT_EQ(range.mwComboTreeBM->Items().GetFirstNode()->Count(), 3);  // 01, 02, 03
        // Pictures are taken only when the variable names a folder. The list is closed again
        // before the click, and no expectation depends on this block.
        if (const char* shots = std::getenv("TAVO_SCREENSHOTS")) {
            range.Show();
            range.mwComboTreeBM->SetDroppedDown(true);
            vcl::GrabToPng(range, std::string(shots) + "/card-print-range.png");
            range.mwComboTreeBM->SetDroppedDown(false);
        }
        range.Button1->Click();
    });
    ASSERT_TRUE(AskCardPrintRange(choice));
    EXPECT_EQ(choice.FromDate, "20010301");
    EXPECT_EQ(choice.ToDate, "20010320");
    // Zero stands for no limit on the card numbers, and an empty code for all departments or
    // categories, which is what the untouched root nodes give.
    EXPECT_EQ(choice.FirstCard, 0);
    EXPECT_EQ(choice.LastCard, 0);
    EXPECT_EQ(choice.DepartmentCode, "");
    EXPECT_EQ(choice.CategoryCode, "");
}

TEST_F(CardForms, ChosenNodesGiveTheirCodesAndCancelLeavesTheChoice) {
    TCardPrintChoice choice;
    dialogs_.OnModal("FormKPRange", [&](vcl::TCustomForm& shown) {
        auto& range = dynamic_cast<TFormKPRange&>(shown);
        vcl::TTreeNode* departments = range.mwComboTreeBM->Items().GetFirstNode();
        // Children count from 0, so Item(2) is the third department, 03. Only the code in front of
        // the blank reaches the choice.
        vcl::TTreeNode* sales = departments->Item(2);
        EXPECT_EQ(sales->Text(), "03 销售部");
        range.mwComboTreeBM->SimulateChoose(sales);
        range.mwComboTreeLB->SimulateChoose(range.mwComboTreeLB->Items().GetFirstNode()->Item(1));
        range.SpinEditBegin->SetValue(21);
        range.SpinEditEnd->SetValue(25);
        range.Button1->Click();
    });
    ASSERT_TRUE(AskCardPrintRange(choice));
    EXPECT_EQ(choice.DepartmentCode, "03");
    EXPECT_EQ(choice.CategoryCode, "02");
    EXPECT_EQ(choice.FirstCard, 21);
    EXPECT_EQ(choice.LastCard, 25);

    // The second round reuses the filled choice: its first card is 21, the dialog is set to 1 and
    // then cancelled, so 21 must still be there.
    dialogs_.OnModal("FormKPRange", [&](vcl::TCustomForm& shown) {
        auto& range = dynamic_cast<TFormKPRange&>(shown);
        range.SpinEditBegin->SetValue(1);
        range.Button2->Click();
    });
    EXPECT_FALSE(AskCardPrintRange(choice));
    EXPECT_EQ(choice.FirstCard, 21);
}

// A reversed range brings a message but does not stop the dialog, so AskCardPrintRange returns
// true in every case. Equal ends raise nothing, and neither does 0 to 3. The date case keeps both
// numbers at 0 and the number case keeps its dates in order, so each shows one message.
TEST_F(CardForms, RangesWhoseEndComesFirstAreWarnedOnly) {
    struct TCase {
        const char* from;
        const char* to;
        int first, last;
        std::vector<std::string> messages;
    };
    const std::vector<TCase> cases = {
        {"20010301", "20010301", 5, 5, {}},
        {"20010310", "20010301", 0, 0, {"期间范围必须保证结束日期大于开始日期。"}},
        {"20010301", "20010320", 5, 3, {"卡片号范围必须保证结束号大于开始号。"}},
        {"20010301", "20010320", 0, 3, {}},
    };
    for (const TCase& c : cases) {
        dialogs_.ClearMessages();
        dialogs_.OnModal("FormKPRange", [&](vcl::TCustomForm& shown) {
            auto& range = dynamic_cast<TFormKPRange&>(shown);
            // The focus has to be in this box first, or moving it to Button1 below would not count
            // as leaving the box.
            range.SpinEditEnd->SetFocus();
            range.DateTimePickerBegin->SetDate(base::YmdToDate(c.from));
            range.DateTimePickerEnd->SetDate(base::YmdToDate(c.to));
            range.SpinEditBegin->SetValue(c.first);
            range.SpinEditEnd->SetValue(c.last);
            range.Button1->SetFocus();  // leaving the last number checks the ranges
            range.Button1->Click();
        });
        TCardPrintChoice choice;
        EXPECT_TRUE(AskCardPrintRange(choice)) << c.from << " " << c.first;
        EXPECT_EQ(Texts(), c.messages) << c.from << " " << c.first;
    }
}

TEST_F(CardForms, APictureIsShownOnlyWhenItIsOne) {
    testsupport::TempFolder folder;
    const std::string good = folder.Path() + "/asset.bmp";
    vcl::TBitmap(20, 10).SaveToFile(good);
    const std::string bad = folder.Path() + "/asset.jpg";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // picture is opened. The file has a picture's extension but no picture in it.
    std::ofstream(bad) << "not a picture";
    // Nothing is written under this name, so it covers the file that does not exist.
    const std::string plain = folder.Path() + "/asset";
    for (const std::string& name : {plain, bad}) {
        dialogs_.ClearMessages();
        ShowAssetPicture(name);
        EXPECT_EQ(Texts(), std::vector<std::string>{"不能打开" + name + "文件。"});
    }
    // Shows that the handler really ran; without it the width check could be skipped unnoticed.
    bool shown = false;
    dialogs_.OnModal("FormDispPic", [&](vcl::TCustomForm& form) {
        shown = true;
        EXPECT_EQ(dynamic_cast<TFormDispPic&>(form).Image1->Picture().Width(), 20);
    });
    ShowAssetPicture(good);
    EXPECT_TRUE(shown);
}

// Each text goes through the plain edit and the combo tree, which must agree. A name or a code
// alone is completed to both; in 03 任意 the code wins and the wrong name is replaced by 销售部. Empty
// text passes unchanged, and an unknown name is refused but stays as typed.
TEST_F(CardForms, CodeOrNameBoxesAreRewrittenToCodeAndName) {
    vcl::TForm form(nullptr);
    auto* edit = new vcl::TEdit(&form);
    auto* tree = new common::TmwComboTree(&form);
    struct TCase {
        const char* kind;
        const char* typed;
        bool passes;
        const char* after;
    };
    for (const TCase& c :
         {TCase{"BM", "行政部", true, "01 行政部"}, TCase{"BM", "02", true, "02 生产部"},
          TCase{"BM", "03 任意", true, "03 销售部"}, TCase{"BM", "", true, ""},
          TCase{"LB", "机器", true, "02 机器"}, TCase{"BM", "O'Neil", false, "O'Neil"}}) {
        edit->SetText(c.typed);
        EXPECT_EQ(CheckDeptCategoryEdit(c.kind, *edit), c.passes) << c.typed;
        EXPECT_EQ(edit->Text(), c.after) << c.typed;
        tree->SetText(c.typed);
        EXPECT_EQ(CheckDeptCategoryTreeEdit(c.kind, *tree), c.passes) << c.typed;
        EXPECT_EQ(tree->Text(), c.after) << c.typed;
    }
    // Messages are not cleared between cases, so these two, one per control for the last case,
    // also prove that the passing texts raised none.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"输入的部门不存在,请重新输入",
                                                 "输入的部门不存在,请重新输入"}));
    edit->SetText("  不存在的公司 ");
    EXPECT_FALSE(CheckCompanyEdit(*edit));
    EXPECT_EQ(Texts().back(), "输入的公司不存在,请重新输入");
}

}  // namespace
}  // namespace assetdesk::testing
