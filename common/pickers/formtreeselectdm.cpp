/*
 * Lets the user pick one code from a hierarchical table and returns it as a string, empty when
 * nothing was picked. SelectFromCodeTree looks up the kind's description and builds the dialog,
 * whose constructor runs Load; the dialog is shown once loading has succeeded. Load opens the rows
 * into scope_.TreeSelect, which stays open behind the tree until the destructor closes it.
 * Selection and search box drive each other: ShowSelected writes the box from the node, Search
 * moves the selection from the typed text, and quiet_ keeps one from setting off the other.
 */
#include "common/pickers/formtreeselectdm.h"

#include <cstring>

#include "common/messagebox.h"
#include "common/pickers/treepickerinput.h"
#include "common/session/datamodulepubvexo.h"
#include "common/session/glcodes.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/place.h"

namespace common {

// A kind of the code tree: its table and fields, its rule (a kind letter of GLCodeRule, or
// 'E' the payroll employee types) and whether its rows are the company's.
struct TTreeKind {
    const char* Kind;
    const char* Table;
    const char* CodeField;
    const char* NameField;
    const char* MnemonicField;  // empty: none
    char Rule;
    const char* Caption;
    // True makes Load filter the rows by GSDM with the scope's company code.
    bool Company;
};

namespace {

constexpr TTreeKind LedgerKinds[] = {
    {"slBM", "PUBBMXX", "BMDM", "BMMC", "", '0', "选择部门", true},
    {"slGS", "PUBGSZL", "GSDM", "GSMC", "JYM", 'G', "选择公司", false},
    {"slDQ", "PUBDQZL", "DQDM", "DQMC", "", 'F', "选择地区", true},
    {"slDW", "PUBKSZL", "DWDM", "DWMC", "JYM", '3', "选择往来单位", true},
};

constexpr TTreeKind PayrollKinds[] = {
    {"slBM", "PubBMXX", "BMDM", "BMMC", "", '0', "选择部门", true},
    {"slGS", "PubGszl", "GSDM", "GSMC", "JYM", 'G', "选择公司", false},
    {"slDQ", "PubDqzl", "DQDM", "DQMC", "", 'F', "选择地区", true},
    {"slDW", "PubKszl", "DWDM", "DWMC", "JYM", '3', "选择往来单位", true},
    {"slZYLB", "GZ_Zylx", "lxdm", "lxmc", "", 'E', "选择职员类别", true},
    {"slYSKM", "GL_FZXZL", "FZDM", "FZMC", "", '4', "选择预算科目", true},
};

// The result points into one of the constant tables, so the dialog can keep a reference to it in
// kind_. The match is exact, letter case included; null means the kind is unknown to this client,
// as slZYLB is outside payroll.
const TTreeKind* FindKind(const std::string& kind, bool payroll) {
    if (payroll) {
        for (const TTreeKind& k : PayrollKinds)
            if (kind == k.Kind) return &k;
        return nullptr;
    }
    for (const TTreeKind& k : LedgerKinds)
        if (kind == k.Kind) return &k;
    return nullptr;
}

bool HasMnemonic(const TTreeKind& kind) {
    return kind.MnemonicField[0] != '\0';
}

}  // namespace

TFormTreeSelectDM::TFormTreeSelectDM(vcl::TComponent* owner, const TPickerScope& scope,
                                     const TTreeKind& kind, std::string condition)
    : vcl::TForm(owner), scope_(scope), kind_(kind), condition_(std::move(condition)) {
    SetName("FormTreeSelectDM");
    SetCaption(kind.Caption);
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(330);
    SetClientHeight(430);

    DBTreeXZ = vcl::Place<TDBTree>(this, this, "DBTreeXZ", 8, 8, 314, 300);
    DBTreeXZ->SetReadOnly(true);
    DBTreeXZ->OnChange = [this](vcl::TObject*, vcl::TTreeNode*) {
        if (!quiet_) ShowSelected();
    };
    DBTreeXZ->OnDblClick = [this](vcl::TObject*) {
        vcl::TTreeNode* node = DBTreeXZ->Selected();
        // A double click on a node with children does not choose it; such a node can still be
        // chosen with Enter, the space bar or the OK button.
        if (node && !node->HasChildren()) OkClick();
    };
    DBTreeXZ->OnKeyDown = [this](vcl::TObject*, vcl::WORD& key, vcl::TShiftState) {
        if (key == vcl::VK_RETURN || key == vcl::VK_SPACE) OkClick();
    };

    const TTreePickerInput input = PlaceTreePickerInput(
        this, HasMnemonic(kind), [this] { ShowSelected(); },
        [this] {
            if (!quiet_) Search();
        },
        [this] { OkClick(); });
    RadioGroupInput = input.Modes;
    LabelInput = input.Label;
    EditInput = input.Edit;
    BitBtnOK = input.Ok;
    BitBtnCancel = input.Cancel;

    loaded_ = Load();
}

TFormTreeSelectDM::~TFormTreeSelectDM() {
    // The handler goes first, so that detaching the data source and closing the rows cannot call
    // ShowSelected on a form being destroyed.
    DBTreeXZ->OnChange = nullptr;
    DBTreeXZ->SetDataSource(nullptr);
    scope_.TreeSelect->Close();
}

// Builds the statement from the kind. For slDW with company 01 and no condition it is Select
// DWDM,DWMC,JYM From PUBKSZL where GSDM='01' order by DWDM; for slGS the where part falls away. On
// failure the dataset is closed, a message shown and false returned, which keeps the dialog from
// opening.
bool TFormTreeSelectDM::Load() {
    data::TClientDataSet& rows = *scope_.TreeSelect;
    rows.Close();
    DBTreeXZ->SetDataField(kind_.CodeField);
    DBTreeXZ->SetFieldCodeName(kind_.NameField);
    DBTreeXZ->SetFieldCodeRule(kind_.Rule == 'E' ? scope_.EmployeeTypeRule
                                                 : GLCodeRule(kind_.Rule));
    DBTreeXZ->SetRootName(kind_.Caption);
    const std::string code = kind_.CodeField;
    std::string sql = std::string("Select ") + kind_.CodeField + "," + kind_.NameField +
                      (HasMnemonic(kind_) ? std::string(",") + kind_.MnemonicField : "") +
                      " From " + kind_.Table;
    // The budget accounts are custom auxiliary kind 4 alone.
    const std::string company = "GSDM=" + base::QuotedStr(scope_.CompanyCode) +
                                (std::strcmp(kind_.Kind, "slYSKM") == 0 ? " and LBDM='4'" : "");
    // The payroll client's statements with a condition carry no order.
    const std::string order = condition_.empty() || !scope_.Payroll ? " order by " + code : "";
    // The parentheses keep an "or" inside the condition from reaching past the company filter.
    if (!condition_.empty())
        sql += " where (" + condition_ + ")" + (kind_.Company ? " and " + company : "") + order;
    else
        sql += (kind_.Company ? " where " + company : "") + order;
    try {
        OpenSelect(rows, sql);
    } catch (const std::exception&) {
        rows.Close();
        SysMessageBox("打开数据表出错，请重试。", 269, SysButtons({smOK}));
        return false;
    }
    source_.SetDataSet(&rows);
    // Attaching the rows and expanding the root may move the selection; quiet_ keeps that from
    // rewriting the search box.
    quiet_ = true;
    DBTreeXZ->SetDataSource(&source_);
    if (vcl::TTreeNode* root = DBTreeXZ->Items().GetFirstNode()) root->Expand(false);
    quiet_ = false;
    return true;
}

// Selects the node of the first row whose field begins with the text: 01 in code mode becomes like
// '01%'. No match clears the selection, while a match without a node leaves it as it was. quiet_
// is on meanwhile, or ShowSelected would replace what the user is typing.
void TFormTreeSelectDM::Search() {
    const std::string text = EditInput->Text();
    const int mode = RadioGroupInput->ItemIndex();
    const char* field = mode == 1   ? kind_.NameField
                        : mode == 2 ? kind_.MnemonicField
                                    : kind_.CodeField;
    data::TClientDataSet& rows = *scope_.Pub;
    quiet_ = true;
    try {
        OpenSelect(rows, std::string("select ") + kind_.CodeField + " from " + kind_.Table +
                             " where " + field + " like " + base::QuotedStr(text + "%"));
    } catch (const std::exception&) {
        rows.Close();
        quiet_ = false;
        SysMessageBox("打开数据表出错，请重试。", 269, SysButtons({smOK}));
        return;
    }
    if (rows.RecordCount() > 0) {
        rows.First();
        if (vcl::TTreeNode* node = DBTreeXZ->FindNode(FieldText(rows, kind_.CodeField)))
            DBTreeXZ->SetSelected(node);
    } else {
        DBTreeXZ->SetSelected(nullptr);
    }
    rows.Close();
    quiet_ = false;
}

void TFormTreeSelectDM::ShowSelected() {
    vcl::TTreeNode* node = DBTreeXZ->Selected();
    std::string text;
    if (node && node->Parent()) {
        const std::string code = TDBTree::NodeCode(node);
        const int mode = RadioGroupInput->ItemIndex();
        if (mode == 0) text = code;
        // For a text such as "0102 Sales" this gives "Sales". Without a blank, find returns npos
        // and npos + 1 wraps to 0, so the whole text is taken.
        if (mode == 1) text = node->Text().substr(node->Text().find(' ') + 1);
        if (mode == 2) {
            // The mnemonic is not part of the node, so the rows behind the tree are walked for the
            // code; if none matches, the box keeps its present text.
            text = EditInput->Text();
            data::TClientDataSet& rows = *scope_.TreeSelect;
            for (rows.First(); !rows.Eof(); rows.Next())
                if (FieldText(rows, kind_.CodeField) == code) {
                    text = FieldText(rows, kind_.MnemonicField);
                    break;
                }
        }
    }
    quiet_ = true;
    EditInput->SetText(text);
    quiet_ = false;
}

void TFormTreeSelectDM::OkClick() {
    vcl::TTreeNode* node = DBTreeXZ->Selected();
    // The root has no parent and stands for no code, so it is refused and the dialog stays open.
    if (!node || !node->Parent()) {
        vcl::Beep();
        return;
    }
    chosen_ = TDBTree::NodeCode(node);
    SetModalResult(vcl::mrOk);
}

std::string TFormTreeSelectDM::SelectFromCodeTree(const TPickerScope& scope,
                                                  const std::string& kind,
                                                  const std::string& condition,
                                                  const std::string& initialText) {
    const TTreeKind* found = FindKind(kind, scope.Payroll);
    if (!found) return {};
    TFormTreeSelectDM dialog(nullptr, scope, *found, condition);
    if (!dialog.Loaded()) return {};
    // Set after Load, when quiet_ is off again, so that a change of the edit can start a search on
    // the filled tree.
    dialog.EditInput->SetText(initialText);
    if (dialog.ShowModal() != vcl::mrOk) return {};
    return dialog.Chosen();
}

}  // namespace common
