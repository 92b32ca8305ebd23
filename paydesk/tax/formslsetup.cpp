/*
 * Shows the company's tax brackets in a read-only grid of seven columns. ShowIncomeTaxRateTable
 * creates the form and runs it modally, and FormShow reads the brackets and fills the grid at that
 * moment. A failed read ends in a message and an empty grid.
 */
#include "paydesk/tax/formslsetup.h"

#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "paydesk/tax/taxlink.h"
#include "paydesk/wages/wagedatareader.h"
#include "platform/base/exceptions.h"
#include "platform/base/formatting.h"
#include "platform/vcl/place.h"

namespace paydesk {

TFormSLsetup::TFormSLsetup(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormSLsetup");
    SetCaption("个人所得税税率表");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetBounds(0, 0, 600, 340);
    StringGridSL = vcl::Place<common::TWStringgrid>(this, this, "StringGridSL", 8, 8, 584, 260);
    StringGridSL->SetColCount(7);
    StringGridSL->SetFixedCols(0);
    const char* titles[] = {"级次", "下限", "上限", "税率(%)", "速算扣除数", "扣税基数", "附加费"};
    for (int c = 0; c < 7; ++c) {
        StringGridSL->Column(c)->Title().SetCaption(titles[c]);
        StringGridSL->Column(c)->SetReadOnly(true);
        StringGridSL->Column(c)->SetWidth(c == 0 ? 50 : 84);
        StringGridSL->Column(c)->SetAlignment(vcl::taRightJustify);
        StringGridSL->SetCells(c, 0, titles[c]);
    }
    BitBtnExit = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnExit", "退出(&X)", 500, 280, 84, 28,
                                              [this] { SetModalResult(vcl::mrCancel); });
    BitBtnExit->SetCancel(true);
    OnShow = [this](vcl::TObject*) { FormShow(); };
    DoCreate();
}

void TFormSLsetup::FormShow() {
    // Declared outside the try block, so the brackets outlast the link and are simply empty after
    // an exception.
    std::vector<wages::TTaxBracket> brackets;
    try {
        tax::TTaxLink link;
        brackets = wages::LoadTaxBrackets(link.Database(), Session().gvGSDM);
    } catch (const base::Exception& e) {
        ShowMessageBox(e.Message(), pmInformation);
    }
    // One row is the heading and at least one more stays below it: no brackets give 2 rows, 7
    // brackets give 8.
    StringGridSL->SetRowCount(std::max<int>(2, static_cast<int>(brackets.size()) + 1));
    // Blanks the first data row, which no bracket overwrites when the list is empty.
    for (int c = 0; c < 7; ++c) StringGridSL->SetCells(c, 1, "");
    for (std::size_t i = 0; i < brackets.size(); ++i) {
        const wages::TTaxBracket& b = brackets[i];
        const int r = static_cast<int>(i) + 1;
        // The order must match the titles set in the constructor. A level without an upper bound
        // shows a blank there, not 0.
        const std::string cells[] = {std::to_string(b.jc), base::FloatToStr(b.xx),
                                     b.sx ? base::FloatToStr(*b.sx) : std::string(),
                                     base::FormatFloat("0.00", b.sl), base::FormatFloat("0.00", b.kcs),
                                     base::FloatToStr(b.js), base::FloatToStr(b.fjf)};
        for (int c = 0; c < 7; ++c) StringGridSL->SetCells(c, r, cells[c]);
    }
}

void ShowIncomeTaxRateTable() {
    // The form has no owner, so the unique_ptr alone frees it, also when ShowModal throws.
    std::unique_ptr<TFormSLsetup, vcl::FreeDeleter> form(new TFormSLsetup(nullptr));
    form->ShowModal();
}

}  // namespace paydesk
