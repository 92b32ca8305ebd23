/*
 * Lists the movements of a value over a range of months, for original value or for accumulated
 * depreciation. One flag, fixed at construction, picks the column captions, the query and the row
 * loader, so a derived form only has to pass another TKind to the protected constructor. FormShow
 * fills straight from the header, which starts at the business date's month; RefreshClick checks
 * the range first. Both end in Fill.
 */
#include "assetdesk/reports/forms/formgdzcyzzjqktjb.h"

#include "assetdesk/cards/periodchecks.h"
#include "assetdesk/session/session.h"
#include "assetdesk/session/sessioncards.h"
#include "common/controls/thstringgrid.h"
#include "common/print/engine/formprint.h"
#include "common/waitbox.h"
#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

TFormGDZCYZZJQKTJB::TFormGDZCYZZJQKTJB(vcl::TComponent* owner)
    : TFormGDZCYZZJQKTJB(owner, {"FormGDZCYZZJQKTJB", "固定资产增减情况统计表",
                                 "固定资产原值增减情况统计表", 10877, false}) {}

TFormGDZCYZZJQKTJB::TFormGDZCYZZJQKTJB(vcl::TComponent* owner, const TKind& kind)
    : TFormReportBase(owner, {kind.name, kind.title, kind.helpTopic, false, true}),
      depreciation_(kind.depreciation) {
    SetCaption(kind.caption);
    StringGrid->SetName("THStringGridGdzcZjqk");
    StringGrid->SetFixedCols(2);
    SpinEditYear->SetName("SpinEdityear");
    SpinEditYear->SetMinValue(1);
    SpinEditmonth->SetName("SpineditStarMonth");
    SpeedItemFind->SetVisible(false);
    NExec_Find->SetVisible(false);
    NPop_Find->SetVisible(false);
    const vcl::TAlignment named = depreciation_ ? vcl::taCenter : vcl::taLeftJustify;
    AddColumn("ColMonth", "年.月", 44, false, vcl::taCenter);
    AddColumn("ColDay", "年.日", 36, false, vcl::taCenter);
    AddColumn("ColZjfs", depreciation_ ? "累计折旧增减方式" : "原值增减方式", 95, false);
    AddColumn("ColKbph", "固定资产代码", 100, false, named);
    AddColumn("ColZcmc", "资产名称", 103, false, named);
    AddColumn("ColJse", depreciation_ ? "减少额" : "原值减少额", 93, true);
    AddColumn("ColZje", depreciation_ ? "增加额" : "原值增加额", 56, true);
    AddColumn("colYY", "增减原因", 81, false);
    auto* to = new vcl::TLabel(this);
    to->SetParent(PanelTop);
    to->SetCaption("至");
    to->SetBounds(186, 48, 20, 18);
    SpinEditEndMonth = new vcl::TSpinEdit(this);
    SpinEditEndMonth->SetName("SpinEditEndMonth");
    SpinEditEndMonth->SetParent(PanelTop);
    SpinEditEndMonth->SetBounds(206, 44, 48, 24);
    SpinEditEndMonth->SetMaxLength(2);
    SpinEditEndMonth->SetMinValue(1);
    SpinEditEndMonth->SetMaxValue(12);
    // Moved behind the end month box, which runs from 206 to 254.
    Labelmonth->SetLeft(258);
    FormPrint->OtherItems().Add().SetComponent(to);
    FormPrint->OtherItems().Add().SetComponent(SpinEditEndMonth);
    // The date's first four characters are the year and the next two the month: "20240315" gives
    // 2024 and 03. Start and end both begin there, so the first fill covers a single month.
    const std::string& date = Session().GszBusinessDate;
    SpinEditYear->SetText(date.substr(0, 4));
    SpinEditmonth->SetText(date.substr(4, 2));
    SpinEditEndMonth->SetText(date.substr(4, 2));
}

void TFormGDZCYZZJQKTJB::FormShow() {
    ArrangePage();
    Fill();
}

void TFormGDZCYZZJQKTJB::RefreshClick() {
    TSessionCards cards;
    if (!CheckYearMonthRange(cards.Context(), base::StrToIntDef(HeaderYear(), 0),
                             base::StrToIntDef(HeaderMonth(), 0),
                             base::StrToIntDef(base::Trim(SpinEditEndMonth->Text()), 0)))
        return;
    Fill();
}

void TFormGDZCYZZJQKTJB::Fill() {
    std::string to(base::Trim(SpinEditEndMonth->Text()));
    // The box gives a single digit for the early months, so 3 becomes "03" before it goes into the
    // query.
    if (to.size() == 1) to = "0" + to;
    const TValueChangeQuery query{Session().GszCompanyCode, HeaderYear(), HeaderMonth(), to,
                                  Session().GszBusinessDate};
    TSessionCards cards;
    TQueryRows changes;
    common::ShowWaitBox(3, "正在从数据库读取数据，请稍后！");
    try {
        changes = cards.Database().Select(ValueChangeSql(query, depreciation_));
    } catch (const base::EDatabaseError&) {
        // The wait box is taken down before the message appears. After the message the form closes
        // itself, as there are no rows to show.
        common::HideWaitBox();
        vcl::MessageDlg("后台数据库出错！", vcl::mtError, {vcl::mbOK});
        Close();
        return;
    }
    common::HideWaitBox();
    // An empty result is announced for the original value but still goes on to the grid, which
    // replaces earlier rows. For depreciation nothing is said here, since its loader also works
    // with the database and the query, not with these changes alone.
    if (!depreciation_ && changes.Empty())
        vcl::MessageDlg("选择期间内没有数据。", vcl::mtInformation, {vcl::mbOK});
    vcl::Screen->SetCursor(vcl::crHourGlass);
    common::ShowWaitBox(3, "正在装入数据，请稍候...", "Please Waitting...");
    // Covers the row building as well as the fill, because the loader is called within the
    // FillGrid statement; an exception from either still restores the cursor.
    struct TRestore {
        ~TRestore() {
            common::HideWaitBox();
            vcl::Screen->SetCursor(vcl::crDefault);
        }
    } restore;
    FillGrid(depreciation_ ? LoadDepreciationChangeRows(cards.Database(), query, changes)
                           : LoadOriginalValueChangeRows(changes));
}

void OpenOriginalValueChangeStatistics() {
    auto* form = dynamic_cast<TFormGDZCYZZJQKTJB*>(FindReportWindow("FormGDZCYZZJQKTJB"));
    // A window already open is brought forward as it is, with its period and rows; only a new one
    // is loaded.
    if (form) {
        BringReport(*form);
        return;
    }
    form = new TFormGDZCYZZJQKTJB(vcl::Application->MainForm());
    BringReport(*form);
    form->FormShow();
}

}  // namespace assetdesk
