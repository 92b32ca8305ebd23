/*
 * Runs a box's text through one shared lookup, which may rewrite the text it is given. Each check
 * works on a copy and writes it back only on success, so a refused entry stays as the user typed
 * it. The edit boxes are written only when the text changed, the tree box each time.
 */
#include "assetdesk/cardforms/codenameedits.h"

#include "assetdesk/cards/cardlookups.h"
#include "assetdesk/session/sessioncards.h"
#include "common/controls/mwcombotree.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

namespace {

bool Check(const std::string& kind, std::string& text) {
    TSessionCards cards;
    return TCardLookups(cards.Context()).CheckCodeNameText(kind, text);
}

}  // namespace

bool CheckCompanyEdit(vcl::TCustomEdit& edit) {
    std::string text = edit.Text();
    if (!Check("GS", text)) return false;
    if (text != edit.Text()) edit.SetText(text);
    return true;
}

bool CheckDeptCategoryEdit(const std::string& kind, vcl::TCustomEdit& edit) {
    std::string text = edit.Text();
    if (!Check(kind, text)) return false;
    if (text != edit.Text()) edit.SetText(text);
    return true;
}

bool CheckDeptCategoryTreeEdit(const std::string& kind, common::TmwComboTree& box) {
    std::string text = box.Text();
    if (!Check(kind, text)) return false;
    box.SetText(text);
    return true;
}

}  // namespace assetdesk
