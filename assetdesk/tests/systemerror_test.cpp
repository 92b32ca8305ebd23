/*
 * Starts the application after scripting an Admin login, then passes the fixture's dialogs to the
 * shared unhandled-error check.
 */
#include <gtest/gtest.h>

#include "assetdesk/session/session.h"
#include "assetdesk/shell/mainform.h"
#include "assetdeskfixture.h"
#include "common/tests/systemerrorcheck.h"

namespace assetdesk::testing {
namespace {

class ClientSystemError : public AssetDeskFixture {};

TEST_F(ClientSystemError, AnUnhandledErrorShowsTheDialogAndKeepsTheError) {
    ResetSession();
    app_ = std::make_unique<TAssetDeskApp>();
    ScriptLogin(Admin);
    // A failed start ends the test here, before the dialog check.
    ASSERT_TRUE(app_->Start());
    common::testing::CheckUnhandledErrorReachesTheDialog(dialogs_);
}

}  // namespace
}  // namespace assetdesk::testing
