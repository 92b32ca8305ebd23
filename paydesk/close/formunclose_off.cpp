/*
 * Shows the dialog that takes back the last close and runs the undo on one click, for the
 * session's category or, when gvJTZT is set, for the whole group. A finished outcome goes through
 * TCloseLink::Apply into the session before the dialog turns to its finished state. A failed one
 * leaves the session alone and the dialog open for cancelling.
 */
#include "paydesk/close/formunclose_off.h"

#include "paydesk/session/openers.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "platform/vcl/place.h"
#include "platform/vcl/screen.h"

namespace paydesk {

namespace {

constexpr int CloseRight = 28;  // (工资)期末结帐

}  // namespace

TFormUnclose_off::TFormUnclose_off(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormUnClose_Off");
    SetCaption("反结帐");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetBounds(0, 0, 330, 250);
    // Both titles take the same place; FormShow leaves one of them visible.
    Labelfjz = vcl::Place<vcl::TLabel>(this, this, "Labelfjz", 16, 14, 290, 22, "月末反结帐");
    Labeljtgs = vcl::Place<vcl::TLabel>(this, this, "Labeljtgs", 16, 14, 290, 22, "集团公司反结帐");
    for (vcl::TLabel* title : {Labelfjz, Labeljtgs}) title->Font().SetHeight(-16);
    Label1 = vcl::Place<vcl::TLabel>(this, this, "Label1", 24, 50, 280, 100,
                                     "    此操作将删除工资表中的\r\n当前数据,业务日期更新为上\r\n"
                                     "次业务期间的期初日期！");
    Label1->SetWordWrap(true);
    BitBtnok = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnok", "确定(&O)", 60, 170, 90, 28,
                                            [this] { BitBtnokClick(); });
    BitBtnok->SetDefault(true);
    BitBtnexit = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnexit", "取消(&X)", 170, 170, 90,
                                              28, [this] { SetModalResult(vcl::mrCancel); });
    BitBtnexit->SetCancel(true);
    // Covers BitBtnok at the same position and stays hidden until Done swaps the two.
    BitBtnfinished = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnfinished", "完成(&W)", 60,
                                                  170, 90, 28, [this] { SetModalResult(vcl::mrOk); });
    BitBtnfinished->SetVisible(false);
    OnShow = [this](vcl::TObject*) { FormShow(); };
    DoCreate();
}

void TFormUnclose_off::FormShow() {
    BitBtnfinished->SetVisible(false);
    Labeljtgs->SetVisible(Session().gvJTZT);
    Labelfjz->SetVisible(!Session().gvJTZT);
}

void TFormUnclose_off::BitBtnokClick() {
    vcl::Screen->SetCursor(vcl::crHourGlass);
    const payclose::TCloseSession values = payclose::TCloseLink::SessionValues();
    // The two routines share their arguments and outcome type, so everything after this call
    // serves both modes.
    const payclose::TCloseOutcome outcome =
        Session().gvJTZT ? payclose::UndoGroupClose(link_.Database(), values)
                         : payclose::UndoPeriodClose(link_.Database(), values);
    vcl::Screen->SetCursor(vcl::crDefault);
    if (!outcome.done) {
        // A close date that could not be read ends the undo without a word.
        if (!outcome.message.empty())
            ShowMessageBox(outcome.message, Session().gvJTZT ? pmError : pmWarning);
        // One try per opening of the dialog: after a failure cancel is left, and a new dialog has
        // to be opened to try again.
        BitBtnok->SetEnabled(false);
        return;
    }
    // Only a finished undo moves the session's run and date back.
    payclose::TCloseLink::Apply(outcome);
    Done();
}

// Leaves the finish button as the only one that can be pressed, since the undo is already
// committed and cancelling could no longer take it back.
void TFormUnclose_off::Done() {
    BitBtnok->SetVisible(false);
    BitBtnexit->SetEnabled(false);
    BitBtnfinished->SetVisible(true);
    Label1->SetCaption("反结账成功!");
}

void OpenUndoPeriodClose() {
    if (!HasAnyRight({CloseRight}, "对不起，您没有结账的权限。")) return;
    std::unique_ptr<TFormUnclose_off, vcl::FreeDeleter> form(new TFormUnclose_off(nullptr));
    form->ShowModal();
}

}  // namespace paydesk
