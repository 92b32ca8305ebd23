/*
 * Fills a card panel from a dialog, choosing the dialog by the panel's caption. Picture, category
 * and department have branches of their own because they open a file or write further panels; the
 * other captions go through the Pickers table. A choice comes back as one text, the code, a blank
 * and the name, which is split here. An empty text means nothing was picked and leaves the card as
 * it was.
 */
#include "assetdesk/cardforms/cardpanelpickers.h"

#include "assetdesk/cards/cardlookups.h"
#include "assetdesk/cardpanels/cardpanels.h"
#include "assetdesk/codes/assetpickers.h"
#include "platform/base/exceptions.h"
#include "platform/vcl/dialogs.h"

namespace assetdesk {

namespace {

struct TPicker {
    const char* caption;
    char kind;
    bool leafOnly;
};

// The code pickers of the card items; each starts at the code "1001" when its tree has one.
constexpr TPicker Pickers[] = {{"折旧方法", 'F', true}, {"使用部门", 'B', false},
                               {"使用状况", 'S', true}, {"减少方式", 'J', true},
                               {"增加方式", 'Z', true}, {"项目", 'X', true}};

// Without a blank, find returns npos and substr keeps the whole text, so "1001" is taken as a
// code.
std::string CodePart(const std::string& chosen) {
    return chosen.substr(0, chosen.find(' '));
}
// Only the first blank separates, so "1001 A B" gives the name "A B".
std::string NamePart(const std::string& chosen) {
    const std::size_t blank = chosen.find(' ');
    return blank == std::string::npos ? std::string() : chosen.substr(blank + 1);
}

}  // namespace

void PickForCardPanel(common::TFXPanel& panel, vcl::TWinControl& box, const TCardContext& context,
                      vcl::TOpenDialog& pictures, const TCardPickerOptions& options) {
    const std::string caption = panel.Caption();
    if (caption == "资产图片") {
        if (pictures.Execute()) panel.SetContent(pictures.FileName());
        return;
    }
    if (caption == "类别代码") {
        if (!options.editForm) return;
        const std::string chosen = SelectAssetCode('G', "1001", false);
        if (chosen.empty()) return;
        panel.SetContent(CodePart(chosen));
        SetCardPanelContent(NamePart(chosen), "类别名称", box);
        return;
    }
    if (caption == "部门名称") {
        // Kind 'B' is used only outside the edit form and when FszAccountingKind is "0".
        const bool withAccount = options.editForm || context.session.FszAccountingKind != "0";
        const std::string chosen =
            SelectAssetCode(withAccount ? 'M' : 'B', options.editForm ? "1001" : "", false);
        if (chosen.empty()) return;
        const std::string bmdm = CodePart(chosen);
        panel.SetContent(NamePart(chosen));
        // The name is in the panel before the lookups start, so a database failure is warned about
        // but keeps the chosen department.
        try {
            TCardLookups lookups(context);
            SetCardPanelContent(lookups.DepartmentDepreciationAccount(bmdm), "对应折旧科目", box);
            if (context.session.GszAssetCodeKind == "BM") {
                std::string code;
                if (!lookups.NextAssetCode(bmdm, code)) return;
                SetAssetCodePanel(code, box);
            }
        } catch (const base::EDatabaseError&) {
            context.Show(TCardMessage::Kind::Warning, NoDatabaseText);
        }
        return;
    }
    for (const TPicker& picker : Pickers) {
        if (caption != picker.caption) continue;
        const std::string chosen = SelectAssetCode(picker.kind, "1001", picker.leafOnly);
        if (!chosen.empty()) panel.SetContent(NamePart(chosen));
        return;
    }
}

}  // namespace assetdesk
