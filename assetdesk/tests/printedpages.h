#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/print/engine/formprint.h"
#include "common/print/preview/wpreviewfrm.h"
#include "platform/base/paths.h"
#include "platform/vcl/printer.h"
#include "testsupport/vcl/pictures.h"

namespace assetdesk::testing {

// Prints into the PDF printer, the last of the list: a fixed sheet, the same on every machine.
inline void ChoosePdfPrinter() {
    vcl::Printer().SetPrinterIndex(static_cast<int>(vcl::Printer().Printers().size()) - 1);
}

// The texts drawn on a stored page of a print engine's last run, in drawing order; empty when
// the run stored no such page.
inline std::vector<std::string> PageTexts(common::TFormPrint& engine, int page) {
    std::vector<std::string> texts;
    auto picture = engine.Printer().GetPage(page);
    if (!picture) return texts;
    for (const common::TPageCall& c : picture->Calls())
        if (c.Kind == common::TPageCall::pcTextOut || c.Kind == common::TPageCall::pcTextRect ||
            c.Kind == common::TPageCall::pcDrawText)
            texts.push_back(c.Text);
    return texts;
}

// Closes the preview window a run left open.
inline void ClosePreview(common::TFormPrint& engine) {
    if (common::TWPreviewFrm* preview = engine.Printer().PreviewForm()) vcl::Free(preview);
}

// Previews the report and checks that every page of it shows each of the texts (the key
// columns a wide report repeats); the number of pages.
inline int ExpectOnEveryPage(common::TFormPrint& engine, const std::vector<std::string>& texts) {
    ChoosePdfPrinter();
    engine.Printer().SetPreviewFormModal(false);
    engine.Preview();
    int pages = 0;
    for (int page = 1;; ++page) {
        const std::vector<std::string> drawn = PageTexts(engine, page);
        if (drawn.empty()) break;
        ++pages;
        for (const std::string& text : texts)
            EXPECT_NE(std::find(drawn.begin(), drawn.end(), text), drawn.end())
                << text << " on page " << page;
    }
    ClosePreview(engine);
    return pages;
}

// Prints the window's report into a PDF kept beside the pictures, and its first page as a
// picture to look at; the texts of the preview's pages. The PDF's path goes to `pdfPath`.
inline std::vector<std::string> PrintToPdf(common::TFormPrint& engine, const std::string& name,
                                           std::string* pdfPath = nullptr) {
    ChoosePdfPrinter();
    const char* shots = std::getenv("TAVO_SCREENSHOTS");
    const std::string pdf =
        (shots ? std::string(shots) : base::paths::TempFolder()) + "/" + name + ".pdf";
    engine.Printer().SetPreviewFormModal(false);
    engine.Preview();
    std::vector<std::string> texts;  // of every page
    for (int page = 1;; ++page) {
        std::vector<std::string> more = PageTexts(engine, page);
        if (more.empty()) break;
        texts.insert(texts.end(), more.begin(), more.end());
    }
    if (common::TWPreviewFrm* preview = engine.Printer().PreviewForm())
        testsupport::KeepPicture(*preview, name + "-preview.png");
    ClosePreview(engine);
    vcl::Printer().SetOutputFileName(pdf);
    engine.Print();
    vcl::Printer().SetOutputFileName("");
    EXPECT_TRUE(std::filesystem::exists(pdf));
    if (pdfPath) *pdfPath = pdf;
    if (shots)
        std::system(("pdftoppm -png -r 60 -f 1 -l 1 '" + pdf + "' '" + std::string(shots) +
                     "/" + name + "'").c_str());
    return texts;
}

// The text pdftotext reads from a PDF, its layout kept.
inline std::string PdfText(const std::string& pdf) {
    std::string text;
    if (FILE* p = popen(("pdftotext -layout '" + pdf + "' -").c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) text.append(buffer, n);
        pclose(p);
    }
    return text;
}

}  // namespace assetdesk::testing
