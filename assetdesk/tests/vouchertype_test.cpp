#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "assetdesk/session/session.h"
#include "assetdesk/vouchers/formselectpzlx.h"
#include "assetdeskfixture.h"
#include "common/vouchers/voucherprofile.h"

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

TEST_F(VoucherType, TheChosenTypeIsKeptByItsShortName) {
    struct Case {
        const char* what;
        int row;            // the grid row clicked, 0 for none
        const char* typed;  // typed over the edit, or null
        bool ok;
        const char* stored;
    } cases[] = {
        // In the order the server gives them: 02 before 记账.
        {"a type whose code is not its short name, in use or not", 1, nullptr, true, "转"},
        {"the preset type", 2, nullptr, true, "记账"},
        {"a code typed without a blank", 0, "02", true, ""},
        {"an empty edit keeps the dialog open, 返回 keeps the type", 0, "", false, "旧"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session().FszVoucherTypeName = "旧";
        const bool chosen = Choose([&c](TformSelectPZLX& d) {
            EXPECT_EQ(d.ClientDataSetPZLX.RecordCount(), 2);
            if (c.row > 0) {
                d.ClientDataSetPZLX.SetRecNo(c.row);
                d.DBGrid1->OnCellClick(nullptr);
            }
            if (c.typed) d.Edit1->SetText(c.typed);
            d.BitBtnOk->Click();
            if (!c.ok) {
                EXPECT_EQ(d.ModalResult(), vcl::mrNone);
                d.BitBtnReturn->Click();
            }
        });
        EXPECT_EQ(chosen, c.ok);
        EXPECT_EQ(Session().FszVoucherTypeName, c.stored);
    }
}

}  // namespace
}  // namespace assetdesk::testing
