/*
 * Keeps the table of change kinds and answers from it: lookups by code and by name, and the
 * display of a stored value. ChangeValueText turns a number into the stored text, and
 * ChangeValueDisplay goes the other way, choosing number formatting or a name lookup by the value
 * type the table gives the kind. The table is the one piece of shared state and is not altered
 * once built.
 */
#include "assetdesk/cards/changekinds.h"

#include "assetdesk/cards/cardtexts.h"
#include "platform/base/formatting.h"
#include "platform/base/rounding.h"
#include "platform/base/strutils.h"

namespace assetdesk {

const std::vector<TChangeKind>& ChangeKinds() {
    using V = TChangeKind::Value;
    // Built on the first call and kept until the program ends, so the pointers FindChangeKind
    // returns into it stay valid.
    static const std::vector<TChangeKind> Kinds{
        {'1', "资产增加", "yz", V::Amount},         {'2', "资产减少", "yz", V::Amount},
        {'Z', "原值增加", "yz", V::Amount},         {'J', "原值减少", "yz", V::Amount},
        {'Y', "部门转移", "bmdm", V::Department},   {'S', "使用状况变动", "zkdm", V::UsageState},
        {'F', "折旧方法变动", "zjff", V::Method},   {'U', "使用部门变动", "sybmdm", V::Department},
        {'N', "使用年限变动", "yjnx", V::AsStored}, {'L', "累计折旧变动", "ljzj", V::Amount},
        {'G', "工作总量变动", "gzzl", V::Amount},   {'T', "资产类别变动", "lbdm", V::Category},
        {'C', "净残值变动", "jcz", V::Amount},      {'A', "净残值率变动", "jczl", V::Rate},
        {'I', "数量变动", "gdsl", V::AsStored},     {'B', "减值准备", "jzzbj", V::Amount},
    };
    return Kinds;
}

const TChangeKind* FindChangeKind(char code) {
    for (const TChangeKind& kind : ChangeKinds())
        if (kind.code == code) return &kind;
    return nullptr;
}

std::vector<std::string> ChangeKindNames() {
    std::vector<std::string> names;
    for (const TChangeKind& kind : ChangeKinds())
        if (kind.code != '1') names.push_back(kind.name);
    return names;
}

// 资产增加 is passed over in the search, so its name gives '0' just as an unknown one does.
char ChangeKindCodeByName(std::string_view name) {
    for (const TChangeKind& kind : ChangeKinds())
        if (kind.code != '1' && name == kind.name) return kind.code;
    return '0';
}

char ChangeKindOfText(std::string_view text) {
    const std::string_view kind = base::Trim(text);
    return kind.empty() ? '\0' : kind.front();
}

std::string ChangeValueText(char kind, double value, int rateDecimals) {
    if (kind == 'A')
        return base::RoundDecimalText(value, rateDecimals, 18, base::TRoundMode::HalfAwayFromZero);
    // Fixed notation whatever the magnitude: the general format would write 1E-5 or 1E15.
    std::string text = base::RoundDecimalText(value, 15, 15, base::TRoundMode::HalfAwayFromZero);
    // Zeros are cut only behind a decimal point: 12.500 becomes 12.5, and 12.000 becomes first
    // "12." and then 12, while 1200 has no point and must keep its zeros.
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
    }
    return text;
}

std::string ChangeValueDisplay(const TCardLookups& lookups, char kind, const std::string& text,
                               int rateDecimals) {
    const TChangeKind* found = FindChangeKind(kind);
    // Leaves before the text is parsed, so a text that is no number raises nothing for an unknown
    // kind or for kind '1'.
    if (!found || kind == '1') return {};
    using V = TChangeKind::Value;
    switch (found->value) {
        case V::Amount:
            return base::FloatToStrF(ParseAmountText(text).ToDouble(), base::ffNumber, 18, 2);
        case V::Rate:
            return base::FloatToStrF(ParseAmountText(text).ToDouble(), base::ffNumber, 18,
                                     rateDecimals);
        case V::Department:
            return lookups.DepartmentNameByCode(text);
        case V::UsageState:
            return lookups.UsageStateNameByCode(text);
        case V::Method:
            return lookups.MethodNameByCode(static_cast<int>(ParseAmountText(text).ToDouble()));
        case V::Category:
            return lookups.LookupCategoryName(text);
        case V::AsStored:
            return text;
    }
    return text;
}

}  // namespace assetdesk
