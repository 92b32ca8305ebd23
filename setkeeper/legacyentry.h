#pragma once

#include <functional>
#include <optional>
#include <string>

namespace setkeeper {

// The entry to the import of the earlier file-based versions' data (数据升级): the checks
// before an import window opens, the window's opener, and the quick search for a legacy
// folder on a drive.
class TLegacyEntry {
public:
    enum Product { GeneralLedger = 0, FixedAssets = 1, Payroll = 2 };
    // Versions: 1.0, 2.0, 3.0 for dos, 1.0, 2.0, 3.0, 3.1 for windows (index 0 to 6).
    static constexpr int FirstSupportedVersion = 5;
    static constexpr int Version31 = 6;

    // Opens the import window of a product on a legacy folder (ending in "\"), for the version
    // chosen, importing into the set chosen on the main window.
    static std::function<void(Product, const std::string& folder, int versionIndex)>& Opener();

    // 升级: refuses versions before 3.0 for windows, asks when the product's marker file is
    // missing, then opens the import; false when nothing was opened.
    static bool Upgrade(int versionIndex, Product product, const std::string& folderText);

    // 快速搜索: walks the drive of the folder text (C when it names none) depth first for the
    // product's marker; each folder visited is told to onVisit; a hit outside the root asks.
    // Answers the accepted folder; nullopt after the warning that nothing was found, or when
    // the drive cannot be read.
    static std::optional<std::string> Search(
        Product product, const std::string& folderText,
        const std::function<void(const std::string&)>& onVisit);

    static const char* RequiredMarker(Product product);
    static const char* SearchMarker(Product product);
};

}  // namespace setkeeper
