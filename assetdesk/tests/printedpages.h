#pragma once

#include <string>
#include <vector>

#include "common/print/engine/formprint.h"
#include "common/print/preview/wpreviewfrm.h"
#include "platform/vcl/printer.h"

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

}  // namespace assetdesk::testing
