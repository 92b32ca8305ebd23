/*
 * Moves payroll tables between the database and exchange files, for one company or for a member
 * company at its group. An export builds a select for a catalogue table, loads it into a client
 * dataset and hands the rows to the writer of the chosen format; a stop request skips the last
 * step that would put the file in place. An import takes two calls: a check function reads the
 * file and throws on a mismatch, then the matching import function takes the returned TQvdFile,
 * has lacking wage columns added and sends its deletes and inserts as one request. The session
 * passed along supplies the database, company, year, category and stop callback.
 */
#include "paydesk/exchange/payrollexchange.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <set>

#include "common/exchange/qvdreader.h"
#include "common/exchange/qvdrows.h"
#include "common/exchange/qvdwriter.h"
#include "common/session/servermethod.h"
#include "paydesk/codes/wageitems.h"
#include "platform/base/gbk.h"
#include "platform/base/paths.h"
#include "platform/base/strutils.h"
#include "platform/bde/dbf.h"
#include "platform/data/clientdataset.h"

namespace paydesk::exchange {

using common::exchange::EQvdError;
using common::exchange::TQvdFile;
using common::exchange::TQvdLayout;
using common::exchange::TQvdTable;

namespace {

using base::Trimmed;

// Values enter the SQL as quoted literals through here. Table and column names cannot be quoted
// this way, so PayExportSelect takes them through PayCatalogueTable and IsPlainName instead.
std::string Q(const std::string& text) {
    return base::QuotedStr(text);
}

// The tables limited to the current category when the export is asked to.
bool IsCategoryTable(const std::string& table, TPayExportFormat format) {
    static const std::set<std::string> tables{"GZ_ZYXX",     "GZ_YSGZX",  "GZ_FTLX",
                                              "GZ_GZFT",     "GZ_MONTH",  "GZ_BMGZXMSZ",
                                              "GZ_ZYXXBD",   "GZ_GZLB",   "GZ_GZ"};
    // GZ_GZFT is cut to the category in a Qvd export only. With Dbf the answer is false, so the
    // select keeps just the company condition and takes the rows of all categories.
    if (table == "GZ_GZFT" && format != TPayExportFormat::Qvd) return false;
    return tables.count(table) > 0;
}

// A column name as the set may hold one: letters, digits and "_".
bool IsPlainName(const std::string& name) {
    // The name goes unquoted into the select list of GZ_GZ, so anything that is not one plain
    // identifier is refused. "gz12" passes; "12gz" fails on its first digit and "gz 1" on the
    // blank.
    if (name.empty()) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return !std::isdigit(static_cast<unsigned char>(name[0]));
}

void Load(const TPayExchangeSession& s, data::TClientDataSet& rows, const std::string& sql) {
    rows.SetData(s.Db->Select(sql));
}

std::vector<std::string> FieldNames(const data::TClientDataSet& rows) {
    std::vector<std::string> names;
    for (int i = 0; i < rows.FieldCount(); ++i) names.push_back(rows.Fields()[i]->FieldName());
    return names;
}

// Gives the current row as text in the same column order as FieldNames, which the writers rely on
// to match values to names. Null becomes an empty string, so null and empty text look the same
// from here on.
std::vector<std::string> RowValues(const data::TClientDataSet& rows) {
    std::vector<std::string> values;
    for (int i = 0; i < rows.FieldCount(); ++i) {
        const data::TField& f = *rows.Fields()[i];
        values.push_back(f.IsNull() ? std::string() : f.AsString());
    }
    return values;
}

// Without a callback a run cannot be stopped. The row loops ask once per row and the callers ask
// again before committing, so the callback must keep answering true once it has done so; otherwise
// a table cut short would be committed.
bool Stopped(const TPayExchangeSession& s) {
    return s.Stopped && s.Stopped();
}

// Builds the header shared by the Qvd and HTML exports. Category is set in both cases, which
// ExportHtml needs because it dereferences it; "ALL" is the word PayFileCategory later reads back
// as no category limit.
common::exchange::TQvdHeader Header(const TPayExchangeSession& s, const std::string& period,
                                    bool onlyCategory) {
    std::string schemes = s.TypeScheme + "," + s.DeptScheme;
    // The joined schemes are cut to 35 bytes, so the end of the department scheme is lost when the
    // type scheme is long.
    if (schemes.size() > 35) schemes.resize(35);
    return {s.AccountSetName, s.UnitCode, period, schemes,
            onlyCategory ? Trimmed(s.Category) : std::string("ALL")};
}

// Two tables carry a coding scheme. The empty answer for the others is what makes PaySchemeFits
// accept them without comparing.
std::string SchemeOf(const TPayExchangeSession& s, const std::string& table) {
    if (table == "GZ_ZYLX") return s.TypeScheme;
    if (table == "PUBBMXX") return s.DeptScheme;
    return {};
}

// Writes one table as a block, or without its table header for plain text. A stop leaves the loop
// early but still closes the block, so the caller must test Stopped before Commit.
void WriteBlock(const TPayExchangeSession& s, common::exchange::TQvdWriter& writer,
                const std::string& table, data::TClientDataSet& rows, bool rowsOnly) {
    if (rowsOnly)
        writer.BeginRowsOnly(table, FieldNames(rows));
    else
        writer.BeginTable(table, FieldNames(rows));
    for (rows.First(); !rows.Eof(); rows.Next()) {
        if (Stopped(s)) break;
        writer.WriteRow(RowValues(rows));
    }
    writer.EndTable();
}

// Builds the whole page in memory and writes it in one go at the end. A stop returns before the
// target file is touched.
void ExportHtml(const TPayExchangeSession& s, const std::string& table, const std::string& label,
                const std::string& path, data::TClientDataSet& rows, bool onlyCategory,
                bool readOnly) {
    const common::exchange::TQvdHeader h = Header(s, s.Year, onlyCategory);
    std::string page = "<!--此处为注释,用来保存账套参数\r\n";
    // The comment carries the header; a "--" in a name would end it early.
    auto comment = [](const std::string& text) {
        std::string out = text;
        // The search resumes at the same position, so overlapping dashes are caught too: "---"
        // first becomes "- --", the next find hits position 2, and the result is "- - -".
        for (std::size_t at = out.find("--"); at != std::string::npos; at = out.find("--", at))
            out.replace(at, 2, "- -");
        return out + "\r\n";
    };
    page += comment(common::exchange::QvdCompanyNameKey + h.CompanyName);
    page += comment(common::exchange::QvdCompanyCodeKey + h.CompanyCode);
    page += comment(common::exchange::QvdPeriodKey + h.Period);
    page += comment(common::exchange::QvdSchemesKey + h.Schemes);
    page += comment(common::exchange::QvdCategoryKey + *h.Category);
    if (readOnly) page += "ReadOnly=True\r\n";
    page += "-->\r\n<HTML>\r\n<HEAD>\r\n<TITLE>" + base::HtmlEscaped(label) + "</TITLE>\r\n</HEAD>\r\n";
    page += "<BODY>\r\n<TABLE border='1' cellpadding='0' cellspacing='0'>\r\n";
    page += "<CAPTION align='top'>" + base::HtmlEscaped(label + "__" + s.AccountSetName + "[" + table + "]") +
            "</CAPTION>\r\n<tr>\r\n";
    for (const std::string& name : FieldNames(rows)) page += "<th>" + base::HtmlEscaped(name) + "</th>\r\n";
    page += "</tr>\r\n";
    for (rows.First(); !rows.Eof(); rows.Next()) {
        if (Stopped(s)) return;
        page += "<tr>\r\n";
        // An empty or one-blank value is written as a full-width space, so the page does not tell
        // null, empty and blank apart.
        for (const std::string& value : RowValues(rows))
            page += "<td>" + (value.empty() || value == " " ? std::string("　") : base::HtmlEscaped(value)) +
                    "</td>\r\n";
        page += "</tr>\r\n";
    }
    page += "</TABLE>\r\n</BODY>\r\n</HTML>\r\n";
    try {
        // The conversion to GBK is an argument and is finished before the replace call starts. A
        // character GBK lacks therefore raises EConvertError while the old file is still as it
        // was.
        if (!base::paths::ReplaceOwnerOnlyFile(path, base::Utf8ToGbk(page)))
            throw EQvdError("不能写入文件" + path + "。");
    } catch (const base::EConvertError&) {
        throw EQvdError("表" + table + "含有GBK不能表示的字符，引出已停止。");
    }
}

// Chooses the DBF column for a dataset field from its type alone; whether each value fits is
// tested later, row by row, in ExportDbf.
bde::DbfField DbfFieldOf(const data::TField& f) {
    bde::DbfField field;
    field.Name = f.FieldName();
    switch (f.DataType()) {
        case data::ftSmallint:
        case data::ftInteger:
        case data::ftWord:
            field.Type = bde::DbfType::Numeric;
            // Eleven characters hold the longest 32-bit integer with its sign, "-2147483648".
            field.Length = 11;
            break;
        case data::ftFloat:
        case data::ftCurrency:
        case data::ftBCD:
            field.Type = bde::DbfType::Numeric;
            // DBF widths count the sign and the point, so 20 with 4 decimals leaves 20 - 1 - 4 =
            // 15 places before the point.
            field.Length = 20;
            field.Decimals = 4;
            break;
        case data::ftBoolean:
            field.Type = bde::DbfType::Logical;
            break;
        default:
            // A DBF character column holds at most 254 bytes, so wider fields and memos become
            // memo columns.
            field.Type = f.Size() > 254 || f.DataType() == data::ftMemo ? bde::DbfType::Memo
                                                                       : bde::DbfType::Character;
            // A field that reports size 0 still gets a width of 1, since a character column cannot
            // be zero wide.
            field.Length = std::max(1, f.Size());
    }
    return field;
}

// Writes to a ".part" file beside the target and renames it only after the writer has closed, so a
// half-written table does not appear under the final name.
void ExportDbf(const TPayExchangeSession& s, const std::string& table, const std::string& path,
               data::TClientDataSet& rows) {
    std::vector<bde::DbfField> fields;
    for (int i = 0; i < rows.FieldCount(); ++i) fields.push_back(DbfFieldOf(*rows.Fields()[i]));
    const std::string temporary = path + ".part";
    try {
        bde::DbfWriter writer(temporary, fields, bde::DbfFormat::FoxPro);
        long row = 0;
        for (rows.First(); !rows.Eof(); rows.Next()) {
            if (Stopped(s)) break;
            ++row;
            const std::vector<std::string> values = RowValues(rows);
            // Each value is tested before the record is appended, so the error can name the row,
            // counted from 1, and the column.
            for (std::size_t c = 0; c < values.size(); ++c)
                if (!writer.Accepts(static_cast<int>(c), values[c]))
                    throw EQvdError("表" + table + "第" + std::to_string(row) + "条记录的" +
                                    fields[c].Name + "不能写入FoxPro表，引出已停止。");
            writer.AppendRecord(values);
        }
        writer.Close();
    } catch (...) {
        // The writer is local to the try block and already destroyed here, so the partial file can
        // be removed before the error goes on to the caller.
        std::remove(temporary.c_str());
        throw;
    }
    // After a stop the rename is not even tried, because the first test decides. Both cases drop
    // the partial file, but only a failed rename is an error; a stop ends quietly.
    if (Stopped(s) || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        if (!Stopped(s)) throw EQvdError("不能写入文件" + path + "。");
    }
}

}  // namespace

// The order of the entries matters: WritePayGroupFile splits the list by index at
// PayFirstBusinessEntry, basic tables before it and business tables from it on. A new table must
// go on the right side, and that constant must move with an insertion among the basic ones.
const std::vector<TPayExchangeEntry>& PayExchangeCatalogue() {
    static const std::vector<TPayExchangeEntry> catalogue = {
        {"职员信息表", "GZ_ZYXX"},          {"职员类型表", "GZ_ZYLX"},
        {"原始工资项表", "GZ_YSGZX"},       {"银行信息表", "GZ_YH"},
        {"工资类别表", "GZ_GZLB"},          {"分摊类型表", "GZ_FTLX"},
        {"银行代发工资数据表", "GZ_YHDATA"}, {"个调税代扣额表", "GZ_GRSDS"},
        {"部门表", "PUBBMXX"},              {"月份信息表", "GZ_MONTH"},
        {"部门工资项目设置表", "GZ_BMGZXMSZ"}, {"部门职员信息变动表", "GZ_ZYXXBD"},
        {"预算科目表", "GL_FZXZL"},         {"工资分摊类型表", "GZ_GZFT"},
        {"工资数据表", "GZ_GZ"},            {"自定义帐表", "GZ_ZDYZBS"},
        {"自定义帐表详细信息", "GZ_ZDYZBXX"},
    };
    return catalogue;
}

// Finds a table whatever its letter case and returns the catalogue's spelling, or an empty string.
// It also acts as the list of permitted tables, since the names are later joined into SQL and
// compared exactly, as with "GZ_GZ".
std::string PayCatalogueTable(const std::string& table) {
    for (const TPayExchangeEntry& entry : PayExchangeCatalogue())
        if (base::SameText(entry.Table, table)) return entry.Table;
    return {};
}

const common::exchange::TQvdDialect& PayQvdDialect() {
    // The first function tells the reader and writer which tables exist, the second which key
    // stands before a table's scheme. The two tables with a key are the same two SchemeOf knows,
    // so both places must change together.
    static const common::exchange::TQvdDialect dialect{
        [](std::string_view table) { return PayCatalogueTable(std::string(table)); },
        [](std::string_view table) {
            const std::string upper = base::UpperCase(table);
            return upper == "GZ_ZYLX" ? std::string("LXFJ=")
                                      : upper == "PUBBMXX" ? std::string("BMFJ=") : std::string();
        },
        {},
        true};
    return dialect;
}

std::string PayExportExtension(TPayExportFormat format) {
    switch (format) {
        case TPayExportFormat::Qvd: return ".qvd";
        case TPayExportFormat::Dbf: return ".dbf";
        case TPayExportFormat::Paradox: return ".db";
        case TPayExportFormat::Html: return ".htm";
        case TPayExportFormat::Text: return ".txt";
        case TPayExportFormat::Xls: return ".xls";
    }
    return {};
}

// Throws for a table outside the catalogue. The result has a where clause in each case, so callers
// may append further " and ..." conditions, as WritePayGroupFile does for the dates.
std::string PayExportSelect(const TPayExchangeSession& s, const std::string& table,
                            bool onlyCategory, TPayExportFormat format) {
    const std::string named = PayCatalogueTable(table);
    if (named.empty()) throw EQvdError(table + "不是可以引出的数据表。");
    std::string sql;
    if (named == "GZ_GZ") {
        sql = "select gsdm,ffnd,lbdm,lbmc";
        const data::DataPacket items = s.Db->Select(
            "select distinct FieldName from gz_ysgzx where gsdm=" + Q(s.CompanyCode));
        // Starting with the four fixed columns keeps an item from selecting one of them twice.
        // Items "gz5", "GZ5" and "gsdm" add just ",gz5": the second matches in upper case and the
        // third is already in the set.
        std::set<std::string> seen{"GSDM", "FFND", "LBDM", "LBMC"};
        for (std::size_t r = 0; r < items.Rows.size(); ++r) {
            const std::string name = wages::PacketText(items, r, "FieldName");
            if (!IsPlainName(name) || !seen.insert(base::UpperCase(name)).second) continue;
            sql += "," + name;
        }
        sql += " from GZ_GZ where gsdm=" + Q(s.CompanyCode);
    } else {
        sql = "select * from " + named + " where gsdm=" + Q(s.CompanyCode);
    }
    if (onlyCategory && IsCategoryTable(named, format)) sql += " and lbdm=" + Q(s.Category);
    // GL_FZXZL is not a category table, so lbdm is limited just once. ImportPayTableFile deletes
    // with the same '4'; if the two differed, an import would remove rows the file does not bring
    // back or leave old ones standing.
    if (named == "GL_FZXZL") sql += " and lbdm='4'";
    return sql;
}

void ExportPayTable(const TPayExchangeSession& s, const std::string& table,
                    const std::string& label, const std::string& path, TPayExportFormat format,
                    bool onlyCategory, bool readOnly) {
    // Refused before the query, so a format that cannot be written costs no database work.
    if (format == TPayExportFormat::Paradox)
        throw EQvdError("本系统不能写Paradox表，请选择其它文件类型。");
    const std::string named = PayCatalogueTable(table);
    data::TClientDataSet rows;
    // An unknown table leaves `named` empty, and PayExportSelect throws on it, so the branches
    // below see a catalogue name.
    Load(s, rows, PayExportSelect(s, named, onlyCategory, format));
    switch (format) {
        case TPayExportFormat::Qvd: {
            common::exchange::TQvdWriter writer(path, PayQvdDialect());
            writer.WriteHeader(Header(s, s.Year, onlyCategory));
            writer.WriteTableFileFlags(named, readOnly, SchemeOf(s, named));
            WriteBlock(s, writer, named, rows, false);
            if (!Stopped(s)) writer.Commit();
            return;
        }
        case TPayExportFormat::Text: {
            common::exchange::TQvdWriter writer(path, PayQvdDialect());
            // Plain text gets rows without the company header or the table flags, so it lacks the
            // parameters a Qvd file carries.
            WriteBlock(s, writer, named, rows, true);
            if (!Stopped(s)) writer.Commit();
            return;
        }
        case TPayExportFormat::Html:
            ExportHtml(s, named, label, path, rows, onlyCategory, readOnly);
            return;
        // Dbf and Xls both arrive here and are written by ExportDbf.
        default:
            ExportDbf(s, named, path, rows);
    }
}

// The month is padded to two digits, the same form as the period in the file's header. Basic data
// of month 3 in 2024 gives "GZJCZL202403.qvd", and month 0 gives "00".
std::string PayGroupFileName(TPayGroupKind kind, const std::string& year, int month) {
    const char* prefix = kind == TPayGroupKind::Basic      ? "GZJCZL"
                         : kind == TPayGroupKind::Business ? "GZYWZL"
                                                           : "GZSYZL";
    char mm[16];
    std::snprintf(mm, sizeof mm, "%02d", month);
    return std::string(prefix) + year + mm + ".qvd";
}

// Returns the first and last day of a month as yyyymmdd text. Month 0 stands for the time before
// the year's first period: both values are then that period's first day, and callers select with
// ffDate below it.
std::pair<std::string, std::string> PayMonthDates(const TPayExchangeSession& s, int month) {
    const data::DataPacket periods = s.Db->Select(
        "select qsrq, jsrq from PubKjqj where kjnd=" + Q(s.Year) +
        " and kjqjxh=" + std::to_string(month == 0 ? 1 : month));
    // Keeps the first eight digits, so "2024-03-01 00:00:00" becomes "20240301". This needs months
    // and days padded to two digits.
    auto date = [](std::string text) {
        std::string digits;
        for (char c : text)
            if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
        return digits.substr(0, 8);
    };
    // For a real month the bare year is only a start value; one of the two branches below replaces
    // it.
    std::string from = s.Year + (month == 0 ? std::string("0101") : "");
    std::string to = from;
    if (!periods.Rows.empty()) {
        from = date(wages::PacketText(periods, 0, "qsrq"));
        to = date(wages::PacketText(periods, 0, "jsrq"));
    } else if (month > 0) {
        // Without a period row the calendar month is used, with day 31 as its end whatever the
        // month: 2024 and 2 give "20240201" to "20240231".
        char mm[16];
        std::snprintf(mm, sizeof mm, "%02d", month);
        from = s.Year + mm + "01";
        to = s.Year + mm + "31";
    }
    if (month == 0) to = from;
    return {from, to};
}

// Writes the tables of one kind as blocks of a single file. The period in the header is year plus
// two-digit month, and CheckPayGroupFile refuses the file unless it matches exactly.
void WritePayGroupFile(const TPayExchangeSession& s, TPayGroupKind kind, int month,
                       bool onlyCategory, const std::string& path) {
    char mm[16];
    std::snprintf(mm, sizeof mm, "%02d", month);
    common::exchange::TQvdWriter writer(path, PayQvdDialect());
    writer.WriteHeader(Header(s, s.Year + mm, onlyCategory));
    const auto& catalogue = PayExchangeCatalogue();
    const std::string company = " where gsdm=" + Q(s.CompanyCode);
    const std::string category = onlyCategory ? " and lbdm=" + Q(s.Category) : std::string();
    // The range is half open. Basic runs from 0 up to PayFirstBusinessEntry, business from there
    // to the end, and the third kind over the whole catalogue.
    const int first = kind == TPayGroupKind::Business ? PayFirstBusinessEntry : 0;
    const int last = kind == TPayGroupKind::Basic ? PayFirstBusinessEntry
                                                  : static_cast<int>(catalogue.size());
    const auto [from, to] = PayMonthDates(s, month);
    for (int entry = first; entry < last && !Stopped(s); ++entry) {
        const std::string& table = catalogue[static_cast<std::size_t>(entry)].Table;
        std::string sql;
        if (table == "GZ_GZ") {
            // Wage rows are the only ones limited by date here; the other tables are written whole
            // for the company or category.
            sql = PayExportSelect(s, table, onlyCategory, TPayExportFormat::Qvd) +
                  (month == 0 ? " and ffDate<" + Q(from)
                              : " and ffDate between " + Q(from) + " and " + Q(to));
        } else {
            sql = "select * from " + table + company;
            // GZ_GZFT stays outside the category limit, so a group file holds all the company's
            // rows of it even when one category was asked for.
            if (IsCategoryTable(table, TPayExportFormat::Dbf) && table != "GZ_GZFT") sql += category;
            if (table == "GL_FZXZL") sql += " and lbdm='4'";
        }
        data::TClientDataSet rows;
    Load(s, rows, sql);
        WriteBlock(s, writer, table, rows, false);
    }
    if (!Stopped(s)) writer.Commit();
}

namespace {

// The condition 1=2 returns no rows but still the structure. The catalogue is asked first because
// the name is joined into the SQL. A failing select also gives nullopt, so callers cannot tell a
// missing table from another database error.
std::optional<std::vector<std::string>> SetColumns(const TPayExchangeSession& s,
                                                   const std::string& table) {
    if (PayCatalogueTable(table).empty()) return std::nullopt;
    try {
        data::TClientDataSet rows;
    Load(s, rows, "select * from " + table + " where 1=2");
        return FieldNames(rows);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Reads the column kinds from the live structure, so the result is only as current as the moment
// of the call. Unlike SetColumns it lets a database error through.
std::vector<std::optional<common::exchange::TQvdColumnKind>> Kinds(const TPayExchangeSession& s,
                                                                   const TQvdTable& table) {
    data::TClientDataSet structure;
    Load(s, structure, "select * from " + table.Name + " where 1=2");
    return common::exchange::QvdColumnKinds(structure, table);
}

int FieldIndex(const TQvdTable& table, const std::string& name) {
    for (std::size_t i = 0; i < table.Fields.size(); ++i)
        if (base::SameText(table.Fields[i], name)) return static_cast<int>(i);
    return -1;
}

// A missing column and a blank value both come back empty. Tests such as gd != "0" therefore also
// skip the rows of a block that has no gd column.
std::string Value(const TQvdTable& table, const std::vector<std::string>& row,
                  const std::string& name) {
    const int at = FieldIndex(table, name);
    return at < 0 ? std::string() : Trimmed(row[static_cast<std::size_t>(at)]);
}

bool IsDigits(const std::string& text) {
    // The test for empty text is needed because all_of is true for an empty range.
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](unsigned char c) { return std::isdigit(c) != 0; });
}

// A custom item of an item block: its column "gz" and digits, its type one of the four, its
// width and decimals whole numbers the item window would allow.
void CheckCustomItems(const TQvdTable& table) {
    if (table.Name != "GZ_YSGZX") return;
    for (std::size_t r = 0; r < table.Rows.size(); ++r) {
        const auto& row = table.Rows[r];
        // Rows with gd "0" are the custom items; the others are not checked here.
        if (Value(table, row, "gd") != "0") continue;
        const std::string where = "GZ_YSGZX 第" + std::to_string(r + 1) + "行";
        const std::string column = Value(table, row, "FieldName");
        // Eight characters leave room for "gz" and six digits.
        if (column.size() > 8 || CustomColumnNumber(column) < 0)
            throw EQvdError(where + "：工资项目的字段名“" + column + "”不是 gz 加数字。");
        const std::string type = base::UpperCase(Value(table, row, "FieldType"));
        const std::string width = Value(table, row, "FieldLen");
        const std::string decimals = Value(table, row, "FieldDec");
        // Fewer than four digits keeps stoi from overflowing. Width "12" with empty decimals is
        // tested as 12 and 0, while "1234", "x" or an empty width is passed as -1.
        // AddMissingColumns converts the same texts without a test of its own and relies on this
        // check.
        if (type.size() != 1 || !WageItemSizeFits(type[0], IsDigits(width) && width.size() < 4 ? std::stoi(width) : -1,
                                                  decimals.empty() ? 0 : IsDigits(decimals) && decimals.size() < 4 ? std::stoi(decimals) : -1))
            throw EQvdError(where + "：工资项目“" + column + "”的类型、宽度或小数位数不正确。");
    }
}

std::string CategoryNameOf(const TPayExchangeSession& s, const std::string& category) {
    const data::DataPacket rows = s.Db->Select("select lbmc from GZ_GZLB where gsdm=" +
                                               Q(s.CompanyCode) + " and lbdm=" + Q(category));
    return rows.Rows.empty() ? std::string() : wages::PacketText(rows, 0, "lbmc");
}

// Gives every custom item of an item block whose column GZ_GZ lacks that column, through the
// server, each under a scratch number of its category; the statements that take the scratch rows
// away again are added to `cleanup`.
void AddMissingColumns(const TPayExchangeSession& s, const TQvdTable& table,
                       const std::string& company, std::vector<std::string>& cleanup) {
    if (table.Name != "GZ_YSGZX") return;
    const auto present = SetColumns(s, "GZ_GZ");
    std::set<std::string> columns;
    // When the structure of GZ_GZ cannot be read, the set stays empty and a column is requested
    // for each distinct custom item.
    if (present)
        for (const std::string& c : *present) columns.insert(base::UpperCase(c));
    // Scratch numbers count down from -1, so each added column gets its own number and its cleanup
    // statement removes just that row.
    int scratch = -1;
    for (const auto& row : table.Rows) {
        if (Value(table, row, "gd") != "0") continue;
        const std::string column = Value(table, row, "FieldName");
        // The insert both tests and records the name, so an item used in several categories under
        // the same column, say gz7, asks for that column once.
        if (!columns.insert(base::UpperCase(column)).second) continue;
        const std::string category = Value(table, row, "lbdm");
        const std::string type = base::UpperCase(Value(table, row, "FieldType"));
        const std::string width = Value(table, row, "FieldLen");
        const std::string decimals = Value(table, row, "FieldDec");
        const int number = scratch--;
        // This takes effect at once, outside the request sent by RunReplace. The cleanup removes
        // the scratch row but not the column, which stays if the replacement later fails.
        RequestAddWageItem(s.Connection,
                           {data::Variant(company), data::Variant(category),
                            data::Variant(CategoryNameOf(s, category)), data::Variant(number),
                            data::Variant(Value(table, row, "name")), data::Variant(column),
                            data::Variant(type), data::Variant(width.empty() ? 0 : std::stoi(width)),
                            data::Variant(decimals.empty() ? 0 : std::stoi(decimals)),
                            data::Variant(std::string("0"))});
        cleanup.push_back("delete from GZ_YSGZX where gsdm=" + Q(company) + " and lbdm=" +
                          Q(category) + " and gzdm=" + std::to_string(number));
    }
}

// The replacement is the server's import request, which it runs only for an operator holding
// the import's right; the scratch rows of the items go with it, or after a failure on their own.
void RunReplace(const TPayExchangeSession& s, std::vector<std::string> statements,
                const std::vector<std::string>& cleanup) {
    // The cleanup comes last, in the same request as the data, so success leaves nothing more to
    // do.
    statements.insert(statements.end(), cleanup.begin(), cleanup.end());
    std::string failure;
    try {
        common::RunImport(s.Connection, statements);
        return;
    } catch (const base::Exception& e) {
        failure = e.Message();
    }
    // Runs in a transaction of its own, after the handler has ended with the message saved. The
    // message below promises unchanged data, which rests on RunImport applying its list as a whole
    // or not at all.
    if (!cleanup.empty()) wages::ExecuteInTransaction(*s.Db, cleanup);
    throw base::EDatabaseError("引入数据失败，原有数据未改变：" + failure);
}

}  // namespace

// To be called before ImportPayTableFile, which takes the returned file and does not repeat these
// checks. Only the first block is looked at, there as here.
TQvdFile CheckPayTableFile(const TPayExchangeSession& s, const std::string& path) {
    TQvdFile file = common::exchange::ReadQvdFile(
        path, TQvdLayout::Table, PayQvdDialect(),
        [&](const std::string& table) { return SetColumns(s, table); });
    const TQvdTable& table = file.Tables.front();
    common::exchange::CheckQvdValues(table, Kinds(s, table), &s.CompanyCode);
    CheckCustomItems(table);
    return file;
}

// Only reports the mismatch and does not throw, so the decision stays with the caller.
bool PaySchemeFits(const TPayExchangeSession& s, const TQvdFile& file) {
    const std::string own = SchemeOf(s, file.Tables.front().Name);
    return own.empty() || common::exchange::SchemeFits(file.Scheme, own);
}

// An empty result means no category limit: a header without a category and "ALL" in any letter
// case both give it, while " 01 " gives "01".
std::string PayFileCategory(const TQvdFile& file) {
    const std::string category = Trimmed(file.Header.Category.value_or("ALL"));
    return base::SameText(category, "ALL") ? std::string() : category;
}

// Replaces the rows of one table. An empty block still sends the delete, so such a file clears the
// table within the condition.
void ImportPayTableFile(const TPayExchangeSession& s, const TQvdFile& file) {
    const TQvdTable& table = file.Tables.front();
    const std::string category = PayFileCategory(file);
    // The delete has to cover the same rows the file was exported with. A file of category "01"
    // removes only that category's rows if the table has an lbdm column; without that column or a
    // category, the whole company's rows go.
    std::string condition = " where gsdm=" + Q(s.CompanyCode);
    if (table.Name == "GL_FZXZL")
        condition += " and lbdm='4'";
    else if (!category.empty() && SetColumns(s, table.Name) &&
             FieldIndex({table.Name, *SetColumns(s, table.Name), {}}, "lbdm") >= 0)
        condition += " and lbdm=" + Q(category);
    std::vector<std::string> cleanup;
    // Acts only for an item table. Since a table file is handled one block at a time, the item
    // table must be imported before a wage table that uses its new columns.
    AddMissingColumns(s, table, s.CompanyCode, cleanup);
    std::vector<std::string> statements{"delete from " + table.Name + condition};
    const auto kinds = Kinds(s, table);
    for (const auto& row : table.Rows)
        statements.push_back(common::exchange::QvdInsertStatement(table, kinds, row, &s.CompanyCode));
    // After the insert the company's departments all get syzt '0', and sjly holds the company code
    // for a read-only file or "*" otherwise.
    if (table.Name == "PUBBMXX")
        statements.push_back("update PUBBMXX set syzt='0', sjly=" +
                             Q(file.ReadOnly ? s.CompanyCode : std::string("*")) +
                             " where gsdm=" + Q(s.CompanyCode));
    RunReplace(s, statements, cleanup);
}

TQvdFile CheckPayGroupFile(const TPayExchangeSession& s, const std::string& path,
                           const std::string& memberName, int month) {
    TQvdFile file = common::exchange::ReadQvdFile(path, TQvdLayout::Group, PayQvdDialect());
    char mm[16];
    std::snprintf(mm, sizeof mm, "%02d", month);
    // Both must match exactly: for 2024 and month 3 the period has to be "202403", so a file of
    // another month or member is turned away before its tables are looked at.
    if (file.Header.CompanyName != memberName || file.Header.Period != s.Year + mm)
        throw EQvdError("引入文件" + path + "与要求的数据参数不一致，不能引入其数据。");
    // The wage rows' item columns may be the member's own: they are checked once they take the
    // group's names (ImportPayGroupFile).
    for (const TQvdTable& table : file.Tables) {
        const auto columns = SetColumns(s, table.Name);
        if (!columns) throw EQvdError("数据表" + table.Name + "在本账套中不存在。");
        for (const std::string& field : table.Fields) {
            const bool found = std::any_of(columns->begin(), columns->end(), [&](const std::string& c) {
                return base::SameText(c, field);
            });
            // A wage column missing from the set is tolerated if it has the custom form of at most
            // eight characters, since the import may rename or add it. For other tables each field
            // must exist.
            if (!found && !(table.Name == "GZ_GZ" && CustomColumnNumber(field) >= 0 && field.size() <= 8))
                throw EQvdError("数据表" + table.Name + "的字段" + field + "在本账套中不存在。");
        }
        if (table.Name != "GZ_GZ") common::exchange::CheckQvdValues(table, Kinds(s, table), nullptr);
        CheckCustomItems(table);
    }
    return file;
}

// Merges a member's file into the group's set. Custom items are matched by name, because member
// and group may use different columns for the same item; then the blocks are checked again,
// columns added and the member's rows replaced.
void ImportPayGroupFile(const TPayExchangeSession& s, const std::string& memberCode,
                        const TQvdFile& original, int month) {
    // The columns are renamed in a copy, so the caller's file stays as it was read.
    TQvdFile file = original;
    // The group's custom items by name, and the member's columns that take the group's names.
    std::map<std::string, std::string> groupItems;
    // Becomes the highest custom column number in use, so new items are numbered above it. With no
    // custom items at all the first new column is gz2.
    int highest = 1;
    const data::DataPacket items =
        s.Db->Select("select distinct name,FieldName from GZ_YSGZX where gd='0'");
    for (std::size_t r = 0; r < items.Rows.size(); ++r) {
        const std::string column = Trimmed(wages::PacketText(items, r, "FieldName"));
        groupItems[Trimmed(wages::PacketText(items, r, "name"))] = column;
        highest = std::max(highest, CustomColumnNumber(column));
    }
    std::map<std::string, std::string> renamed;
    for (TQvdTable& table : file.Tables) {
        if (table.Name != "GZ_YSGZX") continue;
        const int nameAt = FieldIndex(table, "name"), columnAt = FieldIndex(table, "FieldName");
        if (nameAt < 0 || columnAt < 0) continue;
        for (auto& row : table.Rows) {
            if (Value(table, row, "gd") != "0") continue;
            const std::string name = Trimmed(row[static_cast<std::size_t>(nameAt)]);
            const std::string old = Trimmed(row[static_cast<std::size_t>(columnAt)]);
            auto found = groupItems.find(name);
            // Suppose the group has item A in gz5 and the member has A in gz3 and B in gz4. A
            // takes gz5, B is new and takes gz6, and renamed maps GZ3 to gz5 and GZ4 to gz6. The
            // new name is remembered, so B in another category gets gz6 again.
            if (found == groupItems.end())
                found = groupItems.emplace(name, "gz" + std::to_string(++highest)).first;
            row[static_cast<std::size_t>(columnAt)] = found->second;
            renamed[base::UpperCase(old)] = found->second;
        }
    }
    for (TQvdTable& table : file.Tables)
        if (table.Name == "GZ_GZ")
            for (std::string& field : table.Fields) {
                // Runs after the map is complete and looks each field up once by its old name.
                // Renames therefore do not chain: with gz3 to gz5 and gz5 to gz3, the two columns
                // simply change places.
                const auto to = renamed.find(base::UpperCase(field));
                if (to != renamed.end()) field = to->second;
            }
    // Every block checked against the set before anything changes; the wage rows may name the
    // columns the items are about to get.
    std::set<std::string> coming;
    // Collected after the renaming, so it holds the group's column names, the same ones the wage
    // fields now carry.
    for (const TQvdTable& table : file.Tables)
        if (table.Name == "GZ_YSGZX")
            for (const auto& row : table.Rows)
                if (Value(table, row, "gd") == "0")
                    coming.insert(base::UpperCase(Value(table, row, "FieldName")));
    for (const TQvdTable& table : file.Tables) {
        const auto columns = SetColumns(s, table.Name);
        for (const std::string& field : table.Fields) {
            const bool present = columns && std::any_of(columns->begin(), columns->end(),
                                                        [&](const std::string& c) {
                                                            return base::SameText(c, field);
                                                        });
            // An absent field passes only in GZ_GZ and only if an item of this same file will
            // create it.
            if (!present && !(table.Name == "GZ_GZ" && coming.count(base::UpperCase(field))))
                throw EQvdError("数据表" + table.Name + "的字段" + field + "在本账套中不存在。");
        }
        common::exchange::CheckQvdValues(table, Kinds(s, table), nullptr);
    }
    std::vector<std::string> cleanup;
    // The first step that changes the database, hence after all the checks above.
    for (const TQvdTable& table : file.Tables) AddMissingColumns(s, table, memberCode, cleanup);
    const auto [from, to] = PayMonthDates(s, month);
    std::vector<std::string> statements;
    for (const TQvdTable& table : file.Tables) {
        // A block without rows is skipped together with its delete, so the member's existing rows
        // of that table stay.
        if (table.Rows.empty()) continue;
        // Must follow AddMissingColumns, so that the new wage columns are already in the structure
        // when their kinds are read.
        const auto kinds = Kinds(s, table);
        std::string condition = " where gsdm=" + Q(memberCode);
        // A table with ffDate loses only the month's rows, for example from '20240301' to
        // '20240331', and month 0 clears what lies before the first period. A table without it is
        // replaced for the whole member.
        if (FieldIndex(table, "ffDate") >= 0)
            condition += month == 0 ? " and ffDate<" + Q(from)
                                    : " and ffDate between " + Q(from) + " and " + Q(to);
        statements.push_back("delete from " + table.Name + condition);
        for (const auto& row : table.Rows)
            statements.push_back(common::exchange::QvdInsertStatement(table, kinds, row, &memberCode));
    }
    // The statements of all tables go in one request, so the member's tables are replaced
    // together.
    RunReplace(s, statements, cleanup);
}

}  // namespace paydesk::exchange
