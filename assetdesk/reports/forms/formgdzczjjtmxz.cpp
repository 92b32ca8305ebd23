/*
 * Runs the monthly depreciation detail window. ShowChoices copies the condition dialog into the
 * header and refreshes; RefreshClick checks the header, stores the query in last_ and loads
 * through FillAccrualDetail. The pop-up's refresh takes a second path, by card, which starts from
 * last_ and so relies on an earlier successful refresh. Both paths hand LoadGrid a function that
 * reads the rows.
 */
#include "assetdesk/reports/forms/formgdzczjjtmxz.h"

#include "assetdesk/cardforms/codenameedits.h"
#include "assetdesk/codes/assetpickers.h"
#include "common/controls/menuitems.h"
#include "assetdesk/session/sessioncards.h"
#include "assetdesk/reports/forms/formfindgdzczjjtmxb.h"
#include "assetdesk/reports/forms/formzjjtmxbtj.h"
#include "assetdesk/reports/rows/reportroutines.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/session.h"
#include "common/controls/thstringgrid.h"
#include "common/print/engine/formprint.h"
#include "common/waitbox.h"
#include "platform/base/exceptions.h"
#include "platform/vcl/comboedit.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/spin.h"

namespace assetdesk {

TFormGdzcZjJtMxz::TFormGdzcZjJtMxz(vcl::TComponent* owner)
    : TFormReportBase(owner, {"FormGdzcZjJtMxz", "固定资产折旧计提明细表", 10850, false, true}) {
    StringGrid->SetName("StringGridGdZjjtmxb");
    const int rateDecimals = Session().FiMonthRateDecimals;
    const struct {
        const char *name, *caption;
        bool money;
    } columns[] = {{"Colzcmc", "资产名称", false},          {"colgddm", "资产代码", false},
                   {"Colsyjtyz", "上月计提.原值", true},     {"Colsyjtzje", "上月计提.折旧额", true},
                   {"colyzjl", "上月计提.月折旧率", true},   {"Colyzzj", "上月原值.增加", true},
                   {"Colyzjs", "上月原值.减少", true},       {"Colbyjtyz", "本月计提.原值", true},
                   {"Colbyjtzje", "本月计提.折旧额", true},  {"colbyzjl", "本月计提.月折旧率", true},
                   {"ColLjzj", "累计折旧", true},            {"Colymjz", "净值", true},
                   {"Coljzc", "净残值", true}};
    for (const auto& c : columns) AddColumn(c.name, c.caption, c.money ? 80 : 90, c.money);
    // The rates are set up as money columns for their width and alignment, but need the session's
    // number of decimals instead of the amounts' own.
    for (const char* rate : {"colyzjl", "colbyzjl"})
        StringGrid->GridCols().Items(StringGrid->ColumnIndexByName(rate))->SetDataDec(rateDecimals);
    SpeedItemKP = AddCommand("SpeedItemKP", "显示卡片", [this] { CardClick(); });
    StringGrid->OnDblClick = [this](vcl::TObject*) { CardClick(); };
    common::AddMenuItem(this, NExec, "N4", "-", "", nullptr);
    N_BHWJT = common::AddMenuItem(this, NExec, "N_BHWJT", "包含未计提资产", "", nullptr);
    N_BHWJT->SetChecked(true);
    N_BHWJT->OnClick = [this](vcl::TObject*) {
        // The flag changes first and the tick follows it, so the two must also agree at the start.
        // The reload then puts the new flag into the query.
        withUndepreciated_ = !withUndepreciated_;
        N_BHWJT->SetChecked(withUndepreciated_);
        RefreshClick();
    };
    ComboEditLbmc = AddHeaderCodeEdit("ComboEditLbmc", "类别名称：", 190, 'G');
    ComboEditBmmc = AddHeaderCodeEdit("ComboEditBmmc", "部门名称：", 420, 'B');
    NPop_Refresh->OnClick = [this](vcl::TObject*) { FillAccrualDetailByCard(); };
}

void TFormGdzcZjJtMxz::ShowChoices(const TFormZjjtMxbTj& dialog) {
    ComboEditLbmc->SetText(dialog.ComboEditLbdm->Text());
    ComboEditBmmc->SetText(dialog.ComboEditBmdm->Text());
    SpinEditYear->SetText(dialog.Year);
    SpinEditmonth->SetText(dialog.Month);
    ArrangePage();
    RefreshClick();
}

void TFormGdzcZjJtMxz::RefreshClick() {
    // The checks stop at the first failure, which leaves last_ and the grid unchanged. The
    // category is checked before the department, and the period last.
    if (!CheckDeptCategoryEdit("LB", *ComboEditLbmc) || !CheckDeptCategoryEdit("BM", *ComboEditBmmc) ||
        !CheckHeaderPeriod())
        return;
    last_ = {Session().GszCompanyCode, HeaderYear(), HeaderMonth(),
             SplitCodeName(ComboEditLbmc->Text()).code, SplitCodeName(ComboEditBmmc->Text()).code,
             withUndepreciated_, Session().FiMonthRateDecimals};
    FillAccrualDetail(last_);
}

bool TFormGdzcZjJtMxz::FillAccrualDetailByCard() {
    // Category, department and the choice about undepreciated assets stay those of the last
    // refresh, even if the boxes have been edited since; year, month and decimals are taken
    // afresh. The copy leaves last_ itself unchanged.
    TAccrualQuery query = last_;
    query.year = HeaderYear();
    query.month = HeaderMonth();
    query.rateDecimals = Session().FiMonthRateDecimals;
    // The function holds query by reference, so LoadGrid has to call it before returning. The
    // connection and cards are opened inside it, so a failure to open them arises within LoadGrid
    // too.
    return LoadGrid([&] {
        TProviderProcedures procedures(TDataModuleConnect::Instance().Connection());
        TSessionCards cards;
        return LoadAccrualDetailRowsByCard(procedures, cards.Database(), query);
    });
}

bool TFormGdzcZjJtMxz::FillAccrualDetail(const TAccrualQuery& query) {
    return LoadGrid([&] {
        TProviderProcedures procedures(TDataModuleConnect::Instance().Connection());
        TSessionCards cards;
        return LoadAccrualDetailRows(procedures, cards.Database(), query);
    });
}

void TFormGdzcZjJtMxz::FindClick() {
    FindAssetByName();
}

void OpenAccrualDetail(const TFormZjjtMxbTj& dialog) {
    auto* form = dynamic_cast<TFormGdzcZjJtMxz*>(FindReportWindow("FormGdzcZjJtMxz"));
    // An open window is reused, and unlike a mere bring-to-front it takes the dialog's new choices
    // and loads again.
    if (!form) form = new TFormGdzcZjJtMxz(vcl::Application->MainForm());
    BringReport(*form);
    form->ShowChoices(dialog);
}

}  // namespace assetdesk
