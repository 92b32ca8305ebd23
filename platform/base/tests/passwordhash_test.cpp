#include "platform/base/passwordhash.h"

#include <gtest/gtest.h>

namespace base {
namespace {

TEST(OperatorPassword, VerifiesAgainstTheStoredHash) {
    std::string hash = HashOperatorPassword("口令1");
    EXPECT_NE(hash, HashOperatorPassword("口令1"));  // salted
    EXPECT_TRUE(VerifyOperatorPassword("口令1", hash));
    EXPECT_TRUE(VerifyOperatorPassword("口令1", hash + "   "));  // char column padding
    EXPECT_FALSE(VerifyOperatorPassword("口令2", hash));
    EXPECT_FALSE(VerifyOperatorPassword("", hash));
    EXPECT_FALSE(VerifyOperatorPassword("口令1", ""));
    EXPECT_FALSE(VerifyOperatorPassword("1", "1"));  // a plain stored text is no hash
}

}  // namespace
}  // namespace base
