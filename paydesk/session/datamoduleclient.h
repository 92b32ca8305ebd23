#pragma once

#include <string>

#include "platform/data/clientdataset.h"

namespace paydesk {

// The shared client data sets of the payroll forms, each bound by its provider name to the
// payroll module of the application server. A select is run by Select (close, send the text as
// the data request, open on the answer); a statement by Execute (sent as the data request of a
// statement set).
//
// | data set                  | provider              | used for                            |
// |---------------------------|-----------------------|-------------------------------------|
// | ClientDataSetDynamicPUB   | ProviderDynamicPUB    | statements                          |
// | ClientDataSetSelectPUB    | ProviderStaticBrel    | period ranges, item lists, forms    |
// | ClientDataSetTreeSelect   | ProviderTreeSelect    | the notices and the log batches     |
// | ClientDataSetStaticGart   | ProviderStaticGart    | wage calculation, report routines   |
// | ClientDataSetDynamicGart  | ProviderDynamicGart   | statements of the calculation       |
// | ClientDataSet1            | ProviderStaticFume    | selects                             |
// | ClientDataSetPub          | ProviderStaticPUB     | session parameters, lookups, totals |
// | ClientDataSetTemp         | ProviderStaticGart    | formula functions over other runs   |
// | ClientDataSetWrite        | ProviderDynamicPUB    | the shell's statements              |
// | ClientDataSetStaticPub    | ProviderStaticDosk    | operator row, rights, group menus   |
// | ClientDataSetBMXM         | ProviderStaticGart    | selects                             |
class TDataModuleClient {
public:
    explicit TDataModuleClient(data::TCustomRemoteServer* connection);
    ~TDataModuleClient();
    TDataModuleClient(const TDataModuleClient&) = delete;
    TDataModuleClient& operator=(const TDataModuleClient&) = delete;

    // The module of the running client; raises when none was created.
    static TDataModuleClient& Instance();

    // Opens the set on the answer to a select; raises what the server raised.
    static data::TClientDataSet& Select(data::TClientDataSet& dataSet, const std::string& sql);
    // Runs a statement on a statement set.
    static void Execute(data::TClientDataSet& dataSet, const std::string& sql);

    // Opens ClientDataSetPub on the open run's totals per department: bmdm, bmmc and the sum
    // of every numeric item of the category under its column's name, within the operator's
    // data rights on employee types, employees and departments.
    data::TClientDataSet& OpenDepartmentTotals();

    data::TClientDataSet ClientDataSetDynamicPUB;
    data::TClientDataSet ClientDataSetSelectPUB;
    data::TClientDataSet ClientDataSetTreeSelect;
    data::TClientDataSet ClientDataSetStaticGart;
    data::TClientDataSet ClientDataSetDynamicGart;
    data::TClientDataSet ClientDataSet1;
    data::TClientDataSet ClientDataSetPub;
    data::TClientDataSet ClientDataSetTemp;
    data::TClientDataSet ClientDataSetWrite;
    data::TClientDataSet ClientDataSetStaticPub;
    data::TClientDataSet ClientDataSetBMXM;
};

}  // namespace paydesk
