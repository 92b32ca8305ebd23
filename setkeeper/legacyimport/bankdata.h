#pragma once

namespace setkeeper::legacyimport {

class TImportRun;

// The partner business items (GL_Wlyw) and the bank records: the bank journal (GL_Yhrjz), the
// bank statements (GL_Yhdzd), the bank accounts (GL_Yhzh) and the reconciliation statements
// (GL_Yetjb). Partner items and journal rows are filed under the period of their dates, so
// the accounting periods must have been imported before.
void ImportPartnerAndBankData(TImportRun& run);

}  // namespace setkeeper::legacyimport
