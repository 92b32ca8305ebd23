#pragma once

#include <array>
#include <string>

#include "common/desk/sessiondeskoptions.h"

namespace assetdesk {

// The logged-in operator.
struct Tczy {
    int ID = 0;
    std::string Name;  // as typed, at most 10 characters
    int GroupID = 0;
};

inline constexpr int FunctionRightCount = 94;

// The session of the run: filled by the login and the parameter load, read by every form.
// Before the first login the values are their initial ones; a re-login overwrites what the new
// account set provides and leaves the rest (the "unchanged" values) as the last set left them.
// The desk's options of RAved.ini are the base's.
struct TAssetSession : common::TSessionDeskOptions {
    // Connection and identity.
    std::string GszDatabaseKind;  // "ORACLE" or anything else, from RAved.ini at start
    std::string GszLoginMode;     // "Y" while the run's first login is open, "N" for a re-login
    std::string GszAccountSetName;
    std::string GszDbName;
    std::string GszDbServer;
    std::string GszGridLayoutFile;
    Tczy GOperator;
    std::array<bool, FunctionRightCount> FunctionRights{};

    // Dates and periods.
    std::string GszBusinessDate;  // yyyymmdd
    std::string GszCurrentYear;
    std::string GszCurrentPeriod;
    std::string GszCompanyCode;
    std::string GszCardToEdit;  // the asset code the card edit form opens on

    // The account set's GL_ZTCS row.
    std::string GszSupervisor;
    bool GblGroupSet = false;
    std::string GszBaseCurrency;
    std::string GszUnitCode;
    std::string GszUnitName;
    std::string GszDeptCodeRule;
    std::string GszProjectCodeRule;
    std::string GszCompanyCodeRule;

    // The fixed-asset parameters of FA_ZTCS.
    std::string FszVoucherTypeCode;
    std::string FszVoucherTypeName;
    std::string FszStartDate;
    std::string FszCategoryCodeRule;
    bool FblDepreciate = true;
    bool FblVoucherAtOnce = true;
    bool FblVoucherBeforeClose = true;
    int FiDeleteAfterYears = 0;
    std::string FszFAReconAccount;
    std::string FszDeprReconAccount;
    std::string FszFAAccount;
    std::string FszDeprAccount;
    bool FblTakeRestAtLastMonth = true;
    std::string FszAccountingKind;
    bool FblCloseIfUnreconciled = true;
    int FiRateDecimals = 0;
    bool FblAuditOwn = false;
    int FiMonthRateDecimals = 0;
    // The parameters were never confirmed in the options window: no FA_ZTCS row, or the row
    // the set's creation wrote and nobody has saved since (its depreciation flag still null).
    bool FblParametersUnset = false;

    // The fixed-asset options of RAved.ini, per account-set database.
    bool GblAutoSaveGridFormat = true;
    bool FblBDLastMonth = false;
    bool FblFBD = false;
    std::string GszAssetCodeKind;
    std::string GszAssetCodeLength;
    bool FblYZJLBD = false;
    bool FblYZLJZJ = false;
    bool FblJZJSZJ = false;

    bool Oracle() const { return GszDatabaseKind == "ORACLE"; }
};

// The run's session.
TAssetSession& Session();
// Back to the values before the first login (tests start runs of their own).
void ResetSession();

}  // namespace assetdesk
