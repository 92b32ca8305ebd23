/*
 * Compares two December snapshots of original value, the year before and the year itself, and
 * writes the difference as an increase or a decrease. The earlier snapshot becomes a lookup by
 * company and category; the later one is walked row by row and decides which rows appear. Sums are
 * kept as whole counts, so the totals add up exactly.
 */
#include "assetdesk/reports/rows/changetable.h"

#include <map>
#include <utility>

#include "assetdesk/reports/rows/reportroutines.h"
#include "assetdesk/reports/rows/scaledsum.h"

namespace assetdesk {

const char* const ChangeTableColumns[6] = {"lbdm", "lbmc", "snjz", "bnzj", "bnjs", "bnjc"};

namespace {

// Asks for December as yyyymm: 2023 becomes "202312".
TQueryRows YearEnd(IProcedureChannel& procedures, const std::string& companies, int year) {
    return procedures.Open("DataSetProviderJTLBData",
                           {{"@gsdm", companies}, {"@sYM", std::to_string(year) + "12"}});
}

}  // namespace

TReportRows LoadChangeTableRows(IProcedureChannel& procedures, const std::string& companies,
                                int year) {
    TReportRows out({std::begin(ChangeTableColumns), std::end(ChangeTableColumns)});
    const TQueryRows last = YearEnd(procedures, companies, year - 1);
    const TQueryRows now = YearEnd(procedures, companies, year);
    // The company is part of the key because one category code can occur in several companies. If
    // a key comes twice, emplace keeps the first value.
    std::map<std::pair<std::string, std::string>, std::int64_t> before;
    for (std::size_t r = 0; r < last.rows.size(); ++r)
        before.emplace(std::make_pair(CellText(last, r, "gsdm"), CellText(last, r, "lbdm")),
                       ScaledCount(CellNumber(last, r, "yz")));
    std::int64_t opening = 0, increase = 0, decrease = 0, closing = 0;
    for (std::size_t r = 0; r < now.rows.size(); ++r) {
        const std::string lbdm = CellText(now, r, "lbdm");
        const auto was = before.find({CellText(now, r, "gsdm"), lbdm});
        const std::int64_t l = was == before.end() ? 0 : was->second;
        const std::int64_t t = ScaledCount(CellNumber(now, r, "yz"));
        // At most one of the two is above 0: from 1000 to 700 gives no increase and a decrease of
        // 300. So opening + increase - decrease = closing holds for the row and for the totals.
        const std::int64_t up = t > l ? t - l : 0, down = l > t ? l - t : 0;
        const std::size_t row = out.AddRow();
        out.At(row, "lbdm") = lbdm;
        out.At(row, "lbmc") = CellText(now, r, "lbmc");
        out.At(row, "snjz") = ScaledText(l);
        out.At(row, "bnzj") = ScaledText(up);
        out.At(row, "bnjs") = ScaledText(down);
        out.At(row, "bnjc") = ScaledText(t);
        opening += l;
        increase += up;
        decrease += down;
        closing += t;
    }
    // A limit of 10 counts is 0.001.
    if (opening > 10 || closing > 10) {
        const std::size_t row = out.AddRow();
        out.At(row, "lbmc") = "合计";
        out.At(row, "snjz") = ScaledText(opening);
        out.At(row, "bnzj") = ScaledText(increase);
        out.At(row, "bnjs") = ScaledText(decrease);
        out.At(row, "bnjc") = ScaledText(closing);
    }
    return out;
}

}  // namespace assetdesk
