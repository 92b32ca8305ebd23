/*
 * Builds and sends the SQL for the banks of one company in GZ_YH. Reads answer from the rows that
 * come back, writes go out as single statements, and texts enter the SQL through QuotedStr.
 * InsertBank and DeleteBank send their statement without a check of their own, so a caller asks
 * BankExists or IsBankUsed first.
 */
#include "paydesk/codestables/banks.h"

#include "platform/base/strutils.h"

namespace paydesk::codes {

namespace {

using base::QuotedStr;

// Starts with a space so that it can follow a table name directly. Both keys are needed: yhdm
// alone would also match the same code in another company.
std::string Bank(const std::string& gsdm, const std::string& yhdm) {
    return " where gsdm=" + QuotedStr(gsdm) + " and yhdm=" + QuotedStr(yhdm);
}

// The column name goes into the SQL bare, so it must be a fixed name and not input. No order is
// asked for, so an index in BankCodes need not mean the same bank in BankNames.
std::vector<std::string> Column(wages::IPayrollDatabase& db, const std::string& gsdm,
                                const std::string& column) {
    const data::DataPacket p =
        db.Select("Select " + column + " from GZ_YH where gsdm=" + QuotedStr(gsdm));
    std::vector<std::string> values;
    for (std::size_t r = 0; r < p.Rows.size(); ++r)
        values.push_back(wages::PacketText(p, r, column));
    return values;
}

}  // namespace

std::string BankListSelect(const std::string& gsdm) {
    return "select yhdm,yhname from GZ_YH where gsdm=" + QuotedStr(gsdm);
}

bool IsBankUsed(wages::IPayrollDatabase& db, const std::string& gsdm, const std::string& yhdm) {
    // Stopped employees count as well, as gztf is not tested.
    return !db.Select("select zydm from GZ_ZYXX where gsdm=" + QuotedStr(gsdm) +
                      " and dfyhdm=" + QuotedStr(yhdm))
                .Rows.empty();
}

bool BankExists(wages::IPayrollDatabase& db, const std::string& gsdm, const std::string& yhdm) {
    return !db.Select("Select * from GZ_YH" + Bank(gsdm, yhdm)).Rows.empty();
}

std::vector<std::string> BankCodes(wages::IPayrollDatabase& db, const std::string& gsdm) {
    return Column(db, gsdm, "yhdm");
}

std::vector<std::string> BankNames(wages::IPayrollDatabase& db, const std::string& gsdm) {
    return Column(db, gsdm, "yhname");
}

void InsertBank(wages::IPayrollDatabase& db, const std::string& gsdm, const std::string& yhdm,
                const std::string& yhname) {
    db.Execute("insert into GZ_YH (gsdm, yhdm, yhname) values (" + QuotedStr(gsdm) + ", " +
               QuotedStr(yhdm) + ", " + QuotedStr(yhname) + ")");
}

void RenameBank(wages::IPayrollDatabase& db, const std::string& gsdm, const std::string& yhdm,
                const std::string& yhname) {
    // Changes GZ_YH only; the bank name held in the employee records (dfyhmc) is not touched.
    db.Execute("update GZ_YH set yhname=" + QuotedStr(yhname) + Bank(gsdm, yhdm));
}

void DeleteBank(wages::IPayrollDatabase& db, const std::string& gsdm, const std::string& yhdm) {
    db.Execute("delete GZ_YH" + Bank(gsdm, yhdm));
}

}  // namespace paydesk::codes
