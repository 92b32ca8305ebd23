/*
 * Translates depreciation formulas between item names and item codes by plain text replacement,
 * using one table for both directions. The formula is not parsed: text that matches no item passes
 * through unchanged.
 */
#include "assetdesk/codes/depreciationitems.h"

namespace assetdesk {

namespace {

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement is never scanned again and the
    // loop ends.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

const std::array<TDepreciationItem, 15>& DepreciationItems() {
    static const std::array<TDepreciationItem, 15> items{{
        {"zjxm01", "本月工作量"},
        {"zjxm02", "工作总量"},
        {"zjxm03", "累计工作量"},
        {"zjxm04", "使用年限"},
        {"zjxm05", "已用月份"},
        {"zjxm06", "月初净残值率"},
        {"zjxm07", "月初净残值"},
        {"zjxm08", "月初累计折旧"},
        {"zjxm09", "月折旧额"},
        {"zjxm10", "月折旧率"},
        {"zjxm11", "剩余使用年限"},
        {"zjxm12", "年数总和"},
        {"zjxm13", "原值"},
        {"zjxm14", "期初帐面余额"},
        {"zjxm15", "已计提月份"},
    }};
    return items;
}

std::string ItemNamesToCodes(const std::string& text) {
    // 月初净残值率 before 月初净残值, 剩余使用年限 before 使用年限.
    static constexpr int order[] = {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 3, 14};
    std::string coded = text;
    // The numbers are positions in the item table, so reordering that table breaks them. Were 使用年限
    // (position 3) replaced before 剩余使用年限 (position 10), the longer name would become "剩余zjxm04".
    for (int index : order)
        ReplaceAll(coded, DepreciationItems()[index].Name, DepreciationItems()[index].Code);
    return coded;
}

std::string ItemCodesToNames(const std::string& text) {
    std::string named = text;
    // The codes are equally long and differ from each other, so none contains another and table
    // order will do.
    for (const TDepreciationItem& item : DepreciationItems())
        ReplaceAll(named, item.Code, item.Name);
    return named;
}

bool UsesWorkloadItem(const std::string& formula) {
    for (const char* code : {"zjxm01", "zjxm02", "zjxm03"})
        if (formula.find(code) != std::string::npos) return true;
    return false;
}

}  // namespace assetdesk
