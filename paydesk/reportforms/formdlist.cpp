/*
 * Lets the user sort items from one list into two others, one for grouping and one for summing.
 * The three lists start empty here and are the dialog's whole state, so the result is whatever
 * they contain when it closes. Four buttons share MoveSelected, each with its own source and
 * target; an item gets from one target list to the other by way of ListBox1.
 */
#include "paydesk/reportforms/formdlist.h"

#include "platform/vcl/place.h"

namespace paydesk {

TFormDList::TFormDList(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormDList");
    SetCaption("选择");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poDesktopCenter);
    SetBounds(0, 0, 520, 380);
    vcl::PlaceFixedLabel(this, this, "Label1", 16, 10, 120, 18, "待选项目");
    vcl::PlaceFixedLabel(this, this, "Label2", 290, 10, 120, 18, "统计分类项目");
    vcl::PlaceFixedLabel(this, this, "Label3", 290, 170, 120, 18, "汇总数据项目");
    ListBox1 = vcl::Place<vcl::TListBox>(this, this, "ListBox1", 16, 30, 200, 290);
    ListBox2 = vcl::Place<vcl::TListBox>(this, this, "ListBox2", 290, 30, 210, 130);
    ListBox3 = vcl::Place<vcl::TListBox>(this, this, "ListBox3", 290, 190, 210, 130);
    for (vcl::TListBox* box : {ListBox1, ListBox2, ListBox3}) box->SetMultiSelect(true);
    ButtonToGroups = vcl::NewButton<vcl::TButton>(this, this, "ButtonToGroups", ">", 232, 60, 40, 26,
                                                  [this] { MoveSelected(*ListBox1, *ListBox2); });
    ButtonFromGroups = vcl::NewButton<vcl::TButton>(this, this, "ButtonFromGroups", "<", 232, 100, 40, 26,
                                                    [this] { MoveSelected(*ListBox2, *ListBox1); });
    ButtonToSums = vcl::NewButton<vcl::TButton>(this, this, "ButtonToSums", ">", 232, 220, 40, 26,
                                                [this] { MoveSelected(*ListBox1, *ListBox3); });
    ButtonFromSums = vcl::NewButton<vcl::TButton>(this, this, "ButtonFromSums", "<", 232, 260, 40, 26,
                                                  [this] { MoveSelected(*ListBox3, *ListBox1); });
    // Closes without checking the lists, so a caller has to expect either target list to be empty.
    BitBtnOk = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnOk", "确定(&O)", 300, 334, 90, 28,
                                            [this] { SetModalResult(vcl::mrOk); });
    BitBtnOk->SetDefault(true);
    BitBtnCancel = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnCancel", "取消(&C)", 404, 334, 90, 28,
                                                [this] { SetModalResult(vcl::mrCancel); });
    BitBtnCancel->SetCancel(true);
    DoCreate();
}

// An item is removed from its source once it has been added to the target, so it stands in one
// list at a time.
void TFormDList::MoveSelected(vcl::TListBox& from, vcl::TListBox& to) {
    // Deleting row i moves up the rows below it, which have been visited already. Going downwards
    // through A, B, C with A and B selected, removing A would bring B to row 0 while the loop went
    // on to row 1, and B would be missed.
    for (int i = from.Items().Count() - 1; i >= 0; --i) {
        if (!from.Selected(i)) continue;
        to.Items().Add(from.Items().Strings(i));
        from.Items().Delete(i);
    }
}

}  // namespace paydesk
