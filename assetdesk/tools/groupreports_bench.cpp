// The group reports over three companies of 30,000 cards each (the reports' bench cards of
// January 2001, copied to 01, 02 and 0201), over loopback: each report's window from its
// conditions to the filled grid, and in turn with it the load of its rows without the window,
// medians of five against the goal of 3 s. It is a record, not a test. Arguments, if any, name
// the loads to time.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "assetdesk/monthend/procedurechannel.h"
#include "assetdesk/reports/forms/formgshzgdzcflzjylb.h"
#include "assetdesk/reports/forms/formgshzgdzcsyzkylb.h"
#include "assetdesk/reports/forms/formjtgshzylb.h"
#include "assetdesk/reports/forms/formjtgslbhztjb.h"
#include "assetdesk/reports/forms/formjtgslbzj_y.h"
#include "assetdesk/reports/forms/formjtgssyzkhztjb.h"
#include "assetdesk/reports/forms/formjtgsyzmxylb.h"
#include "assetdesk/reports/forms/formjtgszjfshztjb.h"
#include "assetdesk/reports/forms/formjtgszjmx_y.h"
#include "assetdesk/reports/rows/groupstatistics.h"
#include "assetdesk/reports/rows/groupsummary.h"
#include "assetdesk/reports/rows/groupyearly.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/session.h"
#include "assetdesk/session/sessioncards.h"
#include "assetdesk/tools/benchsupport.h"
#include "assetdeskfixture.h"
#include "common/controls/thstringgrid.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/spin.h"

namespace {

using namespace assetdesk;

// Fills the blank company, spreads its cards over three group companies and then walks a table of
// loads, in which a report is a pair of functions: one opens its window, the other fetches its
// rows. main calls the two in turn five times, so that a drift of the machine or the server
// touches both series alike, and prints both medians. The data is in place before the application
// starts. The functions use main's locals and the open session, so they are run while main holds
// both.
constexpr int Runs = 5, CardsPerCompany = 30000;
const char* const Companies[] = {"01", "02", "0201"};

// One report: the window shown over its conditions (its grid's rows), its rows alone.
struct TLoad {
    const char* what;
    // Makes the window under the given owner and loads it before returning; the caller frees it.
    std::function<TFormReportBase*(vcl::TComponent*)> window;
    std::function<std::size_t()> rows;
};

// Takes a copy, so the caller's times keep their order. The list must not be empty. Of the five
// times 9, 1, 5, 3, 7 the sorted middle is v[2] = 5; with an even number it would be the upper of
// the two middle ones.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The group set: the first 30,000 cards with their records and depreciation in each company.
void CopyToCompanies(assetdesk::testing::AssetDeskServer& server) {
    std::string batch = "update GL_ZTCS set ztlb='G'\ndelete PubGszl\n";
    const std::string cards = " where gsdm=' ' and kpbh<=" + std::to_string(CardsPerCompany);
    // The records and depreciation are picked by gddm through the cards of the blank company, so
    // the rows of a card above the limit are not copied.
    const std::string chosen = " where gsdm=' ' and gddm in (select gddm from FA_KP" + cards + ")";
    // The same kpbh and gddm values go into each of the three companies, so gddm alone no longer
    // identifies a card; gsdm has to go with it.
    for (const char* c : Companies) {
        const std::string g = std::string("'") + c + "'";
        batch += "insert into PubGszl (gsdm, gsmc) values (" + g + ", '公司" + c + "')\n"
                 "insert into FA_rq (gsdm, rq, zjpz) values (" + g + ", '20010301', '0')\n"
                 "insert into FA_Gdlb (gsdm, lbdm, lbmc, zjff, jtss) select " + g +
                 ", lbdm, lbmc, zjff, jtss from FA_Gdlb where gsdm=' '\n"
                 "insert into FA_Syzk (gsdm, zkdm, zkmc, jtzj) select " + g +
                 ", zkdm, zkmc, jtzj from FA_Syzk where gsdm=' '\n"
                 "insert into FA_Zjfs (gsdm, zjdm, zjfs) values (" + g + ", '1', '增加')\n"
                 "insert into FA_Zjfs (gsdm, zjdm, zjfs) values (" + g + ", '1001', '直接购入')\n"
                 "insert into FA_KP (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, yz, ljzj, jcz, jczl, "
                 "jz, yjnx, yynx, yyyf, lrr, lrrq, ksrq, bzpz, ysh, yzx, bmdm, bmmc, sybmdm, sybm, "
                 "zkdm, zkmc, zjfs, jsfs) select " + g + ", kpbh, gddm, lbdm, lbmc, gdmc, zjff, yz, "
                 "ljzj, jcz, jczl, jz, yjnx, yynx, yyyf, lrr, lrrq, ksrq, bzpz, ysh, yzx, bmdm, "
                 "bmmc, sybmdm, sybm, zkdm, zkmc, zjfs, jsfs from FA_KP" + cards + "\n"
                 "insert into FA_BDD (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, "
                 "ysh) select " + g + ", bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, "
                 "ysh from FA_BDD" + chosen + "\n"
                 "insert into FA_ZJFP (gsdm, gddm, kjnd, zj02, zj03) select " + g +
                 ", gddm, kjnd, zj02, zj03 from FA_ZJFP" + chosen + "\n";
    }
    server.Sql(batch);
    // The blank company is the source of the copies above, so its cards go last; deleted sooner,
    // the selects would find nothing. Its categories and usage states stay.
    server.Sql("delete FA_KP where gsdm=' '\ndelete FA_BDD where gsdm=' '\n"
               "delete FA_ZJFP where gsdm=' '");
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> chosen(argv + 1, argv + argc);
    const auto setupStart = std::chrono::steady_clock::now();
    vcl::Application->Initialize();
    testsupport::TempFolder folder;
    assetdesk::testing::AssetDeskServer server;
    bench::FillBenchCards(server);
    CopyToCompanies(server);
    testsupport::ScriptedDialogs dialogs;
    auto app = bench::StartAsAdmin(dialogs, true);
    if (!app) return 1;
    vcl::TCustomForm* main = vcl::Application->MainForm();
    std::printf("set up in %.0f s, %s cards\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - setupStart).count(),
                server.Scalar("select count(*) from FA_KP").c_str());
    std::fflush(stdout);
    auto procedures = [] { return TProviderProcedures(TDataModuleConnect::Instance().Connection()); };
    // Reads the companies anew at each call, so for the two statistics that use it this reading
    // counts in the time of the rows alone.
    auto names = [] {
        TSessionCards cards;
        return CompanyNames(LoadGroupCompanies(cards.Database()));
    };
    // Read after the sign-in and kept for the two category loads that take it; their lambdas hold
    // it by reference.
    const std::string rule = Session().FszCategoryCodeRule;
    // The window functions capture nothing and get their owner as an argument; the rows functions
    // reach procedures, names and rule by reference. Where the window takes 2001 and 03 and the
    // rows take 200103, both mean March 2001, so the two times cover the same month.
    const std::vector<TLoad> loads = {
        {"summary by company",
         [](vcl::TComponent* o) {
             auto* f = new TFormJTGSHZYLB(o);
             f->ShowConditions("", "", "2001", "03");
             return f;
         },
         [&] {
             auto p = procedures();
             TSessionCards cards;
             return LoadGroupSummaryRows(p, cards.Database(), "", "200103").Count();
         }},
        {"usage-state list by company",
         [](vcl::TComponent* o) {
             auto* f = new TFormGshzGdzcSyzkYlb(o);
             f->ShowConditions("", "", "2001", "03");
             return f;
         },
         [&] {
             auto p = procedures();
             TSessionCards cards;
             return LoadGroupUsageStateListRows(p, cards.Database(), "", "200103", false).Count();
         }},
        {"category depreciation by company",
         [](vcl::TComponent* o) {
             auto* f = new TFormGshzGdzcFlzjYlb(o);
             f->ShowConditions("", "", "2001", "03");
             return f;
         },
         [&] {
             auto p = procedures();
             TSessionCards cards;
             return LoadGroupCategoryDepreciationRows(p, cards.Database(), "", "200103", rule)
                 .Count();
         }},
        {"category statistics",
         [](vcl::TComponent* o) {
             auto* f = new TFormJtgsLBhzTjb(o);
             f->ShowConditions(0, "2001", "03");
             return f;
         },
         [&] {
             auto p = procedures();
             TSessionCards cards;
             // The category list and the company names are read as arguments, inside the timed
             // call, so their queries count too.
             return LoadGroupCategorySummaryRows(
                        p, "200103", {}, false,
                        LoadCodeList(cards.Database(), GroupCodeListSql("FA_GDLB", "lbdm", "lbmc")),
                        names(), rule)
                 .Count();
         }},
        {"usage-state statistics",
         [](vcl::TComponent* o) {
             auto* f = new TFormJtgsSyzkHzTjb(o);
             f->ShowConditions("", "", "2001", "03");
             return f;
         },
         [&] {
             auto p = procedures();
             TSessionCards cards;
             return LoadGroupUsageStateSummaryRows(p, cards.Database(), "200103", "", names())
                 .Count();
         }},
        {"change-method statistics",
         [](vcl::TComponent* o) {
             auto* f = new TFormJtgsZjfsHzTjb(o);
             // A span of months, 01 to 03, in place of the single month of the loads above; the
             // rows below take the same span.
             f->ShowConditions("", "", "2001", "01", "03");
             return f;
         },
         [&] {
             TSessionCards cards;
             return LoadGroupChangeMethodRows(cards.Database(), "", "2001", "01", "03").Count();
         }},
        {"category yearly summary",
         [](vcl::TComponent* o) {
             auto* f = new TFormJTGSLBZJ_Y(o);
             f->RefreshClick();
             return f;
         },
         [&] {
             auto p = procedures();
             TSessionCards cards;
             return LoadGroupCategoryYearRows(p, cards.Database(), "", "2001").Count();
         }},
        {"yearly change detail",
         [](vcl::TComponent* o) {
             auto* f = new TFormJTGSZJMX_Y(o);
             f->RefreshClick();
             return f;
         },
         [&] {
             TSessionCards cards;
             return LoadGroupYearChangeRows(cards.Database(), "2001").Count();
         }},
        {"category original values",
         [](vcl::TComponent* o) {
             auto* f = new TFormJTGSYZMXYLB(o);
             f->SpinEditYear->SetText("2001");
             f->RefreshClick();
             return f;
         },
         [&] {
             TSessionCards cards;
             return LoadGroupCategoryValueRows(cards.Database(), "2001").rows.Count();
         }},
    };
    bool ok = true;
    for (const TLoad& load : loads) {
        // One matching word is enough, and it may stand anywhere in the name, with case counting:
        // "statistics" picks three loads, "category" four. A skipped load leaves ok as it was.
        if (!chosen.empty() && std::none_of(chosen.begin(), chosen.end(), [&](const std::string& c) {
                return std::string(load.what).find(c) != std::string::npos;
            }))
            continue;
        std::vector<double> w, r;
        int grid = 0;
        for (int i = 0; i < Runs; ++i) {
            auto start = std::chrono::steady_clock::now();
            // The time runs from the constructor to the loaded window; counting the grid's rows,
            // freeing the window and handling its messages come after the clock is read.
            TFormReportBase* form = load.window(main);
            w.push_back(bench::MillisecondsSince(start));
            // Overwritten at each run, so the last window's count is printed; one grid row is left
            // out of it.
            grid = form->StringGrid->RowCount() - 1;
            vcl::Free(form);
            // Handled between the two timings, so that work left queued by the window does not
            // fall into the time of the rows.
            vcl::Application->ProcessMessages();
            start = std::chrono::steady_clock::now();
            load.rows();
            r.push_back(bench::MillisecondsSince(start));
        }
        const double median = Median(w);
        std::printf("%-34s window %7.1f ms (%.1f-%.1f)  rows alone %7.1f ms  %d rows\n", load.what,
                    median, *std::min_element(w.begin(), w.end()),
                    *std::max_element(w.begin(), w.end()), Median(r), grid);
        std::fflush(stdout);
        // The goal is for the window; the median of the rows is just printed. Exactly 3000 counts
        // as a miss, and one miss keeps ok false to the end.
        ok = ok && median < 3000;
    }
    std::printf(ok ? "every load under 3000 ms\n" : "a load over 3000 ms\n");
    // The verdict is in the text: 0 is returned even when a load is over the goal.
    return 0;
}
