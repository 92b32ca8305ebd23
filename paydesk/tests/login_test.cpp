/*
 * Logs the administrator in through the scripted dialog, starts the application and checks the
 * session values this leaves, such as 200103 beside the date 20010320.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "paydesk/session/paysession.h"
#include "paydesk/shell/mainform.h"
#include "paydeskfixture.h"

namespace paydesk::testing {
namespace {

class PayLogin : public PayDeskFixture {};

TEST_F(PayLogin, AdministratorReachesTheMainWindow) {
    ScriptLogin(Admin);
    // Stops here on failure, as the values below need a completed login.
    ASSERT_TRUE(app_->Start()) << ::testing::PrintToString(Texts());
    const TPaySession& s = Session();
    EXPECT_EQ(s.gvZTMC, "测试账套");
    EXPECT_EQ(s.gvYWRQ, "20010320");
    EXPECT_EQ(s.gvLBDM, "01");
    EXPECT_EQ(s.gvJZCS, 2);
    EXPECT_EQ(s.gvKJQJ, "200103");
}

}  // namespace
}  // namespace paydesk::testing
