/*
 * Runs a module's creation recipe against an account set and writes the module's mark into the
 * set's row in TavoSys..TavoGL. BuildModule drives the steps inside one transaction, commits, then
 * drives the steps that follow the commit; an exception from either list ends in one handler that
 * rolls back and words the message. Steps report failure only by throwing base::Exception.
 */
#include "setkeeper/accountsets/modulebuild.h"

#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"
#include "setkeeper/accountsets/sqlrun.h"

namespace setkeeper {

namespace {

// The server may have ended the transaction itself, or the commit may be done already; the
// @@TRANCOUNT test keeps ROLLBACK from raising an error of its own then.
void RollBack(sqlserver::Session& session) {
    session.Execute("IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION");
}

void Run(sqlserver::Session& session, const ModuleStep& step,
         const ModuleCreationOptions& options) {
    if (step.stage && options.onStage) options.onStage(*step.stage);
    step.run(session);
}

// The CHARINDEX condition makes marking repeatable: a row that holds the mark is not touched.
// RTRIM puts the mark directly behind the last one instead of behind padding.
void MarkModule(sqlserver::Session& session, const std::string& where, const std::string& mark) {
    RunBatch(session, "UPDATE TavoSys..TavoGL SET ljxt = RTRIM(ljxt) + " + bde::QuotedStr(mark) +
                          " WHERE " + where + " AND CHARINDEX(" + bde::QuotedStr(mark) +
                          ", ljxt) = 0");
}

}  // namespace

ModuleCreationResult BuildModule(sqlserver::Session& session, const ModuleRecipe& recipe,
                                 const ModuleCreationOptions& options, const std::string* skipped) {
    ModuleCreationResult result;
    const ModuleStep* current = nullptr;
    try {
        RunBatch(session, "BEGIN TRANSACTION");
        for (const ModuleStep& step : recipe.steps) {
            current = &step;
            Run(session, step, options);
        }
        // With no current step, a failing COMMIT is reported without blaming the last step.
        current = nullptr;
        RunBatch(session, "COMMIT TRANSACTION");
        // A failure from here on leaves the committed steps in place.
        for (const ModuleStep& step : recipe.afterCommit) {
            current = &step;
            Run(session, step, options);
        }
    } catch (const base::Exception& e) {
        RollBack(session);
        result.message = recipe.failureWords +
                         (current ? current->words + "时出错\r\n" : std::string()) + e.Message();
        return result;
    }
    // Read only now, because the steps fill it while they run.
    if (skipped && !skipped->empty()) {
        result.message = recipe.failureWords + "创建存储过程" + *skipped + "时出错";
        return result;
    }
    result.ok = true;
    result.message = recipe.doneMessage;
    return result;
}

void MarkModuleOfNumber(sqlserver::Session& session, const std::string& setNumber,
                        const std::string& mark) {
    // Trimming comes first so that the star is found at the front: " *005 " becomes "005".
    std::string number(base::Trim(setNumber));
    if (!number.empty() && number.front() == '*') number.erase(0, 1);
    MarkModule(session, "RTRIM(zth) = " + bde::QuotedStr(number), mark);
}

void MarkModuleOfDatabase(sqlserver::Session& session, const std::string& database,
                          const std::string& mark) {
    MarkModule(session, "dbname = " + bde::QuotedStr(database), mark);
}

bool HasUserTable(sqlserver::Session& session, const std::string& table) {
    return !QueryRows(session, "SELECT name FROM sysobjects WHERE name = " + bde::QuotedStr(table) +
                                   " AND type = 'U'")
                .empty();
}

}  // namespace setkeeper
