/*
 * Shows one card read-only with the list of its change records underneath. ShowCardOf lays out and
 * fills the card through the base class, then LoadChanges fetches the records with one SQL text,
 * in which the server adds the kind and audit names, and replaces codes by names in the client's
 * copy. The data runs from the client dataset through changes_ into the grid, whose columns the
 * filter component builds.
 */
#include "assetdesk/register/formbddjbdispkp.h"

#include <utility>

#include "assetdesk/cards/cardlookups.h"
#include "assetdesk/cards/cardtexts.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/session.h"
#include "common/controls/thdbgrid.h"
#include "common/controls/thfilter.h"
#include "common/session/datamodulepubvexo.h"
#include "platform/bde/sqltext.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/speedbar.h"

namespace assetdesk {

namespace {

// The kind names of the change list, as the server writes them beside each record; this list
// calls a category change "类别调整".
std::string KindNameCase() {
    static const std::pair<char, const char*> names[] = {
        {'1', "资产增加"},     {'2', "资产减少"},     {'Z', "原值增加"},     {'J', "原值减少"},
        {'Y', "部门转移"},     {'U', "使用部门变动"}, {'S', "使用状况变动"}, {'F', "折旧方法变动"},
        {'N', "使用年限变动"}, {'L', "累计折旧变动"}, {'G', "工作总量变动"}, {'C', "净残值变动"},
        {'T', "类别调整"},     {'B', "减值准备"},     {'A', "净残值率变动"}, {'I', "数量变动"}};
    // The text starts as case b.bdlx when '1' then '资产增加' and goes on pair by pair; a kind outside
    // the list gets an empty name.
    std::string sql = "case b.bdlx";
    for (const auto& [code, name] : names)
        sql += std::string(" when '") + code + "' then " + bde::QuotedStr(name);
    return sql + " else '' end";
}

}  // namespace

TForm_BDDJBdispKP::TForm_BDDJBdispKP(vcl::TComponent* owner)
    : TCardDisplayBase(owner, "ScrollBox_BDDJBdispKP") {
    SetName("Form_BDDJBdispKP");
    SetCaption("卡片资料");
    // Replaces the base class's default of 4; FillCard reads it later.
    monthRateDecimals = Session().FiMonthRateDecimals;
    common::BindToProvider(ClientDataSet_BDDJBdispKP, &TDataModuleConnect::Instance().Connection(),
                           "ProviderTempBrel");
    changes_.SetDataSet(&ClientDataSet_BDDJBdispKP);
    Speed_Pic = SpeedBar1->AddButton(
        "bar", "Speed_Pic", "图片", [this](vcl::TObject*) { PictureClick(); }, "显示资产图片|");
    Speed_exit =
        SpeedBar1->AddButton("bar", "Speed_exit", "返回", [this](vcl::TObject*) { Close(); });
    SpeedBar1->ArrangeItems();

    THDBGrid_BDDJBdispKP = new common::TTHDBGrid(this);
    THDBGrid_BDDJBdispKP->SetName("THDBGrid_BDDJBdispKP");
    THDBGrid_BDDJBdispKP->SetParent(this);
    THDBGrid_BDDJBdispKP->SetAlign(vcl::alBottom);
    THDBGrid_BDDJBdispKP->SetHeight(150);
    THDBGrid_BDDJBdispKP->SetReadOnly(true);
    THDBGrid_BDDJBdispKP->SetRowsHeight(18);
    Splitter1 = new vcl::TSplitter(this);
    Splitter1->SetName("Splitter1");
    Splitter1->SetParent(this);
    Splitter1->SetAlign(vcl::alBottom);
    Splitter1->SetHeight(3);
    THFilter_BDDJBdispKP = new common::TTHFilter(this);
    THFilter_BDDJBdispKP->SetName("THFilter_BDDJBdispKP");
    struct TCol {
        const char* name;
        const char* caption;
        int width;
        vcl::TAlignment alignment;
        bool readOnly;
    };
    static const TCol columns[] = {{"bddbh", "变动单编号", 55, vcl::taCenter, true},
                                   {"kpbh", "卡片编号", 55, vcl::taCenter, true},
                                   {"gdmc", "资产名称", 60, vcl::taLeftJustify, false},
                                   {"ffName", "变动类型", 80, vcl::taLeftJustify, false},
                                   {"bdqnr", "变动前值", 80, vcl::taRightJustify, false},
                                   {"bdhnr", "变动后值", 80, vcl::taRightJustify, false},
                                   {"bdrq", "变动日期", 60, vcl::taLeftJustify, false},
                                   {"bmyy", "变动原因", 60, vcl::taLeftJustify, false},
                                   {"SHYN", "审核", 60, vcl::taLeftJustify, false}};
    for (const TCol& c : columns) {
        common::TGridCol* column = THFilter_BDDJBdispKP->GridCols().Add();
        column->SetColName(c.name);
        column->SetCaption(c.caption);
        column->SetWidth(c.width);
        column->SetAlignment(c.alignment);
        column->SetReadOnly(c.readOnly);
    }
    // The filter needs its grid and its column list before it can build the grid's columns.
    THFilter_BDDJBdispKP->DBGrid = THDBGrid_BDDJBdispKP;
    THFilter_BDDJBdispKP->BuildGridColumns();
    THDBGrid_BDDJBdispKP->SetDataSource(&changes_);
}

TForm_BDDJBdispKP::~TForm_BDDJBdispKP() {
    // Members of this class are destroyed before the base form frees the grid it owns, so the grid
    // must let go of changes_ while both still exist.
    THDBGrid_BDDJBdispKP->SetDataSource(nullptr);
}

// A missing card or a database error while loading it ends the call quietly, with no card filled
// and no records fetched. Errors from FillCard and LoadChanges are not caught here.
void TForm_BDDJBdispKP::ShowCardOf(const std::string& gddm) {
    try {
        if (!LoadCard(gddm)) return;
    } catch (const base::EDatabaseError&) {
        return;
    }
    FillCard();
    LoadChanges(gddm);
}

// Both tables are limited to the session's company and joined on gddm, so a record brings its
// card's number and name. A ysh other than '1', null included, reads as not audited.
void TForm_BDDJBdispKP::LoadChanges(const std::string& gddm) {
    const std::string company = bde::QuotedStr(Session().GszCompanyCode);
    const std::string sql =
        "select case b.ysh when '1' then '已审' else '未审' end as SHYN, " + KindNameCase() +
        // The texts right-aligned in the grid come without their padding.
        " as ffName, k.kpbh, b.gddm, k.gdmc, k.lbdm, b.bddbh, b.bdlx, rtrim(b.bdqnr) as bdqnr, "
        "rtrim(b.bdhnr) as bdhnr, b.bmyy, "
        "b.bdrq, b.jsr, b.sxr, b.bzpz, b.ysh from FA_BDD b, FA_KP k where b.gsdm=" +
        company + " and k.gsdm=" + company +
        " and b.gddm=k.gddm and b.gddm=" + bde::QuotedStr(gddm);
    data::TClientDataSet& list = ClientDataSet_BDDJBdispKP;
    // The SQL text travels as the request, and the rows that come back replace the dataset's
    // contents in SetData.
    data::Variant rows = list.DataRequest(data::Variant(sql));
    list.Close();
    list.SetData(rows);
    // The window's own copy shows the codes of departments, states, categories and methods by
    // their names; nothing goes back to the server.
    TCardLookups lookups(cards_.Context());
    auto name = [&](char kind, const std::string& code) -> std::string {
        switch (kind) {
            case 'Y':
            case 'U':
                return lookups.DepartmentNameByCode(code);
            case 'S':
                return lookups.UsageStateNameByCode(code);
            case 'T':
                return lookups.LookupCategoryName(code);
            case 'F':
                // std::stoi throws on text that is no number, so such a code is shown as it is.
                return IsIntegerText(code) ? lookups.MethodNameByCode(std::stoi(code)) : code;
            default:
                return code;
        }
    };
    // Keeps the grid from following the cursor and redrawing at every row of the loop.
    list.DisableControls();
    for (list.First(); !list.Eof(); list.Next()) {
        const std::string kind = common::FieldText(list, "bdlx");
        // Only the values of these five kinds are translated: a 'Y' row gets department names, a
        // 'Z' row keeps its figures. The letters must match the cases of name above.
        if (kind.size() != 1 || std::string("YUSTF").find(kind[0]) == std::string::npos) continue;
        list.Edit();
        list.FieldByName("bdqnr").SetAsString(name(kind[0], common::FieldText(list, "bdqnr")));
        list.FieldByName("bdhnr").SetAsString(name(kind[0], common::FieldText(list, "bdhnr")));
        list.Post();
    }
    // Folds the edits into the data, so none is left pending as a change to send.
    list.MergeChangeLog();
    list.First();
    list.EnableControls();
}

void ShowCardChangeRecords(const std::string& gddm) {
    TForm_BDDJBdispKP form(nullptr);
    form.ShowCardOf(gddm);
    // The window opens even when ShowCardOf found no card; it then has no card panels.
    form.ShowModal();
    // Frees the panels while the form and its scroll box still exist.
    form.ClearCard();
}

}  // namespace assetdesk
