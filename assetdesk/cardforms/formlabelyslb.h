#pragma once

#include <string>

#include "assetdesk/session/sessioncards.h"
#include "platform/data/clientdataset.h"
#include "platform/vcl/forms.h"

namespace vcl {
class TLabel;
class TListBox;
class TScrollBox;
class TSpeedBar;
class TSpeedItem;
}  // namespace vcl
namespace common {
class TWPrinter;
}

namespace assetdesk {

// "固定资产标签样式": the label layout of each card style (what the label stuck on the asset
// shows), or the card layout to start one from; edited in the style designer, deleted, and
// printed as a blank label.
class TFormLabelyslb : public vcl::TForm {
public:
    explicit TFormLabelyslb(vcl::TComponent* owner);

    vcl::TSpeedBar* SpeedBarZZ;
    vcl::TSpeedItem *Speed_edit, *Speed_del, *Speed_refresh, *Speed_preview, *Speed_print,
        *Speed_exit;
    vcl::TListBox* ListBoxKPYS;
    vcl::TLabel* RxLabelTitle;
    vcl::TLabel* LabelTitle;
    vcl::TScrollBox* ScrollBoxYS;
    common::TWPrinter* wp;
    data::TClientDataSet ClientDataSetYSLB;

    bool Allowed() const { return allowed_; }
    void ListBoxKPYSClick();
    void EditClick();
    void DeleteClick();
    void RefreshClick();
    void PrintClick(bool preview, bool withSetup);

private:
    void LoadLabelStyleList();
    int SelectedStyle();
    void SelectAndShow(int index);

    TSessionCards cards_;
    bool allowed_ = true;
    int logNumber_ = 0;
};

// Opens the label styles window (one at a time).
void OpenLabelStyles();

}  // namespace assetdesk
