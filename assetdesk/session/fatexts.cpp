/*
 * Small text helpers without shared state: one maps a change type to its display name, the other
 * turns a character search into a flag letter.
 */
#include "assetdesk/session/fatexts.h"

#include <utility>

namespace assetdesk {

std::string ChangeTypeName(const std::string& type) {
    static constexpr std::pair<char, const char*> Names[] = {
        {'1', "资产增加"},     {'2', "资产减少"},     {'Z', "原值增加"},     {'J', "原值减少"},
        {'Y', "部门转移"},     {'U', "使用部门变动"}, {'S', "使用状况变动"}, {'F', "折旧方法调整"},
        {'N', "使用年限变动"}, {'L', "累计折旧变动"}, {'G', "工作总量变动"}, {'C', "净残值变动"},
        {'T', "类别调整"},     {'A', "净残值率变动"}, {'O', "其它调整"}};
    // Without this check a longer text such as "12" would match on its first character.
    if (type.size() != 1) return {};
    for (const auto& [code, name] : Names)
        if (type[0] == code) return name;
    return {};
}

std::string CharFlag(const std::string& text, char c) {
    return text.find(c) == std::string::npos ? "N" : "H";
}

}  // namespace assetdesk
