// The editor and the trial audit as they look: grabbed to pictures that the checks below read
// (they are kept in the temporary folder for a look).

#include <gtest/gtest.h>

#include <filesystem>

#include "common/session/gllookup.h"
#include "common/vouchers/formcheckpz.h"
#include "common/vouchers/formpz.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/graphics.h"
#include "voucherfixture.h"

namespace common::testing {
namespace {

class VoucherPictures : public VoucherTest {
protected:
    VoucherPictures() {
        const std::string number = VoucherNumberText("记账", 7);
        StoreHeader("200103", number, "20010315");
        StoreLine("200103", number, 1, "计提三月份折旧", "52101", true, 12345.6);
        StoreLine("200103", number, 2, "计提三月份折旧", "165", false, 12000);
        StoreLine("200103", number, 3, "差额由现金补足", "101", false, 345.6);
        Ok("update GL_PZNR set bmdm='01' where flh=1");
        BindToProvider(list_, server_.get(), "ProviderStaticDosk");
        list_.SetData(list_.DataRequest(data::Variant(std::string(
            "select Gsdm=gsdm, Kjqj=kjqj, Pzly=pzly, PZH=pzh, Pzh2=pzh, pzrq, zt, srID "
            "from GL_PZML"))));
        std::filesystem::create_directories(Folder());
    }
    ~VoucherPictures() override { list_.Close(); }

    static std::string Folder() { return ::testing::TempDir() + "voucher-pictures"; }

    // The picture of a control, read back.
    std::unique_ptr<vcl::TBitmap> Grab(vcl::TControl& control, const std::string& name) {
        const std::string file = Folder() + "/" + name;
        vcl::GrabToPng(control, file);
        vcl::TPngImage png;
        png.LoadFromFile(file);
        auto bitmap = std::make_unique<vcl::TBitmap>();
        bitmap->Assign(png);
        return bitmap;
    }
    // Where a label of the form stands in the form's picture: the picture holds the frame
    // around the client area, if any, above and at the left.
    static vcl::TRect Place(vcl::TForm& form, vcl::TBitmap& picture, vcl::TControl& c) {
        const int dx = picture.Width() - form.ClientWidth();
        const int dy = picture.Height() - form.ClientHeight();
        return {c.Left() + dx / 2, c.Top() + dy - dx / 2, c.Left() + dx / 2 + c.Width(),
                c.Top() + dy - dx / 2 + c.Height()};
    }
    // Pixels of a colour within a rectangle of the picture.
    static int Count(vcl::TBitmap& picture, const vcl::TRect& r, bool (*match)(vcl::TColor)) {
        int n = 0;
        for (int y = r.Top; y < r.Bottom && y < picture.Height(); ++y)
            for (int x = r.Left; x < r.Right && x < picture.Width(); ++x)
                if (match(picture.Canvas().Pixels(x, y))) ++n;
        return n;
    }
    static bool Bluish(vcl::TColor c) {
        const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
        return b > 150 && r < 100 && g < 100;
    }
    static bool Dark(vcl::TColor c) {
        const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
        return r + g + b < 200;
    }

    data::TClientDataSet list_;
};

TEST_F(VoucherPictures, TheEditorShowsAFilledVoucher) {
    TFormPZ form(nullptr, TFormPZ::ModeEdit, list_);
    form.SetClientWidth(760);
    form.Show();
    ASSERT_EQ(form.LabelHJJFJE->Caption(), "12,345.60");
    ASSERT_EQ(form.LabelDX->Caption(),
              " /    /    /   壹   贰   叁   肆   伍   陆   零   ");
    std::unique_ptr<vcl::TBitmap> picture = Grab(form, "voucher-editor.png");
    EXPECT_GE(picture->Width(), form.ClientWidth());
    // The capital figures are drawn in blue under their headings.
    EXPECT_GT(Count(*picture, Place(form, *picture, *form.LabelDX), Bluish), 40);
    EXPECT_EQ(Count(*picture, Place(form, *picture, *form.Label_DX), Bluish), 0);
    // The debit total stands at the right of its label: the right third holds ink, the left
    // third none.
    const vcl::TRect total = Place(form, *picture, *form.LabelHJJFJE);
    const int third = (total.Right - total.Left) / 3;
    EXPECT_GT(Count(*picture, {total.Right - third, total.Top, total.Right, total.Bottom}, Dark),
              10);
    EXPECT_EQ(Count(*picture, {total.Left, total.Top, total.Left + third, total.Bottom}, Dark), 0);
}

TEST_F(VoucherPictures, TheTrialAuditShowsItsFindings) {
    Ok("update GL_PZNR set je=300 where flh=3");
    TFormCheckPZ* check = RunVoucherTrialAudit(list_);
    std::unique_ptr<vcl::TBitmap> picture = Grab(*check, "voucher-trialaudit.png");
    EXPECT_GE(picture->Width(), check->ClientWidth());
    EXPECT_NE(check->RichEditMess->Text().find("有错"), std::string::npos);
    check->BitBtnClose->Click();
}

}  // namespace
}  // namespace common::testing
