#pragma once

#include <string>

#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/stdctrls.h"

namespace paydesk {

// "分摊类型设置": the allocation types of the current company and wage category (GZ_Ftlx),
// listed, added, modified and deleted. Modal, freed when it closes; leaving it rebuilds an
// open allocation window so that it shows the changed types.
class TFormFtlxSet : public vcl::TForm {
public:
    explicit TFormFtlxSet(vcl::TComponent* owner);
    ~TFormFtlxSet() override;

    int Mode = 0;        // 0 browse, 1 adding, 2 modifying
    int TypeCode = 0;    // ftlxdm of the type shown
    int EditIndex = -1;  // list index of the type shown or being added
    bool Saved = false;  // the last save succeeded
    int LogNo = 0;

    vcl::TSpeedBar* SpeedBar1;
    vcl::TListBox* ListBoxFtlx;
    vcl::TEdit* Edit_Ftlx;
    vcl::TLabel* LabelGSLeft;
    vcl::TLabel* LabelTqbl;
    vcl::TEdit* EditTqbl;
    vcl::TListBox* ListBox_Add;
    vcl::TListBox* ListBox_Dec;
    vcl::TBitBtn* BitBtnOption_Jia;
    vcl::TBitBtn* BitBtnOption_jian;

    vcl::TSpeedItem& SpeedItem(const std::string& name) const;

    void FormShow();
    void LoadTypeList();
    int LookupTypeCode(const std::string& name);
    void LoadTypeDefinition(int number);
    void UpdateButtons();
    void ListBoxFtlxClick();
    void SpeedItemAddClick();
    void SpeedItemModifyClick();
    void SpeedItemSaveClick();
    void SpeedItemCancelClick();
    void SpeedItemDeleteClick();
    void SpeedItemExitClick();
    void ChooseItems(char mode);
    void EditTqblKeyPress(char& key);
    bool SaveType();

private:
    void ShowEntry(int index);
    void ShowFirstEntry();
    bool CanEdit() const;
};

// Opens the dialog with the right "(工资)分摊类型设置_查阅".
void OpenAllocationTypes();

}  // namespace paydesk
