#pragma once

#include <string>

#include "platform/vcl/dialogmessage.h"

namespace paydesk {

// The small routines nearly every payroll form calls. The date texts of the payroll forms are
// base::DateToYmd and base::YmdToDate, a period's first and last day common::PeriodBounds,
// the station common::StationName.

// The kinds of ShowMessageBox, each with its caption and icon.
enum TPayMessageKind { pmWarning = 0, pmError = 1, pmInformation = 2, pmConfirmation = 3 };
// The button sets the forms use.
enum TPayButtons { pbOK, pbYesNo, pbYesNoCancel, pbOKCancel, pbYes, pbYesNoAll };
// Shows the text modally and returns the button pressed: 1 OK, 2 Cancel, 6 Yes, 7 No (the
// class library's modal results).
vcl::TModalResult ShowMessageBox(const std::string& text, TPayMessageKind kind,
                                 TPayButtons buttons = pbOK, int helpContext = 0);

// The accounting period of a date text within the pay year (gvFFND): the year followed by the
// two-digit period number; empty when no period of that year holds the date (both bounds
// inclusive).
std::string PeriodOfDate(const std::string& date);

// The operation log of a payroll window: a row of this station, the session's operator and
// business date, opened with the window's title when it opens and ended when it closes. The
// row's number, or -1 after the message "打开数据表出错，请退出重试。" when the request
// failed; ending -1 changes nothing and gives -1.
int BeginOperationLog(const std::string& text);
int EndOperationLog(int number);

}  // namespace paydesk
