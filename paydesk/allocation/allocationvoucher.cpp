/*
 * Finds an open accounting period, turns the allocation rows of one type into debit and credit
 * lines, writes them as a voucher, and deletes such vouchers again. The period and number come in
 * through the options; WriteAllocationVoucher builds the lines with AllocationVoucherLines and
 * sends the voucher and the row links as one transaction. The number and period put on the GZ_Gzft
 * rows are part of what deletion matches later, so rows and voucher must carry the same values.
 * Rows without an amount above 0 get neither lines nor a link.
 */
#include "paydesk/allocation/allocationvoucher.h"

#include <algorithm>
#include <map>

#include "common/vouchers/voucherrows.h"
#include "paydesk/wages/wagecalculation.h"

#include "platform/base/strutils.h"

namespace paydesk::allocation {

namespace {

using base::QuotedStr;
using wages::PacketText;
using wages::PacketValue;

struct TAccount {
    std::string kmmc;
    bool departments = false;
};

// Reads the accounts of all rows in one query, or none at all when no row has a code. A code
// unknown to GL_Kmxx is simply absent from the map, and the helpers below allow for that.
std::map<std::string, TAccount> Accounts(wages::IPayrollDatabase& db, const std::string& gsdm,
                                         const std::vector<TAllocationRow>& rows) {
    std::string list;
    for (const TAllocationRow& r : rows)
        for (const std::string* code : {&r.jfkm, &r.dfkm})
            if (!code->empty()) list += (list.empty() ? "" : ", ") + QuotedStr(*code);
    std::map<std::string, TAccount> accounts;
    if (list.empty()) return accounts;
    data::DataPacket p = db.Select("select kmdm, kmmc, fzhs from GL_Kmxx where gsdm = " +
                                   QuotedStr(gsdm) + " and kmdm in (" + list + ")");
    // A '0' anywhere in fzhs marks an account that is kept by department.
    for (std::size_t r = 0; r < p.Rows.size(); ++r)
        accounts[PacketText(p, r, "kmdm")] = {PacketText(p, r, "kmmc"),
                                              PacketText(p, r, "fzhs").find('0') != std::string::npos};
    return accounts;
}

// Gives the type followed by the account's name in brackets. Without a code the type stands alone,
// and for an unknown code the brackets stay empty.
std::string Summary(const std::string& type, const std::string& code,
                    const std::map<std::string, TAccount>& accounts) {
    auto found = accounts.find(code);
    if (code.empty()) return type;
    return type + "[" + (found == accounts.end() ? std::string() : found->second.kmmc) + "]";
}

std::string Department(const std::string& code, const std::string& bmdm,
                       const std::map<std::string, TAccount>& accounts) {
    auto found = accounts.find(code);
    return found != accounts.end() && found->second.departments ? bmdm : std::string();
}

// Tells three cases apart: false when the period does not exist, true with `period` filled when it
// is open, and true with `period` left empty when it exists but is closed. The caller must
// therefore pass `period` in empty.
bool Open(wages::IPayrollDatabase& db, const std::string& year, int number, std::string& period) {
    data::DataPacket p = db.Select("select jzbz, zzqmcl, syzt from PubKjqj where kjnd = " +
                                   QuotedStr(year) + " and kjqjxh = " + std::to_string(number));
    if (p.Rows.empty()) return false;
    std::string syzt = PacketText(p, 0, "syzt");
    if (PacketText(p, 0, "jzbz") == "0" && PacketText(p, 0, "zzqmcl") == "0" &&
        (syzt == "0" || syzt == "1")) {
        char text[8];
        // The number is padded to two digits, so period 3 of 2001 becomes "200103".
        std::snprintf(text, sizeof text, "%02d", number);
        period = year + text;
    }
    return true;
}

}  // namespace

std::string FirstOpenPeriod(wages::IPayrollDatabase& db, const std::string& date) {
    data::DataPacket p = db.Select("select kjnd, kjqjxh from PubKjqj where qsrq <= " +
                                   QuotedStr(date) + " and jsrq >= " + QuotedStr(date));
    if (p.Rows.empty()) return "0";
    std::string year = PacketText(p, 0, "kjnd");
    int number = static_cast<int>(PacketValue(p, 0, "kjqjxh").AsInt64());
    // A closed period leads to the next number, a missing one to the next year. If period 12 of
    // 2001 is closed and there is no 13, the search goes on with period 1 of 2002 and returns
    // "200201" when that is open. It ends with "0" when a year lacks its period 1, and after 400
    // steps at the latest.
    for (int guard = 0; guard < 400; ++guard) {
        std::string period;
        if (Open(db, year, number, period)) {
            if (!period.empty()) return period;
            ++number;
            continue;
        }
        // The year has no period of that number: period 1 of the next year, when it exists.
        if (number == 1) return "0";
        year = std::to_string(std::stoi(year) + 1);
        number = 1;
    }
    return "0";
}

std::vector<TVoucherLine> AllocationVoucherLines(wages::IPayrollDatabase& db,
                                                 const std::string& gsdm, const std::string& type,
                                                 const std::vector<TAllocationRow>& rows,
                                                 bool summarizeCredit) {
    std::map<std::string, TAccount> accounts = Accounts(db, gsdm, rows);
    std::vector<TVoucherLine> lines;
    std::vector<std::pair<std::string, double>> credits;
    for (const TAllocationRow& r : rows) {
        // Zero and negative amounts make no line; written this way, the test also drops a NaN.
        if (!(r.amount > 0)) continue;
        lines.push_back({r.jfkm, "借", Department(r.jfkm, r.bmdm, accounts),
                         Summary(type, r.jfkm, accounts), r.amount});
        if (!summarizeCredit) {
            lines.push_back({r.dfkm, "贷", Department(r.dfkm, r.bmdm, accounts),
                             Summary(type, r.dfkm, accounts), r.amount});
            continue;
        }
        // The linear search keeps the accounts in the order they were first met, where a map would
        // sort them by code.
        auto same = std::find_if(credits.begin(), credits.end(),
                                 [&](const auto& c) { return c.first == r.dfkm; });
        if (same == credits.end())
            credits.emplace_back(r.dfkm, r.amount);
        else
            same->second += r.amount;
    }
    // Summarized credits follow after all debit lines. Adding doubles leaves small residues, 0.1 +
    // 0.2 being 0.30000000000000004, so each sum is brought back to the cent.
    for (const auto& [code, amount] : credits)
        lines.push_back({code, "贷", " ", Summary(type, code, accounts),
                         wages::RoundToDecimals(2, amount)});
    return lines;
}

bool WriteAllocationVoucher(wages::IPayrollDatabase& db, const TAllocationScope& s,
                            const std::string& type, const std::vector<TAllocationRow>& rows,
                            const TVoucherOptions& o, std::string& message) {
    // "0" is what FirstOpenPeriod returns when it finds no open period.
    if (o.period.empty() || o.period == "0" || base::Trim(o.number).empty()) {
        message = "对不起，账务系统没有定义相应的会计期间，\r\n您不能编制凭证.";
        return false;
    }
    std::vector<TVoucherLine> lines = AllocationVoucherLines(db, s.gsdm, type, rows, o.summarizeCredit);
    // Adding up one side is enough for the header amount, because each row enters debit and credit
    // with the same amount.
    double total = 0;
    for (const TVoucherLine& l : lines)
        if (l.jdbz == "借") total += l.je;
    total = wages::RoundToDecimals(2, total);
    // `message` is left untouched here, which lets a caller that passed it in empty tell "nothing
    // to post" from a failure.
    if (!(total > 0)) return false;
    common::TVoucher voucher;
    voucher.Key = {s.gsdm, o.period, "GZ", o.number};
    voucher.Date = o.date;
    voucher.MadeOn = o.date;
    voucher.PreparerID = o.operatorId;
    voucher.Preparer = o.operatorName;
    voucher.Summary = type;
    voucher.Amount = total;
    for (const TVoucherLine& l : lines) {
        common::TVoucherLine line;
        line.Summary = l.zy;
        line.Account = l.kmdm;
        line.Debit = l.jdbz == "借";
        line.Amount = l.je;
        line.Department = l.bmdm;
        voucher.Lines.push_back(std::move(line));
    }
    // The header first, so that no line ever stands without it.
    std::vector<std::string> statements = common::VoucherRowStatements(voucher);
    // Takes the same rows as the lines did, so a row that added nothing to the voucher is not
    // linked to it. The link does not depend on an earlier SaveAllocationRows: a row not yet in
    // GZ_Gzft is inserted with its key and the link alone.
    for (const TAllocationRow& r : rows) {
        if (!(r.amount > 0)) continue;
        std::string where = " WHERE gsdm = " + QuotedStr(s.gsdm) + " AND lbdm = " + QuotedStr(s.lbdm) +
                            " AND ftlx = " + QuotedStr(type) + " AND bmdm = " + QuotedStr(r.bmdm) +
                            " AND lxdm = " + QuotedStr(r.lxdm);
        statements.push_back("IF EXISTS (SELECT * FROM GZ_Gzft" + where + ")\n    UPDATE GZ_Gzft SET pzh = " +
                             QuotedStr(o.number) + ", kjqj = " + QuotedStr(o.period) + where +
                             "\nELSE\n    INSERT INTO GZ_Gzft (gsdm, lbdm, ftlx, lxdm, bmdm, pzh, kjqj) VALUES (" +
                             QuotedStr(s.gsdm) + ", " + QuotedStr(s.lbdm) + ", " + QuotedStr(type) + ", " +
                             QuotedStr(r.lxdm) + ", " + QuotedStr(r.bmdm) + ", " + QuotedStr(o.number) +
                             ", " + QuotedStr(o.period) + ")");
    }
    message = wages::ExecuteInTransaction(db, statements);
    if (!message.empty()) message = "编制凭证时出现异常。\r\n" + message;
    return message.empty();
}

std::string DeleteAllocationVouchers(wages::IPayrollDatabase& db, const TAllocationScope& s,
                                     const std::string& runDate) {
    // A department choice narrows the vouchers to those of the chosen departments' rows.
    std::string chosen;
    // An empty choice must match no voucher, hence the condition that is always false; an unset
    // choice adds no condition and takes in every department.
    if (s.departments) {
        std::string list;
        for (const std::string& code : *s.departments) list += (list.empty() ? "" : ", ") + QuotedStr(code);
        chosen = list.empty() ? " AND 1 = 0" : " AND f.bmdm IN (" + list + ")";
    }
    // Refers to the alias v, which `vouchers` defines, so this text works only inside a query
    // built with it. Number and period are compared together, as a number alone does not identify
    // a voucher.
    const std::string linked =
        "EXISTS (SELECT * FROM GZ_Gzft f WHERE f.gsdm = " + QuotedStr(s.gsdm) + " AND f.lbdm = " +
        QuotedStr(s.lbdm) + " AND f.ybpz = '1' AND f.pzh = v.pzh AND f.kjqj = v.kjqj" + chosen + ")";
    const std::string vouchers = " v WHERE v.gsdm = " + QuotedStr(s.gsdm) +
                                 " AND v.pzly = 'GZ' AND v.pzrq > " + QuotedStr(runDate);
    // The audit check leaves out `linked`, so neither the category nor the department choice
    // narrows it: a single audited "GZ" voucher of the company after the run date stops the whole
    // deletion.
    data::DataPacket audited =
        db.Select("SELECT COUNT(*) n FROM GL_Pzml" + vouchers + " AND RTRIM(v.sh) <> ''");
    if (!audited.Rows.empty() && PacketValue(audited, 0, "n").AsInt64() > 0)
        return "本次存在已审核的凭证，删除凭证前，请先消审";
    data::DataPacket found = db.Select("SELECT v.kjqj, v.pzh FROM GL_Pzml" + vouchers + " AND " + linked);
    std::vector<std::string> statements;
    for (std::size_t r = 0; r < found.Rows.size(); ++r) {
        // The voucher's number keeps its blanks: it is matched as stored.
        const std::string key = " WHERE gsdm = " + QuotedStr(s.gsdm) +
                                " AND kjqj = " + QuotedStr(PacketText(found, r, "kjqj")) +
                                " AND pzh = " + QuotedStr(PacketValue(found, r, "pzh").AsString());
        // The lines go before their header, so no line is left without one in between. The
        // condition on pzly spares a voucher from another source that has the same period and
        // number.
        statements.push_back("DELETE FROM GL_Pznr" + key + " AND pzly = 'GZ'");
        statements.push_back("DELETE FROM GL_Pzml" + key + " AND pzly = 'GZ'");
        // Every row the voucher was made from loses its mark, and only those.
        statements.push_back("UPDATE GZ_Gzft SET ybpz = '0'" + key + " AND lbdm = " + QuotedStr(s.lbdm));
    }
    // Finding no voucher counts as success and opens no transaction.
    if (statements.empty()) return {};
    return wages::ExecuteInTransaction(db, statements);
}

}  // namespace paydesk::allocation
