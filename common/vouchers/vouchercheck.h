#pragma once

// The checks a voucher must pass before it is saved, and that the trial audit runs: the
// period, the order of numbers and dates, every line, the balance, the voucher type's account
// rules and the illegal account correspondences. The findings are one text.

#include <array>
#include <string>
#include <vector>

#include "common/vouchers/voucher.h"

namespace common {

// A line of the editor's grid as the checks see it: cells hold "code[name]" texts.
struct TCheckLine {
    int Row = 0;  // the grid row, the number findings carry
    std::string Summary;
    std::string AccountCell;
    std::string Kinds;  // the account's auxiliary kinds, ";" and its remark items
    double Debit = 0;
    double Credit = 0;
    double ForeignAmount = 0;
    double Quantity = 0;
    std::string Currency;
    std::string DepartmentCell;
    std::string ProjectCell;
    std::string PartnerCell;  // an employee or a business unit
    std::string DocumentNo;
    bool HasDetailKey = false;
    std::vector<TVoucherDetail> Details;

    // Blank: no summary, no account, no amount.
    bool Blank() const;
};

// The account rules of a voucher type (GL_PZLX): first-level codes, an empty pair sets none.
struct TVoucherTypeRules {
    std::string ShortName;  // pzlxjc
    std::string FullName;   // pzlxmc
    std::array<std::string, 2> Debit;    // pzjfkm_1, _2: the debit side holds one
    std::array<std::string, 2> Credit;   // pzdfkm_1, _2: the credit side holds one
    std::array<std::string, 2> Present;  // pzbykm_1, _2: the voucher holds one
    std::array<std::string, 2> Absent;   // pzbwkm_1, _2: the voucher holds neither
};

// Reads the rules and names of a type by its short name from GL_PZLX of the session's
// general-ledger company; false when there is no such type.
bool ReadVoucherTypeRules(const std::string& shortName, TVoucherTypeRules& rules);

struct TCheckInput {
    TVoucherKey Key;  // company, period, source and number of the voucher
    std::string Date;  // 'yyyymmdd'
    // The order of numbers and dates is checked only for a changed voucher.
    bool Changed = false;
    std::vector<TCheckLine> Lines;
    TVoucherTypeRules Type;
};

// The collected findings: each " 第 n行 " + message + line feed, or the message alone for the
// whole voucher; a finding that would take the text past 254 GBK bytes is left out.
class TVoucherFindings {
public:
    void Add(int row, const std::string& message);
    void AddVoucher(const std::string& message) { Add(0, message); }
    // Appends without the limit (the correspondences stop on their own).
    void Append(const std::string& text) { text_ += text; }
    const std::string& Text() const { return text_; }
    bool Empty() const { return text_.empty(); }

private:
    std::string text_;
};

// Every finding of the voucher, empty when it passes.
std::string CheckVoucherFindings(const TCheckInput& input);

// The amount a line's details split: the debit, else the credit, else the foreign amount,
// else the quantity.
double LineSplitAmount(const TCheckLine& line);

}  // namespace common
