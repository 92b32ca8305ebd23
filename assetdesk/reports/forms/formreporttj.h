#pragma once

#include <string>

#include "platform/vcl/buttons.h"
#include "platform/vcl/comboedit.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

// The condition dialog of a report ("条件--[title]"): the year, and the month unless the
// report has none, starting on the business month; OK checks the period, stores the choices
// and asks the report's count of cards, closing only when the period holds data.
class TFormReportTj : public vcl::TForm {
public:
    struct TSetup {
        const char* name;     // the component name
        const char* caption;  // "条件--[" title "]"
        const char* logText;  // the operation-log text
        int helpTopic = 0;
        bool month = true;
    };
    TFormReportTj(vcl::TComponent* owner, const TSetup& setup);

    vcl::TGroupBox* GroupBox1 = nullptr;
    vcl::TSpinEdit* SpinEditYear = nullptr;
    vcl::TSpinEdit* SpinEditmonth = nullptr;
    vcl::TBitBtn* BitBtnOk = nullptr;
    vcl::TBitBtn* BitBtnCancel = nullptr;
    vcl::TBitBtn* BitBtnhelp = nullptr;

    // The choices after OK.
    std::string Year, Month;

    void BitBtnOkClick();

protected:
    // A "code name" edit of the group box with its label; its button opens the code picker of
    // the kind ('G' categories, 'B' departments), whose result replaces the text; the edit
    // starts after a label of the width.
    vcl::TComboEdit* AddCodeEdit(const char* name, const char* caption, int top, char kind,
                                 int labelWidth = 44);
    // The count statement of the report for the stored choices ("... sl from FA_KP ...").
    virtual std::string CountSql() const = 0;
    // The period check of OK; the month's by default.
    virtual bool CheckPeriod();
    // The message of a failed count; with the server's reason where the dialog tells it.
    virtual const char* CountFailedText() const { return "后台数据库出错！"; }
    virtual std::string CountFailedMessage(const std::string&) const { return CountFailedText(); }
    // After "选择期间内没有数据。": where the dialog puts the focus.
    virtual void NoDataFocus() {}
    // The message of a count of 0.
    virtual const char* EmptyText() const { return "选择期间内没有数据。"; }
    virtual void FormShow();

private:
    int logRow_ = 0;
};

}  // namespace assetdesk
