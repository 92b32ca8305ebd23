/*
 * Checks how a typed server location is split into a numeric address or a host name, and a port
 * that is 2110 when none is given.
 */
#include <gtest/gtest.h>

#include "common/session/serverlocation.h"

namespace common {
namespace {

TEST(ServerLocation, NamesAddressesAndPorts) {
    struct Case {
        const char* text;
        bool valid;
        const char* address;
        const char* host;
        int port;
    };
    // Address and Host are never both filled. Blanks around the text are dropped. A port must be a
    // number within range: "port" is none, and 70000 exceeds the highest possible, 65535.
    const Case cases[] = {
        {".", true, "127.0.0.1", "", 2110},
        {"本地机", true, "127.0.0.1", "", 2110},
        {"local", true, "127.0.0.1", "", 2110},
        {"Local", true, "", "Local", 2110},  // only the lower-case word is this machine
        {"ACCOUNTS", true, "", "ACCOUNTS", 2110},
        {"192.168.1.20", true, "192.168.1.20", "", 2110},
        {"server.example.org", true, "", "server.example.org", 2110},  // a name with dots
        {" 10.0.0.5:3100 ", true, "10.0.0.5", "", 3100},
        {"local:4000", true, "127.0.0.1", "", 4000},
        {"", false, "", "", 2110},
        {"host:port", false, "", "", 2110},
        {"host:70000", false, "", "", 2110},
    };
    // With false as second argument the word "local" loses its special meaning and stays an
    // ordinary host name.
    EXPECT_EQ(ParseServerLocation("local", false).Host, "local");  // the payroll client's rule
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TServerLocation location = ParseServerLocation(c.text);
        EXPECT_EQ(location.Valid, c.valid);
        // For a refused text only Valid counts; the remaining columns of such a row aren't
        // compared.
        if (!c.valid) continue;
        EXPECT_EQ(location.Address, c.address);
        EXPECT_EQ(location.Host, c.host);
        EXPECT_EQ(location.Port, c.port);
    }
}

}  // namespace
}  // namespace common
