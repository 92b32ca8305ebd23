/*
 * Lets the user pick the departments and employee types for a bank payout by moving entries
 * between an unchosen and a chosen list on each of two tabs. On show, the lists are filled from
 * the payout form's current choice and from the database. The arrow buttons work on the active tab
 * only. Confirming writes both choices back to the payout form as code=name lines and makes it
 * reload; cancelling leaves them untouched.
 */
#include "paydesk/bankforms/formyhdfxz.h"

#include "paydesk/bankforms/formyhgssz.h"
#include "paydesk/session/datamoduleclient.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "paydesk/wages/payrolldatabase.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/place.h"

namespace paydesk {

namespace {

// An entry of a list: code, two blanks, name; its code is the text before the first blank.
std::string Entry(const std::string& code, const std::string& name) { return code + "  " + name; }
// Relies on codes that contain no blank: "01  Sales" gives "01". An entry without a blank is
// returned whole, since substr accepts npos as a length.
std::string CodeOf(const std::string& entry) { return entry.substr(0, entry.find(' ')); }
// Cuts at the first blank and trims, so "01  Sales East" gives "Sales East" with the inner blank
// kept.
std::string NameOf(const std::string& entry) {
    const std::size_t blank = entry.find(' ');
    return blank == std::string::npos ? std::string() : std::string(base::Trim(entry.substr(blank)));
}

// Plain string order; as each entry begins with its code, the list ends up sorted by code,
// compared as text, so "10" comes before "9".
void SortItems(vcl::TListBox& box) {
    std::vector<std::string> items = box.Items().ToVector();
    std::sort(items.begin(), items.end());
    box.Items().Assign(items);
}

}  // namespace

// Both tabs are built by the same helper and share one set of arrow buttons, which find their
// lists through the active page. The payout form is held by reference and must outlive the dialog.
TFormYHDFXZ::TFormYHDFXZ(vcl::TComponent* owner, TFormYHGSSZ& payout)
    : vcl::TForm(owner), payout_(payout) {
    SetName("FormYHDFXZ");
    SetCaption("银行代发条件选择");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetHelpContext(10090);
    SetBounds(0, 0, 560, 380);
    PageControl1 = vcl::Place<vcl::TPageControl>(this, this, "PageControl1", 8, 8, 544, 310);
    TabSheetBM = new vcl::TTabSheet(this);
    TabSheetBM->SetName("TabSheetBM");
    TabSheetBM->SetPageControl(PageControl1);
    TabSheetBM->SetCaption("  部门选择   ");
    TabSheetLX = new vcl::TTabSheet(this);
    TabSheetLX->SetName("TabSheetLX");
    TabSheetLX->SetPageControl(PageControl1);
    TabSheetLX->SetCaption("  职员类型选择  ");
    // The last two parameters are references to the form's pointers, so the helper sets the
    // members themselves.
    const auto lists = [this](vcl::TTabSheet* tab, const char* left, const char* right, const char* leftTitle,
                              const char* rightTitle, vcl::TListBox*& unchosen, vcl::TListBox*& chosen) {
        vcl::Place<vcl::TLabel>(this, tab, (std::string(left) + "Label").c_str(), 8, 8, 200, 18, leftTitle);
        vcl::Place<vcl::TLabel>(this, tab, (std::string(right) + "Label").c_str(), 310, 8, 200, 18, rightTitle);
        unchosen = vcl::Place<vcl::TListBox>(this, tab, left, 8, 30, 210, 240);
        chosen = vcl::Place<vcl::TListBox>(this, tab, right, 310, 30, 210, 240);
        for (vcl::TListBox* box : {unchosen, chosen}) box->SetMultiSelect(true);
        // A double click takes over the selected entries, as the ">" button does.
        unchosen->OnDblClick = [this](vcl::TObject*) { Move(true, false); };
    };
    lists(TabSheetBM, "ListBoxBMDX", "ListBoxBMYX", "待选部门", "已选部门", ListBoxBMDX, ListBoxBMYX);
    lists(TabSheetLX, "ListBoxLXDX", "ListBoxLXYX", "待选职员类型", "已选职员类型", ListBoxLXDX, ListBoxLXYX);
    // The two flags are captured by value in each button's handler: `forward` means from unchosen
    // to chosen, `all` ignores the selection.
    const auto arrow = [this](const char* name, const char* caption, int top, bool forward, bool all) {
        return vcl::NewButton(this, this, name, caption, 238, top, 70, 28, [this, forward, all] { Move(forward, all); });
    };
    ButtonAllTo = arrow("ButtonAllTo", ">>", 90, true, true);
    ButtonTo = arrow("ButtonTo", ">", 130, true, false);
    ButtonAllBack = arrow("ButtonAllBack", "<<", 170, false, true);
    ButtonBack = arrow("ButtonBack", "<", 210, false, false);
    BitBtnOk = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnOk", "确定(&O)", 260, 330, 88, 28, [this] { BitBtnOkClick(); });
    BitBtnCancel = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnCancel", "取消(&C)", 360, 330, 88, 28,
                                                [this] { SetModalResult(vcl::mrCancel); });
    BitBtnCancel->SetCancel(true);
    BitBtnHelp = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnHelp", "帮助(&H)", 460, 330, 88, 28);
    OnShow = [this](vcl::TObject*) { FormShow(); };
    DoCreate();
}

// Only the employee type tab is tested for, so any other active page counts as the department tab.
vcl::TListBox* TFormYHDFXZ::Unchosen() const {
    return PageControl1->ActivePage() == TabSheetLX ? ListBoxLXDX : ListBoxBMDX;
}
vcl::TListBox* TFormYHDFXZ::Chosen() const {
    return PageControl1->ActivePage() == TabSheetLX ? ListBoxLXYX : ListBoxBMYX;
}

// Both tables are read under the aliases dm and mc so that one routine can fill either tab. If a
// query fails, the packets not yet read stay empty: the earlier choice is still listed, but the
// unchosen side lacks those rows.
void TFormYHDFXZ::FormShow() {
    const std::string company = base::QuotedStr(Session().gvGSDM);
    data::DataPacket departments;
    data::DataPacket types;
    try {
        wages::TProviderPayrollDatabase db(*TDataModuleClient::Instance().ClientDataSet1.RemoteServer(),
                                           "ProviderStaticFume", "ProviderDynamicFume");
        departments = db.Select("select bmdm dm, bmmc mc from PubBmxx where gsdm=" + company);
        types = db.Select("select lxdm dm, lxmc mc from GZ_ZYLX where gsdm=" + company);
    } catch (const base::Exception&) {
        ShowMessageBox("打开数据集失败，请重试", pmInformation);
    }
    const auto fill = [](const base::TStringList& choice, const data::DataPacket& rows, vcl::TListBox& chosen,
                         vcl::TListBox& unchosen) {
        chosen.Items().Clear();
        std::vector<std::string> codes;
        for (int i = 0; i < choice.Count(); ++i) {
            // "01=Sales" splits into code "01" and name "Sales". A line without "=" gets an empty
            // name, and lines with an empty code or name are skipped.
            const std::size_t eq = choice[i].find('=');
            const std::string code = choice[i].substr(0, eq);
            const std::string name = eq == std::string::npos ? std::string() : choice[i].substr(eq + 1);
            if (base::Trim(code).empty() || base::Trim(name).empty()) continue;
            chosen.Items().Add(Entry(std::string(base::Trim(code)), std::string(base::Trim(name))));
            codes.push_back(std::string(base::Trim(code)));
        }
        unchosen.Items().Clear();
        for (std::size_t r = 0; r < rows.Rows.size(); ++r) {
            const std::string code(base::Trim(wages::PacketText(rows, r, "dm")));
            // Codes already listed as chosen are left out, so a department or type appears on one
            // side only. Both sides of the comparison are trimmed.
            if (code.empty() || std::find(codes.begin(), codes.end(), code) != codes.end()) continue;
            unchosen.Items().Add(Entry(code, std::string(base::Trim(wages::PacketText(rows, r, "mc")))));
        }
        SortItems(chosen);
        SortItems(unchosen);
    };
    fill(payout_.PayoutBMList, departments, *ListBoxBMYX, *ListBoxBMDX);
    fill(payout_.PayoutLXList, types, *ListBoxLXYX, *ListBoxLXDX);
    PageControl1->SetActivePage(TabSheetBM);
    if (ListBoxBMDX->Items().Count() > 0) ListBoxBMDX->SetSelected(0, true);
}

// Moves entries between the two lists of the active tab. The positions are collected first,
// because adding and deleting while reading the selection would shift them.
void TFormYHDFXZ::Move(bool forward, bool all) {
    vcl::TListBox& from = forward ? *Unchosen() : *Chosen();
    vcl::TListBox& to = forward ? *Chosen() : *Unchosen();
    std::vector<int> moved;
    for (int i = 0; i < from.Items().Count(); ++i)
        if (all || from.Selected(i)) moved.push_back(i);
    for (int i : moved) to.Items().Add(from.Items().Strings(i));
    // Deletes from the back so that the remaining positions stay valid: with 1 and 3 to remove,
    // taking 1 first would turn the old 3 into 2.
    for (auto i = moved.rbegin(); i != moved.rend(); ++i) from.Items().Delete(*i);
    // Only the receiving list needs sorting; deleting does not disturb the order of the other.
    SortItems(to);
    if (all && to.Items().Count() > 0) to.SetSelected(0, true);
}

// Replaces both lists of the payout form with the chosen entries, turned from "code  name" back
// into the code=name lines that FormShow reads.
void TFormYHDFXZ::BitBtnOkClick() {
    const auto rebuild = [](vcl::TListBox& chosen, base::TStringList& list) {
        list.Clear();
        for (int i = 0; i < chosen.Items().Count(); ++i)
            list.Add(CodeOf(chosen.Items().Strings(i)) + "=" + NameOf(chosen.Items().Strings(i)));
    };
    rebuild(*ListBoxBMYX, payout_.PayoutBMList);
    rebuild(*ListBoxLXYX, payout_.PayoutLXList);
    // The reload comes after both lists are rebuilt, so that it finds the new choice, and before
    // the dialog is told to close.
    payout_.LoadPayoutList();
    SetModalResult(vcl::mrOk);
}

// The dialog has no owner and is freed here once ShowModal returns; its result is not needed,
// since confirming has already updated `payout`.
void OpenBankPayoutConditions(TFormYHGSSZ& payout) {
    std::unique_ptr<TFormYHDFXZ, vcl::FreeDeleter> form(new TFormYHDFXZ(nullptr, payout));
    form->ShowModal();
}

}  // namespace paydesk
