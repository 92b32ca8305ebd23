/*
 * Lets the user tick departments or employee types in a code tree and hands back the ticked codes
 * and names. OpenCodeTreeChooser reuses the one living dialog or creates it, sets Kind, and shows
 * it; FormShow then decides whether the tree must be filled again. BitBtnOkClick collects the
 * result into ChosenCodes, which the caller reads from the returned dialog.
 */
#include "paydesk/reportforms/formselectbm.h"

#include "common/session/datamodulepubvexo.h"
#include "paydesk/reports/reportsession.h"
#include "paydesk/codetrees/codeleveltree.h"
#include "paydesk/session/datamoduleclient.h"
#include "paydesk/session/paycodes.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "paydesk/codetrees/ticktree.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/data/clientdataset.h"
#include "platform/vcl/application.h"
#include "platform/vcl/imglist.h"
#include "platform/vcl/place.h"

namespace paydesk {

namespace {

// Holds the one living chooser, or null. OpenCodeTreeChooser sets it and the destructor clears it,
// so a freed dialog is not reused.
TFormSelect_BM*& Alive() {
    static TFormSelect_BM* alive = nullptr;
    return alive;
}

}  // namespace

TFormSelect_BM::TFormSelect_BM(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormSelect_BM");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poDesktopCenter);
    SetBounds(0, 0, 340, 420);
    LabelTitle = vcl::PlaceFixedLabel(this, this, "LabelTitle", 8, 8, 200, 18, "");
    fcTreeViewDept = vcl::Place<vcl::TTreeView>(this, this, "fcTreeViewDept", 8, 30, 320, 310);
    auto* ticks = new vcl::TImageList(this);
    ticks->SetName("ImageListTicks");
    DrawTickBoxes(*ticks);
    fcTreeViewDept->SetImages(ticks);
    fcTreeViewDept->SetReadOnly(true);
    fcTreeViewDept->OnClick = [this](vcl::TObject*) {
        // A click with no node selected changes nothing.
        if (vcl::TTreeNode* node = fcTreeViewDept->Selected()) ToggleTick(node);
    };
    BitBtnOk = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnOk", "确定(&O)", 60, 352, 88, 28,
                                            [this] { BitBtnOkClick(); });
    BitBtnExit = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnExit", "退出(&X)", 170, 352, 88, 28,
                                              [this] { SetModalResult(vcl::mrCancel); });
    BitBtnExit->SetCancel(true);
    BitBtnHelp = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnHelp", "帮助(&H)", 240, 352, 88, 28);
    BitBtnHelp->SetVisible(false);
    OnShow = [this](vcl::TObject*) { FormShow(); };
    DoCreate();
}

TFormSelect_BM::~TFormSelect_BM() {
    // The comparison keeps the destruction of some other instance from clearing the pointer to the
    // living one.
    if (Alive() == this) Alive() = nullptr;
}

void TFormSelect_BM::FormShow() {
    // A dialog kept from an earlier call keeps its tree, unless it now shows the other kind.
    if (Loaded && filledKind_ == Kind) return;
    filledKind_ = Kind;
    fcTreeViewDept->Items().Clear();
    const TPaySession& s = Session();
    // Any kind other than "BM" is treated as employee types, here and in the caption chosen by
    // OpenCodeTreeChooser.
    const bool departments = Kind == "BM";
    const reports::TReportScope scope = reports::SessionReportScope();
    data::TClientDataSet ClientDataSetbm;
    common::BindToProvider(ClientDataSetbm, TDataModuleClient::Instance().ClientDataSetStaticGart.RemoteServer(),
                           "ProviderStaticGart");
    try {
        TDataModuleClient::Select(ClientDataSetbm, reports::CodeTreeSelect(scope, departments ? "BM" : "ZYLX"));
    } catch (const base::Exception&) {
        ShowMessageBox(reports::DatabaseTrouble, pmInformation);
        return;
    }
    if (departments)
        FillTreeByCodeLevels(fcTreeViewDept->Items(), &ClientDataSetbm, "bmdm", "bmmc", s.gvBMBMFA, "部门目录");
    else
        FillTreeByCodeLevels(fcTreeViewDept->Items(), &ClientDataSetbm, "lxdm", "lxmc", s.gvLXFJ, "职员类型目录");
    // GetNext walks through children as well as siblings, so this reaches the whole tree: each
    // node starts unticked and opened.
    for (vcl::TTreeNode* node = fcTreeViewDept->Items().GetFirstNode(); node; node = node->GetNext()) {
        SetTick(node, false);
        node->SetExpanded(true);
    }
}

void TFormSelect_BM::BitBtnOkClick() {
    std::vector<reports::TCodeName> chosen;
    for (vcl::TTreeNode* node = fcTreeViewDept->Items().GetFirstNode(); node; node = node->GetNext())
        if (Ticked(node)) chosen.push_back(reports::SplitCodeName(node->Text()));
    if (chosen.empty()) return;
    // Replaced just when something is ticked. After a cancel the list still holds an earlier
    // choice, so callers must look at the ModalResult first.
    ChosenCodes = chosen;
    SetModalResult(vcl::mrOk);
}

TFormSelect_BM* OpenCodeTreeChooser(const std::string& kind) {
    TFormSelect_BM* dialog = Alive();
    // Loaded must be set before ShowModal, because FormShow reads it. A new dialog keeps false and
    // therefore fills its tree.
    if (dialog)
        dialog->Loaded = true;
    else
        dialog = Alive() = new TFormSelect_BM(vcl::Application->MainForm());
    dialog->Kind = std::string(base::Trim(kind));
    const std::string caption = dialog->Kind == "BM" ? "选择部门" : "选择职员类型";
    dialog->SetCaption(caption);
    dialog->LabelTitle->SetCaption(caption);
    dialog->ShowModal();
    return dialog;
}

}  // namespace paydesk
