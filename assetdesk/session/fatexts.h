#pragma once

#include <string>

namespace assetdesk {

// The name of a one-character change type ("资产增加" for "1"); empty for any other text.
std::string ChangeTypeName(const std::string& type);

// "H" when the character occurs in the text, else "N".
std::string CharFlag(const std::string& text, char c);

}  // namespace assetdesk
