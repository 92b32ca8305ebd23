#pragma once

#include <string>
#include <vector>

namespace assetdesk {

// Loads what the chosen account set says about itself into the session: marks the operator in
// use, patches the schema, reads GL_ZTCS and FA_ZTCS. False, with the error in message, when a
// query fails: the login is then refused rather than run on defaults. An account set whose
// FA_ZTCS has no row is told so and runs on the defaults, so that its parameters can be set.
// The caller shows the session's panels afterwards, whether or not the load passed.
bool LoadAssetSetParameters(std::string& message);
// Adds the columns that older account sets lack; each check's and statement's failure is
// passed over.
void PatchAssetSchema();
// Whether cards lack a depreciation account, or categories disagree with their own company's
// cards on depreciation (after an upgrade).
bool CardsNeedUpgradeTidy();

}  // namespace assetdesk
