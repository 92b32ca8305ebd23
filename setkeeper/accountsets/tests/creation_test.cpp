// An account set made from nothing: its catalog, its preset rows and its registration.

#include <gmock/gmock.h>

#include "testsupport/accountset/tempaccountset.h"

namespace setkeeper {
namespace {

using testsupport::TempAccountSetTest;

class AccountSetCatalog : public TempAccountSetTest {};

TEST_F(AccountSetCatalog, HoldsTheObjectsOfTheScripts) {
    EXPECT_EQ(Scalar("select count(*) from sysobjects where type = 'U'"), "65");
    EXPECT_EQ(Scalar("select count(*) from sysobjects where type = 'P'"), "33");
    EXPECT_EQ(Scalar("select count(*) from sysobjects where type = 'TR'"), "3");
}

}  // namespace
}  // namespace setkeeper
