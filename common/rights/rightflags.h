#pragma once

namespace common {

// The right flags that the operator window and the log viewer test, in the fixed-asset client's
// numbering; the payroll client maps them onto its own.
inline constexpr int OperationLogRight = 84;
inline constexpr int OperatorManagerRight = 85;

}  // namespace common
