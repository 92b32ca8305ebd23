#pragma once

#include <memory>
#include <string>

#include "assetdesk/register/carddisplaybase.h"
#include "platform/data/clientdataset.h"
#include "platform/data/dataset.h"

namespace vcl {
class TPopupMenu;
class TSplitter;
}  // namespace vcl
namespace common {
class TTHDBGrid;
class TWPrinter;
}  // namespace common

namespace assetdesk {

// "固定资产卡片": one card read-only with its attached equipment and picture; opened from the
// register it moves through the register's cards.
class TFormKPdisp : public TCardDisplayBase {
public:
    // An empty kind shows the one card; "DJB" moves through `cards` (may be null).
    TFormKPdisp(vcl::TComponent* owner, const std::string& kind, data::TDataSet* cards);
    ~TFormKPdisp() override;

    vcl::TSpeedItem* Speed_FS;
    vcl::TSpeedItem* Speed_pre;
    vcl::TSpeedItem* Speed_print;
    vcl::TSpeedItem* Speed_exit;
    vcl::TSpeedItem* Speed_find;
    vcl::TSpeedItem* Speed_first;
    vcl::TSpeedItem* Speed_prev;
    vcl::TSpeedItem* Speed_next;
    vcl::TSpeedItem* Speed_last;
    vcl::TPanel* Panel1;
    vcl::TSplitter* Splitter1;
    common::TTHDBGrid* THDBGrid_FSSB;
    vcl::TPopupMenu* PopupMenu1;
    vcl::TMenuItem* NP_EDITFS;
    common::TWPrinter* WPrinter_KPadd;
    data::TClientDataSet ClientDataSet_KPDJBdispKPFS;

    // Shows the card of the asset code (panels, equipment, picture).
    void ShowCardOf(const std::string& gddm);
    // For the print commands: preview or print the shown card.
    void PrintCard(bool preview);

private:
    void Move(void (data::TDataSet::*step)());
    void UpdateMoves();
    void FindClick();

    data::TDataSet* cards_;
    data::TDataSource equipment_;
};

// Shows the card modally: kind "DJB" with the register's cards to move through, an empty
// kind (the reports) the card alone.
void ShowCard(const std::string& gddm, const std::string& kind, data::TDataSet* cards);

}  // namespace assetdesk
