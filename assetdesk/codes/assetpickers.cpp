/*
 * Opens the shared pickers with the fixed-asset session's company, year and code rules.
 * AssetPickerScope builds that scope and the other functions pass it on to the code, company, tree
 * or person picker. Two of them narrow the result further: PickCompany reports through its
 * outputs, and PickForDesk turns a chosen person's code into a name.
 */
#include "assetdesk/codes/assetpickers.h"

#include "assetdesk/session/dmclientpub.h"
#include "assetdesk/session/session.h"
#include "common/pickers/formgsxxcz.h"
#include "common/pickers/formselectbm.h"
#include "common/pickers/formtreeselectdm.h"
#include "common/pickers/formtreeselectrydw.h"
#include "common/session/gllookup.h"
#include "platform/base/strutils.h"
#include "platform/vcl/application.h"

namespace assetdesk {

// Starts from the general-ledger scope and overwrites the fields set below; the rest keep their
// general-ledger values.
common::TPickerScope AssetPickerScope() {
    common::TPickerScope scope = common::GLPickerScope();
    scope.CompanyCode = Session().GszCompanyCode;
    scope.Year = Session().GszCurrentYear;
    scope.AdministrativeAccounts = Session().FszAccountingKind == "0";
    scope.DeptCodeRule = Session().GszDeptCodeRule;
    scope.ProjectCodeRule = Session().GszProjectCodeRule;
    scope.CategoryCodeRule = Session().FszCategoryCodeRule;
    return scope;
}

std::string SelectAssetCode(char kind, const std::string& text, bool leafOnly) {
    common::TPickerScope scope = AssetPickerScope();
    scope.Pub = &TDMClientPUB::Instance().ClientDataSetPub;
    return common::TFormSelectBM::SelectCode(scope, kind, text, leafOnly);
}

bool PickCompany(std::string& code, std::string& name) {
    auto* picker =
        dynamic_cast<common::TFormGsxxCZ*>(vcl::Application->FindComponent("FormGsxxCZ"));
    // The cast gives null when no component has that name or it is of another type, and a new
    // picker is made then.
    if (!picker) picker = new common::TFormGsxxCZ(vcl::Application, AssetPickerScope());
    if (picker->ShowModal() != vcl::mrOk) {
        // Freed on cancel, so the next call finds no picker and builds a new one.
        vcl::Free(picker);
        return false;
    }
    code = picker->CompanyCode();
    name = picker->CompanyName();
    return true;
}

std::string PickForDesk(const std::string& kind, const std::string& text) {
    const common::TPickerScope scope = AssetPickerScope();
    if (kind == "slGS") return common::TFormTreeSelectDM::SelectFromCodeTree(scope, kind, "", text);
    if (kind != "slRY") return {};
    const std::string code =
        common::TFormTreeSelectRYDW::SelectPersonOrUnit(scope, kind, "", "", text);
    // Nothing was chosen, so there is no code to look up.
    if (code.empty()) return {};
    // The person's name is looked up within the scope's company, as the condition on gsdm
    // requires, and trimmed.
    return std::string(base::Trim(common::LookupValue(
        "PubZYXX", "zydm", code, "zyxm", "gsdm=" + base::QuotedStr(scope.CompanyCode))));
}

}  // namespace assetdesk
