/*
 * Builds a dialog in which the operator writes two depreciation formulas in item names, and stores
 * them as a row of the methods table. The constructor loads the company's method rows into
 * methods_, which serves both the duplicate check and the write. Keypad and item list both end in
 * KeyClick, which types into whichever box the radio buttons select. OkClick tests the name,
 * translates the formulas into codes, looks for foreign bytes and checks the formulas; only when
 * all of this passes does WriteMethod add or edit the row.
 */
#include "assetdesk/codes/formzjdymx.h"

#include <algorithm>

#include "assetdesk/cards/providercarddatabase.h"
#include "assetdesk/codes/depreciationitems.h"
#include "assetdesk/codetables/depreciationmethods.h"
#include "assetdesk/codes/formulacheck.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/dmclientpub.h"
#include "assetdesk/session/session.h"
#include "common/session/datamodulepubvexo.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/place.h"

namespace assetdesk {

namespace {

std::string Company() {
    return Session().GszCompanyCode;
}

void Inform(const std::string& text) {
    vcl::MessageDlg(text, vcl::mtInformation, {vcl::mbOK});
}

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Whether a byte above "z" is left: something that is neither an item nor a symbol.
bool HasForeignByte(const std::string& coded) {
    // The cast matters where char is signed: a byte such as 0xD4 would count as -44 there, below
    // 'z', and go unnoticed.
    return std::any_of(coded.begin(), coded.end(),
                       [](char c) { return static_cast<unsigned char>(c) > 'z'; });
}

// Asked as the data module's lookups are.
int NextMethodCode() {
    TProviderCardDatabase db(TDataModuleConnect::Instance().Connection(), "ProviderStaticPUB", "ProviderDynamicPUB");
    // The qualifier is needed: the plain name would find this helper itself, which takes no
    // arguments and hides the function of the enclosing namespace.
    return assetdesk::NextMethodCode(db, Company());
}

}  // namespace

TFormZJDYMX::TFormZJDYMX(vcl::TComponent* owner, int mode, const std::string& name,
                         const std::string& rateWords, const std::string& amountWords)
    : vcl::TForm(owner), mode_(mode), originalName_(name) {
    SetName("FormZJDYMX");
    SetCaption("折旧项目设置");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(560);
    SetClientHeight(330);
    // The data set is bound first, since the next line sends its select through that provider and
    // loads the rows that come back.
    common::BindToProvider(methods_, &TDataModuleConnect::Instance().Connection(),
                           "ProviderSelect");
    methods_.SetData(methods_.DataRequest(data::Variant(MethodRowsSelect(Company()))));

    // Controls are made with new and never deleted here: each gets the form as its owner, and the
    // owner frees them.
    auto label = [this](const char* caption, int left, int top) {
        auto* l = new vcl::TLabel(this);
        l->SetParent(this);
        l->SetCaption(caption);
        l->SetBounds(left, top, 80, 18);
    };
    label("名  称", 12, 15);
    EditMC = new vcl::TEdit(this);
    EditMC->SetName("EditMC");
    EditMC->SetParent(this);
    EditMC->SetBounds(96, 12, 260, 22);

    auto radio = [this](const char* name, const char* caption, int top) {
        auto* r = new vcl::TRadioButton(this);
        r->SetName(name);
        r->SetParent(this);
        r->SetCaption(caption);
        r->SetBounds(12, top, 84, 20);
        return r;
    };
    RadioButtonYZJL = radio("RadioButtonYZJL", "月折旧率=", 48);
    RadioButtonYZJE = radio("RadioButtonYZJE", "月折旧额=", 84);
    RadioButtonYZJL->OnClick = [this](vcl::TObject*) { ChooseBox(true); };
    RadioButtonYZJE->OnClick = [this](vcl::TObject*) { ChooseBox(false); };
    auto box = [this](const char* name, int top) {
        auto* e = new vcl::TEdit(this);
        e->SetName(name);
        e->SetParent(this);
        // With auto-select on, returning the focus to the box would select the whole formula, and
        // the next character typed would replace it.
        e->SetAutoSelect(false);
        e->SetBounds(96, top, 450, 22);
        // Items are chosen from the list, never spelt out.
        e->OnKeyPress = [](vcl::TObject*, char& key) {
            // A key set to 0 is swallowed. Digits, operators and backspace are no letters and
            // pass.
            if (IsAsciiLetter(key)) key = 0;
        };
        return e;
    };
    MemoYZJL = box("MemoYZJL", 47);
    MemoYZJR = box("MemoYZJR", 83);

    // The two tables run in parallel: the key at row and col has its name at row * 5 + col, so row
    // 3, col 1 is "." with name 16, "SpeedButtonDot", placed at left 56 and top 244. An empty text
    // leaves a gap in the keypad, and its name is empty too. A key types its text; the name plays
    // no part in that.
    static const char* const keyTexts[4][5] = {{"7", "8", "9", "+", "("},
                                               {"4", "5", "6", "-", ")"},
                                               {"1", "2", "3", "*", ""},
                                               {"0", ".", "", "/", ""}};
    static const char* const keyNames[] = {"SpeedButton7",
                                           "SpeedButton8",
                                           "SpeedButton9",
                                           "SpeedButtonAdd",
                                           "SpeedButtonZKH",
                                           "SpeedButton4",
                                           "SpeedButton5",
                                           "SpeedButton6",
                                           "SpeedButtonDel",
                                           "SpeedButtonYKH",
                                           "SpeedButton1",
                                           "SpeedButton2",
                                           "SpeedButton3",
                                           "SpeedButtonSub",
                                           "",
                                           "SpeedButton0",
                                           "SpeedButtonDot",
                                           "",
                                           "SpeedButtonDiv",
                                           ""};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 5; ++col) {
            const std::string text = keyTexts[row][col];
            if (text.empty()) continue;
            auto* key = new vcl::TSpeedButton(this);
            key->SetName(keyNames[row * 5 + col]);
            key->SetParent(this);
            key->SetCaption(text);
            key->SetBounds(12 + col * 44, 124 + row * 40, 40, 36);
            // The text is captured by value because the loop's variable is gone by the time the
            // key is clicked.
            key->OnClick = [this, text](vcl::TObject*) { KeyClick(text); };
            Keys.push_back(key);
        }

    ListViewXM = new vcl::TListView(this);
    ListViewXM->SetName("ListViewXM");
    ListViewXM->SetParent(this);
    ListViewXM->SetHint("选择公式项");
    ListViewXM->SetShowHint(true);
    ListViewXM->SetViewStyle(vcl::vsReport);
    ListViewXM->SetShowColumnHeaders(false);
    ListViewXM->SetReadOnly(true);
    ListViewXM->SetRowSelect(true);
    ListViewXM->Columns().Add()->SetWidth(200);
    ListViewXM->SetBounds(240, 124, 306, 156);
    std::vector<std::string> names;
    for (const TDepreciationItem& item : DepreciationItems()) names.emplace_back(item.Name);
    // Orders the names by the locale's rules rather than by their bytes.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return base::AnsiCompareStr(a, b) < 0;
    });
    for (const std::string& item : names) ListViewXM->Items().Add()->SetCaption(item);
    // The event also comes for the item that loses the selection; without the test, moving from
    // one item to another would enter both.
    ListViewXM->OnSelectItem = [this](vcl::TObject*, vcl::TListItem* item, bool selected) {
        if (selected && item) ItemClick(item->Caption());
    };

    auto button = [this](const char* name, const char* caption, const char* hint, int left) {
        auto* b = vcl::NewButton(this, this, name, caption, left, 292, 84, 28);
        b->SetHint(hint);
        b->SetShowHint(true);
        return b;
    };
    ButtonYes = button("ButtonYes", "确定(&O)", "确认操作", 282);
    ButtonNo = button("ButtonNo", "取消(&C)", "取消操作", 372);
    auto* help = button("ButtonHelp", "帮助(&H)", "帮助", 462);
    help->OnClick = [](vcl::TObject*) { vcl::Application->HelpContext(10065); };
    // This button has no modal result of its own, so the dialog stays open when OkClick refuses
    // the entry. The cancel button closes it directly and writes nothing.
    ButtonYes->OnClick = [this](vcl::TObject*) { OkClick(); };
    ButtonNo->SetModalResult(vcl::mrCancel);
    ButtonNo->SetCancel(true);

    // In add mode the three boxes stay empty and the texts passed in are not shown.
    if (mode_ == ModifyMode) {
        EditMC->SetText(name);
        MemoYZJL->SetText(rateWords);
        MemoYZJR->SetText(amountWords);
    }
    // This has to come after both boxes are made, since ChooseBox uses them unchecked. The direct
    // call sets their state whether or not checking the button raises its click event.
    RadioButtonYZJL->SetChecked(true);
    ChooseBox(true);
}

TFormZJDYMX::~TFormZJDYMX() = default;

vcl::TEdit* TFormZJDYMX::ActiveBox() const {
    return RadioButtonYZJL->Checked() ? MemoYZJL : MemoYZJR;
}

// Only the look and the access change: the box switched off keeps its text, because OkClick needs
// both formulas.
void TFormZJDYMX::ChooseBox(bool rate) {
    MemoYZJL->SetEnabled(rate);
    MemoYZJL->SetColor(rate ? vcl::clWindow : vcl::clBtnFace);
    MemoYZJR->SetEnabled(!rate);
    MemoYZJR->SetColor(rate ? vcl::clBtnFace : vcl::clWindow);
}

void TFormZJDYMX::KeyClick(const std::string& text) {
    vcl::TEdit* box = ActiveBox();
    // Dropping the selection first makes the next line insert at the caret instead of replacing
    // what was selected. The focus then goes back from the key or list to the box, so that typing
    // can go on.
    box->SetSelLength(0);
    box->SetSelText(text);
    box->SetFocus();
}

void TFormZJDYMX::ItemClick(const std::string& name) {
    // A formula cannot name its own value.
    if (ActiveBox() == MemoYZJL && name == "月折旧率") return;
    // Each name is barred from its own box only; chosen for the other box it goes on to KeyClick.
    if (ActiveBox() == MemoYZJR && name == "月折旧额") return;
    KeyClick(name);
}

void TFormZJDYMX::OkClick() {
    const std::string name(base::Trim(EditMC->Text()));
    if (name.empty()) {
        Inform("请输入折旧方法名称。");
        EditMC->SetFocus();
        return;
    }
    // Modify mode skips the search, as the method's own row would match its unchanged name. The
    // comparison ignores case. The loop moves the cursor of methods_, so WriteMethod finds its row
    // anew.
    if (mode_ == AddMode)
        for (methods_.First(); !methods_.Eof(); methods_.Next())
            if (base::SameText(common::FieldText(methods_, "zjffmc"), name)) {
                Inform("折旧方法名称重复，请新输入。");
                EditMC->SetFocus();
                return;
            }
    // Translation comes before the byte test: a name that is no item keeps its multi-byte
    // characters, and HasForeignByte finds them.
    std::string rate = ItemNamesToCodes(MemoYZJL->Text());
    std::string amount = ItemNamesToCodes(MemoYZJR->Text());
    // The first refusal that applies is the one shown, and empty formulas are refused before
    // foreign bytes are looked for.
    const char* refusal = nullptr;
    if (base::Trim(rate).empty())
        refusal = "请输入折旧率公式。";
    else if (base::Trim(amount).empty())
        refusal = "请输入折旧额公式。";
    else if (HasForeignByte(rate))
        refusal = "折旧率公式中包含非系统定义的折旧项目。";
    else if (HasForeignByte(amount))
        refusal = "折旧额公式中包含非系统定义的折旧项目。";
    if (refusal) {
        Inform(refusal);
        return;
    }
    bool failed = false;
    // Both formulas are checked even when the first fails, so the operator sees the message for
    // each, the amount's before the rate's.
    for (std::string* formula : {&amount, &rate})
        if (std::string message = CheckDepreciationFormula(*formula); !message.empty()) {
            Inform(message);
            failed = true;
        }
    if (failed) return;
    if (!WriteMethod(rate, amount)) Inform("存盘失败，请重试。");
    SetModalResult(vcl::mrOk);
}

// Exceptions do not leave this method: they end in false, like errors reported by ApplyUpdates.
bool TFormZJDYMX::WriteMethod(const std::string& rate, const std::string& amount) {
    try {
        if (mode_ == AddMode) {
            // The code is fetched before the row is begun, so a failed lookup leaves no half-made
            // row.
            const int code = NextMethodCode();
            methods_.Append();
            methods_.FieldByName("zjffdm").SetAsInteger(code);
        } else {
            // Only the row of the method being modified is written; a name no row holds
            // (another window removed it meanwhile) writes nothing.
            methods_.First();
            // The search goes by the name the editor was opened with, since the one in EditMC may
            // have been changed by now.
            while (!methods_.Eof() && common::FieldText(methods_, "zjffmc") != originalName_)
                methods_.Next();
            // No edit has begun at this point, so there is nothing to cancel.
            if (methods_.Eof()) return false;
            methods_.Edit();
        }
        methods_.FieldByName("gsdm").SetAsString(Company());
        methods_.FieldByName("zjffmc").SetAsString(EditMC->Text());
        methods_.FieldByName("yzjl").SetAsString(rate);
        methods_.FieldByName("yzje").SetAsString(amount);
        // One formula with a workload item is enough for "3"; the || is evaluated before the
        // choice between the two values.
        methods_.FieldByName("bz").SetAsString(
            UsesWorkloadItem(rate) || UsesWorkloadItem(amount) ? "3" : "1");
        methods_.Post();
        // Post only records the change locally; ApplyUpdates sends it, tolerating no error, and
        // returns the number of errors. Anything but 0 goes on to the cancel below.
        if (methods_.ApplyUpdates(0) == 0) return true;
    } catch (const std::exception&) {
    }
    // Drops the pending change, so that a row that failed to save does not stay in methods_.
    methods_.CancelUpdates();
    return false;
}

void OpenDepreciationFormulaEditor(int mode, const std::string& name, const std::string& rateWords,
                                   const std::string& amountWords) {
    // The editor has no owner and lives on the stack, so it is destroyed on return. Its modal
    // result is dropped: the caller does not learn whether anything was saved.
    TFormZJDYMX editor(nullptr, mode, name, rateWords, amountWords);
    editor.ShowModal();
}

}  // namespace assetdesk
