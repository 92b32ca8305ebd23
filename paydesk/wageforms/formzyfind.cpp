/*
 * Shows the employees of the current wage run in a grid, narrows them by one criterion at a time
 * and moves the caller's wage rows to the one picked. The constructor builds the controls and
 * loads the rows. Changes in the combo box or an edit box go through Filter, while a click in the
 * grid goes the other way and copies the row into the boxes. OKClick then reads the code from its
 * box, so a row has to be copied before it runs. The flag copying_ keeps the two directions from
 * triggering each other.
 */
#include "paydesk/wageforms/formzyfind.h"

#include "common/session/datamodulepubvexo.h"
#include "paydesk/session/datamoduleclient.h"
#include "paydesk/session/paysession.h"
#include "paydesk/wages/editorrows.h"
#include "paydesk/wages/recordpage.h"
#include "platform/base/strutils.h"
#include "platform/data/fields.h"
#include "platform/vcl/place.h"

namespace paydesk {

namespace {

using base::Trimmed;

}  // namespace

TFormZYfind::TFormZYfind(vcl::TComponent* owner, data::TClientDataSet& wageRows)
    : vcl::TForm(owner), wageRows_(wageRows) {
    SetName("FormZYfind");
    SetCaption("查找职员");
    SetBorderStyle(vcl::bsDialog);
    SetBounds(0, 0, 420, 400);
    SetPosition(vcl::poScreenCenter);
    // Both datasets use the connection that ClientDataSet1 of the client data module already has,
    // and must be bound to it before the selects below.
    data::TCustomRemoteServer* connection =
        TDataModuleClient::Instance().ClientDataSet1.RemoteServer();
    common::BindToProvider(ClientDataSetZY, connection, "ProviderStaticBrel");
    common::BindToProvider(departments_, connection, "ProviderStaticBrel");
    const TPaySession& s = Session();
    vcl::Place<vcl::TLabel>(this, this, "LabelBM", 12, 14, 60, 18, "部门：");
    ComboBoxBM = vcl::Place<vcl::TComboBox>(this, this, "ComboBoxBM", 84, 10, 200, 22);
    ComboBoxBM->SetStyle(vcl::csDropDownList);
    ComboBoxBM->Items().Add("全部部门");
    TDataModuleClient::Select(departments_, "select bmmc,bmdm from Pubbmxx where gsdm=" +
                                                base::QuotedStr(s.gvGSDM) + " order by bmdm");
    for (departments_.First(); !departments_.Eof(); departments_.Next())
        ComboBoxBM->Items().Add(Trimmed(departments_.FieldByName("bmmc").AsString()));
    departments_.Close();
    // Filters on the department name rather than its code, since the combo box holds only names.
    ComboBoxBM->OnChange = [this](vcl::TObject*) { Filter("bmmc", ComboBoxBM->Text()); };
    struct TBox {
        vcl::TEdit** edit;
        const char* name;
        const char* label;
        const char* column;
    };
    // Each row pairs the address of a member pointer with its name, label and filter column, so
    // the loop can create the box and store it in the right member.
    const TBox boxes[] = {{&EditZYXM, "EditZYXM", "职员姓名：", "zyxm"},
                          {&EditZYDM, "EditZYDM", "职员编码：", "zydm"},
                          {&EditZJM, "EditZJM", "助记码：", "zjm"}};
    int y = 42;
    for (const TBox& box : boxes) {
        vcl::Place<vcl::TLabel>(this, this, (std::string("Label") + box.name).c_str(), 12, y + 4, 70, 18,
                                box.label);
        vcl::TEdit* edit = vcl::Place<vcl::TEdit>(this, this, box.name, 84, y, 200, 22);
        *box.edit = edit;
        const std::string column = box.column;
        // The edit and column are captured by value, because the loop's variables are gone by the
        // time the handler runs.
        edit->OnChange = [this, edit, column](vcl::TObject*) {
            if (copying_) return;
            copying_ = true;
            // Emptying the other boxes fires their own OnChange, which copying_ turns into a
            // no-op. Otherwise they would clear the box being typed in and filter by an empty
            // text.
            for (vcl::TEdit* other : {EditZYXM, EditZYDM, EditZJM})
                if (other != edit) other->SetText("");
            copying_ = false;
            Filter(column, edit->Text());
        };
        y += 30;
    }
    source_.SetDataSet(&ClientDataSetZY);
    DBGridZY = new common::TTHDBGrid(this);
    DBGridZY->SetName("DBGridZY");
    DBGridZY->SetParent(this);
    // After three boxes y is 42 + 3 * 30 = 132, so the grid starts there and the buttons follow at
    // 132 + 212 = 344. Another box in the table moves both down by 30.
    DBGridZY->SetBounds(12, y, 390, 200);
    // A list to choose from: a click on its current row takes the employee, as on any other.
    DBGridZY->SetReadOnly(true);
    for (auto [field, title] : {std::pair{"zyxm", "职员姓名"}, std::pair{"zydm", "职员编码"}}) {
        common::TColumn* column = DBGridZY->Columns().Add();
        column->SetFieldName(field);
        column->Title().SetCaption(title);
        column->SetWidth(160);
    }
    DBGridZY->OnCellClick = [this](common::TColumn*) { RowClick(); };
    // The row is copied first because OKClick takes the code from EditZYDM; on an empty grid a
    // double click does nothing.
    DBGridZY->OnDblClick = [this](vcl::TObject*) {
        if (!ClientDataSetZY.IsEmpty()) {
            RowClick();
            OKClick();
        }
    };
    ButtonOK = vcl::Place<vcl::TButton>(this, this, "ButtonOK", 230, y + 212, 80, 26, "确定");
    // Disabled until RowClick has filled the boxes from a real row.
    ButtonOK->SetEnabled(false);
    ButtonOK->OnClick = [this](vcl::TObject*) { OKClick(); };
    ButtonCancel =
        vcl::Place<vcl::TButton>(this, this, "ButtonCancel", 320, y + 212, 80, 26, "取消");
    ButtonCancel->SetModalResult(vcl::mrCancel);

    // The inner join supplies the zjm column from gz_zyxx, so a wage row without a match there on
    // gsdm and zydm is not listed. The text values from the session are quoted literals, while
    // ffcs is compared with a number.
    TDataModuleClient::Select(
        ClientDataSetZY,
        "select G.zydm,G.zyxm,Z.zjm ,G.bmmc,G.bmdm from gz_gz G,gz_zyxx Z where G.gsdm=" +
            base::QuotedStr(s.gvGSDM) + " and Z.gsdm=g.gsdm and g.zydm=Z.zydm and G.lbdm=" +
            base::QuotedStr(s.gvLBDM) + " and ffnd=" + base::QuotedStr(s.gvFFND) +
            " and ffcs=" + std::to_string(s.gvJZCS));
    DBGridZY->SetDataSource(&source_);
}

// Replaces the previous filter altogether, so criteria from different boxes never combine.
// Filtering is off while the expression changes, and an empty expression leaves all rows visible.
void TFormZYfind::Filter(const std::string& column, const std::string& text) {
    const std::string filter = wages::EmployeeFindFilter(column, text);
    ClientDataSetZY.SetFiltered(false);
    ClientDataSetZY.SetFilter(filter);
    ClientDataSetZY.SetFiltered(!filter.empty());
}

void TFormZYfind::RowClick() {
    if (ClientDataSetZY.IsEmpty()) return;
    // Without the flag the first SetText would run that box's handler, which clears the other two
    // and refilters, possibly moving the current row before its remaining fields are read.
    copying_ = true;
    EditZYXM->SetText(Trimmed(ClientDataSetZY.FieldByName("zyxm").AsString()));
    EditZYDM->SetText(Trimmed(ClientDataSetZY.FieldByName("zydm").AsString()));
    EditZJM->SetText(Trimmed(ClientDataSetZY.FieldByName("zjm").AsString()));
    copying_ = false;
    ButtonOK->SetEnabled(true);
}

// Searches the wage rows by the code in the box, not by the grid's current row, and then closes
// the dialog.
void TFormZYfind::OKClick() {
    wages::LocateCode(wageRows_, "zydm", EditZYDM->Text());
    SetModalResult(vcl::mrOk);
}

void OpenEmployeeFind(data::TClientDataSet& wageRows) {
    TFormZYfind dialog(nullptr, wageRows);
    // The modal result is not needed, because OKClick has already moved the wage rows; Cancel
    // leaves them where they were.
    dialog.ShowModal();
}

}  // namespace paydesk
