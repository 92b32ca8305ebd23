#pragma once

#include <map>
#include <string>
#include <vector>

#include "assetdesk/codetables/cardstyledesign.h"
#include "common/controls/fxpanel.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

// The card-style designer: the company's card items (or, for a label, the items of its card
// style) and three ruling lines are dragged from the list onto a white card area, moved,
// stretched and given fonts; the layout is saved as the style's rows of FA_YS (of FA_YSOUT for
// a label). A new card style is saved under the next free number with its name row.
class TFormKpys : public vcl::TForm {
public:
    static constexpr const char* NewStyleName = "新样式";
    // The style whose layout the designer opens with; a new style opens with the layout of
    // the style it starts from.
    TFormKpys(vcl::TComponent* owner, int style, std::string name, bool labels);
    ~TFormKpys() override;

    vcl::TButton* SpeedItemAdjust = nullptr;
    vcl::TButton* SpeedItemSave = nullptr;
    vcl::TButton* SpeedItemExit = nullptr;
    vcl::TEdit* EditYSMC = nullptr;
    vcl::TListBox* ListBoxKPX = nullptr;
    vcl::TScrollBox* FXParent = nullptr;
    vcl::TPopupMenu* PopupMenuItem = nullptr;
    vcl::TMenuItem* MenuItemFont = nullptr;
    vcl::TMenuItem* MenuItemDelete = nullptr;
    vcl::TMenuItem* MenuItemMove = nullptr;
    vcl::TPopupMenu* PopupMenuLine = nullptr;
    vcl::TMenuItem* MenuItemLineDelete = nullptr;
    vcl::TMenuItem* MenuItemLineMove = nullptr;
    vcl::TFontDialog* FontDialog = nullptr;

    // The panels on the card, in the order they were made.
    const std::vector<common::TFXPanel*>& Panels() const { return panels_; }
    common::TFXPanel* PanelOf(const std::string& caption) const;
    bool Saved() const { return saved_; }
    // The style's number: the new number once a new style is saved.
    int StyleNumber() const { return style_; }

    void AdjustClick();
    // False when a check refused the save.
    bool SaveClick();
    void ExitClick();

private:
    struct TItemRow {
        int Xmdm = 0;
        std::string Name;
        std::string FType;
    };

    void FormShow();
    void FillItemList();
    void Hook(common::TFXPanel* panel);
    void Changed();
    void DragDrop(int x, int y);
    void PanelMouseDown(common::TFXPanel* panel, vcl::TMouseButton button, int x, int y);
    void PanelResized(common::TFXPanel* panel);
    void FontClick();
    void DeleteClick();
    void MoveClick();
    bool Protected(const std::string& caption) const;
    bool CheckName();
    bool CheckRequiredItems();
    // The layout's places as the panels stand (a panel without a caption takes a blank).
    std::vector<TStylePlace> Places();

    int style_;
    std::string name_;
    const bool labels_;
    bool saved_ = true;
    int logRow_ = 0;
    std::vector<TItemRow> items_;
    std::vector<common::TFXPanel*> panels_;
    std::map<common::TFXPanel*, int> widths_;
    common::TFXPanel* menuPanel_ = nullptr;
};

// Opens the designer on a style, modally, for an operator who may define card styles.
void EditCardStyle(int style, const std::string& name, bool labels);

}  // namespace assetdesk
