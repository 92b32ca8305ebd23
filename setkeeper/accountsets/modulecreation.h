#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/sqlserver/server.h"
#include "setkeeper/accountsets/procedureblocks.h"

// What the module wizards share when they add their module to an
// account set: the progress stages, the questions they ask, the outcome, and the running of a
// procedure script block by block. Every step runs on a session in the set's database.
namespace setkeeper {

// The progress pages of a module wizard, in their order.
enum class ModuleStage {
    Tables,      // "正在创建数据表 ..."
    Procedures,  // "正在创建存储过程 ..."
    Presets,     // "正在预置数据 ..."
    Settings,    // "系统正在初始化账套设置 ..."
    Rules,       // "正在创建数据规则和缺省值 ..."
    Views,       // "正在创建视图 ..."
    InitialData, // "系统正在创建初始化数据 ..."
};

struct ModuleCreationOptions {
    // Told before each stage.
    std::function<void(ModuleStage)> onStage;
    // Asked with its question ("创建存储过程" name "时出错(请检查磁盘空间)，继续吗？") when a
    // procedure block fails: yes skips the remaining blocks and goes on with the presets, no (or
    // no callback) ends the creation there.
    std::function<bool(const std::string& question)> continueAfterFailedBlock;
};

struct ModuleCreationResult {
    bool ok = false;
    // The completion message, or the failure's: the wizard's words, "\r\n", the server's.
    std::string message;
};

// Runs a procedure script's blocks (procedureblocks.h) in their order. A failing block asks the
// question: when the answer lets the creation go on, the remaining blocks are skipped and
// `skipped` names the failing one; else base::EDatabaseError with the question and the
// server's words.
void RunProcedureBlocks(sqlserver::Session& session, const std::vector<ProcedureBlock>& blocks,
                        const ModuleCreationOptions& options, std::string& skipped);

// Switches the server option "select into" on for the session's database.
void AllowSelectInto(sqlserver::Session& session);

}  // namespace setkeeper
