/*
 * Lists the assets whose depreciation is complete, either for the period in the header or without
 * regard to it. The mode is held in monthMode_, which SwitchMode flips and RefreshClick passes to
 * the query together with the period. Opening the window sets the period from the business date
 * and refreshes at once. Filtering works on the rows already loaded and does not query again.
 */
#include "assetdesk/reports/forms/formgdzczjwctjb.h"

#include "common/controls/menuitems.h"
#include "assetdesk/session/sessioncards.h"
#include "assetdesk/reports/rows/depreciationtime.h"
#include "assetdesk/session/session.h"
#include "common/controls/thdbgrid.h"
#include "common/controls/thfilter.h"
#include "common/print/engine/formprint.h"
#include "platform/base/exceptions.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

TFormGdzcZJWCTJB::TFormGdzcZJWCTJB(vcl::TComponent* owner)
    : TFormReportBase(
          owner, {"FormGdzcZJWCTJB", "固定资产折旧计提完成情况统计表", 11002, true, true, true}) {
    DBGrid->SetName("THDBGridZZ");
    SpeedItemFind->SetVisible(false);
    NExec_Find->SetVisible(false);
    NPop_Find->SetVisible(false);
    SpeedItem3 = AddCommand("SpeedItem3", "期间", [this] { SwitchMode(); });
    SpeedItem3->SetHint("期间内折旧已提完的固定资产");
    SpeedItemFilter = AddCommand("SpeedItemFilter", "筛选", [this] { Filter->Execute(); });
    // Works on the loaded rows without a query: filtering is switched off, its text emptied, and
    // then switched on again with no condition, so the whole list shows.
    SpeedItemUndo = AddCommand("SpeedItemUndo", "恢复", [this] {
        Rows.SetFiltered(false);
        Rows.SetFilter("");
        Rows.SetFiltered(true);
    });
    SpeedItem2 = AddCommand("SpeedItem2", "卡片", [this] { ShowCardOfRow("gddm"); });
    SpeedItem2->SetHint("显示卡片");
    common::AddMenuItem(this, NExec, "NExec_Filter", " 筛选(&F)", "", SpeedItemFilter);
    common::AddMenuItem(this, NExec, "NExec_Undo", " 恢复(&U)", "", SpeedItemUndo);
    common::AddMenuItem(this, PopupMenuGrid->Items(), "NPop_Filter", "  筛选(&F)", "", SpeedItemFilter);
    common::AddMenuItem(this, PopupMenuGrid->Items(), "NPop_Undo", "  恢复(&U)", "", SpeedItemUndo);
    DBGrid->OnDblClick = [this](vcl::TObject*) { ShowCardOfRow("gddm"); };
    auto* done = new vcl::TLabel(this);
    done->SetParent(PanelTop);
    done->SetCaption("折旧计提已完成的固定资产： ");
    done->SetBounds(16, 48, 170, 18);
    FormPrint->OtherItems().Add().SetComponent(done);
    Label2 = new vcl::TLabel(this);
    Label2->SetName("Label2");
    Label2->SetParent(PanelTop);
    Label2->SetCaption("期间：");
    Label2->SetBounds(196, 48, 40, 18);
    FormPrint->OtherItems().Add().SetComponent(Label2);
    // The base's period controls move right to make room for the two captions placed before them.
    SpinEditYear->SetLeft(236);
    Labelyear->SetLeft(304);
    SpinEditmonth->SetLeft(326);
    Labelmonth->SetLeft(378);
    AddFilterColumn("gddm", "固定资产代码", 90, false);
    AddFilterColumn("gdmc", "固定资产名称", 90, false);
    AddFilterColumn("yjnx", "使用年限（月份）", 80, true, 0);
    AddFilterColumn("yyyf", "已计提月份", 80, true, 0);
    AddFilterColumn("yz", "原值", 90, true);
    AddFilterColumn("ljzj", "累计折旧", 90, true);
    AddFilterColumn("jcz", "净残值", 90, true);
    Filter->BuildGridColumns();
    DBGrid->SetHeaderHeight(50);
    DBGrid->SetDefaultRowHeight(18);
}

// The button's caption names the mode now in force, not the one a click would lead to. Rows are
// not reloaded here, so the new mode takes effect at the next refresh.
void TFormGdzcZJWCTJB::SwitchMode() {
    monthMode_ = !monthMode_;
    SpeedItem3->SetCaption(monthMode_ ? "期间" : "全部");
    SpeedItem3->SetHint(monthMode_ ? "期间内折旧已提完的固定资产" : "全部折旧已提完的固定资产");
    // The list type is spelled out because labels and spin edits are different pointer types, from
    // which a plain braced list could not deduce a common one.
    for (vcl::TControl* c : std::initializer_list<vcl::TControl*>{Label2, SpinEditYear, Labelyear,
                                                                  SpinEditmonth, Labelmonth})
        c->SetVisible(monthMode_);
}

// The period goes back to the business month at each opening, so "20240531" gives 2024 and 05,
// while the mode stays as the user left it.
void TFormGdzcZJWCTJB::FormShow() {
    const std::string& date = Session().GszBusinessDate;
    SpinEditYear->SetText(date.substr(0, 4));
    SpinEditmonth->SetText(date.substr(4, 2));
    ArrangePage();
    RefreshClick();
}

void TFormGdzcZJWCTJB::RefreshClick() {
    // The period is checked in both modes, also while its controls are hidden, since it is handed
    // to the query either way.
    if (!CheckHeaderPeriod()) return;
    vcl::Screen->SetCursor(vcl::crHourGlass);
    struct TRestore {
        ~TRestore() { vcl::Screen->SetCursor(vcl::crDefault); }
    } restore;
    TQueryRows rows;
    try {
        TSessionCards cards;
        // Year and month are texts and are joined, not added: "2024" and "05" give "202405".
        rows = cards.Database().Select(FullyDepreciatedSql(Session().GszCompanyCode, monthMode_,
                                                           HeaderYear() + HeaderMonth()));
    } catch (const base::EDatabaseError&) {
        // The grid is emptied on failure so that the rows of an earlier period do not stand under
        // the new one.
        SetGridRows({});
        vcl::MessageDlg("打开数据库失败！", vcl::mtError, {vcl::mbOK});
        return;
    }
    // The named columns are the ones added to the filter as text; the others are added as numbers.
    // The grid is set before the test for an empty result, so old rows are gone when the message
    // appears.
    SetGridRows(QueryRowsPacket(rows, {"gddm", "gdmc"}));
    if (rows.Empty())
        vcl::MessageDlg("本期间,没有已计提完的固定资产", vcl::mtInformation, {vcl::mbOK});
}

void OpenFullyDepreciatedStatistics() {
    if (!ReportOpenChecks("(固资)固定资产完成折旧计提情况统计表",
                          "对不起,您没有查询固定资产完成折旧计提情况统计表的权限。"))
        return;
    // One window per report: an existing one is brought forward and loaded afresh instead of a
    // second being created.
    auto* form = dynamic_cast<TFormGdzcZJWCTJB*>(FindReportWindow("FormGdzcZJWCTJB"));
    if (!form) form = new TFormGdzcZJWCTJB(vcl::Application->MainForm());
    BringReport(*form);
    form->FormShow();
}

}  // namespace assetdesk
