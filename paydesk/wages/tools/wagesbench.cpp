// Times the wage calculation of one pay run through the application server, a child program
// on a free loopback port reached over TLS with the server's default settings, as the payroll
// client reaches it: the opening of the run in the editor's data set, and the calculation of
// its 60 items (formulas, tax, second pass, rounding, every step applied), three rounds each,
// and the formulas alone on plain rows. The sizes are the arguments (10,000 and 100,000
// employees unless given; 1,000,000 is the large company's row), --rounds=N sets the rounds
// (one is enough for the million), and --packet-records=N opens the rows N at a time, every
// packet fetched before the calculation, where the whole run in one answer is over the link's
// message limit. Beside each median its floor:
// the requests as the machine's own TLS ping-pong, the bytes of the statements and packets at
// the machine's TLS stream rate, and the client's own time outside the requests. Prints the
// peak memory of the client and of the server apart. A record, not a test.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include <stdlib.h>
#include <sys/types.h>

#include "acctserver/listenersetup.h"
#include "acctserver/rmgzserver5.h"
#include "acctserver/tests/serverchild.h"
#include "paydesk/wages/payruncalculation.h"
#include "paydesk/wages/wagecalculation.h"
#include "paydesk/wages/wagedataset.h"
#include "paydesk/wages/wagedatareader.h"
#include "platform/multitier/socket.h"
#include "platform/multitier/socketconnection.h"
#include "platform/multitier/tlscontext.h"
#include "platform/multitier/tools/benchfloor.h"
#include "testsupport/childprocess.h"
#include "wagefixture.h"

namespace paydesk::wages {
namespace {

constexpr int AddedItems = 40;
int Rounds = 3;
int PacketRecords = -1;
std::vector<int> Sizes = {10000, 100000};

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::size_t VariantBytes(const data::Variant& value) {
    return value.IsNull() ? 0 : value.AsString().size();
}

// The module's interface as the client calls it, counting the requests, the bytes of the
// statements and packets each way, and the time spent waiting for the answers.
class TCountingAppServer : public data::IAppServer {
public:
    explicit TCountingAppServer(data::IAppServer& server) : server_(server) {}

    void Clear() { Requests = 0, Bytes = 0, Waited = 0; }

    long Requests = 0;
    double Bytes = 0, Waited = 0;

    // One request, its wait added to Waited when it returns or raises.
    template <class Call>
    auto Counted(Call call) {
        ++Requests;
        const auto start = Clock::now();
        struct Note {
            double& waited;
            Clock::time_point start;
            ~Note() { waited += Seconds(start); }
        } note{Waited, start};
        return call();
    }

    std::vector<data::TUpdateError> AS_ApplyUpdates(const std::string& provider,
                                                    const data::DataPacket& delta, int maxErrors,
                                                    int& errorCount,
                                                    data::Variant& ownerData) override {
        Bytes += static_cast<double>(data::EncodedPacketSize(delta));
        return Counted([&] {
            return server_.AS_ApplyUpdates(provider, delta, maxErrors, errorCount, ownerData);
        });
    }
    data::DataPacket AS_GetRecords(const std::string& provider, int count, int& recordsOut,
                                   int options, const std::string& commandText,
                                   data::TParams& params, data::Variant& ownerData) override {
        Bytes += static_cast<double>(commandText.size());
        data::DataPacket rows = Counted([&] {
            return server_.AS_GetRecords(provider, count, recordsOut, options, commandText,
                                         params, ownerData);
        });
        Bytes += static_cast<double>(data::EncodedPacketSize(rows));
        return rows;
    }
    data::Variant AS_DataRequest(const std::string& provider, const data::Variant& input) override {
        Bytes += static_cast<double>(VariantBytes(input));
        data::Variant answer = Counted([&] { return server_.AS_DataRequest(provider, input); });
        Bytes += static_cast<double>(VariantBytes(answer));
        return answer;
    }
    std::vector<std::string> AS_GetProviderNames() override {
        return Counted([&] { return server_.AS_GetProviderNames(); });
    }
    data::TParams AS_GetParams(const std::string& provider, data::Variant& ownerData) override {
        return Counted([&] { return server_.AS_GetParams(provider, ownerData); });
    }
    data::DataPacket AS_RowRequest(const std::string& provider, const data::DataPacket& row,
                                   int requestType, data::Variant& ownerData) override {
        Bytes += static_cast<double>(data::EncodedPacketSize(row));
        return Counted([&] { return server_.AS_RowRequest(provider, row, requestType, ownerData); });
    }
    void AS_Execute(const std::string& provider, const std::string& commandText,
                    data::TParams& params, data::Variant& ownerData) override {
        Bytes += static_cast<double>(commandText.size());
        Counted([&] {
            server_.AS_Execute(provider, commandText, params, ownerData);
            return 0;
        });
    }

private:
    data::IAppServer& server_;
};

class TCountingServer : public data::TCustomRemoteServer {
public:
    explicit TCountingServer(data::TCustomRemoteServer& server) : counting_(server.GetAppServer()) {}
    data::IAppServer& GetAppServer() override { return counting_; }
    TCountingAppServer& Counting() { return counting_; }

private:
    TCountingAppServer counting_;
};

class WagesBench : public testing::WageSetTest {
protected:
    void PrepareItems() {
        std::string sql;
        // Twenty preset items and forty added ones: 60 items with formulas.
        const char* preset[] = {"gwgz", "glgz", "flf",  "fsbt", "jb",   "sjkk", "bjkk",
                                "gwjt", "xlf",  "jbf",  "shbz", "yfhj", "kkhj", "sfhj"};
        int position = 1;
        for (const char* column : preset) {
            std::string n = std::to_string(position++);
            sql += "UPDATE GZ_Ysgzx SET jssx = " + n +
                   ", gs = 'if([基本工资]>1500,[基本工资]*0.1,[奖金]*0.2)+" + n +
                   "' WHERE FieldName = '" + column + "'\n";
        }
        sql += "UPDATE GZ_Ysgzx SET gs = '[基本工资]+[奖金]+[岗位工资]', jssx = 50 "
               "WHERE FieldName = 'yfhj'\n"
               "UPDATE GZ_Ysgzx SET gs = '[应发合计]-[个人所得税]', jssx = 70 "
               "WHERE FieldName = 'sfhj'\n"
               "UPDATE GZ_Month SET ksbz = '1', klbz = '1', klsz = 'J' WHERE lbdm = '01'\n";
        Ok(sql);
        sql.clear();
        for (int k = 1; k <= AddedItems + 6; ++k) {
            std::string column = "x" + std::to_string(k);
            sql += "ALTER TABLE GZ_Gz ADD " + column + " numeric(12,2) NOT NULL DEFAULT 0\n";
            sql += "INSERT INTO GZ_Ysgzx (gsdm, lbdm, lbmc, gzdm, name, FieldName, FieldType, "
                   "FieldDec, gs, jssx) VALUES (' ', '01', '普通工资类别', " +
                   std::to_string(100 + k) + ", '项" + std::to_string(k) + "', '" + column +
                   "', 'N', 2, 'if(([部门]=''一部'')and([工龄]>5),[基本工资]*0.0" +
                   std::to_string(k % 9 + 1) + ",round([奖金]/3));[项" + std::to_string(k) +
                   "]+1', " + std::to_string(k <= AddedItems ? 15 + k : 0) + ")\n";
        }
        Ok(sql);
    }

    // The category's employees and their rows of the first run, `count` of them.
    void FillEmployees(int count) {
        Ok("DELETE FROM GZ_Zyxx\nDELETE FROM GZ_Gz");
        std::string sql;
        for (int i = 1; i <= count; ++i) {
            std::string zydm = std::to_string(100000 + i);
            sql += "INSERT INTO GZ_Zyxx (gsdm, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, zjm, gl) "
                   "VALUES ('', '01', '普通', '01', '一部', '01', '工人', '" + zydm + "', '职员', 'Z', " +
                   std::to_string(i % 30) + ")\n";
            sql += "INSERT INTO GZ_Gz (gsdm, ffnd, lbdm, lbmc, bmdm, bmmc, lxdm, lxmc, zydm, zyxm, "
                   "ffDate, ffcs, jbgz, jj) VALUES ('', '2001', '01', '普通', '01', '一部', '01', "
                   "'工人', '" + zydm + "', '职员', '20010101', 1, " + std::to_string(1000 + i % 900) +
                   ", " + std::to_string(100 + i % 300) + ")\n";
            if (i % 500 == 0) {
                Ok(sql);
                sql.clear();
            }
        }
        if (!sql.empty()) Ok(sql);
    }
};

// The most memory a process has held (VmHWM of its status), in MB.
double PeakOf(pid_t pid) { return multitier::PeakMegabytes("/proc/" + std::to_string(pid) + "/status"); }

TEST_F(WagesBench, PayRunThroughTheServer) {
    PrepareItems();
    for (const int employees : Sizes) {
        auto start = Clock::now();
        FillEmployees(employees);
        std::printf("%d employees made in %.1f s\n", employees, Seconds(start));
        std::uint16_t port = 0;
        // The server program on a free loopback port with its default settings.
        auto server = acctserver::StartServerChild(ACCTSERVER_PROGRAM, modules_.DataFolder(), port);
        ASSERT_TRUE(server) << "the server program did not come up";
        multitier::TSocketConnection remote;
        remote.SetAddress("127.0.0.1");
        remote.SetPort(port);
        remote.SetServerName(acctserver::RMGZServer5ProgId);
        const auto clientTls = multitier::TTlsContext::Client();
        remote.SetTls(clientTls);
        remote.OnConfirmCertificate = [](const std::string&, const std::string&) { return true; };
        auto& module = remote.AppServer();
        ASSERT_TRUE(
            module.CallMethod("NewLogin", {"", testsupport::TempAccountSet::Database, "", ""})
                .AsBoolean());
        ASSERT_TRUE(module.CallMethod("CheckOperator", {"系统管理员",
                                                        testsupport::TempAccountSet::AdminPassword})
                        .AsBoolean());
        const auto serverTls =
            multitier::TTlsContext::Server(acctserver::ServerCertificateFile());
        TCountingServer counted(remote);
        TCountingAppServer& counting = counted.Counting();
        TProviderPayrollDatabase db(counted);

        TPayRunSettings settings;
        settings.session = {" ", "01", "2001", 1, "20010115", "2001", 36900};
        settings.runsToTax = {1};
        TServerWageLookups lookups(db, settings.session);
        TWageCalcInput input;
        input.session = settings.session;
        input.items = LoadWageItems(db, " ", "01");
        input.visibleItems = input.items;
        input.employees = LoadEmployeeRecords(db, " ", "01");
        // What the bench's own engine freed after making the rows goes back to the system.
        multitier::ResetPeak();
        // The bench's own engine, which made the rows, and the items and employees read for
        // the formulas alone: held before the first opening, apart from the client's own peak.
        const double held = multitier::HeldMegabytes();

        std::vector<double> opens, openFloors, runs, runFloors;
        long requests = 0;
        double bytes = 0, formulas = 0;
        std::size_t errors = 0;
        std::string applyError;
        bool whole = true;
        for (int round = 0; round < Rounds; ++round) {
            // A later round calculates new bonuses, so that it changes every row as the
            // first one does.
            if (round > 0) db.Execute("UPDATE GZ_Gz SET jj = jj + 1 WHERE lbdm = '01'");
            counting.Clear();
            start = Clock::now();
            data::TClientDataSet rows;
            rows.SetRemoteServer(&counted);
            rows.SetProviderName("DataSetProviderGZBJ");
            rows.SetCommandText("select * from GZ_GZ where gsdm = '' and lbdm = '01' and "
                                "ffnd = '2001' and ffcs = 1 order by gsdm, bmdm, zydm, ffcs");
            rows.SetPacketRecords(PacketRecords);
            rows.Open();
            while (rows.GetNextPacket() > 0) {
            }
            const double open = Seconds(start);
            whole = whole && rows.RecordCount() == employees;
            const multitier::TLinkFloor link = multitier::MeasureLinkFloor(serverTls, clientTls);
            opens.push_back(open);
            openFloors.push_back(link.Seconds(counting.Requests, counting.Bytes) +
                                 (open - counting.Waited));
            if (round == 0) {
                TWageRows plain = ReadWageRows(rows);
                start = Clock::now();
                errors = CalculateWages(plain, input, lookups).size();
                formulas = Seconds(start);
            }
            counting.Clear();
            start = Clock::now();
            TPayRunOutcome outcome = TPayRunCalculation(db, lookups, settings).Calculate(rows);
            const double run = Seconds(start);
            applyError = outcome.applyError;
            requests = counting.Requests;
            bytes = counting.Bytes;
            runs.push_back(run);
            runFloors.push_back(link.Seconds(requests, bytes) + (run - counting.Waited));
            std::printf("round %d: opened in %.2f s, calculated in %.2f s\n", round + 1, open, run);
        }
        std::printf("the pay run of %d employees, %zu items, %d rounds (median, lowest to highest):\n",
                    employees, CalculationOrder(input.items).size(), Rounds);
        multitier::PrintMedian("opening the editor's rows over TLS", opens, "s",
                               " (goal: 10,000 under 0.5 s)");
        multitier::PrintMedian("floor: the client's own work and the link", openFloors, "s");
        multitier::PrintMedian("the calculation, every step applied", runs, "s",
                               " (goal: 10,000 under 2 s)");
        multitier::PrintMedian("floor: the client's own work and the link", runFloors, "s");
        std::printf("  (the calculation's %ld requests, %.1f MB of statements and packets)\n",
                    requests, bytes / 1e6);
        std::printf("  the formulas alone, one pass: %.2f s; %zu error lines%s%s\n", formulas,
                    errors, applyError.empty() ? "" : ", apply error ", applyError.c_str());
        const double peak = multitier::PeakMegabytes();
        std::printf("peak memory: the client %.0f MB (%.0f MB above the %.0f MB the bench held "
                    "before the first opening), the server %.0f MB\n",
                    peak, peak - held, held, PeakOf(server->Pid()));
        std::fflush(stdout);
        EXPECT_TRUE(whole) << "the run did not open whole";
        EXPECT_TRUE(applyError.empty()) << applyError;
        remote.Close();
        server->Terminate();
    }
}

}  // namespace
}  // namespace paydesk::wages

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--rounds=", 0) == 0)
            paydesk::wages::Rounds = std::max(1, std::atoi(arg.c_str() + 9));
        else if (arg.rfind("--packet-records=", 0) == 0)
            paydesk::wages::PacketRecords = std::max(1, std::atoi(arg.c_str() + 17));
        else
            sizes.push_back(std::max(1, std::atoi(argv[i])));
    }
    if (!sizes.empty()) paydesk::wages::Sizes = sizes;
    return RUN_ALL_TESTS();
}
