// Round-trip cost of a small request over loopback, plain and over TLS, beside the machine's
// own ping-pong of the same bytes over the same kind of link (two threads, one socket each,
// nothing but the system's calls) and the same call made in-process; and the time a select of
// 10,000 rows of 20 columns takes from the provider's answer into a client data set, both
// ways. The ping-pong and the round trip run in turns, block by block, so that both see the
// machine as busy as it is at that moment; the protocol's share is each pair's difference.
// Prints medians with their spread (lowest and highest pair); it is a record, not a test.

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/data/clientdataset.h"
#include "platform/multitier/remotedatamodule.h"
#include "platform/multitier/socketconnection.h"
#include "platform/multitier/socketserver.h"
#include "platform/multitier/tlscontext.h"
#include "platform/multitier/tools/pingpong.h"

namespace {

using multitier::TPingPong;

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

// Plain system calls for the plain floor: TSocket's own reads and writes are part of what is
// measured against it.
class TRawPingPong {
public:
    TRawPingPong(std::size_t request, std::size_t answer)
        : request_(request, 'q'), answer_(answer, 'a') {
        multitier::TSocket listener = multitier::TSocket::Listen("127.0.0.1", 0);
        const std::uint16_t port = listener.LocalPort();
        client_ = multitier::TSocket::Connect("127.0.0.1", port);
        peer_ = listener.Accept();
        echo_ = std::thread([this] {
            std::string in(request_.size(), '\0');
            while (Receive(peer_.Handle(), in)) Send(peer_.Handle(), answer_);
        });
    }
    ~TRawPingPong() {
        client_.Shutdown();
        echo_.join();
    }
    void Once() {
        Send(client_.Handle(), request_);
        std::string in(answer_.size(), '\0');
        Receive(client_.Handle(), in);
    }

private:
    static void Send(int fd, const std::string& bytes) {
        for (std::size_t done = 0; done < bytes.size();) {
            ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return;
            done += static_cast<std::size_t>(n);
        }
    }
    static bool Receive(int fd, std::string& into) {
        for (std::size_t done = 0; done < into.size();) {
            ssize_t n = recv(fd, into.data() + done, into.size() - done, 0);
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    std::string request_, answer_;
    multitier::TSocket client_, peer_;
    std::thread echo_;
};

struct TSpread {
    double Median, Low, High;
};

TSpread SpreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}

void PrintLine(const char* what, const TSpread& s) {
    std::printf("  %-22s %9.1f us  (%.1f to %.1f)\n", what, s.Median, s.Low, s.High);
}

// The paired blocks of the ping-pong and the round trip, and their differences.
template <class Floor, class Call>
void ComparePaired(const char* link, Floor floor, Call call) {
    constexpr int Pairs = 15;
    constexpr int CallsPerBlock = 1500;
    std::vector<double> floors, trips, overheads;
    for (int i = 0; i < 300; ++i) floor(), call();  // warm up
    for (int pair = 0; pair < Pairs; ++pair) {
        const double f = MicrosPerCall(CallsPerBlock, [&](int) { floor(); });
        const double t = MicrosPerCall(CallsPerBlock, [&](int) { call(); });
        floors.push_back(f);
        trips.push_back(t);
        overheads.push_back(t - f);
    }
    std::printf("data request over %s, %d pairs of %d calls (median, lowest to highest)\n", link,
                Pairs, CallsPerBlock);
    PrintLine("machine's ping-pong", SpreadOf(floors));
    PrintLine("round trip", SpreadOf(trips));
    PrintLine("protocol's overhead", SpreadOf(overheads));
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

    // The frames of the echo request and its answer, for a ping-pong of the same sizes.
    const std::size_t requestBytes =
        multitier::EncodeMessage(
            {multitier::MessageKind::DataRequest, 1,
             multitier::EncodePayload(multitier::DataRequestRequest{"ProviderEcho", request})},
            multitier::DefaultMaxMessageSize)
            .size();
    const std::size_t answerBytes =
        multitier::EncodeMessage({multitier::MessageKind::Result, 1,
                                  multitier::EncodePayload(multitier::DataRequestResult{request})},
                                 multitier::DefaultMaxMessageSize)
            .size();

    multitier::TRemoteDataModuleRegistry registry;
    registry.RegisterRemoteDataModule("Bench.Echo",
                                      [] { return std::make_unique<TBenchModule>(); });
    double selectOverTcp = 0;
    std::printf("data request in-process %.3f us per call\n", inProcess);
    {
        multitier::TSocketServer server(registry);
        server.Open();
        multitier::TSocketConnection connection;
        connection.SetAddress("127.0.0.1");
        connection.SetPort(server.Port());
        connection.SetServerName("Bench.Echo");
        connection.Open();
        auto& remote = connection.AppServer();
        TRawPingPong floor(requestBytes, answerBytes);
        ComparePaired(
            "plain loopback TCP", [&] { floor.Once(); },
            [&] { remote.AS_DataRequest("ProviderEcho", request); });
        selectOverTcp = MillisPerSelect(connection);
        connection.Close();
        server.Close();
    }
    {
        const std::string key = "bench link key of the round trip";
        auto serverKey = multitier::TTlsContext::PresharedKey(true, key);
        auto clientKey = multitier::TTlsContext::PresharedKey(false, key);
        multitier::TSocketServer server(registry);
        server.SetTls(serverKey);
        server.Open();
        multitier::TSocketConnection connection;
        connection.SetAddress("127.0.0.1");
        connection.SetPort(server.Port());
        connection.SetServerName("Bench.Echo");
        connection.SetTls(clientKey);
        connection.Open();
        auto& remote = connection.AppServer();
        TPingPong floor(requestBytes, answerBytes, serverKey, clientKey);
        ComparePaired(
            "TLS 1.3 over loopback", [&] { floor.Once(); },
            [&] { remote.AS_DataRequest("ProviderEcho", request); });
        connection.Close();
        server.Close();
    }

    std::printf("select pass-through into a client data set, %d rows x %d columns\n", SelectRows,
                SelectColumns);
    std::printf("  in-process      %10.3f ms\n", selectInProcess);
    std::printf("  loopback TCP    %10.3f ms (goal under 150 ms)\n", selectOverTcp);
    std::printf("  ratio           %10.1f x\n", selectOverTcp / selectInProcess);
    return 0;
}
