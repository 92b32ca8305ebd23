/*
 * Reads a text backup into memory, checks it whole and writes its rows into the target database in
 * one transaction. Parse proves the checksum or the end line and splits the bytes into a header
 * and table blocks; Restore compares the header with the target before it changes anything. Each
 * block is then matched to the table's real columns, its values become SQL literals by column
 * class, and the statements gather in a pending list that is sent in batches. Old rows are deleted
 * and replaced, except that a period restore merges balances into the rows already there. A stop,
 * refusal or failure on the way rolls everything back.
 */
#include "setkeeper/textbackuprestorer.h"

#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <variant>
#include <sstream>
#include <vector>

#include "platform/base/exceptions.h"
#include "platform/base/gbk.h"
#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"
#include "setkeeper/accountsets/sqlrun.h"
#include "setkeeper/textbackupformat.h"

namespace setkeeper {

namespace {

constexpr const char* DamagedText = "备份文件不完整或已被改动，不能恢复。";
constexpr std::size_t StatementsPerBatch = 50;
constexpr std::size_t RowsPerInsert = 100;

// A value of a row; nothing where the backup holds NULL.
using BackupValue = std::optional<std::string>;

// rows and lines grow together, so rows[r] stands in line lines[r] of the file. A row may hold
// fewer values than there are columns; Restore takes the missing ones as empty.
struct Block {
    std::string table;
    std::vector<std::string> columns;
    std::vector<std::vector<BackupValue>> rows;
    std::vector<std::size_t> lines;  // the line of the file each row stands in, from 1
};

struct ParsedBackup {
    // Restore reads index 1 as the year, 2 as the period key, 3 as the set number and 5 as the
    // database.
    std::vector<std::string> header;  // lines 1 to 6
    std::vector<Block> blocks;
};

// Takes CR LF and bare LF alike, and drops one CR per line. A last line without an LF still
// counts, while an LF at the very end adds no empty line: "a\r\nb\n" gives "a" and "b".
std::vector<std::string> SplitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        std::size_t stop = end == std::string::npos ? bytes.size() : end;
        std::size_t len = stop - start;
        if (len && bytes[stop - 1] == '\r') --len;
        lines.push_back(bytes.substr(start, len));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

void ParseLines(const std::vector<std::string>& lines, std::size_t last, bool escaped,
                std::size_t& current, ParsedBackup& backup);

// Reads and checks the file whole; an empty optional message means it is sound.
std::string Parse(const std::string& bytes, ParsedBackup& backup) {
    std::string body = bytes;
    bool escaped = false;
    // The last occurrence is taken, and only at the start of a line, so the same words inside a
    // row are not mistaken for the checksum line.
    std::size_t at = bytes.rfind(BackupChecksumPrefix);
    if (at != std::string::npos && (at == 0 || bytes[at - 1] == '\n')) {
        std::string rest = bytes.substr(at + std::string(BackupChecksumPrefix).size());
        while (!rest.empty() && (rest.back() == '\n' || rest.back() == '\r')) rest.pop_back();
        if (rest != BackupChecksum(std::string_view(bytes).substr(0, at))) return DamagedText;
        body = bytes.substr(0, at);
        // The checksum line also tells the writers apart: only a file that has one uses escapes,
        // and in any other a 0x1B is plain data.
        escaped = true;
    }
    std::vector<std::string> lines = SplitLines(body);
    bool ended = false;
    std::size_t last = lines.size();
    // The search starts behind the six header lines, so a set name that reads like the end line
    // cannot end the file.
    for (std::size_t i = 6; i < lines.size(); ++i)
        if (base::UpperCase(lines[i]) == BackupEndLine) {
            ended = true;
            last = i;
            break;
        }
    // A file of the earlier writer has no checksum; it must at least reach its end line.
    if (lines.size() < 6 || !ended) return DamagedText;
    // A byte that is no GBK refuses the file, with the line it stands in.
    std::size_t current = 0;
    try {
        // ParseLines moves current as it goes, so after a throw it still holds the index of the
        // line that failed; adding 1 makes it the line number.
        ParseLines(lines, last, escaped, current, backup);
    } catch (const base::EConvertError&) {
        return "备份文件第" + std::to_string(current + 1) + "行不是GBK编码的文本，不能恢复。";
    }
    return {};
}

void ParseLines(const std::vector<std::string>& lines, std::size_t last, bool escaped,
                std::size_t& current, ParsedBackup& backup) {
    for (current = 0; current < 6; ++current)
        backup.header.push_back(base::GbkToUtf8(lines[current]));

    auto value = [&](const std::string& text) -> BackupValue {
        // Tested on the raw text, since unescaping would leave the NULL mark as two ordinary
        // characters.
        if (escaped && text == BackupNullValue) return std::nullopt;
        return base::GbkToUtf8(escaped ? UnescapeBackupValue(text) : text);
    };
    // A reference, so that each step, the jump over the column line included, shows in the
    // caller's current.
    for (std::size_t& i = current; i < last; ++i) {
        const std::string& line = lines[i];
        if (line.empty() || line[0] != TableMark) {
            // Lines between the header and the first table line belong to no table and are passed
            // over. Inside a block an empty line is a row with one empty value.
            if (backup.blocks.empty()) continue;
            std::vector<BackupValue> row;
            for (const std::string& part : SplitBackupLine(line)) row.push_back(value(part));
            backup.blocks.back().rows.push_back(std::move(row));
            backup.blocks.back().lines.push_back(i + 1);
            continue;
        }
        Block block;
        block.table = base::GbkToUtf8(line.substr(1));
        // A table line right before the end line has no column line; its block is kept with no
        // columns.
        if (i + 1 < last) {
            for (const std::string& name : SplitBackupLine(lines[++i]))
                block.columns.push_back(base::GbkToUtf8(name));
        }
        backup.blocks.push_back(std::move(block));
    }
}

bool IsOperatorTable(const std::string& table) {
    std::string upper = base::UpperCase(table);
    return upper == "GL_CZY" || upper == "GL_GNQX" || upper == "GL_QXKZ" || upper == "GL_PZQX";
}

enum class ColumnClass { Text, Number, Binary, Other };

ColumnClass ClassOf(const std::string& type) {
    static const std::vector<std::string> text = {"char",     "varchar", "nchar",
                                                  "nvarchar", "text",    "ntext"};
    static const std::vector<std::string> number = {"int",        "smallint", "tinyint", "bigint",
                                                    "bit",        "numeric",  "decimal", "money",
                                                    "smallmoney", "float",    "real"};
    for (const auto& t : text)
        if (type == t) return ColumnClass::Text;
    for (const auto& t : number)
        if (type == t) return ColumnClass::Number;
    if (type == "varbinary" || type == "image") return ColumnClass::Binary;
    // Types in neither list, dates for instance, are written as quoted text, and Literal turns
    // their empty values into NULL.
    return ColumnClass::Other;
}

// A value of the file as an SQL literal of its column's class. A number or binary text that is
// not one is refused: what a file holds never becomes part of a statement as it stands.
std::string Literal(const BackupValue& held, ColumnClass kind) {
    if (!held) return "NULL";
    const std::string& value = *held;
    // Accepts forms such as -12, 1., .5 and 3e-2. A text like 12a or 1;2 does not match as a whole
    // and is refused.
    static const std::regex number(R"([-+]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][-+]?[0-9]+)?)");
    static const std::regex binary(R"(0x[0-9A-Fa-f]*)");
    switch (kind) {
        case ColumnClass::Text:
            // An empty text stays an empty text here; in the other classes an empty value becomes
            // NULL.
            return bde::QuotedStr(value);
        case ColumnClass::Number:
            if (value.empty()) return "NULL";
            if (!std::regex_match(value, number))
                throw base::EConvertError("'" + value + "' is not a valid number");
            return value;
        case ColumnClass::Binary:
            if (value.empty()) return "NULL";
            if (!std::regex_match(value, binary))
                throw base::EConvertError("'" + value + "' is not a valid binary value");
            return value;
        case ColumnClass::Other:
            return value.empty() ? "NULL" : bde::QuotedStr(value);
    }
    return "NULL";
}

// The table's identity column, or nothing when it numbers no rows.
std::string IdentityColumn(bde::TDatabase& database, const std::string& table) {
    sqlserver::BatchResult found = database.ExecuteBatch(
        "select name from syscolumns where id = object_id(" + bde::QuotedStr(table) +
        ") and status & 128 = 128");
    const sqlserver::ResultSet* rows = found.LastResultSet();
    if (!rows || rows->rows.empty()) return {};
    const auto* name = std::get_if<std::string>(&rows->rows.front().front());
    return name ? *name : std::string();
}

// Whether the text is a number an identity column of the type may take: a whole number from 1
// (the first every numbered table of a set gives) to the largest of its type.
bool IsIdentityValue(const std::string& value, const std::string& type) {
    // Leading zeros are allowed, but at most 19 digits count after them. The largest such number,
    // just under 10 to the 19th, fits 64 unsigned bits, so the conversion below cannot overflow.
    static const std::regex whole(R"(\+?0*[1-9][0-9]{0,18})");
    if (!std::regex_match(value, whole)) return false;
    const unsigned long long number = std::stoull(value);
    if (type == "tinyint") return number <= 255;
    if (type == "smallint") return number <= 32767;
    if (type == "int") return number <= 2147483647;
    return number <= 9223372036854775807ULL;
}

}  // namespace

TTextBackupRestorer::TTextBackupRestorer(bde::TDatabase& database, TextRestoreTarget target)
    : database_(database), target_(std::move(target)) {}

// The refusals ahead of the try block leave the database untouched; later ones roll back first. A
// conversion or database error inside the block ends as Failed with the error's text.
RestoreResult TTextBackupRestorer::Restore(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {RestoreOutcome::Refused, "指定目标文件不存在."};
    std::ostringstream bytes;
    bytes << in.rdbuf();
    ParsedBackup backup;
    if (std::string damage = Parse(bytes.str(), backup); !damage.empty())
        return {RestoreOutcome::Refused, damage};

    const std::string& setNo = backup.header[3];
    const std::string& database = backup.header[5];
    // A set number that starts with @ or a database that starts with * matches any target, but
    // only after ConfirmWildcard agrees below. With no handler set, such a file is refused.
    bool setMatches = setNo == target_.setNo || setNo.rfind('@', 0) == 0;
    bool databaseMatches = database == target_.database || database.rfind('*', 0) == 0;
    if (!setMatches || !databaseMatches) return {RestoreOutcome::Refused, "指定数据会计账套不符。"};
    if (backup.header[1] != target_.year || backup.header[2] != target_.periodKey)
        return {RestoreOutcome::Refused, "指定数据会计年度,会计期间不符。"};
    bool wildcard = setNo != target_.setNo || database != target_.database;
    if (wildcard && !(ConfirmWildcard && ConfirmWildcard(setNo, database)))
        return {RestoreOutcome::Refused, "指定数据会计账套不符。"};

    // A period key longer than the year means one period: 2001 and 200103 give period 3, and
    // 200100 gives 0, the opening balances.
    bool periodRestore = target_.periodKey.size() > target_.year.size();
    int period = periodRestore ? std::stoi(target_.periodKey.substr(target_.year.size())) : -1;
    std::string year = bde::QuotedStr(target_.year);
    std::vector<std::string> pending;
    // The list is emptied before the batch runs, so statements of a batch that fails are not sent
    // a second time.
    auto flush = [&] {
        std::string batch;
        for (const std::string& s : pending) batch += s + "\n";
        pending.clear();
        if (!batch.empty()) database_.Execute(batch);
    };
    // A statement may run at once or wait for a later flush, so code that needs its effect on the
    // server has to flush first.
    auto add = [&](std::string statement) {
        pending.push_back(std::move(statement));
        if (pending.size() >= StatementsPerBatch) flush();
    };

    try {
        database_.Execute("use " + QuotedName(target_.database));
        database_.StartTransaction();
        if (periodRestore) {
            for (const std::string& table : BackupBalanceTables()) {
                if (base::UpperCase(table).rfind("GL_XMLJE", 0) == 0) continue;
                std::vector<std::string> columns = PeriodBalanceColumns(table, period);
                std::size_t key = MergeKeyLength(table);
                // The period's debit and credit stand right behind the merge key. They are set to
                // 0 for the whole year first, so a row the file does not mention ends at 0 and
                // does not keep its old amount.
                add("update " + table + " set " + columns[key] + " = 0, " + columns[key + 1] +
                    " = 0 where kjnd = " + year);
            }
        }
        // 44 code tables, 3 voucher tables and 6 balance tables make 53; without the code tables 9
        // are left.
        int total = target_.businessOnly ? 9 : 53;
        int done = 0;
        for (const Block& block : backup.blocks) {
            BackupTableKind kind = KindOfBackupTable(block.table);
            // The name goes into the statements below unquoted, so only names from the three table
            // lists get past this point.
            if (kind == BackupTableKind::Other) continue;
            if (kind == BackupTableKind::Code &&
                (target_.businessOnly ||
                 (IsOperatorTable(block.table) && !target_.includeOperators)))
                continue;
            if (OnProgress) OnProgress(block.table, ++done, total);
            // The statements of the table before have to run before this one is examined, so that
            // an error of theirs is not taken for a missing table in the try block below.
            flush();
            std::map<std::string, ColumnClass> classes;
            std::map<std::string, std::string> types;
            try {
                // The condition matches no row, so the server sends back just the column names and
                // types.
                sqlserver::BatchResult shape =
                    database_.ExecuteBatch("select * from " + block.table + " where 1 = 2");
                for (const sqlserver::ResultSet* set : shape.ResultSets())
                    for (const auto& column : set->columns) {
                        classes[base::UpperCase(column.name)] = ClassOf(column.typeName);
                        types[base::UpperCase(column.name)] = column.typeName;
                    }
            } catch (const base::EDatabaseError&) {
                // The handler decides: true leaves this table out and goes on, while false or no
                // handler undoes the whole restore.
                if (OnMissingTable && OnMissingTable(block.table)) continue;
                database_.Rollback();
                return {RestoreOutcome::Stopped, {}};
            }
            // Columns the table does not have are left out, as a field that cannot be set.
            std::vector<int> used;
            // Holds positions in the file's column line, since values are picked from the rows by
            // the same positions. The comparison ignores case.
            for (std::size_t i = 0; i < block.columns.size(); ++i)
                if (classes.count(base::UpperCase(block.columns[i])))
                    used.push_back(static_cast<int>(i));
            // A numbered (identity) column takes the numbers the backup holds, so that the rows
            // that name them (the mails' numbers) stay as they were.
            const std::string numbered = IdentityColumn(database_, block.table);
            int numberAt = -1;
            for (int i : used)
                if (!numbered.empty() &&
                    base::UpperCase(block.columns[i]) == base::UpperCase(numbered))
                    numberAt = i;
            const bool keepsNumbers = numberAt >= 0;
            // A number the column's type cannot hold, or no number at all, is refused before
            // the table takes it as a row's number and the seed of its next.
            for (std::size_t r = 0; keepsNumbers && r < block.rows.size(); ++r) {
                const auto& row = block.rows[r];
                // A row too short to reach the numbered column gives an empty text, which is
                // refused like NULL, because neither can be a row's number.
                const BackupValue held = numberAt < static_cast<int>(row.size())
                                             ? row[numberAt]
                                             : BackupValue(std::string());
                if (held && IsIdentityValue(*held, types[base::UpperCase(numbered)])) continue;
                pending.clear();
                database_.Rollback();
                return {RestoreOutcome::Refused,
                        "备份文件" + file + "第" + std::to_string(block.lines[r]) + "行" +
                            block.table + "表的编号" + numbered + "不是该列能取的值，不能恢复。"};
            }
            // A period backup holds only one period's two amounts of a balance row. Deleting the
            // rows first would lose the other periods, so they are updated in place.
            bool merge = periodRestore && kind == BackupTableKind::Balance;
            std::size_t keyLength = merge ? MergeKeyLength(block.table) : 0;
            if (!merge) {
                std::string condition;
                // The period key is the prefix: 2001 clears the vouchers of the whole year, 200103
                // those of March's period only.
                if (kind == BackupTableKind::Voucher)
                    condition = " where kjqj like " + bde::QuotedStr(target_.periodKey + "%");
                if (kind == BackupTableKind::Balance) condition = " where kjnd = " + year;
                add("delete from " + block.table + condition);
            }
            std::string names;
            std::vector<std::string> selects;
            // Joins the gathered rows into one insert. With 250 rows it runs at 100, at 200 and
            // once more after the loop for the last 50; with none it adds nothing.
            auto addRows = [&] {
                if (selects.empty()) return;
                std::string statement = "insert into " + block.table + " (" + names + ")";
                for (std::size_t n = 0; n < selects.size(); ++n)
                    statement += (n ? " union all " : " ") + selects[n];
                selects.clear();
                add(std::move(statement));
            };
            for (std::size_t n = 0; n < used.size(); ++n)
                names += (n ? ", " : "") + block.columns[used[n]];
            // SQL Server takes explicit numbers only while this is on, and lets one table per
            // session have it on. It therefore has to be switched off behind the last insert,
            // before another table needs it.
            if (keepsNumbers) add("set identity_insert " + block.table + " on");
            for (const auto& row : block.rows) {
                std::vector<std::string> literals;
                for (int i : used) {
                    // A short row is filled up with empty texts, which Literal makes NULL in every
                    // class but text.
                    BackupValue text = i < static_cast<int>(row.size()) ? row[i] : std::string();
                    literals.push_back(Literal(text, classes[base::UpperCase(block.columns[i])]));
                }
                std::string values;
                for (std::size_t n = 0; n < literals.size(); ++n)
                    values += (n ? ", " : "") + literals[n];
                if (!merge) {
                    // Rows go in as one statement per hundred; the server takes them faster so.
                    selects.push_back("select " + values);
                    if (selects.size() == RowsPerInsert) addRows();
                } else {
                    std::string set, where;
                    for (std::size_t n = 0; n < used.size(); ++n) {
                        std::string pair = block.columns[used[n]] + " = " + literals[n];
                        // Key and amount are told apart by position in the file: in GL_KMYE
                        // positions 0 to 4 go into the condition and later ones are set. This
                        // relies on the column order of PeriodBalanceColumns.
                        if (static_cast<std::size_t>(used[n]) < keyLength)
                            where += (where.empty() ? "" : " and ") + pair;
                        else
                            set += (set.empty() ? "" : ", ") + pair;
                    }
                    // Update and insert form one statement of the list, so no flush can part them.
                    // @@rowcount speaks of the statement just before it, and anything run in
                    // between would hide that no row was matched.
                    add("update " + block.table + " set " + set + " where " + where +
                        " if @@rowcount = 0 insert into " + block.table + " (" + names +
                        ") values (" + values + ")");
                }
                // Asked after each row, so a long table can be broken off midway; what earlier
                // batches wrote is rolled back as well.
                if (StopRequested && StopRequested()) {
                    pending.clear();
                    database_.Rollback();
                    return {RestoreOutcome::Stopped, {}};
                }
            }
            addRows();
            if (keepsNumbers) add("set identity_insert " + block.table + " off");
        }
        // The last statements may still be waiting here; they have to run before the commit to be
        // part of it.
        flush();
        database_.Commit();
    } catch (const std::exception& e) {
        pending.clear();
        // The error may have come before the transaction began, when the database was being
        // chosen, and then there is nothing to roll back.
        if (database_.InTransaction()) {
            try {
                database_.Rollback();
            } catch (const std::exception&) {
                // The connection's end undoes the transaction when the server cannot.
            }
        }
        return {RestoreOutcome::Failed, e.what()};
    }
    return {RestoreOutcome::Restored, {}};
}

}  // namespace setkeeper
