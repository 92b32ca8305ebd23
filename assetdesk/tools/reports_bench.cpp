// The fixed-asset reports over 100,000 cards in 200 departments and 4 categories, over
// loopback: each report's load from its OK to the filled grid, and the forecast of twelve
// months with its report. Prints the times against the goals; it is a record, not a test.
// Arguments, if any, name the loads to time: those whose name contains one of them
// ("reports_bench accrual ledger").

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "assetdesk/closing/monthlink.h"
#include "assetdesk/forecast/depreciationforecast.h"
#include "assetdesk/reports/forms/formbmgdzczjqktjb.h"
#include "assetdesk/reports/forms/formforecastreport.h"
#include "assetdesk/reports/forms/formgdzcflmxz.h"
#include "assetdesk/reports/forms/formgdzcjzjylb.h"
#include "assetdesk/reports/forms/formgdzczjjtmxz.h"
#include "assetdesk/reports/forms/formzjjtmxbtj.h"
#include "assetdesk/reports/forms/formgdzcsyqktjb.h"
#include "assetdesk/reports/forms/formgdzcywmxz.h"
#include "assetdesk/reports/forms/formgdzczz.h"
#include "assetdesk/reports/forms/formzjdjb.h"
#include "assetdesk/reports/rows/depreciationregister.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/session.h"
#include "assetdesk/shell/assetdeskapp.h"
#include "assetdeskfixture.h"
#include "assetdesk/tools/benchsupport.h"
#include "common/controls/thstringgrid.h"
#include "platform/vcl/forms.h"

namespace {

// A load is a lambda handed to Timed, which runs it, takes the median, prints a line and tells
// whether the goal was met; main gathers the answers in ok and returns 1 when a counted one is
// missed. Up to the forecast, a report's lambda opens its window, turns a row count into text
// while the window still exists and frees it, so the next run starts from a new one. Last come the
// forecast and its report, run once and in that order. The data is filled before the application
// starts.
constexpr int Runs = 5;

// Filled from the arguments at the start of main and read in Timed; when it is empty, all loads
// run.
std::vector<std::string> Chosen;

// Each load run a few times: the median with the fastest and the slowest run.
bool Timed(const char* what, double goalMs, const std::function<std::string()>& run,
           int runs = Runs) {
    // A load left out counts as met, so that a partial run can still end with 0. The word may
    // stand anywhere in the name, with case counting: "ledger" picks four loads.
    if (!Chosen.empty() && std::none_of(Chosen.begin(), Chosen.end(), [what](const std::string& c) {
            return std::string(what).find(c) != std::string::npos;
        }))
        return true;
    std::vector<double> spent;
    std::string outcome;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        // Each run overwrites the outcome, so the printed line shows that of the last one.
        outcome = run();
        // Read before the messages are handled, so those stay out of the time; the freeing of a
        // window, done inside run, is in it.
        spent.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        vcl::Application->ProcessMessages();
    }
    std::sort(spent.begin(), spent.end());
    // Needs at least one run. Five sorted times give index 2; a single one gives index 0, and then
    // fastest, median and slowest are the same figure.
    const double median = spent[spent.size() / 2];
    std::printf("%-28s %9.1f ms median of %d (%.1f-%.1f) (goal: under %.0f ms) %s\n", what, median,
                runs, spent.front(), spent.back(), goalMs, outcome.c_str());
    return median < goalMs;
}

}  // namespace

int main(int argc, char** argv) {
    Chosen.assign(argv + 1, argv + argc);
    const auto setupStart = std::chrono::steady_clock::now();
    vcl::Application->Initialize();
    testsupport::TempFolder folder;
    assetdesk::testing::AssetDeskServer server;
    assetdesk::bench::FillBenchCards(server);
    testsupport::ScriptedDialogs dialogs;
    auto app = assetdesk::bench::StartAsAdmin(dialogs, true);
    if (!app) return 1;
    vcl::TCustomForm* main = vcl::Application->MainForm();
    // A line of its own before the loads, so that a profiler can be attached to them alone.
    std::printf("set up in %.0f s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - setupStart).count());
    std::fflush(stdout);
    bool ok = true;
    // This load and the next fetch without a window and their answers are dropped, so a miss here
    // is printed but does not touch the exit code.
    Timed("  (its procedure alone)", 3000, [&] {
        assetdesk::TProviderProcedures procedures(assetdesk::TDataModuleConnect::Instance().Connection());
        return std::to_string(
                   procedures.Open("DataSetProviderRestKPData", {{"@gsdm", " "}, {"@sYM", "200103"}})
                       .rows.size()) + " rows";
    });
    Timed("  (the register's procedure)", 3000, [&] {
        assetdesk::TProviderProcedures procedures(assetdesk::TDataModuleConnect::Instance().Connection());
        return std::to_string(assetdesk::LoadRegisterRows(procedures, " ", "200103", "", "").size()) + " rows";
    });
    // With &= the call on the right is made even when ok is already false, so one miss does not
    // stop the loads after it. A short-circuiting ok && Timed(...) would skip them.
    ok &= Timed("usage statistics", 3000, [&] {
        auto* form = new assetdesk::TFormGdzcSyqkTjb(main);
        form->ShowPeriod("2001", "03");
        // Read before Free, as the grid goes with the window; the text is what outlives it.
        const std::string rows = std::to_string(form->StringGrid->RowCount() - 2) + " rows";
        vcl::Free(form);
        return rows;
    });
    ok &= Timed("general ledger", 3000, [&] {
        auto* form = new assetdesk::TFormGdzcZz(main);
        form->ShowChoices("2001", false);
        const std::string rows = std::to_string(form->Rows.RecordCount()) + " rows";
        vcl::Free(form);
        return rows;
    });
    ok &= Timed("ledger with month openings", 3000, [&] {
        auto* form = new assetdesk::TFormGdzcZz(main);
        form->ShowChoices("2001", false);
        // Runs after the load that ShowChoices has done, so this time covers both and can be read
        // against the general ledger above.
        form->LoadWithMonthOpenings();
        const std::string rows = std::to_string(form->Rows.RecordCount()) + " rows";
        vcl::Free(form);
        return rows;
    });
    ok &= Timed("depreciation register", 3000, [&] {
        auto* form = new assetdesk::TFormZjdjb(main);
        form->Show();
        const std::string rows = std::to_string(form->Rows.RecordCount() - 1) + " rows";
        vcl::Free(form);
        return rows;
    });
    ok &= Timed("increase/decrease statistics", 3000, [&] {
        auto* form = new assetdesk::TFormBmGdzcZjqkTjb(main);
        form->ShowChoices({" ", "2001", "01", "03", "", ""}, "", "");
        const std::string rows = std::to_string(form->StringGrid->RowCount() - 1) + " rows";
        vcl::Free(form);
        return rows;
    });
    ok &= Timed("category ledger", 3000, [&] {
        auto* form = new assetdesk::TFormGdzcflmxz(main);
        form->ShowChoices({" ", "2001", "02", "03", "", "", false});
        const std::string rows = std::to_string(form->StringGrid->RowCount() - 1) + " rows";
        vcl::Free(form);
        return rows;
    });
    ok &= Timed("business ledger of one card", 3000, [&] {
        auto* form = new assetdesk::TFormGdzcYwMxz(main);
        form->ShowChoices({" ", "C4711", "2001", "02", "03"});
        const std::string rows = std::to_string(form->StringGrid->RowCount() - 1) + " rows";
        vcl::Free(form);
        return rows;
    });
    // Made once, outside the timed lambdas, and shared by the next two reports, so making it is in
    // neither time. It has no owner and lives on the stack until main ends.
    assetdesk::TFormZjjtMxbTj conditions(nullptr, "GDJZJ");
    conditions.Year = "2001";
    conditions.Month = "03";
    ok &= Timed("asset and depreciation list", 3000, [&] {
        auto* form = new assetdesk::TFormGdzcJZjYlb(main);
        form->ShowChoices(conditions);
        const std::string rows = std::to_string(form->StringGrid->RowCount() - 2) + " rows";
        vcl::Free(form);
        return rows;
    });
    ok &= Timed("accrual detail", 3000, [&] {
        auto* form = new assetdesk::TFormGdzcZjJtMxz(main);
        form->ShowChoices(conditions);
        const std::string rows = std::to_string(form->StringGrid->RowCount() - 2) + " rows";
        vcl::Free(form);
        return rows;
    });
    // 200104 to 200203 is nine months of 2001 and three of 2002. A forecast that does not complete
    // shows in the text alone; ok follows the time.
    ok &= Timed("forecast of 12 months", 20000, [&] {
        assetdesk::TMonthLink link;
        assetdesk::TMonthContext c = link.Context();
        assetdesk::TDepreciationForecast forecast(c.card, c.options.depreciation);
        const bool done = forecast.Run("200104", "200203") == assetdesk::TForecastOutcome::Completed;
        return std::string(done ? "completed, " : "NOT completed, ") +
               std::to_string(forecast.MonthsDone()) + " months";
    }, 1);
    ok &= Timed("forecast report", 3000, [&] {
        assetdesk::ShowForecastReport("200203");
        // The cast gives null for a null pointer or a form of another type, and the line then says
        // "no report" in place of a count.
        auto* form = dynamic_cast<assetdesk::TFormForecastReport*>(
            vcl::Screen->FindForm("FormForecastReport"));
        return form ? std::to_string(form->Rows.RecordCount()) + " lines" : std::string("no report");
    }, 1);  // a second call brings the open report forward
    return ok ? 0 : 1;
}
