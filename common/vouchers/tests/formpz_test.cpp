#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/controls/inplaceedit.h"
#include "common/session/gllookup.h"
#include "common/session/glparams.h"
#include "common/vouchers/formpz.h"
#include "common/vouchers/voucherprofile.h"
#include "platform/vcl/forms.h"
#include "voucherfixture.h"

namespace common::testing {
namespace {

const std::string Number1 = VoucherNumberText("记账", 1);
const std::string Number2 = VoucherNumberText("记账", 2);

// An editor on a list of the stored vouchers, shown as its opener shows it.
class VoucherEditor : public VoucherTest {
protected:
    VoucherEditor() {
        StoreHeader("200103", Number1, "20010305");
        StoreLine("200103", Number1, 1, "旧摘要", "101", true, 10);
        StoreLine("200103", Number1, 2, "旧摘要", "10201", false, 10);
    }
    ~VoucherEditor() override {
        delete form_;
        list_.Close();
    }

    void OpenList() {
        BindToProvider(list_, server_.get(), "ProviderStaticDosk");
        list_.SetData(list_.DataRequest(data::Variant(std::string(
            "select Gsdm=gsdm, Kjqj=kjqj, Pzly=pzly, PZH=pzh, pzrq, zt, srID, PZZY=pzzy, "
            "PZJE=pzje, Fjzs=fjzs, sr, srrq from GL_PZML order by kjqj, pzh"))));
    }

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
        ASSERT_NE(g.InplaceEditor(), nullptr);
        g.InplaceEditor()->SetText("");
        g.InplaceEditor()->SimulateTyping(text);
    }

    double Amount(int row, const char* name) {
        double value = 0;
        Grid().GetCellFloatByName(row, name, value);
        return value;
    }

    std::vector<std::string> Lines(const std::string& number) {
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
    EXPECT_FALSE(f.SpeedItemSave->Enabled());
    EXPECT_EQ(f.LabelPosition->Caption(), "1/1");
}

TEST_F(VoucherEditor, FourLinesTypedSavedAndReloadedAlike) {
    TFormPZ& f = Open();
    // Line 1: a summary, an account, a debit; Enter on the debit goes to the next summary.
    TypeInto(1, "Zy", "购买办公用品'等");
    TypeInto(1, "Km", "52101");
    Grid().SimulateKeyDown(vcl::VK_TAB);
    EXPECT_EQ(Cell(1, "Km"), "52101[管理费用-折旧费]");
    EXPECT_EQ(Cell(1, "Fzhs"), "0");
    TypeInto(1, "Jfje", "300");
    Grid().SimulateKeyDown(vcl::VK_RETURN);
    EXPECT_EQ(Grid().Row(), 2);
    EXPECT_EQ(Grid().Col(), Col("Zy"));
    // Line 2: F3 copies the summary above; the credit set on a line clears its debit.
    TypeInto(2, "Zy", "x");
    Grid().InplaceEditor()->SetText("");
    Grid().HideEditor();
    Grid().SimulateKeyDown(vcl::VK_F3);
    EXPECT_EQ(Cell(2, "Zy"), "购买办公用品'等");
    TypeInto(2, "Km", "119");
    Grid().SimulateKeyDown(vcl::VK_TAB);
    TypeInto(2, "Jfje", "50");
    Grid().SimulateKeyDown(vcl::VK_TAB);
    // Space moves the amount to the other side.
    Grid().SetCol(Col("Jfje"));
    Grid().SimulateKeyDown(vcl::VK_SPACE);
    EXPECT_EQ(Amount(2, "Dfje"), 50);
    EXPECT_EQ(Amount(2, "Jfje"), 0);
    // Lines 3 and 4, the last balanced with F7.
    TypeInto(3, "Zy", "付款");
    TypeInto(3, "Km", "101");
    Grid().SimulateKeyDown(vcl::VK_TAB);
    TypeInto(3, "Dfje", "200");
    Grid().SimulateKeyDown(vcl::VK_TAB);
    TypeInto(4, "Zy", "付款");
    TypeInto(4, "Km", "10201");
    Grid().SimulateKeyDown(vcl::VK_TAB);
    Grid().SetCol(Col("Dfje"));
    Grid().SimulateKeyDown(vcl::VK_F7);
    EXPECT_EQ(Amount(4, "Dfje"), 50);
    EXPECT_EQ(f.LabelHJJFJE->Caption(), "300.00");
    EXPECT_EQ(f.LabelHJDFJE->Caption(), "300.00");
    EXPECT_TRUE(f.SpeedItemSave->Enabled());
    EXPECT_TRUE(f.Modified());

    f.SpeedItemSave->Click();
    EXPECT_THAT(dialogs_.Messages(), ::testing::IsEmpty());
    EXPECT_FALSE(f.SpeedItemSave->Enabled());
    EXPECT_THAT(Lines(Number1),
                ::testing::ElementsAre(::testing::HasSubstr("购买办公用品'等"),
                                       ::testing::HasSubstr("119"), ::testing::HasSubstr("101 "),
                                       ::testing::HasSubstr("10201")));
    EXPECT_EQ(Scalar("select pzje from GL_PZML where pzh='" + Number1 + "'"), "300");
    EXPECT_EQ(Scalar("select pzzy from GL_PZML where pzh='" + Number1 + "'"), "购买办公用品'等");
    EXPECT_EQ(Scalar("select syzt from GL_KMXX where kmdm='52101'"), "1");  // marked used

    // A second editor shows what the first one saved.
    auto shown = [&] {
        return std::vector<std::string>{Cell(1, "Zy"), Cell(1, "Km"), Cell(2, "Km"), Cell(4, "Km"),
                                        std::to_string(Amount(1, "Jfje")),
                                        std::to_string(Amount(2, "Dfje")),
                                        std::to_string(Amount(3, "Dfje")),
                                        std::to_string(Amount(4, "Dfje"))};
    };
    const std::vector<std::string> typed = shown();
    delete form_;
    form_ = nullptr;
    Open();
    EXPECT_EQ(shown(), typed);
    EXPECT_EQ(form_->LabelHJJFJE->Caption(), "300.00");
}

}  // namespace
}  // namespace common::testing
