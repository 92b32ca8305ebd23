#pragma once

#include <string>
#include <string_view>

namespace setkeeper::legacyimport {

class TImportRun;

// The vouchers, unposted then posted: each run of legacy rows with one voucher number and
// period becomes a header in GL_Pzml and its lines in GL_Pznr. A voucher is stored whole: its
// header first, then its lines, so a header that cannot be stored leaves no lines behind.
void ImportVouchers(TImportRun& run);
// The standard voucher summaries (GL_Pzzy).
void ImportSummaries(TImportRun& run);

// A voucher's period (yyyymm) and date (yyyymmdd) from the year and the legacy pzrq ("pp" and
// "mmdd"), blanks taken as zeros.
std::string VoucherPeriod(const std::string& year, std::string_view legacyDate);
std::string VoucherDate(const std::string& year, std::string_view legacyDate);

}  // namespace setkeeper::legacyimport
