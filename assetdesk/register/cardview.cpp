/*
 * Reads one card with its items and style, builds the style's panels and writes the card's values
 * into them as text. Load comes first, since Build takes the style and Fill the row and items that
 * it stored; Fill also needs the panels Build made. Panels, items and columns are joined by name:
 * a panel's caption finds the item, and the item's field name finds the column in the row. The
 * free functions find a card in a list and handle its picture.
 */
#include "assetdesk/register/cardview.h"

#include <exception>

#include "assetdesk/cards/cardlookups.h"
#include "assetdesk/cardpanels/cardpanels.h"
#include "assetdesk/cardstyles/cardlayout.h"
#include "platform/base/conversions.h"
#include "platform/base/formatting.h"
#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"
#include "platform/bde/valuetext.h"

namespace assetdesk {

// Errors from the card query and from reading the items go to the caller; only the style query is
// caught. A missing card returns before any member changes, so the view keeps the card it had.
bool TCardView::Load(const std::string& gddm, bool itemsOfCompany) {
    TQueryRows card = c_.db.Select("select * from FA_KP where " + c_.Company() +
                                   " and gddm=" + bde::QuotedStr(gddm));
    if (card.Empty()) return false;
    columns_ = card.columns;
    row_ = card.rows[0];
    items_ = ReadCardItems(c_, itemsOfCompany);
    style_ = 0;
    try {
        // Value("lbdm") looks into columns_ and row_, which is why they are stored above.
        TQueryRows style = c_.db.Select("select kpys from FA_GDLB where " + c_.Company() +
                                        " and lbdm=" + bde::QuotedStr(Value("lbdm")));
        if (!style.Empty() && !style.rows[0][0].IsNull())
            style_ = static_cast<int>(style.rows[0][0].AsFloat());
    } catch (const base::EDatabaseError&) {
        // A card whose style cannot be read is laid out by the first style.
    }
    return true;
}

std::string TCardView::Value(const std::string& column) const {
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (base::SameText(columns_[i], column)) return bde::DisplayText(row_[i]);
    return {};
}

// Goes through the display text; an empty or absent number gives 0.
int TCardView::CardNumber() const {
    std::string text = Value("kpbh");
    return text.empty() ? 0 : static_cast<int>(base::StrToFloat(text));
}

void TCardView::Build(vcl::TComponent* owner, vcl::TWinControl& box) const {
    box.SetVisible(false);
    BuildCardPanelsFromStyle(style_, owner, &box, false, false);
    box.SetVisible(true);
}

void TCardView::Fill(vcl::TWinControl& box, int monthRateDecimals) const {
    TCardLookups lookups(c_);
    for (common::TFXPanel* panel : CardPanels(box)) {
        const std::string caption = panel->Caption();
        if (!IsInputPanel(*panel) || caption == "固定资产卡片") continue;
        // The first item with the caption wins; a panel that no item names keeps its content.
        const TCardItemRow* item = nullptr;
        for (const TCardItemRow& row : items_)
            if (row.name == caption) {
                item = &row;
                break;
            }
        if (!item) continue;
        // Only a column the card row has is read: the item table names it, the row proves it.
        std::size_t column = columns_.size();
        for (std::size_t i = 0; i < columns_.size(); ++i)
            if (base::SameText(columns_[i], item->fname)) column = i;
        if (column == columns_.size()) continue;
        const data::Variant& v = row_[column];
        std::string content;
        if (item->ftype == "C") {
            content = caption == "折旧方法"
                          ? lookups.MethodNameByCode(v.IsNull() ? 0 : static_cast<int>(v.AsFloat()))
                          : bde::DisplayText(v);
        } else if (item->ftype == "N") {
            // A monthly rate of 0.00417 with 4 decimals reads "0.0042"; a null number reads as
            // zero with the same decimals.
            int decimals = caption == "净残值率"   ? c_.session.FiRateDecimals
                           : caption == "月折旧率" ? monthRateDecimals
                                                   : item->fdec;
            content =
                base::FloatToStrF(v.IsNull() ? 0.0 : v.AsFloat(), base::ffFixed, 18, decimals);
        } else if (item->ftype == "I") {
            // The cast drops any fraction: 7.9 is shown as 7.
            content = base::IntToStr(v.IsNull() ? 0 : static_cast<long long>(v.AsFloat()));
        } else if (item->ftype == "D") {
            content = bde::DisplayText(v);
        }
        panel->SetContent(content);
    }
}

bool LocateCard(data::TDataSet& cards, const std::string& gddm) {
    if (!cards.Active() || cards.RecordCount() == 0) return false;
    const data::TBookmark start = cards.GetBookmark();
    for (cards.First(); !cards.Eof(); cards.Next())
        if (base::Trim(cards.FieldByName("gddm").AsString()) == base::Trim(gddm)) return true;
    // The walk has run past the last row, so the cursor is put back.
    cards.GotoBookmark(start);
    return false;
}

std::string CardPictureFile(const vcl::TWinControl& box) {
    for (common::TFXPanel* panel : CardPanels(box))
        if (panel->Caption() == "资产图片" && !base::Trim(panel->Content()).empty())
            return std::string(base::Trim(panel->Content()));
    return {};
}

bool LoadCardPicture(vcl::TImage& image, const std::string& fileName) {
    try {
        image.Picture().LoadFromFile(fileName);
        return true;
    } catch (const std::exception&) {
        // Drops the picture loaded before, which could otherwise pass for this card's.
        image.Picture().SetGraphic(nullptr);
        return false;
    }
}

}  // namespace assetdesk
