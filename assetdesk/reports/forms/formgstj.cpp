/*
 * Asks for a company and a month, then opens one of three group summaries chosen by a key. The
 * opener checks rights where the key calls for it, runs the dialog modally and, after OK, passes
 * its company and period to the matching window, reusing one that is already open. CheckPeriod
 * turns the company text into CompanyCode and CompanyName, which the count and the window then
 * use.
 */
#include "assetdesk/reports/forms/formgstj.h"

#include <memory>

#include "assetdesk/cardforms/codenameedits.h"
#include "assetdesk/codes/assetpickers.h"
#include "assetdesk/reports/forms/formgshzgdzcflzjylb.h"
#include "assetdesk/reports/forms/formgshzgdzcsyzkylb.h"
#include "assetdesk/reports/forms/formjtgshzylb.h"
#include "assetdesk/reports/rows/groupsummary.h"
#include "assetdesk/session/functionrights.h"
#include "assetdesk/session/openers.h"
#include "assetdesk/session/session.h"
#include "platform/base/strutils.h"

namespace assetdesk {

namespace {

// Keys other than HZ and SYZK get the depreciation caption, in line with the last branch of
// OpenGroupSummaryConditions.
const char* CaptionOf(const std::string& key) {
    if (key == "HZ") return "条件--[集团公司汇总统计表]";
    if (key == "SYZK") return "条件--[集团公司使用状况汇总一览表]";
    return "条件--[集团公司分类折旧汇总一览表]";
}

TFormReportTj::TSetup SetupOf(const std::string& key) {
    const bool depreciationOpen = FindReportWindow("FormGshzGdzcFlzjYlb") != nullptr;
    return {"FormGSTj", CaptionOf(key),
            depreciationOpen ? "选择公司汇总固定资产使用状况一览表的查询条件。"
                             : "选择公司汇总固定资产分类折旧一览表的查询条件。",
            key == "HZ" ? 10869 : key == "FLZJ" ? 10866 : 10868, true};
}

template <class T>
void ShowGroupWindow(const char* name, const TFormGSTj& dialog) {
    // The cast gives null both when no window is found and when the one found has another type; a
    // new window is then made with the main form as its owner.
    auto* form = dynamic_cast<T*>(FindReportWindow(name));
    if (!form) form = new T(vcl::Application->MainForm());
    BringReport(*form);
    form->ShowConditions(dialog.CompanyCode, dialog.CompanyName, dialog.Year, dialog.Month);
}

}  // namespace

// SetupOf gets the parameter and not Key, because the base class is constructed before the member
// exists.
TFormGSTj::TFormGSTj(vcl::TComponent* owner, const std::string& key)
    : TFormGroupReportTj(owner, SetupOf(key)), Key(key) {
    ComboEditGsdm = AddCodeEdit("ComboEditGsdm", "公司：", 60, 'G');
    ComboEditGsdm->SetWidth(160);
    ComboEditGsdm->OnButtonClick = [this](vcl::TObject*) {
        CompanyCode.clear();
        CompanyName.clear();
        PickCompany(CompanyCode, CompanyName);
        ComboEditGsdm->SetText(std::string(base::Trim(CompanyCode)) + " " +
                               std::string(base::Trim(CompanyName)));
    };
    LabelGsmc = new vcl::TLabel(this);
    LabelGsmc->SetName("LabelGsmc");
    LabelGsmc->SetParent(GroupBox1);
    LabelGsmc->SetCaption("");
    LabelGsmc->SetBounds(226, 64, 130, 20);
}

void TFormGSTj::FormShow() {
    TFormGroupReportTj::FormShow();
    ComboEditGsdm->SetFocus();
}

bool TFormGSTj::CheckPeriod() {
    // The period is checked first, and a refusal of either check leaves the company fields as they
    // were. Empty text clears them, which stands for the whole group.
    if (!TFormGroupReportTj::CheckPeriod()) return false;
    if (base::Trim(ComboEditGsdm->Text()).empty()) {
        CompanyCode.clear();
        CompanyName.clear();
        return true;
    }
    if (!CheckCompanyEdit(*ComboEditGsdm)) return false;
    const TCodeName company = SplitCodeName(ComboEditGsdm->Text());
    CompanyCode = company.code;
    CompanyName = company.name;
    return true;
}

void TFormGSTj::NoDataFocus() {
    ComboEditGsdm->SetFocus();
    // Selecting the text lets the next typing replace the company.
    ComboEditGsdm->SelectAll();
}

std::string TFormGSTj::CountSql() const {
    // CompanyCode is used as CheckPeriod left it, so that check must run first; otherwise a typed
    // company would not be counted.
    return GroupCardsCountSql(Key, Year + Month, CompanyCode);
}

void OpenGroupSummaryConditions(const std::string& keyText) {
    const std::string key(base::Trim(keyText));
    if (key == "FLZJ" &&
        !HasAnyRight({FunctionRightIndex("(固资)公司汇总分类折旧表_查询")}, "对不起,您没有查询公司汇总固定资产分类折旧一览表的权限。"))
        return;
    if (key == "SYZK" &&
        !HasAnyRight({FunctionRightIndex("(固资)公司汇总使用状况表_查询")}, "对不起,您没有查询公司汇总固定资产使用状况一览表的权限。"))
        return;
    // Without an owner the dialog belongs to this pointer alone. It lives to the end of the
    // function, so its choices can still be read after ShowModal returns.
    std::unique_ptr<TFormGSTj, vcl::FreeDeleter> dialog(new TFormGSTj(nullptr, key));
    if (dialog->ShowModal() != vcl::mrOk) return;
    if (key == "HZ")
        ShowGroupWindow<TFormJTGSHZYLB>("FormJTGSHZYLB", *dialog);
    else if (key == "SYZK")
        ShowGroupWindow<TFormGshzGdzcSyzkYlb>("FormGshzGdzcSyzkYlb", *dialog);
    else
        ShowGroupWindow<TFormGshzGdzcFlzjYlb>("FormGshzGdzcFlzjYlb", *dialog);
}

}  // namespace assetdesk
