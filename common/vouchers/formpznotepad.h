#pragma once

// 凭证箱: the list of the general-ledger vouchers a client made, split by state tabs, with
// void, restore and the deletion of void vouchers. The client gives the box what only it
// knows (its void, restore and delete routines and its business date) through
// TVoucherBoxActions.

#include <functional>
#include <string>
#include <vector>

#include "common/vouchers/voucherbox.h"
#include "platform/data/clientdataset.h"
#include "platform/data/dataset.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/graphics.h"

namespace vcl {
class TDateTimePicker;
class TLabel;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TSpeedBar;
class TSpeedItem;
class TSpinEdit;
class TTabSet;
}  // namespace vcl

namespace common {

class TColumn;
class TDBTree;
class TTHDBGrid;
class TTHFilter;

struct TVoucherBoxActions {
    // The client's routines over the selected rows (void, restore) or one row (delete); each
    // reports its own refusals and failures.
    std::function<bool(const std::vector<TBoxVoucher>&, const std::string& businessDate)> Void;
    std::function<bool(const std::vector<TBoxVoucher>&, const std::string& businessDate)> Restore;
    std::function<bool(const TBoxVoucher&)> Delete;
    // Asked before the deletion of void vouchers begins; false (after the client's refusal)
    // deletes nothing and says nothing more. None: every operator may.
    std::function<bool()> MayDelete;
    // 'yyyymmdd'
    std::string BusinessDate;
    // The session's voucher type, a short name pzlxjc.
    std::string VoucherType;
    // The operation log of the box's life; empty functions write none.
    std::function<int(const std::string&)> BeginLog;
    std::function<void(int)> EndLog;
    // A command of the client's own in the 凭证 menu (the payroll box's deletion of the pay
    // period's vouchers); the list is refreshed after it. None while the action is empty.
    std::string OwnCommandCaption;
    std::function<void()> OwnCommand;
};

class TFormPZNotePad : public vcl::TForm {
public:
    TFormPZNotePad(vcl::TComponent* owner, TVoucherBoxActions actions);
    ~TFormPZNotePad() override;

    data::TClientDataSet ClientDataSetPZNotePad;
    // The companies of a group set (PubGszl) and their tree; the tree is shown only there.
    data::TClientDataSet ClientDataSetGS;
    vcl::TPanel* PanelTree = nullptr;
    TDBTree* DBTreeGS = nullptr;
    vcl::TSpeedBar* SpeedBarPZNotePad = nullptr;
    vcl::TPopupMenu* PopupMenuPZNotePad = nullptr;
    TTHDBGrid* THDBGridPZNotePad = nullptr;
    TTHFilter* THFilterPZNotePad = nullptr;
    vcl::TTabSet* TabSetPZZT = nullptr;
    vcl::TDateTimePicker* DateFrom = nullptr;
    vcl::TDateTimePicker* DateTo = nullptr;
    vcl::TSpinEdit* SpinEditPZHFrom = nullptr;
    vcl::TSpinEdit* SpinEditPZHTo = nullptr;
    vcl::TLabel* LabelPZZS = nullptr;
    vcl::TMenuItem *MOpen = nullptr, *MVoid = nullptr, *MRestore = nullptr, *MDelete = nullptr,
                   *MSelectAll = nullptr, *MSelectNone = nullptr, *MInvert = nullptr,
                   *MToggle = nullptr, *MFilter = nullptr, *MClearFilter = nullptr,
                   *MRefresh = nullptr, *MExit = nullptr, *MTrialAudit = nullptr,
                   *MFind = nullptr, *MPreview = nullptr, *MPrint = nullptr, *MOwnCommand = nullptr;
    // The pop-up menu's and the speed bar's clearing of the user filter, enabled with MClearFilter.
    vcl::TMenuItem* PClearFilter = nullptr;

    void RefreshList();
    // The selected rows in the list's order.
    std::vector<TBoxVoucher> SelectedVouchers();
    void DeleteVoidedVouchers();

private:
    void BuildCommands();
    void BuildPopupAndSpeedBar();
    void BuildCompanyTree();
    void CompanyChanged();
    void DrawPreparerCell(const vcl::TRect& rect, TColumn* column);
    void BuildColumns();
    void ApplyVoucherBoxFilter();
    void TabChanged(int tab);
    void OpenCurrent(bool fromMenu);
    void FindVoucher();
    enum class TSelect { All, None, Invert, Toggle };
    void Select(TSelect how);
    TBoxVoucher CurrentVoucher();

    TVoucherBoxActions actions_;
    data::TDataSource source_;
    data::TDataSource companies_;
    std::string companyFilter_, stateFilter_, userFilter_;
    int tab_ = 0;
    int logRow_ = 0;
    vcl::TSpeedItem* SpeedClearFilter_ = nullptr;
};

// Opens the box, or brings the one open to the front (at most one exists).
void OpenVoucherBoxForm(vcl::TCustomForm* main, TVoucherBoxActions actions);

}  // namespace common
