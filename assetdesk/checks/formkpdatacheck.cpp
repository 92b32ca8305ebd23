/*
 * Keeps one data check window as an MDI child and lays out its report grid and buttons.
 * OpenDataCheck looks the window up by form name among the open forms, so the name set in the
 * constructor is what stops a second copy. The grid is handed to the print engine once, during
 * construction, and the preview and print buttons then just call that engine.
 */
#include "assetdesk/checks/formkpdatacheck.h"

namespace assetdesk {

void OpenDataCheck() {
    vcl::TCustomForm* form = vcl::Screen->FindForm("FormKPDataCheck");
    if (!form) form = new TFormKPDataCheck(vcl::Application->MainForm());
    form->Show();
    // A minimized window would come to the front as an icon, so it is restored first.
    if (form->WindowState() == vcl::wsMinimized) form->SetWindowState(vcl::wsNormal);
    form->BringToFront();
}

TFormKPDataCheck::TFormKPDataCheck(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormKPDataCheck");
    SetCaption("数据检查");
    SetFormStyle(vcl::fsMDIChild);
    SetBounds(0, 0, 640, 440);
    // Closing frees the window instead of hiding it, so the next OpenDataCheck finds none and
    // builds a new one.
    OnClose = [](vcl::TObject*, vcl::TCloseAction& action) { action = vcl::caFree; };

    // Each row carries the address of the member that receives the button, so the loop can create
    // the buttons and fill the members together. The handlers are attached further down, once
    // every button exists.
    struct TCommand {
        vcl::TButton** Button;
        const char* Name;
        const char* Caption;
        const char* Hint;
    };
    const TCommand commands[] = {
        {&ButtonPreview, "ButtonPreview", "预览", "打印预览"},
        {&ButtonPrint, "ButtonPrint", "打印", "打印"},
        {&ButtonCheck, "ButtonCheck", "检查", "固定资产数据检查|"},
        {&ButtonHelp, "ButtonHelp", "帮助", "帮助"},
        {&ButtonExit, "ButtonExit", "退出", "退出"},
    };
    int left = 4;
    for (const TCommand& command : commands) {
        auto* button = new vcl::TButton(this);
        button->SetName(command.Name);
        button->SetParent(this);
        button->SetBounds(left, 4, 64, 28);
        button->SetCaption(command.Caption);
        button->SetHint(command.Hint);
        *command.Button = button;
        // Width 64 plus a gap of 4: the buttons start at 4, 72, 140, 208 and 276.
        left += 68;
    }

    PanelTitle = new vcl::TPanel(this);
    PanelTitle->SetName("PanelTitle");
    PanelTitle->SetParent(this);
    PanelTitle->SetBounds(4, 38, 624, 36);
    PanelTitle->SetCaption("数据检查报告");
    PanelTitle->Font().SetHeight(-18);

    THStringGridData = new common::TTHStringGrid(this);
    THStringGridData->SetName("THStringGridData");
    THStringGridData->SetParent(this);
    THStringGridData->SetBounds(4, 78, 624, 326);
    THStringGridData->SetColCount(3);
    // One heading row and one body row, since a grid needs at least one row that is not fixed.
    THStringGridData->SetRowCount(2);
    THStringGridData->SetFixedCols(0);
    THStringGridData->SetFixedRows(1);
    const std::pair<const char*, int> columns[] = {
        {"序号", 50}, {"检查项目", 260}, {"检查结果", 300}};
    for (int c = 0; c < 3; ++c) {
        THStringGridData->GridCols().Items(c)->SetCaption(columns[c].first);
        THStringGridData->SetColWidths(c, columns[c].second);
    }

    FormPrintKPDataCheck = new common::TFormPrint(this);
    FormPrintKPDataCheck->SetName("FormPrintKPDataCheck");
    FormPrintKPDataCheck->SetGrid(THStringGridData);
    FormPrintKPDataCheck->ReportTitle = "数据检查报告";

    ButtonPreview->OnClick = [this](vcl::TObject*) { FormPrintKPDataCheck->Preview(); };
    ButtonPrint->OnClick = [this](vcl::TObject*) { FormPrintKPDataCheck->Print(); };
    ButtonCheck->SetEnabled(false);
    ButtonHelp->OnClick = [](vcl::TObject*) { vcl::Application->HelpContext(10300); };
    ButtonExit->OnClick = [this](vcl::TObject*) { Close(); };
    DoCreate();
}

}  // namespace assetdesk
