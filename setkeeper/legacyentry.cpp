/*
 * Leads the user from a folder text to an import window for old file-based data. Search walks a
 * drive for a marker file and returns the folder the user accepts; Upgrade checks version and
 * folder, then calls the function held by Opener, which picks the form for the product. The
 * product's number indexes both marker tables, and the default opener reads the target database
 * from CurrentSet at the time of the call.
 */
#include "setkeeper/legacyentry.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/base/paths.h"
#include "platform/base/strutils.h"
#include "setkeeper/legacyimport/formfaupdatedata.h"
#include "setkeeper/legacyimport/formupdatedata.h"
#include "setkeeper/legacyimport/formupdatedata_gz.h"
#include "setkeeper/loginvalues.h"
#include "setkeeper/messages.h"

namespace setkeeper {

namespace {

namespace fs = std::filesystem;

// Depth first from the folder, subfolders in name order; true when the search is over.
bool Walk(const fs::path& folder, const fs::path& root, const std::string& marker,
          const std::function<void(const std::string&)>& onVisit,
          std::optional<std::string>& found) {
    // Reported before the marker test, so the caller also hears of the folder that ends the
    // search.
    onVisit(folder.string());
    if (base::paths::FindPathNoCase(folder.string() + "/", marker)) {
        // A hit in the root is accepted without a question. Elsewhere a "no" does not end the
        // walk: it goes on into this folder's own subfolders.
        if (folder == root) {
            found = folder.string();
            return true;
        }
        if (AskYesNo("找到相关数据在文件夹：" + folder.string() +
                     "\n\n确定是升级数据所在的文件夹吗？")) {
            found = folder.string();
            return true;
        }
    }
    // Directory iteration has no defined order, so the children are collected and sorted first. A
    // folder that cannot be opened gives an empty iteration and counts as having no children.
    std::vector<fs::path> children;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.is_directory(error)) children.push_back(entry.path());
    std::sort(children.begin(), children.end());
    for (const fs::path& child : children)
        if (Walk(child, root, marker, onVisit, found)) return true;
    return false;
}

}  // namespace

// Indexed by the Product value, so the entries must stay in the order of the enum.
const char* TLegacyEntry::RequiredMarker(Product product) {
    static const char* const markers[] = {"a_dwdm.dbf", "F_Rq.dbf", "G_ks.dbf"};
    return markers[product];
}

// For the general ledger this is a different file from RequiredMarker's, so a folder found by
// Search can still raise the question in Upgrade. The other two pairs differ only in letter case.
const char* TLegacyEntry::SearchMarker(Product product) {
    static const char* const markers[] = {"A_FF.DBF", "F_rq.DBF", "G_ks.dbf"};
    return markers[product];
}

// Returns a reference to one shared function object, so assigning to it replaces the opener for
// later Upgrade calls.
std::function<void(TLegacyEntry::Product, const std::string&, int)>& TLegacyEntry::Opener() {
    static std::function<void(Product, const std::string&, int)> opener =
        [](Product product, const std::string& folder, int versionIndex) {
            if (CurrentSet().database.empty()) {
                ShowInformation("请首先选择要升级的目标账套。");
                return;
            }
            bde::TDatabase connection;
            connection.SetDatabaseName("legacyimport");
            PointDatabase(connection, CurrentSet().database);
            // Declared after the connection it is given, so the form is destroyed first.
            std::unique_ptr<legacyimport::TFormLegacyUpdate> form;
            if (product == FixedAssets)
                form = std::make_unique<legacyimport::TFormFAUpdateData>(nullptr, connection);
            else if (product == Payroll)
                form = std::make_unique<legacyimport::TFormUpdateData_GZ>(nullptr, connection);
            else
                form = std::make_unique<legacyimport::TFormUpdateData>(nullptr, connection,
                                                                       versionIndex == Version31);
            form->SetLegacyFolder(folder);
            form->ShowModal();
        };
    return opener;
}

// Versions are compared by list index, so 3.0 for dos (index 2) and 2.0 for windows (index 4) are
// both refused, while 3.0 for windows (index 5) passes.
bool TLegacyEntry::Upgrade(int versionIndex, Product product, const std::string& folderText) {
    if (versionIndex < FirstSupportedVersion) {
        ShowInformation("本工具不支持V3.0以下版本的账务数据，请首先使用V3.0, V3.1升级。");
        return false;
    }
    // The folder gets exactly one added backslash when it lacks one: "D:\zw" becomes "D:\zw\".
    // This Windows form goes to the opener; the mapped path serves only the marker check.
    std::string folder(base::TrimBlanks(folderText));
    if (folder.empty() || folder.back() != '\\') folder += "\\";
    std::string local = base::paths::MapWindowsPath(folder);
    if (!base::paths::FindPathNoCase(local, RequiredMarker(product)) &&
        !AskYesNo("你选择的账套文件夹不对!\r\r继续吗?", vcl::mtInformation))
        return false;
    Opener()(product, folder, versionIndex);
    return true;
}

std::optional<std::string> TLegacyEntry::Search(
    Product product, const std::string& folderText,
    const std::function<void(const std::string&)>& onVisit) {
    // "D:\zw" gives 'd'; an empty text or one without a colon in second place gives 'c'. The cast
    // is needed because tolower is undefined for negative char values.
    char drive = folderText.size() >= 2 && folderText[1] == ':'
                     ? static_cast<char>(std::tolower(static_cast<unsigned char>(folderText[0])))
                     : 'c';
    fs::path root = fs::path(base::paths::DrivesFolder()) / std::string(1, drive);
    std::error_code error;
    if (!fs::is_directory(root, error)) {
        ShowError("指定盘不存在，或未格式化，请检查。");
        return std::nullopt;
    }
    std::optional<std::string> found;
    // The walk starts at the drive's root, whatever folder the text names. The warning also
    // appears when every hit was declined.
    if (!Walk(root, root, SearchMarker(product), onVisit, found))
        ShowWarning("目标盘中没有搜索到指定版本的数据。");
    return found;
}

}  // namespace setkeeper
