/*
 * Makes a script by applying a list of edits to the lines of a standard one. Edits first parses
 * the whole difference text, then ApplyScriptDifference carries the edits out in order on a copy
 * of the standard's lines. A cursor moves along with the edits, so they must stand in the order of
 * the lines they name, and a line that occurs several times is found at its first place from the
 * cursor on.
 */
#include "setkeeper/accountsets/scriptdifference.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace setkeeper {

namespace {

// A final line end adds no empty line, while blank lines inside the text are kept: "a\n\nb\n"
// gives "a", "" and "b". The drop edit relies on those blank lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

struct Edit {
    std::string verb;
    std::string line;
    std::string through;  // for "replace": the last line replaced, when not `line` itself
    std::vector<std::string> added;
};

std::vector<Edit> Edits(const std::string& difference) {
    std::vector<Edit> edits;
    for (const std::string& line : Lines(difference)) {
        if (line.starts_with("@@ ")) {
            std::string_view rest = std::string_view(line).substr(3);
            const std::size_t space = rest.find(' ');
            const std::string verb(rest.substr(0, space));
            const std::string anchor(space == std::string_view::npos ? std::string_view()
                                                                     : rest.substr(space + 1));
            if (verb == "through") {
                // "through" completes the edit before it instead of adding one, so it must come
                // right after its "replace" and before any + line.
                if (edits.empty() || edits.back().verb != "replace" || !edits.back().added.empty())
                    throw EScriptDifference("\"through\" follows no \"replace\": " + anchor);
                edits.back().through = anchor;
            } else if (verb == "header" || verb == "in" || verb == "after" || verb == "replace" ||
                       verb == "drop") {
                edits.push_back({verb, anchor, {}, {}});
            } else {
                throw EScriptDifference("unknown edit: " + line);
            }
        } else if (line.starts_with("+")) {
            if (edits.empty()) throw EScriptDifference("a line before the first edit: " + line);
            // Just the first "+" is taken off: "+" alone adds a blank line, and "++x" adds "+x".
            edits.back().added.push_back(line.substr(1));
        }
    }
    return edits;
}

// The whole line must be equal, blanks and case included. The result is an index that exists in
// `lines`, which lets the caller add one to it.
std::size_t Find(const std::vector<std::string>& lines, std::size_t from, const std::string& line) {
    for (std::size_t i = from; i < lines.size(); ++i)
        if (lines[i] == line) return i;
    throw EScriptDifference("the standard script has no line \"" + line +
                            "\" where it is looked for");
}

}  // namespace

std::string ApplyScriptDifference(const std::string& standard, const std::string& difference) {
    std::vector<std::string> lines = Lines(standard);
    std::size_t cursor = 0;
    for (const Edit& edit : Edits(difference)) {
        // Each edit is brought to one form: the lines from `first` up to but not including `last`
        // are erased, and the added lines go in at `first`. For "header", `first` stays 0.
        std::size_t first = 0;
        std::size_t last = 0;  // one past the lines replaced
        if (edit.verb == "header") {
            while (last < lines.size() && lines[last].starts_with("--")) ++last;
        } else {
            first = Find(lines, cursor, edit.line);
            if (edit.verb == "in") {
                // The cursor stays on the line found, not past it, so the next edit may name the
                // same line.
                cursor = first;
                continue;
            }
            if (edit.verb == "after") {
                // An empty range just past the line found: nothing is erased. With the line at
                // index 4, the added lines start at index 5.
                first = last = first + 1;
            } else if (edit.verb == "drop") {
                last = first;
                while (last < lines.size() && !lines[last].empty()) ++last;
                // The blank line goes too; at the end of the script there may be none to take.
                if (last < lines.size()) ++last;
            } else {
                last = (edit.through.empty() ? first : Find(lines, first, edit.through)) + 1;
            }
        }
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(first),
                    lines.begin() + static_cast<std::ptrdiff_t>(last));
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(first), edit.added.begin(),
                     edit.added.end());
        // The search goes on behind the added lines, so a later edit does not match text that this
        // one put in. Two lines added at index 5 set the cursor to 7.
        cursor = first + edit.added.size();
    }
    std::string script;
    for (const std::string& line : lines) script += line + "\n";
    return script;
}

}  // namespace setkeeper
