/*
 * Logs in through a freshly built application, then hands the fixture's scripted dialogs to the
 * shared check for unhandled errors.
 */
#include <gtest/gtest.h>

#include "common/tests/systemerrorcheck.h"
#include "paydesk/session/paysession.h"
#include "paydesk/shell/mainform.h"
#include "paydeskfixture.h"

namespace paydesk::testing {
namespace {

class ClientSystemError : public PayDeskFixture {};

TEST_F(ClientSystemError, AnUnhandledErrorShowsTheDialogAndKeepsTheError) {
    ResetSession();
    app_ = std::make_unique<TPayDeskApp>();
    // Must come before Start, which runs the login this script answers.
    ScriptLogin(Admin);
    ASSERT_TRUE(app_->Start());
    common::testing::CheckUnhandledErrorReachesTheDialog(dialogs_);
}

}  // namespace
}  // namespace paydesk::testing
