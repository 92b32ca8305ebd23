#pragma once

// One general-ledger voucher as plain values: the header of GL_PZML, its lines of GL_PZNR and
// each line's details of GL_PZFLMX. Codes are stored without the bracketed names the editor
// shows; dates are 'yyyymmdd'.

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace common {

// The key of GL_PZML: company gsdm, period kjqj ('yyyymm'), source pzly ('FA', 'GZ') and the
// ten-byte number pzh.
struct TVoucherKey {
    std::string Company;
    std::string Period;
    std::string Source;
    std::string Number;
};

// A detail row (GL_PZFLMX): the line's amount split over one item.
struct TVoucherDetail {
    char Kind = 'X';  // mxlx: 'X' cash-flow item (GL_XJLLXM), '4' to '7' custom item (GL_FZXZL)
    std::string Code;  // fzdm
    double Amount = 0;  // je
};

// A line (GL_PZNR).
struct TVoucherLine {
    std::string Summary;   // zy
    std::string Account;   // kmdm, a leaf account of GL_KMXX
    std::string Currency;  // wbdm, " " without foreign currency
    double Rate = 1;       // hl
    bool Debit = true;     // jdbz "借" or "贷"
    double ForeignAmount = 0;  // wbje
    double Amount = 0;         // je, in the base currency
    std::string DocumentNo;    // spz, the source document's number
    std::string DocumentDate;  // wldrq
    double Quantity = 0;       // sl
    double Price = 0;          // dj
    std::string Department = " ";  // bmdm
    std::string Partner = " ";     // wldm: an employee (PUBZYXX) or a business unit (PUBKSZL)
    std::string Project = " ";     // xmdm
    // fzsm1 to fzsm9; the ninth holds the salesperson (业务员).
    std::array<std::string, 9> Remarks;
    std::vector<TVoucherDetail> Details;
};

// The header (GL_PZML) as the editor writes it; the state is always 1 and the auditor and
// poster are cleared.
struct TVoucher {
    TVoucherKey Key;
    std::string Date;      // pzrq
    int Attachments = 0;   // fjzs, 0 to 9999
    int PreparerID = -1;   // srID
    std::string Preparer;  // sr
    std::string MadeOn;    // srrq
    std::string Summary;   // pzzy: the first line's summary
    double Amount = 0;     // pzje: the debit total
    // CN and BZ, kept for the general-ledger client and for the compilations' marks: a save
    // writes them back as they were loaded (null stays null).
    std::optional<std::string> KeptCN;
    std::optional<std::string> KeptBZ;
    std::vector<TVoucherLine> Lines;
};

// What a save found stored when the voucher was loaded: the save goes ahead only while the
// stored voucher is still this one.
struct TVoucherSnapshot {
    bool Exists = false;
    std::string Preparer;
    std::string MadeOn;
    std::string Date;
    int Attachments = 0;
    double Amount = 0;
    std::vector<TVoucherLine> Lines;
    int DetailCount = 0;
};

}  // namespace common
