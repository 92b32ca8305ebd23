/*
 * Sets up the shared card input list for cards of type 'A' with 1000 as the lowest year. An open
 * window is just raised with its rows, while a new one is raised and then filled by FormShow.
 */
#include "assetdesk/reports/forms/formgdzcaddylb.h"

#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"

namespace assetdesk {

TFormGDZCAddYLB::TFormGDZCAddYLB(vcl::TComponent* owner)
    : TFormGDZCInput(owner, {"FormGDZCAddYLB", "固定资产新增卡片录入一览表", 10054, 'A',
                             "本期间没有新增资产", 1000}) {
    N3->SetVisible(false);  // no extended print here
}

void OpenNewCardInputList() {
    auto* form = dynamic_cast<TFormGDZCAddYLB*>(FindReportWindow("FormGDZCAddYLB"));
    if (form) {
        BringReport(*form);
        return;
    }
    form = new TFormGDZCAddYLB(vcl::Application->MainForm());
    BringReport(*form);
    form->FormShow();
}

}  // namespace assetdesk
