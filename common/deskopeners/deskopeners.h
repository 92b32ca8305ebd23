#pragma once

#include <functional>
#include <string>

namespace common {

// Hands the openers of the shared desk units to the program's command registry, by the names
// its menu commands use: OpenCompanyList, ShowSetCompany, ShowChangePassword, ShowSysOptions,
// RunUserProgram (the stored choice), OpenMailBox and OpenOperationLog. Each opener reads
// DeskHost(), which the program fills before it runs one.
using TRegisterOpener = std::function<void(const std::string& name, std::function<void()> opener)>;
void RegisterDeskOpeners(const TRegisterOpener& registerOpener);

}  // namespace common
