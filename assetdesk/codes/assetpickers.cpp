#include "assetdesk/codes/assetpickers.h"

#include "assetdesk/shell/dmclientpub.h"
#include "assetdesk/shell/session.h"
#include "common/pickers/formselectbm.h"

namespace assetdesk {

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

}  // namespace assetdesk
