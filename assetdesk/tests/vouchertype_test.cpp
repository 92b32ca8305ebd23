#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "assetdesk/session/session.h"
#include "assetdesk/vouchers/formselectpzlx.h"
#include "assetdeskfixture.h"
#include "common/vouchers/voucherprofile.h"
#include "testsupport/vcl/press.h"

namespace assetdesk::testing {
namespace {

class VoucherType : public AssetDeskFixture {
protected:
    VoucherType() {
        Sql("delete from GL_PZLX\n"
            "insert into GL_PZLX (pzlxdm, gsdm, pzlxjc, pzlxmc, syzt) values "
            "('记账', ' ', '记账', '记账凭证', '0')\n"
            "insert into GL_PZLX (pzlxdm, gsdm, pzlxjc, pzlxmc, syzt) values "
            "('02', ' ', '转', '转账凭证', '2')");
        ScriptLogin(Admin);
        EXPECT_TRUE(app_->Start());
        Session().FszVoucherTypeName = "旧";
    }

    // Runs the choice with the operator's action on the open dialog.
    bool Choose(std::function<void(TformSelectPZLX&)> action) {
        dialogs_.OnModal("formSelectPZLX", [action](vcl::TCustomForm& form) {
            action(dynamic_cast<TformSelectPZLX&>(form));
        });
        return SelectVoucherType();
    }
};

TEST_F(VoucherType, TheLoginInstallsTheFixedAssetProfile) {
    const common::TVoucherProfile& p = common::VoucherProfile();
    EXPECT_EQ(p.Source, "FA");
    EXPECT_EQ(p.OperatorName, "系统管理员");
    EXPECT_TRUE(p.Administrator);
    EXPECT_TRUE(p.WidenAdministratorName);
}

// The operator's ways to a type: a click on a listed row fills the edit, a double click or
// Enter on the row confirms it, a typed code finds its type; 确定 on an empty edit does
// nothing, 返回 and Esc keep the session's type.
TEST_F(VoucherType, TheChosenTypeIsKeptByItsShortName) {
    enum How { Click, ClickOk, DoubleClick, EnterOnRow, TypedOk, TypedEnter, EmptyOk, Escape };
    struct Case {
        const char* what;
        How how;
        int row;            // the grid row, 1 for the first
        const char* typed;  // typed into the edit
        bool ok;
        const char* stored;
    } cases[] = {
        // In the order the server gives them: 02 before 记账.
        {"a click fills the edit, 确定 takes it", ClickOk, 1, "", true, "转"},
        {"the preset type, double-clicked", DoubleClick, 2, "", true, "记账"},
        {"Enter on a row", EnterOnRow, 1, "", true, "转"},
        {"a code typed alone, 确定", TypedOk, 0, "02", true, "转"},
        {"a code typed alone, Enter", TypedEnter, 0, "记账", true, "记账"},
        {"a code that is no type", TypedOk, 0, "99", true, ""},
        {"an empty edit keeps the dialog open, 返回 keeps the type", EmptyOk, 0, "", false, "旧"},
        {"a click, then Esc", Escape, 2, "", false, "旧"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session().FszVoucherTypeName = "旧";
        const bool chosen = Choose([&c](TformSelectPZLX& d) {
            EXPECT_EQ(d.ClientDataSetPZLX.RecordCount(), 2);
            const vcl::TRect cell = d.DBGrid1->CellRect(1, c.row);
            const int x = (cell.Left + cell.Right) / 2, y = (cell.Top + cell.Bottom) / 2;
            if (c.row > 0) {
                d.DBGrid1->SimulateMouseDown(vcl::mbLeft, {}, x, y);
                d.DBGrid1->SimulateMouseUp(vcl::mbLeft, {}, x, y);
                EXPECT_EQ(d.Edit1->Text(), c.row == 1 ? "02 转账凭证" : "记账 记账凭证");
            }
            if (*c.typed) d.Edit1->SimulateTyping(c.typed);
            switch (c.how) {
                case DoubleClick:
                    d.DBGrid1->SimulateDblClick();
                    break;
                case EnterOnRow:
                    d.DBGrid1->SimulateKeyDown(vcl::VK_RETURN);
                    break;
                case TypedEnter:
                    d.Edit1->SimulateKeyDown(vcl::VK_RETURN);
                    break;
                case Escape:
                    d.DBGrid1->SimulateKeyDown(vcl::VK_ESCAPE);
                    break;
                default:
                    testsupport::Press(d.BitBtnOk);
            }
            if (c.how == EmptyOk) {
                EXPECT_EQ(d.ModalResult(), vcl::mrNone);
                testsupport::Press(d.BitBtnReturn);
            }
        });
        EXPECT_EQ(chosen, c.ok);
        EXPECT_EQ(Session().FszVoucherTypeName, c.stored);
    }
}

}  // namespace
}  // namespace assetdesk::testing
