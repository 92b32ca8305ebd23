/*
 * Collects what the legacy data and the target each say about the accounting unit, so that the
 * user can be asked about a difference. ReadLegacyUnit takes the unit code from the account-set
 * folder's name, looks it up in a table of a neighbouring system folder and adds the target's
 * present values. UnitMismatchText only words the question; comparing the two sides is left to the
 * caller.
 */
#include "setkeeper/legacyimport/legacyunit.h"

#include <filesystem>

#include "platform/base/exceptions.h"
#include "platform/base/paths.h"
#include "platform/base/strutils.h"
#include "setkeeper/legacyimport/legacytext.h"
#include "setkeeper/legacyimport/targetrow.h"

namespace setkeeper::legacyimport {

namespace {

constexpr const char* NoUnitText = "找不到该账套的单位资料,你选择的升级目录不正确！";

}  // namespace

// The code is the fourth and fifth characters of the last folder: "D:\data\ABC01\" gives "01". No
// value means the path has no folder separator, while a name of three characters or fewer gives an
// empty code that is still looked up.
std::optional<std::string> FolderUnitCode(const std::string& legacyFolder) {
    std::string folder = legacyFolder;
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    std::size_t slash = folder.rfind('\\');
    if (slash == std::string::npos) return std::nullopt;
    std::string name = folder.substr(slash + 1);
    return name.size() > 3 ? name.substr(3, 2) : std::string();
}

// The first row with exactly this code wins.
std::optional<std::size_t> FindUnitRow(const TLegacyRows& rows, const std::string& code) {
    for (std::size_t i = 0; i < rows.Count(); ++i)
        if (rows.Row(i).AsString("dwdm") == code) return i;
    return std::nullopt;
}

std::string SystemFolderText(const std::string& legacyFolder, const char* systemFolder) {
    std::string folder = legacyFolder;
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    // Replaces the last folder: "D:\data\ABC01\" with "sys" gives "D:\data\sys". Without a
    // backslash, rfind gives npos, adding 1 wraps to 0, and only the system folder's name remains.
    return folder.substr(0, folder.rfind('\\') + 1) + systemFolder;
}

std::optional<TLegacyUnit> ReadLegacyUnit(bde::TDatabase& target, const std::string& legacyFolder,
                                          const TUnitSource& source, TImportPrompts& prompts) {
    std::optional<std::string> code = FolderUnitCode(legacyFolder);
    // This case returns without a message; the other empty results below show one first.
    if (!code) return std::nullopt;
    std::string folder =
        base::paths::MapWindowsPath(SystemFolderText(legacyFolder, source.systemFolder) + "\\");
    std::optional<std::string> file = base::paths::FindPathNoCase(folder, source.file);
    if (!file) {
        prompts.ShowFailure(source.noFolderText);
        return std::nullopt;
    }
    TLegacyUnit unit;
    // Covers the legacy table only. An error from the target's query further down goes to the
    // caller.
    try {
        TLegacyRows rows(*file);
        std::optional<std::size_t> found = FindUnitRow(rows, *code);
        if (!found) {
            prompts.ShowFailure(NoUnitText);
            return std::nullopt;
        }
        const bde::DbfRecord& row = rows.Row(*found);
        unit.code = row.AsString("dwdm");
        // Takes the raw field, because broken characters can be recognised only in the stored GBK
        // bytes.
        unit.name = DropBrokenDoubleBytes(row.Raw("dwmc"));
        unit.deptScheme = CodingSchemeText(row.AsString("dwbm"));
        unit.ownScheme = CodingSchemeText(row.AsString(source.schemeColumn));
        unit.startText = row.AsString("dwrq");
        int dwrq = rows.Table().FieldByName("dwrq");
        // The column's type is tested because it may be text or a date. startText is filled either
        // way, startDate only from a true date column.
        if (rows.Table().Field(dwrq).Type == bde::DbfType::Date) unit.startDate = row.AsDate(dwrq);
    } catch (const base::Exception& error) {
        prompts.ShowFailure(std::string("不能读取原数据文件 ") + *file + "\r" + error.what());
        return std::nullopt;
    }
    sqlserver::BatchResult result = target.ExecuteBatch("select hsdwdm, hsdwmc, bmbmfa from GL_Ztcs");
    // When the table has no row, the current values keep their defaults and the unit is still
    // returned.
    if (const std::vector<sqlserver::Value>* row = result.FirstRow()) {
        unit.currentCode = TrimmedText((*row)[0]);
        unit.currentName = TrimmedText((*row)[1]);
        unit.currentDeptScheme = TrimmedText((*row)[2]);
    }
    return unit;
}

std::string UnitMismatchText(const TLegacyUnit& unit, bool advice) {
    std::string text = "发现现有数据和升级下数据不一致:\r\n\r\n";
    text += "升级数据\r\n核算单位代码: " + unit.code + "\r\n核算单位名称: " + unit.name +
            "\r\n部门分级: " + unit.deptScheme + "\r\n\r\n";
    text += "现有数据\r\n核算单位代码: " + unit.currentCode + "\r\n核算单位名称: " +
            unit.currentName + "\r\n部门分级: " + unit.currentDeptScheme + "\r\n\r\n";
    if (advice) text += "建议你中止操作,使部门分级一致后在升级!\r否则升级数据不能正常使用!\r\n";
    // Explains the answers No and Abort, so the question shown with this text has to offer both.
    text += "选择:\r\r否 将不改变现有数据,继续升级\r\n终止 将中断升级操作\r\n";
    return text;
}

}  // namespace setkeeper::legacyimport
