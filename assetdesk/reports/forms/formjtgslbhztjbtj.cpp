/*
 * Asks for the category and month of the group category statistics and keeps the chosen code for
 * the query and the caller. The constructor fills the combo box through FillGroupCategoryList,
 * CheckPeriod turns the chosen line back into a code, and CountSql builds its query from that
 * code, so CheckPeriod has to succeed before CountSql is used.
 */
#include "assetdesk/reports/forms/formjtgslbhztjbtj.h"

#include "assetdesk/reports/rows/groupdata.h"
#include "assetdesk/reports/rows/groupstatistics.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/session.h"
#include "assetdesk/session/sessioncards.h"
#include "platform/base/exceptions.h"
#include "platform/vcl/dialogs.h"

namespace assetdesk {

void FillGroupCategoryList(vcl::TComboBox& box, std::vector<TCodeName>* categories) {
    box.Items().Clear();
    box.Items().Add("全部类别");
    try {
        TSessionCards cards;
        const std::vector<TCodeName> list =
            LoadCodeList(cards.Database(), GroupCodeListSql("FA_GDLB", "lbdm", "lbmc"));
        // Code and name are joined by one blank, and CheckPeriod takes the code back out of this
        // text with SplitCodeName, so the two must change together.
        for (const TCodeName& c : list) box.Items().Add(c.code + " " + c.name);
        // The vector has no entry for the first line of the box: list index 1 is element 0. A
        // failed request leaves the caller's vector as it was.
        if (categories) *categories = list;
    } catch (const base::EDatabaseError& e) {
        vcl::MessageDlg(RequestFailureText(e, "打开数据库失败！"), vcl::mtError, {vcl::mbOK});
        box.SetItemIndex(-1);
        return;
    }
    box.SetItemIndex(0);
}

TFormJtgsLBhzTjbTj::TFormJtgsLBhzTjbTj(vcl::TComponent* owner)
    : TFormGroupReportTj(owner, {"FormJtgsLBhzTjbTj", "条件--[集团公司类别汇总统计表]",
                                 "选择集团公司类别汇总统计表的查询条件。", 10872, true}) {
    auto* label = new vcl::TLabel(this);
    label->SetParent(GroupBox1);
    label->SetCaption("类别：");
    label->SetBounds(12, 64, 44, 20);
    ComboBoxLB = new vcl::TComboBox(this);
    ComboBoxLB->SetName("ComboBoxLB");
    ComboBoxLB->SetParent(GroupBox1);
    ComboBoxLB->SetStyle(vcl::csDropDownList);
    ComboBoxLB->SetBounds(60, 60, 200, 24);
    Labellbmc = new vcl::TLabel(this);
    Labellbmc->SetName("Labellbmc");
    Labellbmc->SetParent(GroupBox1);
    Labellbmc->SetCaption("");
    Labellbmc->SetBounds(266, 64, 90, 20);
    FillGroupCategoryList(*ComboBoxLB);
}

bool TFormJtgsLBhzTjbTj::CheckPeriod() {
    if (!TFormGroupReportTj::CheckPeriod()) return false;
    // Index 0 and index -1 (nothing chosen) both give the empty code.
    CategoryCode = ComboBoxLB->ItemIndex() > 0 ? SplitCodeName(ComboBoxLB->Text()).code : "";
    return true;
}

std::string TFormJtgsLBhzTjbTj::CountSql() const {
    return GroupCategoryCardsCountSql(Year + Month, CategoryCode);
}

}  // namespace assetdesk
