#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/sqlserver/server.h"
#include "setkeeper/accountsets/modulecreation.h"

// How the modules of the suite's other clients (funds, cashier and bills, budget, fiscal
// indicators, reimbursement, inventory, central finance, external vouchers) are added to an
// account set: their steps run in one transaction on the session, so that a creation that
// fails or dies on the way (a kill, a power cut) leaves the set as it was; what lies outside
// the set's database (the system database, the set's mark in TavoSys..TavoGL) comes after the
// commit, the mark last. A failing step rolls everything back and names itself.
namespace setkeeper {

struct ModuleStep {
    // The step's words in a failure: "创建数据表", "预置数据", ...
    std::string words;
    // The progress page shown before it, if any.
    std::optional<ModuleStage> stage;
    std::function<void(sqlserver::Session&)> run;
};

struct ModuleRecipe {
    // The wizard's words that open a failure's message, ending in "\r\n".
    std::string failureWords;
    // The completion message.
    std::string doneMessage;
    // In one transaction, in order.
    std::vector<ModuleStep> steps;
    // After the commit, in order.
    std::vector<ModuleStep> afterCommit;
};

// Runs the recipe. A failure's message is the failure words, the step's words with "时出错",
// "\r\n" and the server's or the file's words. A procedure block skipped on the caller's answer
// (`skipped`, filled by RunProcedureBlocks inside a step) makes the result a failure after the
// rest has run and been committed.
ModuleCreationResult BuildModule(sqlserver::Session& session, const ModuleRecipe& recipe,
                                 const ModuleCreationOptions& options,
                                 const std::string* skipped = nullptr);

// Appends the module's mark to ljxt of the set's row in TavoSys..TavoGL when ljxt does not
// hold it yet: the row of the set's number (a leading "*" dropped, blanks trimmed), or the row
// of the database.
void MarkModuleOfNumber(sqlserver::Session& session, const std::string& setNumber,
                        const std::string& mark);
void MarkModuleOfDatabase(sqlserver::Session& session, const std::string& database,
                          const std::string& mark);

// Whether the session's database has a user table of that name.
bool HasUserTable(sqlserver::Session& session, const std::string& table);

}  // namespace setkeeper
