#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/desk/sessiondeskoptions.h"

namespace paydesk {

// The logged-in operator. The stored password hash never reaches the client: the server
// checks the password.
struct Tczy {
    int ID = 0;
    std::string Name;
    int GroupID = 0;
};

// The function rights of the catalogue (rights.h), one flag per name; the last flag has no
// name and stays false.
inline constexpr int FunctionRightCount = 68;

// The payroll session of the run: the account set, the operator and his rights, the business
// date and pay run, the wage category, the company and the parameters of the set. A login
// fills a new session and makes it the run's only when everything has loaded, so that a
// refused login leaves the running session whole and a new one keeps nothing of the last set.
// The desk's options of GZsys.ini are the base's.
struct TPaySession : common::TSessionDeskOptions {
    bool gvMSSQL = true;   // SQL Server (the only kind the client speaks)
    std::string gvZTMC;    // account-set name, at most 50 bytes
    std::string gvDbName;  // its database
    std::string gvYWRQ;    // business date yyyymmdd
    std::string gvQYRQ;    // payroll start date yyyymmdd
    std::string gvFFND;    // pay year: the business date's year
    std::string gvKJQJ;    // accounting period of the business date: year and two digits
    int gvQJS = 0;         // number of periods of the pay year
    Tczy gvCZY;
    std::string gvKZQX;  // data-rights mode letters, at most 24
    std::array<bool, FunctionRightCount> gvGNQX{};
    std::string gvCWZG;        // financial supervisor
    bool gvJTZT = false;       // group account set
    std::string gvBWBDM;       // base currency
    std::string gvHSDWDM;      // accounting unit code
    std::string gvHSDWMC;      // accounting unit name
    std::string gvBMBMFA;      // department code scheme
    std::string gvGSBMFA;      // company code scheme
    std::string gvGSDM = " ";  // current company (" " is the set itself)
    std::string gvLXFJ;        // employee-type code scheme
    std::string gvPZLXDM;      // default voucher type
    std::string gvPZLXMC;
    std::string gvLBDM;  // current wage category
    std::string gvLBMC;
    bool gvYHDF = false;           // bank pay-out on
    bool gvKSBZ = false;           // income tax withheld
    bool gvKLBZ = false;           // net-pay rounding on
    std::array<bool, 4> gvKLSZ{};  // rounding unit: 5 jiao, yuan, jiao, fen ("5", "Y", "J", "F")
    int gvJZCS = 1;                // open pay run
    std::string gvBMDMName;        // the display names of the category's bmdm and bmmc items
    std::string gvBMMCName;
    std::vector<std::string> gvStdItemNames;  // the item names formulas may use
    bool gvShowTF = false;                    // show employees whose pay is stopped
    bool gvDTitle = false;                    // two-row wage table headers
    std::string BudgetSubjectRule;  // level rule of auxiliary kind 4, at most 20
    std::string GszGridLayoutFile;
    std::string CompanyName;

    // The options of GZsys.ini that the main window reads at start and writes at close,
    // besides the desk's.
    bool hasSeparater = true;

    bool Right(int index) const {
        return index >= 0 && index < FunctionRightCount && gvGNQX[static_cast<std::size_t>(index)];
    }
};

// The run's session.
TPaySession& Session();
// Back to the values before the first login (tests start runs of their own).
void ResetSession();

}  // namespace paydesk
