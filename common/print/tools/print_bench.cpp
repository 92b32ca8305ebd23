// print_bench: a 10,000-row grid paginated and drawn into the preview's recorded pages, and
// the same pages read back from the page store. Prints the times and the page store's use of
// memory; it is a record, not a test.

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "common/print/engine/formprint.h"
#include "common/print/preview/wpagelist.h"
#include "common/print/preview/wpreviewfrm.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/printer.h"

// The printer is picked and the table filled before the engine sees either, and only Preview and
// the read-back are timed. The exit code rests on the drawing time alone: 0 below 2 seconds,
// otherwise 1.
int main() {
    using namespace common;
    vcl::Application->Initialize();
    vcl::TPrinter& printer = vcl::Printer();
    // The size is cast to int before 1 is taken off, so an empty printer list gives -1 and not a
    // huge unsigned number.
    printer.SetPrinterIndex(static_cast<int>(printer.Printers().size()) - 1);

    TPrintTable table;
    const char* captions[] = {"编号", "名称", "规格", "原值", "累计折旧", "净值"};
    for (int c = 0; c < 6; ++c)
        table.Cols.push_back({captions[c], c < 3 ? 90 : 80, c < 3 ? paLeft : paRight,
                              std::to_string(c), c < 3 ? fpString : fpCurrency, 2});
    // The amounts agree with each other: row 2 has 3.5 * 2 = 7, less 1.25 * 2 = 2.5, leaving 2.25
    // * 2 = 4.5. std::to_string writes six decimals, so the cell text is "7.000000".
    for (int r = 1; r <= 10000; ++r)
        table.Rows.push_back({"ZC" + std::to_string(r), "办公设备", "标准型",
                              std::to_string(r * 3.5), std::to_string(r * 1.25),
                              std::to_string(r * 2.25)});

    vcl::TForm form(nullptr);
    form.SetName("FormBench");
    // The form owns the engine and frees it. The table is declared before the form and so is
    // destroyed after it, which matters because the engine is given the table's address.
    auto* engine = new TFormPrint(&form);
    engine->SetName("FormPrint1");
    // A modal preview would hold Preview until its window closed, and the waiting would count as
    // drawing time.
    engine->Printer().SetPreviewFormModal(false);
    engine->SetGridSource(&table);
    engine->SumRowCountBottom = 1;
    engine->PrintSum = true;
    for (int c = 3; c < 6; ++c) engine->ColumnItems().Items(c).FootValueType = vtSum;
    TOtherItem& number = engine->OtherItems().Add();
    number.DataType = ptPageNumber;

    const auto start = std::chrono::steady_clock::now();
    engine->Preview();
    const auto drawn = std::chrono::steady_clock::now();
    TWPageList* pages = engine->Printer().PageList();
    int calls = 0;
    // Pages are numbered from 1. Adding up the recorded calls gives the figure printed below as
    // the amount read back.
    for (int n = 1; n <= pages->Count(); ++n)
        calls += static_cast<int>(engine->Printer().GetPage(n)->Calls().size());
    const auto read = std::chrono::steady_clock::now();

    const double drawSeconds = std::chrono::duration<double>(drawn - start).count();
    const double readSeconds = std::chrono::duration<double>(read - drawn).count();
    std::printf("10000 rows: %d pages paginated and drawn in %.3f s (limit 2 s): %s\n",
                pages->Count(), drawSeconds, drawSeconds < 2 ? "within" : "OVER");
    std::printf("read back %d calls from the page store in %.3f s\n", calls, readSeconds);
    std::printf("page stream: %llu bytes, in a temporary file: %s (memory limit %zu bytes)\n",
                static_cast<unsigned long long>(pages->Stream().Size()),
                pages->Stream().InFile() ? "yes" : "no", TWPageList::MemoryThreshold);
    if (TWPreviewFrm* preview = engine->Printer().PreviewForm()) vcl::Free(preview);
    return drawSeconds < 2 ? 0 : 1;
}
