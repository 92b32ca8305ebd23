/*
 * Creates a department tree that the form owns and parents, and sets its columns and code rule; no
 * data source is connected here.
 */
#include "assetdesk/codes/departmenttree.h"

#include "assetdesk/session/session.h"

namespace assetdesk {

common::TDBTree* NewDepartmentTree(vcl::TWinControl* form, const std::string& rootName) {
    auto* tree = new common::TDBTree(form);
    tree->SetName("DBTreeBMXX");
    tree->SetParent(form);
    tree->SetReadOnly(true);
    tree->SetRootName(rootName);
    tree->SetDataField("bmdm");
    tree->SetFieldCodeName("bmmc");
    tree->SetFieldCodeRule(Session().GszDeptCodeRule);
    return tree;
}

}  // namespace assetdesk
