#pragma once

// 凭证制作: one voucher of several audited change records of the business month that wait for
// one. The records wanted move from the waiting list to the voucher lines; 确定 compiles them
// (MakeChangeRecordsVoucher) and opens the voucher in the editor.

#include <string>
#include <vector>

#include "assetdesk/vouchers/assetvouchers.h"
#include "platform/vcl/forms.h"

namespace vcl {
class TButton;
class TCheckBox;
class TComboBox;
class TListBox;
class TListView;
class TSpeedButton;
}  // namespace vcl

namespace assetdesk {

class TFormFAMadePZ : public vcl::TForm {
public:
    explicit TFormFAMadePZ(vcl::TComponent* owner);

    vcl::TListView* ListView1;
    vcl::TListBox* ListBoxPZ;
    vcl::TSpeedButton *SpeedButton_tosel, *SpeedButton_AlltoSel, *SpeedButton_toAll,
        *SpeedButton_AlltoAll;
    vcl::TComboBox* ComboBox1;
    vcl::TCheckBox* CheckBox1;
    vcl::TButton *ButtonOK, *ButtonExit;

    // The number of the voucher last made here, or "".
    const std::string& MadeNumber() const { return made_; }

private:
    void LoadVoucherTypes();
    void LoadWaiting();
    void FillList();
    void AddListRow(const TWaitingChange& change, bool putBack);
    const TWaitingChange* Waiting(int number) const;
    void MoveSelected();
    void MoveAll();
    void PutBackSelected();
    void PutBackAll();
    void ButtonOKClick();

    std::vector<TWaitingChange> waiting_;
    std::string made_;
};

// Opens the dialog modally and frees it.
void OpenChangeVoucherDialog();

}  // namespace assetdesk
