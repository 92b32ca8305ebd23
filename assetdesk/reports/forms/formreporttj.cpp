/*
 * Builds the dialog shell that a report's condition dialog derives from and runs its OK button as
 * a fixed sequence, in which the derived class supplies the check, the SQL and the messages.
 * CheckPeriod comes first, then Year and Month are filled from the edits, and only then is
 * CountSql asked for, because it reads those members. The form ends with mrOk after a count other
 * than 0; a refused period, a failed count or a count of 0 leaves it open for another try. The
 * operation-log row started in the constructor is ended on close.
 */
#include "assetdesk/reports/forms/formreporttj.h"

#include "assetdesk/cards/periodchecks.h"
#include "assetdesk/codes/assetpickers.h"
#include "assetdesk/session/sessioncards.h"
#include "assetdesk/session/operationlog.h"
#include "assetdesk/session/session.h"
#include "common/session/linkfailure.h"
#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/place.h"
#include "platform/vcl/screen.h"

namespace assetdesk {

TFormReportTj::TFormReportTj(vcl::TComponent* owner, const TSetup& setup) : vcl::TForm(owner) {
    SetName(setup.name);
    SetCaption(setup.caption);
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetBounds(0, 0, 340, 170);
    GroupBox1 = new vcl::TGroupBox(this);
    GroupBox1->SetName("GroupBox1");
    GroupBox1->SetParent(this);
    GroupBox1->SetBounds(12, 8, 308, 70);
    GroupBox1->SetCaption("");
    auto label = [this](const char* caption, int left) {
        auto* l = new vcl::TLabel(this);
        l->SetParent(GroupBox1);
        l->SetCaption(caption);
        l->SetBounds(left, 28, 40, 20);
    };
    label("期间：", 12);
    SpinEditYear = new vcl::TSpinEdit(this);
    SpinEditYear->SetName("SpinEditYear");
    SpinEditYear->SetParent(GroupBox1);
    SpinEditYear->SetBounds(60, 24, 70, 24);
    SpinEditYear->SetMaxLength(4);
    SpinEditYear->SetMaxValue(3000);
    label("年", 134);
    if (setup.month) {
        SpinEditmonth = new vcl::TSpinEdit(this);
        SpinEditmonth->SetName("SpinEditmonth");
        SpinEditmonth->SetParent(GroupBox1);
        SpinEditmonth->SetBounds(156, 24, 50, 24);
        SpinEditmonth->SetMaxLength(2);
        SpinEditmonth->SetMinValue(1);
        SpinEditmonth->SetMaxValue(12);
        label("月", 210);
    }
    auto button = [this](const char* name, const char* caption, int left) {
        return vcl::NewButton<vcl::TBitBtn>(this, this, name, caption, left, 96, 90, 28);
    };
    BitBtnOk = button("BitBtnOk", "确定(&O)", 20);
    BitBtnOk->SetDefault(true);
    BitBtnOk->OnClick = [this](vcl::TObject*) { BitBtnOkClick(); };
    BitBtnCancel = button("BitBtnCancel", "取消(&C)", 122);
    BitBtnCancel->SetCancel(true);
    BitBtnCancel->SetModalResult(vcl::mrCancel);
    BitBtnhelp = button("BitBtnhelp", "帮助(&H)", 224);
    // Copied into a local because the click handler outlives the constructor, while `setup` is
    // only a reference to the caller's object.
    const int help = setup.helpTopic;
    BitBtnhelp->OnClick = [help](vcl::TObject*) { vcl::Application->HelpContext(help); };
    logRow_ = BeginOperationLog(setup.logText);
    // The handler calls the virtual FormShow, so a derived dialog overrides that method and need
    // not assign OnShow itself.
    OnShow = [this](vcl::TObject*) { FormShow(); };
    OnClose = [this](vcl::TObject*, vcl::TCloseAction&) { EndOperationLog(logRow_); };
    DoCreate();
}

vcl::TComboEdit* TFormReportTj::AddCodeEdit(const char* name, const char* caption, int top,
                                            char kind, int labelWidth) {
    auto* l = new vcl::TLabel(this);
    l->SetParent(GroupBox1);
    l->SetCaption(caption);
    l->SetBounds(12, top + 4, labelWidth, 20);
    auto* e = new vcl::TComboEdit(this);
    e->SetName(name);
    e->SetParent(GroupBox1);
    // With the default label width of 44 the edit starts at 16 + 44 = 60, in line with the year
    // edit.
    e->SetBounds(16 + labelWidth, top, 280, 24);
    e->OnButtonClick = [e, kind](vcl::TObject*) { e->SetText(SelectAssetCode(kind, e->Text(), false)); };
    return e;
}

void TFormReportTj::FormShow() {
    const std::string& date = Session().GszBusinessDate;
    // The business date is cut by position: 20240615 gives year 2024 and month 06.
    SpinEditYear->SetText(date.substr(0, 4));
    if (SpinEditmonth) SpinEditmonth->SetText(date.substr(4, 2));
    if (SpinEditYear->Enabled()) SpinEditYear->SetFocus();
}

// Blank or non-numeric text becomes 0, so CheckYearMonth judges it instead of a conversion error.
// The month edit is read without a null test, so a dialog set up with `month` false needs its own
// override.
bool TFormReportTj::CheckPeriod() {
    TSessionCards cards;
    return CheckYearMonth(cards.Context(), base::StrToIntDef(base::Trim(SpinEditYear->Text()), 0),
                          base::StrToIntDef(base::Trim(SpinEditmonth->Text()), 0));
}

void TFormReportTj::BitBtnOkClick() {
    if (!CheckPeriod()) return;
    Year = std::string(base::Trim(SpinEditYear->Text()));
    Month = SpinEditmonth ? std::string(base::Trim(SpinEditmonth->Text())) : std::string();
    // CountSql joins the parts into date text, so the month must have two digits: 2024 and 6 must
    // give 202406, not 20246.
    if (Month.size() == 1) Month = "0" + Month;
    vcl::Screen->SetCursor(vcl::crHourGlass);
    // Resets the cursor on every way out, the early returns and the rethrow below included.
    struct TRestore {
        ~TRestore() { vcl::Screen->SetCursor(vcl::crDefault); }
    } restore;
    int count = 0;
    try {
        TSessionCards cards;
        const TQueryRows q = cards.Database().Select(CountSql());
        // No row and a null value both count as 0 and so lead to the "no data" message.
        count = q.Empty() || q.rows[0][0].IsNull() ? 0 : static_cast<int>(q.rows[0][0].AsFloat());
    } catch (const base::EDatabaseError& failure) {
        // A server that went away is told by the main window as such, not as a failed count.
        if (common::IsLinkFailure(failure)) throw;
        vcl::MessageDlg(CountFailedMessage(failure.what()), vcl::mtError, {vcl::mbOK});
        return;
    }
    if (count == 0) {
        vcl::MessageDlg(EmptyText(), vcl::mtInformation, {vcl::mbOK});
        NoDataFocus();
        return;
    }
    SetModalResult(vcl::mrOk);
}

}  // namespace assetdesk
