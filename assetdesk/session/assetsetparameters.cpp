/*
 * Fills the session at login from two parameter tables, GL_ZTCS for the account set and FA_ZTCS
 * for fixed assets. The schema patch comes before both reads, and the asset defaults are set
 * before FA_ZTCS is queried, so a table without a row leaves those defaults standing. Selects here
 * share the one data set behind TDMClientPUB::Query, so a reader copies its fields into the
 * session and closes the set before the next query. A failed read ends the load with a message,
 * while a failed patch does not.
 */
#include "assetdesk/session/assetsetparameters.h"

#include "assetdesk/session/dmclientpub.h"
#include "assetdesk/session/falookups.h"
#include "assetdesk/session/session.h"
#include "common/session/datamodulepubvexo.h"
#include "platform/base/exceptions.h"
#include "platform/base/gbk.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogmessage.h"

namespace assetdesk {

namespace {

// The limit counts bytes of GBK text, so a width of 40 holds at most 20 two-byte Chinese
// characters.
std::string Cut(const data::TDataSet& row, const char* column, std::size_t bytes) {
    return base::GbkLeft(common::FieldText(row, column), bytes);
}

// The test is on trimmed text: " 1 " counts as set, "0" and "01" do not.
bool IsOne(const data::TDataSet& row, const char* column) {
    return base::Trim(common::FieldText(row, column)) == "1";
}

// A null reads as 0, so a caller that must tell the two apart has to test the field itself.
int IntegerOf(const data::TDataSet& row, const char* column) {
    const data::TField& field = row.FieldByName(column);
    return field.IsNull() ? 0 : field.AsInteger();
}

// An answer without rows counts as 0. A failed query raises to the caller: PatchAssetSchema
// catches it for each column, CardsNeedUpgradeTidy lets it through.
int Count(const std::string& sql, const char* column) {
    data::TClientDataSet& row = TDMClientPUB::Instance().Query(sql);
    const int count = row.IsEmpty() ? 0 : IntegerOf(row, column);
    row.Close();
    return count;
}

// Uses the first row alone; when the table is empty the session keeps what it held before.
void ReadAccountSetRow(TAssetSession& s) {
    data::TClientDataSet& row = TDMClientPUB::Instance().Query("select * from GL_ZTCS");
    if (!row.IsEmpty()) {
        s.GszSupervisor = Cut(row, "cwzg", 8);
        const std::string kind = common::FieldText(row, "ztlb");
        s.GblGroupSet = kind == "G" || kind == "S";
        s.GszBaseCurrency = Cut(row, "bwbdm", 4);
        s.GszUnitCode = Cut(row, "hsdwdm", 4);
        s.GszUnitName = Cut(row, "hsdwmc", 40);
        s.GszDeptCodeRule = Cut(row, "bmbmfa", 20);
        s.GszProjectCodeRule = Cut(row, "xmbmfa", 12);
        s.GszCompanyCodeRule = Cut(row, "gsbmfa", 20);
    }
    row.Close();
}

// FblParametersUnset starts true and is cleared only by ReadAssetRow, when it finds a row whose
// jtzj is filled.
void SetAssetDefaults(TAssetSession& s) {
    s.FszStartDate.clear();
    s.FszCategoryCodeRule.clear();
    s.FszFAReconAccount.clear();
    s.FszDeprReconAccount.clear();
    s.FszFAAccount.clear();
    s.FszDeprAccount.clear();
    s.FszVoucherTypeCode.clear();
    s.FszVoucherTypeName.clear();
    s.FiDeleteAfterYears = 0;
    s.FblDepreciate = s.FblVoucherAtOnce = s.FblVoucherBeforeClose = true;
    s.FblTakeRestAtLastMonth = s.FblCloseIfUnreconciled = true;
    s.FblParametersUnset = true;
}

void ReadAssetRow(const data::TDataSet& row, TAssetSession& s) {
    s.FszVoucherTypeCode = Cut(row, "pzlxdm", 4);
    s.FszVoucherTypeName = Cut(row, "pzlxmc", 4);
    s.FszStartDate = Cut(row, "qyrq", 8);
    s.FszCategoryCodeRule = Cut(row, "gdfj", 20);
    s.FblDepreciate = IsOne(row, "jtzj");
    // A row can exist with jtzj still null. That counts as parameters not set, which FblDepreciate
    // alone could not tell from depreciation switched off.
    s.FblParametersUnset = row.FieldByName("jtzj").IsNull();
    s.FblVoucherAtOnce = IsOne(row, "jspz");
    s.FblVoucherBeforeClose = IsOne(row, "jzqpz");
    s.FiDeleteAfterYears = IntegerOf(row, "scnx");
    s.FszFAReconAccount = Cut(row, "gzdzkmdm", 12);
    s.FszDeprReconAccount = Cut(row, "zjdzkmdm", 12);
    s.FszFAAccount = Cut(row, "gzkmdm", 12);
    s.FszDeprAccount = Cut(row, "zjkmdm", 12);
    s.FblTakeRestAtLastMonth = IsOne(row, "TZZJ");
    s.FszAccountingKind = Cut(row, "lxbh", 1);
    s.FblCloseIfUnreconciled = IsOne(row, "dzbpjz");
    s.FiRateDecimals = IntegerOf(row, "zjlDec");
    s.FblAuditOwn = IsOne(row, "CheckSelf");
    // PatchAssetSchema may have added this column just before, its value then copied from zjldec.
    s.FiMonthRateDecimals = IntegerOf(row, "yzjldec");
}

}  // namespace

// The sound and voice flags are switched off outside the try, so they are off even when the load
// fails. The message is written only on failure, and session fields filled before the failing
// query keep their new values.
bool LoadAssetSetParameters(std::string& message) {
    TAssetSession& s = Session();
    s.GblMusic = s.GblSound = s.GblSoundNum = s.GblSoundHint = false;
    s.GblVoiceInput = s.GblVoiceInputOn = false;
    bool loaded = false;
    try {
        // The first statement sent: if it fails, nothing is patched or read.
        TDMClientPUB::Instance().Execute("update GL_CZY set syzt='1' where ID=" +
                                         std::to_string(s.GOperator.ID));
        // Must come before FA_ZTCS is read, because ReadAssetRow asks for the yzjldec column.
        PatchAssetSchema();
        ReadAccountSetRow(s);
        // The year is the first four characters of the business date: "20240315" gives "2024".
        s.GszCurrentYear = s.GszBusinessDate.substr(0, 4);
        s.GszCurrentPeriod = base::GbkLeft(PeriodOfDate(s.GszBusinessDate), 8);
        s.GszCompanyCode = " ";
        SetAssetDefaults(s);
        data::TClientDataSet& row = TDMClientPUB::Instance().Query("select * from FA_ZTCS");
        if (row.IsEmpty())
            vcl::MessageDlg("固定资产账套参数未初始化，请进入后立即重新设定账套参数。",
                            vcl::mtInformation, {vcl::mbOK}, 0);
        else
            ReadAssetRow(row, s);
        row.Close();
        // Reached only when nothing above raised, so an empty FA_ZTCS still counts as loaded.
        loaded = true;
    } catch (const base::Exception& e) {
        message = e.Message();
    }
    return loaded;
}

// Looks up each column in the server's catalogue and runs its statements only when the column is
// absent, so once the columns exist a login changes nothing here.
void PatchAssetSchema() {
    struct TPatch {
        const char* Table;
        const char* Column;
        std::vector<const char*> Statements;
    };
    // Statements run in the order listed: the column has to be added before the update can fill it
    // for existing rows.
    const TPatch patches[] = {
        {"fa_ztcs",
         "yzjldec",
         {"alter table FA_ZTCS add yzjldec smallint default(1)",
          "Update FA_ZTCS set yzjldec=zjldec"}},
        {"FA_FSSB", "CFBM", {"alter table FA_FSSB add CFBM char(200) "}},
        {"FA_FSSB", "FZR", {"alter table FA_FSSB add FZR char(20) "}},
        {"FA_FSSB", "BZ", {"alter table FA_FSSB add BZ char(50) "}},
    };
    for (const TPatch& patch : patches) {
        int count = 1;
        try {
            count =
                Count(std::string("select count(c.name) sl from syscolumns c,sysobjects f where "
                                  "f.name='") +
                          patch.Table + "' and c.id=f.id and c.name='" + patch.Column + "'",
                      "sl");
        } catch (const base::Exception&) {
            // When the check itself fails, whether the column exists is unknown, so no statement
            // is tried and the next column follows.
            continue;
        }
        // Skipping an existing column also skips its update; otherwise each login would overwrite
        // yzjldec with zjldec again.
        if (count != 0) continue;
        for (const char* statement : patch.Statements) {
            try {
                TDMClientPUB::Instance().Execute(statement);
            } catch (const base::Exception&) {
                // An account set whose table cannot take the column goes on without it.
            }
        }
    }
}

// The second query runs only when the first counts 0. It joins cards to categories on company and
// category code: a card with zjff 2 under a category with zjff 1 is counted, and one such category
// is enough for true.
bool CardsNeedUpgradeTidy() {
    return Count("select count(*) cc from FA_KP where (zjkmdm is null) or (zjkmdm='')", "cc") > 0 ||
           Count(
               "select count(distinct b.lbdm) cc from FA_GDLB a,FA_KP b where a.gsdm=b.gsdm "
               "and a.lbdm=b.lbdm and b.zjff>1 and (a.jtss='0' or a.zjff=1)",
               "cc") > 0;
}

}  // namespace assetdesk
