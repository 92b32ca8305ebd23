#include "acctserver/rmgzserver5.h"

namespace acctserver {

TRMGZServer5::TRMGZServer5() : TAcctServerModule(DatabaseAlias) {
    RegisterLoginMethods();
    RegisterGetServerName();

    // Each "Static" and each "Dynamic" provider has a query of its own.
    AddProvider<TSelectProvider>("ProviderStaticGart", AddQuery()).SetAllowCommandText(true);
    AddProvider<TStatementProvider>("ProviderDynamicGart", AddQuery()).SetAllowCommandText(true);
    AddProvider<TSelectProvider>("ProviderStaticFume", AddQuery()).SetAllowCommandText(true);
    AddProvider<TStatementProvider>("ProviderDynamicFume", AddQuery()).SetAllowCommandText(true);
    AddProvider<TSelectProvider>("ProviderStaticBrel", AddQuery()).SetAllowCommandText(true);
    AddProvider<TStatementProvider>("ProviderDynamicBrel", AddQuery()).SetAllowCommandText(true);
    AddProvider<TSelectProvider>("ProviderStaticDosk", AddQuery()).SetAllowCommandText(true);
    AddProvider<TStatementProvider>("ProviderDynamicDosk", AddQuery()).SetAllowCommandText(true);
    TServerQuery& pub = AddQuery();
    AddProvider<TSelectProvider>("ProviderStaticPUB", pub).SetAllowCommandText(true);
    AddProvider<TSetSqlProvider>("ProviderPub", pub).SetAllowCommandText(true);
    AddProvider<TStatementProvider>("ProviderDynamicPUB", AddQuery()).SetAllowCommandText(true);
    AddProvider<TSelectProvider>("DataSetProviderGZBJ", AddQuery()).SetAllowCommandText(true);
    AddProvider<TSelectProvider>("DataSetProviderBmxx", AddQuery()).SetAllowCommandText(true);
    AddProvider<TSelectProvider>("DataSetProviderZyxx", AddQuery()).SetAllowCommandText(true);
    AddProvider<TStatementProvider>("DataSetProviderSave", AddQuery()).SetAllowCommandText(true);
    AddProvider<TTreeSelectProvider>("ProviderTreeSelect", AddQuery()).SetAllowCommandText(true);
    AddProvider<TVoucherBatchProvider>("ProviderSavePZ", AddQuery()).SetAllowCommandText(true);
    AddProvider<TQueryProvider>("PQueryGS", AddQuery("select * from PubGszl"))
        .SetAllowCommandText(true);
}

}  // namespace acctserver
