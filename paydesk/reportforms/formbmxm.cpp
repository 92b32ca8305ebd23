/*
 * Builds an MDI child window in code: menu, speed bar, a panel of condition boxes, a five-column
 * grid, and a print form with an export component on top of it. The form owns what it creates, so
 * the raw pointers in its fields last as long as the window. Construction order matters where a
 * later part refers to an earlier one: the export component needs the print form, and both texts
 * and print items are addressed by position. The opener finds an existing window through its
 * component name before it creates another, and closing frees the window.
 */
#include "paydesk/reportforms/formbmxm.h"

#include "common/controls/toolbarsize.h"
#include "paydesk/reports/reportsession.h"
#include "paydesk/session/datamoduleclient.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "platform/base/exceptions.h"
#include "platform/vcl/application.h"
#include "platform/vcl/place.h"

namespace paydesk {

namespace {

// Shared by the window caption, the heading label and the printed title, so that the three cannot
// drift apart.
constexpr const char* WindowCaption = "部门项目统计表";

}  // namespace

TFormBMXM::TFormBMXM(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormBMXM");
    SetCaption(WindowCaption);
    SetFormStyle(vcl::fsMDIChild);
    SetBounds(0, 0, 720, 480);
    // caFree destroys the form on closing, which also removes it from its owner's components. The
    // opener's search by name then finds nothing and builds a new window; with the default of an
    // MDI child it would find the minimised one.
    OnClose = [](vcl::TObject*, vcl::TCloseAction& action) { action = vcl::caFree; };

    MainMenuZb = new vcl::TMainMenu(this);
    MainMenuZb->SetName("MainMenuZb");
    vcl::TMenuItem* file = vcl::NewMenuItem(this, MainMenuZb->Items(), "MFile", "文件(&F)");
    vcl::NewMenuItem(this, file, "MFile_Preview", " 预览打印(&R)")->SetShortCut(vcl::TextToShortCut("Ctrl+R"));
    vcl::NewMenuItem(this, file, "MFile_Print", " 打印(&P)")->SetShortCut(vcl::TextToShortCut("Ctrl+P"));
    vcl::NewMenuItem(this, file, "MFile_DeptDetail", " 分部门（明细）打印");
    vcl::NewMenuItem(this, file, "MFile_DeptTop", " 分部门（一级）打印");
    // The lambda reads ExpandPrint21 when the item is clicked, not now: the field is still null
    // here and is set near the end of the constructor. Capturing the pointer's value instead would
    // keep that null.
    vcl::NewMenuItem(this, file, "NOut", " 数据输出", [this] { ExpandPrint21->Execute(); });
    vcl::NewMenuItem(this, file, "MFile_Exit", " 退出(&X)")->SetShortCut(vcl::TextToShortCut("Ctrl+X"));
    vcl::TMenuItem* run = vcl::NewMenuItem(this, MainMenuZb->Items(), "MExec", " 执行(&R)");
    vcl::TMenuItem* filter = vcl::NewMenuItem(this, run, "MExec_Filter", " 筛选(&F)");
    vcl::NewMenuItem(this, filter, "MExec_FilterOption", " 筛选选项(&F)")->SetShortCut(vcl::TextToShortCut("Ctrl+F"));
    vcl::NewMenuItem(this, filter, "MExec_FilterUndo", " 恢复(&U)");
    vcl::NewMenuItem(this, run, "MExec_refresh", " 刷新(&R)")->SetShortCut(vcl::TextToShortCut("F5"));
    vcl::NewMenuItem(this, run, "MExec_Find", " 查找(&L)")->SetShortCut(vcl::TextToShortCut("Ctrl+L"));
    SetMenu(MainMenuZb);

    SpeedBar = common::NewSpeedBar(this, "SpeedBarZZ");
    for (const auto& [section, name, caption] :
         {std::tuple{"File", "SpeedItemPreview", "预览"}, std::tuple{"File", "SpeedItemPrint", "打印"},
          std::tuple{"Execute", "SpeedItemFind", "查找"}, std::tuple{"Execute", "SpeedItemFilter", "筛选"},
          std::tuple{"Execute", "SpeedItemUndo", "恢复"}, std::tuple{"Execute", "refresh", "刷新"},
          std::tuple{"Exit", "SpeedItem1", "帮助"}, std::tuple{"Exit", "SpeedItem6", "退出"}})
        SpeedBar->AddButton(section, name, caption, [](vcl::TObject*) {});
    SpeedBar->ArrangeItems();

    auto* top = vcl::Place<vcl::TPanel>(this, this, "PanelTop", 0, 44, 720, 84);
    top->SetAlign(vcl::alTop);
    // A VCL panel draws its caption in its middle, so it is blanked to keep text from showing
    // among the boxes.
    top->SetCaption("");
    LabelTitle = vcl::Place<vcl::TLabel>(this, top, "LabelTitle", 270, 6, 180, 28, WindowCaption);
    // A negative font height is the VCL's way to ask for the character height without internal
    // leading, here 22 pixels.
    LabelTitle->Font().SetHeight(-22);
    LabelTitle->Font().SetStyle({vcl::fsBold});
    SpinEdityear = vcl::Place<vcl::TSpinEdit>(this, top, "SpinEdityear", 12, 46, 64, 24);
    // By the VCL's convention equal bounds on a spin edit mean no limit, so 0 and 0 leave the year
    // unrestricted.
    SpinEdityear->SetMinValue(0);
    SpinEdityear->SetMaxValue(0);
    vcl::PlaceFixedLabel(this, top, "LabelYear", 80, 50, 16, 18, "年");
    SpinEditStartCs = vcl::Place<vcl::TSpinEdit>(this, top, "SpinEditStartCs", 100, 46, 46, 24);
    vcl::PlaceFixedLabel(this, top, "LabelZhi", 150, 50, 16, 18, "至");
    SpinEditEndCs = vcl::Place<vcl::TSpinEdit>(this, top, "SpinEditEndCs", 170, 46, 46, 24);
    vcl::PlaceFixedLabel(this, top, "LabelCi", 220, 50, 16, 18, "次");
    for (vcl::TSpinEdit* box : {SpinEditStartCs, SpinEditEndCs}) {
        box->SetMinValue(1);
        box->SetText("1");
    }
    LabelRS = vcl::PlaceFixedLabel(this, top, "LabelRS", 250, 50, 60, 18, "LabelRS");
    RadioGroup1 = vcl::Place<vcl::TRadioGroup>(this, top, "RadioGroup1", 330, 38, 360, 40);
    RadioGroup1->SetColumns(3);
    for (const char* level : {"一级部门", "明细部门", "所有部门"}) RadioGroup1->Items().Add(level);
    // Index 2 is the third entry, 所有部门. It is set after the loop because an index has nothing to
    // select while the list is empty.
    RadioGroup1->SetItemIndex(2);

    WStringgrid1 = new common::TWStringgrid(this);
    WStringgrid1->SetName("WStringgrid1");
    WStringgrid1->SetParent(this);
    WStringgrid1->SetAlign(vcl::alClient);
    WStringgrid1->SetColCount(5);
    // A VCL grid must have more rows than fixed rows, so the empty grid keeps a heading and one
    // blank row, and the row count is set before the fixed rows.
    WStringgrid1->SetRowCount(2);
    WStringgrid1->SetFixedCols(0);
    WStringgrid1->SetFixedRows(1);
    WStringgrid1->SetFirstRowHeight(24);
    const char* titles[] = {"部门代码", "部门名称", "借方科目", "贷方科目", "金额"};
    for (int col = 0; col < 5; ++col) {
        common::TWColumn* column = WStringgrid1->Columns().GetColumn(col);
        column->Title().SetCaption(titles[col]);
        // Column 1, the department name, gets 160 and the other four 110 each: 600 in all, which
        // fits the window's width of 720.
        column->SetWidth(col == 1 ? 160 : 110);
        WStringgrid1->SetCells(col, 0, titles[col]);
    }
    // Index 4 is the last title, 金额; this index has to follow if the titles are reordered.
    common::TWColumn* amount = WStringgrid1->Columns().GetColumn(4);
    amount->SetDataType(common::ctCurrency);
    amount->SetDataDec(2);

    const TPaySession& s = Session();
    FormPrintZB = new common::TFormPrint(this);
    FormPrintZB->SetName("FormPrintZB");
    FormPrintZB->PrintSum = true;
    FormPrintZB->SumRowCountBottom = 1;
    FormPrintZB->RowsPerPage = 43;
    FormPrintZB->GridTop = 126;
    // The order of the kinds fixes the indexes used below: 0 company, 1 printing operator, 2 page
    // number, 3 date and time, 4 title. A kind inserted before the title would shift the texts
    // onto the wrong items.
    for (common::TPDataType kind : {common::ptCompany, common::ptPrintMan, common::ptPageNumber,
                                    common::ptDateTime, common::ptTitle})
        FormPrintZB->OtherItems().Add().DataType = kind;
    FormPrintZB->OtherItems().Items(0).Text = "单位:" + s.gvHSDWMC;
    FormPrintZB->OtherItems().Items(1).Text = "打印人:" + s.gvCZY.Name;
    FormPrintZB->OtherItems().Items(4).Text = WindowCaption;
    ExpandPrint21 = new common::TExpandPrint2(this);
    ExpandPrint21->SetName("ExpandPrint21");
    ExpandPrint21->ASprint = FormPrintZB;

    // The current run's sums per department, opened for the page it was laid out for.
    try {
        // A failure is reported and the window still opens. Were the exception to leave the
        // constructor, the form would be destroyed and the opener would have nothing to show.
        TDataModuleClient::Instance().OpenDepartmentTotals();
    } catch (const base::Exception&) {
        ShowMessageBox(reports::DatabaseTrouble, pmInformation);
    }
    DoCreate();
}

// Looks for the window by the name its constructor sets, so the two strings must stay equal. The
// cast yields null both when nothing is found and when the component is of another class; in
// either case a new form is created with the main form as its owner, which is what lets the next
// call find it.
void OpenDepartmentItemStatistics() {
    vcl::TComponent* main = vcl::Application->MainForm();
    auto* form = dynamic_cast<TFormBMXM*>(main ? main->FindComponent("FormBMXM") : nullptr);
    if (!form) form = new TFormBMXM(main);
    form->Show();
}

}  // namespace paydesk
