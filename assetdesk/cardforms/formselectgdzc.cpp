/*
 * Lets the user pick one audited asset from a grid and hands it back as text. The constructor
 * builds the dialog and loads the rows, a click on a cell writes code and name into Edit1, and
 * SelectAsset returns that text after OK. Edit1 is thus the sole carrier of the result.
 */
#include "assetdesk/cardforms/formselectgdzc.h"

#include "assetdesk/cards/cardselects.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/session.h"
#include "common/controls/thdbgrid.h"
#include "common/session/datamodulepubvexo.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

TFormSelectGDZC::TFormSelectGDZC(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormSelectGDZC");
    SetCaption("选择固定资产");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(340);
    SetClientHeight(330);
    auto* label = new vcl::TLabel(this);
    label->SetParent(this);
    label->SetCaption("固定资产：");
    label->SetBounds(10, 14, 70, 18);
    Edit1 = new vcl::TEdit(this);
    Edit1->SetName("Edit1");
    Edit1->SetParent(this);
    Edit1->SetBounds(80, 10, 250, 22);
    THDBGrid1 = new common::TTHDBGrid(this);
    THDBGrid1->SetName("THDBGrid1");
    THDBGrid1->SetParent(this);
    THDBGrid1->SetBounds(10, 40, 320, 240);
    THDBGrid1->SetReadOnly(true);
    THDBGrid1->SetRowsHeight(18);
    struct TColumnOf {
        const char* field;
        const char* caption;
        int width;
    };
    for (const TColumnOf& c :
         {TColumnOf{"kpbh", "卡片编号", 80}, TColumnOf{"gddm", "固定资产代码", 100},
          TColumnOf{"gdmc", "固定资产名称", 120}}) {
        common::TColumn* column = THDBGrid1->Columns().Add();
        column->SetFieldName(c.field);
        column->Title().SetCaption(c.caption);
        column->SetWidth(c.width);
    }
    THDBGrid1->OnCellClick = [this](common::TColumn*) { CellClick(); };
    ButtonOK = new vcl::TButton(this);
    ButtonOK->SetName("ButtonOK");
    ButtonOK->SetParent(this);
    ButtonOK->SetCaption("确定(&O)");
    ButtonOK->SetBounds(150, 292, 85, 26);
    ButtonOK->OnClick = [this](vcl::TObject*) {
        // With an empty box the button does nothing and the dialog stays open, so a result of mrOk
        // comes with text.
        if (!Edit1->Text().empty()) SetModalResult(vcl::mrOk);
    };
    ButtonExit = new vcl::TButton(this);
    ButtonExit->SetName("ButtonExit");
    ButtonExit->SetParent(this);
    ButtonExit->SetCaption("取消(&C)");
    ButtonExit->SetBounds(245, 292, 85, 26);
    ButtonExit->OnClick = [this](vcl::TObject*) { SetModalResult(vcl::mrCancel); };

    common::BindToProvider(ClientDataSet1, &TDataModuleConnect::Instance().Connection(),
                           "ProviderTempBrel");
    source_.SetDataSet(&ClientDataSet1);
    try {
        ClientDataSet1.SetData(ClientDataSet1.DataRequest(
            data::Variant(AuditedCardPickSelect(Session().GszCompanyCode))));
    } catch (const base::EDatabaseError&) {
        vcl::MessageDlg("打开数据库失败！", vcl::mtWarning, {vcl::mbYes});
    }
    THDBGrid1->SetDataSource(&source_);
}

TFormSelectGDZC::~TFormSelectGDZC() {
    // The form owns the grid and frees it in the base destructor, after the members source_ and
    // ClientDataSet1 are gone. Detaching here keeps the grid from reaching a destroyed source.
    THDBGrid1->SetDataSource(nullptr);
}

void TFormSelectGDZC::CellClick() {
    // A failed load leaves the dataset closed, and a click on an empty grid has no row to read.
    if (!ClientDataSet1.Active() || ClientDataSet1.RecordCount() == 0) return;
    // Code first, then one space, then the name: "0101001" and "电脑" give "0101001 电脑".
    Edit1->SetText(std::string(base::Trim(ClientDataSet1.FieldByName("gddm").AsString())) + " " +
                   std::string(base::Trim(ClientDataSet1.FieldByName("gdmc").AsString())));
}

// On cancel the caller's text keeps its former value.
void SelectAsset(std::string& text) {
    TFormSelectGDZC form(nullptr);
    if (form.ShowModal() == vcl::mrOk) text = form.Edit1->Text();
}

}  // namespace assetdesk
