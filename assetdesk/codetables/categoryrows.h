#pragma once

#include <string>
#include <vector>

#include "assetdesk/cards/carddatabase.h"

// What the card windows read of the company's categories (FA_GDLB: lbdm code under the category
// scheme, lbmc name, kpys the card style its cards are laid out by, yjnx expected life in years,
// cjl net residual rate, jldw unit, zjff depreciation method, jtss how the method is kept:
// '0' fixed, '1' or '2' open unless the method is "不提折旧"). The lookups raise
// base::EDatabaseError.
namespace assetdesk {

// The selects of a category tree (every column), of the codes and names, and of the codes,
// names and card styles; each by code.
std::string CategoryTreeSelect(const std::string& gsdm);
std::string CategoryNamesSelect(const std::string& gsdm);
std::string CategoryNamesStylesSelect(const std::string& gsdm);

struct TCategoryStyle {
    std::string lbdm;
    int kpys = 0;  // 0 for none
};
// Each category's card style, by code.
std::vector<TCategoryStyle> CategoryStyles(ICardDatabase& db, const std::string& gsdm);
// The card style of one category of the company; 0 for none or an unknown category.
int CategoryStyle(ICardDatabase& db, const std::string& gsdm, const std::string& lbdm);

// What a new card of the category starts from, the texts trimmed.
struct TCategoryDefaults {
    std::string lbmc, yjnx, jldw, jtss;
    double cjl = 0;
    int zjff = 0;
};
// False for an unknown category.
bool ReadCategoryDefaults(ICardDatabase& db, const std::string& gsdm, const std::string& lbdm,
                          TCategoryDefaults& defaults);

}  // namespace assetdesk
