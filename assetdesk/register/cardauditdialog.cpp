/*
 * Lets the user pick a scope of cards, shows how many it holds, and audits or un-audits them. The
 * audit flag given at construction decides the texts, the control names, the card state looked for
 * and the operation run. Showing the form or clicking a scope leads to CountScope, which refreshes
 * the count and enables the start button only when there are cards. Run then takes the codes of
 * the scope, reads those cards afresh, processes them and writes the result lines into the memo.
 */
#include "assetdesk/register/cardauditdialog.h"

#include "assetdesk/cards/cardaudit.h"
#include "platform/base/formatting.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/progressbar.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

// Builds the controls in code. Each gets the form as its owner, which frees it under the VCL's
// rules, so the raw pointers are not deleted here.
TCardAuditDialog::TCardAuditDialog(vcl::TComponent* owner, bool audit, ICardSelection* selection)
    : vcl::TForm(owner), audit_(audit), selection_(selection) {
    SetName(audit ? "FormKPSH" : "FormKPXS");
    SetCaption(audit ? "卡片审核" : "卡片消审");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(420);
    SetClientHeight(330);

    RadioGroupFW = new vcl::TRadioGroup(this);
    RadioGroupFW->SetName("RadioGroupFW");
    RadioGroupFW->SetParent(this);
    RadioGroupFW->SetCaption(audit ? "选择审核范围" : "选择消审范围");
    RadioGroupFW->SetBounds(8, 8, 404, 96);
    // The order of the items is fixed: ScopeCards and CountScope go by the index, 0 for the shown
    // cards, 1 for the selected and 2 for all.
    for (const char* item :
         audit ? std::vector<const char*>{"审核显示的未审核卡片", "审核选定的未审核卡片",
                                          "审核所有的未审核卡片"}
               : std::vector<const char*>{"消审显示的已审核卡片", "消审选定的已审核卡片",
                                          "消审所有的已审核卡片"})
        RadioGroupFW->Items().Add(item);
    RadioGroupFW->OnClick = [this](vcl::TObject*) { CountScope(); };

    auto label = [this](const char* name, const char* caption, int left, int top) {
        auto* l = new vcl::TLabel(this);
        l->SetName(name);
        l->SetParent(this);
        l->SetCaption(caption);
        l->SetBounds(left, top, 260, 18);
        return l;
    };
    LabelNum = label(
        "Label1", audit ? "选择范围内需要审核的卡片数：" : "选择范围内需要消审的卡片数：", 8, 114);
    LabelKPnum = label("LabelKPnum", "0", 230, 114);
    ProgressBarKP = new vcl::TProgressBar(this);
    ProgressBarKP->SetName("ProgressBarKP");
    ProgressBarKP->SetParent(this);
    ProgressBarKP->SetBounds(8, 138, 404, 16);
    ProgressBarKP->SetEnabled(false);
    LabelResult = label("Label2", audit ? "审核结果：" : "消审结果：", 8, 162);
    Memo = new vcl::TMemo(this);
    Memo->SetName(audit ? "MemoSHJG" : "MemoXSJG");
    Memo->SetParent(this);
    Memo->SetBounds(8, 182, 404, 104);
    Memo->SetScrollBars(vcl::ssBoth);
    Memo->SetReadOnly(true);

    ButtonOK = new vcl::TButton(this);
    ButtonOK->SetName("ButtonOK");
    ButtonOK->SetParent(this);
    ButtonOK->SetCaption("开始");
    ButtonOK->SetBounds(248, 296, 75, 25);
    // Stays disabled until CountScope finds at least one card.
    ButtonOK->SetEnabled(false);
    ButtonOK->OnClick = [this](vcl::TObject*) { Run(); };
    Buttonexit = new vcl::TButton(this);
    Buttonexit->SetName("Buttonexit");
    Buttonexit->SetParent(this);
    Buttonexit->SetCaption("返回");
    Buttonexit->SetBounds(336, 296, 75, 25);
    Buttonexit->OnClick = [this](vcl::TObject*) { Close(); };

    // Counting on show takes in a scope that the opener has set with SetScope beforehand.
    OnShow = [this](vcl::TObject*) { CountScope(); };
}

TCardAuditDialog::~TCardAuditDialog() = default;

// Any other text clears the choice (-1), which gives an empty scope and a disabled start button.
// The third scope cannot be preselected this way.
void TCardAuditDialog::SetScope(const std::string& scope) {
    RadioGroupFW->SetItemIndex(scope == "1" ? 0 : scope == "2" ? 1 : -1);
}

// Auditing looks for cards with ysh "0", un-auditing for "1". Without a selection source the first
// two scopes are empty. The third returns the list from the last CountScope and does not query
// again.
std::vector<std::string> TCardAuditDialog::ScopeCards() {
    const std::string ysh = audit_ ? "0" : "1";
    switch (RadioGroupFW->ItemIndex()) {
        case 0:
            return selection_ ? selection_->ShownCards(ysh) : std::vector<std::string>{};
        case 1:
            return selection_ ? selection_->SelectedCards() : std::vector<std::string>{};
        case 2:
            return all_;
        default:
            return {};
    }
}

void TCardAuditDialog::CountScope() {
    if (RadioGroupFW->ItemIndex() == 2) {
        // Emptied before the read, so that a failed query leaves a count of 0 and a disabled
        // button rather than an outdated list.
        all_.clear();
        try {
            for (const TAuditCard& card :
                 TCardAudit(cards_.Context()).ReadCards(audit_ ? "0" : "1", false))
                all_.push_back(card.gddm);
        } catch (const base::EDatabaseError&) {
            ShowCardMessage({TCardMessage::Kind::Warning, NoDatabaseText});
        }
    }
    const std::size_t count = ScopeCards().size();
    LabelKPnum->SetCaption(base::IntToStr(static_cast<long long>(count)));
    ButtonOK->SetEnabled(count > 0);
}

// When the cards cannot be read, the message is shown and the rest runs over an empty list, which
// leaves nothing to un-audit and resets the bar and the button as usual.
void TCardAuditDialog::Run() {
    std::vector<std::string> codes = ScopeCards();
    TCardAudit audit(cards_.Context());
    std::vector<std::string> lines;
    ProgressBarKP->SetMin(0);
    // The maximum comes from the codes of the scope, before the cards are read again; if fewer
    // come back, the bar stops short of its end.
    ProgressBarKP->SetMax(static_cast<int>(codes.size()));
    ProgressBarKP->SetStep(1);
    ProgressBarKP->SetEnabled(true);
    std::vector<TAuditCard> cards;
    try {
        // The cards are read again: the list may be older than another session's work.
        cards = audit.ReadCards(codes);
    } catch (const base::EDatabaseError&) {
        ShowCardMessage({TCardMessage::Kind::Warning, NoDatabaseText});
    }
    int handled = 0;
    // Shared by both branches: the audit receives it as a callback, the un-audit calls it after
    // each card. With 45 steps, messages are processed at the 20th and the 40th.
    auto step = [&] {
        ProgressBarKP->StepIt();
        // The window stays alive for its messages, without paying for it at every card.
        if (++handled % 20 == 0) vcl::Application->ProcessMessages();
    };
    if (audit_) {
        lines = audit.AuditCards(cards, step);
    } else {
        for (const TAuditCard& card : cards) {
            std::vector<std::string> result = audit.UnauditCard(card);
            lines.insert(lines.end(), result.begin(), result.end());
            step();
        }
    }
    // The result lines go into the box as one text: line by line, the box lays its document
    // out again at every line.
    std::string text;
    // The break goes before each line but the first, so the text does not end in an empty line.
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
    Memo->Lines().Clear();
    if (!lines.empty()) Memo->SetText(text);
    ProgressBarKP->SetPosition(0);
    // The scope has just been handled, so starting again needs a new count, which a click on a
    // scope brings about.
    ButtonOK->SetEnabled(false);
}

}  // namespace assetdesk
