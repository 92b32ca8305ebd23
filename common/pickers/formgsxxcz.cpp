/*
 * Shows the companies in a modal list and hands back the code and name of the chosen one.
 * SelectCompany runs the dialog; showing it calls Open, which fetches the list through the remote
 * server and then ties the grid to it. OK and a double click both end in OkClick, which keeps the
 * current row for SelectCompany to read after the dialog has closed.
 */
#include "common/pickers/formgsxxcz.h"

#include <tuple>

#include "common/session/datamodulepubvexo.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/place.h"

namespace common {

TFormGsxxCZ::TFormGsxxCZ(vcl::TComponent* owner, const TPickerScope& scope) : vcl::TForm(owner) {
    SetName("FormGsxxCZ");
    SetCaption("公司信息参照");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(280);
    SetClientHeight(320);
    BindToProvider(ClientDataSetGs, scope.Pub->RemoteServer(), "ProviderZJjs");
    source_.SetDataSet(&ClientDataSetGs);

    DBGridGSzl = vcl::Place<TTHDBGrid>(this, this, "DBGridGSzl", 0, 0, 268, 270);
    DBGridGSzl->SetReadOnly(true);
    DBGridGSzl->SetHeaderHeight(20);
    DBGridGSzl->SetRowsHeight(18);
    for (auto [field, caption, width] :
         {std::tuple{"gsdm", "公司代码", 84}, std::tuple{"gsmc", "公司名称", 133}}) {
        TColumn* column = DBGridGSzl->Columns().Add();
        column->SetFieldName(field);
        column->Title().SetCaption(caption);
        column->SetWidth(width);
    }
    DBGridGSzl->OnDblClick = [this](vcl::TObject*) { OkClick(); };

    BitBtnOk = vcl::Place<vcl::TBitBtn>(this, this, "BitBtnOk", 96, 280, 84, 28, "确定(&O)");
    BitBtnOk->SetDefault(true);
    BitBtnOk->OnClick = [this](vcl::TObject*) { OkClick(); };
    BitBtnCancel =
        vcl::Place<vcl::TBitBtn>(this, this, "BitBtnCancel", 184, 280, 84, 28, "取消(&C)");
    BitBtnCancel->SetCancel(true);
    // Closes the dialog without passing through OkClick, so no row is taken.
    BitBtnCancel->SetModalResult(vcl::mrCancel);

    OnShow = [this](vcl::TObject*) { Open(); };
}

TFormGsxxCZ::~TFormGsxxCZ() {
    // The grid is owned by the form and goes only with the base class, after source_ and the
    // dataset have been destroyed, so it must let go of them here.
    DBGridGSzl->SetDataSource(nullptr);
}

void TFormGsxxCZ::Open() {
    // Each showing fetches the list anew.
    ClientDataSetGs.Close();
    try {
        ClientDataSetGs.SetData(ClientDataSetGs.DataRequest(
            data::Variant("select gsdm,gsmc from PubGszl Group by gsdm,gsmc order By gsdm")));
    } catch (const std::exception& error) {
        vcl::MessageDlg(std::string("打开数据库失败！\n") + error.what(), vcl::mtError,
                        {vcl::mbOK});
        // The dialog stays open after a failed fetch, but the grid is not connected.
        return;
    }
    DBGridGSzl->SetDataSource(&source_);
    if (ClientDataSetGs.RecordCount() == 0)
        vcl::MessageDlg("公司资料库的数据被破坏，请找系统管理员解决。", vcl::mtInformation,
                        {vcl::mbOK});
}

void TFormGsxxCZ::OkClick() {
    if (ClientDataSetGs.Active() && !ClientDataSetGs.IsEmpty()) {
        code_ = FieldText(ClientDataSetGs, "gsdm");
        name_ = FieldText(ClientDataSetGs, "gsmc");
    }
    SetModalResult(vcl::mrOk);
}

// Returns false and leaves code and name as they were unless the dialog ends with mrOk.
bool TFormGsxxCZ::SelectCompany(const TPickerScope& scope, std::string& code, std::string& name) {
    TFormGsxxCZ dialog(nullptr, scope);
    if (dialog.ShowModal() != vcl::mrOk) return false;
    code = dialog.CompanyCode();
    name = dialog.CompanyName();
    return true;
}

}  // namespace common
