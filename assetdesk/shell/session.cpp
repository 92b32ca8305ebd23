/*
 * Keeps one shared session, reset in place so references stay valid.
 */
#include "assetdesk/shell/session.h"

namespace assetdesk {

TAssetSession& Session() {
    static TAssetSession session;
    return session;
}

void ResetSession() {
    Session() = TAssetSession();
}

}  // namespace assetdesk
