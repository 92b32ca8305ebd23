/*
 * Turns captions into short table field names and makes a list of such names unique.
 * DbfFieldNameFromCaption works on GBK bytes, since both the initials table and the length limit
 * are defined on them, and returns UTF-8. UniqueDbfFieldNames takes finished names and settles
 * clashes among them.
 */
#include "common/print/exports/dbffieldname.h"

#include <set>

#include "platform/base/gbk.h"
#include "platform/base/strutils.h"

namespace common {

namespace {

// The first character of each reading's initial, in GBK order; 'I', 'U' and 'V' begin no
// reading.
struct TInitial {
    char Letter;
    const char* From;
};
const TInitial kInitials[] = {
    {'A', "啊"}, {'B', "芭"}, {'C', "擦"}, {'D', "搭"}, {'E', "蛾"}, {'F', "发"},
    {'G', "噶"}, {'H', "哈"}, {'J', "击"}, {'K', "喀"}, {'L', "拉"}, {'M', "妈"},
    {'N', "拿"}, {'O', "哦"}, {'P', "啪"}, {'Q', "期"}, {'R', "然"}, {'S', "撒"},
    {'T', "塌"}, {'W', "挖"}, {'X', "昔"}, {'Y', "压"}, {'Z', "匝"},
};

// Keeps the letter of the last entry not above the character, so kInitials must stay in ascending
// GBK order. The comparison goes by unsigned bytes; 0 means the character lies below the first
// entry.
char InitialOf(std::string_view gbkCharacter) {
    char letter = 0;
    for (const TInitial& i : kInitials) {
        if (base::Utf8ToGbk(i.From) <= gbkCharacter) letter = i.Letter;
    }
    return letter;
}

constexpr std::size_t kFieldNameBytes = 10;

}  // namespace

std::string DbfFieldNameFromCaption(std::string_view caption) {
    const std::string gbk = base::Utf8ToGbk(caption);
    std::string name;
    // The first byte decides for the whole text: "A金额" stays as it is, while "金额" becomes "JE".
    if (gbk.empty() || static_cast<unsigned char>(gbk[0]) < 128) {
        name = gbk;
    } else {
        for (std::size_t i = 0; i < gbk.size(); ++i) {
            const auto byte = static_cast<unsigned char>(gbk[i]);
            if (byte <= 128) {
                name += gbk[i];
            } else if (i + 1 < gbk.size()) {
                if (char letter = InitialOf(std::string_view(gbk).substr(i, 2))) name += letter;
                // Steps over the second byte, which can lie in the ASCII range and would otherwise
                // be added as a letter.
                ++i;
            }
        }
    }
    // "ABCDEFGHIJKL" becomes "ABCDEFGHKL".
    if (name.size() > kFieldNameBytes) name = name.substr(0, 8) + name.substr(name.size() - 2);
    return base::GbkToUtf8(name);
}

std::vector<std::string> UniqueDbfFieldNames(const std::vector<std::string>& names) {
    std::vector<std::string> result;
    std::set<std::string> taken;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& wanted = names[i];
        std::string name = base::GbkCut(wanted, kFieldNameBytes);
        // Cuts from the wanted name each time, so numbers never pile up: a second "ABCDEFGHIJ"
        // becomes "ABCDEFGHI1" and a third "ABCDEFGHI2". From number 10 on two bytes give way.
        for (int n = 1; taken.count(base::UpperCase(name)); ++n) {
            const std::string number = std::to_string(n);
            name = base::GbkCut(wanted, kFieldNameBytes - number.size()) + number;
        }
        taken.insert(base::UpperCase(name));
        result.push_back(name);
    }
    return result;
}

}  // namespace common
