/*
 * Lists the wage items assigned to the departments chosen in the payout form and offers them for
 * output. The rows are selected when the dialog is shown, from the department list held by that
 * form, and limited to the session's company and category and to the user's rights. The grid feeds
 * the print object, and the print object feeds the export component behind the output button.
 */
#include "paydesk/bankforms/formbmgzxszout.h"

#include "common/session/datamodulepubvexo.h"
#include "paydesk/bankforms/formyhgssz.h"
#include "paydesk/session/datamoduleclient.h"
#include "paydesk/session/paysession.h"
#include "paydesk/session/rights.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/place.h"

namespace paydesk {

// Keeps a reference to the payout form, which must therefore outlive this dialog. Nothing is
// queried here; the select waits for OnShow.
TFormBMGZXSZOut::TFormBMGZXSZOut(vcl::TComponent* owner, TFormYHGSSZ& payout)
    : vcl::TForm(owner), payout_(payout) {
    SetName("FormBMGZXSZOut");
    SetCaption("部门工资项信息");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetBounds(0, 0, 560, 420);
    PanelTitle = vcl::Place<vcl::TPanel>(this, this, "PanelTitle", 0, 0, 560, 40);
    PanelTitle->SetAlign(vcl::alTop);
    PanelTitle->SetCaption("");
    LabelTitle = vcl::Place<vcl::TLabel>(this, PanelTitle, "LabelTitle", 200, 8, 160, 24, "部门工资项信息");
    LabelTitle->Font().SetHeight(-18);
    PanelTitle->OnResize = [this](vcl::TObject*) {
        if (PanelTitle->Width() > LabelTitle->Width())
            LabelTitle->SetLeft((PanelTitle->Width() - LabelTitle->Width()) / 2);
    };
    common::BindToProvider(ClientDataSetShow, TDataModuleClient::Instance().ClientDataSet1.RemoteServer(),
                           "ProviderStaticFume");
    source_.SetDataSet(&ClientDataSetShow);
    THDBGridJtgs_Show = vcl::Place<common::TTHDBGrid>(this, this, "THDBGridJtgs_Show", 8, 48, 544, 310);
    THDBGridJtgs_Show->SetDataSource(&source_);
    THDBGridJtgs_Show->SetReadOnly(true);
    // These field names must match the columns of the select in FormShow, where "name" is the wage
    // item's name.
    for (auto [field, title, width] : {std::tuple{"bmdm", "部门代码", 100}, std::tuple{"bmmc", "部门名称", 160},
                                       std::tuple{"gzdm", "工资项代码", 90}, std::tuple{"name", "工资项名称", 160}}) {
        common::TColumn* column = THDBGridJtgs_Show->Columns().Add();
        column->SetFieldName(field);
        column->Title().SetCaption(title);
        column->SetWidth(width);
    }
    FormPrint1 = new common::TFormPrint(this);
    FormPrint1->SetName("FormPrint1");
    FormPrint1->SetGrid(THDBGridJtgs_Show);
    ExpandPrint1 = new common::THFExpandPrint(this);
    ExpandPrint1->SetName("ExpandPrint1");
    // The export works through the print object, which in turn takes its content from the grid set
    // above.
    ExpandPrint1->ASprint = FormPrint1;
    BitBtnOut = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnOut", "输出(&O)", 360, 370, 88, 28,
                                             [this] { ExpandPrint1->Execute(); });
    BitBtnClose = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnClose", "关闭(&C)", 460, 370, 88, 28,
                                               [this] { SetModalResult(vcl::mrCancel); });
    BitBtnClose->SetCancel(true);
    OnShow = [this](vcl::TObject*) { FormShow(); };
    DoCreate();
}

// Puts the select together from company, category, rights and chosen departments, then opens it.
void TFormBMGZXSZOut::FormShow() {
    const TPaySession& s = Session();
    std::string codes;
    for (int i = 0; i < payout_.PayoutBMList.Count(); ++i) {
        const std::string& line = payout_.PayoutBMList[i];
        // Entries have the form code=name and only the part before "=" is used: "01=A" and "02=B"
        // give '01','02'. An entry without "=" is taken whole.
        codes += (codes.empty() ? "" : ",") + base::QuotedStr(line.substr(0, line.find('=')));
    }
    const std::string company = base::QuotedStr(s.gvGSDM);
    // The department's and the item's names beside each assignment of the category.
    const std::string view =
        "(select M.gsdm, M.lbdm, M.bmdm, B.bmmc, M.gzdm, Y.name from GZ_BMGZXMSZ M "
        "left join PubBmxx B on B.gsdm=M.gsdm and B.bmdm=M.bmdm "
        "left join GZ_Ysgzx Y on Y.gsdm=M.gsdm and Y.lbdm=M.lbdm and Y.gzdm=M.gzdm) V";
    // The joins are wrapped as V so that the conditions can name gsdm, lbdm and bmdm without a
    // prefix, although the joined tables share these columns. The left joins keep an assignment
    // whose department or item has no name record.
    std::string sql = "select * from " + view + " where gsdm=" + company +
                      " and lbdm=" + base::QuotedStr(s.gvLBDM);
    // A blank rights filter adds no condition; adding it regardless would leave a dangling "and".
    const std::string rights = BuildRightsFilter("0", "bmdm");
    if (!base::Trim(rights).empty()) sql += " and " + rights;
    // With no department chosen, "1=2" gives an empty result that still has its columns, where "in
    // ()" would be a syntax error.
    sql += codes.empty() ? " and 1=2" : " and bmdm in (" + codes + ")";
    try {
        TDataModuleClient::Select(ClientDataSetShow, sql);
    } catch (const base::Exception&) {
        // A failed select leaves the grid empty without a message.
        ClientDataSetShow.Close();
    }
}

// Returns only after the dialog is closed, so the reference to `payout` holds for its whole life.
void OpenDepartmentItemOutput(TFormYHGSSZ& payout) {
    std::unique_ptr<TFormBMGZXSZOut, vcl::FreeDeleter> form(new TFormBMGZXSZOut(nullptr, payout));
    form->ShowModal();
}

}  // namespace paydesk
