// The structure and statistics reports over 10,000 and 100,000 cards in 200 departments and 4
// categories (or the sizes given as arguments: 1,000,000 is the large company's row), each
// size in a process of its own, the application server in it on a loopback port over TLS with
// the server's certificate, as the client reaches it with its own default settings: each
// report's load from its OK to the filled grid, beside its floor, and, in turn with it, the
// load of its rows without the window. The floor is the client's requests as the machine's own
// TLS ping-pong, the bytes it wrote and read at the machine's TLS stream rate, and the client's
// own work (the processor time of the client's thread, which the requests are made on and wait
// in). Prints the paired medians against the goal of 3 s and the process's peak memory; it is a
// record, not a test. Arguments that are not numbers name the loads to time.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "acctserver/listenersetup.h"
#include "assetdesk/monthend/procedurechannel.h"
#include "assetdesk/session/sessioncards.h"
#include "assetdesk/reports/forms/formgdzcbmgcylb.h"
#include "assetdesk/reports/forms/formgdzcjzgcfxb.h"
#include "assetdesk/reports/forms/formgdzclbgcylb.h"
#include "assetdesk/reports/forms/formgdzclbhzb.h"
#include "assetdesk/reports/forms/formgdzcljpjb.h"
#include "assetdesk/reports/forms/formlbtjb_y.h"
#include "assetdesk/reports/rows/yearlystatistics.h"
#include "assetdesk/reports/forms/formgdzcsybmgcylb.h"
#include "assetdesk/reports/forms/formgdzcsyzkylb.h"
#include "assetdesk/reports/forms/formgdzczjtimetjb.h"
#include "assetdesk/reports/forms/formgdzczjwctjb.h"
#include "assetdesk/reports/rows/categorystructure.h"
#include "assetdesk/reports/rows/cumulativeaverage.h"
#include "assetdesk/reports/rows/departmentstructure.h"
#include "assetdesk/reports/rows/depreciationtime.h"
#include "assetdesk/reports/rows/structurerows.h"
#include "assetdesk/reports/rows/usagestatelist.h"
#include "assetdesk/reports/rows/valuestructure.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/session.h"
#include "assetdesk/tools/benchsupport.h"
#include "assetdesk/tools/statisticsbench.h"
#include "assetdeskfixture.h"
#include "common/controls/thdbgrid.h"
#include "common/controls/thstringgrid.h"
#include "platform/multitier/tlscontext.h"
#include "platform/multitier/tools/benchfloor.h"
#include "platform/vcl/forms.h"

namespace {

// Odd, so that Median's middle element is a true median: index 2 of 5 sorted times.
constexpr int Runs = 5;
// Names given on the command line. main fills it, Paired matches loads against it and EachSize
// passes it on to the child processes; empty means no load is skipped.
std::vector<std::string> Chosen;
// The measured cost of the TLS link. TimeReports sets it before the first Paired, because
// FloorSince computes with it.
multitier::TLinkFloor Link;

// What the calling thread has done so far: its writes (one a request, as the link writes each
// message at once), the bytes it wrote and read, and its processor time in seconds.
struct TThreadWork {
    // Running totals, so one reading means little alone; FloorSince works on the difference of
    // two.
    double writes = 0, bytes = 0, seconds = 0;

    // Reads the calling thread's own counters, so work done on other threads of the process stays
    // out. If the io file cannot be opened the loop does not run, and writes and bytes stay 0.
    static TThreadWork Now() {
        TThreadWork work;
        std::ifstream io("/proc/thread-self/io");
        std::string name;
        double value;
        // The file is pairs of a name and a number. rchar and wchar add up, so 1000 read and 500
        // written give 1500 bytes; syscw is the count of write calls.
        while (io >> name >> value) {
            if (name == "rchar:" || name == "wchar:") work.bytes += value;
            if (name == "syscw:") work.writes = value;
        }
        timespec cpu{};
        // This clock stands still while the thread waits for an answer, so the wait is not counted
        // a second time beside the link's cost.
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
        work.seconds = static_cast<double>(cpu.tv_sec) + cpu.tv_nsec / 1e9;
        return work;
    }
    // The floor of the work done since `before`, in milliseconds.
    double FloorSince(const TThreadWork& before) const {
        // Link time for the writes and bytes plus processor time, in seconds, then times 1000: 0.3
        // s of link and 0.2 s of processor time give 500 ms.
        return 1000 * (Link.Seconds(static_cast<long>(writes - before.writes), bytes - before.bytes) +
                       seconds - before.seconds);
    }
};

// Sorts a copy, so the caller's times keep their order. `v` must not be empty; an even count would
// give the upper of the two middle values.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The window's load and the rows' load run in turn, five times each: both medians.
bool Paired(const char* what, const std::function<std::string()>& window,
            const std::function<std::string()>& rows, double goalMs = 3000) {
    // A load runs when its name contains one of the chosen texts: "structure list" picks the
    // category, department and using-department lists. A skipped load returns true, so it does not
    // count as over its goal.
    if (!Chosen.empty() && std::none_of(Chosen.begin(), Chosen.end(), [what](const std::string& c) {
            return std::string(what).find(c) != std::string::npos;
        }))
        return true;
    std::vector<double> w, f, r;
    std::string outcome;
    for (int i = 0; i < Runs; ++i) {
        // The counters are read before the clock starts, so opening the io file stays out of the
        // window's time.
        const TThreadWork before = TThreadWork::Now();
        auto start = std::chrono::steady_clock::now();
        outcome = window();
        w.push_back(assetdesk::bench::MillisecondsSince(start));
        f.push_back(TThreadWork::Now().FloorSince(before));
        // Handles messages the window left behind here, so that they fall into neither of the two
        // times.
        vcl::Application->ProcessMessages();
        start = std::chrono::steady_clock::now();
        // Called for its time alone; the count printed is the window's, from the last run.
        rows();
        r.push_back(assetdesk::bench::MillisecondsSince(start));
    }
    const double median = Median(w);
    std::printf(
        "%-34s window %7.1f ms (%.1f-%.1f) floor %6.1f ms  rows alone %7.1f ms  (goal: under %.0f "
        "ms) %s\n",
        what, median, *std::min_element(w.begin(), w.end()), *std::max_element(w.begin(), w.end()),
        Median(f), Median(r), goalMs, outcome.c_str());
    // Shows the line at once even when the output goes to a file or pipe, where stdout is
    // otherwise held back in its buffer.
    std::fflush(stdout);
    // The window's median alone decides, and must be strictly below the goal; the floor and the
    // rows' time are just printed.
    return median < goalMs;
}

std::string GridRows(common::TTHStringGrid& grid) {
    return std::to_string(grid.RowCount() - 1) + " rows";
}

// Each size in a process of its own, this program again with the one size: its peak memory is
// the size's own. The exit status is the worst of theirs.
int EachSize(char* program, const std::vector<int>& sizes) {
    int worst = 0;
    for (const int cards : sizes) {
        // With one number among its arguments, the child's main goes to TimeReports and does not
        // start children again. The chosen names follow, so that it times the same loads.
        std::vector<std::string> args{program, std::to_string(cards)};
        args.insert(args.end(), Chosen.begin(), Chosen.end());
        std::vector<char*> argv;
        // execv wants char pointers ending in a null one. They point into `args`, which is
        // complete by now and must not change until the call.
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        // The parent's buffered lines go out first, so that they stand ahead of the child's
        // output.
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0) {
            execv("/proc/self/exe", argv.data());
            // Reached if execv fails. _exit leaves at once without running the exit handlers the
            // child inherited, and 127 reaches the parent as a failure.
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // A child ended by a signal has no exit status and counts as 128, above the 127 of a
        // failed execv.
        worst = std::max(worst, WIFEXITED(status) ? WEXITSTATUS(status) : 128);
    }
    return worst;
}

int TimeReports(int cards);

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Digits alone make a size: "50000" is one, while "-5" and "averages" are names. A size of
        // 0 is raised to 1.
        if (!arg.empty() && arg.find_first_not_of("0123456789") == std::string::npos)
            sizes.push_back(std::max(1, std::atoi(argv[i])));
        else
            Chosen.push_back(arg);
    }
    if (sizes.empty()) sizes = {10000, 100000};
    return sizes.size() == 1 ? TimeReports(sizes.front()) : EachSize(argv[0], sizes);
}

namespace {

// Sets up server, data and client, then runs the loads. Returns 1 if the login failed, otherwise
// 0: a missed goal changes the closing line, not the exit status.
int TimeReports(int cards) {
    using namespace assetdesk;
    const auto setupStart = std::chrono::steady_clock::now();
    vcl::Application->Initialize();
    // The locals are destroyed in reverse order, so the client goes first, then the dialogs, the
    // server and last this folder.
    testsupport::TempFolder folder;
    assetdesk::testing::AssetDeskServer server(assetdesk::testing::ServerLink::Certificate);
    bench::FillBenchCards(server, cards);
    // Two first-level departments above the 200, for the averages by department.
    server.Sql(
        "insert into PUBBMXX (bmdm, gsdm, bmmc, syzt) values ('10', ' ', '一部', '1')\n"
        "insert into PUBBMXX (bmdm, gsdm, bmmc, syzt) values ('11', ' ', '二部', '1')");
    testsupport::ScriptedDialogs dialogs;
    auto app = bench::StartAsAdmin(dialogs, true);
    if (!app) return 1;
    vcl::TCustomForm* main = vcl::Application->MainForm();
    // Measured with the server's certificate file and the client's own settings, before any floor
    // is worked out.
    Link = multitier::MeasureLinkFloor(
        multitier::TTlsContext::Server(acctserver::ServerCertificateFile()),
        multitier::TTlsContext::Client());
    std::printf(
        "%d cards, set up in %.0f s; the link's round trip %.1f us, %.2f ns a byte\n", cards,
        std::chrono::duration<double>(std::chrono::steady_clock::now() - setupStart).count(),
        Link.RoundTrip * 1e6, Link.Byte * 1e9);
    std::fflush(stdout);
    auto procedures = [] {
        return TProviderProcedures(TDataModuleConnect::Instance().Connection());
    };
    // The local `cards` hides the function's parameter of that name; it must live until the list
    // has been loaded from its database.
    auto list = [](const std::string& sql) {
        TSessionCards cards;
        return LoadCodeList(cards.Database(), sql);
    };
    // A reference into the session, so the session must stay in place while the closures use it.
    const std::string& rule = Session().FszCategoryCodeRule;
    bool ok = true;
    // `&=` still calls Paired when ok is already false, so one slow report does not stop the rest.
    ok &= Paired(
        "category summary statistics",
        [&] {
            auto* form = new TFormGdzcLbHZb(main);
            form->ShowPeriod("2001", "03");
            const std::string rows = GridRows(*form->StringGrid);
            vcl::Free(form);
            return rows;
        },
        [&] {
            auto p = procedures();
            return std::to_string(
                LoadCategorySummaryRows(p, " ", "200103", list(CategoryListSql(" ", 2)), {})
                    .Count());
        });
    ok &= Paired(
        "category structure list",
        [&] {
            auto* form = new TFormGdzcLbgcYlb(main);
            form->ShowChoice("", "2001", "03");
            const std::string rows = GridRows(*form->StringGrid);
            vcl::Free(form);
            return rows;
        },
        [&] {
            auto p = procedures();
            return std::to_string(LoadCategoryStructureRows(p, {" ",
                                                                "200103",
                                                                rule,
                                                                list(CategoryListSql(" ")),
                                                                list(DepartmentListSql(" ")),
                                                                {},
                                                                true})
                                      .Count());
        });
    for (bool usingDepartment : {false, true})
        ok &= Paired(
            usingDepartment ? "using-department structure list" : "department structure list",
            [&] {
                // The using-department window derives from the department one, so one pointer type
                // serves both passes and the steps after the constructor are shared.
                TFormGdzcBmgcYlb* form =
                    usingDepartment ? new TFormGdzcSYBmgcYlb(main) : new TFormGdzcBmgcYlb(main);
                form->ShowChoice("", "2001", "03");
                const std::string rows = GridRows(*form->StringGrid);
                vcl::Free(form);
                return rows;
            },
            [&] {
                auto p = procedures();
                return std::to_string(LoadDepartmentStructureRows(p, {" ",
                                                                      "200103",
                                                                      Session().GszDeptCodeRule,
                                                                      list(DepartmentListSql(" ")),
                                                                      list(CategoryListSql(" ")),
                                                                      {},
                                                                      true,
                                                                      usingDepartment})
                                          .Count());
            });
    ok &= Paired(
        "value-structure analysis",
        [&] {
            auto* form = new TFormGdzcJzgcFxb(main);
            form->ShowChoice("", "", "2001", "03");
            const std::string rows = GridRows(*form->StringGrid);
            vcl::Free(form);
            return rows;
        },
        [&] {
            auto p = procedures();
            TSessionCards cards;
            return std::to_string(
                LoadValueStructureRows(p, cards.Database(), {" ", "200103", rule, "", "", true})
                    .Count());
        });
    ok &= Paired(
        "usage-state list",
        [&] {
            auto* form = new TFormGdzcSyzkYlb(main);
            form->ShowPeriod("2001", "03");
            const std::string rows = GridRows(*form->StringGrid);
            vcl::Free(form);
            return rows;
        },
        [&] {
            auto p = procedures();
            return std::to_string(
                LoadUsageStateListRows(p, " ", "200103", list(UsageStateListSql(" "))).Count());
        });
    // The first pass averages by department, the second by category; the code rule given to the
    // loader has to change with it.
    for (bool byCategory : {false, true})
        ok &= Paired(
            byCategory ? "cumulative averages by category" : "cumulative averages by department",
            [&] {
                auto* form = new TFormGDZCLJPJB(main);
                form->ShowChoice(byCategory, 2001, 3, 3);
                const std::string rows = GridRows(*form->StringGrid);
                vcl::Free(form);
                return rows;
            },
            [&] {
                auto p = procedures();
                TSessionCards cards;
                return std::to_string(
                    LoadCumulativeAverageRows(
                        p, cards.Database(),
                        {" ", byCategory, byCategory ? rule : Session().GszDeptCodeRule, "2001", 3,
                         3})
                        .Count());
            });
    ok &= Paired(
        "depreciation time statistics",
        [&] {
            auto* form = new TFormGdzcZJTimeTJB(main);
            form->FormShow();
            const std::string rows = std::to_string(form->Rows.RecordCount()) + " rows";
            vcl::Free(form);
            return rows;
        },
        [&] {
            TSessionCards cards;
            return std::to_string(
                cards.Database().Select(DepreciationTimeListSql(" ", {})).rows.size());
        });
    ok &= Paired(
        "fully-depreciated assets",
        [&] {
            auto* form = new TFormGdzcZJWCTJB(main);
            form->FormShow();
            const std::string rows = std::to_string(form->Rows.RecordCount()) + " rows";
            vcl::Free(form);
            return rows;
        },
        [&] {
            TSessionCards cards;
            return std::to_string(
                cards.Database().Select(FullyDepreciatedSql(" ", true, "200103")).rows.size());
        });
    // This report is held to 10,000 ms instead of the default 3000.
    ok &= Paired(
        "yearly category statistics",
        [&] {
            auto* form = new TFormLBTJB_Y(main);
            form->SpinEditYear->SetText("2001");
            form->RefreshClick();
            const std::string rows = GridRows(*form->StringGrid);
            vcl::Free(form);
            return rows;
        },
        [&] {
            auto p = procedures();
            TSessionCards cards;
            // Without a period the closure ends here with a text. It is spelled as a std::string
            // because the returns of a lambda must agree in type.
            const auto period = ChooseYearlyPeriod("2001", Session().FszStartDate, Session().GszBusinessDate).period;
            if (!period) return std::string("no period");
            const TYearlyStatistics data =
                TYearlyStatistics::Load(cards.Database(), p, {" ", "2001", *period, false, false});
            return std::to_string(data.Rows(list(CategoryListSql(" ", 2)), true).Count());
        },
        10000);
    // Writes off a hundredth of the cards, so it must follow the loads above, which are timed over
    // the data as first filled.
    bench::FillStatisticsData(server, cards);
    // Wrapped in a lambda, since TPaired takes three arguments and a default argument such as
    // goalMs does not carry over into std::function; these reports are thus held to 3000 ms.
    ok &= bench::TimeStatisticsReports(
        [](const char* what, const std::function<std::string()>& window,
           const std::function<std::string()>& rows) { return Paired(what, window, rows); },
        main);
    std::printf(ok ? "every load under its goal\n" : "a load over its goal\n");
    std::printf("peak memory of client and server (one process): %.0f MB\n",
                multitier::PeakMegabytes());
    return 0;
}

}  // namespace
