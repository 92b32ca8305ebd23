/*
 * Asks for the year of a ledger and whether unaudited cards belong to it. Showing the dialog
 * limits the year edit to the years from the start of the books to the business date, and leaving
 * the edit checks the typed year against the business range. The count query then reads Year and
 * the check box as they stand when it is built.
 */
#include "assetdesk/reports/forms/formgdzczztj.h"

#include "assetdesk/cards/periodchecks.h"
#include "assetdesk/session/sessioncards.h"
#include "assetdesk/reports/forms/periodedits.h"
#include "assetdesk/session/session.h"
#include "platform/base/conversions.h"
#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"

namespace assetdesk {

TFormGdzcZzTj::TFormGdzcZzTj(vcl::TComponent* owner)
    : TFormReportTj(owner, {"FormGdzcZzTj", "条件-[固定资产总账]", "选择固定资产总帐的查询条件。",
                            10805, false}) {
    CheckBoxisSh = new vcl::TCheckBox(this);
    CheckBoxisSh->SetName("CheckBoxisSh");
    CheckBoxisSh->SetParent(GroupBox1);
    CheckBoxisSh->SetCaption("是否包含未审核业务");
    CheckBoxisSh->SetBounds(160, 26, 140, 22);
    CheckBoxisSh->OnClick = [this](vcl::TObject*) { IncludeUnaudited = CheckBoxisSh->Checked(); };
    BindYearKeys(*SpinEditYear);
    // Moving to Cancel skips the check, so a bad year does not get in the way of closing;
    // YearPasses then keeps its former value.
    SpinEditYear->OnExit = [this](vcl::TObject*) {
        if (!BitBtnCancel->Focused()) YearPasses = CheckPeriod();
    };
}

void TFormGdzcZzTj::FormShow() {
    IncludeUnaudited = false;
    const TAssetSession& s = Session();
    SpinEditYear->SetMinValue(base::StrToIntDef(s.FszStartDate.substr(0, 4), 0));
    SpinEditYear->SetMaxValue(base::StrToIntDef(s.GszBusinessDate.substr(0, 4), 0));
    TFormReportTj::FormShow();
}

bool TFormGdzcZzTj::CheckPeriod() {
    // Text that is no number is checked as year 0.
    TSessionCards cards;
    return CheckYearInBusinessRange(cards.Context(),
                                    base::StrToIntDef(base::Trim(SpinEditYear->Text()), 0));
}

std::string TFormGdzcZzTj::CountSql() const {
    // For 2023 a card counts when its ksrq is at most 20231231 and, if yzx is '1', its zxrq is at
    // least 20230101. The dates are compared as text, which orders them rightly as year, month,
    // day.
    std::string sql = "select count(gddm) iL from FA_KP where gsdm=" +
                      bde::QuotedStr(Session().GszCompanyCode) + " and ksrq<=" +
                      bde::QuotedStr(Year + "1231") + " and (yzx='0' or (yzx='1' and zxrq>=" +
                      bde::QuotedStr(Year + "0101") + "))";
    if (!CheckBoxisSh->Checked()) sql += " and ysh='1'";
    return sql;
}

}  // namespace assetdesk
