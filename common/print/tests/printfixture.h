#pragma once

// A grid print engine over a table of texts, printing into a preview of the PDF printer (a
// fixed 600 pixels per inch A4 sheet), with the texts of each stored page at hand.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/print/engine/formprint.h"
#include "common/print/preview/wpagelist.h"
#include "common/print/preview/wpreviewfrm.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/printer.h"
#include "testsupport/tempfolder.h"
#include "testsupport/vcl/scripteddialogs.h"

namespace common::testing {

inline void ChoosePdfPrinter() {
    vcl::TPrinter& p = vcl::Printer();
    p.SetPrinterIndex(static_cast<int>(p.Printers().size()) - 1);
}

// Every text drawn on a page, in drawing order.
inline std::vector<std::string> PageTexts(const TWPagePicture& page) {
    std::vector<std::string> texts;
    for (const TPageCall& c : page.Calls())
        if (c.Kind == TPageCall::pcTextOut || c.Kind == TPageCall::pcTextRect ||
            c.Kind == TPageCall::pcDrawText)
            texts.push_back(c.Text);
    return texts;
}

inline bool HasText(const TWPagePicture& page, const std::string& text) {
    for (const std::string& t : PageTexts(page))
        if (t == text) return true;
    return false;
}

class PrintFixture : public testsupport::TempFolderTest {
protected:
    void SetUp() override {
        ChoosePdfPrinter();
        form = std::make_unique<vcl::TForm>(nullptr);
        form->SetName("FormReport");
        engine = new TFormPrint(form.get());
        engine->SetName("FormPrint1");
        engine->Printer().SetPreviewFormModal(false);
    }
    void TearDown() override {
        if (!engine) return;
        if (TWPreviewFrm* preview = engine->Printer().PreviewForm()) vcl::Free(preview);
        form.reset();
    }

    // Columns of the given screen widths captioned C0, C1, ... and `rows` rows whose cell
    // (row r, column c) reads "r" for column 0 and r × (c + 1) elsewhere.
    void Fill(int rows, std::vector<int> widths) {
        table.Cols.clear();
        table.Rows.clear();
        for (std::size_t c = 0; c < widths.size(); ++c)
            table.Cols.push_back({"C" + std::to_string(c), widths[c], paLeft, std::to_string(c),
                                  c == 0 ? fpString : fpDecimal, 2});
        for (int r = 1; r <= rows; ++r) {
            std::vector<std::string> cells;
            for (std::size_t c = 0; c < widths.size(); ++c)
                cells.push_back(std::to_string(c == 0 ? r : r * static_cast<int>(c + 1)));
            table.Rows.push_back(cells);
        }
        engine->SetGridSource(&table);
    }

    TOtherItem& AddItem(TPDataType kind, const std::string& text = {}) {
        TOtherItem& item = engine->OtherItems().Add();
        item.DataType = kind;
        item.Text = text;
        return item;
    }

    int StoredPages() {
        TWPageList* list = engine->Printer().PageList();
        return list ? list->Count() : 0;
    }
    TWPagePicture Page(int n) {
        auto page = engine->Printer().GetPage(n);
        EXPECT_TRUE(page.has_value()) << "page " << n;
        return page ? *page : TWPagePicture();
    }

    testsupport::ScriptedDialogs dialogs;
    std::unique_ptr<vcl::TForm> form;
    TFormPrint* engine = nullptr;
    TPrintTable table;
};

}  // namespace common::testing
