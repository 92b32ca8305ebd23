/*
 * Keeps the run's one session, built on first use.
 */
#include "paydesk/session/paysession.h"

namespace paydesk {

TPaySession& Session() {
    static TPaySession session;
    return session;
}

void ResetSession() {
    // Assigning in place keeps references from Session() valid.
    Session() = TPaySession();
}

}  // namespace paydesk
