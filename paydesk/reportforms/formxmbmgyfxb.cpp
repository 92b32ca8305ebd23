/*
 * Shows wage statistics either for one wage item across departments, or for one department across
 * wage items; built with kind "LB", the same window uses employee types instead of departments.
 * Mode holds the current direction: "XM" for one item, otherwise "BM" or "LB". The tool button
 * flips the direction and refreshes; the refresh runs CheckConditions, which resolves the visible
 * box into field_ or code_, and BuildReport then reads that value. Items and Codes hold the rows
 * to list and are changed by the two choosers.
 */
#include "paydesk/reportforms/formxmbmgyfxb.h"

#include <memory>

#include "paydesk/reportforms/formffndcstj.h"
#include "paydesk/reportforms/formgzffbtj.h"
#include "paydesk/reportforms/formselectbm.h"
#include "paydesk/reports/reportsession.h"
#include "paydesk/session/payroutines.h"
#include "platform/base/strutils.h"
#include "platform/vcl/place.h"

namespace paydesk {

namespace {

constexpr const char* WindowCaption = "项目部门工资统计表";

}  // namespace

TFormXmBmgyFxb::TFormXmBmgyFxb(vcl::TComponent* owner)
    : TFormXmBmgyFxb(owner, "FormXmBmgyFxb", WindowCaption, 10280, "BM") {}

// types_ is fixed here for the window's life and picks the captions, code kinds and queries
// everywhere below.
TFormXmBmgyFxb::TFormXmBmgyFxb(vcl::TComponent* owner, const char* name, const char* caption,
                               int helpContext, const char* kind)
    : TFormStatisticsFrame(owner, name, caption, helpContext), types_(std::string(kind) == "LB") {
    LabelBMXM = AddLabel(types_ ? "LabelLBXM" : "LabelBMXM", "项目：", 8, 12);
    ComboBoxxmmc = vcl::Place<vcl::TComboBox>(this, PanelCondition, "ComboBoxxmmc", 56, 8, 200, 24);
    reports::FillWageItemCombo(*ComboBoxxmmc);
    // The code box lies exactly over the item box; only one of the two is visible at a time,
    // starting with the item box.
    mwComboTreeCode = vcl::Place<common::TmwComboTree>(this, PanelCondition, "mwComboTreeCode", 56, 8, 200, 24);
    mwComboTreeCode->SetReadOnly(false);
    mwComboTreeCode->Edit()->OnKeyPress = [](vcl::TObject*, char& key) { DigitsOnly(key); };
    reports::FillCodeTreeCombo(types_ ? "ZYLX" : "BM", *mwComboTreeCode);
    mwComboTreeCode->SetVisible(false);
    AddSpeedItem("SpeedItemLB", "项目", [this] { SpeedItemLBClick(); });
    vcl::TMenuItem* scope = vcl::NewMenuItem(this, &MenuItem("MExec"), "MExec_scope", " 范围选择");
    vcl::NewMenuItem(this, scope, "MExec_scope_Gzx", " 工资项", [this] { NpopXMClick(); });
    vcl::NewMenuItem(this, scope, types_ ? "MExec_scope_sort" : "MExec_scope_dept", types_ ? " 类别" : " 部门",
                     [this] { NpopCodesClick(); });
    Mode = types_ ? "LB" : "BM";
    DoCreate();
}

// Range, items and codes must be set before the last call, because that one already builds the
// report. On a new window it also turns the starting code mode into "XM", so the first report
// shows one item across the codes. When the codes can't be read, the message is shown and the
// refresh goes on with an empty list.
void TFormXmBmgyFxb::ShowStep(const TFormFfndCSTj& conditions) {
    TakeRange(*conditions.SpinEdityear, *conditions.SpinEditStartCs, *conditions.SpinEditEndCs);
    Items = DefaultStatisticsItems();
    wages::TProviderPayrollDatabase db = reports::ReportDatabase();
    try {
        Codes = reports::LeafCodes(db, StatisticsScope(), types_ ? "LX" : "BM");
    } catch (const base::Exception&) {
        ShowMessageBox(reports::DatabaseTrouble, pmInformation);
        Codes.clear();
    }
    SpeedItemLBClick();
}

void TFormXmBmgyFxb::SpeedItemLBClick() {
    // The button's caption names the direction a click leads to, not the current one: "项目" means
    // the window now shows a single code and will switch to a single item.
    const bool toItem = SpeedItem("SpeedItemLB").Caption() == "项目";
    const std::string codeLabel = types_ ? "类别：" : "部门：";
    SpeedItem("SpeedItemLB").SetCaption(toItem ? (types_ ? "类别" : "部门") : "项目");
    LabelBMXM->SetCaption(toItem ? "项目：" : codeLabel);
    ComboBoxxmmc->SetVisible(toItem);
    mwComboTreeCode->SetVisible(!toItem);
    if (toItem) {
        Mode = "XM";
        // Preselecting the first entry gives the refresh below a condition to check without
        // waiting for the user; the other branch does the same with the tree's first node.
        if (ComboBoxxmmc->Items().Count() > 0) ComboBoxxmmc->SetItemIndex(0);
    } else {
        Mode = types_ ? "LB" : "BM";
        if (vcl::TTreeNode* first = mwComboTreeCode->Items().GetFirstNode()) mwComboTreeCode->SetText(first->Text());
    }
    RefreshReport();
}

void TFormXmBmgyFxb::NpopXMClick() {
    // Items are the report's rows in the code modes; in "XM" they only supply the decimals of the
    // chosen item. A cancel leaves the report as it stands.
    if (ChooseStatisticsItems(Items)) RefreshReport();
}

void TFormXmBmgyFxb::NpopCodesClick() {
    std::unique_ptr<TFormSelect_BM, vcl::FreeDeleter> chooser(OpenCodeTreeChooser(types_ ? "LX" : "BM"));
    if (!chooser || chooser->ModalResult() != vcl::mrOk) return;
    Codes.clear();
    // Entries without a code are dropped, as the list goes to the statistics as codes. It replaces
    // the earlier choice completely and is used only in "XM" mode.
    for (const reports::TCodeName& code : chooser->ChosenCodes)
        if (!code.Code.empty()) Codes.push_back(code);
    RefreshReport();
}

// Besides checking, this stores what BuildReport reads: field_ in "XM" mode, code_ in the others.
// An item text that matches no field stops the refresh and puts the focus back in the box.
bool TFormXmBmgyFxb::CheckConditions() {
    if (Mode == "XM") {
        field_ = reports::LookupItemFieldName(std::string(base::Trim(ComboBoxxmmc->Text())));
        if (field_.empty()) ComboBoxxmmc->SetFocus();
        return !field_.empty();
    }
    return types_ ? CheckCodeNameBox(*mwComboTreeCode, "ZYLB", "", "没有这样的职员类别,请重新输入！", code_)
                  : CheckCodeNameBox(*mwComboTreeCode, "BM", "", "没有这样的部门,请重新输入！", code_);
}

void TFormXmBmgyFxb::BuildReport() {
    wages::TProviderPayrollDatabase db = reports::ReportDatabase();
    const reports::TReportScope s = StatisticsScope();
    const std::vector<TStatColumn> itemLead{{"gzx", "工资项", false, 0, 100}};
    const auto itemLabel = [](const reports::TCrossRow& row) {
        // A total row carries its label in Code, so that is shown in place of the name; the label
        // functions below do the same.
        return std::vector<std::string>{row.IsTotal ? row.Code : row.Name};
    };
    if (Mode != "XM") {
        const auto rows = types_ ? reports::CategoryItemStatistics(db, s, code_.Code, Items, Range())
                                 : reports::DeptItemStatistics(db, s, code_.Code, Items, Range());
        ShowCrossRows(itemLead, rows, itemLabel, 2, true);
        return;
    }
    // Amounts have 2 decimals unless the category is a real one and the chosen field is among
    // Items: an item with FieldDec 0 then shows whole numbers. An item removed through the chooser
    // falls back to 2.
    int decimals = 2;
    if (reports::RealCategory(s))
        for (const reports::TGZFields& item : Items)
            if (base::SameText(item.FieldName, field_)) decimals = item.FieldDec;
    if (types_) {
        const auto rows = reports::ItemCategoryStatistics(db, s, field_, Codes, Range());
        ShowCrossRows({{"LB", "类别", false, 0, 100}}, rows,
                      [](const reports::TCrossRow& row) {
                          // Types are labelled with a space between code and name, departments
                          // without: "01" and "A" give "01 A" here and "01A" below.
                          return std::vector<std::string>{row.IsTotal ? row.Code : row.Code + " " + row.Name};
                      },
                      decimals, true);
    } else {
        const auto rows = reports::ItemDeptStatistics(db, s, field_, Codes, Range());
        ShowCrossRows({{"bm", "部门", false, 0, 100}}, rows,
                      [](const reports::TCrossRow& row) {
                          return std::vector<std::string>{row.IsTotal ? row.Code : row.Code + row.Name};
                      },
                      decimals, true);
    }
}

// A window already open under this caption is reused, and ShowStep replaces its range, items and
// codes with fresh ones.
void OpenItemDepartmentStatistics(const TFormFfndCSTj& conditions) {
    StatisticsWindow<TFormXmBmgyFxb>(WindowCaption).ShowStep(conditions);
}

}  // namespace paydesk
