#pragma once

#include <string>
#include <string_view>

namespace setkeeper::legacyimport {

class TImportRun;

// The first sections of the run: the coding scheme of the set's parameters, currencies,
// departments, accounting periods, partners with the region table, projects, illegal account
// pairs and voucher types.
void ImportCodeTables(TImportRun& run);

// Whether a company's folder as the legacy company table names it (dwlj) is a whole part of
// the search folder text: D:\OLD\001 is part of D:\OLD\001\..\zwsys, not of D:\OLD\0010\.
bool CompanyFolderMatches(std::string_view companyFolder, std::string_view searchText);

}  // namespace setkeeper::legacyimport
