/*
 * Scripts one filter dialog by driving its grid as a user would, with focus, keys, typing and a
 * double click.
 */
#include "common/tests/filterdialogscript.h"

#include <gtest/gtest.h>

#include "common/controls/formpfilter.h"
#include "common/controls/thstringgrid.h"
#include "platform/vcl/buttons.h"

namespace common::testing {

void AnswerFilterWithLike(testsupport::ScriptedDialogs& dialogs, const std::string& item,
                          const std::string& text) {
    // The texts are captured by copy because the dialog opens after this function has returned.
    dialogs.OnModal("FormPFilter", [item, text](vcl::TCustomForm& f) {
        auto& d = dynamic_cast<TFormPFilter&>(f);
        TTHStringGrid& g = *d.THStringGridFilter;
        int row = -1;
        // Row 0 is skipped, so a row of -1 means the item is missing and the script stops.
        for (int r = 1; r < g.RowCount(); ++r)
            if (g.Cells(TFormPFilter::ColItem, r) == item) row = r;
        ASSERT_GT(row, 0);
        g.SetFocus();
        g.SetCol(TFormPFilter::ColLowArea);
        g.SetRow(row);
        g.SimulateKeyDown(vcl::VK_F2);
        ASSERT_NE(g.InplaceEditor(), nullptr);
        g.InplaceEditor()->SimulateTyping(text);
        g.HideEditor();
        g.SetCol(TFormPFilter::ColIsLike);
        g.SimulateDblClick();
        d.BitBtnOK->Click();
    });
}

}  // namespace common::testing
