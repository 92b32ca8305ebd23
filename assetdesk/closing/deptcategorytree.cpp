/*
 * Loads the departments or categories of the session's company and hands the rows to the shared
 * code tree builder.
 */
#include "assetdesk/closing/deptcategorytree.h"

#include "assetdesk/codes/codetreefill.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/session.h"
#include "common/session/datamodulepubvexo.h"
#include "platform/bde/sqltext.h"
#include "platform/data/clientdataset.h"
#include "platform/vcl/dialogs.h"

namespace assetdesk {

// The kind picks the select, the two field names, the code rule and the root text together, so a
// new kind has to supply all five. Ordering by code puts a parent before its children, such as
// "01" before "0101".
void FillDeptCategoryTree(const std::string& kind, vcl::TTreeNodes& tree) {
    const TAssetSession& s = Session();
    std::string sql, code, name, rule, root;
    if (kind == "BM") {
        sql = "select bmdm, bmmc from Pubbmxx where gsdm=" + bde::QuotedStr(s.GszCompanyCode) +
              " order by bmdm";
        code = "bmdm", name = "bmmc", rule = s.GszDeptCodeRule, root = "所有部门";
    } else if (kind == "LB") {
        sql = "select lbdm, lbmc from FA_GDLB where gsdm=" + bde::QuotedStr(s.GszCompanyCode) +
              " order by lbdm";
        code = "lbdm", name = "lbmc", rule = s.FszCategoryCodeRule, root = "所有类别";
    } else {
        return;
    }
    data::TClientDataSet rows;
    common::BindToProvider(rows, &TDataModuleConnect::Instance().Connection(), "ProviderZJjs");
    try {
        rows.SetData(rows.DataRequest(data::Variant(sql)));
        // With no rows the tree is not touched, so not even the root node is added.
        if (rows.RecordCount() > 0) FillCodeTree(tree, &rows, code, name, rule, root);
    } catch (const std::exception& failure) {
        vcl::MessageDlg(std::string("打开数据库失败！") + failure.what(), vcl::mtInformation,
                        {vcl::mbOK});
    }
    // Reached after a failed select as well, because the handler does not rethrow.
    rows.Close();
}

}  // namespace assetdesk
