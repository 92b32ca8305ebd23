/*
 * Lets the user pick one of the company's cards and copies it into whichever of four known forms
 * are open. Showing the dialog runs the query and connects the grid; OK or a double click reads
 * the current record and writes the fields each form needs. The caller gets no result back,
 * because the target forms are looked up by name and changed directly. The dialog is created and
 * freed for each use.
 */
#include "assetdesk/reports/forms/formgdzcck.h"

#include <memory>

#include "assetdesk/reports/forms/formfindgdzczjjtmxb.h"
#include "assetdesk/reports/forms/formfindywmxz.h"
#include "assetdesk/reports/forms/formgdzcywmxz.h"
#include "assetdesk/reports/forms/formselectywmxztj.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/session.h"
#include "common/controls/thdbgrid.h"
#include "common/session/datamodulepubvexo.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/screen.h"

namespace assetdesk {

TFormGdzcck::TFormGdzcck(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormGdzcck");
    SetCaption("固定资产参考");
    SetPosition(vcl::poDesktopCenter);
    SetBounds(0, 0, 360, 360);
    // The dataset needs its connection and provider before FormShow can send a request through it.
    common::BindToProvider(ClientDataSetGdzcCk, &TDataModuleConnect::Instance().Connection(),
                           "ProviderZJjs");
    source_.SetDataSet(&ClientDataSetGdzcCk);
    DBGrid1 = new common::TTHDBGrid(this);
    DBGrid1->SetName("DBGrid1");
    DBGrid1->SetParent(this);
    DBGrid1->SetBounds(4, 4, 336, 270);
    DBGrid1->SetReadOnly(true);
    for (auto [field, caption, width, alignment] :
         {std::tuple{"kpbh", "卡片编号", 70, vcl::taRightJustify},
          {"gddm", "资产代码", 110, vcl::taLeftJustify},
          {"gdmc", "资产名称", 130, vcl::taLeftJustify}}) {
        common::TColumn* column = DBGrid1->Columns().Add();
        column->SetFieldName(field);
        column->Title().SetCaption(caption);
        column->SetWidth(width);
        column->SetAlignment(alignment);
    }
    // A double click does the same as OK, including its refusal when there is no card.
    DBGrid1->OnDblClick = [this](vcl::TObject*) { BitBtnOKClick(); };
    BitBtnOK = new vcl::TBitBtn(this);
    BitBtnOK->SetName("BitBtnOK");
    BitBtnOK->SetParent(this);
    BitBtnOK->SetBounds(90, 286, 84, 28);
    BitBtnOK->SetCaption("确定(&O)");
    BitBtnOK->SetDefault(true);
    BitBtnOK->OnClick = [this](vcl::TObject*) { BitBtnOKClick(); };
    BitBtnCancel = new vcl::TBitBtn(this);
    BitBtnCancel->SetName("BitBtnCancel");
    BitBtnCancel->SetParent(this);
    BitBtnCancel->SetBounds(190, 286, 84, 28);
    BitBtnCancel->SetCaption("取消(C)");
    BitBtnCancel->SetCancel(true);
    // Cancel closes the dialog through its modal result alone. OK has no such result set, since
    // its handler decides whether the dialog may close.
    BitBtnCancel->SetModalResult(vcl::mrCancel);
    OnShow = [this](vcl::TObject*) { FormShow(); };
    DoCreate();
}

TFormGdzcck::~TFormGdzcck() {
    // The data source and dataset are members and are destroyed before the base class frees the
    // grid. Without this line the grid would still point at a destroyed source.
    DBGrid1->SetDataSource(nullptr);
}

void TFormGdzcck::FormShow() {
    try {
        // The statement is sent to the provider as the request, and the returned packet becomes
        // the dataset's content. The company code is quoted as an SQL literal.
        ClientDataSetGdzcCk.SetData(ClientDataSetGdzcCk.DataRequest(data::Variant(
            "Select kpbh,gddm,gdmc From FA_KP where gsdm=" +
            bde::QuotedStr(Session().GszCompanyCode) + " order by kpbh")));
    } catch (const base::EDatabaseError& e) {
        // After a failure the dialog stays open without data, and BitBtnOKClick then does nothing
        // until the user cancels.
        vcl::MessageDlg("打开数据库失败！" + e.Message(), vcl::mtError, {vcl::mbOK});
    }
    DBGrid1->SetDataSource(&source_);
}

void TFormGdzcck::BitBtnOKClick() {
    if (!ClientDataSetGdzcCk.Active() || ClientDataSetGdzcCk.IsEmpty()) return;
    // Reads from the dataset's current record, which is the grid's current row because both share
    // the same source.
    auto text = [this](const char* field) {
        return std::string(base::Trim(ClientDataSetGdzcCk.FieldByName(field).AsString()));
    };
    // The tests are independent, so several open forms are all filled by one pick. A form that
    // isn't found gives a null pointer, which the cast passes on and the test skips.
    if (auto* find = dynamic_cast<TFormFindYwmxz*>(vcl::Screen->FindForm("FormFindYwmxz")))
        find->ComboEditkpbh->SetText(text("kpbh"));
    if (auto* find = dynamic_cast<TFormFindGdzcZjjtmxb*>(vcl::Screen->FindForm("FormFindGdzcZjjtmxb")))
        find->ComboEditZcmc->SetText(text("gdmc"));
    // This dialog shows the asset name beside the code, so both are set together to keep them in
    // step.
    if (auto* dialog = dynamic_cast<TFormSelectYwMxzTj*>(vcl::Screen->FindForm("FormSelectYwMxzTj"))) {
        dialog->ComboEditZcdm->SetText(text("gddm"));
        dialog->Labelzcmc->SetCaption(text("gdmc"));
    }
    if (auto* ledger = dynamic_cast<TFormGdzcYwMxz*>(FindReportWindow("FormGdzcYwMxz")))
        ledger->ComboEditgddm->SetText(text("gddm"));
    // Set last, after the targets have been written; it ends ShowModal.
    SetModalResult(vcl::mrOk);
}

void ShowAssetReferenceList() {
    std::unique_ptr<TFormGdzcck, vcl::FreeDeleter> list(new TFormGdzcck(nullptr));
    list->ShowModal();
}

}  // namespace assetdesk
