/*
 * Lists the year's additions and removals of assets in the group, with fixed columns taken from a
 * table in the constructor. It opens empty with the year of the business date, and RefreshClick
 * loads the rows of the year in the field. OpenGroupYearChangeDetail brings up an open window or a
 * new one and loads nothing itself.
 */
#include "assetdesk/reports/forms/formjtgszjmx_y.h"

#include "assetdesk/reports/rows/groupyearly.h"
#include "assetdesk/session/session.h"
#include "assetdesk/session/sessioncards.h"
#include "common/controls/thstringgrid.h"
#include "platform/base/strutils.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

TFormJTGSZJMX_Y::TFormJTGSZJMX_Y(vcl::TComponent* owner)
    : TFormReportBase(owner, {"FormJTGSZJMX_Y", "[集团公司]固定资产年增减明细表", 10936, false,
                              false, true, "查询公司汇总固定资产分类折旧一览表。"}) {
    StringGrid->SetName("THStringGrid_lbzj_y");
    const struct {
        const char *name, *caption;
        bool right;
    } columns[] = {{"gsmc", "公司名称", false},      {"gdmc", "固定资产.名称", false},
                   {"gddm", "固定资产.代码", false}, {"ggxh", "规格型号", false},
                   {"gddw", "单位", false},          {"zjsl", "本年增加.数量", true},
                   {"zjyz", "本年增加.金额", true},  {"jssl", "本年减少.数量", true},
                   {"jsyz", "本年减少.金额", true},  {"sm", "说明", false}};
    // The third letter of the name sets the width: the right-aligned zjyz and jsyz have a y there
    // and get 96, zjsl and jssl have an s and get 72. Renaming a column can therefore change its
    // width.
    for (const auto& c : columns)
        AddColumn(c.name, c.caption, c.right && c.name[2] == 'y' ? 96 : 72, false,
                  c.right ? vcl::taRightJustify : vcl::taCenter);
    AddHeaderLabel("Label1", "期间：", 16, 40);
    SpinEditYear->SetLeft(60);
    Labelyear->SetLeft(128);
    SpinEditYear->SetText(Session().GszBusinessDate.substr(0, 4));
}

void TFormJTGSZJMX_Y::RefreshClick() {
    // Keeps at most four characters; a shorter or empty text passes through whole, as substr from
    // 0 does not throw.
    const std::string year = std::string(base::Trim(SpinEditYear->Text())).substr(0, 4);
    LoadGrid([&] {
        TSessionCards cards;
        return LoadGroupYearChangeRows(cards.Database(), year);
    });
}

void OpenGroupYearChangeDetail() {
    auto* form = FindReportWindow("FormJTGSZJMX_Y");
    if (!form) form = new TFormJTGSZJMX_Y(vcl::Application->MainForm());
    BringReport(*form);
}

}  // namespace assetdesk
