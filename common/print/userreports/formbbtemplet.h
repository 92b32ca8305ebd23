#pragma once

// The runner of a user report ("自定义报表模板"): the designer's definition made into one
// SELECT on the report connection, its rows in a page-like grid with the totals row, and the
// filter, preview, print and export of the result.

#include <memory>
#include <string>
#include <vector>

#include "common/print/userreports/userreportsql.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/stdctrls.h"

namespace common {

class TExpandPrint2;
class TFormPrint;
class TReportQuery;
class TTHFilter;
class TTHStringGrid;
class TUserReportConnection;

class TFormBBtemplet : public vcl::TForm {
public:
    TFormBBtemplet(vcl::TComponent* owner, TUserReportConnection& connection, std::string system,
                   std::vector<TReportColumn> columns, std::string condition, std::string title,
                   std::string name);
    ~TFormBBtemplet() override;

    vcl::TSpeedBar* SpeedBar = nullptr;
    vcl::TLabel* LabelTitle = nullptr;
    TTHStringGrid* THStringGridMB = nullptr;
    TTHFilter* THFilterZddbb = nullptr;
    TFormPrint* FormPrintZB = nullptr;
    TExpandPrint2* ExpandPrint21 = nullptr;

    // The statement last built; empty when no dictionary table was named.
    const std::string& Statement() const { return statement_; }
    TReportQuery& Query() { return *query_; }

    // Builds and runs the statement: "数据源表中没有数据,不能形成查询数据." without a dictionary
    // table, "自定义报表数据出错。" when it fails.
    void DataLoad();
    // The query's rows that pass its filter, with the totals row.
    void FillReportGrid();
    // The filter dialog; its condition filters the rows, which are shown again.
    void FilterClick();
    // Drops the filter and shows every row again.
    void RestoreClick();

protected:
    void Resize() override;

private:
    void BuildCommands();
    void BuildMenu();
    void BuildGridColumns();
    void PlaceTitle();
    void SetFilter(const std::string& filter);

    TUserReportConnection& connection_;
    const std::string system_;
    const std::vector<TReportColumn> columns_;
    const std::string condition_;
    std::unique_ptr<TReportQuery> query_;
    std::string statement_;
};

}  // namespace common
