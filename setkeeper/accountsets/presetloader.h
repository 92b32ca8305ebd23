#pragma once

#include <string>

#include "platform/sqlserver/server.h"

// The loaders of the preset files into the account set a session is in (see presetfiles.h for
// the files' form).
namespace setkeeper {

// Appends the accounts of one section of "Prekm.qvf" to GL_Kmxx. False, with the reason in
// `error`, when the file is missing, holds no such section, or a row cannot be saved (the rows
// saved before stay).
bool LoadPresetAccounts(sqlserver::Session& session, const std::string& path,
                        const std::string& section, std::string& error);

// Appends the account detail categories of section "1" of "Prekmmxlb.qvf" to GL_kmmxfl, with
// the same result as LoadPresetAccounts.
bool LoadPresetAccountCategories(sqlserver::Session& session, const std::string& path,
                                 std::string& error);

// Loads the sections GL_TDGSML, GL_TDGSNR and GL_XJLLXM of "PreData.QVF"; for a demo set it
// stops at GL_XJLLXM without loading it. base::EInOutError when the file is missing or
// unreadable, base::EDatabaseError when a row cannot be saved.
void LoadPresetData(sqlserver::Session& session, const std::string& path, bool demo);

// Loads every section of a text-backup file into the table of its name; a section whose table
// the set lacks is skipped, and a value its field cannot take is left out. Errors as
// LoadPresetData.
void LoadPresetTables(sqlserver::Session& session, const std::string& path,
                      bool firstLineOpensSection);

// Loads every section of a demo file, then copies the balances into the pre-posted balances
// (GL_Kmye into GL_Kmyek, GL_Fzye into GL_Fzyek, whole rows; failures of the copy are
// ignored). Errors as LoadPresetData.
void LoadDemoData(sqlserver::Session& session, const std::string& path);

}  // namespace setkeeper
