/*
 * Runs the depreciation calculation behind two modal windows, first a reminder about workload
 * input and then the run itself. The run window hands the engine a set of hooks, through which the
 * engine reports progress, shows its boxes and asks whether to stop. The stop flag is shared: the
 * break button and the failure cases set it, the engine polls it, and the return button turns it
 * into the window's modal result. That result decides whether the voucher workbench opens
 * afterwards, and the operation log row lasts as long as the run window.
 */
#include "assetdesk/closing/formcalculatezj.h"

#include "assetdesk/checks/formjsreport.h"
#include "common/exceptionbox.h"
#include "assetdesk/session/functionrights.h"
#include "assetdesk/session/openers.h"
#include "assetdesk/session/operationlog.h"
#include "assetdesk/session/session.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"

namespace assetdesk {

namespace {

// The owner frees the control, while the parent shows it and is the origin of its coordinates. The
// scope controls are thus owned by the form but placed relative to GroupBox1.
template <class Control>
Control* Make(vcl::TWinControl* parent, vcl::TComponent* owner, const char* name, int left,
              int top, int width, int height) {
    auto* control = new Control(owner);
    control->SetName(name);
    control->SetParent(parent);
    control->SetBounds(left, top, width, height);
    return control;
}

// The code of a scope list's item ("01 行政部"): the text up to its first blank; empty for
// the list's first item, which stands for all.
std::string CodeOf(const vcl::TComboBox& box) {
    // Index 0 is the entry for all and -1 means nothing is selected, as in a list that was never
    // filled; both give no restriction.
    if (box.ItemIndex() <= 0) return "";
    std::string text = box.Text();
    return text.substr(0, text.find(' '));
}

}  // namespace

TFormInputGZL::TFormInputGZL(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormInputGZL");
    SetCaption("计算折旧");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetHelpContext(10330);
    SetBounds(0, 0, 380, 190);
    Label1 = Make<vcl::TLabel>(this, this, "Label1", 24, 20, 330, 90);
    Label1->SetCaption(
        "     本操作将进行当期固定资产的折旧计算。\r\n在进行计算之前,请检查本期的工作量输入是\r\n"
        "否正确？如没有请退出! 并进行工作量输入！ \r\n继续？");
    BitBtnOk = Make<vcl::TBitBtn>(this, this, "BitBtnOk", 40, 120, 84, 28);
    BitBtnOk->SetCaption("确定(&Y)");
    // A button's modal result closes the dialog by itself, so no click handlers are needed;
    // StartDepreciationRun goes on for mrOk alone.
    BitBtnOk->SetModalResult(vcl::mrOk);
    BitBtnExit = Make<vcl::TBitBtn>(this, this, "BitBtnExit", 144, 120, 84, 28);
    BitBtnExit->SetCaption("取消(&N)");
    BitBtnExit->SetModalResult(vcl::mrCancel);
    BitBtnHelp = Make<vcl::TBitBtn>(this, this, "BitBtnHelp", 248, 120, 84, 28);
    BitBtnHelp->SetCaption("帮助(&H)");
    BitBtnHelp->SetHelpContext(10330);
    DoCreate();
}

TFormCalculateZJSpeed_new::TFormCalculateZJSpeed_new(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormCalculateZJSpeed_new");
    SetCaption("计算折旧");
    SetBorderStyle(vcl::bsDialog);
    // Without border icons there is no close box, so the window is left through its buttons or by
    // the end of a run.
    SetBorderIcons({});
    SetPosition(vcl::poScreenCenter);
    SetBounds(0, 0, 430, 300);
    LabelHint = Make<vcl::TLabel>(this, this, "LabelHint", 20, 16, 390, 18);
    LabelHint->SetCaption("按开始按钮开始计算折旧");
    LabelKp = Make<vcl::TLabel>(this, this, "LabelKp", 20, 40, 200, 18);
    LabelKp->SetCaption("正在计算:");
    LabelKp->Hide();
    LabelNum = Make<vcl::TLabel>(this, this, "LabelNum", 230, 40, 180, 18);
    LabelNum->SetCaption("已计算 0 张卡片 ");
    LabelNum->Hide();
    PBCalculateSpeed = Make<vcl::TProgressBar>(this, this, "PBCalculateSpeed", 20, 64, 390, 20);
    GroupBox1 = Make<vcl::TGroupBox>(this, this, "GroupBox1", 20, 96, 390, 120);
    GroupBox1->SetCaption("选择范围");
    auto* labelBM = Make<vcl::TLabel>(GroupBox1, this, "Label2", 16, 28, 50, 18);
    labelBM->SetCaption("部门：");
    ComboBoxBM = Make<vcl::TComboBox>(GroupBox1, this, "ComboBoxBM", 70, 24, 300, 22);
    ComboBoxBM->SetStyle(vcl::csDropDownList);
    auto* labelLB = Make<vcl::TLabel>(GroupBox1, this, "Label3", 16, 58, 50, 18);
    labelLB->SetCaption("类别：");
    ComboBoxLB = Make<vcl::TComboBox>(GroupBox1, this, "ComboBoxLB", 70, 54, 300, 22);
    ComboBoxLB->SetStyle(vcl::csDropDownList);
    CheckBox1 = Make<vcl::TCheckBox>(GroupBox1, this, "CheckBox1", 16, 88, 300, 20);
    CheckBox1->SetCaption("包含下级部门或类别的卡片");
    ButtonStar = Make<vcl::TButton>(this, this, "ButtonStar", 60, 232, 84, 28);
    ButtonStar->SetCaption("开始");
    ButtonStar->OnClick = [this](vcl::TObject*) { ButtonStarClick(); };
    Buttonexit = Make<vcl::TButton>(this, this, "Buttonexit", 172, 232, 84, 28);
    Buttonexit->SetCaption("返回");
    Buttonexit->OnClick = [this](vcl::TObject*) { ButtonexitClick(); };
    Buttonbreak = Make<vcl::TButton>(this, this, "Buttonbreak", 284, 232, 84, 28);
    Buttonbreak->SetCaption("终止");
    Buttonbreak->SetEnabled(false);
    Buttonbreak->OnClick = [this](vcl::TObject*) { ButtonbreakClick(); };

    // The first six characters are year and month: "20240315" logs "202403月". The row is opened
    // once for the window, not for each press of "开始".
    logRow_ = BeginOperationLog("计算本期折旧。(" + Session().GszBusinessDate.substr(0, 6) + "月)");
    TPassHooks hooks;
    hooks.exceptionBox = ShowDepreciationExceptionBox;
    hooks.messageBox = ShowDepreciationMessageBox;
    // The calculation runs on the window's own thread, so clicks are handled just when messages
    // are pumped here. A click on "终止" is therefore worked off inside this call, and the flag
    // returned already reflects the answer.
    hooks.stopRequested = [this] {
        vcl::Application->ProcessMessages();  // lets "终止" through
        return stop_;
    };
    hooks.progress = [this](int position, int computed, int total) {
        Progress(position, computed, total);
    };
    // link_ is declared before run_, so the run is destroyed before the link its context came
    // from.
    run_ = std::make_unique<TDepreciationRun>(link_.Context(), hooks);
    run_->LoadMonthData();
    FillRunScopeLists();
    stop_ = false;
    DoCreate();
}

// Ends the row opened in the constructor, whichever way the window was closed.
TFormCalculateZJSpeed_new::~TFormCalculateZJSpeed_new() {
    EndOperationLog(logRow_);
}

// Fills both scope lists with the company's codes and names. An empty result leaves that box
// without items, which CodeOf reads as all; a failed select is told and the window still opens,
// keeping a list that was filled before the failure.
void TFormCalculateZJSpeed_new::FillRunScopeLists() {
    TMonthContext c = link_.Context();
    try {
        struct List {
            vcl::TComboBox* box;
            const char* all;
            std::string sql;
        };
        for (const List& list :
             {List{ComboBoxBM, "全部部门",
                   "select bmdm, bmmc from PUBBMXX where " + c.card.Company() + " order by bmdm"},
              List{ComboBoxLB, "全部类别",
                   "select lbdm, lbmc from FA_GDLB where " + c.card.Company() + " order by lbdm"}}) {
            TQueryRows rows = c.db().Select(list.sql);
            if (rows.Empty()) continue;
            list.box->Items().Clear();
            list.box->Items().Add(list.all);
            // Items read "code name", trimmed so that the first blank is the one after the code.
            // CodeOf cuts there, so this format and CodeOf must change together.
            for (const auto& row : rows.rows)
                list.box->Items().Add(std::string(base::Trim(row[0].AsString())) + " " +
                                      std::string(base::Trim(row[1].AsString())));
            list.box->SetItemIndex(0);
        }
    } catch (const std::exception&) {
        vcl::MessageDlg("不能连接数据库，无法取得部门数据", vcl::mtError, {vcl::mbOK});
    }
}

TRunScope TFormCalculateZJSpeed_new::Scope() const {
    return {CodeOf(*ComboBoxBM), CodeOf(*ComboBoxLB), CheckBox1->Checked()};
}

void TFormCalculateZJSpeed_new::Progress(int position, int computed, int total) {
    // The maximum goes first, so that the position falls within the range of the current run.
    PBCalculateSpeed->SetMax(total);
    PBCalculateSpeed->SetPosition(position);
    LabelNum->SetCaption("已计算 " + std::to_string(computed) + " 张卡片");
}

// Runs the engine over the chosen scope and turns its outcome into the window's state. The flag is
// cleared first, or a stop from an earlier run would end this one at its first poll. The break
// button is enabled just for the duration of Run.
void TFormCalculateZJSpeed_new::ButtonStarClick() {
    vcl::Screen->SetCursor(vcl::crHourGlass);
    stop_ = false;
    Buttonbreak->SetEnabled(true);
    LabelHint->SetCaption("正在整理卡片数据，请等候!");
    LabelKp->Show();
    LabelNum->Show();
    TRunScope scope = Scope();
    TRunOutcome outcome = run_->Run(scope);
    Buttonbreak->SetEnabled(false);
    vcl::Screen->SetCursor(vcl::crDefault);
    // Nothing was calculated over, so the window closes with cancel and the workbench is not
    // opened.
    if (outcome.resetFailed) {
        SetModalResult(vcl::mrCancel);
        return;
    }
    LabelHint->SetCaption("共有 " + std::to_string(outcome.pass.total) + " 张固定资产卡片");
    switch (outcome.pass.end) {
        case TPassResult::End::Stopped:  // the stop flag is set
        case TPassResult::End::Aborted:  // "返回" then closes with OK
            return;
        // The window stays open with its figures; the flag makes "返回" answer cancel, so the
        // workbench does not open after a failed save.
        case TPassResult::End::SaveFailed:
            stop_ = true;
            return;
        case TPassResult::End::LoadFailed:
            // Unlike a failed save, this goes on to the end steps, so the messages gathered so far
            // are still shown.
            stop_ = true;
            break;
        case TPassResult::End::Completed:
            break;
    }
    // The end steps.
    exceptions_.clear();
    for (const std::string& line : outcome.pass.messages) exceptions_ += line + "\r";
    // A run over everything closes the window by itself. After a partial run without messages the
    // window stays open, so that another scope can be calculated.
    if (scope.All()) SetModalResult(stop_ ? vcl::mrCancel : vcl::mrOk);
    if (!base::Trim(exceptions_).empty()) {
        ShowDepreciationExceptions(exceptions_);
        // Applies to a partial run, where no result is set yet: with one message the list is shown
        // and the window closes with cancel. A completed full run with messages keeps its mrOk,
        // and the workbench still opens.
        if (ModalResult() == vcl::mrNone) SetModalResult(vcl::mrCancel);
    }
}

// The calculation waits while the question is open, since the click arrives through the
// stopRequested hook. Answering no clears the flag and the run carries on.
void TFormCalculateZJSpeed_new::ButtonbreakClick() {
    if (vcl::MessageDlg("是否真要终止本次折旧计算？", vcl::mtConfirmation,
                        {vcl::mbYes, vcl::mbNo}) == vcl::mrYes) {
        stop_ = true;
        LabelKp->Hide();
        LabelNum->Hide();
    } else {
        stop_ = false;
    }
}

void TFormCalculateZJSpeed_new::ButtonexitClick() {
    // The flag left by the last run or break decides: mrOk leads ShowDepreciationRunWindow on to
    // the workbench, mrCancel does not.
    SetModalResult(stop_ ? vcl::mrCancel : vcl::mrOk);
}

std::uint8_t ShowDepreciationExceptionBox(const TEngineNotice& box) {
    std::unique_ptr<common::TFormExceptionMsg, vcl::FreeDeleter> form(
        new common::TFormExceptionMsg(nullptr));
    form->SetCaption(box.title);
    form->LabelExcpMSG->SetCaption(box.text);
    form->REdetailMsg->Lines().Add(box.detail);
    vcl::TModalResult answer = form->ShowModal();
    // Any answer but Abort and All, including closing the box, counts as 0.
    return answer == vcl::mrAbort ? 2 : answer == vcl::mrAll ? 1 : 0;
}

void ShowDepreciationMessageBox(const TEngineNotice& box) {
    vcl::MessageDlg(box.text,
                    box.kind == TEngineNotice::Kind::Information ? vcl::mtInformation : vcl::mtError,
                    {vcl::mbOK});
}

void OpenVoucherWorkbenchForDepreciation() {
    RunOpener("OpenVoucherWorkbench", "折旧分配表", "0");
}

// The form lives to the end of the function, so its log row is ended after the workbench opener
// has returned.
void ShowDepreciationRunWindow() {
    std::unique_ptr<TFormCalculateZJSpeed_new, vcl::FreeDeleter> form(
        new TFormCalculateZJSpeed_new(nullptr));
    if (form->ShowModal() == vcl::mrOk) OpenVoucherWorkbenchForDepreciation();
}

void StartDepreciationRun() {
    int right = FunctionRightIndex("(固资)折旧计算");
    if (!HasAnyRight({right}, "对不起,您没有计算折旧的权限。")) return;
    std::unique_ptr<TFormInputGZL, vcl::FreeDeleter> prompt(new TFormInputGZL(nullptr));
    if (prompt->ShowModal() != vcl::mrOk) return;
    // Frees the prompt now rather than at the end of the function, so it does not live on through
    // the whole run.
    prompt.reset();
    ShowDepreciationRunWindow();
}

}  // namespace assetdesk
