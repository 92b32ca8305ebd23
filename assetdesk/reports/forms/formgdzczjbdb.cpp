/*
 * Shows a year's change table per category, with a choice of company in a group set. The header's
 * year and company go to a stored procedure through RefreshClick, and the result fills the grid.
 * Printing takes its own path through Print, which lends the company's name to a label for the
 * duration of the print-out. FormShow is called for a new window only; an open one is brought
 * forward without a reload.
 */
#include "assetdesk/reports/forms/formgdzczjbdb.h"

#include "assetdesk/codes/assetpickers.h"
#include "assetdesk/monthend/procedurechannel.h"
#include "assetdesk/reports/rows/changetable.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/session.h"
#include "common/controls/thstringgrid.h"
#include "common/print/engine/formprint.h"
#include "common/waitbox.h"
#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/comboedit.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

TFormGDZCZJBDB::TFormGDZCZJBDB(vcl::TComponent* owner)
    : TFormReportBase(owner, {"FormGDZCZJBDB", "固定资产增减变动表", 10926, false, false}) {
    StringGrid->SetName("THStringGridGdzcZjqk");
    SpinEditYear->SetName("SpinEdityear");
    SpinEditYear->SetMinValue(1);
    Labelyear->SetCaption("年度");
    Labelyear->SetWidth(40);
    SpeedItemFind->SetVisible(false);
    NExec_Find->SetVisible(false);
    NPop_Find->SetVisible(false);
    AddColumn("lbdm", "类别代码", 62, false);
    AddColumn("lbmc", "类别名称", 78, false);
    AddColumn("snjz", "上年结转", 96, true);
    AddColumn("bnzj", "本年增加", 88, true);
    AddColumn("bnjs", "本年减少", 79, true);
    AddColumn("bnjc", "本年结存", 94, true);
    auto* label = new vcl::TLabel(this);
    label->SetParent(PanelTop);
    label->SetCaption("公司：");
    label->SetBounds(140, 48, 40, 18);
    ComboEditGsdm = new vcl::TComboEdit(this);
    ComboEditGsdm->SetName("ComboEditGsdm");
    ComboEditGsdm->SetParent(PanelTop);
    ComboEditGsdm->SetBounds(180, 44, 200, 24);
    ComboEditGsdm->OnButtonClick = [this](vcl::TObject*) {
        std::string code, name;
        if (PickCompany(code, name))
            ComboEditGsdm->SetText(std::string(base::Trim(code)) + " " +
                                   std::string(base::Trim(name)));
        else
            ComboEditGsdm->SetText(" ");
    };
    // The visibility set here is also the switch that Print and RefreshClick test, so hiding the
    // box for another reason would change the query and the print-out too.
    label->SetVisible(Session().GblGroupSet);
    ComboEditGsdm->SetVisible(Session().GblGroupSet);
    LabelGS = new vcl::TLabel(this);
    LabelGS->SetName("LabelGS");
    LabelGS->SetParent(PanelTop);
    LabelGS->SetCaption("");
    LabelGS->SetBounds(400, 48, 200, 18);
    FormPrint->OtherItems().Add().SetComponent(LabelGS);
    // The toolbar buttons pass false for setup and the menu items true; the first argument
    // separates preview from printing.
    SpeedItemPreview->OnClick = [this](vcl::TObject*) { Print(true, false); };
    SpeedItemPrint->OnClick = [this](vcl::TObject*) { Print(false, false); };
    NFile_preview->OnClick = [this](vcl::TObject*) { Print(true, true); };
    NFile_print->OnClick = [this](vcl::TObject*) { Print(false, true); };
    SpinEditYear->SetText(Session().GszBusinessDate.substr(0, 4));
}

void TFormGDZCZJBDB::Print(bool preview, bool setup) {
    if (ComboEditGsdm->Visible()) LabelGS->SetCaption("公司： " + ComboEditGsdm->Text());
    // Empties the label when Print ends, even by an exception, so the company appears on paper but
    // not beside the box on screen. The label's text must therefore be done with when PrintClick
    // returns.
    struct TClear {
        vcl::TLabel* label;
        ~TClear() { label->SetCaption(""); }
    } clear{LabelGS};
    PrintClick(preview, setup);
}

void TFormGDZCZJBDB::FormShow() {
    ArrangePage();
    RefreshClick();
}

void TFormGDZCZJBDB::RefreshClick() {
    // The wildcard stands for all companies and is kept when the box is hidden or holds no code.
    std::string companies = "%";
    if (ComboEditGsdm->Visible()) {
        const std::string code = SplitCodeName(ComboEditGsdm->Text()).code;
        if (!code.empty()) companies = code;
    }
    // Starts with the table's columns and no rows. The catch below doesn't return, so after a
    // database failure this empty table goes to the grid in place of the old figures.
    TReportRows rows({std::begin(ChangeTableColumns), std::end(ChangeTableColumns)});
    common::ShowWaitBox(3, "正在从数据库读取数据，请稍后！");
    try {
        TProviderProcedures procedures(TDataModuleConnect::Instance().Connection());
        // A year that isn't a number is passed as 0.
        rows = LoadChangeTableRows(procedures, companies, base::StrToIntDef(HeaderYear(), 0));
    } catch (const base::EDatabaseError&) {
        common::HideWaitBox();
        vcl::MessageDlg("后台数据库出错！", vcl::mtError, {vcl::mbOK});
    }
    common::HideWaitBox();
    vcl::Screen->SetCursor(vcl::crHourGlass);
    FillGrid(rows);
    vcl::Screen->SetCursor(vcl::crDefault);
}

void OpenChangeTable() {
    auto* form = dynamic_cast<TFormGDZCZJBDB*>(FindReportWindow("FormGDZCZJBDB"));
    if (form) {
        BringReport(*form);
        return;
    }
    form = new TFormGDZCZJBDB(vcl::Application->MainForm());
    BringReport(*form);
    form->FormShow();
}

}  // namespace assetdesk
