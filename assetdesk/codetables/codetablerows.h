#pragma once

#include <string>
#include <utility>
#include <vector>

#include "assetdesk/cards/carddatabase.h"

// The rows of a company's code table as the code-table windows read them: a table keyed by the
// company (gsdm) and a fixed-width code column whose levels are numbers, each level three
// digits below the first. The table's and columns' names are the program's own, never typed.
// The lookups raise base::EDatabaseError.
namespace assetdesk {

// The select of the table's rows of the company by code.
std::string CodeTableSelect(const std::string& table, const std::string& codeColumn,
                            const std::string& gsdm);

// Whether the company's table has the code.
bool CodeTableHasCode(ICardDatabase& db, const std::string& table, const std::string& codeColumn,
                      const std::string& gsdm, const std::string& code);

// The code a new row below `code` takes (blank: a first-level row): one above the last code
// below it, or code + "001" ("1" at the first level) when there is none.
std::string NextChildCode(ICardDatabase& db, const std::string& table,
                          const std::string& codeColumn, const std::string& gsdm,
                          const std::string& code);

// The company's codes and names of a table, trimmed, by code.
std::vector<std::pair<std::string, std::string>> CodeTableNames(ICardDatabase& db,
                                                                const std::string& table,
                                                                const std::string& codeColumn,
                                                                const std::string& nameColumn,
                                                                const std::string& gsdm);

}  // namespace assetdesk
