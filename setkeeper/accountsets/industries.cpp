/*
 * Classifies an account set by its industry: the industry's number in the list, the preset section
 * that number selects, and the family of books it keeps. A name is matched by exact comparison, so
 * a spelling outside the list still gets an answer.
 */
#include "setkeeper/accountsets/industries.h"

namespace setkeeper {

int IndustryNumber(std::string_view industry) {
    for (std::size_t i = 0; i < Industries.size(); ++i)
        if (Industries[i] == industry) return static_cast<int>(i) + 1;
    return 0;
}

std::string PresetSection(int industryNumber) {
    // Indexed by number minus 14: 14 gives "20", 15 gives "51", 21 gives "57".
    static constexpr int Beyond13[] = {20, 51, 52, 53, 54, 55, 56, 57};
    if (industryNumber >= 14 && industryNumber <= 21)
        return std::to_string(Beyond13[industryNumber - 14]);
    return std::to_string(industryNumber);
}

AccountSetFamily FamilyOf(std::string_view industry) {
    return industry == "行政单位" || industry == "财政总预算单位" || industry == "股份制企业"
               ? AccountSetFamily::Administrative
               : AccountSetFamily::Enterprise;
}

}  // namespace setkeeper
