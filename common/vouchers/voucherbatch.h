#pragma once

// Writing a voucher: the statements of one save, run as one transaction through the voucher
// provider ProviderSavePZ, and the "used" marks it leaves on the code tables. Every voucher of
// both clients is saved through a TVoucherBatch.

#include <string>
#include <utility>
#include <vector>

#include "common/vouchers/voucher.h"
#include "common/vouchers/voucherrows.h"

namespace data {
class TCustomRemoteServer;
}

namespace common {

// A code a voucher refers to, by kind letter: L voucher type, R operator (the ID), K account,
// W currency, 0 department, 1 project, 2 employee, 3 business unit, X cash-flow item, 4 to 9
// custom item, S remark item.
using TUsedCode = std::pair<char, std::string>;

// The update that marks a code used (syzt '1'); empty for an unknown kind letter.
std::string UsedMarkStatement(char kind, const std::string& code);

// The statements that replace the stored voucher by this one, header, lines and details, with
// the used marks, in one transaction: every statement is followed by an error test that takes
// the whole transaction back. The snapshot guards the save: when the stored voucher is no
// longer the one loaded (saved meanwhile by another station, audited, posted or voided) the
// batch fails before it writes anything.
std::vector<std::string> VoucherSaveBatch(const TVoucher& voucher,
                                          const std::vector<TUsedCode>& used,
                                          const TVoucherSnapshot& loaded);

// The error test that follows every statement of a voucher batch.
extern const char* const VoucherBatchErrorTest;

// The statements of one voucher transaction as the voucher provider runs them: the
// transaction's start, each statement followed by the error test that takes the whole
// transaction back, and the commit.
class TVoucherBatch {
public:
    TVoucherBatch();
    // A statement, followed by the error test.
    void Add(std::string statement);
    // A statement that tests and takes the transaction back by itself.
    void AddTested(std::string statement);
    // A guarded update: when it changes no row the whole transaction is taken back.
    void AddGuarded(const std::string& update);
    // The rows of a voucher (VoucherRowStatements), each followed by the error test.
    void AddVoucher(const TVoucher& voucher);
    // All statements with the commit.
    std::vector<std::string> Statements() const;
    // Sends them through RunVoucherBatch.
    bool Run(data::TCustomRemoteServer* connection) const;

private:
    std::vector<std::string> lines_;
};

// Sends a batch to ProviderSavePZ ("ClearSQL", the statements, "ExecSQL") and reads its
// result: true when it answers "OK". A failing request counts as a failed batch.
bool RunVoucherBatch(data::TCustomRemoteServer* connection, const std::vector<std::string>& batch);

// What is stored of a voucher now, read by its key: the guard of the next save.
TVoucherSnapshot ReadVoucherSnapshot(const TVoucherKey& key);

}  // namespace common
