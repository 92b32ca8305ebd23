/*
 * Binds the names that ask for the close and the undo to the functions showing their dialogs.
 */
#include "paydesk/close/closeopeners.h"

#include "paydesk/close/formclose_off.h"
#include "paydesk/close/formunclose_off.h"
#include "paydesk/session/openers.h"

namespace paydesk {

void RegisterCloseOpeners() {
    RegisterOpener("OpenPeriodClose", [] { OpenPeriodClose(); });
    RegisterOpener("OpenUndoPeriodClose", [] { OpenUndoPeriodClose(); });
}

}  // namespace paydesk
