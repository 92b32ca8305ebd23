// The page " 数据权限 " of the operator window: for an operator and a kind of code, the list of
// codes he may use (direction "允许") or may not use ("禁止"). The payroll client edits and
// applies them; the fixed-asset client hides the page.

#include <algorithm>

#include "common/operators/formczygl.h"
#include "common/pickers/formlistselectdm.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/place.h"

namespace common {

namespace {

void Info(const std::string& text) {
    vcl::MessageDlg(text, vcl::mtInformation, {vcl::mbOK});
}

// The direction letters: a kind whose letter is among them has an allow list.
bool HasLetter(const std::string& kzqx, char letter) {
    return kzqx.find(letter) != std::string::npos;
}

// Adding puts the letter in front: "2L" with '0' allowed becomes "02L". Removing '2' from "2L"
// leaves "L". A letter already in the wanted state changes nothing, and because new letters go to
// the front, the cut to 24 drops characters from the end and not the one just added.
std::string ToggledLetters(std::string kzqx, char letter, bool allow) {
    if (allow && !HasLetter(kzqx, letter)) kzqx = std::string(1, letter) + kzqx;
    if (!allow && HasLetter(kzqx, letter)) kzqx.erase(kzqx.find(letter), 1);
    // The column holds 24 characters; the letters stand at its front.
    if (kzqx.size() > 24) kzqx.resize(24);
    return kzqx;
}

// A text shorter than the prefix does not match: "0102" and "01" start with "01", "0" does not.
bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

void TFormCZYGL::BuildDataPage() {
    // The combo box is filled in this order and its index is used directly on kinds_, so the two
    // must stay aligned. The letter is the key that ties a kind to its rows in GL_QXKZ and to the
    // direction letters of the user; the flag says whether its table is also filtered by wage
    // category.
    kinds_ = {{"部门", '0', "PUBBMXX", "bmdm", "bmmc", false, "slBM"},
              {"职员", '2', "GZ_ZYXX", "ZYDM", "ZYXM", true, "slGR"},
              {"职员类别", 'L', "GZ_Zylx", "lxdm", "lxmc", false, "slZYLB"},
              {"工资项目", 'M', "GZ_Ysgzx", "gzdm", "name", true, "slGZXM"}};
    vcl::TTabSheet* page = TabSheetSJQX;
    vcl::PlaceLabel(this, page, 12, 14, "数据类型");
    ComboBoxKind = vcl::Place<vcl::TComboBox>(this, page, "ComboBoxKind", 80, 10, 150, 22);
    ComboBoxKind->SetStyle(vcl::csDropDownList);
    for (const TDataKind& kind : kinds_) ComboBoxKind->Items().Add(kind.Caption);
    ComboBoxKind->SetItemIndex(0);
    ComboBoxKind->OnChange = [this](vcl::TObject*) { ReadDataRights(false); };
    ListViewDM = vcl::Place<vcl::TListView>(this, page, "ListViewDM", 12, 40, 250, 320);
    ListViewDM->SetViewStyle(vcl::vsReport);
    ListViewDM->SetMultiSelect(true);
    ListViewDM->SetRowSelect(true);
    ListViewDM->SetReadOnly(true);
    auto column = [this](const char* caption, int width) {
        vcl::TListColumn* c = ListViewDM->Columns().Add();
        c->SetCaption(caption);
        c->SetWidth(width);
    };
    column("代码", 80);
    column("名称", 145);
    RadioGroupDirection = vcl::Place<vcl::TRadioGroup>(this, page, "RadioGroupDirection", 280, 40,
                                                       170, 70, " 方向(&D) ");
    RadioGroupDirection->Items().Add("允许");
    RadioGroupDirection->Items().Add("禁止");
    // Set before OnClick is assigned, so the initial direction cannot reach DataChanged, which
    // uses buttons created further down.
    RadioGroupDirection->SetItemIndex(1);
    RadioGroupDirection->OnClick = [this](vcl::TObject*) { DataChanged(); };
    auto button = [&](const char* name, const char* caption, int top, auto handler) {
        return vcl::NewButton<vcl::TBitBtn>(this, page, name, caption, 300, top, 100, 30,
                                            [handler] { handler(); });
    };
    BitBtnDataAdd = button("BitBtnDataAdd", "增加(&A)", 130, [this] { DataAddClick(); });
    BitBtnDataDelete = button("BitBtnDataDelete", "删除(&R)", 170, [this] { DataDeleteClick(); });
    // OK and Cancel lie exactly over Add and Delete, at 130 and 170, so only one pair may be
    // visible at a time.
    BitBtnDataOk = button("BitBtnDataOk", "确定(&O)", 130, [this] { DataOkClick(); });
    BitBtnDataCancel = button("BitBtnDataCancel", "取消(&C)", 170, [this] { DataCancelClick(); });
    BitBtnDataOk->SetVisible(false);
    BitBtnDataCancel->SetVisible(false);
}

const TFormCZYGL::TDataKind& TFormCZYGL::CurrentKind() const {
    // With nothing chosen the index is -1 and the first kind is used. The clamp needs kinds_ to be
    // non-empty.
    const int index = std::clamp(ComboBoxKind->ItemIndex(), 0, static_cast<int>(kinds_.size()) - 1);
    return kinds_[index];
}

// The rows of all kinds are read at once and kept for the user in dataUser_, so a change of kind
// only filters them again. After a save, force is needed because the user is still the same.
void TFormCZYGL::ReadDataRights(bool force) {
    if (selectedID_ < 0) return;
    if (force || dataUser_ != selectedID_) {
        dataUser_ = selectedID_;
        const std::string company = base::QuotedStr(host_.CompanyCode);
        const std::string category = base::QuotedStr(host_.WageCategory);
        std::string names = "case qxkz.kzlx ";
        // Each kind adds a branch that looks up the code's name in its own table; for '0' it
        // selects bmmc from PUBBMXX where bmdm equals the row's kzdm. A row with any other letter
        // gets a null name.
        for (const TDataKind& k : kinds_)
            names += " when '" + std::string(1, k.Letter) + "' then (select " + k.NameColumn +
                     " from " + k.Table + " where gsdm=" + company +
                     (k.ByWageCategory ? " and lbdm=" + category : std::string()) + " and " +
                     k.CodeColumn + "=qxkz.kzdm) ";
        names += "   end ";
        data::TClientDataSet rows;
        BindToProvider(rows, host_.Connection, "ProviderStaticPUB");
        rows.SetData(rows.DataRequest(data::Variant(
            " select qxkz.*, " + names +
            " as kzmc from GL_QXKZ qxkz where qxkz.Userid=" + std::to_string(selectedID_))));
        dataRows_.clear();
        for (rows.First(); !rows.Eof(); rows.Next()) {
            const std::string kind = FieldText(rows, "kzlx");
            // A blank stands in for an empty kind; it matches no entry of kinds_, so such a row is
            // never listed.
            dataRows_.push_back(
                {kind.empty() ? ' ' : kind[0], FieldText(rows, "kzdm"), FieldText(rows, "kzmc")});
        }
        const TUserRow* user = UserOf(selectedID_);
        // The direction letters come from users_ and not from the query above, so LoadUsers has to
        // run before a forced read that should show new letters.
        dataKzQx_ = user ? user->KzQx : std::string();
    }
    ShowDataRights();
}

// Rebuilds shownRows_ and the list from dataRows_, which also throws away additions not yet saved.
// It leaves the page with OK hidden and disabled, so PendingChanges no longer counts it.
void TFormCZYGL::ShowDataRights() {
    const TDataKind& kind = CurrentKind();
    shownRows_.clear();
    ListViewDM->Items().Clear();
    for (const TDataRow& row : dataRows_) {
        if (row.Kind != kind.Letter) continue;
        shownRows_.push_back(row);
        vcl::TListItem* item = ListViewDM->Items().Add();
        item->SetCaption(row.Code);
        item->SubItems().Add(row.Name);
    }
    if (ListViewDM->Items().Count() > 0) ListViewDM->Items()[0]->SetSelected(true);
    // Setting the index can fire OnClick just as the user's click does; the flag makes DataChanged
    // ignore it, or merely drawing the list would count as an edit.
    showingData_ = true;
    RadioGroupDirection->SetItemIndex(HasLetter(dataKzQx_, kind.Letter) ? 0 : 1);
    showingData_ = false;
    BitBtnDataOk->SetVisible(false);
    BitBtnDataCancel->SetVisible(false);
    BitBtnDataOk->SetEnabled(false);
    BitBtnDataAdd->SetVisible(true);
    BitBtnDataDelete->SetVisible(true);
}

// Puts the page into its edited state by swapping the button pairs. The enabled and visible OK is
// also what makes PendingChanges report the page.
void TFormCZYGL::DataChanged() {
    if (showingData_) return;
    BitBtnDataAdd->SetVisible(false);
    BitBtnDataDelete->SetVisible(false);
    BitBtnDataOk->SetVisible(true);
    BitBtnDataCancel->SetVisible(true);
    BitBtnDataOk->SetEnabled(true);
    BitBtnDataCancel->SetEnabled(true);
}

// Users 0 and 1 and the operator's own account are refused with a message; for other users the
// result is the flag NodeSelected worked out, with no message when it is false.
bool TFormCZYGL::MayEditData() {
    if (selectedID_ == 0 || selectedID_ == 1) {
        Info("对不起，您不能修改系统管理员的权限。");
        return false;
    }
    if (selectedID_ == host_.OperatorID) {
        Info("对不起，您不能修改自己及所在工作组的权限。");
        return false;
    }
    return allowed_.Data;
}

// Additions go only into shownRows_ and the list; nothing is stored until DataOkClick, and
// dataRows_ stays as read so that Cancel can restore it.
void TFormCZYGL::DataAddClick() {
    if (!MayEditData()) return;
    const TDataKind& kind = CurrentKind();
    data::TClientDataSet pub;
    BindToProvider(pub, host_.Connection, "ProviderStaticPUB");
    TPickerScope scope;
    scope.Pub = &pub;
    scope.CompanyCode = host_.CompanyCode;
    scope.Payroll = host_.PayrollClient;
    scope.WageCategory = host_.WageCategory;
    const auto chosen =
        TFormListSelectDM::SelectFromCodeList(scope, kind.Picker, "", true, "", false, 2);
    if (!chosen || chosen->empty()) return;
    // Searches shownRows_ as it grows, so a code brought in by an earlier branch is not added
    // twice when it was also chosen itself.
    auto listed = [this](const std::string& code) {
        return std::any_of(shownRows_.begin(), shownRows_.end(),
                           [&](const TDataRow& r) { return r.Code == code; });
    };
    for (const std::string& code : *chosen) {
        if (listed(code)) continue;
        // A parent code brings its whole branch.
        data::TClientDataSet branch;
        BindToProvider(branch, host_.Connection, "ProviderStaticPUB");
        // Compares the first characters of each code with the chosen one: "01" gives
        // left(bmdm,2)='01' and brings "01", "0101" and "0102", but not "02".
        branch.SetData(branch.DataRequest(
            data::Variant("Select " + std::string(kind.CodeColumn) + "," + kind.NameColumn +
                          " from " + kind.Table + " where left(" + kind.CodeColumn + "," +
                          std::to_string(code.size()) + ")=" + base::QuotedStr(code) +
                          (kind.ByWageCategory ? " and lbdm=" + base::QuotedStr(host_.WageCategory)
                                               : std::string()))));
        for (branch.First(); !branch.Eof(); branch.Next()) {
            const std::string c = FieldText(branch, kind.CodeColumn);
            if (listed(c)) continue;
            shownRows_.push_back({kind.Letter, c, FieldText(branch, kind.NameColumn)});
            vcl::TListItem* item = ListViewDM->Items().Add();
            item->SetCaption(c);
            item->SubItems().Add(FieldText(branch, kind.NameColumn));
        }
    }
    DataChanged();
}

// Unlike adding, deletion is stored at once after the question is confirmed, without passing
// through OK.
void TFormCZYGL::DataDeleteClick() {
    if (!MayEditData()) return;
    std::vector<std::string> codes;
    for (int i = 0; i < ListViewDM->Items().Count(); ++i)
        if (ListViewDM->Items()[i]->Selected()) codes.push_back(ListViewDM->Items()[i]->Caption());
    if (codes.empty()) return;
    if (vcl::MessageDlg("所有选项将被清除，确定继续吗？", vcl::mtWarning,
                        {vcl::mbOK, vcl::mbCancel}) != vcl::mrOk)
        return;
    const TDataKind& kind = CurrentKind();
    std::vector<std::string> remaining;
    // A selected code takes its whole branch with it: deleting "01" also drops "0102" and keeps
    // "02".
    for (const TDataRow& row : shownRows_)
        if (std::none_of(codes.begin(), codes.end(),
                         [&](const std::string& c) { return StartsWith(row.Code, c); }))
            remaining.push_back(row.Code);
    // An emptied allow list no longer restricts the kind.
    const std::string kzqx =
        remaining.empty() ? ToggledLetters(dataKzQx_, kind.Letter, false) : dataKzQx_;
    try {
        // The selected codes are deleted first, then the rest of the kind is saved with the same
        // letters, so both calls agree on the direction.
        store_.DeleteDataRights(selectedID_, kind.Letter, codes, kzqx);
        store_.SaveDataRights(selectedID_, kind.Letter, remaining, kzqx);
    } catch (const std::exception&) {
        Info("存盘失败，请稍候重试。");
    }
    // Runs after a failure too, so the page shows what is stored and not what was attempted.
    // LoadUsers comes first because the forced read takes the letters from users_.
    LoadUsers();
    ReadDataRights(true);
}

// Saves the complete list of the current kind, old rows and additions together, with the
// direction. Index 0 puts the kind's letter among the user's letters and index 1 takes it out. The
// reload also runs after a failed save, so the list then returns to the stored rows and false is
// returned.
bool TFormCZYGL::DataOkClick() {
    if (selectedID_ < 0) return true;
    const TDataKind& kind = CurrentKind();
    std::vector<std::string> codes;
    for (const TDataRow& row : shownRows_) codes.push_back(row.Code);
    const std::string kzqx =
        ToggledLetters(dataKzQx_, kind.Letter, RadioGroupDirection->ItemIndex() == 0);
    bool saved = true;
    try {
        store_.SaveDataRights(selectedID_, kind.Letter, codes, kzqx);
    } catch (const std::exception&) {
        Info("存盘失败，请稍候重试。");
        saved = false;
    }
    LoadUsers();
    ReadDataRights(true);
    return saved;
}

void TFormCZYGL::DataCancelClick() {
    // No query is needed, since dataRows_ and dataKzQx_ still hold what was last read.
    ShowDataRights();
}

}  // namespace common
