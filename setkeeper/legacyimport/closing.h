#pragma once

namespace setkeeper::legacyimport {

class TImportRun;

// The closing steps of the run: the unposted balance stores (GL_Kmyek, GL_Fzyek) become
// copies of the balances; the quotes wrapped around legacy summaries are removed, accounts
// with project balances get the project mark, and the rows of the latest legacy year in the
// code tables become the set's current rows; the automatic transfer entries (GL_Zdfl) are
// imported and every transfer formula rewritten for the target's functions.
void ImportClosingSteps(TImportRun& run);

}  // namespace setkeeper::legacyimport
