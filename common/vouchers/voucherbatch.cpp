/*
 * Turns a voucher into a list of SQL statements that form one transaction, and has the server run
 * them so that the voucher is replaced as a whole or left as it was. A snapshot taken on loading
 * becomes a guard at the head of the save; after it come the deletes, the new rows and the marks
 * on the codes used. A failed test rolls back and returns, so the commit at the end is reached
 * only when all went well. This needs the server to run the list as a single SQL batch.
 */
#include "common/vouchers/voucherbatch.h"

#include "common/session/datamodulepubvexo.h"
#include "platform/base/exceptions.h"
#include "platform/base/formatting.h"
#include "common/vouchers/vouchertext.h"
#include "platform/base/strutils.h"
#include "platform/data/clientdataset.h"

namespace common {

// @@error holds the result of the last statement only, so this must follow directly on the one it
// tests.
const char* const VoucherBatchErrorTest =
    "if @@error != 0 begin rollback transaction return end";

namespace {

std::string Q(const std::string& text) { return base::QuotedStr(text); }

// The condition that selects the voucher's rows in each of its three tables.
std::string KeyCondition(const TVoucherKey& key) {
    return "gsdm=" + Q(key.Company) + " and kjqj=" + Q(key.Period) + " and pzly=" +
           Q(key.Source) + " and pzh=" + Q(key.Number);
}

// A stored amount equals the loaded one when they differ by less than a millionth.
std::string SameAmount(const char* column, double value) {
    // The brackets around the value matter for negative amounts: -5 gives abs(je-(-5)), whereas
    // je--5 would start an SQL comment.
    return std::string("abs(") + column + "-(" + VoucherAmountText(value) + "))<0.000001";
}

// The condition that a stored line is the loaded line of that number.
std::string LineIsAsLoaded(const TVoucherLine& line, int number) {
    // Compares the columns that ReadVoucherSnapshot reads; a column added to one belongs in the
    // other too. A null summary counts as empty text.
    return "(flh=" + std::to_string(number) + " and isnull(zy,'')=" + Q(line.Summary) +
           " and kmdm=" + Q(line.Account) + " and jdbz=" + Q(line.Debit ? "借" : "贷") + " and " +
           SameAmount("je", line.Amount) + " and " + SameAmount("wbje", line.ForeignAmount) +
           " and " + SameAmount("sl", line.Quantity) + " and bmdm=" + Q(line.Department) +
           " and wldm=" + Q(line.Partner) + " and xmdm=" + Q(line.Project) + ")";
}

// The test that fails the batch, before anything is written, when the stored voucher is not
// the one the editor loaded.
std::string GuardStatement(const TVoucherKey& key, const TVoucherSnapshot& loaded) {
    const std::string where = KeyCondition(key);
    std::string changed;
    if (!loaded.Exists) {
        // The voucher was new when loaded, so a row that now has its key means the number has been
        // taken.
        changed = "exists (select * from GL_PZML where " + where + ")";
    } else {
        const int lines = static_cast<int>(loaded.Lines.size());
        std::string asLoaded;
        for (int i = 0; i < lines; ++i) {
            if (!asLoaded.empty()) asLoaded += " or ";
            asLoaded += LineIsAsLoaded(loaded.Lines[i], i + 1);
        }
        changed = "(select count(*) from GL_PZML where " + where +
                  " and zt=1 and sr=" + Q(loaded.Preparer) + " and srrq=" + Q(loaded.MadeOn) +
                  " and pzrq=" + Q(loaded.Date) + " and fjzs=" +
                  std::to_string(loaded.Attachments) + " and " +
                  SameAmount("isnull(pzje,0)", loaded.Amount) + ")<>1 or (select count(*) from GL_PZNR where " + where +
                  ")<>" + std::to_string(lines) + " or (select count(*) from GL_PZFLMX where " +
                  where + ")<>" + std::to_string(loaded.DetailCount);
        // Without lines the list of conditions is empty, and "and ()" would be a syntax error.
        if (lines > 0)
            changed += " or (select count(*) from GL_PZNR where " + where + " and (" + asLoaded +
                       "))<>" + std::to_string(lines);
    }
    return "if " + changed +
           " begin rollback transaction raiserror('voucher changed since it was loaded', 16, 1) "
           "return end";
}

}  // namespace

TVoucherBatch::TVoucherBatch() { lines_.push_back("begin transaction"); }

void TVoucherBatch::Add(std::string statement) {
    lines_.push_back(std::move(statement));
    lines_.push_back(VoucherBatchErrorTest);
}

// For a statement that brings its own rollback and return, such as the guard; no error test is
// added.
void TVoucherBatch::AddTested(std::string statement) { lines_.push_back(std::move(statement)); }

void TVoucherBatch::AddGuarded(const std::string& update) {
    // The update carries its condition in its where clause; when no row meets it, the whole batch
    // is undone. It must be a single statement, as @@rowcount belongs to the last one run.
    lines_.push_back(update + " if @@rowcount = 0 begin rollback transaction "
                              "raiserror('guard', 16, 1) return end");
}

void TVoucherBatch::AddVoucher(const TVoucher& voucher) {
    for (std::string& row : VoucherRowStatements(voucher)) Add(std::move(row));
}

std::vector<std::string> TVoucherBatch::Statements() const {
    // The commit goes on a copy, so the batch can still be added to and asked again.
    std::vector<std::string> all = lines_;
    all.push_back("Commit transaction");
    return all;
}

bool TVoucherBatch::Run(data::TCustomRemoteServer* connection) const {
    return RunVoucherBatch(connection, Statements());
}

// Picks the master table and code column for a kind and marks the code as used. Kind 'K' with 101
// gives: update GL_KMXX set syzt='1' where syzt<>'1' and kmdm='101'. Rows already marked are
// passed over, and matching no row is not an error. An unknown kind gives an empty string, which
// the caller must skip.
std::string UsedMarkStatement(char kind, const std::string& code) {
    struct Table {
        const char* Name;
        const char* Column;
    };
    Table table{};
    switch (kind) {
    case 'L': table = {"GL_PZLX", "pzlxdm"}; break;
    case 'R': table = {"GL_CZY", "ID"}; break;
    case 'K': table = {"GL_KMXX", "kmdm"}; break;
    case 'W': table = {"PUBBIZH", "wbdm"}; break;
    case '0': table = {"PUBBMXX", "bmdm"}; break;
    case '1': table = {"GL_XMZL", "xmdm"}; break;
    case '2': table = {"PUBZYXX", "zydm"}; break;
    case '3': table = {"PUBKSZL", "dwdm"}; break;
    case 'X': table = {"GL_XJLLXM", "xjdm"}; break;
    case 'S': table = {"GL_FZSMX", "fzxdm"}; break;
    default:
        if (kind >= '4' && kind <= '9') {
            table = {"GL_FZXZL", "fzdm"};
            break;
        }
        return {};
    }
    std::string value = Q(code);
    if (kind == 'R') {
        // The operator's ID is a number; anything else marks nothing.
        const std::string id = Trimmed(code);
        // The ID goes into the SQL without quotes, so only digits and minus signs pass: -1 does,
        // 12a does not.
        if (id.empty() || id.find_first_not_of("-0123456789") != std::string::npos) return {};
        value = id;
    }
    std::string sql = std::string("update ") + table.Name + " set syzt='1' where syzt<>'1' and " +
                      table.Column + "=" + value;
    // These kinds share one table, so the same code may occur under several of them; lbdm narrows
    // the mark to this kind.
    if (kind >= '4' && kind <= '9') sql += " and lbdm=" + Q(std::string(1, kind));
    return sql;
}

std::vector<std::string> VoucherSaveBatch(const TVoucher& voucher,
                                          const std::vector<TUsedCode>& used,
                                          const TVoucherSnapshot& loaded) {
    const std::string where = KeyCondition(voucher.Key);
    TVoucherBatch batch;
    // The guard has to come first, since the deletes remove the very rows it compares.
    batch.AddTested(GuardStatement(voucher.Key, loaded));
    // For a new voucher the deletes simply match nothing. For a stored one, any column the inserts
    // leave out loses its value, which is why the voucher carries KeptCN and KeptBZ.
    batch.Add("delete from GL_PZFLMX where " + where);
    batch.Add("delete from GL_PZNR where " + where);
    batch.Add("delete from GL_PZML where " + where);
    batch.AddVoucher(voucher);
    for (const TUsedCode& code : used) {
        std::string mark = UsedMarkStatement(code.first, code.second);
        if (!mark.empty()) batch.Add(std::move(mark));
    }
    return batch.Statements();
}

bool RunVoucherBatch(data::TCustomRemoteServer* connection,
                     const std::vector<std::string>& batch) {
    data::TClientDataSet save;
    BindToProvider(save, connection, "ProviderSavePZ");
    try {
        // The order is fixed: clear, hand over the statements one by one, execute, then open to
        // fetch the answer. Only a row whose RES reads OK counts as success; an empty answer,
        // other text or a base::Exception gives false.
        save.DataRequest(data::Variant(std::string("ClearSQL")));
        for (const std::string& statement : batch) save.DataRequest(data::Variant(statement));
        save.DataRequest(data::Variant(std::string("ExecSQL")));
        save.Open();
        const bool ok = !save.IsEmpty() && Trimmed(FieldText(save, "RES")) == "OK";
        save.Close();
        return ok;
    } catch (const base::Exception&) {
        return false;
    }
}

// Call this when the voucher is loaded, not at saving time, or the guard would compare the stored
// voucher with itself.
TVoucherSnapshot ReadVoucherSnapshot(const TVoucherKey& key) {
    TVoucherSnapshot s;
    TDataModuleDataPubVexo& pub = TDataModuleDataPubVexo::Instance();
    const std::string where = KeyCondition(key);
    data::TClientDataSet& header =
        pub.Query("select sr, srrq, pzrq, fjzs, pzje from GL_PZML where " + where);
    if (!header.IsEmpty()) {
        s.Exists = true;
        s.Preparer = FieldText(header, "sr");
        s.MadeOn = FieldText(header, "srrq");
        s.Date = FieldText(header, "pzrq");
        s.Attachments = header.FieldByName("fjzs").AsInteger();
        // A null total is read as 0, matching the isnull(pzje,0) in the guard.
        s.Amount = header.FieldByName("pzje").IsNull() ? 0 : header.FieldByName("pzje").AsFloat();
    }
    header.Close();
    if (!s.Exists) return s;
    // The order is essential: the guard takes the first line read as flh 1, the second as flh 2,
    // and so on.
    data::TClientDataSet& lines = pub.Query(
        "select zy, kmdm, jdbz, je, wbje, sl, bmdm, wldm, xmdm from GL_PZNR where " + where +
        " order by flh");
    for (lines.First(); !lines.Eof(); lines.Next()) {
        TVoucherLine l;
        l.Summary = FieldText(lines, "zy");
        l.Account = FieldText(lines, "kmdm");
        l.Debit = Trimmed(FieldText(lines, "jdbz")) == "借";
        l.Amount = lines.FieldByName("je").AsFloat();
        l.ForeignAmount = lines.FieldByName("wbje").AsFloat();
        l.Quantity = lines.FieldByName("sl").AsFloat();
        l.Department = FieldText(lines, "bmdm");
        l.Partner = FieldText(lines, "wldm");
        l.Project = FieldText(lines, "xmdm");
        s.Lines.push_back(std::move(l));
    }
    lines.Close();
    data::TClientDataSet& details =
        pub.Query("select n=count(*) from GL_PZFLMX where " + where);
    s.DetailCount = details.IsEmpty() ? 0 : details.FieldByName("n").AsInteger();
    details.Close();
    return s;
}

}  // namespace common
