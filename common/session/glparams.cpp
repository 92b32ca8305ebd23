/*
 * Holds the one set of general-ledger parameters of the process and fills it from the database.
 * LoadOperatorAndParameters sets the company code, loads the custom kinds, copies the GL_ZTCS row
 * and then derives periods and switches from it. The shared data module must exist and
 * BusinessDate must be set before the call. Every step uses the same query data set, so the row is
 * copied out and closed before the period lookups run.
 */
#include "common/session/glparams.h"

#include "common/messagebox.h"
#include "common/session/datamodulepubvexo.h"
#include "common/session/glcodes.h"
#include "common/session/glperiods.h"
#include "platform/base/clock.h"
#include "platform/base/conversions.h"
#include "platform/base/datetime.h"
#include "platform/base/exceptions.h"
#include "platform/base/gbk.h"
#include "platform/base/strutils.h"

namespace common {

// Created with the defaults of TGLParams on the first call; callers get a reference to the same
// object, so a change is seen everywhere.
TGLParams& GLParams() {
    static TGLParams params;
    return params;
}

namespace {

// Positions count from 1, and 0 must not be passed. A text too short to reach the position reads
// as a switch that is off.
bool FlagAt(const std::string& text, std::size_t position) {
    return text.size() >= position && text[position - 1] == '1';
}

int IntegerOf(const data::TDataSet& row, const char* column) {
    const data::TField& field = row.FieldByName(column);
    return field.IsNull() ? 0 : field.AsInteger();
}

}  // namespace

// Filters by CompanyCode, which must be set beforehand.
bool LoadCustomAuxLevels() {
    TGLParams& gl = GLParams();
    // Only the list of kinds is emptied; the names and rules change when a row for their kind is
    // read.
    gl.CustomAuxKinds.clear();
    TDataModuleDataPubVexo& module = TDataModuleDataPubVexo::Instance();
    try {
        data::TClientDataSet& rows =
            module.Query("Select lbdm, lbmc,lbfj from Gl_fzxlb where (gsdm = " +
                         base::QuotedStr(gl.CompanyCode) + ") ");
        for (rows.First(); !rows.Eof(); rows.Next()) {
            const std::string kind = std::string(base::Trim(FieldText(rows, "lbdm")));
            // Lets through just the single characters '4' to '7', which keeps the index below
            // within 0 to 3.
            if (kind.size() != 1 || kind[0] < '4' || kind[0] > '7') continue;
            if (gl.CustomAuxKinds.size() < 4) gl.CustomAuxKinds += kind;
            const int index = kind[0] - '4';
            gl.CustomAuxNames[index] = FieldText(rows, "lbmc");
            gl.CustomAuxRules[index] = base::GbkLeft(FieldText(rows, "lbfj"), 20);
        }
        rows.Close();
        return true;
    } catch (const base::Exception&) {
        // Rows handled before the failure stay stored; the data set is closed for the next query.
        module.ClientDataSetPub.Close();
        return false;
    }
}

void LoadOperatorAndParameters(bool oracle) {
    TGLParams& gl = GLParams();
    // Comes first because the custom kinds are already read by this company code.
    gl.CompanyCode = oracle ? "_" : " ";
    if (!LoadCustomAuxLevels()) {
        SysMessageBox("初始化自定义辅项分级信息时出现错误。请退出系统重试。", 188,
                      SysButtons({smOK}));
        return;
    }
    data::TClientDataSet& row = TDataModuleDataPubVexo::Instance().Query("select * from GL_ZTCS");
    if (row.IsEmpty()) {
        row.Close();
        SysMessageBox("参数错误，请退出重试，如仍有问题，请重建新账。", 189, SysButtons({smOK}));
        return;
    }
    // These texts are kept in locals because they are needed after the row is closed.
    const std::string beginPeriod = FieldText(row, "qykjqj");
    const std::string groupKind = FieldText(row, "ztlb");
    const std::string control = FieldText(row, "ztkz");
    const std::string documentControl = FieldText(row, "yspzkz");
    const std::string requiredKinds = FieldText(row, "pzygkz");
    gl.AccountCodeRule = base::GbkLeft(FieldText(row, "kmbmfa"), 20);
    gl.AccountGroupCodeRule = base::GbkLeft(FieldText(row, "kmzbmfa"), 20);
    gl.CompanyCodeRule = base::GbkLeft(FieldText(row, "gsbmfa"), 20);
    gl.DeptCodeRule = base::GbkLeft(FieldText(row, "bmbmfa"), 20);
    gl.ProjectCodeRule = base::GbkLeft(FieldText(row, "xmbmfa"), 20);
    gl.RegionCodeRule = base::GbkLeft(FieldText(row, "dqbmfa"), 20);
    gl.UnitCodeRule = base::GbkLeft(FieldText(row, "dwbmfa"), 20);
    gl.CashFlowCodeRule = base::GbkLeft(FieldText(row, "xjbmfa"), 20);
    gl.QuantityDecimals = IntegerOf(row, "slxsws");
    gl.AmountDecimals = IntegerOf(row, "bwbjd");
    // PeriodBounds and GLPeriodOfDate below send their own statements through this data set, so no
    // field of the row may be read after this.
    row.Close();

    gl.BeginPeriod = base::GbkLeft(beginPeriod, 7);
    // Any value but "0" counts as a group, an empty or null one included.
    gl.GroupAccountSet = groupKind != "0";
    // The books start on the first day of the start period.
    const std::string bounds =
        beginPeriod.size() >= 6
            ? PeriodBounds(beginPeriod.substr(0, 4), base::StrToIntDef(beginPeriod.substr(4, 2), 0))
            : std::string();
    // The bounds are two dates of eight characters, and the first is the start. A fixed date
    // stands in when the start period is too short or unknown.
    gl.BeginDate = bounds.empty() ? "19791130" : bounds.substr(0, 8);
    // Without a period that holds the business date, the first period of today's year is used:
    // "199901" on a day in 1999.
    gl.CurrentPeriod = GLPeriodOfDate(gl.BusinessDate);
    if (gl.CurrentPeriod.empty())
        gl.CurrentPeriod = base::DateToYmd(base::Date()).substr(0, 4) + "01";
    gl.CurrentYear = gl.CurrentPeriod.substr(0, 4);
    // The switches sit at positions 6 to 9 of one text. "0000010" turns on the first of them;
    // position 7 is off, and 8 and 9 lie past the end and are off too.
    gl.CheckVoucherNumber = FlagAt(control, 6);
    gl.YearNumbering = FlagAt(control, 7);
    gl.AutoBalanceLine = FlagAt(control, 8);
    gl.DeleteAnyVoucher = FlagAt(control, 9);
    gl.RequireDocumentNumber = documentControl == "1";
    // Each kind is required when its letter occurs anywhere in the text: "13" sets entries 1 and
    // 3, project and unit. The array and the letter list must keep the same order and length.
    for (std::size_t i = 0; i < gl.RequiredAuxKinds.size(); ++i)
        gl.RequiredAuxKinds[i] = requiredKinds.find(RequiredAuxKindLetters[i]) != std::string::npos;
}

}  // namespace common
