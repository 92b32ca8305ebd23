/*
 * Builds the complete set of named providers through which the fixed-asset client reaches its
 * database. Everything is registered in the constructor: login, data info and import methods
 * first, then providers over queries, then providers over stored procedures. Query providers each
 * get a query of their own from AddQuery, except for two pairs that deliberately work on one
 * query. Stored procedure providers are created by AddProcedure, which keeps them in procedures_
 * and registers them under the name the client asks for.
 */
#include "acctserver/faquery.h"

#include "acctserver/fixedsqlprovider.h"
#include "acctserver/operatorrights.h"
#include "acctserver/voucherqueries.h"

namespace acctserver {

namespace {

// Text parameters of the given names.
std::vector<TProviderParam> Texts(std::initializer_list<const char*> names) {
    // Keeps the names as given, with their "@", and in the given order; every one becomes
    // ftString, so a list with another type has to be written out, as for DataSetProviderBDSHXH.
    std::vector<TProviderParam> params;
    for (const char* name : names) params.push_back({name, data::ftString});
    return params;
}

}  // namespace

TFAQuery::TFAQuery() : TAcctServerModule(DatabaseAlias) {
    RegisterLoginMethods();
    RegisterGetDataInfo();
    RegisterImportMethod(FixedAssetImportRight);

    AddProvider<TSelectProvider>("ProviderTempBrel", AddQuery());
    AddProvider<TSelectProvider>("ProviderZJjs", AddQuery());
    auto& saveBrel = AddProvider<TStatementProvider>("ProviderSave_Brel", AddQuery());
    // Registers the same object a second time, so both spellings share one provider and one query,
    // not two independent ones.
    RegisterProvider("Providersave_Brel", saveBrel);
    // One query serves both the select provider and the statement provider, so they share its SQL
    // text and open state. Giving each its own AddQuery() would separate them; the same holds for
    // the Dosk pair below.
    TServerQuery& pub = AddQuery();
    AddProvider<TSelectProvider>("ProviderStaticPUB", pub);
    AddProvider<TStatementProvider>("ProviderDynamicPUB", pub);
    TServerQuery& dosk = AddQuery();
    AddProvider<TSelectProvider>("ProviderStaticDosk", dosk);
    AddProvider<TStatementProvider>("ProviderDynamicDosk", dosk);
    AddProvider<TSelectProvider>("ProviderSelect", AddQuery());
    AddProvider<TStatementProvider>("ProviderSave", AddQuery());
    AddProvider<TSelectProvider>("ProviderApplyUpdate", AddQuery()).SetKeyOnlyWhere(true);
    AddProvider<TTransactionProvider>("ProviderSaveZJjs", AddQuery());
    AddProvider<TVoucherBatchProvider>("ProviderSavePZ", AddQuery(),
                                        TVoucherBatchProvider::bkTransaction);
    AddProvider<TTreeSelectProvider>("ProviderTreeSelect", AddQuery());
    AddProvider<TSetSqlProvider>("ProviderPubB", AddQuery());
    // These two providers have the same text but separate queries, so a client can read both at
    // once without one moving the other's position in the rows.
    AddProvider<TSelectProvider>("PQueryGS", AddQuery("select * from PubGSZL"));
    AddProvider<TSelectProvider>("PQueryPZGS", AddQuery("select * from PubGSZL"));
    AddProvider<TFixedSqlProvider>("DataSetProviderHLB", AddQuery(), ExchangeRatesText,
                                   ExchangeRatesParams(), "Pubhlb", true);

    // The table is named twice: once to build the select text, once as the name that the packets
    // carry back to the client. The update object is passed by address, so it must outlive its use
    // by this provider.
    AddProvider<TFixedSqlProvider>("PQueryPZML", AddQuery(), VoucherRowsText("GL_PZML"),
                                   VoucherKeyParams(), "GL_PZML")
        .SetUpdateObject(&VoucherHeaderUpdate());
    AddProvider<TFixedSqlProvider>("PQueryPZNR", AddQuery(), VoucherRowsText("GL_PZNR"),
                                   VoucherKeyParams(), "GL_PZNR");
    AddProvider<TFixedSqlProvider>("PQueryFLMX", AddQuery(), VoucherRowsText("GL_PZFLMX"),
                                   VoucherKeyParams(), "GL_PZFLMX");
    // Goes back to the client under the voucher header table's name, though with its own text,
    // parameters and update object, so its changes take a different path from those of PQueryPZML.
    AddProvider<TFixedSqlProvider>("PQueryPZNotePad", AddQuery(), VoucherBoxText(),
                                   VoucherBoxParams(), "GL_Pzml")
        .SetUpdateObject(&VoucherBoxUpdate());
    AddProvider<TFixedSqlProvider>("DataSetProviderBIZH", AddQuery(), CurrencyYearText,
                                   CurrencyYearParams(), "pubbizh");

    // From here on the first name is the client's and the second the database's. They need not
    // resemble each other: PStoredProcSYQKZC runs FASP_BMZC. Parameter names are passed on as
    // written, and their capitals differ between lists (@Gsdm, @GSdm, @gsdm), so check both the
    // procedure and the client before making them uniform.
    AddProcedure("PStoredProcGDQZ", "FA_SP_GDQZ",
                 Texts({"@Type", "@Time", "@Gddm", "@Gsdm", "@Ywrq"}));
    AddProcedure("PStoredProcGDZC", "FASP_GDZC",
                 Texts({"@GSdm", "@Bmdm", "@Lbdm", "@Type", "@Time"}));
    AddProcedure("PStoredProcSYZKQZ", "FASP_SYZKQZ",
                 Texts({"@Gsdm", "@Zkdm", "@Type", "@Time", "@Ywrq"}));
    AddProcedure("PStoredProcSYQKZC", "FASP_BMZC", Texts({"@Gsdm", "@Time"}));
    AddProcedure("PStoredProcGDBMQZ", "FASP_BMGDQZ",
                 Texts({"@Gsdm", "@Bmdm", "@Lbdm", "@Type", "@Time", "@Ywrq"}));
    AddProcedure("PStoredProcSYZKHZMXSJ", "FASP_SYZKHZMXSJ",
                 Texts({"@Gsdm", "@zkdm", "@TableName", "@Time", "@Ywrq"}));
    // std::nullopt is not an empty list: it leaves the parameters to the procedure's own
    // definition, whereas an empty list would state that there are none.
    AddProcedure("PStoredProcLbHZMXSJ", "FASP_LBHZMXSJ", std::nullopt);
    AddProcedure("PStoredProcBMLBmxsj", "FASP_BMLBMXSJ",
                 Texts({"@Gsdm", "@Bmdm", "@Lbdm", "@TableName", "@Time", "@Ywrq"}));
    AddProcedure("DSPGD", "FAGDData", std::nullopt);
    AddProcedure("DataSetProviderGDsum", "FA_GDSumData",
                 Texts({"@finddate", "@gsdm", "@lbdm", "@bmdm", "@gddm", "@sh"}));
    AddProcedure("DataSetProviderGDsumMonthByCode", "FA_GDSumMonthByCode",
                 Texts({"@sYM", "@gsdm", "@column", "@len", "@sh"}));
    AddProcedure("DataSetProviderUnclose", "FA_UNCLOSE", Texts({"@gsdm", "@sYM"}));
    AddProcedure("DataSetProviderGDZCData", "FA_GDZCData", Texts({"@gsdm", "@gddm", "@sYM"}));
    AddProcedure("DataSetProviderKPLBSumData", "FA_KPLBSumData",
                 Texts({"@gsdm", "@sYM", "@lbdm", "@bmdm"}));
    AddProcedure("DataSetProviderRestKPData", "FA_RestKPdata", Texts({"@gsdm", "@sYM"}));
    AddProcedure("DataSetProviderKPBalances", "fa_KPBalances",
                 Texts({"@gsdm", "@sYM", "@gddm"}));
    AddProcedure("DataSetProviderKPZJdata", "fa_KPZJdata",
                 Texts({"@gsdm", "@sYM", "@lbdm", "@bmdm", "@sType"}));
    AddProcedure("DataSetProviderKPMonthFigures", "fa_KPMonthFigures",
                 Texts({"@gsdm", "@sYM", "@lbdm", "@bmdm", "@sType"}));
    AddProcedure("DataSetProviderKPTwoPeriodFigures", "fa_KPTwoPeriodFigures",
                 Texts({"@gsdm", "@sYM", "@lbdm", "@bmdm", "@sType", "@sYM0", "@sFilter0"}));
    AddProcedure("DataSetProviderKPAllData", "FA_KPAllData",
                 Texts({"@gsdm", "@sYM", "@lbdm", "@bmdm", "@sType"}));
    // Here @sYM comes before @gsdm, the reverse of lists such as that of DataSetProviderUnclose;
    // keep the order, since a caller may fill parameters by position.
    AddProcedure("DataSetProviderJTLBData", "FA_JTKPLBData", Texts({"@sYM", "@gsdm"}));
    AddProcedure("DataSetProviderJTZKData", "FA_JTKPZKData", Texts({"@sYM", "@gsdm"}));
    // The returned reference is kept only to register this provider again under the client's other
    // spelling.
    auto& restCards = AddProcedure("DataSetProviderJSRESTKPDATA", "FASP_JSRESTKPDATA",
                                   Texts({"@gsdm", "@sYM", "@bmdm", "@lbdm", "@stype"}));
    RegisterProvider("DataSetProviderJSRESTKPdata", restCards);
    AddProcedure("DataSetProviderKPSHXH", "FASP_BDSHXH",
                 Texts({"@gsdm", "@gddm", "@sYMD", "@shr", "@sType"}));
    // Written out because @bdbh is an integer, which Texts cannot express; the other three give
    // only a name and take the default type of TProviderParam.
    AddProcedure("DataSetProviderBDSHXH", "FASP_BDSHXH",
                 {{{"@gsdm"}, {"@bdbh", data::ftInteger}, {"@shr"}, {"@stype"}}});
    AddProcedure("DataSetProviderKPinput", "FASP_KPINPUT",
                 Texts({"@gsdm", "@sYM", "@bmdm", "@lbdm", "@sType"}));
    AddProcedure("DataSetProviderOneKPdata", "fasp_OneKPdata",
                 Texts({"@gsdm", "@sYM", "@GDDM", "@sType"}));
    // The two lists differ only in their last name, @lbdm for DSPBM and @bmdm for DSPLB, so they
    // are easily mixed up.
    AddProcedure("DSPBM", "fa_bmhztjb", Texts({"@finddate", "@enddate", "@gsdm", "@lbdm"}));
    AddProcedure("DSPLB", "fa_lbhztjb", Texts({"@finddate", "@enddate", "@gsdm", "@bmdm"}));
    AddProcedure("DataSetProviderKPDATAQM", "FASP_KPDATAQM", Texts({"@GSDM", "@sYM"}));
    AddProcedure("DataSetProviderFASP_JTKPDATAQM", "FASP_JTKPDATAQM", Texts({"@gsdm", "@sYM"}));
}

// The vector holds pointers, so growing it moves only those and never the providers. That keeps
// the registered providers and the returned references valid while later calls add more; a vector
// of the objects themselves would break both.
TStoredProcProvider& TFAQuery::AddProcedure(const std::string& name, const std::string& procedure,
                                            std::optional<std::vector<TProviderParam>> params) {
    procedures_.push_back(
        std::make_unique<TStoredProcProvider>(Database(), procedure, std::move(params)));
    RegisterProvider(name, *procedures_.back());
    return *procedures_.back();
}

}  // namespace acctserver
