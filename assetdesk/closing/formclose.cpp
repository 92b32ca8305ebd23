/*
 * Leads the operator through the month-end close, either as five checked steps or, for a group
 * set, as one action. BitBtnNextClick drives it: RunStep carries out the current step and answers
 * passed, failed or again, and the handler advances, blocks or stays accordingly. The current step
 * is held in step_, which SetStep keeps in line with the highlighted label and the arrow. Steps 1
 * to 4 can stop the close before anything is moved forward, and step 5 performs it, moves the
 * session's business date and switches the window to its finished state. The reconciliation of
 * step 4 is shown in a dialog of its own.
 */
#include "assetdesk/closing/formclose.h"

#include "assetdesk/closing/formcalculatezj.h"
#include "assetdesk/closing/businessdate.h"
#include "assetdesk/session/functionrights.h"
#include "assetdesk/session/openers.h"
#include "assetdesk/session/operationlog.h"
#include "assetdesk/session/session.h"
#include "platform/base/formatting.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"

namespace assetdesk {

namespace {

vcl::TLabel* NewLabel(vcl::TWinControl* parent, vcl::TComponent* owner, const char* name,
                      const std::string& caption, int left, int top, int width, int height) {
    auto* label = new vcl::TLabel(owner);
    label->SetName(name);
    label->SetParent(parent);
    label->SetBounds(left, top, width, height);
    label->SetCaption(caption);
    return label;
}

// The parent is also the owner, so a button is freed with the window it sits on.
vcl::TBitBtn* NewButton(vcl::TWinControl* parent, const char* name, const char* caption, int left,
                        int top) {
    auto* button = new vcl::TBitBtn(parent);
    button->SetName(name);
    button->SetParent(parent);
    button->SetBounds(left, top, 84, 28);
    button->SetCaption(caption);
    return button;
}

// Thousands separators and two decimals: 1234.5 becomes "1,234.50".
std::string Amount(double value) {
    return base::FormatFloat("#,##0.00", value);
}

// Length is compared first, so an empty date or a seven-digit one such as "2024031" is refused
// without looking at its characters.
bool AllDigits(const std::string& text, std::size_t length) {
    if (text.size() != length) return false;
    for (char ch : text)
        if (ch < '0' || ch > '9') return false;
    return true;
}

// Indexed from 0 while steps count from 1: entry 0 belongs to step 1 and entry 3 to step 4. The
// text for step 5 depends on the options and is chosen in BitBtnNextClick.
const char* const StepPrompts[] = {
    " 检查本期计算的折旧是否正确。如检查\r\n结果正确，结帐进入第二步；反之结账\r\n被终止，需重新计算本期折旧，再结账;",
    "如本期所有业务都已审核，结账进入\r第三步；反之，结账被终止，审核所\r有业务后才能结账。",
    "如账套参数定义月末结账前要求所有\r业务均编制凭证。如本期还有业务没\r有编制凭证,结账将被终止；反之，结\r账进入第四步。",
    "如账套参数选定对账不平不予结账,如本期业务发生额与账务系统记录发生额不平结账将被终止；反之，结账进入第四步。",
};

// What the operator does when the reconciliation stops the close.
constexpr const char* UnpostedLedger =
    "账务系统本月没有记账的凭证，对账不平，结账被终止。请在账务系统中审核并记账本月的凭证后重新结账；"
    "或在 功能→基础信息设置→账套参数 中选定“对账不平允许结账”。";
constexpr const char* Unreconciled =
    "本期业务发生额与账务系统记录发生额不平，结账被终止。请查明不平的原因后重新结账；"
    "或在 功能→基础信息设置→账套参数 中选定“对账不平允许结账”。";
// Shown beside the steps whenever a step stops the close.
constexpr const char* Stopped = "结账被终止：请按提示处理后，重新进入月末结账。";

}  // namespace

// Sets the asset system's movements on the left against the ledger's debit and credit on the
// right. An administrative set has no accumulated depreciation row, so the window is lower and
// those four label members are not assigned.
TFormDZResult::TFormDZResult(vcl::TComponent* owner, const TReconciliation& r)
    : vcl::TForm(owner) {
    SetName(r.administrative ? "FormDZResult_XZ" : "FormDZResult");
    SetCaption("对帐");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetBounds(0, 0, 520, r.administrative ? 220 : 250);
    NewLabel(this, this, "LabelTitle", "对账结果：", 16, 12, 120, 18);
    NewLabel(this, this, "LabelKm", "对账科目", 16, 40, 90, 18);
    NewLabel(this, this, "LabelFA", "固定资产系统", 130, 40, 170, 18);
    NewLabel(this, this, "LabelGL", "账务系统", 320, 40, 170, 18);
    NewLabel(this, this, "LabelJ1", "借方", 130, 62, 80, 18);
    NewLabel(this, this, "LabelD1", "贷方", 215, 62, 80, 18);
    NewLabel(this, this, "LabelJ2", "借方", 320, 62, 80, 18);
    NewLabel(this, this, "LabelD2", "贷方", 405, 62, 80, 18);
    NewLabel(this, this, "LabelRowGD", "固定资产", 16, 88, 90, 18);
    // A figure that is off is shown in red. Both sides of a pair are given the same test, so the
    // asset figure and its ledger counterpart turn red together.
    auto value = [&](const char* name, double amount, bool off, int left, int top) {
        vcl::TLabel* label = NewLabel(this, this, name, Amount(amount), left, top, 84, 18);
        if (off) label->Font().SetColor(vcl::clRed);
        return label;
    };
    LabelGDJg = value("LabelGDJg", r.assetIncrease, r.AssetIncreaseOff(), 130, 88);
    LabelGDDg = value("LabelGDDg", r.assetDecrease, r.AssetDecreaseOff(), 215, 88);
    LabelGDJz = value("LabelGDJz", r.assetDebit, r.AssetIncreaseOff(), 320, 88);
    LabelGDDz = value("LabelGDDz", r.assetCredit, r.AssetDecreaseOff(), 405, 88);
    int bottom = 120;
    if (!r.administrative) {
        NewLabel(this, this, "LabelRowLZ", "累计折旧", 16, 114, 90, 18);
        // Accumulated depreciation grows on the credit side, so its decrease stands under debit
        // and its increase under credit, the reverse of the asset row.
        LabelLZJg = value("LabelLZJg", r.deprDecrease, r.DeprDecreaseOff(), 130, 114);
        LabelLZDg = value("LabelLZDg", r.deprIncrease, r.DeprIncreaseOff(), 215, 114);
        LabelLZJz = value("LabelLZJz", r.deprDebit, r.DeprDecreaseOff(), 320, 114);
        LabelLZDz = value("LabelLZDz", r.deprCredit, r.DeprIncreaseOff(), 405, 114);
        // One row further down: the result line moves from 120 to 146 and the button from 150 to
        // 176, within the taller window.
        bottom = 146;
    }
    // The empty ledger is a special case of not balancing, so it is tested second and given its
    // own wording.
    LabelResult = NewLabel(this, this, "LabelResult",
                           r.Balanced()       ? "对账平衡！"
                           : r.LedgerEmpty() ? "不平衡：账务系统本月没有记账的凭证"
                                             : "不平衡",
                           130, bottom, 360, 18);
    BitBtn1 = NewButton(this, "BitBtn1", "确定(&O)", 410, bottom + 30);
    BitBtn1->SetModalResult(vcl::mrOk);
    DoCreate();
}

TFormClose_off::TFormClose_off(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormClose_off");
    SetCaption("月末结账");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetHelpContext(10370);
    SetBounds(0, 0, 560, 330);
    Panel2 = new vcl::TPanel(this);
    Panel2->SetName("Panel2");
    Panel2->SetParent(this);
    Panel2->SetBounds(12, 12, 236, 220);
    Panel2->SetCaption("");
    const char* steps[] = {"1 折旧计算检查", "2 检查所有业务是否已审核", "3 检查所有业务是否已编制凭证",
                           "4 对账", "5 计算下月的折旧"};
    // The labels stand 40 apart, at 20, 60, 100, 140 and 180; SetStep takes the arrow's position
    // from them.
    for (int i = 0; i < 5; ++i) {
        std::string name = "LabelStep" + std::to_string(i + 1);
        LabelStep[i] = NewLabel(Panel2, this, name.c_str(), steps[i], 30, 20 + 40 * i, 200, 18);
    }
    ArrowButtonStep = NewLabel(Panel2, this, "ArrowButtonStep", "→", 8, 20, 20, 18);
    Label5 = NewLabel(this, this, "Label5", "结账操作步骤：", 262, 16, 280, 18);
    StepPrompt = NewLabel(this, this, "StepPrompt", StepPrompts[0], 262, 44, 280, 120);
    StepPrompt->SetWordWrap(true);
    LabelKp = NewLabel(this, this, "LabelKp", "", 262, 176, 280, 18);
    PBarstep = new vcl::TProgressBar(this);
    PBarstep->SetName("PBarstep");
    PBarstep->SetParent(this);
    PBarstep->SetBounds(262, 200, 280, 18);
    PBarstep->Hide();
    // These two labels share the area of the step panel; FormShow makes one set or the other
    // visible.
    Label_Title = NewLabel(this, this, "Label_Title", " 集团公司月末结账", 20, 20, 300, 20);
    LabelJT = NewLabel(this, this, "LabelJT",
                       "若当前业务日期所在月份为12月，更新业务日\r\n期为下年的一月一号；反之，更新业务日期为\r\n下月的一号。",
                       20, 60, 470, 120);
    LabelJT->SetWordWrap(true);
    BitBtnNext = NewButton(this, "BitBtnNext", "确定(&O)", 120, 260);
    BitBtnNext->OnClick = [this](vcl::TObject*) { BitBtnNextClick(); };
    // Occupies the same place as BitBtnNext and stays hidden until Done swaps the two.
    BitBtnFinish = NewButton(this, "BitBtnFinish", "完成(&F)", 120, 260);
    BitBtnFinish->Hide();
    BitBtnFinish->OnClick = [this](vcl::TObject*) { BitBtnFinishClick(); };
    BitBtnExit = NewButton(this, "BitBtnExit", "退出(&C)", 220, 260);
    BitBtnExit->SetModalResult(vcl::mrCancel);
    BitBtn3 = NewButton(this, "BitBtn3", "帮助(&H)", 320, 260);
    BitBtn3->SetHelpContext(10370);
    BitBtn3->OnClick = [](vcl::TObject*) { vcl::Application->HelpContext(10370); };
    OnShow = [this](vcl::TObject*) { FormShow(); };
    logRow_ = BeginOperationLog("期末结帐。");
    DoCreate();
}

TFormClose_off::~TFormClose_off() {
    EndOperationLog(logRow_);
}

// Fits the window to the account set's options each time it is shown: a group set sees the
// single-action text, any other set the steps. The fifth step mentions next month's depreciation
// when that option is on and the set is not administrative.
void TFormClose_off::FormShow() {
    const TMonthOptions options = MonthOptions();
    bool group = options.groupSet;
    Panel2->SetVisible(!group);
    StepPrompt->SetVisible(!group);
    Label5->SetVisible(!group);
    LabelJT->SetVisible(group);
    Label_Title->SetVisible(group);
    LabelStep[4]->SetCaption(options.computeNextMonth && !options.administrative ? "5 计算下月的折旧"
                                                                                 : "5 更新卡片");
    if (options.administrative) {
        LabelStep[0]->SetCaption("1 卡片检查");
        StepPrompt->SetCaption("卡片数据检查");
    }
    SetStep(step_);
}

// The step must lie between 1 and 5, because it indexes the five labels as step_ - 1.
void TFormClose_off::SetStep(int step) {
    step_ = step;
    for (int i = 0; i < 5; ++i)
        LabelStep[i]->Font().SetColor(i + 1 == step_ ? vcl::clBlue : vcl::clWindowText);
    ArrowButtonStep->SetTop(LabelStep[step_ - 1]->Top());
}

// Carries out the step in step_ with a fresh context and a fresh TMonthClose, so nothing held in
// that object passes from one step to the next. The return value tells BitBtnNextClick whether to
// advance, block or allow another try.
TFormClose_off::TStepEnd TFormClose_off::RunStep() {
    TMonthContext context = link_.Context();
    TPassHooks hooks;
    hooks.exceptionBox = ShowDepreciationExceptionBox;
    hooks.messageBox = ShowDepreciationMessageBox;
    // True lets the engine go on despite the mismatch; Abort or closing the box gives false.
    hooks.mismatch = [](const std::string& text) {
        return vcl::MessageDlg(text, vcl::mtWarning, {vcl::mbAbort, vcl::mbIgnore}) == vcl::mrIgnore;
    };
    // The bar appears with the first progress report, so a step that reports none never shows it.
    hooks.progress = [this](int position, int, int total) {
        PBarstep->SetMax(total);
        PBarstep->SetPosition(position);
        PBarstep->Show();
    };
    auto hideProgress = [this] {
        PBarstep->SetPosition(0);
        PBarstep->Hide();
        LabelKp->SetCaption("");
    };
    auto verdict = [](bool passed) { return passed ? TStepEnd::Passed : TStepEnd::Failed; };
    TMonthClose close(context, hooks);
    switch (step_) {
        case 1: {
            if (context.options.administrative) return TStepEnd::Passed;
            // Yes skips the check and passes the step at once; no starts the recalculation that
            // verifies the period.
            if (vcl::MessageDlg("不检查本期折旧计算。(如不检查，折旧数据如有误无法排除)",
                                vcl::mtInformation, {vcl::mbYes, vcl::mbNo}) == vcl::mrYes)
                return TStepEnd::Passed;
            LabelKp->SetCaption("正在整理卡片数据，请等候!");
            bool passed = close.CheckPeriodDepreciation();
            hideProgress();
            return verdict(passed);
        }
        case 2:
            return verdict(close.CheckAllAudited());
        case 3:
            return verdict(close.CheckVouchersMade());
        case 4: {
            std::optional<TReconciliation> figures = close.ReconcileWithLedger();
            // Without figures there is nothing to show or judge, so the step fails before the
            // result window is built.
            if (!figures) return TStepEnd::Failed;
            std::unique_ptr<TFormDZResult, vcl::FreeDeleter> result(
                new TFormDZResult(this, *figures));
            result->ShowModal();
            // Whether the step passes is asked separately from what the window displayed. The
            // figures may differ and still pass, as the parameter named in the messages allows.
            if (close.ReconciliationPasses(*figures)) return TStepEnd::Passed;
            vcl::MessageDlg(figures->LedgerEmpty() ? UnpostedLedger : Unreconciled,
                            vcl::mtWarning, {vcl::mbOK});
            return TStepEnd::Failed;
        }
        default: {
            TCloseOutcome outcome = close.Close();
            hideProgress();
            // A failed update changed nothing: the step may be tried again.
            if (!outcome.updated) return TStepEnd::Again;
            // The date moves as soon as the update has gone through, even when the rest of the
            // close was not completed, so the session agrees with the month now stored. That case
            // then fails the step and blocks the button.
            MoveBusinessDate(outcome.newDate);
            if (!outcome.done) return TStepEnd::Failed;
            Done(outcome.newDate);
            return TStepEnd::Passed;
        }
    }
}

// Switches the window to its end state, leaving "完成" as the way forward in place of next and exit.
// The date must be in yyyymmdd form: "20240401" reads "2024年04月01日", with the day fixed as 01.
void TFormClose_off::Done(const std::string& newDate) {
    BitBtnNext->Hide();
    BitBtnExit->Hide();
    BitBtnFinish->Show();
    std::string text = "结账完成！本月及本月以前的所有数据\r都将只能查询，不可修改!下期登录的最新可使用日期为：" +
                       newDate.substr(0, 4) + "年" + newDate.substr(4, 2) + "月01日.";
    StepPrompt->SetCaption(text);
    // The same message goes to both labels, because FormShow left just one of them visible.
    LabelJT->SetCaption(
        "结账完成！本月及本月以前的所有数据都将只能查询，不可修改!下期登录的最新可使用日期为：" +
        newDate.substr(0, 4) + "年" + newDate.substr(4, 2) + "月01日.");
    ArrowButtonStep->Hide();
    LabelStep[4]->Font().SetColor(vcl::clWindowText);
}

void TFormClose_off::BitBtnFinishClick() {
    ShowBusinessDatePanels();
    SetModalResult(vcl::mrOk);
}

// One click is one step. A group set takes the short path: its close runs without hooks, and the
// date and the end state follow once it has returned a new date.
void TFormClose_off::BitBtnNextClick() {
    if (MonthOptions().groupSet) {
        TMonthClose close(link_.Context());
        std::string newDate = close.GroupClose();  // a failure reaches the program's handler
        MoveBusinessDate(newDate);
        Done(newDate);
        return;
    }
    // The button starts as "确定" and reads "下一步" from the first click on.
    BitBtnNext->SetCaption("下一步(&N)");
    TStepEnd end = RunStep();
    // The step, its prompt and the enabled button are left as they are, so the next click repeats
    // the close.
    if (end == TStepEnd::Again) return;
    if (end == TStepEnd::Failed) {
        // A failed step cannot be repeated here. The operator leaves the window, and opening it
        // again starts from step 1.
        BitBtnNext->SetEnabled(false);
        StepPrompt->SetCaption(Stopped);
        return;
    }
    // After step 5 Done has already set the final texts. Going on would call SetStep(6), beyond
    // the last label.
    if (step_ == 5) return;
    if (step_ == 3 && !MonthOptions().voucherBeforeClose) {
        StepPrompt->SetCaption(StepPrompts[3]);
    } else if (step_ == 4) {
        TMonthOptions options = MonthOptions();
        StepPrompt->SetCaption(!options.administrative && options.computeNextMonth
                                   ? "计算下月的折旧,更新卡片，折旧分配表"
                                   : "更新卡片");
    } else {
        // step_ still names the finished step, so as a 0-based index it picks the prompt of the
        // next one: after step 1, entry 1 is the text for step 2.
        StepPrompt->SetCaption(StepPrompts[step_]);
    }
    SetStep(step_ + 1);
}

// Checks the right, then the start date, then the business date, and opens the window once all
// three hold. Both dates must be eight digits, since the close cuts year and month out of them by
// position.
void OpenMonthEndClose() {
    int right = FunctionRightIndex("(固资)期末结帐");
    if (!HasAnyRight({right}, "对不起,您没有期末结帐的权限。")) return;
    const TAssetSession& s = Session();
    if (!AllDigits(s.FszStartDate, 8)) {
        vcl::MessageDlg("系统启用日期\":" + s.FszStartDate +
                            "\"没有初始化,\r请更正启用日期后，再进行本项操作。",
                        vcl::mtInformation, {vcl::mbOK});
        return;
    }
    if (!AllDigits(s.GszBusinessDate, 8)) {
        vcl::MessageDlg("系统业务日期\":" + s.GszBusinessDate +
                            "\"没有初始化,\r请更正业务日期后，再进行本项操作。",
                        vcl::mtInformation, {vcl::mbOK});
        return;
    }
    std::unique_ptr<TFormClose_off, vcl::FreeDeleter> form(new TFormClose_off(nullptr));
    form->SetStep(1);
    form->ShowModal();
}

}  // namespace assetdesk
