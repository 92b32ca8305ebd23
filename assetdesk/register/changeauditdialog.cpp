/*
 * Audits or un-audits a chosen set of change records, one dialog class serving both by audit_.
 * Choosing a scope or showing the dialog runs CountScope, which shows how many records are
 * concerned and enables the start button only when there are some. Run then hides the choice,
 * collects the records through ScopeRecords, passes them one by one to TChangeAudit and gathers
 * the returned lines in lines_, which ShowResult puts in a memo. The whole-month list in month_ is
 * read while counting and used again by the run.
 */
#include "assetdesk/register/changeauditdialog.h"

#include "assetdesk/cards/changeaudit.h"
#include "platform/base/formatting.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

namespace {

void SmallFont(vcl::TControl& control) {
    control.Font().SetName("宋体");
    control.Font().SetSize(9);
}

}  // namespace

TChangeAuditDialog::TChangeAuditDialog(vcl::TComponent* owner, bool audit,
                                       IChangeSelection* selection)
    : vcl::TForm(owner), audit_(audit), selection_(selection) {
    SetName(audit ? "FormBDSH" : "formBDXS");
    SetCaption(audit ? "固定资产变动审核" : "变动记录消审");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(302);
    SetClientHeight(183);

    Label_BT = new vcl::TLabel(this);
    Label_BT->SetName("Label_BT");
    Label_BT->SetParent(this);
    Label_BT->SetCaption(audit ? "选择审核范围：" : "消审范围：");
    Label_BT->SetBounds(8, 6, 200, 16);
    RadioGroup = new vcl::TRadioGroup(this);
    RadioGroup->SetName(audit ? "RadioGroup_BDSH" : "RadioGroup_BDXS");
    RadioGroup->SetParent(this);
    RadioGroup->SetBounds(8, 24, 286, 90);
    for (const char* item :
         audit ? std::vector<const char*>{"所有未审核变动记录", "已选未审核变动记录",
                                          "当前未审核变动记录"}
               : std::vector<const char*>{"所有已审核变动记录", "已选已审核变动记录",
                                          "当前已审核变动记录"})
        RadioGroup->Items().Add(item);
    RadioGroup->OnClick = [this](vcl::TObject*) { CountScope(); };
    Label_Num = new vcl::TLabel(this);
    Label_Num->SetName("Label_Num");
    Label_Num->SetParent(this);
    Label_Num->SetBounds(8, 122, 286, 16);
    Button_Star = new vcl::TButton(this);
    Button_Star->SetName("Button_Star");
    Button_Star->SetParent(this);
    Button_Star->SetCaption("开始(&S)");
    Button_Star->SetBounds(132, 148, 75, 25);
    Button_Star->OnClick = [this](vcl::TObject*) { Run(); };
    Button_Exit = new vcl::TButton(this);
    Button_Exit->SetName("Button_Exit");
    Button_Exit->SetParent(this);
    Button_Exit->SetCaption("退出(&X)");
    Button_Exit->SetBounds(218, 148, 75, 25);
    Button_Exit->OnClick = [this](vcl::TObject*) { Close(); };
    // The opener sets the scope before the dialog is shown, so the count has to be taken on show.
    OnShow = [this](vcl::TObject*) { CountScope(); };
}

// Any other text selects nothing (-1): the count is then 0 and the start button stays off until
// the user picks a scope.
void TChangeAuditDialog::SetScope(const std::string& scope) {
    RadioGroup->SetItemIndex(scope == "2" ? 2 : scope == "1" ? 1 : -1);
}

std::vector<TChangeRecord> TChangeAuditDialog::ScopeRecords() {
    TCardContext context = cards_.Context();
    std::vector<int> numbers;
    switch (RadioGroup->ItemIndex()) {
        case 0:
            // The list CountScope read last, so the run handles the records that were counted.
            return month_;
        case 1:
            if (selection_) numbers = selection_->SelectedChanges();
            break;
        case 2:
            if (selection_) numbers = selection_->CurrentChanges();
            break;
        default:
            return {};
    }
    std::vector<TChangeRecord> records;
    for (int number : numbers) {
        TChangeRecord record = ReadChangeRecord(context, number);
        // The un-audit passes over a record that is gone; the audit refuses it as empty.
        if (!audit_ && record.bddbh == 0) continue;
        records.push_back(record);
    }
    return records;
}

void TChangeAuditDialog::CountScope() {
    std::size_t count = 0;
    try {
        const int item = RadioGroup->ItemIndex();
        if (item == 0) {
            // An audit looks for records not yet audited and an un-audit for audited ones, hence
            // the negation.
            month_ = ReadMonthChangeRecords(cards_.Context(), !audit_);
            count = month_.size();
        } else if (item == 1 && selection_) {
            // Counts the selected numbers, not records read: with 3 selected and one gone, the
            // caption says 3 and an un-audit handles 2.
            count = selection_->SelectedChanges().size();
        } else if (item == 2 && selection_) {
            count = selection_->CurrentChanges().size();
        }
    } catch (const base::EDatabaseError&) {
        // count is still 0 here, so the start button ends up disabled.
        ShowCardMessage({TCardMessage::Kind::Warning, NoDatabaseText});
    }
    Label_Num->SetCaption(std::string(audit_ ? "选择审核范围内的未审核变动记录数："
                                             : "选择消审范围内的已审核变动记录数：") +
                          base::IntToStr(static_cast<long long>(count)));
    Button_Star->SetEnabled(count != 0);
}

void TChangeAuditDialog::Run() {
    // The buttons go before messages are processed, so a click on them cannot start a second run
    // or close the dialog in the middle of this one.
    Button_Star->SetEnabled(false);
    Button_Star->SetVisible(false);
    RadioGroup->SetVisible(false);
    Button_Exit->SetVisible(false);
    Label_BT->SetVisible(false);
    Label_Num->SetVisible(false);
    LabelProgress = new vcl::TLabel(this);
    LabelProgress->SetParent(this);
    SmallFont(*LabelProgress);
    LabelProgress->SetCaption(audit_ ? "正在审核变动记录，请稍候" : "正在消审变动记录，请稍后");
    LabelProgress->SetBounds(8, 8, 280, 16);
    // Lets the progress text be painted before the work holds up the message loop.
    vcl::Application->ProcessMessages();

    lines_.clear();
    // The selection is asked for afresh here; if it is empty, the audit warns and the un-audit
    // goes straight to an empty result.
    if (RadioGroup->ItemIndex() == 1 && selection_ && selection_->SelectedChanges().empty()) {
        if (audit_) vcl::MessageDlg("没有选择资产变动记录。", vcl::mtWarning, {vcl::mbYes});
    } else {
        TChangeAudit changes(cards_.Context());
        std::vector<TChangeRecord> records;
        try {
            records = ScopeRecords();
        } catch (const base::EDatabaseError&) {
            // After this failure records is empty, so the loop below does nothing and the result
            // view comes up without lines.
            ShowCardMessage({TCardMessage::Kind::Warning, NoDatabaseText});
        }
        for (const TChangeRecord& record : records) {
            std::vector<std::string> lines =
                audit_ ? changes.AuditRecord(record) : changes.UnauditRecord(record);
            lines_.insert(lines_.end(), lines.begin(), lines.end());
            vcl::Application->ProcessMessages();
        }
    }
    ShowResult();
}

// Relies on Run having hidden the scope controls, because the result controls take their places.
// There is no way back to the choice: ButtonBack closes the dialog.
void TChangeAuditDialog::ShowResult() {
    LabelProgress->SetVisible(false);
    LabelResult = new vcl::TLabel(this);
    LabelResult->SetName("LabelResult");
    LabelResult->SetParent(this);
    LabelResult->SetCaption(audit_ ? "审核结果：" : "消审结果：");
    LabelResult->SetBounds(8, 6, 200, 16);
    MemoResult = new vcl::TMemo(this);
    MemoResult->SetName("MemoResult");
    MemoResult->SetParent(this);
    SmallFont(*MemoResult);
    MemoResult->SetScrollBars(vcl::ssBoth);
    MemoResult->SetReadOnly(true);
    MemoResult->SetBounds(8, 24, 286, 118);
    for (const std::string& line : lines_) MemoResult->Lines().Add(line);
    ButtonBack = new vcl::TButton(this);
    ButtonBack->SetName("ButtonBack");
    ButtonBack->SetParent(this);
    ButtonBack->SetCaption("返回(&X)");
    ButtonBack->SetBounds(218, 148, 75, 25);
    ButtonBack->OnClick = [this](vcl::TObject*) { Close(); };
}

}  // namespace assetdesk
