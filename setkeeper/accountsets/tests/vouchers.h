/*
 * Builds INSERT statements as text for voucher headers, their lines and the details below a line;
 * running them is left to the caller. Rows belong together through the same kjqj, pzly and pzh,
 * and a detail also repeats the flh of its line. Each statement ends with a newline, so the
 * results can be joined into one batch. Text arguments are placed between single quotes as they
 * are, so they must not contain one.
 */
#pragma once

#include <string>

// Statements that write the vouchers and balances the procedure tests work on.
namespace setkeeper::testing {

// A voucher header of the single company ('').
inline std::string Voucher(const std::string& kjqj, const std::string& pzly, const std::string& pzh,
                           int zt, int shID = -1, int fjzs = 0, const std::string& pzrq = "",
                           int srID = 1) {
    // Without a date the voucher falls on the 15th of its period: 200303 gives 20030315.
    std::string date = pzrq.empty() ? kjqj + "15" : pzrq;
    return "insert GL_Pzml (gsdm, kjqj, pzly, pzh, pzrq, fjzs, srID, jsr, srrq, shrq, jzrq, zt, "
           "shID) values ('', '" +
           kjqj + "', '" + pzly + "', '" + pzh + "', '" + date + "', " + std::to_string(fjzs) +
           ", " + std::to_string(srID) + ", '', '', '', '', " + std::to_string(zt) + ", " +
           std::to_string(shID) + ")\n";
}

// Codes left out are written as empty strings, not as NULL.
struct LineCodes {
    std::string wldm, bmdm, xmdm;
};

// A voucher line of the single company.
inline std::string Line(const std::string& kjqj, const std::string& pzly, const std::string& pzh,
                        int flh, const std::string& kmdm, const std::string& jdbz, double je,
                        const LineCodes& codes = {}, double sl = 0, double wbje = 0) {
    // std::to_string writes a double with six decimals, so 12.5 becomes 12.500000 and finer
    // fractions are rounded.
    return "insert GL_Pznr (gsdm, kjqj, pzly, pzh, flh, kmdm, wbdm, jdbz, je, sl, wbje, wldm, "
           "bmdm, xmdm) values ('', '" +
           kjqj + "', '" + pzly + "', '" + pzh + "', " + std::to_string(flh) + ", '" + kmdm +
           "', '', '" + jdbz + "', " + std::to_string(je) + ", " + std::to_string(sl) + ", " +
           std::to_string(wbje) + ", '" + codes.wldm + "', '" + codes.bmdm + "', '" + codes.xmdm +
           "')\n";
}

// An auxiliary detail of a voucher line.
inline std::string Detail(const std::string& kjqj, const std::string& pzly, const std::string& pzh,
                          int flh, int mxxh, const std::string& mxlx, const std::string& fzdm,
                          double je) {
    return "insert GL_Pzflmx (gsdm, kjqj, pzly, pzh, flh, mxxh, mxlx, fzdm, je) values ('', '" +
           kjqj + "', '" + pzly + "', '" + pzh + "', " + std::to_string(flh) + ", " +
           std::to_string(mxxh) + ", '" + mxlx + "', '" + fzdm + "', " + std::to_string(je) + ")\n";
}

}  // namespace setkeeper::testing
