#pragma once

#include <string>

namespace assetdesk {

// The code kinds of the fixed-asset tables and their rules: 'S' asset categories (the set's
// category rule), 'Z' increase and decrease ways ("1-3"), 'B' departments, 'G' companies (the
// general-ledger rules of the session), 'Y' usage states ("1-3"). Any other kind has no rule.
std::string FACodeRule(char kind);
// The digits of a level (1 to 10); 0 when the rule has none.
int FACodeLevelLength(char kind, int level);
// The level (1 to 7) of a code; 0 when it fits none.
int FACodeLevelOfCode(char kind, const std::string& code);
int FACodeLevelCount(char kind);
// The code cut to the level above; empty for a first-level code.
std::string FAParentCode(char kind, const std::string& code);

// The level lengths of the shared code tables by their general-ledger kind: 'G' companies,
// '0' departments, '1' projects; 0 for any other kind.
int PubCodeLevelLength(char kind, int level);

// Whether no code of the kind that begins with the code is in use (its syzt below "1"), in the
// company table ('G') or in the session company's departments ('0') or projects ('1'). False
// for any other kind, without a query; a failing query is told ("打开数据表出错，请退出重试。")
// and answers false.
bool CodeNotInUse(const std::string& code, char kind);

}  // namespace assetdesk
