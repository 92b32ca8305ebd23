/*
 * Asks for the last month of a forecast through one spin edit for the year and one for the month.
 * FormShow fills both from the month after the session's business month, and the key handlers
 * filter what is typed. They see single keystrokes only, so BitBtn1Click hands the whole entry to
 * CheckForecastEnd. Only when that returns no message are StartPeriod and EndPeriod set for the
 * caller and the dialog closed with mrOk.
 */
#include "assetdesk/closing/forminputycrq.h"

#include "assetdesk/forecast/forecastmonths.h"
#include "assetdesk/session/session.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/place.h"

namespace assetdesk {

namespace {

constexpr char Backspace = 8, Enter = 13, Escape = 27;

// Backspace, Enter and Escape reach OnKeyPress as characters too; without them in this test,
// correcting a digit would bring up the digits-only message.
bool PassesAlways(char key) {
    return (key >= '0' && key <= '9') || key == Backspace || key == Enter || key == Escape;
}

}  // namespace

TFormInputYCRQ::TFormInputYCRQ(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormInputYCRQ");
    SetCaption("输入预测的日期");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poDesktopCenter);
    SetBounds(0, 0, 330, 150);
    auto label = [this](const char* name, const char* caption, int left, int top) {
        auto* l = new vcl::TLabel(this);
        l->SetName(name);
        l->SetParent(this);
        l->SetBounds(left, top, 90, 20);
        l->SetCaption(caption);
        return l;
    };
    Label1 = label("Label1", "预测截止日期", 16, 28);
    SpinEdityear = new vcl::TSpinEdit(this);
    SpinEdityear->SetName("SpinEdityear");
    SpinEdityear->SetParent(this);
    SpinEdityear->SetBounds(110, 24, 70, 24);
    SpinEdityear->SetMaxLength(4);
    SpinEdityear->SetMaxValue(2099);
    SpinEdityear->OnKeyPress = [this](vcl::TObject*, char& key) { YearKeyPress(key); };
    Label2 = label("Label2", "年", 184, 28);
    SpinEditMonth = new vcl::TSpinEdit(this);
    SpinEditMonth->SetName("SpinEditMonth");
    SpinEditMonth->SetParent(this);
    SpinEditMonth->SetBounds(210, 24, 50, 24);
    SpinEditMonth->SetMaxLength(2);
    SpinEditMonth->SetMinValue(1);
    SpinEditMonth->SetMaxValue(12);
    SpinEditMonth->OnKeyPress = [this](vcl::TObject*, char& key) { MonthKeyPress(key); };
    Label3 = label("Label3", "月", 264, 28);
    auto button = [this](const char* name, const char* caption, int left) {
        return vcl::NewButton<vcl::TBitBtn>(this, this, name, caption, left, 80, 84, 28);
    };
    BitBtn1 = button("BitBtn1", "确定(&O)", 20);
    BitBtn1->SetDefault(true);
    BitBtn1->OnClick = [this](vcl::TObject*) { BitBtn1Click(); };
    BitBtn2 = button("BitBtn2", "取消(&C)", 120);
    BitBtn2->SetCancel(true);
    BitBtn2->SetModalResult(vcl::mrCancel);
    BitBtn3 = button("BitBtn3", "帮助(&H)", 220);
    BitBtn3->SetHelpContext(10896);
    OnShow = [this](vcl::TObject*) { FormShow(); };
    DoCreate();
}

void TFormInputYCRQ::FormShow() {
    // Periods are six characters, year then month: business date 20240615 gives 202406, and the
    // start becomes 202407.
    StartPeriod = NextForecastMonth(Session().GszBusinessDate.substr(0, 6));
    // Only the year gets a lower limit from the start. With a start of 202407 the spin edits still
    // accept 202403, so the order of the months is a matter for the check on OK.
    SpinEdityear->SetMinValue(std::stoi(StartPeriod.substr(0, 4)));
    SpinEdityear->SetText(StartPeriod.substr(0, 4));
    SpinEditMonth->SetText(StartPeriod.substr(4, 2));
}

void TFormInputYCRQ::YearKeyPress(char& key) {
    if (PassesAlways(key)) return;
    vcl::MessageDlg("请输入数字字符。", vcl::mtInformation, {vcl::mbOK});
    // A key set to 0 is discarded by the control; MonthKeyPress also relies on this to see that
    // the key was refused.
    key = 0;
}

void TFormInputYCRQ::MonthKeyPress(char& key) {
    YearKeyPress(key);
    // Leaves here for a key YearKeyPress has just cleared and for the control keys, so only digits
    // reach the month rule.
    if (key < '0' || key > '9') return;
    const std::string text = SpinEditMonth->Text();
    if (text.size() != 1) return;
    // Text is still the content before this key. After "1" the digits 0 to 2 pass and 3 to 9 are
    // dropped, after "2" to "9" every digit is dropped, and after "0" every digit passes, so "07"
    // can be typed but "13" and "70" cannot.
    if (text == "1" ? key > '2' : text[0] >= '2' && text[0] <= '9') key = 0;
}

void TFormInputYCRQ::BitBtn1Click() {
    std::string month = SpinEditMonth->Text();
    std::string end;
    const std::string message =
        CheckForecastEnd(SpinEdityear->Text(), month, Session().GszBusinessDate.substr(0, 6), end);
    // The check may rewrite month, and the rewritten form is shown even when the entry is refused,
    // so the operator reads the message beside the value that was judged.
    if (month != SpinEditMonth->Text()) SpinEditMonth->SetText(month);
    if (!message.empty()) {
        vcl::MessageDlg(message, vcl::mtInformation, {vcl::mbOK});
        return;
    }
    // Worked out again from the session instead of kept from FormShow, so the start belongs to the
    // same business date the end was just checked against.
    StartPeriod = NextForecastMonth(Session().GszBusinessDate.substr(0, 6));
    EndPeriod = end;
    SetModalResult(vcl::mrOk);
}

}  // namespace assetdesk
