/*
 * Supplies the fixed-asset rules that the shared reader and writer of exchange files ask for. One
 * static list of tables sets the order, and a table's position in it is its entry number, from
 * which the group files are made up. AssetQvdDialect hands the table lookup, the scheme key and
 * the column filter over as callbacks, so reading and writing follow the same rules.
 */
#include "assetdesk/exchange/format/qvdformat.h"

#include <cstdio>

#include "platform/base/strutils.h"

namespace assetdesk::exchange {

const std::vector<TExchangeEntry>& ExchangeCatalogue() {
    // Positions carry meaning: a table added among the first ten moves the start of the business
    // data, and FirstBusinessEntry has to move with it.
    static const std::vector<TExchangeEntry> catalogue = {
        {"部门对应折旧科目库", "FA_BMZJ"}, {"附属设备库", "FA_FSSB"},
        {"资产类别库", "FA_GDLB"},         {"卡片项目结构库", "FA_KPJG"},
        {"使用状况库", "FA_SYZK"},         {"卡片样式库", "FA_YS"},
        {"卡片样式类别库", "FA_YSLB"},     {"折旧方法定义库", "FA_ZJFF"},
        {"增减方式库", "FA_ZJFS"},         {"部门库", "PUBBMXX"},
        {"变动单库", "FA_BDD"},            {"月份资料及日期表库", "FA_RQ"},
        {"工作量表库", "FA_GZL"},          {"折旧分配表库", "FA_ZJFP"},
        {"卡片库", "FA_KP"},
    };
    return catalogue;
}

int ExchangeEntryOf(std::string_view table) {
    const auto& catalogue = ExchangeCatalogue();
    for (std::size_t i = 0; i < catalogue.size(); ++i)
        if (base::SameText(catalogue[i].Table, table)) return static_cast<int>(i);
    return -1;
}

// Nothing after the third character is tested, so "gd1" and "GD12" match while "gddm" does not.
bool IsCardItemColumn(std::string_view column) {
    return column.size() >= 3 && (column[0] == 'g' || column[0] == 'G') &&
           (column[1] == 'd' || column[1] == 'D') && column[2] >= '0' && column[2] <= '9';
}

std::string SchemeKeyOf(std::string_view table) {
    const std::string upper = base::UpperCase(table);
    if (upper == "FA_GDLB") return "LBFJ=";
    if (upper == "FA_SYZK") return "SYFJ=";
    if (upper == "FA_ZJFS") return "ZJFJ=";
    if (upper == "PUBBMXX") return "BMFJ=";
    return {};
}

std::string GroupFileName(TQvdGroupKind kind, int year, int period) {
    const char* prefix = kind == TQvdGroupKind::Basic      ? "JCZL"
                         : kind == TQvdGroupKind::Business ? "YWZL"
                                                           : "SYZL";
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d%02d", year, period);
    return std::string(prefix) + digits + ".qvd";
}

// The range is half open: Basic gives 0 to 9, Business 10 to 14 and All 0 to 14.
std::vector<int> GroupEntries(TQvdGroupKind kind) {
    const int first = kind == TQvdGroupKind::Business ? FirstBusinessEntry : 0;
    const int last = kind == TQvdGroupKind::Basic ? FirstBusinessEntry
                                                  : static_cast<int>(ExchangeCatalogue().size());
    std::vector<int> entries;
    for (int i = first; i < last; ++i) entries.push_back(i);
    return entries;
}

const common::exchange::TQvdDialect& AssetQvdDialect() {
    static const common::exchange::TQvdDialect dialect{
        [](std::string_view table) {
            // A known table comes back in the catalogue's spelling, "fa_kp" as "FA_KP"; an unknown
            // one gives an empty string.
            const int entry = ExchangeEntryOf(table);
            return entry < 0 ? std::string() : ExchangeCatalogue()[static_cast<std::size_t>(entry)].Table;
        },
        [](std::string_view table) { return SchemeKeyOf(table); },
        [](std::string_view table, std::string_view column) {
            return base::SameText(table, "FA_KP") && IsCardItemColumn(column);
        },
        false};
    return dialect;
}

}  // namespace assetdesk::exchange
