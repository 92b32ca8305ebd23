/*
 * Gathers script lines into batches, with a line feed after each kept line, and cuts them at the
 * marker lines.
 */
#include "setkeeper/scriptbatches.h"

#include "platform/base/strutils.h"

namespace setkeeper {

namespace {

bool LineIs(const std::string& line, const char* word) {
    return base::UpperCase(std::string(base::TrimBlanks(line))) == word;
}

}  // namespace

std::vector<std::string> UpdateScriptBatches(const std::vector<std::string>& lines) {
    std::vector<std::string> batches;
    std::string batch;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        bool last = i + 1 == lines.size();
        bool end = LineIs(line, "--END--");
        bool separator = !end && LineIs(line, "--NEXT--");
        // A last line other than --END-- is added as text, even if it reads --NEXT--. The lines
        // "a", "--NEXT--", "b" give "a\n" and "b\n".
        if (last && !end) {
            if (!base::TrimBlanks(line).empty()) batch += line + "\n";
            end = true;
        }
        if (end || separator) {
            batches.push_back(batch);
            batch.clear();
            // The batch just stored is counted, so reading stops right after the 300th.
            if (end || static_cast<int>(batches.size()) == MaxScriptBatches) break;
            continue;
        }
        if (!base::TrimBlanks(line).empty()) batch += line + "\n";
    }
    return batches;
}

}  // namespace setkeeper
