/*
 * Asks for a code or a name and searches for it on behalf of a TFinder. Showing the form loads the
 * recent texts; typing in a box or clicking a radio button goes through SelectMode, which keeps
 * the mode, the radio buttons and the Find button in step. Find stores the texts and the prefix
 * setting in the finder, then searches its data set or asks OnStartFind. A hit closes the form, a
 * miss shows a message and leaves it open.
 */
#include "common/controls/formfind.h"

#include <vector>

#include "platform/base/strutils.h"
#include "platform/vcl/place.h"

namespace common {

namespace {

// The entries of a recent list, at most `limit`, up to a blank rest.
std::vector<std::string> RecentEntries(const std::string& list, int limit) {
    // Cuts the list at its line feeds, the reverse of what Remember joins. "A1\nB2\n" gives "A1"
    // and "B2": after the second feed nothing is left and the loop ends.
    std::vector<std::string> entries;
    std::size_t start = 0;
    while (static_cast<int>(entries.size()) < limit && start < list.size()) {
        // The whole rest is tested, not the next line, so an empty line with text after it still
        // becomes an entry.
        if (base::Trim(std::string_view(list).substr(start)).empty()) break;
        std::size_t feed = list.find('\n', start);
        entries.push_back(list.substr(start, feed == std::string::npos ? feed : feed - start));
        if (feed == std::string::npos) break;
        start = feed + 1;
    }
    return entries;
}

// Puts a new text first among the box's items; the first `limit` items joined by line feeds.
std::string Remember(vcl::TComboBox& box, int limit) {
    std::string text = box.Text();
    vcl::TStrings& items = box.Items();
    bool known = false;
    // A text already among the items keeps its place; it is not moved to the front.
    for (int i = 0; i < items.Count() && !known; ++i) known = items[i] == text;
    if (!known) {
        items.Insert(0, text);
        box.SetText(text);
    }
    std::string list;
    // The feed goes before each item but the first, so there is none at the end: items "B" and "A"
    // give "B\nA".
    for (int i = 0; i < items.Count() && i < limit; ++i) list += (i ? "\n" : "") + items[i];
    return list;
}

}  // namespace

TFormFind::TFormFind(vcl::TComponent* owner, TFinder& finder) : vcl::TForm(owner), finder_(finder) {
    SetName("FormFind");
    SetCaption("查找");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(352);
    SetClientHeight(156);

    // Its caption is the finder's, set by TFinder::Execute after construction.
    GroupBoxCZXX = new vcl::TGroupBox(this);
    GroupBoxCZXX->SetName("GroupBoxCZXX");
    GroupBoxCZXX->SetParent(this);
    GroupBoxCZXX->SetBounds(8, 6, 248, 142);

    RadioButtonDM = new vcl::TRadioButton(this);
    RadioButtonDM->SetName("RadioButtonDM");
    RadioButtonDM->SetParent(GroupBoxCZXX);
    RadioButtonDM->SetCaption("代码");
    RadioButtonDM->SetBounds(12, 24, 52, 20);
    ComboBoxDM = new vcl::TComboBox(this);
    ComboBoxDM->SetName("ComboBoxDM");
    ComboBoxDM->SetParent(GroupBoxCZXX);
    ComboBoxDM->SetBounds(68, 22, 166, 22);

    RadioButtonMC = new vcl::TRadioButton(this);
    RadioButtonMC->SetName("RadioButtonMC");
    RadioButtonMC->SetParent(GroupBoxCZXX);
    RadioButtonMC->SetCaption("名称");
    RadioButtonMC->SetBounds(12, 56, 52, 20);
    ComboBoxMC = new vcl::TComboBox(this);
    ComboBoxMC->SetName("ComboBoxMC");
    ComboBoxMC->SetParent(GroupBoxCZXX);
    ComboBoxMC->SetBounds(68, 54, 166, 22);

    CheckBoxMHCZ = new vcl::TCheckBox(this);
    CheckBoxMHCZ->SetName("CheckBoxMHCZ");
    CheckBoxMHCZ->SetParent(GroupBoxCZXX);
    CheckBoxMHCZ->SetCaption("以首字串模糊查找(&A)");
    CheckBoxMHCZ->SetBounds(12, 86, 200, 20);

    PanelResult = new vcl::TPanel(this);
    PanelResult->SetName("PanelResult");
    PanelResult->SetParent(GroupBoxCZXX);
    PanelResult->SetBevelOuter(vcl::bvNone);
    PanelResult->SetCaption("");
    PanelResult->SetBounds(12, 112, 222, 22);
    LabelResult = new vcl::TLabel(this);
    LabelResult->SetName("LabelResult");
    LabelResult->SetParent(PanelResult);
    LabelResult->SetCaption("没有找到指定的行。");
    LabelResult->Font().SetColor(vcl::clRed);
    LabelResult->SetBounds(0, 3, 200, 16);
    // Stays hidden until a search fails; a change of text or a new search hides it again.
    PanelResult->Hide();

    // The three buttons share one column, 34 apart: 26 high with a gap of 8.
    auto button = [this](vcl::TBitBtn*& b, const char* name, const char* caption, int top) {
        b = vcl::NewButton<vcl::TBitBtn>(this, this, name, caption, 266, top, 78, 26);
    };
    button(BitBtnFind, "BitBtnFind", "查找(&F)", 12);
    button(BitBtnCancel, "BitBtnCancel", "取消(&C)", 46);
    button(BitBtnHelp, "BitBtnHelp", "帮助(&H)", 80);
    BitBtnFind->SetDefault(true);
    BitBtnCancel->SetCancel(true);
    // Cancel closes the form by its modal result. Find gets none here, because a failed search
    // must leave the form open; its click handler sets one on success.
    BitBtnCancel->SetModalResult(vcl::mrCancel);

    LggExchanger1 = new TLggExchanger(this);
    LggExchanger1->SetName("LggExchanger1");

    OnShow = [this](vcl::TObject* s) { FormShow(s); };
    // Both boxes share one handler, which tells them apart by the sender.
    ComboBoxDM->OnChange = [this](vcl::TObject* s) { ComboBoxDMChange(s); };
    ComboBoxMC->OnChange = [this](vcl::TObject* s) { ComboBoxDMChange(s); };
    RadioButtonDM->OnClick = [this](vcl::TObject*) { SelectMode(true); };
    RadioButtonMC->OnClick = [this](vcl::TObject*) { SelectMode(false); };
    BitBtnFind->OnClick = [this](vcl::TObject* s) { BitBtnFindClick(s); };
    BitBtnHelp->OnClick = [this](vcl::TObject* s) { BitBtnHelpClick(s); };
    // Comes last, when the controls and handlers are in place.
    DoCreate();
}

void TFormFind::FormShow(vcl::TObject*) {
    ComboBoxDM->Items().Assign(RecentEntries(finder_.CodeList(), TFinder::RecentOffered));
    ComboBoxMC->Items().Assign(RecentEntries(finder_.NameList(), TFinder::RecentOffered));
    // Passing the code box makes the dialog start in code mode, with Find disabled while that box
    // is blank.
    ComboBoxDMChange(ComboBoxDM);
}

void TFormFind::SelectMode(bool code) {
    codeMode_ = code;
    // Checking a radio button fires its OnClick, which comes back here.
    if (!selecting_) {
        // The nested call finds the flag set and skips the check, so it goes one level deep at
        // most and ends with the same mode.
        selecting_ = true;
        (code ? RadioButtonDM : RadioButtonMC)->SetChecked(true);
        selecting_ = false;
    }
    vcl::TComboBox* box = code ? ComboBoxDM : ComboBoxMC;
    // Just the chosen mode's box counts, and blanks alone are no text to search for.
    BitBtnFind->SetEnabled(!base::Trim(box->Text()).empty());
}

void TFormFind::ComboBoxDMChange(vcl::TObject* sender) {
    PanelResult->Hide();
    // Typing in a box selects its mode; any sender other than the name box means code.
    SelectMode(sender != ComboBoxMC);
}

// A code or name read from a char(n) column comes padded with blanks; like the server, the
// search lets trailing blanks never count.
bool TFormFind::Locate(const std::string& field, const std::string& value) {
    // The two modes exclude each other: a prefix search passes loPartialKey without
    // loCaseInsensitive, a full one the reverse.
    const data::TLocateOptions options =
        (finder_.PrefixSearch() ? data::loPartialKey : data::loCaseInsensitive) |
        data::loIgnoreTrailingBlanks;
    // Needs a data set; the caller tests for one first.
    return finder_.DataSet()->Locate(field, data::Variant(value), options);
}

void TFormFind::BitBtnFindClick(vcl::TObject*) {
    // Stored before the search, because Locate reads the setting from the finder and not from the
    // check box.
    finder_.SetPrefixSearch(CheckBoxMHCZ->Checked());
    PanelResult->Hide();
    std::string field = codeMode_ ? finder_.CodeFldName() : finder_.NameFldName();
    std::string value = codeMode_ ? ComboBoxDM->Text() : ComboBoxMC->Text();
    // Both lists are saved before searching, so a text that finds nothing is remembered too.
    finder_.SetCodeList(Remember(*ComboBoxDM, TFinder::RecentKept));
    finder_.SetNameList(Remember(*ComboBoxMC, TFinder::RecentKept));
    // The data set takes precedence: OnStartFind is not called while there is one, and with
    // neither the click just saves the texts.
    if (finder_.DataSet()) {
        if (Locate(field, value)) {
            // The sender is this form, still open at that point, not the finder.
            if (finder_.OnFound) finder_.OnFound(this);
            // A hit ends with the same code as Cancel, so a caller learns of it from the event and
            // not from Execute's result.
            SetModalResult(vcl::mrCancel);
        } else {
            PanelResult->Show();
        }
    } else if (finder_.OnStartFind) {
        // A handler that leaves this alone counts as not having found the row.
        bool found = false;
        finder_.OnStartFind(this, field, value, found);
        if (found)
            SetModalResult(vcl::mrCancel);
        else
            PanelResult->Show();
    }
}

void TFormFind::BitBtnHelpClick(vcl::TObject*) {
    const std::string& topic = finder_.HelpContext();
    // A blank topic falls back to the dialog's own; any other is passed on untrimmed.
    vcl::Application->HelpJump(base::Trim(topic).empty() ? std::string("ZW_CZ") : topic);
}

}  // namespace common
