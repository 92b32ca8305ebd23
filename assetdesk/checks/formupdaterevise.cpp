/*
 * Offers two bulk corrections of card and category data and runs the chosen ones as update
 * statements through the provider. OpenUpgradeTidy checks the right first, then whether there is
 * anything to tidy, and shows the window after both. The window's check boxes are paired with the
 * two statements when "确定" is clicked. Both statements select just the rows still in need, so
 * running one again leaves the rows it has already corrected alone.
 */
#include "assetdesk/checks/formupdaterevise.h"

#include "assetdesk/session/assetsetparameters.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/openers.h"
#include "common/session/datamodulepubvexo.h"
#include "platform/base/exceptions.h"
#include "platform/vcl/dialogs.h"

namespace assetdesk {

// A card takes the depreciation account of its own company's department, where that has one.
const char* const CardAccountTidy =
    "update FA_KP set zjkmdm=(select max(b.kmdm) from FA_BMZJ b where b.gsdm=FA_KP.gsdm and "
    "b.bmdm=FA_KP.bmdm) where (zjkmdm is null or zjkmdm='') and exists (select b.kmdm from "
    "FA_BMZJ b where b.gsdm=FA_KP.gsdm and b.bmdm=FA_KP.bmdm and b.kmdm<>'')";
// Only the category in conflict changes: the cards are matched within their own company, so a
// category of the same code in another company keeps its method.
const char* const CategoryTidy =
    "update FA_GDLB set jtss='1',zjff=2 where (jtss='0' or zjff=1) and exists (select b.lbdm "
    "from FA_KP b where b.gsdm=FA_GDLB.gsdm and b.lbdm=FA_GDLB.lbdm and b.zjff>1)";

// The right is tested before the data, so a user without it gets the refusal whatever state the
// cards are in. The window is looked up by its form name, and a second call brings the open one
// forward with its boxes as they were.
void OpenUpgradeTidy() {
    if (!HasAnyRight({2}, "对不起，您没有编辑资产类别的权限。")) return;
    if (!CardsNeedUpgradeTidy()) {
        vcl::ShowMessage("系统数据无需整理             ");
        return;
    }
    vcl::TCustomForm* form = vcl::Screen->FindForm("FormUpdateRevise");
    if (!form) form = new TFormUpdateRevise(vcl::Application->MainForm());
    form->Show();
    form->BringToFront();
}

TFormUpdateRevise::TFormUpdateRevise(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormUpdateRevise");
    SetCaption(Caption);
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poMainFormCenter);
    SetClientWidth(470);
    SetClientHeight(200);
    // The window is not modal and has no other owner to delete it after use, so closing must free
    // it.
    OnClose = [](vcl::TObject*, vcl::TCloseAction& action) { action = vcl::caFree; };

    LabelFound = new vcl::TLabel(this);
    LabelFound->SetName("LabelFound");
    LabelFound->SetParent(this);
    LabelFound->SetBounds(16, 12, 440, 18);
    LabelFound->SetCaption("程序发现以下可能的错误, 请在做好准备工作后进行修正工作");
    LabelChoose = new vcl::TLabel(this);
    LabelChoose->SetName("LabelChoose");
    LabelChoose->SetParent(this);
    LabelChoose->SetBounds(16, 40, 440, 18);
    LabelChoose->SetCaption("选择需要修正的项目:");
    CheckBoxAccounts = new vcl::TCheckBox(this);
    CheckBoxAccounts->SetName("CheckBoxAccounts");
    CheckBoxAccounts->SetParent(this);
    CheckBoxAccounts->SetBounds(28, 66, 430, 22);
    CheckBoxAccounts->SetCaption("卡片上没有对应的折旧科目 [准备工作:需要先设定部门对应折旧科目]");
    CheckBoxCategories = new vcl::TCheckBox(this);
    CheckBoxCategories->SetName("CheckBoxCategories");
    CheckBoxCategories->SetParent(this);
    CheckBoxCategories->SetBounds(28, 92, 430, 22);
    CheckBoxCategories->SetCaption("资产类别对应的计提属性与具体卡片折旧方法不一致 [准备工作:无]");
    ProgressBar = new vcl::TProgressBar(this);
    ProgressBar->SetName("ProgressBar");
    ProgressBar->SetParent(this);
    ProgressBar->SetBounds(16, 126, 438, 16);
    // Two steps, one for each box; ButtonOKClick advances the bar for an unchecked box too, so a
    // finished run stands at 2 of 2.
    ProgressBar->SetMax(2);
    ButtonOK = new vcl::TButton(this);
    ButtonOK->SetName("ButtonOK");
    ButtonOK->SetParent(this);
    ButtonOK->SetBounds(282, 158, 80, 28);
    ButtonOK->SetCaption("确定(&O)");
    ButtonOK->OnClick = [this](vcl::TObject*) { ButtonOKClick(); };
    ButtonCancel = new vcl::TButton(this);
    ButtonCancel->SetName("ButtonCancel");
    ButtonCancel->SetParent(this);
    ButtonCancel->SetBounds(374, 158, 80, 28);
    ButtonCancel->SetCaption("取消(&C)");
    ButtonCancel->OnClick = [this](vcl::TObject*) { Close(); };

    // The data set must be bound before ButtonOKClick uses it, because its requests travel over
    // this connection to the named provider.
    common::BindToProvider(ClientDataSetWrite, &TDataModuleConnect::Instance().Connection(),
                           "ProviderDynamicDosk");
    DoCreate();
}

// Sends the statements in the fixed order accounts, then categories. In the account statement
// max() reduces several accounts of one department to a single value, and the exists test on a
// non-empty kmdm skips departments without one: with '' and '5502' on file the card gets '5502',
// while with '' alone it is left untouched.
void TFormUpdateRevise::ButtonOKClick() {
    ProgressBar->SetPosition(0);
    const std::pair<vcl::TCheckBox*, const char*> tidies[] = {{CheckBoxAccounts, CardAccountTidy},
                                                              {CheckBoxCategories, CategoryTidy}};
    for (auto [box, statement] : tidies) {
        if (box->Checked()) {
            try {
                ClientDataSetWrite.Close();
                ClientDataSetWrite.DataRequest(data::Variant(std::string(statement)));
            } catch (const base::Exception&) {
                vcl::MessageDlg("数据更新时出错.请稍候在试", vcl::mtError, {vcl::mbOK}, 0);
                // A failure ends the loop: if the first statement fails, the second is not sent,
                // the bar stays where it was and the boxes keep their ticks for another try.
                return;
            }
        }
        ProgressBar->SetPosition(ProgressBar->Position() + 1);
    }
    vcl::ShowMessage("数据更新完毕!                        ");
    Close();
}

}  // namespace assetdesk
