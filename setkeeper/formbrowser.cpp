#include "setkeeper/formbrowser.h"

#include <memory>

#include "platform/bde/dbf.h"
#include "setkeeper/accountsets/sqlrun.h"
#include "setkeeper/dbfheaderpatch.h"
#include "setkeeper/messages.h"

namespace setkeeper {

namespace {

constexpr const char* OpenFailed = "打开表时出错,请检查数据表是否存在.";

std::string CellText(const sqlserver::Value& value) {
    if (auto* text = std::get_if<std::string>(&value)) return *text;
    if (auto* number = std::get_if<std::int64_t>(&value)) return std::to_string(*number);
    if (auto* real = std::get_if<double>(&value)) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.15g", *real);
        return buffer;
    }
    return {};
}

}  // namespace

TFormBrowser::TFormBrowser(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormBrowser");
    SetCaption("数据库浏览");
    SetPosition(vcl::poScreenCenter);
    SetBounds(0, 0, 640, 420);
    Grid = MakeControl<vcl::TStringGrid>(this, this, "Grid", 0, 0, 640, 420);
    Grid->SetAlign(vcl::alClient);
    Grid->SetFixedCols(0);
    DoCreate();
}

void TFormBrowser::ShowTable(bde::TDatabase& connection, const std::string& table) {
    sqlserver::BatchResult result;
    try {
        result = connection.ExecuteBatch("select * from " + QuotedName(table));
    } catch (const base::EDatabaseError&) {
        ShowError(OpenFailed);
        return;
    }
    for (const auto& item : result.items) {
        if (item.kind != sqlserver::ResultItem::Kind::ResultSet) continue;
        const sqlserver::ResultSet& rows = item.resultSet;
        Grid->SetColCount(std::max<int>(1, static_cast<int>(rows.columns.size())));
        Grid->SetRowCount(static_cast<int>(rows.rows.size()) + 1);
        for (std::size_t c = 0; c < rows.columns.size(); ++c) {
            Grid->SetCells(static_cast<int>(c), 0, rows.columns[c].name);
            for (std::size_t r = 0; r < rows.rows.size(); ++r)
                Grid->SetCells(static_cast<int>(c), static_cast<int>(r) + 1,
                               CellText(rows.rows[r][c]));
        }
        break;
    }
    ShowModal();
}

void TFormBrowser::ShowDbfFile(const std::string& file) {
    DbfHeaderPatch patch = PatchDbfHeader(file);
    try {
        bde::DbfTable table(file);
        Grid->SetColCount(std::max(1, table.FieldCount()));
        Grid->SetRowCount(static_cast<int>(table.RecordCount()) + 1);
        for (int c = 0; c < table.FieldCount(); ++c) Grid->SetCells(c, 0, table.Field(c).Name);
        for (std::size_t r = 0; r < table.RecordCount(); ++r) {
            bde::DbfRecord record = table.ReadRecord(r);
            for (int c = 0; c < table.FieldCount(); ++c)
                Grid->SetCells(c, static_cast<int>(r) + 1, record.AsString(c));
        }
    } catch (const base::EDatabaseError&) {
        RestoreDbfHeader(file, patch);
        ShowError(OpenFailed);
        return;
    }
    ShowModal();
    RestoreDbfHeader(file, patch);
}

}  // namespace setkeeper
