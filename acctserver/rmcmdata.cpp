/*
 * Sets up the queries and providers of one module instance; all the wiring happens in the
 * constructor. Most providers get a query to themselves, so one's open rows are not disturbed by
 * another's. The exception is the Pub query, whose text and result are shared.
 */
#include "acctserver/rmcmdata.h"

namespace acctserver {

TRMCMData::TRMCMData() : TAcctServerModule(DatabaseAlias) {
    RegisterLoginMethods();
    RegisterSetTableName();

    AddProvider<TSelectProvider>("DataSetProviderCMStatic", AddQuery());
    // This query has a text from the start, so a records request can open it before a client has
    // sent any.
    AddProvider<TSelectProvider>("DataSetProviderCMStaticTemp", AddQuery("select * from cm_yhzl"));
    AddProvider<TStatementProvider>("DataSetProviderCMDynamic", AddQuery());
    AddProvider<TSelectProvider>("DataSetProviderPubStatic", AddQuery());
    AddProvider<TStatementProvider>("DataSetProviderPubDynamic", AddQuery());
    // ExecSql and the committing statements run on the Pub provider's query.
    TServerQuery& pub = AddQuery();
    auto& pubProvider = AddProvider<TSetSqlProvider>("DataSetProviderPub", pub);
    pubProvider.SetAllowCommandText(true);
    // The provider keeps the address and reads the name at each update, so a table name set later
    // applies without registering anything again. The string must live as long as the provider.
    pubProvider.SetUpdateTable(&UpdateTableName());
    RegisterExecSql(pub);
    // Shares the query with the Pub provider: running a statement through TServerQuery closes the
    // rows open on it.
    AddProvider<TCommittingStatementProvider>("DataSetProviderEXEC", pub).SetAllowCommandText(true);
    AddProvider<TVoucherBatchProvider>("DataSetProviderSavePZ", AddQuery(),
                                       TVoucherBatchProvider::bkTransaction)
        .SetAllowCommandText(true);
    AddProvider<TTreeSelectProvider>("ProviderTreeSelect", AddQuery());
    // AddQuery is called anew for each name, so these selects can be open side by side. Command
    // text is not enabled for them, so their text arrives through the data request.
    for (const char* name :
         {"DataSetProviderXJSK", "DataSetProviderXJFK", "DataSetProviderYHSK",
          "DataSetProviderYHFK", "DataSetProviderYHBPSK", "DataSetProviderYHBPFK",
          "DataSetProviderYHHPSK", "DataSetProviderYHHPFK", "DataSetProviderWTSKSK",
          "DataSetProviderWTSKFK", "DataSetProviderTSCFSK", "DataSetProviderTSCFFK",
          "DataSetProviderSYCDSK", "DataSetProviderSYCDFK", "DataSetProviderYHCDSK",
          "DataSetProviderYHCDFK", "DataSetProviderHDJSSK", "DataSetProviderHDJSFK"})
        AddProvider<TSelectProvider>(name, AddQuery());
}

}  // namespace acctserver
