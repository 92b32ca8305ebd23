/*
 * Extends the shared condition dialog with an asset code above the period and an end month beside
 * the start month. The code is looked up when its edit is left and again on OK, where CheckPeriod
 * also stores AssetCode and the ordered months. CountSql and Query read those members together
 * with the Year that the base stores after the check, so they rely on a passed check.
 */
#include "assetdesk/reports/forms/formselectywmxztj.h"

#include "assetdesk/cards/periodchecks.h"
#include "assetdesk/session/sessioncards.h"
#include "assetdesk/reports/forms/formgdzcck.h"
#include "assetdesk/session/session.h"
#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"
#include "platform/vcl/dialogs.h"

namespace assetdesk {

namespace {

// Trims and pads one digit: 3 becomes 03, while 12 and an empty text stay as they are.
std::string TwoDigits(std::string_view text) {
    std::string t(base::Trim(text));
    return t.size() == 1 ? "0" + t : t;
}

}  // namespace

TFormSelectYwMxzTj::TFormSelectYwMxzTj(vcl::TComponent* owner)
    : TFormReportTj(owner, {"FormSelectYwMxzTj", "条件--[固定资产业务明细账]",
                            "选择固定资产业务明细帐的查询条件。", 10815, true}) {
    // The extra row needs 30 more pixels: the group box grows from 70 to 100 and the buttons move
    // from 96 to 126.
    SetBounds(0, 0, 360, 200);
    GroupBox1->SetBounds(12, 8, 328, 100);
    BitBtnOk->SetTop(126);
    BitBtnCancel->SetTop(126);
    BitBtnhelp->SetTop(126);
    BitBtnhelp->SetName("BitBtn3");
    SpinEditmonth->SetName("SpinEditStartMonth");
    SpinEditYear->SetMinValue(1000);
    auto* caption = new vcl::TLabel(this);
    caption->SetParent(GroupBox1);
    caption->SetCaption("资产代码：");
    caption->SetBounds(12, 24, 70, 20);
    ComboEditZcdm = new vcl::TComboEdit(this);
    ComboEditZcdm->SetName("ComboEditZcdm");
    ComboEditZcdm->SetParent(GroupBox1);
    ComboEditZcdm->SetBounds(80, 20, 110, 24);
    ComboEditZcdm->SetHint("引导录入");
    ComboEditZcdm->OnButtonClick = [](vcl::TObject*) { ShowAssetReferenceList(); };
    // Labelzcmc is still null at this point and is read when the text changes, so give the edit no
    // text before the label is created below.
    ComboEditZcdm->OnChange = [this](vcl::TObject*) { Labelzcmc->SetCaption(""); };
    ComboEditZcdm->OnExit = [this](vcl::TObject*) {
        // Leaving the edit for the cancel button skips the lookup, so giving up brings no message
        // about the code.
        if (!BitBtnCancel->Focused()) CheckAssetCode();
    };
    Labelzcmc = new vcl::TLabel(this);
    Labelzcmc->SetName("Labelzcmc");
    Labelzcmc->SetParent(GroupBox1);
    Labelzcmc->SetCaption("");
    Labelzcmc->SetBounds(196, 24, 126, 20);
    // The period row under the code.
    for (vcl::TControl* c : {static_cast<vcl::TControl*>(SpinEditYear),
                             static_cast<vcl::TControl*>(SpinEditmonth)})
        c->SetTop(60);
    for (int i = 0; i < GroupBox1->ControlCount(); ++i)
        if (auto* l = dynamic_cast<vcl::TLabel*>(GroupBox1->Controls(i)); l && l->Top() == 28) {
            l->SetTop(64);
            if (l->Caption() == "月") l->SetVisible(false);  // it follows the end month here
        }
    auto* to = new vcl::TLabel(this);
    to->SetParent(GroupBox1);
    to->SetCaption("至");
    to->SetBounds(210, 64, 20, 20);
    SpinEditEndmonth = new vcl::TSpinEdit(this);
    SpinEditEndmonth->SetName("SpinEditEndmonth");
    SpinEditEndmonth->SetParent(GroupBox1);
    SpinEditEndmonth->SetBounds(232, 60, 50, 24);
    SpinEditEndmonth->SetMaxLength(2);
    SpinEditEndmonth->SetMinValue(1);
    SpinEditEndmonth->SetMaxValue(12);
    auto* month = new vcl::TLabel(this);
    month->SetParent(GroupBox1);
    month->SetCaption("月");
    month->SetBounds(286, 64, 20, 20);
}

void TFormSelectYwMxzTj::FormShow() {
    TFormReportTj::FormShow();
    SpinEditEndmonth->SetText(SpinEditmonth->Text());
    // Comes after the base call, which puts the focus on the year.
    ComboEditZcdm->SetFocus();
}

bool TFormSelectYwMxzTj::CheckAssetCode() {
    const std::string code(base::Trim(ComboEditZcdm->Text()));
    // A blank code fails silently, so merely passing through the edit shows nothing; CheckPeriod
    // has its own message for it.
    if (code.empty()) return false;
    try {
        TSessionCards cards;
        const std::string name =
            BusinessLedgerCardName(cards.Database(), Session().GszCompanyCode, code);
        // An empty name may also belong to a card that has no name, so the second query runs only
        // then and tells such a card from an unknown code.
        if (!name.empty() ||
            BusinessLedgerCardExists(cards.Database(), Session().GszCompanyCode, code)) {
            Labelzcmc->SetCaption(name);
            return true;
        }
    } catch (const base::EDatabaseError&) {
        vcl::MessageDlg("打开数据库失败！", vcl::mtError, {vcl::mbOK});
        return false;
    }
    vcl::MessageDlg("无此固定资产,请重新输入。", vcl::mtInformation, {vcl::mbOK});
    ComboEditZcdm->SelectAll();
    return false;
}

// The blank test and the range test come before the code lookup, so a bad period is refused
// without searching for the card. The members are written only after all the checks pass.
bool TFormSelectYwMxzTj::CheckPeriod() {
    if (base::Trim(ComboEditZcdm->Text()).empty()) {
        vcl::MessageDlg("查询业务明细帐前请先选定某固定资产。", vcl::mtInformation, {vcl::mbOK});
        return false;
    }
    TSessionCards cards;
    if (!CheckYearMonthRange(cards.Context(), base::StrToIntDef(base::Trim(SpinEditYear->Text()), 0),
                             base::StrToIntDef(base::Trim(SpinEditmonth->Text()), 0),
                             base::StrToIntDef(base::Trim(SpinEditEndmonth->Text()), 0)))
        return false;
    if (!CheckAssetCode()) return false;
    AssetCode = std::string(base::Trim(ComboEditZcdm->Text()));
    startMonth_ = TwoDigits(SpinEditmonth->Text());
    endMonth_ = TwoDigits(SpinEditEndmonth->Text());
    // Puts the months in ascending order: 09 to 03 becomes 03 to 09. The inherited Month keeps
    // what the start edit holds, so use startMonth_ for the lower end.
    if (base::StrToIntDef(endMonth_, 0) < base::StrToIntDef(startMonth_, 0))
        std::swap(startMonth_, endMonth_);
    return true;
}

TBusinessLedgerQuery TFormSelectYwMxzTj::Query() const {
    return {Session().GszCompanyCode, AssetCode, Year, startMonth_, endMonth_};
}

// The bounds are text. For 03 to 06 of 2024, ksrq may go up to 20240631, and zxrq must be blank or
// above 202403; 20240301 passes because it is longer than that prefix, and 20240229 does not.
std::string TFormSelectYwMxzTj::CountSql() const {
    return "select count(gddm) sl from FA_KP where gsdm=" +
           bde::QuotedStr(Session().GszCompanyCode) + " and gddm=" + bde::QuotedStr(AssetCode) +
           " and ksrq<=" + bde::QuotedStr(Year + endMonth_ + "31") +
           " and (zxrq is null or ltrim(zxrq)='' or zxrq>" + bde::QuotedStr(Year + startMonth_) + ")";
}

}  // namespace assetdesk
