#pragma once

#include <optional>
#include <string>

#include "platform/base/clock.h"
#include "platform/bde/database.h"
#include "setkeeper/legacyimport/importprompts.h"
#include "setkeeper/legacyimport/legacyfiles.h"

// The unit record of a legacy fixed-asset or payroll folder, found in the product's system
// folder beside the company folders, and the set's own unit for the comparison.
namespace setkeeper::legacyimport {

// Where a product keeps its unit records.
struct TUnitSource {
    const char* systemFolder;  // "Gdsys", "GZsys"
    const char* file;          // "F_dwdm.dbf", "G_dwdm.dbf"
    const char* schemeColumn;  // the product's own scheme: "dwkm" categories, "dwlx" types
    const char* noFolderText;  // the message when the system folder or its file is missing
};

struct TLegacyUnit {
    std::string code;          // dwdm
    std::string name;          // dwmc
    std::string deptScheme;    // dwbm, as the set keeps a scheme ("2-2")
    std::string ownScheme;     // the source's scheme column, the same way
    std::string startText;     // dwrq as its text (yyyymmdd for a date column)
    base::TDateTime startDate = 0;  // dwrq of a date column
    // The set's unit (GL_Ztcs hsdwdm, hsdwmc, bmbmfa), trimmed; empty when it has no row.
    std::string currentCode, currentName, currentDeptScheme;
};

// The unit code a legacy folder (ending in "\") names: characters 4 and 5 of its own name
// (ZT001 → 01); nullopt when the folder text has no parent.
std::optional<std::string> FolderUnitCode(const std::string& legacyFolder);

// The position of the unit's row in a unit file; nullopt when it has none.
std::optional<std::size_t> FindUnitRow(const TLegacyRows& rows, const std::string& code);

// The folder text of the system folder beside a legacy folder ("D:\OLD\ZT001\" → "D:\OLD\Gdsys").
std::string SystemFolderText(const std::string& legacyFolder, const char* systemFolder);

// Reads the unit record of the legacy folder and the set's unit. A missing system folder or
// file, or a file without the folder's unit, is told (error, OK) and gives nullopt; so does a
// damaged unit file.
std::optional<TLegacyUnit> ReadLegacyUnit(bde::TDatabase& target, const std::string& legacyFolder,
                                          const TUnitSource& source, TImportPrompts& prompts);

// The warning of a unit whose department scheme differs from the set's; `advice` adds the
// advice to stop and make them agree first.
std::string UnitMismatchText(const TLegacyUnit& unit, bool advice);

}  // namespace setkeeper::legacyimport
