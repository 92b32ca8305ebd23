// How long the creation of one account set and the fixture's copy for one test take.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "setkeeper/accountsets/accountsetcreation.h"
#include "testsupport/accountset/tempaccountset.h"
#include "testsupport/tempfolder.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main() {
    const int rounds = 5;
    double creation = 0;
    for (int i = 0; i < rounds; ++i) {
        testsupport::TempFolder folder;
        auto server = sqlserver::Server::Create(folder.Path() + "/sql", "bench");
        setkeeper::CreationOptions options = testsupport::SampleCreationOptions();
        options.password = "bench";
        Clock::time_point start = Clock::now();
        setkeeper::CreationResult result = setkeeper::CreateAccountSet(
            *server, testsupport::SampleAccountSet("0001", "基准账套", "基准单位"), options);
        creation += MillisecondsSince(start);
        if (!result.ok) {
            std::fprintf(stderr, "%s\n", result.message.c_str());
            return 1;
        }
    }
    { testsupport::TempAccountSet warm; }  // the template is made once, before the timing
    double copy = 0, login = 0;
    for (int i = 0; i < rounds * 4; ++i) {
        Clock::time_point start = Clock::now();
        testsupport::TempAccountSet set;
        copy += MillisecondsSince(start);
        start = Clock::now();
        set.Session();
        login += MillisecondsSince(start);
    }
    std::printf("creating one account set: %8.1f ms (goal < 3000 ms)\n", creation / rounds);
    std::printf("fixture copy for a test:  %8.1f ms (goal < 50 ms)\n", copy / (rounds * 4));
    // The server checks the sa password's Argon2id hash at every login.
    std::printf("first session of a test:  %8.1f ms\n", login / (rounds * 4));
    return 0;
}
