/*
 * Runs a modal dialog that edits the department code scheme, a text of level lengths such as
 * 2-2-3. ShowScheme splits the session's text into eight spin edits, LevelChanged joins them back
 * into scheme_, and OkClick saves scheme_ before it updates the session. Labels and save both work
 * from scheme_, so values that LevelChanged refuses reach neither.
 */
#include "assetdesk/codes/formeditbmfjcode.h"

#include <memory>

#include "assetdesk/codes/codesdatabase.h"
#include "assetdesk/codetables/departmentstaff.h"
#include "assetdesk/session/session.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/place.h"

namespace assetdesk {

namespace {
constexpr int MaxTotal = 12;
const char* const LevelNames[] = {"第一级", "第二级", "第三级", "第四级",
                                  "第五级", "第六级", "第七级", "第八级"};
}  // namespace

TFormEditBMFJcode::TFormEditBMFJcode(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormEditBMFJcode");
    SetCaption("修改部门分级代码");
    SetBorderStyle(vcl::bsDialog);
    SetBounds(0, 0, 420, 330);
    auto label = [this](vcl::TWinControl* parent, const std::string& caption, int left, int top,
                        int width) {
        auto* l = new vcl::TLabel(this);
        l->SetParent(parent);
        l->SetCaption(caption);
        l->SetBounds(left, top, width, 18);
        return l;
    };
    label(this, "部门分级代码：", 16, 14, 100);
    LabelScheme = label(this, "", 120, 14, 160);
    LabelScheme->SetName("LabelScheme");
    LabelScheme->Font().SetStyle({vcl::fsBold});
    LabelScheme->Font().SetColor(vcl::clBlue);
    label(this, "代码长度：", 280, 14, 70);
    LabelLength = label(this, "", 350, 14, 40);
    LabelLength->SetName("LabelLength");

    auto* group = new vcl::TGroupBox(this);
    group->SetName("GroupBoxLevels");
    group->SetParent(this);
    group->SetCaption(" 修改各级长度(&E) ");
    group->SetBounds(12, 40, 388, 130);
    for (int i = 0; i < 8; ++i) {
        // Four levels to a row: i = 5 puts its label at left 106 and top 76, with the spin edit 20
        // lower.
        const int left = 12 + (i % 4) * 94;
        const int top = 24 + (i / 4) * 52;
        label(group, LevelNames[i], left, top, 60);
        auto* spin = new vcl::TSpinEdit(this);
        spin->SetName("SpinEdit" + std::to_string(i + 1));
        spin->SetParent(group);
        spin->SetBounds(left, top + 20, 60, 22);
        spin->SetMinValue(0);
        spin->SetMaxValue(9);
        spin->OnChange = [this, spin](vcl::TObject*) {
            // Without the focus test, values that ShowScheme sets from code could rebuild scheme_
            // while later boxes are still unfilled.
            if (spin->Focused()) LevelChanged();
        };
        SpinEdits[i] = spin;
    }
    auto* rules = label(this,
                        "代码分级规则： 最多允许8级，每级最长9位，\r\n               "
                        "各级代码长度之和不能大于12。",
                        16, 182, 380);
    rules->SetHeight(40);
    auto button = [this](const char* name, const char* caption, int left) {
        return vcl::NewButton<vcl::TBitBtn>(this, this, name, caption, left, 240, 88, 30);
    };
    BitBtnOk = button("BitBtnOk", "确定(&O)", 200);
    BitBtnOk->OnClick = [this](vcl::TObject*) { OkClick(); };
    BitBtnCancel = button("BitBtnCancel", "取消(&C)", 300);
    BitBtnCancel->SetModalResult(vcl::mrCancel);
    ShowScheme();
    DoCreate();
}

TFormEditBMFJcode::~TFormEditBMFJcode() = default;

void TFormEditBMFJcode::ShowScheme() {
    scheme_ = Session().GszDeptCodeRule;
    int total = 0;
    for (int i = 0; i < 8; ++i) {
        // Digits sit at even positions with a hyphen between: 2-2-3 gives 2, 2 and 3 from
        // positions 0, 2 and 4, total 7. A position past the end or a character that is not a
        // digit counts as 0.
        const std::size_t at = static_cast<std::size_t>(i) * 2;
        const char digit = at < scheme_.size() ? scheme_[at] : '0';
        const int level = digit >= '0' && digit <= '9' ? digit - '0' : 0;
        SpinEdits[i]->SetValue(level);
        total += level;
    }
    LabelScheme->SetCaption(scheme_);
    LabelLength->SetCaption(std::to_string(total));
}

void TFormEditBMFJcode::LevelChanged() {
    std::string scheme;
    int total = 0;
    for (vcl::TSpinEdit* spin : SpinEdits) {
        const int level = spin->Value();
        // A zero ends the scheme and later boxes are ignored: 2, 2, 0, 3 gives 2-2.
        if (level == 0) break;
        total += level;
        scheme += (scheme.empty() ? "" : "-") + std::to_string(level);
    }
    // 4, 4, 4 makes 12 and is taken; 4, 4, 5 makes 13, so scheme_ and both labels keep the last
    // accepted scheme.
    if (total > MaxTotal) return;
    scheme_ = scheme;
    LabelScheme->SetCaption(scheme_);
    LabelLength->SetCaption(std::to_string(total));
}

void TFormEditBMFJcode::OkClick() {
    try {
        TProviderCardDatabase db = CodesDatabase("ProviderStaticPUB", "ProviderSave_Brel");
        SaveDepartmentScheme(db, scheme_);
    } catch (const std::exception&) {
        vcl::MessageDlg("不能连接数据库，请检查或与系统管理员联系", vcl::mtWarning, {vcl::mbYes});
        return;
    }
    // Not reached if the save threw, so the session then keeps the old scheme. LevelChanged builds
    // at most eight digits and seven hyphens, 15 characters, which this cut leaves whole.
    Session().GszDeptCodeRule = scheme_.substr(0, 20);
    SetModalResult(vcl::mrOk);
}

void OpenDeptCodeSchemeEditor() {
    // The form has no owner, so the unique_ptr has to free it.
    std::unique_ptr<TFormEditBMFJcode, vcl::FreeDeleter> editor(new TFormEditBMFJcode(nullptr));
    editor->ShowModal();
}

}  // namespace assetdesk
