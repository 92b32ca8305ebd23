#pragma once

#include <array>
#include <string>

namespace common {

// The general-ledger parameters of the session: what the shared general-ledger routines,
// pickers and voucher forms read. The login sets BusinessDate and then fills the rest from the
// account set's GL_ZTCS row, its periods and its custom auxiliary kinds. Texts hold at most the
// GBK bytes the account set's columns hold.
struct TGLParams {
    std::string BusinessDate = "19990831";  // yyyymmdd
    std::string CurrentPeriod = "199908";   // yyyymm
    std::string CurrentYear = "1999";
    std::string BeginPeriod = "199310";
    std::string BeginDate = "19931001";
    bool GroupAccountSet = false;
    std::string CompanyCode;  // gsdm of every general-ledger query
    bool CheckVoucherNumber = false;
    bool YearNumbering = false;  // voucher numbers run through the year, else per period
    bool AutoBalanceLine = false;
    bool DeleteAnyVoucher = false;
    bool RequireDocumentNumber = false;
    // Department, project, staff, unit, cash flow, custom kinds 4 to 7.
    std::array<bool, 9> RequiredAuxKinds{};
    std::string AccountCodeRule = "3-2-2-2";
    std::string AccountGroupCodeRule = "3-2-2-2";
    std::string CompanyCodeRule = "3-3-2";
    std::string DeptCodeRule = "2-2-2";
    std::string ProjectCodeRule = "2-2-2";
    std::string RegionCodeRule;
    std::string UnitCodeRule;
    std::string CashFlowCodeRule;
    std::string CustomAuxKinds;  // the digits 4 to 7 the set defines, in row order
    std::array<std::string, 4> CustomAuxNames;
    std::array<std::string, 4> CustomAuxRules;
    int QuantityDecimals = 0;
    int AmountDecimals = 0;
};

// The process's parameters.
TGLParams& GLParams();

// The kinds of auxiliary data in the order of RequiredAuxKinds.
inline constexpr char RequiredAuxKindLetters[] = "0123X4567";

// Fills the parameters from the account set the shared data module is connected to; the
// database kind says which company code the queries use. Shows message 188 when the custom
// kinds cannot be read and 189 when GL_ZTCS has no row; what follows the failure keeps its
// value.
void LoadOperatorAndParameters(bool oracle);
// Reads the custom auxiliary kinds 4 to 7 of Gl_fzxlb; false when the query failed.
bool LoadCustomAuxLevels();

}  // namespace common
