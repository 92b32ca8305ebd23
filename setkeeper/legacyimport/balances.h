#pragma once

namespace setkeeper::legacyimport {

class TImportRun;

// The account balances of each year in base currency, foreign currency and quantity (GL_Kmye,
// told apart by the balance kind B, W and S), the account budgets (GL_Kmys) and the department
// and project budgets (GL_Fzys).
void ImportBalancesAndBudgets(TImportRun& run);

}  // namespace setkeeper::legacyimport
