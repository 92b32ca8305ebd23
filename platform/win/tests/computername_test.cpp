/*
 * Checks NetBiosName against a table of host names, then uses it to check this machine's own
 * ComputerName.
 */
#include "platform/win/computername.h"

#include <gtest/gtest.h>

namespace {

TEST(ComputerName, HostNameAsWindowsShowsIt) {
    // "Office.example.org" loses everything from the dot on, and "accounting-server-main" keeps 15
    // of its 22 characters.
    const struct {
        const char* host;
        const char* expected;
    } cases[] = {
        {"paydesk-01", "PAYDESK-01"},
        {"Office.example.org", "OFFICE"},
        {"accounting-server-main", "ACCOUNTING-SERV"},  // 15 characters
        {"exactly15chars1.lan", "EXACTLY15CHARS1"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(win::NetBiosName(c.host), c.expected) << c.host;
}

TEST(ComputerName, ThisMachineHasAName) {
    const std::string name = win::ComputerName();
    EXPECT_FALSE(name.empty());
    EXPECT_LE(name.size(), 15u);
    EXPECT_EQ(name, win::NetBiosName(name));  // already in the Windows form
}

}  // namespace
