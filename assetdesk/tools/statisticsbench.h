/*
 * Times report windows against the loaders that produce their rows. FillStatisticsData first
 * changes the server's database by SQL; TimeStatisticsReports then hands the caller's runner one
 * pair of closures a report, the first building a window through Shown, the second calling the row
 * loader or query directly with matching choices. Both work through the logged-in session, so the
 * login has to come before the timing. The runner decides what is measured and what counts as a
 * pass, and its answers are gathered into one result.
 */
#pragma once

// The card lists and the change statistics in the structure reports' bench: each report's load
// from its command to the filled grid, and its rows alone, over the bench's cards, with
// a hundredth of them written off, every card's audited copy and the departments' accounts.

#include <algorithm>
#include <functional>
#include <string>

#include "assetdesk/monthend/procedurechannel.h"
#include "assetdesk/reports/forms/formgdzcaddylb.h"
#include "assetdesk/reports/forms/formgdzcbmzjtjb.h"
#include "assetdesk/reports/forms/formgdzcljzjzjqktjb.h"
#include "assetdesk/reports/forms/formgdzcmxylb.h"
#include "assetdesk/reports/forms/formgdzcysdata.h"
#include "assetdesk/reports/forms/formgdzcyzmxb.h"
#include "assetdesk/reports/forms/formgdzczjbdb.h"
#include "assetdesk/reports/forms/formgdzczxtjb.h"
#include "assetdesk/reports/forms/formzjmxb2.h"
#include "assetdesk/reports/rows/accrualdetail2.h"
#include "assetdesk/reports/rows/cardinputlist.h"
#include "assetdesk/reports/rows/carddetaillist.h"
#include "assetdesk/reports/rows/categorydepartmentvalue.h"
#include "assetdesk/reports/rows/changetable.h"
#include "assetdesk/reports/rows/departmentdepreciation.h"
#include "assetdesk/reports/rows/structurerows.h"
#include "assetdesk/reports/rows/valuechanges.h"
#include "assetdesk/reports/rows/writeoffstatistics.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/session.h"
#include "assetdesk/session/sessioncards.h"
#include "common/controls/thstringgrid.h"
#include "platform/vcl/comboedit.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk::bench {

// One report timed: its name, the window's load and the rows' load, each giving its count.
using TPaired = std::function<bool(const char*, const std::function<std::string()>&,
                                   const std::function<std::string()>&)>;

// The data these reports need beyond the bench's `cards` cards: a hundredth of them written off.
inline void FillStatisticsData(testing::AssetDeskServer& server, int cards = 100000) {
    // A hundredth by integer division, but at least 1: 100,000 cards give 1000, while 50 give 0
    // and are lifted to 1.
    const std::string writtenOff = std::to_string(std::max(1, cards / 100));
    // The change records are numbered 3 * cards + kpbh, so with 100,000 cards kpbh 1 to 1000
    // become 300001 to 301000. The copy into FA_KpBak has no where clause and takes a row for each
    // card, with yzx fixed at '0' even for the cards the first statement has just set to '1'.
    server.Sql(
        "update FA_KP set yzx='1', zxrq='20010315' where kpbh<=" + writtenOff + "\n"
        "insert into FA_BDD (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, ysh) "
        "select ' ', " + std::to_string(3 * cards) + "+kpbh, gddm, '2', '12000', '0', '出售', "
        "'20010315', 'x', '0', '1' from FA_KP where kpbh<=" + writtenOff + "\n"
        "insert into FA_KpBak (gsdm, kpbh, gddm, gdmc, lbdm, lbmc, bmdm, bmmc, yz, ljzj, jcz, "
        "zjff, lrrq, lrr, ksrq, ysh, bzpz, yzx) select gsdm, kpbh, gddm, gdmc, lbdm, lbmc, bmdm, "
        "bmmc, yz, ljzj, jcz, zjff, lrrq, lrr, ksrq, '1', '0', '0' from FA_KP\n"
        "insert into FA_Bmzj (gsdm, bmdm, kmdm) select gsdm, bmdm, '5101' from PUBBMXX where "
        "gsdm=' '\n"
        "update FA_ZJFP set bmmc02='部门', bmmc03='部门'");
}

// A report window of the main window, filled by `fill`, its rows counted, freed.
template <class T, class Fill>
std::string Shown(vcl::TCustomForm* main, Fill fill) {
    // Made for this one run and freed below, so that the next run builds its window anew.
    auto* form = new T(main);
    fill(*form);
    // The count is built before the window is freed, since both sources belong to it. A grid's
    // header row is taken off, so RowCount 11 gives "10 rows"; a window whose StringGrid is null
    // is counted by its record set.
    const std::string rows =
        form->StringGrid ? std::to_string(form->StringGrid->RowCount() - 1) + " rows"
                         : std::to_string(form->Rows.RecordCount()) + " rows";
    vcl::Free(form);
    return rows;
}

// Runs through the reports in order and returns false if `paired` returned false for any of them.
// The closures capture locals by reference, so `paired` must call them before it returns and must
// not keep them.
inline bool TimeStatisticsReports(const TPaired& paired, vcl::TCustomForm* main) {
    // Makes a fresh procedure channel on the session's connection for each rows load that asks for
    // one.
    auto procedures = [] {
        return TProviderProcedures(TDataModuleConnect::Instance().Connection());
    };
    // Reads a code list through a TSessionCards of its own. The calls sit inside the rows
    // closures, so the time of these list queries counts towards the rows' load.
    auto list = [](const std::string& sql) {
        TSessionCards cards;
        return LoadCodeList(cards.Database(), sql);
    };
    // `ok &= paired(...)` makes the call whatever ok already holds, so a report over its goal does
    // not keep the later ones from running.
    bool ok = true;
    ok &= paired(
        "card detail list, a category",
        [&] {
            return Shown<TFormGDZCMXYLB>(main, [&](auto& f) {
                f.FormShow();
                // The category is put in after FormShow and before the refresh click, so that the
                // click loads with it.
                f.ComboEditLb->SetText("01");
                f.SpeedItemRefresh->Click();
                // With the filter off, a count taken from Rows includes the records the filter
                // would hide.
                f.Rows.SetFiltered(false);
            });
        },
        [&] {
            auto p = procedures();
            return std::to_string(
                LoadCardDetailRows(p, " ", "200103", "01", "", true).cards.rows.size());
        });
    // Shared by the window and the bare query, so that both cover the same months, 01 to 03 of
    // 2001.
    const TIncreaseDecreaseQuery range{" ", "2001", "01", "03", "", ""};
    ok &= paired(
        "write-off statistics",
        [&] {
            return Shown<TFormGdzcZXTJB>(main, [&](auto& f) {
                f.ShowConditions(range);
            });
        },
        [&] {
            TSessionCards cards;
            return std::to_string(cards.Database().Select(WriteOffListSql(range)).rows.size());
        });
    ok &= paired(
        "accrual detail by category",
        [&] {
            return Shown<TFormZJMXB2>(main, [&](auto& f) {
                f.FormShow();
                f.ComboBoxBM->SimulateSelect(0);
            });
        },
        [&] {
            auto p = procedures();
            return std::to_string(LoadAccrualDetail2Rows(p, " ", "200103",
                                                         list(CategoryListSql(" ")), "sybmdm", "")
                                      .Count());
        });
    const TValueChangeQuery changes{" ", "2001", "01", "03", Session().GszBusinessDate};
    // Two passes over one pair of closures: first the original-value window and loader, then the
    // depreciation ones.
    for (bool depreciation : {false, true})
        ok &= paired(
            depreciation ? "depreciation change statistics" : "original-value change statistics",
            [&] {
                // Written for the base window and used for both, as the depreciation window
                // derives from it. No refresh follows FormShow here, so the month has to be set
                // before it.
                auto fill = [](TFormGDZCYZZJQKTJB& f) {
                    f.SpinEditmonth->SetText("01");
                    f.FormShow();
                };
                return depreciation ? Shown<TFormGDZCLJZJZJQKTJB>(main, fill)
                                    : Shown<TFormGDZCYZZJQKTJB>(main, fill);
            },
            [&] {
                TSessionCards cards;
                // Both loaders start from these records; the depreciation loader takes the
                // database as well, so `cards` must live until it returns.
                const TQueryRows records =
                    cards.Database().Select(ValueChangeSql(changes, depreciation));
                return std::to_string(
                    (depreciation ? LoadDepreciationChangeRows(cards.Database(), changes, records)
                                  : LoadOriginalValueChangeRows(records))
                        .Count());
            });
    ok &= paired(
        "department depreciation statistics",
        [&] {
            return Shown<TFormGDZCBMZJTJB>(main, [&](auto& f) {
                f.FormShow();
            });
        },
        [&] {
            TSessionCards cards;
            return std::to_string(LoadDepartmentDepreciationRows(
                                      cards.Database(), " ", "2001", {1, 2, 3},
                                      list(DepreciationDepartmentsSql(" ")))
                                      .rows.Count());
        });
    ok &= paired(
        "change table",
        [&] {
            return Shown<TFormGDZCZJBDB>(main, [&](auto& f) {
                f.FormShow();
            });
        },
        [&] {
            auto p = procedures();
            return std::to_string(LoadChangeTableRows(p, "%", 2001).Count());
        });
    ok &= paired(
        "original data list, a category",
        [&] {
            return Shown<TFormGDZCYSData>(main, [&](auto& f) {
                f.FormShow();
                f.ComboEditLb->SetText("01");
                // Month 01 matches the 200101 that the rows closure asks for.
                f.SpinEditmonth->SetText("01");
                f.SpeedItemRefresh->Click();
            });
        },
        [&] {
            TSessionCards cards;
            return std::to_string(
                LoadOriginalDataRows(cards.Database(), " ", "200101", "01", "", true).rows.size());
        });
    ok &= paired(
        "category-by-department values",
        [&] {
            return Shown<TFormGDZCYZMXB>(main, [&](auto& f) {
                f.FormShow();
            });
        },
        [&] {
            TSessionCards cards;
            // The category and department lists are queried anew inside the timed load.
            return std::to_string(LoadCategoryDepartmentValues(cards.Database(), " ", "2001",
                                                               list(CategoryListSql(" ")),
                                                               list(DepartmentListSql(" ")))
                                      .rows.Count());
        });
    ok &= paired(
        "new card input list",
        [&] {
            return Shown<TFormGDZCAddYLB>(main, [&](auto& f) {
                f.FormShow();
                // The month goes in before the click, to match the 200101 of the rows closure.
                f.SpinEditmonth->SetText("01");
                f.SpeedItemRefresh->Click();
            });
        },
        [&] {
            auto p = procedures();
            TSessionCards cards;
            return std::to_string(
                LoadCardInputRows(p, cards.Database(),
                                  {" ", "200101", "", "", 'A', Session().GszBusinessDate})
                    .rows.size());
        });
    return ok;
}

}  // namespace assetdesk::bench
