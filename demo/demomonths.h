#pragma once

#include <functional>
#include <string>
#include <vector>

// The months the demo's books have lived through before a newcomer opens them: the
// fixed-asset months (the depreciation run, the voucher of its allocation, the month-end
// close) and the pay runs (the calculation, the allocation vouchers, the close), each done
// by the programs themselves at their windows, as a bookkeeper and a payroll clerk would,
// from a script of their steps (TAVO_UI_SCRIPT) that the run command plays once after the
// books are made. The last pay run, that of the current month, is calculated and left open,
// so that its pay slips show.
namespace demo {

// The first day of the month the modules start in: January of today's year, so that the year's
// reports show every month before today's closed and every voucher falls in the general
// ledger's first year.
std::string DemoStartMonth(const std::string& today);

// The first days of the months from the start month to today's, in order.
std::vector<std::string> DemoMonths(const std::string& today);

// The lines a script adds at a named moment of the month's steps ("run", "allocation",
// "voucher", "reconciliation", "close"): a picture taken there, or nothing.
using TScriptMoment = std::function<std::string(const std::string& moment)>;

// The fixed-asset month's depreciation run with its workload dialog passed, and the voucher
// of its allocation in the set's voucher type, from the main menu.
std::string AssetRunSteps(const TScriptMoment& at = {});
// The month-end close: the depreciation's check declined, the reconciliation looked at, the
// close wizard walked to its end.
std::string AssetCloseSteps(const TScriptMoment& at = {});

struct TDemoMonthScript {
    std::string program;  // "assetdesk" or "paydesk"
    std::string set;      // the number of the set it logs in to
    std::string steps;    // the script, the operator's login first
};

// A set as the login's set list names it: "0001[演示账套]".
std::string DemoSetEntry(const std::string& number, const std::string& name);

// The scripts of the months, in the order they are played: for each company's set, for each
// month before today's the fixed-asset month and the pay run closed (the second company buys
// an asset in the first), then today's pay run calculated; then each company sends every month of both programs to the group (from the
// exchange window's group page, into the folder of its set's name), and the group closes its
// fixed-asset months before today's and takes the companies' months in, in both programs.
std::vector<TDemoMonthScript> DemoMonthScripts(const std::string& today,
                                               const std::string& operatorPassword);

}  // namespace demo
