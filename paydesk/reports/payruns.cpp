/*
 * Finds out which pay years and runs a scope has in GZ_GZ, and whether its current run is on
 * record in Gz_Month. The GZ_GZ queries share one from-and-where text and turn a failed request
 * into a fallback value, the start year or run 0, so a caller cannot tell failure from an empty
 * scope. QueryCurrentPayRun lets the exception through.
 */
#include "paydesk/reports/payruns.h"

#include <cstdlib>

#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"

namespace paydesk::reports {

namespace {

std::string Where(const TReportScope& s) {
    std::string where = ScopedCompany(s);
    if (RealCategory(s)) where += (where.empty() ? "" : " and ") + ("lbdm=" + base::QuotedStr(s.lbdm));
    return where.empty() ? std::string(" from GZ_GZ") : " from GZ_GZ where " + where;
}

int StartYear(const TReportScope& s) {
    // The year is the first four characters of qyrq; an empty text gives 0.
    return std::atoi(s.qyrq.substr(0, 4).c_str());
}

// Only company and category are set; the other fields keep their defaults, which the overloads
// below then query with.
TReportScope OwnCategory(const std::string& gsdm, const std::string& lbdm) {
    TReportScope s;
    s.gsdm = gsdm;
    s.lbdm = lbdm;
    return s;
}

}  // namespace

std::pair<int, int> QueryPayYearRange(wages::IPayrollDatabase& db, const TReportScope& s) {
    int first = 0, last = 0;
    try {
        data::DataPacket rows = db.Select("select min(ffnd) minND, max(ffnd) maxND" + Where(s));
        const std::string maxND = wages::PacketText(rows, 0, "maxND");
        // min and max without grouping return one row even when nothing matches, so the value
        // itself is tested as well.
        if (!rows.Rows.empty() && !std::string(base::Trim(maxND)).empty()) {
            first = std::atoi(wages::PacketText(rows, 0, "minND").c_str());
            last = std::atoi(maxND.c_str());
        }
    } catch (const base::Exception&) {
    }
    // Each bound falls back by itself, after a failure, an empty result or a year that reads as 0.
    if (first == 0) first = StartYear(s);
    if (last == 0) last = StartYear(s);
    return {first, last};
}

int QueryMaxPayRun(wages::IPayrollDatabase& db, const TReportScope& s, const std::string& year) {
    try {
        // Where may come back without a condition, so the year is joined with " where " or " and "
        // accordingly.
        data::DataPacket rows = db.Select("select max(ffcs) ffcs, min(ffcs) minCS" + Where(s) +
                                          (Where(s).find(" where ") == std::string::npos ? " where " : " and ") +
                                          "ffnd=" + base::QuotedStr(year));
        // The maximum is null when the year has no rows, which is reported as run 0.
        if (rows.Rows.empty() || wages::PacketValue(rows, 0, "ffcs").IsNull()) return 0;
        return static_cast<int>(wages::PacketValue(rows, 0, "ffcs").AsInt64());
    } catch (const base::Exception&) {
        return 0;
    }
}

std::pair<int, int> QueryPayYearRange(wages::IPayrollDatabase& db, const std::string& gsdm,
                                      const std::string& lbdm) {
    return QueryPayYearRange(db, OwnCategory(gsdm, lbdm));
}

int QueryMaxPayRun(wages::IPayrollDatabase& db, const std::string& gsdm, const std::string& lbdm,
                   const std::string& year) {
    return QueryMaxPayRun(db, OwnCategory(gsdm, lbdm), year);
}

// The statement asks for the scope's own jzcs, so the result is that number when the category has
// such a row, and 0 otherwise.
int QueryCurrentPayRun(wages::IPayrollDatabase& db, const TReportScope& s) {
    data::DataPacket rows = db.Select("select jzcs from Gz_Month where " + OwnCompany(s) +
                                      " and lbdm=" + base::QuotedStr(s.lbdm) +
                                      " and jzcs=" + std::to_string(s.jzcs));
    if (rows.Rows.empty() || wages::PacketValue(rows, 0, "jzcs").IsNull()) return 0;
    return static_cast<int>(wages::PacketValue(rows, 0, "jzcs").AsInt64());
}

}  // namespace paydesk::reports
