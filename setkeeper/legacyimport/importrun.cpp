/*
 * Runs an import by calling the same list of sections twice: a first pass with checking_ set opens
 * their files and writes nothing to the log, and a second pass does the importing. A section calls
 * Begin, hands its files to EachFile, stores rows from the callback and finishes with End. The
 * section, file and row noted on the way are shared state from which Place builds the failure
 * messages. The frame ends a run by throwing TRunEnded, which unwinds through ImportFile's commit
 * to Run. The answers given "to all" and the cancel request last from section to section until the
 * next Run.
 */
#include "setkeeper/legacyimport/importrun.h"

#include <cstdio>
#include <filesystem>

#include "platform/base/exceptions.h"
#include "platform/base/gbk.h"
#include "platform/base/paths.h"
#include "platform/base/strutils.h"
#include "setkeeper/legacyimport/auxbalances.h"
#include "setkeeper/legacyimport/balances.h"
#include "setkeeper/legacyimport/bankdata.h"
#include "setkeeper/legacyimport/cashflow.h"
#include "setkeeper/legacyimport/closing.h"
#include "setkeeper/legacyimport/codetables.h"
#include "setkeeper/legacyimport/legacytext.h"
#include "setkeeper/legacyimport/vouchers.h"

namespace setkeeper::legacyimport {

// The three texts differ only in their punctuation. Send joins the group keys straight onto the
// end, so a text has to close the way it should read before them.
const char* const TImportRun::FailureText1 =
    "向服务器数据库传送数据时发生错误\r\r可能是原数据有异字符或关键字重复.\r\r请查：";
const char* const TImportRun::FailureText2 =
    "向服务器数据库传送数据时发生错误\r\r可能是原数据有异字符或关键字重复\r\r请查：";
const char* const TImportRun::FailureText3 =
    "向服务器数据库传送数据时发生错误\r\r可能是原数据有异字符或关键字重复.\r\r请查";

namespace {

// The section's name as the failure messages tell it: the start text without its verb.
std::string SectionName(const std::string& startText) {
    // The longer verb has to be tried first, because the shorter one is also its beginning:
    // "开始升级科目" gives "科目", where the other order would leave "升级科目".
    for (const char* verb : {"开始升级", "开始"})
        if (startText.rfind(verb, 0) == 0) return startText.substr(std::string(verb).size());
    return startText;
}

}  // namespace

// The target and the prompts are kept by reference, so both must outlive the run.
TImportRun::TImportRun(bde::TDatabase& target, TImportPrompts& prompts, TImportOptions options,
                       TImportSections sections, int sectionCount)
    : target_(target),
      prompts_(prompts),
      options_(std::move(options)),
      sections_(std::move(sections)),
      sectionCount_(sectionCount) {}

bool TImportRun::Run() {
    if (options_.legacyFolder.empty()) {
        prompts_.ShowFailure("请首先指定账套数据所在文件夹!");
        return false;
    }
    // Answers given "to all" and a cancel request belong to one run, so they are forgotten here
    // before the next.
    clearAll_ = keepAll_ = cancelled_ = false;
    cashFlowPresent = true;
    sectionsDone_ = 0;
    log_ = std::make_unique<TImportLog>(options_.logFile);
    Append("数据升级开始:");
    Append("==================");
    try {
        // Set only after the heading lines, because Append drops whatever it is given while
        // checking.
        checking_ = true;
        Sections();
        checking_ = false;
        Sections();
    } catch (const TRunEnded&) {
        // The frame's own throwers have already asked or told the user, so no second message is
        // shown here.
        return false;
    } catch (const base::Exception& error) {
        // Place names the last section, file and row noted by Begin, Open or AtRow, so its
        // precision depends on sections calling AtRow for each row they map.
        std::string text = Place() + "\r" + error.what();
        Append(text);
        prompts_.ShowFailure(text);
        return false;
    }
    Append("==================");
    Append("数据升级结束。");
    return true;
}

// Sections given to the constructor replace the whole standard list. Since each pass goes through
// here, whatever a section does outside the calls that test checking_ happens twice.
void TImportRun::Sections() {
    if (sections_) {
        sections_(*this);
        return;
    }
    ImportCodeTables(*this);
    ImportVouchers(*this);
    ImportSummaries(*this);
    ImportBalancesAndBudgets(*this);
    ImportPartnerAndBankData(*this);
    ImportAuxiliaryBalances(*this);
    ImportAccountsAndCashFlow(*this);
    ImportClosingSteps(*this);
}

// Dropping lines in the first pass keeps the sections' texts from appearing twice.
void TImportRun::Append(const std::string& line) {
    if (checking_) return;
    if (log_) log_->Append(line);
    prompts_.LogAppended(line);
}

// The cancel request is acted on only here, between sections, so a section under way is finished
// first. File and row are cleared so that a failure before the first file is not blamed on the
// previous section's last one.
void TImportRun::Begin(const std::string& startText) {
    if (cancelled_ && !checking_) throw TRunEnded{};
    section_ = SectionName(startText);
    file_.clear();
    row_ = 0;
    Append(startText);
}

std::vector<std::string> TImportRun::Find(const std::string& pattern,
                                          const std::string& folderText) {
    std::string folder =
        base::paths::MapWindowsPath(folderText.empty() ? options_.legacyFolder : folderText);
    std::error_code error;
    // A folder that does not exist counts as one without matching files, so the caller goes on to
    // its missing-files question. The error_code form keeps the test itself from throwing.
    if (!std::filesystem::is_directory(folder, error)) return {};
    return FindLegacyFiles(folder, pattern);
}

// The question waits for the second pass, so it is asked once. A normal return there means the
// user chose to go on without the files.
void TImportRun::Missing(const std::string& notFoundText, const std::string& question) {
    if (checking_) return;
    Append(notFoundText);
    if (!prompts_.AskContinue(question)) throw TRunEnded{};
}

std::unique_ptr<TLegacyRows> TImportRun::Open(const std::string& path) {
    // Noted before reading, so that a failure message names this file. Row 0 stands for no row
    // reached yet.
    file_ = path;
    row_ = 0;
    try {
        auto rows = std::make_unique<TLegacyRows>(path);
        if (!checking_) prompts_.FileStarted(path, rows->Count());
        return rows;
    } catch (const base::Exception& error) {
        // Needs no return after it, since Stop does not come back.
        Stop(section_ + ": 不能读取原数据文件 " + path + "\r" + error.what());
    }
}

// The count must arrive as a 64-bit integer, otherwise std::get throws. A result without rows
// counts as an empty table.
bool TImportRun::HasRows(const std::string& table) {
    sqlserver::BatchResult result = target_.ExecuteBatch("select count(*) from " + table);
    const std::vector<sqlserver::Value>* count = result.FirstRow();
    return count && std::get<std::int64_t>((*count)[0]) > 0;
}

void TImportRun::ExistingData(const std::vector<std::string>& tables, bool anyTable) {
    bool held = false;
    for (const std::string& table : tables) {
        // Without anyTable the loop leaves after the first table, so that table alone decides;
        // with it, the loop goes on until one holds rows.
        held = HasRows(table);
        if (held || !anyTable) break;
    }
    if (!held) return;
    // A plain Yes or No holds for this section only, while the "to all" answers set a flag that
    // spares later sections the question.
    bool clear = clearAll_;
    if (!clearAll_ && !keepAll_) {
        switch (prompts_.AskExisting(
            "服务器数据库内已存在数据!\r你可能是在重复升级.\r\r是否清空目标数据库?")) {
        case TImportPrompts::Existing::Yes: clear = true; break;
        case TImportPrompts::Existing::YesToAll: clear = clearAll_ = true; break;
        case TImportPrompts::Existing::No: break;
        case TImportPrompts::Existing::NoToAll: keepAll_ = true; break;
        }
    }
    // Empties every table of the list, including those not tested above, in list order. EachFile
    // calls this before the file's transaction starts, and a failing delete is not ignored but
    // leaves as an exception.
    if (clear)
        for (const std::string& table : tables) target_.Execute("delete " + table);
}

void TImportRun::Stop(const std::string& text) {
    // Cleared first, because Append would otherwise swallow the reason when a file fails in the
    // first pass. The run ends here, so the flag is not needed again.
    checking_ = false;
    Append(text);
    prompts_.ShowFailure(text);
    throw TRunEnded{};
}

void TImportRun::AtRow(const TLegacyRows& rows, std::size_t index) {
    file_ = rows.Path();
    // Takes the record's own position, not `index`, because deleted records are left out and
    // SortBy moves rows. If the table's first record is deleted, index 0 is the record at position
    // 1 and is reported as row 2.
    row_ = rows.Row(index).Index() + 1;
}

// In the first pass each file taken is opened and dropped again, and `read` is not called. In the
// second, fileYear is set before the question and before `read`, so both see the year of the
// current file.
void TImportRun::EachFile(const TSectionFiles& files, const std::vector<std::string>& tables,
                          const std::function<void(TLegacyRows&)>& read,
                          const std::string& folderText,
                          const std::function<bool(const std::string&)>& take) {
    std::vector<std::string> found = Find(files.pattern, folderText);
    if (found.empty()) Missing(files.notFoundText, files.question);
    bool first = true;
    for (const std::string& path : found) {
        if (take && !take(path)) continue;
        std::unique_ptr<TLegacyRows> rows = Open(path);
        if (checking_) continue;
        fileYear = NameYear(path);
        // Asked at the first file taken, not the first found. When `take` refuses them all,
        // nothing is asked and nothing is emptied.
        if (first && !tables.empty()) ExistingData(tables);
        first = false;
        ImportFile(*rows, read);
    }
}

void TImportRun::ImportFile(TLegacyRows& rows, const std::function<void(TLegacyRows&)>& read) {
    // One transaction a file keeps the server from finishing every row on its own; each
    // row still stands or fails alone, and what was stored stays when the run ends.
    target_.StartTransaction();
    try {
        read(rows);
    } catch (...) {
        // Commits on the way out too, so that an Abort in `read` leaves no transaction open behind
        // it.
        target_.Commit();
        throw;
    }
    target_.Commit();
}

// Unlike Execute and Statement, this does not test checking_, so it may be reached only in the
// second pass. EachFile sees to that for the rows it hands out; a section storing elsewhere must
// ask Checking() itself.
bool TImportRun::Store(const TTargetRow& row, const std::string& failureText) {
    return Send(row.Table(), row.InsertText(), failureText);
}

bool TImportRun::StoreParameters(const TTargetRow& row, const std::string& failureText) {
    // The condition "1 = 1" matches every row, so this relies on the table holding a single one.
    return HasRows(row.Table()) ? StoreUpdate(row, "1 = 1", failureText) : Store(row, failureText);
}

std::string TImportRun::Place() const {
    return section_ + ": " + file_ + " 第 " + std::to_string(row_) + " 行";
}

bool TImportRun::StoreLogged(const TTargetRow& row) {
    try {
        target_.Execute(row.InsertText());
        return true;
    } catch (const base::EDatabaseError& error) {
        Append(Place() + " 未能写入 " + row.Table() + ": " + error.what());
        return false;
    }
}

bool TImportRun::StoreUpdate(const TTargetRow& row, const std::string& where,
                             const std::string& failureText) {
    return Send(row.Table(), row.UpdateText(where), failureText);
}

// Only database errors are offered to the user; other exceptions pass up to Run. False means the
// row was left out by choice, and Abort throws through ImportFile, which commits the rows stored
// before it.
bool TImportRun::Send(const std::string& table, const std::string& sql,
                      const std::string& failureText) {
    try {
        target_.Execute(sql);
        return true;
    } catch (const base::EDatabaseError& error) {
        const std::string where = Place();
        Append(where + " 未能写入 " + table + ": " + error.what());
        // One filled key is enough to show all three, joined by blanks. Keys left over from an
        // earlier group would show as well, so sections must keep them current.
        const bool keyed = !groupKey1.empty() || !groupKey2.empty() || !groupKey3.empty();
        const std::string keys = keyed ? groupKey1 + " " + groupKey2 + " " + groupKey3 : "";
        if (!prompts_.AskIgnore(failureText + keys + "\r\r" + where + "\r" + error.what()))
            throw TRunEnded{};
        return false;
    }
}

// Joins the pairs with "and": a = 1 and an empty b give " where a = '1' and b = ' '", an empty
// value being looked up as one blank. Without pairs the whole table is counted.
bool TImportRun::Exists(const std::string& table,
                        const std::vector<std::pair<std::string, std::string>>& keys) {
    std::string where;
    for (const auto& [column, value] : keys)
        where += (where.empty() ? " where " : " and ") + column + " = " +
                 base::QuotedStr(value.empty() ? " " : value);
    sqlserver::BatchResult result = target_.ExecuteBatch("select count(*) from " + table + where);
    const std::vector<sqlserver::Value>* count = result.FirstRow();
    return count && std::get<std::int64_t>((*count)[0]) > 0;
}

void TImportRun::Statement(const std::string& sql) {
    if (checking_) return;
    try {
        target_.Execute(sql);
    } catch (const base::EDatabaseError&) {
        // A statement of the import stands alone: its failure leaves the run going.
    }
}

// A failure is not caught here and reaches Run, which tells it with the current place.
void TImportRun::Execute(const std::string& sql) {
    if (!checking_) target_.Execute(sql);
}

void TImportRun::End(const std::string& endText) {
    if (checking_) return;
    Append(endText);
    ++sectionsDone_;
    // The return value carries the user's cancel request, which is logged once and takes effect at
    // the next Begin. A request made at the last section therefore no longer ends the run.
    if (prompts_.SectionEnded(sectionsDone_, sectionCount_) && !cancelled_) {
        cancelled_ = true;
        Append("升级过程被用户终止。");
    }
}

// Both ends of a period belong to it. The year text is trimmed and the period number padded to two
// digits, so year "2000" and period 3 give "200003".
std::string TImportRun::PeriodOfDate(base::TDateTime date) {
    std::string day = base::QuotedStr(DateToYmdText(date));
    sqlserver::BatchResult result = target_.ExecuteBatch(
        "select kjnd, kjqjxh from PubKjqj where qsrq <= " + day + " and jsrq >= " + day);
    const std::vector<sqlserver::Value>* row = result.FirstRow();
    if (!row) return {};
    char period[8];
    std::snprintf(period, sizeof period, "%02d",
                  static_cast<int>(std::get<std::int64_t>((*row)[1])));
    return std::string(base::TrimBlanks(std::get<std::string>((*row)[0]))) + period;
}

// Counts bytes from 1, so `start` must be at least 1: "abcd2000.dbf" with start 5 gives "2000". A
// name too short for four bytes there gives "", and whether they are digits is not checked.
std::string TImportRun::NameYear(const std::string& path, std::size_t start) {
    std::string name = std::filesystem::path(path).filename().string();
    return name.size() >= start - 1 + 4 ? name.substr(start - 1, 4) : std::string();
}

}  // namespace setkeeper::legacyimport
