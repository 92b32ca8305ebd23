#pragma once

#include "common/controls/thstringgrid.h"
#include "common/print/engine/formprint.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

// The data check window "数据检查": the report "数据检查报告" in a grid with its print
// engine. No check is defined yet, so the report is empty and "检查" offers nothing; preview
// and print print the (empty) report.
class TFormKPDataCheck : public vcl::TForm {
public:
    explicit TFormKPDataCheck(vcl::TComponent* owner);

    vcl::TButton* ButtonPreview;
    vcl::TButton* ButtonPrint;
    vcl::TButton* ButtonCheck;
    vcl::TButton* ButtonHelp;
    vcl::TButton* ButtonExit;
    vcl::TPanel* PanelTitle;
    common::TTHStringGrid* THStringGridData;
    common::TFormPrint* FormPrintKPDataCheck;
};

// The command "数据检查": the window brought forward, or created.
void OpenDataCheck();

}  // namespace assetdesk
