/*
 * Passes the shared openers to whatever registry the program supplies; nothing is opened or kept
 * here, and the callback decides what becomes of each name.
 */
#include "common/deskopeners/deskopeners.h"

#include "common/company/formjlgs.h"
#include "common/logviewer/formczrz.h"
#include "common/mail/formquick.h"
#include "common/system/formchgpassword.h"
#include "common/system/formexecprogram.h"
#include "common/system/formsysoptions.h"

namespace common {

void RegisterDeskOpeners(const TRegisterOpener& registerOpener) {
    registerOpener("OpenCompanyList", OpenCompanyList);
    registerOpener("ShowSetCompany", ShowSetCompany);
    registerOpener("ShowChangePassword", ShowChangePassword);
    registerOpener("ShowSysOptions", ShowSysOptions);
    // Wrapped in a lambda because a registered opener takes no argument, while this call needs
    // one.
    registerOpener("RunUserProgram", [] { RunUserProgram(1); });
    registerOpener("OpenMailBox", OpenMailBox);
    registerOpener("OpenOperationLog", OpenOperationLog);
}

}  // namespace common
