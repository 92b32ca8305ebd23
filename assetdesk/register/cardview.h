#pragma once

#include <string>
#include <vector>

#include "assetdesk/cards/cardcontext.h"
#include "assetdesk/cards/carditems.h"
#include "platform/data/dataset.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/extctrls.h"

// One card as the display windows show it: its FA_KP row, the card items that name its
// panels and the card style of its category, laid out and filled read-only.
namespace assetdesk {

class TCardView {
public:
    explicit TCardView(TCardContext context) : c_(std::move(context)) {}

    // Reads the card of the asset code, the card items (the company's, or every company's
    // when asked) and the style of the card's category (0 when none or when it fails). False
    // when the card is missing.
    bool Load(const std::string& gddm, bool itemsOfCompany = true);
    int Style() const { return style_; }
    int CardNumber() const;
    std::string Value(const std::string& column) const;

    // The style's panels inside the box, hidden while they are made.
    void Build(vcl::TComponent* owner, vcl::TWinControl& box) const;
    // The item panels filled from the card: numbers in fixed notation without grouping, the
    // salvage rate with the rate decimals and the monthly rate with `monthRateDecimals`,
    // the method by its name. An item whose column the card has not stays empty.
    void Fill(vcl::TWinControl& box, int monthRateDecimals) const;

private:
    TCardContext c_;
    std::vector<std::string> columns_;
    std::vector<data::Variant> row_;
    std::vector<TCardItemRow> items_;
    int style_ = 0;
};

// Moves the list of cards to the row of the asset code (its padding ignored); false, with the
// list where it was, when no row has it.
bool LocateCard(data::TDataSet& cards, const std::string& gddm);

// The picture of the card shown in the box: the content of the first panel "资产图片" that
// has one; empty when there is none.
std::string CardPictureFile(const vcl::TWinControl& box);
// Loads the file into the image as a picture and nothing else; a file that is no picture
// leaves the image empty and gives false.
bool LoadCardPicture(vcl::TImage& image, const std::string& fileName);

}  // namespace assetdesk
