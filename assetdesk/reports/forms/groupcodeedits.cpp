/*
 * Checks typed codes of usage states and change methods against the database and shows their names
 * in a label beside the edit. Both lookups share one routine and differ in their SQL and message.
 * Binding an edit adds the picker, clears the label on each change and restricts typing to digits.
 */
#include "assetdesk/reports/forms/groupcodeedits.h"

#include "assetdesk/codes/assetpickers.h"
#include "assetdesk/reports/rows/reportroutines.h"
#include "assetdesk/session/session.h"
#include "assetdesk/session/sessioncards.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"
#include "platform/vcl/comboedit.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

namespace {

bool Lookup(vcl::TComboEdit& edit, vcl::TLabel& name, const std::string& sql,
            const char* unknown) {
    const std::string code(base::Trim(edit.Text()));
    if (code.empty()) {
        name.SetCaption("");
        return true;
    }
    TQueryRows rows;
    try {
        TSessionCards cards;
        rows = cards.Database().Select(sql);
    } catch (const base::EDatabaseError& failure) {
        vcl::MessageDlg(std::string("打开数据库失败！\r") + failure.what(), vcl::mtError,
                        {vcl::mbOK});
        // A failed request leaves edit and label as they were, unlike an unknown code, which
        // empties the label.
        return false;
    }
    if (rows.Empty()) {
        vcl::MessageDlg(unknown, vcl::mtInformation, {vcl::mbOK});
        name.SetCaption("");
        edit.SetFocus();
        edit.SelectAll();
        return false;
    }
    // Only the first row counts, so each query's ordering decides which match wins.
    name.SetCaption(CellText(rows, 0, std::size_t{0}));
    return true;
}

}  // namespace

bool LookupUsageStateEdit(vcl::TComboEdit& edit, vcl::TLabel& name) {
    // The code is matched as a prefix: with "1" typed, both "1" and "102" would match, and the
    // ordering puts "1" first.
    return Lookup(edit, name,
                  "select zkmc from FA_SYZK where gsdm=" + bde::QuotedStr(Session().GszCompanyCode) +
                      CodePrefixCondition("zkdm", std::string(base::Trim(edit.Text()))) +
                      " order by zkdm",
                  "该使用状况不存在，请重新输入。");
}

bool LookupChangeMethodEdit(vcl::TComboEdit& edit, vcl::TLabel& name) {
    return Lookup(edit, name,
                  "select zjfs from FA_ZJFS where zjdm=" +
                      bde::QuotedStr(std::string(base::Trim(edit.Text()))) + " order by gsdm",
                  "该增减方式不存在，请重新输入。");
}

void BindGroupCodeEdit(vcl::TComboEdit& edit, vcl::TLabel& name, char kind) {
    edit.OnButtonClick = [&edit, &name, kind](vcl::TObject*) {
        const std::string chosen = SelectAssetCode(kind, edit.Text(), false);
        // An empty result from the picker changes nothing.
        if (chosen.empty()) return;
        const TCodeName c = SplitCodeName(chosen);
        edit.SetText(c.code);
        // The name must follow the code, because changing the edit's text runs OnChange, which
        // empties the label.
        name.SetCaption(c.name);
    };
    edit.OnChange = [&name](vcl::TObject*) { name.SetCaption(""); };
    edit.OnKeyPress = [](vcl::TObject*, char& key) {
        if (key != '\b' && (key < '0' || key > '9')) key = 0;
    };
}

}  // namespace assetdesk
