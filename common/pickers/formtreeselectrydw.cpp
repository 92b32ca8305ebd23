/*
 * Lets the user pick an item, an employee or a business unit, from a tree of groups and returns
 * its code. SelectPersonOrUnit finds the kind and builds the dialog, whose constructor runs Load:
 * first the groups are hung under their parents, then the items under their groups, both by way of
 * the group's name. The finished tree holds plain nodes, so scope_.TreeSelect and scope_.Pub are
 * opened just for single statements and closed again. Search moves the selection from the typed
 * text and ShowSelected writes the box from the selection, with quiet_ keeping the two from
 * calling each other.
 */
#include "common/pickers/formtreeselectrydw.h"

#include "common/messagebox.h"
#include "common/pickers/treepickerinput.h"
#include "common/session/datamodulepubvexo.h"
#include "common/session/glcodes.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/place.h"

namespace common {

// A kind of the picker: its group table and its item table with their fields.
struct TPersonKind {
    const char* Kind;
    const char* Caption;
    const char* RootName;
    const char* GroupTable;
    const char* GroupCode;
    const char* GroupName;
    const char* ItemTable;
    const char* ItemCode;
    const char* ItemName;
    // The item table's column with the code of the item's group; Load matches it against GroupCode
    // through GroupName.
    const char* ItemGroup;
    const char* ItemMnemonic;
    char Rule;  // the groups' code rule, a kind letter of GLCodeRule
    // Text and number of the message shown when the group statement gives no rows; the dialog is
    // then not opened.
    const char* NoGroups;
    int NoGroupsNumber;
};

namespace {

constexpr TPersonKind Kinds[] = {
    {"slRY", "选择职员", "部门与职员", "PUBBMXX", "BMDM", "BMMC", "PubZYXX", "ZYDM", "ZYXM", "BMDM",
     "ZJM", '0', "没有部门信息!", 340},
    {"slDW", "选择单位", "地区与单位", "PUBDQZL", "DQDM", "DQMC", "PubKszl", "DWDM", "DWMC", "DQDM",
     "JYM", 'F', "没有地区信息!", 341},
};

// What a group's node carries as its data: the mark that tells it from a person or unit.
const char GroupMark = 0;

}  // namespace

// Compares the address, not the character behind it. The root and the items are added without this
// mark, so false can also mean the root, and callers that must exclude it test Parent as well.
bool TFormTreeSelectRYDW::IsGroup(const vcl::TTreeNode* node) {
    return node->Data() == &GroupMark;
}

TFormTreeSelectRYDW::TFormTreeSelectRYDW(vcl::TComponent* owner, const TPickerScope& scope,
                                         const TPersonKind& kind, std::string groupCondition,
                                         std::string itemCondition)
    : vcl::TForm(owner),
      scope_(scope),
      kind_(kind),
      groupCondition_(std::move(groupCondition)),
      itemCondition_(std::move(itemCondition)) {
    SetName("FormTreeSelectRYDW");
    SetCaption(kind.Caption);
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(330);
    SetClientHeight(430);

    TreeViewXZ = vcl::Place<vcl::TTreeView>(this, this, "TreeViewXZ", 8, 8, 314, 300);
    TreeViewXZ->SetReadOnly(true);
    TreeViewXZ->OnChange = [this](vcl::TObject*, vcl::TTreeNode*) {
        if (!quiet_) ShowSelected();
    };
    TreeViewXZ->OnDblClick = [this](vcl::TObject*) {
        vcl::TTreeNode* node = TreeViewXZ->Selected();
        // Groups without items are leaves too, so a double click on one gets as far as OkClick,
        // which refuses it.
        if (node && !node->HasChildren()) OkClick();
    };

    const TTreePickerInput input = PlaceTreePickerInput(
        this, true, [this] { ShowSelected(); },
        [this] {
            if (!quiet_) Search();
        },
        [this] { OkClick(); });
    RadioGroupInput = input.Modes;
    LabelInput = input.Label;
    EditInput = input.Edit;
    BitBtnOK = input.Ok;
    BitBtnCancel = input.Cancel;

    // Comes last because it fills the tree placed above and, on success, leaves quiet_ off for the
    // handlers.
    loaded_ = Load();
}

TFormTreeSelectRYDW::~TFormTreeSelectRYDW() {
    // Keeps a selection change raised while the tree is torn down from calling into a form already
    // partly destroyed.
    TreeViewXZ->OnChange = nullptr;
}

// Works on scope_.Pub, apart from the scope_.TreeSelect rows that Load reads. The name is set just
// when true is returned. A failed statement gives false like a missing group, after its message,
// so Load skips the group or item concerned.
bool TFormTreeSelectRYDW::GroupName(const std::string& code, std::string& name) {
    data::TClientDataSet& rows = *scope_.Pub;
    try {
        OpenSelect(rows, std::string("Select ") + kind_.GroupCode + "," + kind_.GroupName +
                             " from " + kind_.GroupTable +
                             " where GSDM=" + base::QuotedStr(scope_.CompanyCode) + " and " +
                             kind_.GroupCode + "=" + base::QuotedStr(code));
    } catch (const std::exception&) {
        rows.Close();
        SysMessageBox("打开数据表出错，请重试。", 269, SysButtons({smOK}));
        return false;
    }
    const bool found = rows.RecordCount() > 0;
    if (found) name = FieldText(rows, kind_.GroupName);
    rows.Close();
    return found;
}

// Walks the whole tree in display order and returns the first group with this text, so of two
// groups with the same name the earlier one is taken. Items and the root are passed over even if
// their text is equal.
vcl::TTreeNode* TFormTreeSelectRYDW::GroupNode(const std::string& name) const {
    for (vcl::TTreeNode* n = TreeViewXZ->Items().GetFirstNode(); n; n = n->GetNext())
        if (IsGroup(n) && n->Text() == name) return n;
    return nullptr;
}

bool TFormTreeSelectRYDW::Load() {
    vcl::TTreeNodes& nodes = TreeViewXZ->Items();
    quiet_ = true;
    nodes.Clear();
    vcl::TTreeNode* root = nodes.Add(nullptr, kind_.RootName);
    data::TClientDataSet& rows = *scope_.TreeSelect;
    const std::string company = base::QuotedStr(scope_.CompanyCode);
    // Opens a statement into the shared rows; on failure it closes them, shows the message and
    // gives false, on which Load gives up and the dialog is not shown.
    auto select = [&](const std::string& sql) {
        try {
            OpenSelect(rows, sql);
            return true;
        } catch (const std::exception&) {
            rows.Close();
            SysMessageBox("打开数据表出错，请重试。", 269, SysButtons({smOK}));
            return false;
        }
    };
    auto read = [&rows](const char* field) { return FieldText(rows, field); };
    if (!select(std::string("Select ") + kind_.GroupCode + "," + kind_.GroupName + " from " +
                kind_.GroupTable + " where GSDM=" + company +
                (groupCondition_.empty() ? "" : " and (" + groupCondition_ + ")")))
        return false;
    if (rows.RecordCount() == 0) {
        rows.Close();
        SysMessageBox(kind_.NoGroups, kind_.NoGroupsNumber, SysButtons({smOK}));
        return false;
    }
    struct TGroup {
        std::string Code, Name;
    };
    // The groups are copied out because the same dataset is opened again for the items further
    // down.
    std::vector<TGroup> groups;
    for (rows.First(); !rows.Eof(); rows.Next())
        groups.push_back({read(kind_.GroupCode), read(kind_.GroupName)});
    for (const TGroup& group : groups) {
        vcl::TTreeNode* parent = nullptr;
        // A code as long as the rule's first level goes directly under the root, and so does an
        // empty one. If that level has 2 digits, 01 lands under the root, while 0102 needs the
        // node of its parent code. That node must already be in the tree, since GroupNode sees
        // just the groups added so far.
        if (group.Code.empty() ||
            static_cast<int>(group.Code.size()) == GLCodeLevelLength(kind_.Rule, 1)) {
            parent = root;
        } else {
            std::string parentName;
            if (GroupName(GLParentCode(kind_.Rule, group.Code), parentName))
                parent = GroupNode(parentName);
        }
        if (!parent) continue;  // a group whose parent is missing is left out
        nodes.AddChildObject(parent, group.Name, const_cast<char*>(&GroupMark));
        parent->SetImageIndex(1);
    }
    if (!select(std::string("Select ") + kind_.ItemCode + "," + kind_.ItemName + "," +
                kind_.ItemGroup + " from " + kind_.ItemTable + " where GSDM=" + company +
                (itemCondition_.empty() ? "" : " and (" + itemCondition_ + ")")))
        return false;
    struct TItem {
        std::string Code, Name, Group;
    };
    std::vector<TItem> items;
    for (rows.First(); !rows.Eof(); rows.Next())
        items.push_back({read(kind_.ItemCode), read(kind_.ItemName), read(kind_.ItemGroup)});
    rows.Close();
    for (const TItem& item : items) {
        std::string groupName;
        // From code to name, then from name to node. GroupName does not apply groupCondition_, so
        // an item whose group was filtered out normally fails at GroupNode and is left out.
        if (!GroupName(item.Group, groupName)) continue;
        vcl::TTreeNode* group = GroupNode(groupName);
        if (!group) continue;
        // Code, blank, name: Search rebuilds this exact text to find the node, and ShowSelected
        // and OkClick cut the code off at the first blank, so the format must change in all of
        // them together.
        nodes.AddChild(group, item.Code + " " + item.Name);
        group->SetImageIndex(1);
    }
    root->Expand(false);
    quiet_ = false;
    return true;
}

// Takes the first item of the company whose field begins with the text and looks for its node by
// the full node text. If there is no row, or the item is not in the tree, found stays null and the
// selection is cleared.
void TFormTreeSelectRYDW::Search() {
    const std::string text = EditInput->Text();
    const int mode = RadioGroupInput->ItemIndex();
    const char* field = mode == 1   ? kind_.ItemName
                        : mode == 2 ? kind_.ItemMnemonic
                                    : kind_.ItemCode;
    data::TClientDataSet& rows = *scope_.Pub;
    quiet_ = true;
    try {
        OpenSelect(rows, std::string("Select ") + kind_.ItemCode + "," + kind_.ItemName + " from " +
                             kind_.ItemTable +
                             " where GSDM=" + base::QuotedStr(scope_.CompanyCode) + " and " +
                             field + " like " + base::QuotedStr(text + "%"));
    } catch (const std::exception&) {
        rows.Close();
        quiet_ = false;
        SysMessageBox("打开数据表出错，请重试。", 269, SysButtons({smOK}));
        return;
    }
    vcl::TTreeNode* found = nullptr;
    if (rows.RecordCount() > 0) {
        rows.First();
        const std::string wanted =
            FieldText(rows, kind_.ItemCode) + " " + FieldText(rows, kind_.ItemName);
        for (vcl::TTreeNode* n = TreeViewXZ->Items().GetFirstNode(); n && !found; n = n->GetNext())
            if (!IsGroup(n) && n->Text() == wanted) found = n;
    }
    TreeViewXZ->SetSelected(found);
    rows.Close();
    quiet_ = false;
}

// Fills the box according to the input mode: for the item "0102 North Plant", mode 0 gives 0102
// and mode 1 gives North Plant. No selection or the root empties the box. A group name without a
// blank appears whole in mode 0 and leaves the box empty in mode 1.
void TFormTreeSelectRYDW::ShowSelected() {
    vcl::TTreeNode* node = TreeViewXZ->Selected();
    std::string text;
    if (node && node->Parent()) {
        const std::string& nodeText = node->Text();
        const auto blank = nodeText.find(' ');
        const int mode = RadioGroupInput->ItemIndex();
        if (mode == 0) text = nodeText.substr(0, blank);
        if (mode == 1 && blank != std::string::npos) text = nodeText.substr(blank + 1);
        // The mnemonic is not in the node's text, so it is read by the item's code. The alias ZJM
        // lets both kinds be read by one field name, though slDW keeps it in JYM. If the statement
        // fails, the box is emptied without a message.
        if (mode == 2 && !IsGroup(node)) {
            data::TClientDataSet& rows = *scope_.TreeSelect;
            try {
                OpenSelect(rows, std::string("Select ZJM=") + kind_.ItemMnemonic + " from " +
                                     kind_.ItemTable +
                                     " where GSDM=" + base::QuotedStr(scope_.CompanyCode) +
                                     " and " + kind_.ItemCode + "=" +
                                     base::QuotedStr(nodeText.substr(0, blank)));
                if (rows.RecordCount() > 0) text = FieldText(rows, "ZJM");
            } catch (const std::exception&) {
            }
            rows.Close();
        }
    }
    // Without quiet_ the new text would count as typing and start Search, which could move the
    // selection just shown.
    quiet_ = true;
    EditInput->SetText(text);
    quiet_ = false;
}

void TFormTreeSelectRYDW::OkClick() {
    vcl::TTreeNode* node = TreeViewXZ->Selected();
    // Just an item can be chosen: the root is caught by its missing parent, a group by its mark.
    if (!node || !node->Parent() || IsGroup(node)) {
        vcl::Beep();
        return;
    }
    chosen_ = node->Text().substr(0, node->Text().find(' '));
    SetModalResult(vcl::mrOk);
}

std::string TFormTreeSelectRYDW::SelectPersonOrUnit(const TPickerScope& scope,
                                                    const std::string& kind,
                                                    const std::string& groupCondition,
                                                    const std::string& itemCondition,
                                                    const std::string& initialText) {
    // An unknown kind falls out of the loop and gives an empty string, the same result as a failed
    // load or a cancelled dialog.
    for (const TPersonKind& k : Kinds) {
        if (kind != k.Kind) continue;
        TFormTreeSelectRYDW dialog(nullptr, scope, k, groupCondition, itemCondition);
        if (!dialog.Loaded()) return {};
        dialog.EditInput->SetText(initialText);
        if (dialog.ShowModal() != vcl::mrOk) return {};
        return dialog.Chosen();
    }
    return {};
}

}  // namespace common
