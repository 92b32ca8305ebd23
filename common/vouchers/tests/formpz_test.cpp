/*
 * Drives the voucher editor through its controls and compares what the grid, the labels and the
 * database hold afterwards. The fixture stores one balanced voucher of two lines, fetches the
 * voucher list through a provider and builds the editor on a row of that list. The rows must
 * therefore be stored before the list is fetched, and the list must outlive the editor. One test
 * checks what a fresh load shows. The other types four lines with keys and modal dialogs, saves
 * them, reads the tables back and opens a second editor to compare the reloaded cells with the
 * typed ones.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/controls/inplaceedit.h"
#include "common/session/gllookup.h"
#include "common/session/glparams.h"
#include "common/pickers/formselectkm.h"
#include "common/vouchers/formpz.h"
#include "common/vouchers/formyspzxx.h"
#include "common/vouchers/voucherprofile.h"
#include "platform/vcl/application.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/speedbar.h"
#include "testsupport/vcl/press.h"
#include "voucherfixture.h"

namespace common::testing {
namespace {

const std::string Number1 = VoucherNumberText("记账", 1);
const std::string Number2 = VoucherNumberText("记账", 2);

// An editor on a list of the stored vouchers, shown as its opener shows it.
class VoucherEditor : public VoucherTest {
protected:
    // The two lines carry 10 on opposite sides, so the voucher starts balanced. It has to be
    // stored before OpenList runs its query, because the editor is built from a row of that
    // result.
    VoucherEditor() {
        StoreHeader("200103", Number1, "20010305");
        StoreLine("200103", Number1, 1, "旧摘要", "101", true, 10);
        StoreLine("200103", Number1, 2, "旧摘要", "10201", false, 10);
    }
    ~VoucherEditor() override {
        // The editor was built on list_, so it goes before the list is closed. A test that has
        // deleted the editor itself must have set form_ to null, which delete accepts.
        delete form_;
        list_.Close();
    }

    void OpenList() {
        BindToProvider(list_, server_.get(), "ProviderStaticDosk");
        // The sort by period and then number decides which voucher a record number passed to Open
        // refers to.
        list_.SetData(list_.DataRequest(data::Variant(std::string(
            "select Gsdm=gsdm, Kjqj=kjqj, Pzly=pzly, PZH=pzh, pzrq, zt, srID, PZZY=pzzy, "
            "PZJE=pzje, Fjzs=fjzs, sr, srrq from GL_PZML order by kjqj, pzh"))));
    }

    // The row is a record number counted from 1. The fixture keeps ownership of the returned
    // editor, and a further call overwrites form_, so delete the first editor before opening
    // another.
    TFormPZ& Open(int row = 1, int mode = TFormPZ::ModeEdit) {
        OpenList();
        list_.SetRecNo(row);
        form_ = new TFormPZ(nullptr, mode, list_);
        form_->Show();
        return *form_;
    }

    TTHStringGrid& Grid() { return *form_->THStringGridPz; }
    int Col(const char* name) { return Grid().ColumnIndexByName(name); }
    std::string Cell(int row, const char* name) {
        std::string text;
        Grid().GetCellByName(row, name, text);
        return text;
    }

    // Goes to a cell, opens its editor with F2 and types, as the operator does.
    void TypeInto(int row, const char* column, const std::string& text) {
        TTHStringGrid& g = Grid();
        g.SetFocus();
        g.SetRow(row);
        g.SetCol(Col(column));
        if (!g.EditorMode()) g.SimulateKeyDown(vcl::VK_F2);
        // On failure this leaves the helper but not the calling test, which goes on with its next
        // step.
        ASSERT_NE(g.InplaceEditor(), nullptr);
        // Emptied first so that the typed text replaces what the cell held, such as 旧摘要 in the two
        // stored rows.
        g.InplaceEditor()->SetText("");
        g.InplaceEditor()->SimulateTyping(text);
    }

    double Amount(int row, const char* name) {
        double value = 0;
        Grid().GetCellFloatByName(row, name, value);
        return value;
    }

    std::vector<std::string> Lines(const std::string& number) {
        // Sorted by flh so that ElementsAre can match the result in line order.
        return Rows("select flh, zy, kmdm, jdbz, je, bmdm from GL_PZNR where kjqj='200103' and "
                    "pzh='" + number + "' order by flh");
    }

    data::TClientDataSet list_;
    TFormPZ* form_ = nullptr;
};

TEST_F(VoucherEditor, LoadsTheVoucherOfTheListRow) {
    TFormPZ& f = Open();
    EXPECT_EQ(f.EditPzxh->Text(), "1");
    EXPECT_EQ(f.LabelPzlx->Caption(), "记账");
    EXPECT_EQ(f.LabelPzly->Caption(), "FA");
    EXPECT_EQ(Cell(1, "Km"), "101[现金]");
    EXPECT_EQ(Cell(2, "Km"), "10201[银行存款-工行]");
    EXPECT_EQ(f.LabelHJJFJE->Caption(), "10.00");
    EXPECT_EQ(f.LabelSR->Caption(), "制单：系统管理员");
    EXPECT_TRUE(f.Editable());
    // Loading does not count as a change, so saving stays disabled until something is edited.
    EXPECT_FALSE(f.SpeedItemSave->Enabled());
    EXPECT_EQ(f.LabelPosition->Caption(), "1/1");
    // 帮助 asks for the editor's help.
    auto* help = dynamic_cast<vcl::TSpeedItem*>(f.FindComponent("SpeedItemHelp"));
    ASSERT_NE(help, nullptr);
    help->Click();
    // Calling back() on an empty container is undefined, so the test has to stop here if no help
    // was requested.
    ASSERT_FALSE(vcl::Application->HelpRequests().empty());
    EXPECT_EQ(vcl::Application->HelpRequests().back().Data, 10362);
}

TEST_F(VoucherEditor, FourLinesTypedSavedAndReloadedAlike) {
    TFormPZ& f = Open();
    // The source-document dialog of an account with auxiliary kinds, as the operator fills it.
    auto auxiliary = [&](const char* first, const char* second) {
        // Registers the answer in advance, because the dialog opens while the Tab that leaves the
        // account cell is being handled. So auxiliary must be called before that key is sent. The
        // two pointers are captured by value and refer to string literals, so they stay valid
        // until the handler runs.
        dialogs_.OnModal("FormYSPZXX", [first, second](vcl::TCustomForm& form) {
            auto& d = dynamic_cast<TFormYSPZXX&>(form);
            d.SMaskEditFX1->SetText(first);
            // A null second code means the account has a single auxiliary kind, and the second
            // field is then left alone.
            if (second) {
                EXPECT_TRUE(d.SMaskEditFX2->Visible());
                EXPECT_EQ(d.LabelFX2->Caption(), "职员");
                d.SMaskEditFX2->SetText(second);
            }
            d.BitBtnOk->Click();
        });
    };
    // Line 1: a summary, an account with departments, a debit; Enter on the debit goes to the
    // next summary.
    TypeInto(1, "Zy", "购买办公用品'等");
    TypeInto(1, "Km", "52101");
    auxiliary("01", nullptr);
    Grid().SimulateKeyDown(vcl::VK_TAB);
    EXPECT_EQ(Cell(1, "Km"), "52101[管理费用-折旧费]");
    EXPECT_EQ(Cell(1, "Fzhs"), "0");
    EXPECT_EQ(Cell(1, "BM"), "01[办公室]");
    EXPECT_EQ(f.LabelFXValue1->Caption(), "01[办公室]");
    TypeInto(1, "Jfje", "300");
    Grid().SimulateKeyDown(vcl::VK_RETURN);
    EXPECT_EQ(Grid().Row(), 2);
    EXPECT_EQ(Grid().Col(), Col("Zy"));
    // Line 2: F3 copies the summary above; an account with a department and an employee takes
    // both.
    TypeInto(2, "Zy", "x");
    // Row 2 came with the stored summary 旧摘要. Emptying the cell and closing its editor lets the
    // grid receive F3 on a blank cell, so the text found afterwards can come from nowhere but the
    // row above.
    Grid().InplaceEditor()->SetText("");
    Grid().HideEditor();
    Grid().SimulateKeyDown(vcl::VK_F3);
    EXPECT_EQ(Cell(2, "Zy"), "购买办公用品'等");
    TypeInto(2, "Km", "119");
    auxiliary("01", "001");
    Grid().SimulateKeyDown(vcl::VK_TAB);
    EXPECT_EQ(Cell(2, "BM"), "01[办公室]");
    EXPECT_EQ(Cell(2, "Wl"), "001[李四]");
    TypeInto(2, "Jfje", "50");
    Grid().SimulateKeyDown(vcl::VK_TAB);
    // Space moves the amount to the other side.
    Grid().SetCol(Col("Jfje"));
    Grid().SimulateKeyDown(vcl::VK_SPACE);
    // The stored line had 10 on this side. Finding exactly 50 shows that the moved amount has
    // taken its place and was not added to it.
    EXPECT_EQ(Amount(2, "Dfje"), 50);
    EXPECT_EQ(Amount(2, "Jfje"), 0);
    // Line 3 takes its account from the picker behind the cell's button.
    TypeInto(3, "Zy", "付款");
    Grid().HideEditor();
    Grid().SetCol(Col("Km"));
    // The click below runs the picker modally, so its answer has to be registered first.
    dialogs_.OnModal("FormSelectKM", [](vcl::TCustomForm& form) {
        auto& picker = dynamic_cast<TFormSelectKM&>(form);
        picker.EditDM->SetText("101");
        testsupport::Press(picker.BitBtnOk);
    });
    Grid().LoadButton().Click();
    EXPECT_EQ(Cell(3, "Km"), "101[现金]");
    TypeInto(3, "Dfje", "200");
    Grid().SimulateKeyDown(vcl::VK_TAB);
    // Line 4 balanced with F7; its summary goes into the library with Ctrl+W.
    TypeInto(4, "Zy", "付款");
    TypeInto(4, "Km", "10201");
    Grid().SimulateKeyDown(vcl::VK_TAB);
    Grid().SetCol(Col("Dfje"));
    Grid().SimulateKeyDown(vcl::VK_F7);
    EXPECT_EQ(Amount(4, "Dfje"), 50);
    Grid().SetCol(Col("Zy"));
    Grid().SimulateKeyDown('W', vcl::TShiftState{vcl::ssCtrl});
    EXPECT_EQ(Scalar("select zynr from GL_PZZY where zydm='*001'"), "付款");
    // Drops the messages raised while typing, so that the loop after the save reports what was
    // said from here on.
    dialogs_.ClearMessages();
    EXPECT_EQ(f.LabelHJJFJE->Caption(), "300.00");
    EXPECT_EQ(f.LabelHJDFJE->Caption(), "300.00");
    EXPECT_TRUE(f.SpeedItemSave->Enabled());
    EXPECT_TRUE(f.Modified());

    f.SpeedItemSave->Click();
    // A successful save is silent: each message found here becomes a failure that shows its text.
    for (const auto& m : dialogs_.Messages()) ADD_FAILURE() << m.Text;
    EXPECT_FALSE(f.SpeedItemSave->Enabled());
    // The first match also shows that the apostrophe in the summary survives the save. The blank
    // after 101 keeps that pattern from matching a longer code that merely begins with 101.
    EXPECT_THAT(Lines(Number1),
                ::testing::ElementsAre(::testing::HasSubstr("购买办公用品'等"),
                                       ::testing::HasSubstr("119"), ::testing::HasSubstr("101 "),
                                       ::testing::HasSubstr("10201")));
    // The header keeps the total of one side, 300, not the sum of both, and its summary is that of
    // the first line.
    EXPECT_EQ(Scalar("select pzje from GL_PZML where pzh='" + Number1 + "'"), "300");
    EXPECT_EQ(Scalar("select pzzy from GL_PZML where pzh='" + Number1 + "'"), "购买办公用品'等");
    EXPECT_EQ(Scalar("select syzt from GL_KMXX where kmdm='52101'"), "1");  // marked used

    // A second editor shows what the first one saved.
    auto shown = [&] {
        // Reads through form_ at the time of the call, so the same lambda serves the first editor
        // and the one opened after it.
        return std::vector<std::string>{Cell(1, "Zy"), Cell(1, "Km"), Cell(2, "Km"), Cell(4, "Km"),
                                        Cell(1, "BM"), Cell(2, "BM"), Cell(2, "Wl"),
                                        std::to_string(Amount(1, "Jfje")),
                                        std::to_string(Amount(2, "Dfje")),
                                        std::to_string(Amount(3, "Dfje")),
                                        std::to_string(Amount(4, "Dfje"))};
    };
    const std::vector<std::string> typed = shown();
    // Both codes come back padded with blanks, which the expected text has to include.
    EXPECT_EQ(Scalar("select bmdm + '/' + wldm from GL_PZNR where flh=2"), "01          /001                 ");
    // From here on f refers to a destroyed editor, which is why the last checks go through form_.
    delete form_;
    form_ = nullptr;
    Open();
    EXPECT_EQ(shown(), typed);
    EXPECT_EQ(form_->LabelHJJFJE->Caption(), "300.00");
}

}  // namespace
}  // namespace common::testing
