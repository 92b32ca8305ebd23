/*
 * Holds the run's single session object, built on first use.
 */
#include "assetdesk/session/session.h"

namespace assetdesk {

TAssetSession& Session() {
    static TAssetSession session;
    return session;
}

void ResetSession() {
    Session() = TAssetSession();
}

}  // namespace assetdesk
