#pragma once

#include "testsupport/vcl/scripteddialogs.h"

namespace common::testing {

// With a client's main window started: an error that no window handles reaches the main
// window's handler, the system-error dialog shows its text and "确定(&O)" keeps it in the error
// file; "结束程序(&F)" ends the program and leaves no handler behind.
void CheckUnhandledErrorReachesTheDialog(testsupport::ScriptedDialogs& dialogs);

}  // namespace common::testing
