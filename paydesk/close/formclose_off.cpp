/*
 * Builds the close dialog and drives it in one of two modes, picked by the session's gvJTZT. In
 * the ordinary mode one button walks step_ from 1 to 4: the first two clicks run checks that can
 * only warn, the third writes the next run. In group mode a single click does the whole work. Both
 * modes read the session's values anew at the click, call the routines of payperiodclose.h and
 * hand a finished outcome to TCloseLink::Apply. The operation log begun in the constructor is
 * ended when the dialog closes.
 */
#include "paydesk/close/formclose_off.h"

#include "paydesk/session/openers.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "platform/vcl/application.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/place.h"

namespace paydesk {

namespace {

constexpr int CloseRight = 28;  // (工资)期末结帐

// "yyyy年m月d日." of a date text as the prompts write it.
std::string DateWords(const std::string& ymd) {
    // Expects yyyymmdd and keeps leading zeros: "20240131" gives "2024年01月31日.". A text shorter
    // than six characters makes substr throw.
    return ymd.substr(0, 4) + "年" + ymd.substr(4, 2) + "月" + ymd.substr(6, 2) + "日" + ".";
}

}  // namespace

TFormClose_Off::TFormClose_Off(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormClose_Off");
    SetCaption("结帐");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetBounds(0, 0, 530, 300);
    Panel2 = vcl::Place<vcl::TPanel>(this, this, "Panel2", 10, 34, 220, 140);
    Panel2->SetCaption("");
    LabelStep1 = vcl::Place<vcl::TLabel>(this, Panel2, "LabelStep1", 30, 23, 186, 18,
                                         "1 检查本次工资分摊的部门");
    LabelStep2 = vcl::Place<vcl::TLabel>(this, Panel2, "LabelStep2", 30, 55, 186, 18,
                                         "2 检查本次分摊是否都已编制凭证");
    LabelStep3 = vcl::Place<vcl::TLabel>(this, Panel2, "LabelStep3", 30, 87, 186, 18,
                                         "3  生成工资表中下次数据");
    ArrowButtonStep = new common::TArrowButton(this);
    ArrowButtonStep->SetName("ArrowButtonStep");
    ArrowButtonStep->SetParent(Panel2);
    ArrowButtonStep->SetBounds(8, 23, 18, 18);
    ArrowButtonStep->SetDirection(common::arwRIGHT);
    Label1 = vcl::Place<vcl::TLabel>(this, this, "Label1", 10, 10, 200, 18, "结账操作步骤：");
    // The prompt keeps its place whatever it says: room for the five lines of a finished close
    // (the new date and the advice to log in again), each line whole, with the year-end box
    // below it; a label sizing itself to the first prompt grew into the box.
    StepPrompt = vcl::Place<vcl::TLabel>(this, this, "StepPrompt", 240, 34, 280, 100);
    StepPrompt->SetAutoSize(false);
    StepPrompt->SetWordWrap(true);
    StepPrompt->SetCaption(
        "   检查所有的部门是否已参加本次工资\r\n发放的费用分摊，若是，结账进入第二\r\n"
        "步；反之，建议中止您结账。");
    CheckBoxndjz = vcl::Place<vcl::TCheckBox>(this, this, "CheckBoxndjz", 240, 146, 120, 20,
                                              "结年度账");
    ProgressBarJZ = vcl::Place<vcl::TProgressBar>(this, this, "ProgressBarJZ", 10, 190, 508, 16);
    ProgressBarJZ->SetMin(0);
    ProgressBarJZ->SetMax(100);
    ProgressBarJZ->SetVisible(false);
    Label_Title = vcl::Place<vcl::TLabel>(this, this, "Label_Title", 20, 16, 300, 22,
                                          " 集团公司月末结账");
    Label_Title->Font().SetHeight(-16);
    LabelJT = vcl::Place<vcl::TLabel>(this, this, "LabelJT", 20, 56, 490, 84);
    LabelJT->SetAutoSize(false);
    LabelJT->SetWordWrap(true);
    LabelJT->SetCaption(
        "若当前业务日期所在月份为12月,且选择\r\n结年度账，更新业务日期为下年的一月\r\n"
        "一号；反之，更新业务日期为当前业务\r\n日期加一天所在日期。");
    BitBtnNext = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnNext", "确定(&O)", 150, 224, 90,
                                              28, [this] { BitBtnNextClick(); });
    BitBtnNext->SetDefault(true);
    // Lies exactly over BitBtnNext, so wherever one of the two is shown the other has to be
    // hidden.
    BitBtnFinish = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnFinish", "完成(&F)", 150, 224,
                                                90, 28, [this] { SetModalResult(vcl::mrOk); });
    BitBtnFinish->SetVisible(false);
    BitBtnExit = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnExit", "取消(&C)", 250, 224, 90,
                                              28, [this] {
                                                  // Nothing is marked on the way out: a failed
                                                  // close kept nothing to restore.
                                                  SetModalResult(vcl::mrCancel);
                                              });
    BitBtnExit->SetCancel(true);
    BitBtnHelp = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnHelp", "帮助(&H)", 350, 224, 90,
                                              28, [] {
                                                  vcl::Application->HelpContext(
                                                      Session().gvJTZT ? 10169 : 10170);
                                              });
    OnShow = [this](vcl::TObject*) { FormShow(); };
    // Ends the log entry however the dialog is left, by finish, cancel or the window's own close,
    // since all of them pass through OnClose.
    OnClose = [this](vcl::TObject*, vcl::TCloseAction&) {
        EndOperationLog(logNumber_);
        logNumber_ = -1;
    };
    logNumber_ = BeginOperationLog("期末结账。");
    DoCreate();
}

void TFormClose_Off::FormShow() {
    step_ = 1;
    const TPaySession& s = Session();
    // Characters 4 and 5 are the month, so "20241215" shows the box and "20241115" hides it. The
    // length is tested first because substr on a shorter text could throw.
    CheckBoxndjz->SetVisible(s.gvYWRQ.size() >= 6 && s.gvYWRQ.substr(4, 2) == "12");
    const bool group = s.gvJTZT;
    // The progress bar is in the list but excluded by the condition, so it starts hidden in both
    // modes; step 3 shows it. The other controls belong to the ordinary mode and would lie under
    // the group texts.
    for (vcl::TControl* c : std::initializer_list<vcl::TControl*>{Panel2, StepPrompt,
                                                                   ProgressBarJZ, Label1})
        c->SetVisible(!group && c != ProgressBarJZ);
    LabelJT->SetVisible(group);
    Label_Title->SetVisible(group);
    LabelStep1->Font().SetColor(vcl::clBlue);
}

// Moves the blue highlight from the finished step to the next and puts the arrow beside it.
// arrowTop has to equal the top of the next label inside Panel2, 55 for step 2 and 87 for step 3.
void TFormClose_Off::MarkStep(vcl::TLabel* done, vcl::TLabel* next, int arrowTop) {
    done->Font().SetColor(vcl::clWindowText);
    if (next) next->Font().SetColor(vcl::clBlue);
    ArrowButtonStep->SetTop(arrowTop);
}

void TFormClose_Off::BitBtnNextClick() {
    if (Session().gvJTZT) {
        NextClickGroup();
        return;
    }
    BitBtnNext->SetCaption("下一步(&N)");
    const payclose::TCloseSession values = payclose::TCloseLink::SessionValues();
    if (step_ == 1) {
        // The result does not hold the wizard back: with or without a warning the next click goes
        // on to step 2. Stopping is left to the user, who can still cancel, as nothing has been
        // written yet.
        const std::string warning = payclose::CheckAllocatedDepartments(link_.Database(), values);
        if (!warning.empty()) ShowMessageBox(warning, pmInformation);
        step_ = 2;
        StepPrompt->SetCaption("若本次工资分摊都已编制凭证，结账进入\r\n第三步；反之，建议您中止结账。");
        MarkStep(LabelStep1, LabelStep2, 55);
    } else if (step_ == 2) {
        // Warns in the same way as step 1. After this click the next one writes to the database.
        const std::string warning = payclose::CheckAllocationVouchers(link_.Database(), values);
        if (!warning.empty()) ShowMessageBox(warning, pmInformation);
        step_ = 3;
        StepPrompt->SetCaption("把继承工资项的数据写入下次工资数据表。");
        MarkStep(LabelStep2, LabelStep3, 87);
    } else if (step_ == 3) {
        ProgressBarJZ->SetVisible(true);
        // By the time this returns true the session already holds the new date, which the closing
        // prompt reads from gvYWRQ.
        const bool done = CreateNextPayRun();
        ArrowButtonStep->SetVisible(false);
        LabelStep3->Font().SetColor(vcl::clWindowText);
        if (done) {
            step_ = 4;
            ProgressBarJZ->SetVisible(false);
            BitBtnNext->SetVisible(false);
            // The run is closed and cannot be cancelled any more, so the finish button is the one
            // left to press.
            BitBtnExit->SetVisible(false);
            BitBtnFinish->SetVisible(true);
            StepPrompt->SetCaption("结账完成！本次及本次以前次的所有数据\r\n都将只供查询，不可修改!下次登录的最新\r\n"
                                   "可使用日期为：" + DateWords(Session().gvYWRQ) +
                                   "\r\n\r\n如果继续工作，建议你'重新注册'进入。");
        } else {
            // step_ stays at 3 and the button is disabled, so another try means opening the dialog
            // again, which starts over with the checks.
            BitBtnNext->SetEnabled(false);
            StepPrompt->SetCaption("结账失败！请更正错误后，重新结账。");
        }
    }
}

// Wraps the routine of the same name, which needs its payclose:: qualifier because the plain name
// would find this method. The year-end box counts only while visible, so it has no effect outside
// December. On failure the message is shown and the session keeps its old run and date.
bool TFormClose_Off::CreateNextPayRun() {
    vcl::Screen->SetCursor(vcl::crHourGlass);
    const payclose::TCloseOutcome outcome = payclose::CreateNextPayRun(
        link_.Database(), payclose::TCloseLink::SessionValues(),
        CheckBoxndjz->Visible() && CheckBoxndjz->Checked(),
        [this](int progress) { ProgressBarJZ->SetPosition(progress); });
    vcl::Screen->SetCursor(vcl::crDefault);
    if (!outcome.done) {
        ShowMessageBox(outcome.message, pmWarning);
        return false;
    }
    payclose::TCloseLink::Apply(outcome);
    return true;
}

// Closes all categories of the company in one call, without the checks of the ordinary mode.
void TFormClose_Off::NextClickGroup() {
    payclose::TCloseSession values = payclose::TCloseLink::SessionValues();
    const payclose::TCloseOutcome outcome = payclose::CloseGroupMonths(
        link_.Database(), values, CheckBoxndjz->Visible() && CheckBoxndjz->Checked());
    if (!outcome.done) {
        // An empty message means the categories could not be read: the dialog stays as it was and
        // the button can be pressed again. With a message, cancel is the one way on that remains.
        if (!outcome.message.empty()) {
            ShowMessageBox(outcome.message, pmError);
            BitBtnExit->SetVisible(true);
            BitBtnFinish->SetVisible(false);
            BitBtnNext->SetVisible(false);
        }
        return;
    }
    payclose::TCloseLink::Apply(outcome);
    BitBtnNext->SetVisible(false);
    BitBtnExit->SetVisible(false);
    BitBtnFinish->SetVisible(true);
    LabelJT->SetCaption(
        "结账完成！本次及本次以前的所有数据都将只能查询，不可修改!下期登录的最新可使用日期为：" +
        DateWords(outcome.ywrq));
}

void OpenPeriodClose() {
    if (!HasAnyRight({CloseRight}, "对不起，您没有结账的权限。")) return;
    // The form has no owner, so this pointer alone frees it once ShowModal returns.
    std::unique_ptr<TFormClose_Off, vcl::FreeDeleter> form(new TFormClose_Off(nullptr));
    form->ShowModal();
}

}  // namespace paydesk
