#pragma once

namespace setkeeper::legacyimport {

class TImportRun;

// The auxiliary balances of each year (GL_Fzye) by department, project, department and
// project, department and partner, partner, and project and partner, each in base currency,
// foreign currency and quantity; after the project balances the projects used by each account
// (GL_Xmkm) are rebuilt from them.
void ImportAuxiliaryBalances(TImportRun& run);

}  // namespace setkeeper::legacyimport
