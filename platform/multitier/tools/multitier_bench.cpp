// Round-trip cost of a small request over loopback against the same call made in-process, and
// the time a select of 10,000 rows of 20 columns takes from the provider's answer into a
// client data set, both ways. Prints the times of each and their ratio; it is a record, not a
// test.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/data/clientdataset.h"
#include "platform/multitier/remotedatamodule.h"
#include "platform/multitier/socketconnection.h"
#include "platform/multitier/socketserver.h"

namespace {

class TEchoProvider : public multitier::TCustomProvider {
public:
    data::Variant DataRequest(const data::Variant& input) override { return input; }
};

constexpr int SelectRows = 10000;
constexpr int SelectColumns = 20;

// The answer of a select pass-through over a card table: codes, names, amounts and counts.
data::DataPacket CardRows() {
    data::DataPacket packet;
    packet.TableName = "FA_KP";
    for (int c = 0; c < SelectColumns; ++c) {
        data::PacketField field;
        field.Name = "col" + std::to_string(c);
        switch (c % 4) {
            case 0:
                field.DataType = data::ftString;
                field.Size = 20;
                break;
            case 1:
                field.DataType = data::ftInteger;
                break;
            case 2:
                field.DataType = data::ftFloat;
                break;
            default:
                field.DataType = data::ftCurrency;
                break;
        }
        packet.Fields.push_back(field);
    }
    for (int r = 0; r < SelectRows; ++r) {
        data::PacketRow row;
        for (int c = 0; c < SelectColumns; ++c) {
            switch (c % 4) {
                case 0:
                    row.Values.emplace_back("卡片" + std::to_string(r * 31 + c));
                    break;
                case 1:
                    row.Values.emplace_back(r + c);
                    break;
                case 2:
                    row.Values.emplace_back(r * 1.25 + c);
                    break;
                default:
                    row.Values.emplace_back(base::Currency::FromRaw(r * 10000LL + c));
                    break;
            }
        }
        packet.Rows.push_back(std::move(row));
    }
    return packet;
}

class TSelectProvider : public multitier::TCustomProvider {
public:
    data::Variant DataRequest(const data::Variant&) override {
        return data::PacketToVariant(rows_);
    }

private:
    data::DataPacket rows_ = CardRows();
};

class TBenchModule : public multitier::TRemoteDataModule {
public:
    TBenchModule() {
        RegisterProvider("ProviderEcho", echo_);
        RegisterProvider("ProviderSelect", select_);
    }

private:
    TEchoProvider echo_;
    TSelectProvider select_;
};

// The time of the select into a client data set, the best of a few runs.
double MillisPerSelect(data::TCustomRemoteServer& server) {
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
        data::TClientDataSet cds;
        cds.SetRemoteServer(&server);
        cds.SetProviderName("ProviderSelect");
        auto start = std::chrono::steady_clock::now();
        cds.SetData(cds.DataRequest("select * from FA_KP"));
        std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
        if (cds.RecordCount() != SelectRows) std::fprintf(stderr, "wrong row count\n");
        best = std::min(best, spent.count());
    }
    return best;
}

// The module of this process as a client data set's server.
class TLocalServer : public data::TCustomRemoteServer {
public:
    data::IAppServer& GetAppServer() override { return module_; }

private:
    TBenchModule module_;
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

    TLocalServer localServer;
    data::IAppServer& local = localServer.GetAppServer();
    double inProcess =
        MicrosPerCall(Calls, [&](int) { local.AS_DataRequest("ProviderEcho", request); });
    const double selectInProcess = MillisPerSelect(localServer);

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
    const double selectOverTcp = MillisPerSelect(connection);
    connection.Close();
    server.Close();

    std::printf("data request, %d calls\n", Calls);
    std::printf("  in-process      %10.3f us per call\n", inProcess);
    std::printf("  loopback TCP    %10.3f us per call\n", overTcp);
    std::printf("  overhead        %10.3f us per call (goal under 200 us)\n", overTcp - inProcess);
    std::printf("  ratio           %10.1f x\n", overTcp / inProcess);
    std::printf("  round trip goal under 300 us over loopback\n");
    std::printf("select pass-through into a client data set, %d rows x %d columns\n", SelectRows,
                SelectColumns);
    std::printf("  in-process      %10.3f ms\n", selectInProcess);
    std::printf("  loopback TCP    %10.3f ms (goal under 150 ms)\n", selectOverTcp);
    std::printf("  ratio           %10.1f x\n", selectOverTcp / selectInProcess);
    return 0;
}
