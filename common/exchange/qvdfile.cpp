/*
 * Splits the lines of an exchange file and compares code schemes by their leading characters.
 */
#include "common/exchange/qvdfile.h"

namespace common::exchange {

std::vector<std::string> SplitQvdLine(std::string_view line) {
    std::vector<std::string> values;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = line.find(QvdSeparator, start);
        // The last value runs to the end of the line, so a trailing separator yields an empty text
        // and an empty line yields one.
        values.emplace_back(line.substr(start, at == std::string_view::npos ? at : at - start));
        if (at == std::string_view::npos) return values;
        start = at + 1;
    }
}

bool SchemeFits(std::string_view fileScheme, std::string_view setScheme) {
    // A longer file scheme never equals the shortened set scheme; an empty one fits every set.
    return setScheme.substr(0, fileScheme.size()) == fileScheme;
}

}  // namespace common::exchange
