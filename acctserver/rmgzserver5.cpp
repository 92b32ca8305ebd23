#include "acctserver/rmgzserver5.h"

#include "acctserver/fixedsqlprovider.h"
#include "acctserver/voucherqueries.h"

namespace acctserver {

namespace {

// The staff master: the key columns zydm and gsdm are written by an insert only.
const TUpdateObject StaffUpdate{
    "pubzyxx",
    {"gsdm", "zydm", "zyxm", "zylb", "zjm", "xb", "bmdm", "zw", "whcd", "dzrq", "zyzp"},
    {"zyxm", "zylb", "zjm", "xb", "bmdm", "zw", "whcd", "dzrq", "zyzp"},
    {"zydm", "gsdm"}};

}  // namespace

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
    AddProvider<TFixedSqlProvider>("DataSetProviderHLB", AddQuery(), ExchangeRatesText,
                                   ExchangeRatesParams(), "Pubhlb", true)
        .SetAllowCommandText(true);
    auto& staff =
        AddProvider<TSelectProvider>("DataSetProviderPubZyxx", AddQuery("select * from pubzyxx"));
    staff.SetAllowCommandText(true);
    staff.SetUpdateObject(&StaffUpdate);
    AddProvider<TTreeSelectProvider>("ProviderTreeSelect", AddQuery()).SetAllowCommandText(true);
    AddProvider<TVoucherBatchProvider>("ProviderSavePZ", AddQuery(),
                                        TVoucherBatchProvider::bkTransaction)
        .SetAllowCommandText(true);
    AddProvider<TQueryProvider>("PQueryGS", AddQuery("select * from PubGszl"))
        .SetAllowCommandText(true);
    auto& header = AddProvider<TFixedSqlProvider>(
        "PQueryPZML", AddQuery(), VoucherRowsText("GL_PZML"), VoucherKeyParams(), "GL_PZML");
    header.SetAllowCommandText(true);
    header.SetUpdateObject(&VoucherHeaderUpdate());
    AddProvider<TFixedSqlProvider>("PQueryPZNR", AddQuery(), VoucherRowsText("GL_PZNR"),
                                   VoucherKeyParams(), "GL_PZNR")
        .SetAllowCommandText(true);
    AddProvider<TFixedSqlProvider>("PQueryFLMX", AddQuery(), VoucherRowsText("GL_PZFLMX"),
                                   VoucherKeyParams(), "GL_PZFLMX")
        .SetAllowCommandText(true);
    auto& box = AddProvider<TFixedSqlProvider>("PQueryPZNotePad", AddQuery(), VoucherBoxText(),
                                               VoucherBoxParams(), "GL_Pzml");
    box.SetAllowCommandText(true);
    box.SetUpdateObject(&VoucherBoxUpdate());
    AddProvider<TFixedSqlProvider>("DataSetProviderBIZH", AddQuery(), CurrencyYearText,
                                   CurrencyYearParams(), "pubbizh")
        .SetAllowCommandText(true);
}

}  // namespace acctserver
