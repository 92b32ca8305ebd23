/*
 * Supplies the card tests with a fixed set of books, a fixture that starts the program on them,
 * and a pixel counter for screenshots. RegisterBooks builds one SQL script, which SetUp runs
 * before the login and the start, so the program opens on known data. The static helpers then work
 * the register form through its boxes, button and data set. Expected values in the tests rest on
 * the card numbering here, so a change to it reaches them too.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assetdesk/register/cardview.h"
#include "assetdesk/register/formkpdjbnew.h"
#include "assetdesk/session/session.h"
#include "assetdesk/shell/mainform.h"
#include "assetdeskfixture.h"
#include "platform/base/strutils.h"
#include "platform/vcl/graphics.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk::testing {

// Three departments (01 with its sub-department 0101, 02 and 03) and two categories; ten cards
// in 01 (two of them in 0101), ten in 02, ten in 03, of categories 01 and 02 by turns. The
// cards of 01 and 02 are audited, those of 03 entered this month and not yet: 31 to 35 new
// assets (one bringing depreciation along, one on the workload method), 36 to 40 original
// cards.
inline std::string RegisterBooks() {
    // The tables are emptied before they are filled, so that the cards and departments are exactly
    // those listed here.
    std::string sql = R"(
update GL_Ztcs set bmbmfa='2-2'
delete PUBBMXX
delete FA_Gdlb
delete FA_Kp
delete FA_KpBak
delete FA_Bdd
delete FA_Gzl
insert into PUBBMXX (gsdm, bmdm, bmmc, syzt) values (' ', '01', '行政部', '0')
insert into PUBBMXX (gsdm, bmdm, bmmc, syzt) values (' ', '0101', '行政一科', '0')
insert into PUBBMXX (gsdm, bmdm, bmmc, syzt) values (' ', '02', '生产部', '0')
insert into PUBBMXX (gsdm, bmdm, bmmc, syzt) values (' ', '03', '销售部', '0')
insert into FA_Gdlb (gsdm, lbdm, lbmc, jtss, zjff, kpys) values (' ', '01', '房屋', '1', 2, 1)
insert into FA_Gdlb (gsdm, lbdm, lbmc, jtss, zjff, kpys) values (' ', '02', '机器', '1', 2, 1)
)";
    for (int n = 1; n <= 30; ++n) {
        const std::string k = std::to_string(n);
        // Cards 1 to 8 fall in 01, 9 and 10 in 0101, 11 to 20 in 02 and 21 to 30 in 03.
        const char* dept = n <= 8 ? "01" : n <= 10 ? "0101" : n <= 20 ? "02" : "03";
        const bool pending = n > 20;
        // Cards 21 to 25 start in March 2001, the month they are entered; the others start in
        // 1999.
        const bool added = n >= 21 && n <= 25;
        const std::string lbdm = n % 2 ? "01" : "02";
        // Card 24, for instance, becomes ZC24 of category 02, not audited, with 50 depreciated;
        // card 25 differs by method 4. Numbers below ten get a zero, as in ZC07, so codes keep one
        // length and sort like the numbers.
        sql +=
            "insert into FA_Kp (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, lrr, lrrq, ksrq, "
            "bzpz, ysh, shr, yzx, bmdm, bmmc, yz, ljzj, jczl, yjnx, yyyf, gzldw) values (' ', " +
            k + ", 'ZC" + (n < 10 ? "0" + k : k) + "', '" + lbdm + "', '" +
            (lbdm == "01" ? "房屋" : "机器") + "', '资产" + k + "', " + (n == 25 ? "4" : "2") +
            ", '录入员', '20010305', '" + (added ? "20010301" : "19990101") + "', '0', '" +
            (pending ? "0" : "1") + "', '" + (pending ? " " : "审核员") + "', '0', '" + dept +
            "', '部门', 1000, " + (n == 24 ? "50" : "0") + ", 0.05, 10, 0, '小时')\n";
        // Audited cards also get a row in FA_KpBak. The copy has to follow the card's own insert,
        // and select * needs both tables to have matching columns.
        if (!pending) sql += "insert into FA_KpBak select * from FA_KP where kpbh=" + k + "\n";
    }
    return sql;
}

class CardBooks : public AssetDeskFixture {
public:
    // The data goes in before the login and the start. Messages are cleared last, so that a test
    // sees just those it causes itself.
    void SetUp() override {
        Sql(RegisterBooks());
        ScriptLogin(Admin);
        ASSERT_TRUE(app_->Start());
        app_->MainForm()->Show();
        for (int right : {43, 44, 45, 46}) Session().FunctionRights.at(right) = true;
        dialogs_.ClearMessages();
    }
    // The cast to a reference throws std::bad_cast if the window found is of another class.
    TForm_KPDJB_new& Open() {
        app_->MainForm()->MenuItem("NKPDJB").Click();
        vcl::TCustomForm* form = app_->MainForm()->FindMDIChild("Form_KPDJB_new");
        EXPECT_NE(form, nullptr);
        return dynamic_cast<TForm_KPDJB_new&>(*form);
    }
    // Takes the first item that starts with the prefix. Since 0101 also starts with 01, the order
    // of the items decides which of them "01" picks.
    static void Choose(vcl::TComboBox* box, const std::string& prefix) {
        for (int i = 0; i < box->Items().Count(); ++i)
            if (box->Items()[i].rfind(prefix, 0) == 0) return box->SetItemIndex(i);
        FAIL() << "no item " << prefix;
    }
    // The boxes only set the conditions; the click on the button makes the form list the cards.
    static void Show(TForm_KPDJB_new& form, const std::string& dept, const std::string& cat) {
        Choose(form.ComboBoxBM, dept);
        Choose(form.ComboBoxLB, cat);
        form.SpeedItemReF->Click();
    }
    static void LocateFirst(TForm_KPDJB_new& form, const std::string& gddm) {
        ASSERT_TRUE(LocateCard(form.ClientDataSet_KPdata, gddm)) << gddm;
    }
    // The asset codes the grid shows, in order.
    static std::vector<std::string> Shown(TForm_KPDJB_new& form) {
        // Walking the list leaves the data set at its end, so a test that needs a current card
        // must locate it afterwards.
        std::vector<std::string> codes;
        data::TClientDataSet& list = form.ClientDataSet_KPdata;
        for (list.First(); !list.Eof(); list.Next())
            codes.push_back(std::string(base::Trim(list.FieldByName("gddm").AsString())));
        return codes;
    }
};

// The pixels of the region of a PNG file darker than mid grey: ink of text and lines.
inline int InkedPixels(const std::string& file, int left, int top, int width, int height) {
    // The region is cut off at the right and bottom edges of the picture, so a region too large
    // counts less instead of reading outside. Left and top are used as given and must not be
    // negative.
    vcl::TPicture picture;
    picture.LoadFromFile(file);
    vcl::TBitmap& bitmap = picture.Bitmap();
    int inked = 0;
    for (int y = top; y < top + height && y < bitmap.Height(); ++y)
        for (int x = left; x < left + width && x < bitmap.Width(); ++x) {
            const vcl::TColor c = bitmap.Canvas().Pixels(x, y);
            // The plain mean of the three channels makes their order irrelevant. Light cyan gives
            // (128 + 255 + 255) / 3 = 212 and is not counted as ink, while black gives 0 and is.
            const int grey = ((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF)) / 3;
            if (grey < 128) ++inked;
        }
    return inked;
}

}  // namespace assetdesk::testing
