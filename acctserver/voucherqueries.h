#pragma once

#include <string>
#include <vector>

#include "acctserver/providers.h"

namespace acctserver {

// The fixed queries over the general ledger's voucher tables that the fixed-asset and payroll
// modules both offer, with their parameters and the update objects of the voucher header.

// All columns of one voucher's rows in a table: gsdm, kjqj, pzly and pzh equal @gsdm, @kjqj,
// @pzly and @pzh.
std::string VoucherRowsText(const std::string& table);
const std::vector<TProviderParam>& VoucherKeyParams();
// Inserts, modifies and deletes of the voucher header GL_PZML, rows found by their old key.
const TUpdateObject& VoucherHeaderUpdate();

// The voucher-box list: the dates pzrq, srrq, shrq and jzrq shown as "yyyy-mm-dd" (an empty
// date stays empty), then every column of the header row, for the headers of GL_Pzml within
// the parameters' ranges; with @xj other than '0' only vouchers with a line on an account
// whose auxiliary kinds (fzhs) hold "X".
// With numericNumbers the voucher numbers compare by the value of their last six characters.
std::string VoucherBoxText(bool numericNumbers = false);
const std::vector<TProviderParam>& VoucherBoxParams();
// The header's update object with the amount pzje as well.
const TUpdateObject& VoucherBoxUpdate();

// All columns of the rows of one company, source and period whose voucher number lies strictly
// between @PzhFrom and @pzhTo.
std::string VoucherRangeText(const std::string& table);
const std::vector<TProviderParam>& VoucherRangeParams();

// gsdm, Kjqj, Pzly, Pzh and zt of the headers within the voucher-box list's ranges of
// periods, numbers and entering operators and its "X"-account filter, without a date range.
std::string VoucherSpanText();
const std::vector<TProviderParam>& VoucherSpanParams();

// All columns of pubbizh whose kmnd and gsdm equal @kmnd and @gsdm.
extern const char* const CurrencyYearText;
const std::vector<TProviderParam>& CurrencyYearParams();

// All columns of Pubhlb whose wbdm and gsdm equal @wbdm and @gsdm.
extern const char* const ExchangeRatesText;
const std::vector<TProviderParam>& ExchangeRatesParams();

}  // namespace acctserver
