#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace setkeeper {

// One object of a procedure script: its name and the batch that creates it.
struct ProcedureBlock {
    std::string name;
    std::string text;
};

// Cuts a procedure script into its blocks. A block opens at a line holding "/*" and "BEGIN"
// and closes at the next line holding "/*" and "END" (both keywords in capitals); its name is
// the text between "/*" and the keyword, trimmed. Lines outside blocks are ignored. A block's
// leading lines are dropped up to the first that holds CREATE PROCEDURE or CREATE TRIGGER in
// any case (its last line always stays).
std::vector<ProcedureBlock> SplitProcedureBlocks(std::string_view script);

}  // namespace setkeeper
