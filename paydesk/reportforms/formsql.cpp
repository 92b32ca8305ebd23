/*
 * Collects the grouping and the statistics of a wage pivot by moving lines of text between three
 * list boxes. Offer fills the first list, the buttons and menu commands move lines out of it and
 * back, and the caller reads the outcome through Grouping and Statistics. The list boxes are the
 * only store of the choice: items become text on the way in and are parsed on the way out, so both
 * directions must agree on the text form.
 */
#include "paydesk/reportforms/formsql.h"

#include "platform/vcl/place.h"

namespace paydesk {

TFormSQL::TFormSQL(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormSQL");
    SetCaption("统计分组");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poDesktopCenter);
    SetBounds(0, 0, 520, 360);
    vcl::PlaceFixedLabel(this, this, "Label1", 12, 8, 120, 18, "可用字段列表:");
    ListBox1 = vcl::Place<vcl::TListBox>(this, this, "ListBox1", 12, 28, 200, 280);
    ListBox1->SetMultiSelect(true);
    vcl::PlaceFixedLabel(this, this, "Label2", 300, 8, 120, 18, "分组字段:");
    ListBox2 = vcl::Place<vcl::TListBox>(this, this, "ListBox2", 300, 28, 200, 130);
    vcl::PlaceFixedLabel(this, this, "Label3", 300, 162, 120, 18, "统计字段");
    ListBox3 = vcl::Place<vcl::TListBox>(this, this, "ListBox3", 300, 182, 200, 126);
    ButtonAdd = vcl::NewButton<vcl::TButton>(this, this, "ButtonAdd", ">", 230, 60, 50, 26, [this] { AddClick(); });
    ButtonRemove = vcl::NewButton<vcl::TButton>(this, this, "ButtonRemove", "<", 230, 96, 50, 26, [this] { RemoveClick(); });
    PopupMenuStatistic = new vcl::TPopupMenu(this);
    PopupMenuStatistic->SetName("PopupMenuStatistic");
    vcl::NewMenuItem(this, PopupMenuStatistic->Items(), "MenuSum", "合计", [this] { AddStatistic(true, false); });
    vcl::NewMenuItem(this, PopupMenuStatistic->Items(), "MenuCount", "数量", [this] { AddStatistic(false, true); });
    vcl::NewMenuItem(this, PopupMenuStatistic->Items(), "MenuAverage", "平均", [this] { AddStatistic(true, true); });
    ButtonAddStatistic = vcl::NewButton<vcl::TButton>(this, this, "ButtonAddStatistic", "Σ", 230, 210, 50, 26, [this] {
        // The point (0, height) is the button's lower left corner; Popup wants it in screen
        // coordinates, and the menu then opens just below the button.
        const vcl::TPoint at = ButtonAddStatistic->ClientToScreen({0, ButtonAddStatistic->Height()});
        PopupMenuStatistic->Popup(at.X, at.Y);
    });
    ButtonRemoveStatistic = vcl::NewButton<vcl::TButton>(this, this, "ButtonRemoveStatistic", "×", 230, 246, 50, 26,
                                                         [this] { RemoveStatisticClick(); });
    BitBtnOk = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnOk", "确定", 320, 318, 84, 28,
                                            [this] { SetModalResult(vcl::mrOk); });
    BitBtnCancel = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnCancel", "取消", 414, 318, 84, 28,
                                                [this] { SetModalResult(vcl::mrCancel); });
    BitBtnCancel->SetCancel(true);
    ListBox1->OnClick = [this](vcl::TObject*) { UpdateButtons(); };
    // A click here switches off the moves out of the available list, even if lines are still
    // selected there, until UpdateButtons runs again.
    ListBox2->OnClick = [this](vcl::TObject*) {
        ButtonAdd->SetEnabled(false);
        ButtonAddStatistic->SetEnabled(false);
        ButtonRemove->SetEnabled(ListBox2->ItemIndex() >= 0);
    };
    ListBox3->OnClick = [this](vcl::TObject*) {
        ButtonAdd->SetEnabled(false);
        ButtonAddStatistic->SetEnabled(false);
        ButtonRemoveStatistic->SetEnabled(ListBox3->ItemIndex() >= 0);
    };
    // The lists start empty, so every button but Cancel starts disabled. The casts give the braced
    // list one element type.
    for (vcl::TControl* control : {static_cast<vcl::TControl*>(ButtonAdd), static_cast<vcl::TControl*>(ButtonRemove),
                                   static_cast<vcl::TControl*>(ButtonAddStatistic),
                                   static_cast<vcl::TControl*>(ButtonRemoveStatistic), static_cast<vcl::TControl*>(BitBtnOk)})
        control->SetEnabled(false);
    DoCreate();
}

// Call it before anything is chosen: it refills only the available list and leaves the other two,
// and the buttons, as they are.
void TFormSQL::Offer(const std::vector<reports::TPivotItem>& items) {
    ListBox1->Items().Clear();
    for (const reports::TPivotItem& item : items) ListBox1->Items().Add(reports::PivotItemText(item));
}

// The grouping order is the list's order from the top; a line that does not parse is left out.
std::vector<reports::TPivotItem> TFormSQL::Grouping() const {
    std::vector<reports::TPivotItem> items;
    for (int i = 0; i < ListBox2->Items().Count(); ++i)
        if (auto item = reports::ParsePivotItem(ListBox2->Items().Strings(i))) items.push_back(*item);
    return items;
}

std::vector<reports::TPivotStatistic> TFormSQL::Statistics() const {
    std::vector<reports::TPivotStatistic> statistics;
    for (int i = 0; i < ListBox3->Items().Count(); ++i)
        if (auto statistic = reports::ParsePivotStatistic(ListBox3->Items().Strings(i))) statistics.push_back(*statistic);
    return statistics;
}

// AddClick works on the selected lines and AddStatistic on the current one, so either is enough
// here. The two remove buttons are switched by clicks in their own lists.
void TFormSQL::UpdateButtons() {
    const bool chosen = ListBox1->SelCount() > 0 || ListBox1->ItemIndex() >= 0;
    ButtonAdd->SetEnabled(chosen);
    ButtonAddStatistic->SetEnabled(chosen);
    BitBtnOk->SetEnabled(ListBox2->Items().Count() > 0 && ListBox3->Items().Count() > 0);
}

// Goes from the bottom up because Delete shifts the lines below it, while the indexes still to
// come keep their meaning. The lines arrive reversed: with A, B, C offered and A and C selected, C
// is added first, then A.
void TFormSQL::AddClick() {
    for (int i = ListBox1->Items().Count() - 1; i >= 0; --i)
        if (ListBox1->Selected(i)) {
            ListBox2->Items().Add(ListBox1->Items().Strings(i));
            ListBox1->Items().Delete(i);
        }
    UpdateButtons();
}

// The line returns to the end of the available list, not to its former place.
void TFormSQL::RemoveClick() {
    const int at = ListBox2->ItemIndex();
    if (at < 0) return;
    ListBox1->Items().Add(ListBox2->Items().Strings(at));
    ListBox2->Items().Delete(at);
    UpdateButtons();
}

// Works on the current line alone, however many are selected. The line is parsed before Delete, as
// the index means another line afterwards. With both flags set, one item yields two lines, the sum
// first.
void TFormSQL::AddStatistic(bool sum, bool count) {
    const int at = ListBox1->ItemIndex();
    if (at < 0) return;
    const std::optional<reports::TPivotItem> item = reports::ParsePivotItem(ListBox1->Items().Strings(at));
    if (!item) return;
    // The second member tells the two kinds apart: false for a sum, true for a count.
    if (sum) ListBox3->Items().Add(reports::PivotStatisticText({*item, false}));
    if (count) ListBox3->Items().Add(reports::PivotStatisticText({*item, true}));
    ListBox1->Items().Delete(at);
    UpdateButtons();
}

void TFormSQL::RemoveStatisticClick() {
    const int at = ListBox3->ItemIndex();
    if (at < 0) return;
    const std::optional<reports::TPivotStatistic> statistic = reports::ParsePivotStatistic(ListBox3->Items().Strings(at));
    ListBox3->Items().Delete(at);
    if (statistic) {
        const std::string text = reports::PivotItemText(statistic->Item);
        // An average leaves two lines of one item. Taking back the first returns the item; taking
        // back the second finds it there and adds nothing.
        if (ListBox1->Items().IndexOf(text) < 0) ListBox1->Items().Add(text);
    }
    UpdateButtons();
}

}  // namespace paydesk
