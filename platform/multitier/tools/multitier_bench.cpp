// Round-trip cost of a small request over loopback against the same call made in-process.
// Prints the time per request of each and their ratio; it is a record, not a test.

#include <chrono>
#include <cstdio>
#include <memory>

#include "platform/multitier/remotedatamodule.h"
#include "platform/multitier/socketconnection.h"
#include "platform/multitier/socketserver.h"

namespace {

class TEchoProvider : public multitier::TCustomProvider {
public:
    data::Variant DataRequest(const data::Variant& input) override { return input; }
};

class TBenchModule : public multitier::TRemoteDataModule {
public:
    TBenchModule() { RegisterProvider("ProviderEcho", echo_); }

private:
    TEchoProvider echo_;
};

template <class F>
double MicrosPerCall(int calls, F call) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) call(i);
    std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / calls;
}

}  // namespace

int main() {
    constexpr int Calls = 20000;
    const data::Variant request("select * from FA_KP where gddm = '0001'");

    TBenchModule local;
    double inProcess =
        MicrosPerCall(Calls, [&](int) { local.AS_DataRequest("ProviderEcho", request); });

    multitier::TRemoteDataModuleRegistry registry;
    registry.RegisterRemoteDataModule("Bench.Echo",
                                      [] { return std::make_unique<TBenchModule>(); });
    multitier::TSocketServer server(registry);
    server.Open();
    multitier::TSocketConnection connection;
    connection.SetAddress("127.0.0.1");
    connection.SetPort(server.Port());
    connection.SetServerName("Bench.Echo");
    connection.Open();
    auto& remote = connection.AppServer();
    for (int i = 0; i < 1000; ++i) remote.AS_DataRequest("ProviderEcho", request);  // warm up
    double overTcp =
        MicrosPerCall(Calls, [&](int) { remote.AS_DataRequest("ProviderEcho", request); });
    connection.Close();
    server.Close();

    std::printf("data request, %d calls\n", Calls);
    std::printf("  in-process      %10.3f us per call\n", inProcess);
    std::printf("  loopback TCP    %10.3f us per call\n", overTcp);
    std::printf("  overhead        %10.3f us per call (goal under 200 us)\n", overTcp - inProcess);
    std::printf("  ratio           %10.1f x\n", overTcp / inProcess);
    return 0;
}
