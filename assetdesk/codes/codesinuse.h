#pragma once

#include <string>

namespace assetdesk {

// Whether a card of the company carries a code that begins with the code in the column of
// FA_KP. A failed query shows "打开数据表出错，请重试。" and answers true, so that nothing is
// deleted on a guess.
bool CardsCarryCodePrefix(const std::string& column, const std::string& code);
// Whether a card of the company carries the way's name (column zjfs).
bool CardsCarryWayName(const std::string& name);

// The refusal of a delete whose rows cards carry: shows "<what>：<code>已被卡片使用，您不能删除。"
// (warning) and answers true.
bool RefuseCodeInUse(const std::string& column, const std::string& code, const std::string& what);

}  // namespace assetdesk
