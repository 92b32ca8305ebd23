#pragma once

// The fixed-asset vouchers of the general ledger (source "FA"): the month's depreciation
// posted by department and the vouchers of audited change records, each written whole or not
// at all in one transaction of the voucher provider, with the records that point at them.
// Plain routines, no window of their own (the change voucher is shown in the shared editor).

#include <string>
#include <vector>

#include "common/vouchers/voucherbox.h"

namespace assetdesk {

// BZ of the depreciation voucher's header: the voucher is known by this mark, not by its
// summary, which the editor may change. Vouchers made before the mark are known by their
// summary "计提折旧".
inline constexpr const char* DepreciationVoucherMark = "FAZJ";

// The general-ledger period that receives a voucher of the date ('yyyymmdd'): the first open
// period at or after the date's own, as 'yyyy' and the two-digit period number; "0" for none.
std::string FindOpenPeriod(const std::string& date);
// A period 'yyyypp' that is neither frozen nor closed.
bool IsPeriodOpen(const std::string& period);
// The next number of a type in the period, by the general ledger's one numbering rule; ""
// when none could be made.
std::string NextAssetVoucherNumber(const std::string& company, const std::string& source,
                                   const std::string& type, const std::string& period);
// Kind "GZ" (the fixed-asset account) or "ZJ" (the accumulated-depreciation account): a
// blank code is refused with its warning.
bool CheckVoucherAccountParameter(const std::string& kind, const std::string& code);
// Whether the account set has the general-ledger tables (warning when not).
bool GeneralLedgerExists();

// Compiles one voucher: kind "BMZJ" the month of the date's depreciation by department
// (asset code and change number empty), or "ZCZJ", "YZZJ", "YZJS", "JZZB", "LJZJ" the
// voucher of one audited change record. True when written and committed; every refusal and
// failure has shown its message.
bool MakeAssetVoucher(const std::string& kind, const std::string& date,
                      const std::string& assetCode, const std::string& company,
                      const std::string& changeNumber);

// The statements that compile the month's depreciation voucher (kind "BMZJ") as the station
// sends them in one transaction, its guarded mark first; empty after a refusal's message.
// MakeAssetVoucher sends them and reports their failure.
std::vector<std::string> DepreciationVoucherStatements(const std::string& date,
                                                       const std::string& company);

// Asks the voucher type, compiles the voucher of an audited change record and opens it in
// the voucher editor; true when it was compiled and shown.
bool MakeAndShowChangeVoucher(const std::string& company, const std::string& assetCode,
                              const std::string& kind, const std::string& changeNumber,
                              const std::string& date);

// Whether the month's depreciation voucher of the session's company is made (FA_RQ.zjpz of
// the business month is "1"); then it says "本月已编制凭证,不能再计算折旧。" and the
// depreciation run must not start.
bool DepreciationVoucherMade();

// A change record audited in the business month that waits for its voucher (FA_BDD with
// ysh '1', bzpz '0', of the kinds 1, 2, Z, J, L).
struct TWaitingChange {
    int Number = 0;          // bddbh
    char Type = 0;           // bdlx
    std::string Date;        // bdrq
    std::string AssetCode;   // gddm
    std::string AssetName;   // gdmc of the card, empty when the card is missing
};
// The company's waiting records of the date's month in the order read; raises
// base::Exception when they cannot be read.
std::vector<TWaitingChange> ReadWaitingChanges(const std::string& company, const std::string& date);
// The shown name of a kind: "资产增加" ... ; 'L' "累计折旧变动减少" as first listed, and
// "累计折旧变动" for a row put back (putBack).
std::string WaitingChangeKindText(char type, bool putBack);

// One voucher of the chosen waiting records, in the order given: the lines of each record
// (an increase against the method account of its record, a reduction against the card's net
// value and its accumulated depreciation, so that it balances; the value and depreciation
// changes with their single line), the marks of the records and of the cards of increases and
// reductions, and the header; all in one transaction. A voucher whose debits and credits
// differ, or with a line on no account, is stored marked erroneous (shID -2) and the operator
// is told. The voucher's number, or "" after the message of the refusal or failure.
std::string MakeChangeRecordsVoucher(const std::vector<int>& numbers, const std::string& company,
                                     const std::string& date);

// Opens a compiled voucher of the company and date, not audited, in the editor (edit mode,
// modal): the one of the number, or, for an empty number, the month's depreciation voucher.
// False after the message when it cannot be read.
bool ShowCompiledVoucher(const std::string& company, const std::string& date,
                         const std::string& number);

// A voucher of the voucher box, as void, restore and delete read it.
using common::TBoxVoucher;

// Whether a voucher is the month's depreciation voucher: by its mark, or, for a voucher made
// before the mark, by its summary "计提折旧".
bool IsDepreciationVoucher(const TBoxVoucher& voucher);
// Voids (restores) the selected vouchers of the business month in open periods, each in a
// transaction of its own with the business records that point at it; false when the checks
// or the operator stopped the command, or when a voucher could not be changed (told).
bool VoidAssetVoucher(const std::vector<TBoxVoucher>& selected, const std::string& date);
bool RestoreAssetVoucher(const std::vector<TBoxVoucher>& selected, const std::string& date);
// Deletes one void voucher of the box in one transaction: its header (only while it is
// void), lines and line details, and the back-links of its own records (FA_RQ.zjpz of the
// depreciation voucher; the change records' voucher and the cards' marks that carry this
// voucher's number). False, with nothing changed, when the voucher is no longer void or a
// statement failed.
bool DeleteAssetVoucher(const TBoxVoucher& voucher);

}  // namespace assetdesk
