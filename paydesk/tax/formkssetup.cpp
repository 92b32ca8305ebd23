/*
 * Lets the user choose the runs that income tax is withheld for and the wage item that is taxed.
 * FormShow loads the candidates and item names, the arrow buttons move candidates between the two
 * lists, and the OK button stores a changed item and writes the right-hand list into the caller's
 * vector. That vector is held by reference, so it must outlive the form, and it stays untouched
 * unless OK is pressed. The wage editor's entry point converts its run numbers to text and back
 * around the dialog.
 */
#include "paydesk/tax/formkssetup.h"

#include <cstdlib>

#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "paydesk/wageforms/formgzbj.h"
#include "platform/base/exceptions.h"
#include "platform/vcl/application.h"
#include "platform/vcl/place.h"

namespace paydesk {

TFormKSsetup::TFormKSsetup(vcl::TComponent* owner, std::string caller, std::vector<std::string>& runs)
    : vcl::TForm(owner), caller_(std::move(caller)), runs_(runs) {
    SetName("FormKSsetup");
    SetCaption("选择本次代扣所得税范围");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetBounds(0, 0, 520, 356);
    vcl::Place<vcl::TLabel>(this, this, "Label1", 12, 16, 90, 18, "扣税工资项目：");
    ComboBoxGZX = vcl::Place<vcl::TComboBox>(this, this, "ComboBoxGZX", 104, 12, 180, 24);
    Label_KS = vcl::Place<vcl::TLabel>(this, this, "Label_KS", 320, 16, 180, 18, "允许代扣税：");
    Panel_S = vcl::Place<vcl::TPanel>(this, this, "Panel_S", 12, 48, 496, 250);
    Panel_S->SetCaption("");
    vcl::Place<vcl::TLabel>(this, Panel_S, "Label2", 8, 8, 200, 18, "不需要代扣税的工资发放：");
    vcl::Place<vcl::TLabel>(this, Panel_S, "Label3", 286, 8, 200, 18, "需要代扣税的工资发放：");
    ListBox_All = vcl::Place<vcl::TListBox>(this, Panel_S, "ListBox_All", 8, 30, 200, 210);
    ListBox_Sel = vcl::Place<vcl::TListBox>(this, Panel_S, "ListBox_Sel", 286, 30, 200, 210);
    for (vcl::TListBox* box : {ListBox_All, ListBox_Sel}) box->SetMultiSelect(true);
    // Builds one arrow button of the column between the lists; only the name, caption, top and
    // click action differ.
    const auto arrow = [this](const char* name, const char* caption, int top,
                              std::function<void()> click) {
        auto* b = vcl::Place<vcl::TSpeedButton>(this, Panel_S, name, 226, top, 42, 28, caption);
        b->OnClick = [click](vcl::TObject*) { click(); };
        return b;
    };
    SpeedButton_tosel = arrow("SpeedButton_tosel", ">", 60, [this] { MoveItems(*ListBox_All, *ListBox_Sel, false); });
    SpeedButton_toAll = arrow("SpeedButton_toAll", "<", 100, [this] { MoveItems(*ListBox_Sel, *ListBox_All, false); });
    SpeedButton_AlltoSel = arrow("SpeedButton_AlltoSel", ">>", 140, [this] { MoveItems(*ListBox_All, *ListBox_Sel, true); });
    SpeedButton_AlltoAll = arrow("SpeedButton_AlltoAll", "<<", 180, [this] { MoveItems(*ListBox_Sel, *ListBox_All, true); });
    Button_OK = vcl::NewButton(this, this, "Button_OK", "确定", 320, 310, 84, 28, [this] { Button_OKClick(); });
    Button_Exit = vcl::NewButton(this, this, "Button_Exit", "退出", 420, 310, 84, 28,
                                 [this] { SetModalResult(vcl::mrCancel); });
    // Makes Esc act as this button, so leaving that way also ends with mrCancel.
    Button_Exit->SetCancel(true);
    OnShow = [this](vcl::TObject*) { FormShow(); };
    DoCreate();
}

void TFormKSsetup::FormShow() {
    ListBox_All->Items().Clear();
    ListBox_Sel->Items().Clear();
    const tax::TTaxSession values = tax::TTaxLink::SessionValues();
    // Both lists are declared outside the try, so after a failed query the message is shown and
    // the form still opens with whatever was loaded before the failure.
    std::vector<std::string> candidates;
    std::vector<std::string> names;
    try {
        candidates = tax::TaxScopeCandidates(link_.Database(), values, Session().gvJZCS);
        names = tax::NumericItemNames(link_.Database(), values, previousItem_);
    } catch (const base::Exception& e) {
        ShowMessageBox(e.Message(), pmInformation);
    }
    ComboBoxGZX->Items().Clear();
    for (const std::string& name : names) ComboBoxGZX->Items().Add(name);
    // previousItem_ gets its value from NumericItemNames. If it is not among the names, IndexOf
    // gives -1 and the box starts with no selection.
    ComboBoxGZX->SetItemIndex(ComboBoxGZX->Items().IndexOf(previousItem_));
    if (Session().gvKSBZ) {
        Label_KS->SetCaption("允许代扣税：是");
        Panel_S->SetEnabled(true);
        // The candidates start on the right, meaning taxed; what the caller's vector held before
        // is not consulted.
        for (const std::string& c : candidates) ListBox_Sel->Items().Add(c);
    } else {
        ShowMessageBox("请注意，账套参数中未设置代扣个人所得税。", pmInformation);
        Label_KS->SetCaption("允许代扣税：否");
        Panel_S->SetEnabled(false);
        // With OK disabled the caller's runs cannot be replaced while withholding is switched off
        // for the account set.
        Button_OK->SetEnabled(false);
    }
}

void TFormKSsetup::MoveItems(vcl::TListBox& from, vcl::TListBox& to, bool all) {
    // The indexes are collected before anything moves, because adding and deleting would disturb
    // the selection being read.
    std::vector<int> moved;
    for (int i = 0; i < from.Items().Count(); ++i)
        if (all || from.Selected(i)) moved.push_back(i);
    for (int i : moved) to.Items().Add(from.Items().Strings(i));
    // Deletion runs from the highest index down so that the remaining indexes stay valid. With
    // rows 1 and 3 marked, row 3 goes first and then row 1; the other way round, old row 3 would
    // have slid to index 2.
    for (auto i = moved.rbegin(); i != moved.rend(); ++i) from.Items().Delete(*i);
}

void TFormKSsetup::Button_OKClick() {
    const std::string chosen = ComboBoxGZX->Text();
    // The item is stored only when it differs from the one loaded. A refusal is reported, but the
    // dialog still goes on to hand over the runs and close.
    if (chosen != previousItem_) {
        // A name that is no numeric item of the category is refused: the category keeps its
        // taxable item.
        const std::string error =
            tax::SetTaxableItem(link_.Database(), tax::TTaxLink::SessionValues(), chosen);
        if (!error.empty()) ShowMessageBox(error, pmInformation);
    }
    runs_.clear();
    // The list shows candidate texts, so each one is turned back into its run before it goes to
    // the caller.
    for (int i = 0; i < ListBox_Sel->Items().Count(); ++i)
        runs_.push_back(tax::RunOfCandidate(ListBox_Sel->Items().Strings(i)));
    SetModalResult(vcl::mrOk);
}

bool OpenTaxScopeSetup(const std::string& caller, std::vector<std::string>& runs) {
    // The form has no owner, so the smart pointer is what frees it once the modal loop has ended.
    std::unique_ptr<TFormKSsetup, vcl::FreeDeleter> form(new TFormKSsetup(nullptr, caller, runs));
    return form->ShowModal() == vcl::mrOk;
}

void OpenWageEditorTaxScope() {
    auto* main = dynamic_cast<vcl::TForm*>(vcl::Application->MainForm());
    TFormGZBJ* editor = nullptr;
    // Stops at the first wage editor among the child windows; without a main form the loop does
    // not run.
    for (int i = 0; main && !editor && i < main->MDIChildCount(); ++i)
        editor = dynamic_cast<TFormGZBJ*>(main->MDIChildren(i));
    if (!editor) return;
    std::vector<std::string> runs;
    for (int run : editor->RunsToTax()) runs.push_back(std::to_string(run));
    const bool confirmed = OpenTaxScopeSetup("FormGZBJ", runs);
    std::vector<int> numbers;
    for (const std::string& run : runs) numbers.push_back(std::atoi(run.c_str()));
    // This also runs after a cancel. The dialog has then left the texts alone, so the editor gets
    // back the same numbers it gave, and only a confirmed choice leads to a new calculation.
    editor->SetRunsToTax(std::move(numbers));
    // The tax of the runs chosen goes into the pay at once: the run is calculated again, so
    // the totals that deduct it (and the bank file written from them) hold the net pay.
    if (confirmed) editor->Calculate();
}

}  // namespace paydesk
