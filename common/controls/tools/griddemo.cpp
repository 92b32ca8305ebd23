// The grids of the client library on one window: a report grid with a two-line grouped
// header band, a fixed column, amounts with decimals and zeros left blank, and a list grid
// over a client data set. "griddemo --grab file.png" shows it, grabs it to the file and ends.

#include <cstdio>
#include <string>

#include "common/controls/gridlayout.h"
#include "common/controls/thdbgrid.h"
#include "common/controls/thstringgrid.h"
#include "platform/data/clientdataset.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

using namespace common;

namespace {

// One report grid filled cell by cell and one list grid fed from a data set, both built by the
// constructor before the window is shown.
class TFormGridDemo : public vcl::TForm {
public:
    explicit TFormGridDemo(vcl::TComponent* owner) : vcl::TForm(owner) {
        SetName("FormGridDemo");
        SetCaption("固定资产增减汇总表");
        SetBounds(0, 0, 900, 560);
        BuildReportGrid();
        BuildListGrid();
        DoCreate();
    }

private:
    // The order matters: size the grid, describe the columns, then fill the rows, because filling
    // finds cells by ColName and formats amounts with the column's width and decimals.
    void BuildReportGrid() {
        auto* label = new vcl::TLabel(this);
        label->SetParent(this);
        label->SetBounds(8, 6, 300, 16);
        label->SetCaption("按类别汇总（单位：元）");
        report_ = new TTHStringGrid(this);
        report_->SetName("THStringGridZjqk");
        report_->SetParent(this);
        report_->SetBounds(8, 26, 884, 270);
        report_->SetHeaderHeight(48);
        report_->SetColCount(8);
        // Row 0 is the header, rows 1 to 6 take the six categories and row 7 the total line.
        report_->SetRowCount(8);
        struct Column {
            const char* name;
            const char* caption;
            TTHDataTypePro type;
            int width;
        };
        // ColYzQc, ColYzZj and ColYzJs stand side by side because their captions share the part
        // before the dot, the header group. ColXh gets no text below, since the grid numbers such
        // rows itself.
        const Column columns[] = {
            {"ColLbbm", "类别;编码", dpString, 70},   {"ColLbmc", "类别名称", dpString, 120},
            {"ColYzQc", "原值.期初", dpDecimal, 100}, {"ColYzZj", "原值.增加", dpDecimal, 90},
            {"ColYzJs", "原值.减少", dpDecimal, 90},  {"ColLjzj", "累计;折旧", dpCurrency, 110},
            {"ColJz", "净值", dpCurrency, 110},       {"ColXh", "序号", dpOrderNo, 50},
        };
        // The bound 8 must match both the length of columns and the grid's column count, or the
        // loop reads past the array or leaves columns unnamed.
        for (int i = 0; i < 8; ++i) {
            TGridCol* col = report_->GridCols().Items(i);
            col->SetColName(columns[i].name);
            col->SetCaption(columns[i].caption);
            col->SetDataTypePro(columns[i].type);
            col->SetDataWidth(15);
            col->SetDataDec(2);
            report_->SetColWidths(i, columns[i].width);
        }
        report_->GridCols().Items(1)->SetAlignment(vcl::taLeftJustify);
        const struct {
            const char* code;
            const char* name;
            double opening, added, removed, depreciation;
        } rows[] = {
            {"01", "房屋及建筑物", 1250000, 0, 0, 312500.5},
            {"02", "机器设备", 864300.25, 56000, 12000, 201350},
            {"03", "运输工具", 420000, 0, 180000, 96000.75},
            {"04", "电子设备", 98650.4, 12400, 0, 41230},
            {"05", "办公家具", 35600, 0, 0, 0},
            {"06", "土地使用权", 0, 0, 0, 0},
        };
        int r = 1;
        for (const auto& row : rows) {
            report_->SetCellByName(r, "ColLbbm", row.code);
            report_->SetCellByName(r, "ColLbmc", row.name);
            report_->SetCellFloatByName(r, "ColYzQc", row.opening);
            report_->SetCellFloatByName(r, "ColYzZj", row.added);
            report_->SetCellFloatByName(r, "ColYzJs", row.removed);
            report_->SetCellFloatByName(r, "ColLjzj", row.depreciation);
            // Net value is opening plus added, less removed and depreciation. Row 2 gives
            // 864300.25 + 56000 - 12000 - 201350 = 706950.25, stored as text padded to 15
            // characters.
            report_->SetCellFloatByName(r, "ColJz",
                                        row.opening + row.added - row.removed - row.depreciation);
            ++r;
        }
        // Comes right after the six categories; one more category needs a higher SetRowCount and a
        // higher number here.
        report_->SetCellByName(7, "ColLbmc", "合计");
        report_->SetShowLock(true);
    }

    void BuildListGrid() {
        auto* label = new vcl::TLabel(this);
        label->SetParent(this);
        label->SetBounds(8, 304, 300, 16);
        label->SetCaption("资产卡片列表");
        cards_.FieldDefs().Add("kpbh", data::ftString, 10);
        cards_.FieldDefs().Add("zcmc", data::ftString, 30);
        cards_.FieldDefs().Add("yz", data::ftFloat);
        cards_.FieldDefs().Add("syzk", data::ftString, 10);
        // Builds the empty set from the field definitions, so they must come before it and the
        // records after.
        cards_.CreateDataSet();
        const struct {
            const char* number;
            const char* name;
            double value;
            const char* state;
        } cards[] = {{"00001", "办公楼", 1250000, "在用"},
                     {"00002", "数控车床", 386000.5, "在用"},
                     {"00003", "货车", 180000, "报废"},
                     {"00004", "服务器", 0, "未用"},
                     {"00005", "会议桌", 12800.75, "在用"}};
        for (const auto& card : cards) {
            cards_.Append();
            cards_.FieldByName("kpbh").SetAsString(card.number);
            cards_.FieldByName("zcmc").SetAsString(card.name);
            cards_.FieldByName("yz").SetAsFloat(card.value);
            cards_.FieldByName("syzk").SetAsString(card.state);
            cards_.Post();
        }
        // The last Post leaves the cursor on record 00005; moving back lets the list open at the
        // top.
        cards_.First();
        source_.SetDataSet(&cards_);
        list_ = new TTHDBGrid(this);
        list_->SetName("THDBGridKp");
        list_->SetParent(this);
        list_->SetBounds(8, 324, 884, 226);
        list_->SetHeaderHeight(26);
        list_->SetDataSource(&source_);
        const struct {
            const char* field;
            const char* caption;
            TTHDataTypePro type;
            int width;
        } columns[] = {{"kpbh", "卡片编号", dpString, 90},
                       {"zcmc", "资产名称", dpString, 200},
                       {"yz", "原值", dpCurrency, 130},
                       {"syzk", "使用状况", dpString, 90}};
        // Each column finds its data by field name, so the name must be one of those added to
        // FieldDefs above.
        for (const auto& c : columns) {
            TColumn* column = list_->Columns().Add();
            column->Title().SetCaption(c.caption);
            column->SetFieldName(c.field);
            column->SetDataTypePro(c.type);
            column->SetDataWidth(15);
            column->SetDataDec(2);
            column->SetWidth(c.width);
        }
        list_->RebuildColumnDefinitions();
    }

    // Both grids have the form as owner, which frees them; these pointers own nothing.
    TTHStringGrid* report_ = nullptr;
    TTHDBGrid* list_ = nullptr;
    // A member, since the list reads it while the window is open. Declared before source_, it
    // outlives the source that points to it.
    data::TClientDataSet cards_;
    data::TDataSource source_;
};

}  // namespace

int main(int argc, char** argv) {
    std::string grab;
    // Takes the file name along with the switch, so the loop skips it. A --grab with nothing after
    // it is ignored, and the last of several counts.
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--grab" && i + 1 < argc) grab = argv[++i];
    // The demonstration keeps no layout of its own.
    GblAutoSaveGridFormat = false;
    vcl::Application->Initialize();
    vcl::Application->SetTitle("表格演示");
    TFormGridDemo* form = nullptr;
    vcl::Application->CreateForm(form);
    form->Show();
    // Grabbing follows Show and returns without entering Run, so the program ends by itself. A
    // failed grab prints its message and gives exit code 1.
    if (!grab.empty()) {
        try {
            vcl::GrabToPng(*form, grab);
        } catch (const base::Exception& e) {
            std::fprintf(stderr, "%s\n", e.Message().c_str());
            return 1;
        }
        return 0;
    }
    vcl::Application->Run();
    return 0;
}
