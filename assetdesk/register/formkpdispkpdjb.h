#pragma once

#include <string>

#include "assetdesk/register/carddisplaybase.h"
#include "platform/data/clientdataset.h"
#include "platform/data/dataset.h"

namespace vcl {
class TPopupMenu;
class TCommand;
class TSplitter;
}  // namespace vcl
namespace common {
class TTHDBGrid;
}

namespace assetdesk {

// "固定资产卡片" of the change form: the card read-only with its attached equipment, which is
// added to, changed, deleted and saved here. The card itself is never written.
class TForm_KPdispKPDJB : public TCardDisplayBase {
public:
    explicit TForm_KPdispKPDJB(vcl::TComponent* owner);
    ~TForm_KPdispKPDJB() override;

    vcl::TSpeedItem* Speed_save;
    vcl::TSpeedItem* Speed_FS;
    vcl::TSpeedItem* Speed_AddFS;
    vcl::TSpeedItem* Speed_delFS;
    vcl::TSpeedItem* Speed_exit;
    vcl::TPanel* Panel1;
    vcl::TSplitter* Splitter1;
    common::TTHDBGrid* THDBGrid_FSSB;
    vcl::TPopupMenu* PopupMenu_KPDJB;
    vcl::TCommand *CommandAddFS, *CommandDeleteFS;
    data::TClientDataSet ClientDataSet_KPDJBdispKPFS;

    bool Clean() const { return clean_; }
    void ShowCardOf(const std::string& gddm);

private:
    void EquipmentClick();
    void AddClick();
    void DeleteClick();
    void SaveClick();
    void NumberRow();
    void CloseQuery(bool& canClose);
    std::string AssetCode() const;

    data::TDataSource equipment_;
    int lastNumber_ = 0;
    bool clean_ = true;
    bool numbering_ = false;
};

void ShowRegisterCard(const std::string& gddm);

}  // namespace assetdesk
