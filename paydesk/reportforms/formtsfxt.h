#pragma once

#include "common/controls/decisiongraph.h"
#include "common/print/preview/wprinter.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"

namespace paydesk {

// "工资透视分析图": the chart of the pivot window's cube. 打印 prints it on a page after the
// print dialog (one copy); 保存到文件 writes it as a PNG picture or an SVG drawing, by the
// chosen filter, asking before it replaces a file; 退出 closes it. A normal window, at most
// one, freed on closing.
class TFormTSFXT : public vcl::TForm {
public:
    TFormTSFXT(vcl::TComponent* owner, common::TDecisionCube* cube);

    vcl::TPanel* Panel1 = nullptr;
    vcl::TSpeedButton* SpeedButtonPrint = nullptr;
    vcl::TSpeedButton* SpeedButtonSave = nullptr;
    vcl::TSpeedButton* SpeedButtonExit = nullptr;
    common::TDecisionGraph* ChartTXFX = nullptr;
    vcl::TSaveDialog* SaveDialog1 = nullptr;
    vcl::TPrintDialog* PrintDialog1 = nullptr;
    common::TWPrinter* Printer1 = nullptr;

    void SaveClick();
    void PrintClick();
};

}  // namespace paydesk
