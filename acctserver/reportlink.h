#pragma once

#include "common/formula/analysiscalls.h"

namespace acctserver {

// The report system's outside library "librptlink.so" with its two C functions
// ReportLinkValue(text) -> double and ReportLinkCheck(text) -> one-byte Boolean, loaded once
// from the system's library path at the first use; nullptr when it is not there or lacks
// either function. The server runs without it: RPTLINK is then worth "?" and fails the check.
const common::formula::TReportLink* OutsideReportLink();

}  // namespace acctserver
