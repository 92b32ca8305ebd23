#pragma once

#include <string>

// What the main windows of the two clients share.
namespace common {

// The help command that shows how to use help.
inline constexpr unsigned HelpOnHelp = 0x0004;

// The home page "Tavo主页" opens unless HomePage in RAved.ini names another.
inline constexpr const char* DefaultHomePage = "https://www.tavo-vexo.example/";

// A menu caption without its access key, as the function tree names the command: "卡片增加(&Z)"
// is 卡片增加; a key marked elsewhere in the caption is only unmarked.
std::string MenuFunctionName(const std::string& caption);

// After "集团公司引入引出": the exchange window, when it opened, shows its group import page.
void SelectGroupImportPage();

}  // namespace common
