#pragma once

namespace paydesk {

// Registers 分摊类型设置 (OpenAllocationTypes) and 凭证箱 (OpenPayrollVoucherBox).
void RegisterAllocationOpeners();

// Builds an open allocation window "工资费用分摊" again so that it follows changed types or a
// changed department choice; nothing when none is open.
void RebuildCostAllocation();

}  // namespace paydesk
