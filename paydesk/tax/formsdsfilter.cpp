/*
 * Shows three rows of item, operator and value with two connectors between them, and turns their
 * texts into conditions by way of tax::BuildTaxFilter. OpenIncomeTaxFilter hands over the caller's
 * filter through Edit before it shows the form, because FormShow and ButtonOKClick both work on
 * that pointer. FormShow decides whether the controls go back to their defaults, and ButtonOKClick
 * replaces the filter only when the rows build without an error.
 */
#include "paydesk/tax/formsdsfilter.h"

#include "paydesk/session/payroutines.h"
#include "platform/vcl/application.h"
#include "platform/vcl/place.h"

namespace paydesk {

TFormSDSFilter::TFormSDSFilter(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormSDSFilter");
    SetCaption("筛选条件");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetBounds(0, 0, 420, 250);
    for (int i = 0; i < 3; ++i) {
        const int top = 16 + 56 * i;
        const std::string n = std::to_string(i + 1);
        ComboBoxXM[i] = vcl::Place<vcl::TComboBox>(this, this, ("ComboBoxXM" + n).c_str(), 12, top, 110, 24);
        ComboBoxXM[i]->SetStyle(vcl::csDropDownList);
        for (const char* item : {"税率", "职员姓名"}) ComboBoxXM[i]->Items().Add(item);
        // The row index is captured by value, since the handler runs long after the loop variable
        // is gone.
        ComboBoxXM[i]->OnChange = [this, i](vcl::TObject*) { ItemChanged(i); };
        ComboBoxTJ[i] = vcl::Place<vcl::TComboBox>(this, this, ("ComboBoxTJ" + n).c_str(), 132, top, 70, 24);
        ComboBoxTJ[i]->SetStyle(vcl::csDropDownList);
        for (const char* op : {">", ">=", "=", "<", "<="}) ComboBoxTJ[i]->Items().Add(op);
        WEditSZ[i] = vcl::Place<common::TWEdit>(this, this, ("WEditSZ" + n).c_str(), 212, top, 190, 24);
    }
    // The rows stand at 16, 72 and 128 and are 24 high, so the connectors at 44 and 100 fall just
    // below the first and the second row.
    ComboBoxGX1 = vcl::Place<vcl::TComboBox>(this, this, "ComboBoxGX1", 132, 44, 70, 24);
    ComboBoxGX2 = vcl::Place<vcl::TComboBox>(this, this, "ComboBoxGX2", 132, 100, 70, 24);
    for (vcl::TComboBox* box : {ComboBoxGX1, ComboBoxGX2}) {
        box->SetStyle(vcl::csDropDownList);
        for (const char* join : {"或者", "并且"}) box->Items().Add(join);
    }
    ButtonOK = vcl::NewButton(this, this, "ButtonOK", "确定(&O)", 220, 180, 84, 28, [this] { ButtonOKClick(); });
    ButtonOK->SetDefault(true);
    ButtonCancel = vcl::NewButton(this, this, "ButtonCancel", "取消(&C)", 316, 180, 84, 28,
                                  [this] { SetModalResult(vcl::mrCancel); });
    ButtonCancel->SetCancel(true);
    OnShow = [this](vcl::TObject*) { FormShow(); };
    DoCreate();
}

void TFormSDSFilter::FormShow() {
    // The form is reused, so with conditions in force its controls still show the last input and
    // stay as they are. Without conditions, items, operators and connectors return to their
    // defaults.
    if (filter_ && !filter_->Empty()) return;
    const char* items[] = {"税率", "职员姓名", "职员姓名"};
    for (int i = 0; i < 3; ++i) {
        ComboBoxXM[i]->SetItemIndex(ComboBoxXM[i]->Items().IndexOf(items[i]));
        ItemChanged(i);
        ComboBoxTJ[i]->SetItemIndex(ComboBoxTJ[i]->Items().IndexOf("="));
    }
    ComboBoxGX1->SetItemIndex(0);
    ComboBoxGX2->SetItemIndex(0);
}

void TFormSDSFilter::ItemChanged(int row) {
    const bool rate = ComboBoxXM[row]->Text() == "税率";
    // The text goes before the field turns numeric, so a name is not carried over into a rate.
    if (rate) WEditSZ[row]->SetText("");
    WEditSZ[row]->SetDataType(rate ? common::wdFloat : common::wdString);
}

void TFormSDSFilter::ButtonOKClick() {
    std::vector<tax::TTaxFilterRow> rows;
    vcl::TComboBox* connectors[] = {nullptr, ComboBoxGX1, ComboBoxGX2};
    for (int i = 0; i < 3; ++i)
        rows.push_back({ComboBoxXM[i]->Text(), ComboBoxTJ[i]->Text(), WEditSZ[i]->Text(),
                        connectors[i] ? connectors[i]->Text() : std::string()});
    tax::TTaxFilter built;
    std::string message;
    // On a refusal the modal result stays unset, so the dialog remains open for correction and the
    // caller's filter is untouched. Three blank values build an empty filter, which lifts the
    // filtering.
    if (!tax::BuildTaxFilter(rows, built, message)) {
        ShowMessageBox(message, pmInformation);
        return;
    }
    if (filter_) *filter_ = built;
    SetModalResult(vcl::mrOk);
}

void OpenIncomeTaxFilter(tax::TTaxFilter& filter) {
    auto* form = dynamic_cast<TFormSDSFilter*>(vcl::Application->FindComponent("FormSDSFilter"));
    if (!form) form = new TFormSDSFilter(vcl::Application);
    // The form keeps only a pointer, so the filter must outlive ShowModal. Each opening sets it
    // anew.
    form->Edit(filter);
    form->ShowModal();
}

}  // namespace paydesk
