/*
 * Builds the batch change dialog and runs its two steps. CheckClick validates the boxes, loads the
 * cards of the chosen range into cardSet_, tests them one by one and counts those that pass in
 * changeable_. ChangeClick then walks that same list, tests again and inserts a change record for
 * each card that passes. A check has to come first, since Button3 starts disabled and changeable_
 * starts at zero. The kind and the codes are read from the boxes on each call, so just the card
 * list and the count carry over between the steps.
 */
#include "assetdesk/cardforms/formkpbd.h"

#include "assetdesk/codes/assetpickers.h"
#include "assetdesk/session/openers.h"
#include "assetdesk/session/session.h"
#include "common/controls/smaskedit.h"
#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/base/formatting.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/place.h"
#include "platform/vcl/progressbar.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

namespace {

// The rights catalogue's "(固资)卡片变动_录入": the run writes change records.
constexpr int ChangeEntryRight = 47;
// Neither of these texts contains a blank, so CodeOf turns them into an empty code, and an empty
// code is what the batch calls receive for "no restriction chosen".
constexpr const char* AllDepartments = "全部部门";
constexpr const char* AllCategories = "全部类别";

// Takes the part before the first blank: "0102 办公室" gives "0102". Text without a blank gives an
// empty string, so a code typed without its name does not count as a code.
std::string CodeOf(const std::string& text) {
    const std::size_t blank = text.find(' ');
    return blank == std::string::npos ? std::string() : text.substr(0, blank);
}

}  // namespace

TFormKPBD::TFormKPBD(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormKPBD");
    SetCaption("固定资产批量变动");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poMainFormCenter);
    SetClientWidth(470);
    SetClientHeight(420);
    auto label = [this](const char* caption, int top) {
        auto* l = new vcl::TLabel(this);
        l->SetParent(this);
        l->SetCaption(caption);
        l->SetBounds(12, top + 3, 90, 18);
    };
    // Every box made here starts with a load button. The value and reason boxes turn theirs off
    // again, because whether they have a picker depends on the kind of change.
    auto edit = [this](const char* name, int top) {
        auto* e = new common::TSMaskEdit(this);
        e->SetName(name);
        e->SetParent(this);
        e->SetBounds(104, top, 240, 22);
        e->SetLoadButton(true);
        return e;
    };
    label("部门：", 12);
    ComboEditBM = edit("ComboEditBM", 12);
    label("类别：", 42);
    ComboEditLB = edit("ComboEditLB", 42);
    label("变动类型：", 72);
    ComboBoxBDLX = new vcl::TComboBox(this);
    ComboBoxBDLX->SetName("ComboBoxBDLX");
    ComboBoxBDLX->SetParent(this);
    ComboBoxBDLX->SetStyle(vcl::csDropDownList);
    ComboBoxBDLX->SetBounds(104, 72, 240, 22);
    label("变动后值：", 102);
    ComboEditV = edit("ComboEditV", 102);
    ComboEditV->SetLoadButton(false);
    label("变动原因：", 132);
    ComboEditYY = edit("ComboEditYY", 132);
    ComboEditYY->SetLoadButton(false);
    MemoM = new vcl::TMemo(this);
    MemoM->SetName("MemoM");
    MemoM->SetParent(this);
    MemoM->SetReadOnly(true);
    MemoM->SetBounds(12, 164, 446, 180);
    ProgressBar1 = new vcl::TProgressBar(this);
    ProgressBar1->SetName("ProgressBar1");
    ProgressBar1->SetParent(this);
    ProgressBar1->SetBounds(12, 350, 446, 16);
    auto button = [this](const char* name, const char* caption, int left) {
        return vcl::NewButton(this, this, name, caption, left, 380, 96, 28);
    };
    Button2 = button("Button2", "变动检查", 12);
    Button3 = button("Button3", "变动", 128);
    Button1 = button("Button1", "返回", 244);
    Buttonhelp = button("Buttonhelp", "帮助", 360);
    // Stays off until CheckClick has run through a range.
    Button3->SetEnabled(false);
    Button2->OnClick = [this](vcl::TObject*) { CheckClick(); };
    Button3->OnClick = [this](vcl::TObject*) { ChangeClick(); };
    Button1->OnClick = [this](vcl::TObject*) { SetModalResult(vcl::mrCancel); };
    Buttonhelp->OnClick = [](vcl::TObject*) { vcl::Application->HelpContext(10305); };

    // Picking a new range empties the memo, so the results of an earlier check do not stand beside
    // boxes they no longer describe.
    auto pick = [this](common::TSMaskEdit* target, char kind) {
        ProgressBar1->SetPosition(0);
        target->SetText(SelectAssetCode(kind, "1001", false));
        MemoM->Clear();
    };
    ComboEditBM->OnButtonClick = [pick, this](vcl::TObject*) { pick(ComboEditBM, 'B'); };
    ComboEditLB->OnButtonClick = [pick, this](vcl::TObject*) { pick(ComboEditLB, 'G'); };
    auto reset = [this](common::TSMaskEdit* box, const char* all) {
        // An emptied box falls back to its "all" text. That text is not empty, so a change event
        // raised by the SetText itself goes no further.
        box->OnChange = [this, box, all](vcl::TObject*) {
            ProgressBar1->SetPosition(0);
            if (box->Text().empty()) box->SetText(all);
        };
    };
    reset(ComboEditBM, AllDepartments);
    reset(ComboEditLB, AllCategories);
    ComboBoxBDLX->OnChange = [this](vcl::TObject*) { KindChange(); };
    ComboEditV->OnButtonClick = [this](vcl::TObject*) { ValueButtonClick(); };
    ComboEditV->OnChange = [this](vcl::TObject*) {
        ProgressBar1->SetPosition(0);
        ComboEditYY->SetLoadButton(Kind() == "2");
    };
    // The picker returns code and name separated by a blank, and the reason keeps the name alone.
    // A result without a blank, such as an empty one, leaves the box untouched.
    ComboEditYY->OnButtonClick = [this](vcl::TObject*) {
        const std::string picked = SelectAssetCode('J', "bm", true);
        if (const std::size_t blank = picked.find(' '); blank != std::string::npos)
            ComboEditYY->SetText(picked.substr(blank + 1));
    };
    ComboEditYY->OnChange = [this](vcl::TObject*) { ProgressBar1->SetPosition(0); };
    OnShow = [this](vcl::TObject*) { FormShow(); };
}

// Refills the kinds at each showing, because the list depends on the accounting kind of the
// current session. Clearing first keeps a second showing from doubling the items.
void TFormKPBD::FormShow() {
    ComboEditBM->SetText(AllDepartments);
    ComboEditLB->SetText(AllCategories);
    ComboBoxBDLX->Items().Clear();
    for (const std::string& text : ChangeKindTexts(Session().FszAccountingKind))
        ComboBoxBDLX->Items().Add(text);
}

std::string TFormKPBD::Kind() const {
    return ChangeKindCode(ComboBoxBDLX->Text());
}

std::string TFormKPBD::DepartmentCode() const {
    return CodeOf(ComboEditBM->Text());
}

std::string TFormKPBD::CategoryCode() const {
    return CodeOf(ComboEditLB->Text());
}

// Shows the load button for those kinds whose new value can be chosen instead of typed. It must
// agree with the kinds ValueButtonClick handles.
void TFormKPBD::KindChange() {
    ProgressBar1->SetPosition(0);
    MemoM->Clear();
    const std::string kind = Kind();
    ComboEditV->SetLoadButton(kind == "Y" || kind == "F" || kind == "U" || kind == "S" ||
                              kind == "T" || kind == "N");
}

// Maps the kind to a picker letter and opens that picker. Kind "Y" takes 'B' in accounting kind
// "0" and 'M' otherwise; "F", "S" and "T" ask for leaf codes.
void TFormKPBD::ValueButtonClick() {
    const std::string kind = Kind();
    char picker = 0;
    bool leafOnly = false;
    if (kind == "Y")
        picker = Session().FszAccountingKind == "0" ? 'B' : 'M';
    else if (kind == "U")
        picker = 'B';
    else if (kind == "F" || kind == "S" || kind == "T") {
        picker = kind == "F" ? 'F' : kind == "S" ? 'S' : 'G';
        leafOnly = true;
    }
    // Kind "N" has a load button but no picker, so its click just makes the box writable.
    if (!picker) {
        ComboEditV->SetReadOnly(false);
        return;
    }
    ComboEditV->SetText(SelectAssetCode(picker, "1001", leafOnly));
}

void TFormKPBD::Line(const std::string& text) {
    MemoM->Lines().Add(text);
}

// Replaces the whole memo, where Line adds to it. CheckClick uses it for refusals that end the
// check before any card is tested.
void TFormKPBD::Refuse(const std::string& text) {
    MemoM->Clear();
    Line(text);
}

// Tests the inputs in order, department or category first, then kind, then value, and stops at the
// first that fails. The cards are loaded after the inputs have passed.
void TFormKPBD::CheckClick() {
    ProgressBar1->SetPosition(0);
    // Cleared before any early return, so after a check that stops halfway ChangeClick finds zero
    // and writes nothing.
    changeable_ = 0;
    const std::string dept = ComboEditBM->Text(), category = ComboEditLB->Text();
    if ((dept.empty() && category.empty()) || (dept == AllDepartments && category == AllCategories))
        return Refuse("请选择部门或类别");
    const std::string kind = Kind();
    if (kind.empty()) return Refuse("请选择变动类型");
    const std::string value(base::Trim(ComboEditV->Text()));
    if (value.empty()) return Refuse("请输入变动后值(或名称)");
    double number = 0;
    if (ChangeKindIsNumber(kind) && !base::TryStrToFloat(value, number))
        return Refuse("变动后值请输入数字");
    TBatchChange batch(cards_.Context());
    // This one refusal ends the check at once. Other refusals wait in pending until the range is
    // loaded, so an empty range is reported ahead of them.
    const std::string pending = batch.RangeRefusal(kind, DepartmentCode(), CategoryCode());
    if (pending == "本期间还有未审核同类的变动记录,不能做批量变动") return Refuse(pending);
    try {
        cardSet_ = batch.LoadChangeRangeCards(kind, DepartmentCode(), CategoryCode());
    } catch (const base::EDatabaseError&) {
        vcl::MessageDlg("打开数据库失败！", vcl::mtError, {vcl::mbOK});
        return;
    }
    Line(cardSet_.empty() ? "选择的变动范围没有固定资产卡片"
                          : "选择的变动范围共有固定资产卡片：" +
                                base::IntToStr(static_cast<int>(cardSet_.size())) + " 张卡片");
    if (cardSet_.empty()) return Refuse("选择的范围内没有卡片,请重新选择部门或类别");
    MemoM->Clear();
    Line("开始检查选定范围内卡片的变动情况");
    // The cards are loaded but not tested here, so changeable_ is still zero.
    if (!pending.empty()) return Line(pending);
    ProgressBar1->SetMin(0);
    ProgressBar1->SetMax(static_cast<int>(cardSet_.size()));
    ProgressBar1->SetStep(1);
    // Refused cards are listed with their reason and stay in cardSet_; ChangeClick meets them
    // again and counts them as unchanged.
    for (const TBatchChangeCard& card : cardSet_) {
        const std::string refusal = batch.CheckCardForChange(card, kind, value);
        if (refusal.empty()) {
            ++changeable_;
        } else {
            Line("固定资产:" + card.gddm + " " + card.gdmc);
            Line("      " + refusal + ",不能变动");
        }
        ProgressBar1->StepIt();
    }
    ProgressBar1->SetPosition(0);
    Line("");
    Line("选定卡片数:" + base::IntToStr(static_cast<int>(cardSet_.size())) +
         "; 可以变动的卡片数:" + base::IntToStr(changeable_));
    Button3->SetEnabled(true);
}

// Works on the cards loaded by the last check but reads value, kind and reason from the boxes
// again.
void TFormKPBD::ChangeClick() {
    ProgressBar1->SetPosition(0);
    MemoM->Clear();
    if (changeable_ == 0) return Line("没有可以做变动的卡片");
    const std::string value(base::Trim(ComboEditV->Text()));
    const std::string kind = Kind();
    const std::string reason = ComboEditYY->Text();
    TBatchChange batch(cards_.Context());
    // What held at the check may have changed since: records of the kind pending, or the
    // month's depreciation voucher made, stop the run before anything is written.
    try {
        const std::string refusal = batch.RangeRefusal(kind, DepartmentCode(), CategoryCode());
        if (!refusal.empty()) return Line(refusal);
    } catch (const base::EDatabaseError&) {
        return Line("          不能连接数据库,不能保存变动记录");
    }
    ProgressBar1->SetMax(static_cast<int>(cardSet_.size()));
    // Each card raises exactly one of these, so together they equal the size of cardSet_: of 10
    // cards with 7 saved, 3 are reported as not changed.
    int changed = 0, unchanged = 0;
    for (const TBatchChangeCard& card : cardSet_) {
        const std::string line = "固定资产:" + card.gddm + " " + card.gdmc;
        // Repeated for each card because its state, or the value in the box, may differ from what
        // CheckClick tested.
        const std::string refusal = batch.CheckCardForChange(card, kind, value);
        if (!refusal.empty()) {
            Line(line);
            Line("          " + refusal + ",不能变动");
            ++unchanged;
        } else if (batch.InsertBatchChangeRecord(card, kind, value, reason)) {
            Line(line + "          已保存未审核变动记录");
            ++changed;
        } else {
            // A failed insert is counted and the loop goes on, so records saved before it remain
            // and later cards still get their turn.
            Line(line + "          不能连接数据库,不能保存变动记录");
            ++unchanged;
        }
        ProgressBar1->StepIt();
    }
    ProgressBar1->SetPosition(0);
    Line("");
    Line("选定需要变动的卡片数:" + base::IntToStr(static_cast<int>(cardSet_.size())));
    Line("已做变动的卡片数:" + base::IntToStr(changed));
    Line("未做变动的卡片数:" + base::IntToStr(unchanged));
    // A further run needs a new check, which keeps a second click from sending the same records
    // again.
    Button3->SetEnabled(false);
}

// The form lives on the stack: ShowModal returns when the dialog is closed, and the form is
// destroyed with the scope.
void OpenBatchChange() {
    if (!HasAnyRight({ChangeEntryRight}, "对不起，您无权进入资产变动单元。")) return;
    TFormKPBD form(vcl::Application->MainForm());
    form.ShowModal();
}

}  // namespace assetdesk
