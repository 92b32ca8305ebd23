// printdemo: prints a three-page asset report from a typed string grid to a PDF file and
// writes pictures of its preview and of the print dialogs, to look at.
//
//   printdemo <output folder>        (QT_QPA_PLATFORM=offscreen without a display)
//
// Writes report.pdf, report.rep (the preview saved), preview.png, pageset0.png to pageset2.png,
// editor.png and pause.png.

#include <cstdio>
#include <memory>
#include <string>

#include "common/controls/gridcol.h"
#include "common/controls/gridlayout.h"
#include "common/controls/thstringgrid.h"
#include "common/print/preview/formpageset.h"
#include "common/print/preview/formpause.h"
#include "common/print/engine/formprint.h"
#include "common/print/engine/formsetpostion.h"
#include "common/print/engine/printscheme.h"
#include "common/print/preview/wpagelist.h"
#include "common/print/preview/wpreviewfrm.h"
#include "platform/base/formatting.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/printer.h"
#include "platform/vcl/stdctrls.h"

namespace {

using namespace common;

// One column of the demo grid. Name is the key by which SetCellByName finds the column when the
// rows are filled.
struct Column {
    const char* Name;
    const char* Caption;
    TTHDataTypePro Type;
    int Width;
};

// The order here fixes the indexes used further down: 2 is the asset name, which carries the
// subtotal's label, and 3 to 5 are the amounts that are summed. A column put in before them means
// changing those numbers too.
constexpr Column Columns[] = {{"xh", "序号", dpOrderNo, 36},
                              {"zcbh", "资产编号", dpString, 70},
                              {"zcmc", "资产名称", dpString, 96},
                              {"yz", "原值.本期", dpCurrency, 76},
                              {"ljzj", "原值.累计折旧", dpCurrency, 76},
                              {"jz", "净值", dpCurrency, 76},
                              {"sl", "数量;单位", dpDecimal, 44}};

// Row r takes entry r % 7, so row 1 shows the second name and row 7 the first.
const char* Names[] = {"办公电脑", "激光打印机", "会议桌", "空调", "复印机", "服务器", "投影仪"};

}  // namespace

// Builds form, grid and engine first, then prints, previews and pictures the dialogs, all from
// that one engine. Any argument count but one gives the usage text and exit code 2. The folder
// name is only put before the file names; nothing here creates the folder.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: printdemo <output folder>\n");
        return 2;
    }
    const std::string out = argv[1];
    vcl::Application->Initialize();
    GblAutoSaveGridFormat = false;
    vcl::TPrinter& printer = vcl::Printer();
    printer.SetPrinterIndex(static_cast<int>(printer.Printers().size()) - 1);

    // The form owns the title, the grid and the engine, so none of them is freed by hand. It is
    // declared before the dialogs and therefore outlives them, along with the engine that
    // SchemeTarget is given.
    auto form = std::make_unique<vcl::TForm>(nullptr);
    form->SetName("FormZcqd");
    form->SetBounds(0, 0, 760, 520);
    auto* title = new vcl::TLabel(form.get());
    title->SetName("LabelTitle");
    title->SetParent(form.get());
    title->SetBounds(240, 10, 300, 20);
    title->SetCaption("固定资产清单");
    title->Font().SetSize(16);
    auto* grid = new TTHStringGrid(form.get());
    grid->SetName("GridZcqd");
    grid->SetParent(form.get());
    grid->SetBounds(10, 50, 720, 400);
    const int columns = static_cast<int>(std::size(Columns));
    grid->SetColCount(columns);
    grid->SetFixedCols(0);
    const int rows = 120;
    // Row 0 holds the headings, hence one row more than the data; the filling loop starts at 1.
    grid->SetRowCount(rows + 1);
    for (int c = 0; c < columns; ++c) {
        TGridCol* col = grid->GridCols().Items(c);
        col->SetColName(Columns[c].Name);
        col->SetCaption(Columns[c].Caption);
        col->SetDataWidth(14);
        col->SetDataTypePro(Columns[c].Type);
        // Only the text columns are set to the left; the others keep the alignment they have after
        // SetDataTypePro.
        if (Columns[c].Type == dpString) col->SetAlignment(vcl::taLeftJustify);
        col->SetDataDec(Columns[c].Type == dpCurrency ? 2 : 0);
        grid->SetColWidths(c, Columns[c].Width);
    }
    // The order number column "xh" is given no text here. For row 2 the value is 1000 + 2 * 137.5
    // = 1275.00, with 382.50 depreciation and 892.50 net, so the three amounts agree.
    for (int r = 1; r <= rows; ++r) {
        const double value = 1000 + r * 137.5;
        // Pads the number to four digits: row 7 becomes ZC0007 and row 120 becomes ZC0120. The
        // count of zeros is unsigned, so the row number must not pass four digits.
        grid->SetCellByName(
            r, "zcbh", "ZC" + std::string(4 - std::to_string(r).size(), '0') + std::to_string(r));
        grid->SetCellByName(r, "zcmc", Names[r % std::size(Names)]);
        grid->SetCellByName(r, "yz", base::FloatToStrF(value, base::ffFixed, 15, 2));
        grid->SetCellByName(r, "ljzj", base::FloatToStrF(value * 0.3, base::ffFixed, 15, 2));
        grid->SetCellByName(r, "jz", base::FloatToStrF(value * 0.7, base::ffFixed, 15, 2));
        grid->SetCellByName(r, "sl", base::IntToStr(1 + r % 3));
    }

    auto* engine = new TFormPrint(form.get());
    engine->SetName("FormPrintZcqd");
    engine->Printer().SetPreviewFormModal(false);
    engine->SetGrid(grid);
    // 120 rows at 44 to a page make three pages, the last one partly filled.
    engine->RowsPerPage = 44;
    engine->SumRowCountBottom = 1;
    engine->PrintSum = true;
    // The column items are reached by grid column index, so the grid must have been set on the
    // engine first.
    engine->ColumnItems().Items(2).FootValueType = vtStaticText;
    engine->ColumnItems().Items(2).FootText = "本页小计";
    for (int c = 3; c <= 5; ++c) engine->ColumnItems().Items(c).FootValueType = vtSum;
    engine->SetGrid(grid);
    // Each reference returned by Add is finished with before the next Add, so nothing here depends
    // on an item keeping its address while the list grows.
    TOtherItem& t = engine->OtherItems().Add();
    t.DataType = ptTitle;
    t.SetComponent(title);
    t.Font.SetSize(16);
    TOtherItem& capitals = engine->OtherItems().Add();
    capitals.Text = "本页原值合计大写: [sumpu(3)]";
    capitals.Top = 905;
    TOtherItem& number = engine->OtherItems().Add();
    number.DataType = ptPageNumber;
    TOtherItem& company = engine->OtherItems().Add();
    company.DataType = ptCompany;
    company.Text = "单位:演示公司";
    TOtherItem& man = engine->OtherItems().Add();
    man.DataType = ptPrintMan;
    man.Text = "打印人:张三";
    TOtherItem& date = engine->OtherItems().Add();
    date.DataType = ptDate;
    date.Text = "打印日期:";
    engine->GridTop = 60;

    // The file name has to be set before Print, as it decides where the pages go.
    printer.SetOutputFileName(out + "/report.pdf");
    engine->Print();
    std::printf("report.pdf: %d pages\n", engine->PageCount());

    engine->Preview();
    // With the modal setting off, Preview has returned while its window still exists, which lets
    // the code size it and take its picture. The pointer is tested because there may be no preview
    // form.
    if (TWPreviewFrm* preview = engine->Printer().PreviewForm()) {
        preview->SetWindowState(vcl::wsNormal);
        preview->SetBounds(0, 0, 1000, 760);
        preview->FullPageBtnClick(preview);
        // Lets the pending resize and paint messages run, so that the picture shows the page at
        // its new size.
        vcl::Application->ProcessMessages();
        vcl::GrabToPng(*preview, out + "/preview.png");
        // The page list is saved while the preview is still open; the form is freed only
        // afterwards.
        engine->Printer().PageList()->SaveToFile(out + "/report.rep");
        vcl::Free(preview);
    }

    TFormPageSet dialog(nullptr);
    // Show and not a modal call, here and for the two windows below, because main has to go on and
    // take the pictures.
    dialog.Show();
    for (int tab = 0; tab < 3; ++tab) {
        dialog.PageControl1->SetActivePageIndex(tab);
        vcl::GrabToPng(dialog, out + "/pageset" + std::to_string(tab) + ".png");
    }
    SchemeTarget() = engine;
    // Both schemes are saved from the same unchanged engine, under two names, and before the
    // editor is constructed.
    SavePrintScheme(TFormPrint::DefaultScheme, *engine);
    SavePrintScheme("横向汇总", *engine);
    TFormSetPostion editor(nullptr);
    editor.SetWindowState(vcl::wsNormal);
    editor.Show();
    editor.PageControl1->SetActivePageIndex(1);
    vcl::GrabToPng(editor, out + "/editor.png");
    TFormPause pause(nullptr, 5);
    pause.Show();
    vcl::GrabToPng(pause, out + "/pause.png");
    return 0;
}
