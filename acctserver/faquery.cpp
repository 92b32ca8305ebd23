#include "acctserver/faquery.h"

namespace acctserver {

TFAQuery::TFAQuery() : TAcctServerModule(DatabaseAlias) {
    RegisterLoginMethods();
    RegisterGetDataInfo();

    AddProvider<TSelectProvider>("ProviderTempBrel", AddQuery());
    AddProvider<TSelectProvider>("ProviderZJjs", AddQuery());
    AddProvider<TStatementProvider>("ProviderSave_Brel", AddQuery());
    TServerQuery& pub = AddQuery();
    AddProvider<TSelectProvider>("ProviderStaticPUB", pub);
    AddProvider<TStatementProvider>("ProviderDynamicPUB", pub);
    TServerQuery& dosk = AddQuery();
    AddProvider<TSelectProvider>("ProviderStaticDosk", dosk);
    AddProvider<TStatementProvider>("ProviderDynamicDosk", dosk);
    AddProvider<TSelectProvider>("ProviderSelect", AddQuery());
    AddProvider<TStatementProvider>("ProviderSave", AddQuery());
    AddProvider<TTransactionProvider>("ProviderSaveZJjs", AddQuery());
    AddProvider<TVoucherBatchProvider>("ProviderSavePZ", AddQuery());
    AddProvider<TTreeSelectProvider>("ProviderTreeSelect", AddQuery());
    AddProvider<TSetSqlProvider>("ProviderPubB", AddQuery());
    AddProvider<TSelectProvider>("PQueryGS", AddQuery("select * from PubGSZL"));
    AddProvider<TSelectProvider>("PQueryPZGS", AddQuery("select * from PubGSZL"));
}

}  // namespace acctserver
