/*
 * Sets one wage item to one value in the editor rows that meet a chain of conditions. The
 * constructor loads code and name lists from the database, and the change handlers use them to
 * decide whether a condition's value is picked or typed. On OK the rows of controls become a list
 * of TReplaceCondition, ReplacementFilter turns that into a filter, and ReplaceWageValues applies
 * it to the editor's own dataset. The code list and the name list of a kind are filled row by row
 * together, so equal indexes belong together.
 */
#include "paydesk/wageforms/formgzxmth.h"

#include "paydesk/session/datamoduleclient.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "paydesk/wageforms/formgzbj.h"
#include "paydesk/wages/replacement.h"
#include "platform/base/strutils.h"
#include "platform/data/fields.h"
#include "platform/vcl/place.h"

namespace paydesk {

namespace {

using base::Trimmed;

// Matches the name exactly, case included, and returns nullptr when nothing fits, as with a combo
// box where nothing is chosen. The pointer leads into the vector passed in, so it holds only while
// that vector lives unchanged.
const wages::TWageItem* FindItem(const std::vector<wages::TWageItem>& items,
                                 const std::string& name) {
    for (const wages::TWageItem& item : items)
        if (item.name == name) return &item;
    return nullptr;
}

// Reads two columns of a select into lists.
void ReadPairs(const std::string& sql, std::vector<std::string>& first,
               std::vector<std::string>& second, std::vector<std::string>* third = nullptr) {
    // The select runs in the public dataset that other code uses too, so the values are copied out
    // and the dataset is closed before returning.
    data::TClientDataSet& rows =
        TDataModuleClient::Select(TDataModuleClient::Instance().ClientDataSetSelectPUB, sql);
    for (rows.First(); !rows.Eof(); rows.Next()) {
        // Columns are taken by position, so the order in the select's column list decides which
        // list a value lands in.
        first.push_back(Trimmed(rows.Fields()[0]->AsString()));
        second.push_back(Trimmed(rows.Fields()[1]->AsString()));
        // The third column is read only on request; the selects for types and departments return
        // two columns and have no Fields()[2].
        if (third) third->push_back(Trimmed(rows.Fields()[2]->AsString()));
    }
    rows.Close();
}

}  // namespace

TFormGZXMTH::TFormGZXMTH(vcl::TComponent* owner, TFormGZBJ& editor)
    : vcl::TForm(owner), editor_(editor) {
    SetName("FormGZXMTH");
    SetCaption("替换工资项目");
    SetBorderStyle(vcl::bsDialog);
    SetBounds(0, 0, 560, 300);
    const TPaySession& s = Session();
    const std::string company = base::QuotedStr(s.gvGSDM);
    // Employees are limited to the session's gsdm and lbdm, while types and departments are
    // limited to gsdm alone.
    ReadPairs("select zydm, zyxm, grzh from GZ_Zyxx where gsdm = " + company +
                  " and lbdm = " + base::QuotedStr(s.gvLBDM) + " order by zydm",
              employeeCodes_, employeeNames_, &accounts_);
    ReadPairs("select lxdm, lxmc from GZ_Zylx where gsdm = " + company + " order by lxdm",
              typeCodeList_, typeNames_);
    ReadPairs("select bmdm, bmmc from PubBMXX where gsdm = " + company + " order by bmdm",
              departmentCodeList_, departmentNames_);
    // emplace keeps the first entry for a key and the lists arrive ordered by code, so where two
    // departments share a name, the name stands for the lower code.
    for (std::size_t i = 0; i < departmentNames_.size(); ++i)
        departmentCodes_.emplace(departmentNames_[i], departmentCodeList_[i]);
    for (std::size_t i = 0; i < typeNames_.size(); ++i)
        typeCodes_.emplace(typeNames_[i], typeCodeList_[i]);
    // The keys must stay identical to the texts offered for jsff in ConditionItemChanged, because
    // RowCondition looks up the picked text here.
    methodCodes_ = {{"不计个人所得税", "0"}, {"计算个人所得税", "1"}, {"涉外人员个人所得税", "2"}};

    vcl::Place<vcl::TLabel>(this, this, "LabelTH", 12, 14, 70, 18, "替换项目");
    ComboBoxTH = vcl::Place<vcl::TComboBox>(this, this, "ComboBoxTH", 84, 10, 160, 22);
    ComboBoxTH->SetStyle(vcl::csDropDownList);
    for (const std::string& name : editor_.ReplaceableItems()) ComboBoxTH->Items().Add(name);
    ComboBoxTH->OnChange = [this](vcl::TObject*) { TargetChanged(); };
    vcl::Place<vcl::TLabel>(this, this, "LabelTHZ", 260, 14, 60, 18, "替换为");
    WEditTHZ = vcl::Place<vcl::TEdit>(this, this, "WEditTHZ", 320, 10, 160, 22);
    // ComboBoxXM[0] and ButtonOK are created further down. The handler reads those members when
    // the text changes, so giving the box a text before they exist would go through null pointers.
    // Emptying the box disables both again.
    WEditTHZ->OnChange = [this](vcl::TObject*) {
        const bool any = !WEditTHZ->Text().empty();
        ComboBoxXM[0]->SetEnabled(any);
        ButtonOK->SetEnabled(any);
    };
    for (int row = 0; row < Rows; ++row) {
        const int y = 52 + row * 44;
        const std::string n = std::to_string(row + 1);
        ComboBoxXM[row] = vcl::Place<vcl::TComboBox>(this, this, ("ComboBoxXM" + n).c_str(), 12, y, 140, 22);
        ComboBoxXM[row]->SetStyle(vcl::csDropDownList);
        for (const std::string& name : editor_.AllItemNames()) ComboBoxXM[row]->Items().Add(name);
        ComboBoxXM[row]->SetEnabled(false);
        // row is captured by value, since the loop variable is gone by the time the handler runs.
        ComboBoxXM[row]->OnChange = [this, row](vcl::TObject*) { ConditionItemChanged(row); };
        ComboBoxTJ[row] = vcl::Place<vcl::TComboBox>(this, this, ("ComboBoxTJ" + n).c_str(), 160, y, 60, 22);
        ComboBoxTJ[row]->SetStyle(vcl::csDropDownList);
        for (const char* relation : {"=", "<>", ">", "<", ">=", "<="})
            ComboBoxTJ[row]->Items().Add(relation);
        ComboBoxTJ[row]->SetEnabled(false);
        WEditXMZ[row] = vcl::Place<vcl::TEdit>(this, this, ("WEditXMZ" + n).c_str(), 228, y, 170, 22);
        WEditXMZ[row]->SetEnabled(false);
        // Lies on the same rectangle as WEditXMZ. One of the two is visible at a time, and
        // ConditionItemChanged swaps them.
        ComboBox_XMZ[row] =
            vcl::Place<vcl::TComboBox>(this, this, ("ComboBox_XMZ" + n).c_str(), 228, y, 170, 22);
        ComboBox_XMZ[row]->SetStyle(vcl::csDropDownList);
        ComboBox_XMZ[row]->SetVisible(false);
        // The last row has no link to a following one, which is why ComboBoxBTJ has Rows - 1
        // entries. With four rows the handler's row + 1 reaches at most 3.
        if (row < Rows - 1) {
            ComboBoxBTJ[row] =
                vcl::Place<vcl::TComboBox>(this, this, ("ComboBoxBTJ" + n).c_str(), 406, y, 80, 22);
            ComboBoxBTJ[row]->SetStyle(vcl::csDropDownList);
            ComboBoxBTJ[row]->Items().Add("或者");
            ComboBoxBTJ[row]->Items().Add("并且");
            ComboBoxBTJ[row]->SetEnabled(false);
            ComboBoxBTJ[row]->OnChange = [this, row](vcl::TObject*) {
                ComboBoxXM[row + 1]->SetEnabled(!ComboBoxBTJ[row]->Text().empty());
            };
        }
    }
    ButtonOK = vcl::Place<vcl::TButton>(this, this, "ButtonOK", 360, 236, 80, 26, "确定");
    ButtonOK->SetEnabled(false);
    ButtonOK->OnClick = [this](vcl::TObject*) { ButtonOKClick(); };
    ButtonCancel = vcl::Place<vcl::TButton>(this, this, "ButtonCancel", 450, 236, 80, 26, "取消");
    ButtonCancel->SetModalResult(vcl::mrCancel);
    SetPosition(vcl::poScreenCenter);
}

// A value typed for the previous target is dropped, because the new item may have another type and
// a shorter limit: 6 characters for type "D", 14 otherwise.
void TFormGZXMTH::TargetChanged() {
    const wages::TWageItem* item = FindItem(editor_.Items(), ComboBoxTH->Text());
    WEditTHZ->SetText("");
    WEditTHZ->SetMaxLength(item && item->fieldType == "D" ? 6 : 14);
}

// Resets the row's value and chooses its input control. Items of type "C" whose column has a known
// list get the drop-down; the others, and a row without an item, get the edit box, which stays
// disabled while no item is chosen.
void TFormGZXMTH::ConditionItemChanged(int row) {
    const wages::TWageItem* item = FindItem(editor_.Items(), ComboBoxXM[row]->Text());
    ComboBoxTJ[row]->SetEnabled(item != nullptr);
    if (row == 0) ComboBoxBTJ[0]->SetEnabled(item != nullptr);
    WEditXMZ[row]->SetText("");
    ComboBox_XMZ[row]->Clear();
    const std::vector<std::string>* list = nullptr;
    if (item && item->fieldType == "C") {
        const std::string column = base::LowerCase(item->fieldName);
        // Static because list still points to it after this block has ended.
        static const std::vector<std::string> methods = {"不计个人所得税", "计算个人所得税",
                                                         "涉外人员个人所得税"};
        if (column == "bmdm") list = &departmentCodeList_;
        if (column == "bmmc") list = &departmentNames_;
        if (column == "zydm") list = &employeeCodes_;
        if (column == "zyxm") list = &employeeNames_;
        if (column == "lxdm") list = &typeCodeList_;
        if (column == "lxmc") list = &typeNames_;
        if (column == "jsff") list = &methods;
        if (column == "grzh") list = &accounts_;
    }
    if (list)
        for (const std::string& entry : *list) ComboBox_XMZ[row]->Items().Add(entry);
    // This visibility is more than display: RowCondition reads it to decide which of the two
    // controls holds the value.
    ComboBox_XMZ[row]->SetVisible(list != nullptr);
    ComboBox_XMZ[row]->SetEnabled(list != nullptr);
    WEditXMZ[row]->SetVisible(list == nullptr);
    WEditXMZ[row]->SetEnabled(item != nullptr && list == nullptr);
    WEditXMZ[row]->SetMaxLength(item && item->fieldType == "D" ? 6 : 14);
}

// Returns false when the item, the relation or the value is missing; column and type are then left
// as they were passed in.
bool TFormGZXMTH::RowCondition(int row, std::string& column, std::string& type,
                               std::string& value) const {
    const wages::TWageItem* item = FindItem(editor_.Items(), ComboBoxXM[row]->Text());
    if (!item || ComboBoxTJ[row]->Text().empty()) return false;
    const bool picked = ComboBox_XMZ[row]->Visible();
    value = picked ? ComboBox_XMZ[row]->Text() : WEditXMZ[row]->Text();
    if (value.empty()) return false;
    column = item->fieldName;
    type = item->fieldType;
    const std::string lower = base::LowerCase(column);
    // Swaps a picked name for its code and the name column for the code column. If department X
    // has code "03", a condition bmmc = X becomes bmdm = 03. A name not in the map keeps its text.
    auto code = [&](const std::map<std::string, std::string>& codes, const char* codeColumn) {
        auto found = codes.find(value);
        value = found == codes.end() ? value : found->second;
        column = codeColumn;
    };
    if (picked && lower == "bmmc") code(departmentCodes_, "bmdm");
    if (picked && lower == "lxmc") code(typeCodes_, "lxdm");
    // jsff holds the code itself, so the column stays and only the value changes, for example
    // "计算个人所得税" to "1".
    if (picked && lower == "jsff") {
        auto found = methodCodes_.find(value);
        if (found != methodCodes_.end()) value = found->second;
    }
    return true;
}

void TFormGZXMTH::ButtonOKClick() {
    const wages::TWageItem* target = FindItem(editor_.Items(), ComboBoxTH->Text());
    if (!target) return;
    std::vector<wages::TReplaceCondition> conditions;
    for (int row = 0; row < Rows; ++row) {
        wages::TReplaceCondition c;
        // c is new on each pass, so a row that RowCondition turns down reaches ReplacementFilter
        // with an empty column and type.
        RowCondition(row, c.column, c.type, c.value);
        c.relation = ComboBoxTJ[row]->Text();
        if (row < Rows - 1) c.link = ComboBoxBTJ[row]->Text();
        conditions.push_back(c);
        // The first row without a link ends the chain. With "并且" in row 0 and nothing in row 1,
        // two conditions are collected and later rows are ignored.
        if (c.link.empty()) break;
    }
    std::string error;
    const std::string filter = wages::ReplacementFilter(conditions, error);
    if (!error.empty()) {
        ShowMessageBox(error, pmWarning);
        return;
    }
    // Only a negative result counts as failure and keeps the dialog open with the message; zero
    // closes it with mrOk like a positive result.
    if (wages::ReplaceWageValues(editor_.ClientDataSetGZBJ, target->fieldName, target->fieldType,
                                 WEditTHZ->Text(), filter, error) < 0) {
        ShowMessageBox(error, pmError);
        return;
    }
    SetModalResult(vcl::mrOk);
}

}  // namespace paydesk
