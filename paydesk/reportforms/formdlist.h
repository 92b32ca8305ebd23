#pragma once

#include <string>
#include <vector>

#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace paydesk {

// "选择": the items offered (待选项目) moved to the grouping items (统计分类项目) or the summed
// items (汇总数据项目) and back, several at a time; the selected items of a list move from its
// bottom upwards, so that items moved together arrive in reverse order.
class TFormDList : public vcl::TForm {
public:
    explicit TFormDList(vcl::TComponent* owner);

    vcl::TListBox* ListBox1 = nullptr;
    vcl::TListBox* ListBox2 = nullptr;
    vcl::TListBox* ListBox3 = nullptr;
    vcl::TButton* ButtonToGroups = nullptr;
    vcl::TButton* ButtonFromGroups = nullptr;
    vcl::TButton* ButtonToSums = nullptr;
    vcl::TButton* ButtonFromSums = nullptr;
    vcl::TBitBtn* BitBtnOk = nullptr;
    vcl::TBitBtn* BitBtnCancel = nullptr;

    static void MoveSelected(vcl::TListBox& from, vcl::TListBox& to);
};

}  // namespace paydesk
