#pragma once

#include <string>

namespace vcl {
class TComboEdit;
class TLabel;
}  // namespace vcl

// The code edits of the group statistics with their name labels: a usage state or a change
// method typed by its code, looked up when the edit is left or the report asked for, its name
// shown beside it; the picker fills both.
namespace assetdesk {

// The name of the usage state whose code begins with the typed one (of the session's company)
// into the label: true for it and for an empty edit. An unknown code is told ("该使用状况不存在，
// 请重新输入。"), the label emptied and the edit's text selected; a failed request is told.
bool LookupUsageStateEdit(vcl::TComboEdit& edit, vcl::TLabel& name);
// The same for a change method of any company whose code is the typed one ("该增减方式不存在，
// 请重新输入。").
bool LookupChangeMethodEdit(vcl::TComboEdit& edit, vcl::TLabel& name);
// Binds the edit: the picker of the kind ('S' usage states, '2' change methods) puts the code
// in the edit and the name in the label, a change empties the label, only digits are typed.
void BindGroupCodeEdit(vcl::TComboEdit& edit, vcl::TLabel& name, char kind);

}  // namespace assetdesk
