/*
 * Adds a category page and a department page to a page control, each with a tree that reads its
 * own data set. One helper builds both from different field names, code rules and queries; the
 * company code and the rules come from the session. The data sets and sources belong to the caller
 * and must outlive the trees, which keep pointing at them.
 */
#include "assetdesk/cardforms/codetreepages.h"

#include <string>

#include "assetdesk/cards/cardcontext.h"
#include "assetdesk/codetables/categoryrows.h"
#include "assetdesk/codetables/departmentstaff.h"
#include "assetdesk/session/sessioncards.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/session.h"
#include "common/controls/dbtree.h"
#include "common/session/datamodulepubvexo.h"
#include "platform/base/exceptions.h"
#include "platform/data/clientdataset.h"
#include "platform/vcl/pagecontrol.h"

namespace assetdesk {

namespace {

// The owner frees the sheet and the tree. Field names, code rule and root are set before the rows
// arrive, because the tree needs them to nest the codes.
common::TDBTree* AddTreePage(vcl::TComponent* owner, vcl::TPageControl& pages, const char* caption,
                             const char* name, const char* code, const char* text,
                             const std::string& rule, const char* root, TCodeTreeRows rows,
                             const std::string& sql) {
    auto* sheet = new vcl::TTabSheet(owner);
    sheet->SetPageControl(&pages);
    sheet->SetCaption(caption);
    auto* tree = new common::TDBTree(owner);
    tree->SetName(name);
    tree->SetParent(sheet);
    tree->SetAlign(vcl::alClient);
    tree->SetDataField(code);
    tree->SetFieldCodeName(text);
    tree->SetFieldCodeRule(rule);
    tree->SetRootName(root);
    common::BindToProvider(rows.Rows, &TDataModuleConnect::Instance().Connection(),
                           "ProviderTempBrel");
    rows.Source.SetDataSet(&rows.Rows);
    tree->SetDataSource(&rows.Source);
    // A failed read does not stop the build: after the warning the page stays with a tree without
    // new rows, so the caller still gets both pointers and can set their click handlers.
    try {
        rows.Rows.SetData(rows.Rows.DataRequest(data::Variant(sql)));
    } catch (const base::EDatabaseError&) {
        ShowCardMessage({TCardMessage::Kind::Warning, NoDatabaseText});
    }
    tree->FullExpand();
    return tree;
}

}  // namespace

TCodeTrees AddCategoryDepartmentPages(vcl::TComponent* owner, vcl::TPageControl& pages,
                                      const char* categoryTree, TCodeTreeRows category,
                                      const char* departmentTree, TCodeTreeRows department) {
    const TAssetSession& s = Session();
    TCodeTrees trees;
    trees.Category =
        AddTreePage(owner, pages, "资产类别", categoryTree, "lbdm", "lbmc", s.FszCategoryCodeRule,
                    "资产类别", category, CategoryTreeSelect(s.GszCompanyCode));
    trees.Department =
        AddTreePage(owner, pages, "所属部门", departmentTree, "bmdm", "bmmc", s.GszDeptCodeRule,
                    "部门", department, DepartmentNamesSelect(s.GszCompanyCode));
    return trees;
}

}  // namespace assetdesk
