// Saving through the editor: all or nothing, and never over another station's save.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/controls/inplaceedit.h"
#include "common/session/gllookup.h"
#include "common/vouchers/formpz.h"
#include "voucherfixture.h"

namespace common::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The type 记账 fills the first four bytes, then come five blanks and the digit 1, ten bytes in all.
// It is built before any fixture exists.
const std::string Number1 = VoucherNumberText("记账", 1);

// Starts each test with one stored voucher of two balanced lines and one detail row. The editor
// later writes four lines and no details, so a voucher that was only partly replaced shows up in
// Stored().
class VoucherSave : public VoucherTest {
protected:
    VoucherSave() {
        StoreHeader("200103", Number1, "20010305");
        StoreLine("200103", Number1, 1, "旧摘要", "101", true, 10);
        StoreLine("200103", Number1, 2, "旧摘要", "10201", false, 10);
        Ok("insert into GL_PZFLMX (gsdm, kjqj, pzly, pzh, flh, mxxh, mxlx, fzdm, je) values "
           "(' ', '200103', 'FA', '" + Number1 + "', 1, 1, 'X', '01', 10)");
    }

    // An editor of its own list, as two stations would have.
    std::unique_ptr<TFormPZ> Open(data::TClientDataSet& list) {
        // Each call loads its own list, so two editors share nothing but the database. The tests
        // declare the list before the editor, which means the editor is destroyed first.
        BindToProvider(list, server_.get(), "ProviderStaticDosk");
        list.SetData(list.DataRequest(data::Variant(std::string(
            "select Gsdm=gsdm, Kjqj=kjqj, Pzly=pzly, PZH=pzh, pzrq, zt, srID from GL_PZML"))));
        auto form = std::make_unique<TFormPZ>(nullptr, TFormPZ::ModeEdit, list);
        form->Show();
        return form;
    }

    // Four balanced lines typed into an editor.
    void FillFour(TFormPZ& f, const std::string& summary) {
        TTHStringGrid& g = *f.THStringGridPz;
        // Types as a user would: select the cell, open its editor with F2 unless it is already
        // open, put the text in, and close the editor so that the entry ends.
        auto type = [&](int row, const char* column, const std::string& text) {
            g.SetFocus();
            g.SetRow(row);
            g.SetCol(g.ColumnIndexByName(column));
            if (!g.EditorMode()) g.SimulateKeyDown(vcl::VK_F2);
            g.InplaceEditor()->SetText(text);
            g.HideEditor();
        };
        const char* accounts[] = {"101", "10201", "101", "10201"};
        // Odd rows are debits and even rows credits, with ten times the row number: 10, 20, 30,
        // 40. That gives 40 debit against 60 credit, so row 4 is typed again below.
        for (int row = 1; row <= 4; ++row) {
            type(row, "Zy", summary);
            type(row, "Km", accounts[row - 1]);
            type(row, row % 2 ? "Jfje" : "Dfje", std::to_string(row * 10));
        }
        type(4, "Dfje", "20");  // 10 + 30 = 20 + 20
    }

    // The voucher flattened to text rows: the header first, then the lines by number, then the
    // details. Comparing two such lists shows a change in the selected columns or in the number of
    // rows. The line and detail queries have no key condition, so they suit a database with a
    // single voucher.
    std::vector<std::string> Stored() {
        std::vector<std::string> rows = Rows(
            "select zt, pzzy, pzje from GL_PZML where pzh='" + Number1 + "'");
        for (const std::string& r : Rows("select flh, zy, kmdm, je from GL_PZNR order by flh"))
            rows.push_back(r);
        for (const std::string& r : Rows("select flh, mxxh, fzdm from GL_PZFLMX"))
            rows.push_back(r);
        return rows;
    }

    std::vector<std::string> Messages() {
        std::vector<std::string> texts;
        for (const auto& m : dialogs_.Messages()) texts.push_back(m.Text);
        return texts;
    }
};

// A failure right after the header and one after the second line: either way the voucher is
// as before, the editor stays changed and saves once the fault is gone.
TEST_F(VoucherSave, AFailureAnywhereLeavesTheVoucherAsItWas) {
    // The fault fires for the line numbers the table names.
    Ok("create table FaultAt (flh int)");
    // SQL Server wants create trigger at the start of its batch, hence the separate call. The
    // raised error does not undo the insert by itself; the batch's own error test has to roll
    // back.
    Ok("create trigger InjectedFault on GL_PZNR for insert as "
       "if exists (select * from inserted i, FaultAt f where i.flh = f.flh) "
       "raiserror('injected', 16, 1)");
    // By the time either line fails, the old rows are already deleted inside the transaction, so
    // equal content afterwards proves that the rollback brought them back.
    for (int failingLine : {1, 3}) {
        SCOPED_TRACE(failingLine);
        const std::vector<std::string> before = Stored();
        Ok("delete from FaultAt insert into FaultAt values (" + std::to_string(failingLine) + ")");
        data::TClientDataSet list;
        auto f = Open(list);
        FillFour(*f, "新摘要");
        dialogs_.ClearMessages();
        f->SpeedItemSave->Click();
        EXPECT_THAT(Messages(), ElementsAre("存盘失败，请稍候重试。"));
        EXPECT_EQ(Stored(), before);
        EXPECT_TRUE(f->SpeedItemSave->Enabled());
        EXPECT_TRUE(f->Modified());
    }
    // With the table empty the trigger stays in place but no longer fires an error.
    Ok("delete from FaultAt");
    data::TClientDataSet list;
    auto f = Open(list);
    FillFour(*f, "新摘要");
    dialogs_.ClearMessages();
    f->SpeedItemSave->Click();
    EXPECT_THAT(Messages(), ::testing::IsEmpty());
    // Five rows exactly: the header and four lines. The detail row of the old first line must be
    // gone, or there would be a sixth.
    EXPECT_THAT(Stored(), ElementsAre(HasSubstr("新摘要"), HasSubstr("101 "), HasSubstr("10201"),
                                      HasSubstr("101 "), HasSubstr("10201")));
}

// Both editors load before either saves, so both hold a snapshot of the same stored voucher. The
// first save makes the second editor's snapshot out of date.
TEST_F(VoucherSave, TheSecondOfTwoStationsIsRefusedNotMerged) {
    data::TClientDataSet listA, listB;
    auto a = Open(listA);
    auto b = Open(listB);
    FillFour(*a, "甲站");
    FillFour(*b, "乙站");
    a->SpeedItemSave->Click();
    EXPECT_THAT(Messages(), ::testing::IsEmpty());
    const std::vector<std::string> first = Stored();
    b->SpeedItemSave->Click();
    EXPECT_THAT(Messages(), ElementsAre("当前凭证已被其它用户修改，不能存盘。请重新打开凭证。"));
    EXPECT_EQ(Stored(), first);
    // The first station saves again over its own save.
    FillFour(*a, "甲站二");
    a->SpeedItemSave->Click();
    // The one message is still the refusal of the second station, as the list was not cleared. The
    // save just made passes only if the first editor took its own earlier save as the new loaded
    // state.
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_THAT(Stored().front(), HasSubstr("甲站二"));
}

TEST_F(VoucherSave, AVoucherAuditedMeanwhileIsNotSaved) {
    data::TClientDataSet list;
    auto f = Open(list);
    FillFour(*f, "新摘要");
    // The state changes behind the open editor. The rows to compare are read after this, so they
    // already hold state 2.
    Ok("update GL_PZML set zt=2");
    const std::vector<std::string> before = Stored();
    f->SpeedItemSave->Click();
    EXPECT_THAT(Messages(), ElementsAre("当前凭证已被其它用户审核或记账，不能存盘。"));
    EXPECT_EQ(Stored(), before);
}

// A save deletes the header row and inserts a new one, so the -2 that brings up the error stamp
// does not carry over.
TEST_F(VoucherSave, AnErrorVoucherSavedIsAnOrdinaryOneAgain) {
    Ok("update GL_PZML set shID=-2");
    data::TClientDataSet list;
    auto f = Open(list);
    EXPECT_TRUE(f->LabelStampError->Visible());
    FillFour(*f, "改正");
    f->SpeedItemSave->Click();
    EXPECT_EQ(Scalar("select shID from GL_PZML"), "-1");
    EXPECT_EQ(Scalar("select zt from GL_PZML"), "1");
}

}  // namespace
}  // namespace common::testing

namespace common::testing {
namespace {

// Because the header row is replaced, CN and BZ last only if they are read on loading and written
// back.
TEST_F(VoucherSave, TheMarksOfOtherSidesSurviveASave) {
    Ok("update GL_PZML set CN='C1', BZ='折旧凭证'");
    data::TClientDataSet list;
    auto f = Open(list);
    FillFour(*f, "改过");
    f->SpeedItemSave->Click();
    EXPECT_THAT(Messages(), ::testing::IsEmpty());
    EXPECT_EQ(Scalar("select CN + '/' + BZ from GL_PZML"), "C1/折旧凭证");
    // Null must come back as null and not as empty text. A new editor is opened because the first
    // one loaded the earlier marks.
    Ok("update GL_PZML set CN=null, BZ=null");
    data::TClientDataSet again;
    auto g = Open(again);
    FillFour(*g, "再改");
    g->SpeedItemSave->Click();
    EXPECT_EQ(Scalar("select count(*) from GL_PZML where CN is null and BZ is null"), "1");
}

}  // namespace
}  // namespace common::testing
