/*
 * Shows one table file's name and row count, then on request checks the file and swaps the
 * company's rows of that table for the file's. Showing the form resets its state; the start button
 * runs ImportTable, which goes through the file check, the scheme check and the overwrite question
 * before it changes the database. Both closing buttons give the same modal result, so Abort() is
 * what tells a caller whether the run should go on.
 */
#include "assetdesk/exchange/forms/formdataintable.h"

#include <fstream>

#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/place.h"

namespace assetdesk::exchange {

namespace {

// The lines of the scheme question of a table whose code scheme does not fit.
const char* SchemeRefusal(const std::string& table) {
    if (table == "FA_GDLB") return "资产类别代码分级方案不兼容，不能引入当前数据。";
    if (table == "FA_SYZK") return "使用状况分级方案不兼容，不能引入当前数据。";
    if (table == "FA_ZJFS") return "增减方式代码分级方案不兼容，不能引入当前数据。";
    // Every other table gets the department text; SchemeFitsOrGoOn asks for a text only when the
    // session has a scheme for the table.
    return "部门分级方案不兼容，不能引入当前数据。";
}

}  // namespace

// Skips to the first line starting with '[', then counts lines up to the end mark or the end of
// the file, blank ones included. The one subtracted is the field-name line: that line and three
// rows before ==END== give 4 - 1 = 3. Without a '[' line the count is 0, and max turns the -1 into
// 0.
int CountQvdRows(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line) && (line.empty() || line[0] != '[')) {
    }
    int count = 0;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (base::UpperCase(base::Trim(line)) == "==END==") break;
        ++count;
    }
    return std::max(count - 1, 0);
}

TFormdataINTable::TFormdataINTable(vcl::TComponent* owner, const TTransferSession& session,
                                   std::string table, std::string path)
    : vcl::TForm(owner), session_(session), table_(std::move(table)), path_(std::move(path)) {
    SetName("FormdataINTable");
    SetCaption("数据引入");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(380);
    SetClientHeight(200);
    LabelName = vcl::PlaceFixedLabel(this, this, "LabelName", 16, 12, 340, 18, "");
    LabelNum = vcl::PlaceFixedLabel(this, this, "LabelNum", 16, 36, 340, 18, "");
    GroupBoxDone = vcl::Place<vcl::TGroupBox>(this, this, "GroupBoxDone", 12, 60, 356, 80, "完成");
    LabelSer = vcl::PlaceFixedLabel(this, GroupBoxDone, "LabelSer", 12, 20, 330, 18, "");
    ProgressBar1 =
        vcl::Place<vcl::TProgressBar>(this, GroupBoxDone, "ProgressBar1", 12, 46, 330, 20);
    Button1 = vcl::NewButton(this, this, "Button1", "终止", 40, 156, 88, 28, [this] {
        abort_ = true;
        Button3->SetEnabled(true);
        Button2->SetEnabled(true);
        SetModalResult(vcl::mrOk);
    });
    Button2 = vcl::NewButton(this, this, "Button2", "返回", 146, 156, 88, 28,
                             [this] { SetModalResult(vcl::mrOk); });
    Button3 = vcl::NewButton(this, this, "Button3", "开始", 252, 156, 88, 28, [this] {
        LabelSer->SetCaption("正在引入数据");
        // ImportTable turns this button on again itself where another try is possible, so the
        // handler restores only Button2 afterwards.
        Button3->SetEnabled(false);
        Button2->SetEnabled(false);
        ImportTable();
        Button2->SetEnabled(true);
    });
    OnShow = [this](vcl::TObject*) { FormShow(); };
}

int TFormdataINTable::CountTableRows() const {
    return CountQvdRows(path_);
}

void TFormdataINTable::FormShow() {
    abort_ = false;
    const int count = CountTableRows();
    LabelName->SetCaption("引入数据表名称： " + table_);
    LabelNum->SetCaption("记录数： " + std::to_string(count));
    LabelSer->SetCaption("按开始按纽开始引入数据 ");
    // A file without row lines leaves only the return button, so it cannot be used to empty the
    // company's table.
    Button1->SetEnabled(count > 0);
    Button3->SetEnabled(count > 0);
    Button2->SetEnabled(true);
}

// A table of a code scheme is imported only when the file's scheme fits the set's.
bool TFormdataINTable::SchemeFitsOrGoOn(const TQvdFile& file) {
    const std::string own = SessionScheme(session_, table_);
    if (own.empty() || SchemeFits(file.Scheme, own)) return true;
    const std::string text = std::string(SchemeRefusal(table_)) + "\n引入数据分级方案为：" +
                             file.Scheme + "，本账套分级方案为：" + own +
                             "。\n确定继续引入其它数据吗？";
    // The table is refused on either answer; No also ends the run.
    if (vcl::MessageDlg(text, vcl::mtInformation, {vcl::mbYes, vcl::mbNo}) != vcl::mrYes)
        abort_ = true;
    return false;
}

void TFormdataINTable::ImportTable() {
    TQvdFile file;
    try {
        file = CheckQvdTableFile(session_, path_);
    } catch (const std::exception& e) {
        vcl::MessageDlg(std::string("您可能引入不同帐套的数据或基础资料尚未定义。\n") + e.what(),
                        vcl::mtInformation, {vcl::mbOK});
        LabelSer->SetCaption("引入数据失败");
        return;
    }
    if (!SchemeFitsOrGoOn(file)) {
        LabelSer->SetCaption("引入数据失败");
        return;
    }
    const TQvdTable& table = file.Tables.front();
    // The question comes up only when the replacement would delete something; declining changes
    // nothing and leaves the start button usable.
    if (CountCompanyRows(session_, table.Name) > 0 &&
        vcl::MessageDlg(" 指定数据已经存在，引入前，系统将自动删除这些数据，确定继续吗？",
                        vcl::mtInformation, {vcl::mbYes, vcl::mbNo}) != vcl::mrYes) {
        LabelSer->SetCaption("按开始按纽开始引入数据 ");
        Button3->SetEnabled(true);
        return;
    }
    ProgressBar1->SetMin(0);
    ProgressBar1->SetMax(static_cast<int>(table.Rows.size()));
    try {
        // The replacement is one call for all rows, so the bar jumps from empty to full and a
        // failure is reported for the whole row count.
        ReplaceCompanyRows(session_, table);
    } catch (const std::exception&) {
        vcl::MessageDlg("您可能引入不同帐套的数据或基础资料尚未定义。", vcl::mtInformation,
                        {vcl::mbOK});
        LabelSer->SetCaption("共有 " + std::to_string(table.Rows.size()) + " 条记录引入失败");
        Button3->SetEnabled(true);
        return;
    }
    ProgressBar1->SetPosition(static_cast<int>(table.Rows.size()));
    LabelSer->SetCaption("引入数据完成");
    Button3->SetEnabled(false);
}

}  // namespace assetdesk::exchange
