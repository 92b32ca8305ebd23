/*
 * Shows a chart of a cube owned by another window, and prints it or saves it to a file. The
 * constructor builds the tool bar, the graph and the dialogs, and the button handlers work on that
 * one graph. Saving lets the graph write itself, while printing first draws it into a bitmap that
 * is then scaled onto the page. The cube is not owned here and must stay alive as long as this
 * window.
 */
#include "paydesk/reportforms/formtsfxt.h"

#include "paydesk/session/payroutines.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/graphics.h"
#include "platform/vcl/place.h"

namespace paydesk {

TFormTSFXT::TFormTSFXT(vcl::TComponent* owner, common::TDecisionCube* cube) : vcl::TForm(owner) {
    SetName("FormTSFXT");
    SetCaption("工资透视分析图");
    SetBounds(60, 60, 720, 480);
    Panel1 = vcl::Place<vcl::TPanel>(this, this, "Panel1", 0, 0, 720, 32);
    Panel1->SetAlign(vcl::alTop);
    Panel1->SetCaption("");
    const auto button = [this](const char* name, const char* caption, int left, std::function<void()> click) {
        auto* b = vcl::Place<vcl::TSpeedButton>(this, Panel1, name, left, 4, 72, 24, caption);
        b->SetHint(caption);
        b->SetShowHint(true);
        // The action is moved into the handler because the parameter ends with this call, while
        // the button can be clicked much later.
        b->OnClick = [click = std::move(click)](vcl::TObject*) { click(); };
        return b;
    };
    SpeedButtonPrint = button("SpeedButtonPrint", "打印", 4, [this] { PrintClick(); });
    SpeedButtonSave = button("SpeedButtonSave", "保存到文件", 80, [this] { SaveClick(); });
    SpeedButtonExit = button("SpeedButtonExit", "退出", 156, [this] { Close(); });
    ChartTXFX = new common::TDecisionGraph(this);
    ChartTXFX->SetName("ChartTXFX");
    ChartTXFX->SetParent(this);
    ChartTXFX->SetAlign(vcl::alClient);
    ChartTXFX->SetTitle("工资透视分析图");
    ChartTXFX->SetCube(cube);
    SaveDialog1 = new vcl::TSaveDialog(this);
    SaveDialog1->SetName("SaveDialog1");
    PrintDialog1 = new vcl::TPrintDialog(this);
    PrintDialog1->SetName("PrintDialog1");
    Printer1 = new common::TWPrinter(this);
    Printer1->SetName("Printer1");
    OnClose = [](vcl::TObject*, vcl::TCloseAction& action) { action = vcl::caFree; };
    DoCreate();
}

void TFormTSFXT::SaveClick() {
    SaveDialog1->SetTitle("保存到文件");
    SaveDialog1->SetFileName("");
    SaveDialog1->SetDefaultExt("png");
    SaveDialog1->SetFilter("PNG 图像 (*.png)|*.png|SVG 图形 (*.svg)|*.svg");
    SaveDialog1->SetFilterIndex(1);
    SaveDialog1->SetOptions({vcl::ofOverwritePrompt, vcl::ofHideReadOnly});
    if (!SaveDialog1->Execute()) return;
    std::string name(base::Trim(SaveDialog1->FileName()));
    if (name.empty()) return;
    // The filter decides the extension, not the typed name. With the second filter "pay" becomes
    // "pay.svg" and "pay.png" becomes "pay.png.svg"; "PAY.SVG" is kept, as the comparison ignores
    // case.
    const char* extension = SaveDialog1->FilterIndex() == 2 ? ".svg" : ".png";
    if (!base::LowerCase(name).ends_with(extension)) name += extension;
    try {
        ChartTXFX->SaveToFile(name);
    } catch (const base::Exception& e) {
        ShowMessageBox(e.Message(), pmWarning);
    }
}

void TFormTSFXT::PrintClick() {
    // The dialog is kept between prints, so the count is set back to one each time.
    PrintDialog1->SetCopies(1);
    if (!PrintDialog1->Execute()) return;
    if (!Printer1->BeginDoc()) return;
    // The chart as the window shows it, stretched over the printable width.
    const int width = std::max(200, ChartTXFX->Width()), height = std::max(150, ChartTXFX->Height());
    // The bitmap takes the chart's window size, but at least 200 by 150, so a window shrunk to
    // almost nothing still gives a usable picture.
    vcl::TBitmap picture(width, height);
    ChartTXFX->DrawTo(picture.Canvas(), width, height);
    const vcl::TRect area = Printer1->GetPrintArea();
    const int printWidth = area.Right - area.Left;
    // The height follows from the width to keep the proportions: a 700 by 400 chart on a printable
    // width of 1400 becomes 800 high. Multiplying before dividing matters, as 400 / 700 alone
    // would be 0 in integers.
    Printer1->StretchDraw({area.Left, area.Top, area.Right, area.Top + printWidth * height / width}, picture);
    Printer1->EndDoc();
}

}  // namespace paydesk
