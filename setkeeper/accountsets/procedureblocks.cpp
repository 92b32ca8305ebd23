/*
 * Walks a script line by line and gathers the lines between an opening and a closing marker into
 * one block. MarkerName recognises both markers, and Close turns the gathered lines into the
 * block's text. The gathered lines are views into the caller's script and are copied into the
 * block when it closes. A block still open at the end of the script is not returned.
 */
#include "setkeeper/accountsets/procedureblocks.h"

#include "platform/base/strutils.h"

namespace setkeeper {

namespace {

// The block name of a marker line with that keyword, or nothing when the line is no marker.
bool MarkerName(std::string_view line, std::string_view keyword, std::string& name) {
    std::size_t open = line.find("/*");
    if (open == std::string_view::npos) return false;
    std::size_t at = line.find(keyword, open + 2);
    if (at == std::string_view::npos) return false;
    name = std::string(base::Trim(line.substr(open + 2, at - open - 2)));
    return true;
}

bool CreatesObject(std::string_view line) {
    std::string upper = base::UpperCase(line);
    return upper.find("CREATE PROCEDURE") != std::string::npos ||
           upper.find("CREATE TRIGGER") != std::string::npos;
}

// The search for the CREATE line stops at the last line, so a block without one keeps that single
// line. `lines` must not be empty.
ProcedureBlock Close(std::string name, const std::vector<std::string_view>& lines) {
    std::size_t first = 0;
    while (first + 1 < lines.size() && !CreatesObject(lines[first])) ++first;
    ProcedureBlock block{std::move(name), {}};
    for (std::size_t i = first; i < lines.size(); ++i) {
        block.text.append(lines[i]);
        block.text.push_back('\n');
    }
    return block;
}

}  // namespace

std::vector<ProcedureBlock> SplitProcedureBlocks(std::string_view script) {
    std::vector<ProcedureBlock> blocks;
    std::vector<std::string_view> lines;
    std::string name;
    bool inBlock = false;
    while (!script.empty()) {
        std::size_t end = script.find('\n');
        std::string_view line = script.substr(0, end);
        script.remove_prefix(end == std::string_view::npos ? script.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::string marker;
        if (!inBlock) {
            if (MarkerName(line, "BEGIN", name)) {
                inBlock = true;
                // The marker line itself is the first entry, so Close gets at least one line even
                // when END follows at once.
                lines.assign(1, line);
            }
        } else if (MarkerName(line, "END", marker)) {
            blocks.push_back(Close(name, lines));
            inBlock = false;
        } else {
            lines.push_back(line);
        }
    }
    return blocks;
}

}  // namespace setkeeper
