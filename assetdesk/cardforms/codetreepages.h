#pragma once

namespace common {
class TDBTree;
}  // namespace common
namespace data {
class TClientDataSet;
class TDataSource;
}  // namespace data
namespace vcl {
class TComponent;
class TPageControl;
}  // namespace vcl

namespace assetdesk {

// Where a tree of the company's codes reads its rows: the data set bound to the provider and
// the source the tree shows.
struct TCodeTreeRows {
    data::TClientDataSet& Rows;
    data::TDataSource& Source;
};

// The trees a card window picks its cards by: the page "资产类别" with the company's categories
// (root "资产类别", by the category code rule) and the page "所属部门" with its departments
// (root "部门", by the department code rule), each filling its page, its rows read (a failed
// read is warned) and expanded. The trees get their design names; the window sets their clicks.
struct TCodeTrees {
    common::TDBTree* Category;
    common::TDBTree* Department;
};
TCodeTrees AddCategoryDepartmentPages(vcl::TComponent* owner, vcl::TPageControl& pages,
                                      const char* categoryTree, TCodeTreeRows category,
                                      const char* departmentTree, TCodeTreeRows department);

}  // namespace assetdesk
