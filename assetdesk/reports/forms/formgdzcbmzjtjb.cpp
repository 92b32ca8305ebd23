/*
 * Shows one year's depreciation by department in a grid of twelve months and a total. FormShow
 * loads the departments once for the window's life, and Fill then queries the year in the header
 * against that list. A refresh checks the year first and calls Fill without reloading the
 * departments. FormShow therefore has to run before the first refresh, as the opening function
 * sees to.
 */
#include "assetdesk/reports/forms/formgdzcbmzjtjb.h"

#include "assetdesk/reports/rows/departmentdepreciation.h"
#include "assetdesk/reports/rows/structurerows.h"
#include "assetdesk/session/session.h"
#include "assetdesk/session/sessioncards.h"
#include "common/controls/thstringgrid.h"
#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/spin.h"

namespace assetdesk {

TFormGDZCBMZJTJB::TFormGDZCBMZJTJB(vcl::TComponent* owner)
    : TFormReportBase(owner,
                      {"FormGDZCBMZJTJB", "固定资产部门折旧情况统计表", 10878, false, false}) {
    // The window caption leaves out 情况, which the title passed to the base keeps.
    SetCaption("固定资产部门折旧统计表");
    StringGrid->SetName("THStringGridGdzcZjqk");
    SpinEditYear->SetName("SpinEdityear");
    SpinEditYear->SetMinValue(1);
    // The find command is offered on the speed bar, in the menu and in the pop-up, so it has to be
    // hidden in all three.
    SpeedItemFind->SetVisible(false);
    NExec_Find->SetVisible(false);
    NPop_Find->SetVisible(false);
    const struct {
        int width;
        const char* caption;
    } columns[] = {{44, "部门名称"},  {36, "部门代码"},   {54, "一月折旧"}, {62, "二月折旧"},
                   {55, "三月折旧"},  {93, "四月折旧"},   {56, "五月折旧"}, {88, "六月折旧"},
                   {62, "七月折旧"},  {72, "八月折旧"},   {75, "九月折旧"}, {93, "十月折旧"},
                   {55, "十一月折旧"}, {55, "十二月折旧"}, {55, "合计"}};
    // Captions pair with DepartmentDepreciationColumns by index, so both must keep the same order.
    // The first two columns keep their widths of 44 and 36 and hold text; the others hold money
    // and are at least 80 wide, so 54 becomes 80 while 93 stays.
    for (std::size_t c = 0; c < std::size(columns); ++c)
        AddColumn(DepartmentDepreciationColumns[c], columns[c].caption,
                  c < 2 ? columns[c].width : std::max(columns[c].width, 80), c >= 2);
    SpinEditYear->SetText(Session().GszBusinessDate.substr(0, 4));
}

void TFormGDZCBMZJTJB::FormShow() {
    ArrangePage();
    try {
        TSessionCards cards;
        departments_ = LoadCodeList(cards.Database(),
                                    DepreciationDepartmentsSql(Session().GszCompanyCode));
    } catch (const base::EDatabaseError&) {
        // After a failed load the list is emptied, and Fill still runs with no departments.
        departments_.clear();
    }
    Fill();
}

void TFormGDZCBMZJTJB::RefreshClick() {
    // Text that isn't a number is passed on as year 0. An empty answer means the year is accepted;
    // otherwise the answer is the message to show.
    const std::string refusal = DepreciationYearRefusal(
        Session().FszStartDate, Session().GszBusinessDate, base::StrToIntDef(HeaderYear(), 0));
    if (!refusal.empty()) {
        vcl::MessageDlg(refusal, vcl::mtError, {vcl::mbOK});
        return;
    }
    Fill();
}

void TFormGDZCBMZJTJB::Fill() {
    vcl::Screen->SetCursor(vcl::crHourGlass);
    // The destructor puts the normal cursor back on every way out, including an exception from the
    // load.
    struct TRestore {
        ~TRestore() { vcl::Screen->SetCursor(vcl::crDefault); }
    } restore;
    TSessionCards cards;
    const TAssetSession& s = Session();
    const TDepartmentDepreciation result = LoadDepartmentDepreciationRows(
        cards.Database(), s.GszCompanyCode, HeaderYear(),
        BookedMonths(s.FszStartDate, s.GszBusinessDate, base::StrToIntDef(HeaderYear(), 0)),
        departments_);
    // Each failed month gives its own message, so two failures show two boxes. The rows that were
    // built are put in the grid afterwards all the same.
    for (int i = 0; i < result.failedMonths; ++i)
        vcl::MessageDlg("后台数据库出错！", vcl::mtError, {vcl::mbOK});
    FillGrid(result.rows);
}

void OpenDepartmentDepreciationStatistics() {
    auto* form = dynamic_cast<TFormGDZCBMZJTJB*>(FindReportWindow("FormGDZCBMZJTJB"));
    // An open window is raised with its rows and year as they are; the departments are read for a
    // new window alone.
    if (form) {
        BringReport(*form);
        return;
    }
    form = new TFormGDZCBMZJTJB(vcl::Application->MainForm());
    BringReport(*form);
    form->FormShow();
}

}  // namespace assetdesk
