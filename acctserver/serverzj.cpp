/*
 * Registers the providers of one remote data module: the constructor sets up the login methods and
 * then four groups of providers, each provider on a query of its own. Most are rows of a local
 * table that a loop turns into providers, so adding one usually means adding a row. A row for a
 * fixed query holds the provider's name, the SQL text, its parameters, a table name and an update
 * target, which names a table and the columns that find a row in it. Providers that are not to
 * update anything get the empty target ReadOnly.
 */
#include "acctserver/serverzj.h"

#include "acctserver/fixedsqlprovider.h"
#include "acctserver/noticeprovider.h"
#include "acctserver/voucherqueries.h"

namespace acctserver {

namespace {

TProviderParam Text(const char* name) {
    return {name, data::ftString};
}
TProviderParam Integer(const char* name) {
    return {name, data::ftInteger};
}

using Target = std::optional<TUpdateTarget>;
// Pairs the table that updates go to with the columns that find the row. An empty column list is a
// case of its own, used for GL_CZRZ below, and differs from ReadOnly, which names no table either.
Target To(const char* table, std::vector<std::string> columns) {
    return TUpdateTarget{table, std::move(columns)};
}
// The optional holds a value here, an empty target, so the loops can dereference it like any other
// row's target.
const Target ReadOnly = TUpdateTarget{};

// A select pass-through over a fixed text with parameters.
struct Fixed {
    // A plain pointer, as is table: give both string literals, which outlive the row.
    const char* name;
    std::string text;
    std::vector<TProviderParam> params;
    // Handed to the provider apart from target, so a row can name a table here and still be
    // ReadOnly, as DataSetProviderGS does.
    const char* table;
    // Must hold a value in every row, because the loops dereference it without a check; a row
    // without updates uses ReadOnly.
    Target target;
};

// The procedure call with its parameters in order.
Fixed Call(const char* name, const char* procedure, std::vector<TProviderParam> params) {
    std::string text = std::string("exec ") + procedure;
    // The parameters ZJSP_ZFGJJMXB gets below give "exec ZJSP_ZFGJJMXB @nowdate, @dwdm". SQL
    // Server matches such arguments by position, so the order of the list must be the order in
    // which the procedure declares them. The names are read here before params is moved into the
    // row.
    for (std::size_t i = 0; i < params.size(); ++i) text += (i ? ", " : " ") + params[i].Name;
    return {name, text, std::move(params), "", ReadOnly};
}

// The eleven parameters shared by ZJSP_JZ and ZJSP_JJJZ, and by ZJSP_ZWJXJZ with one more at the
// end. A change of order or type here changes all three calls.
std::vector<TProviderParam> Posting() {
    return {Text("@wjzdate"), Text("@nowdate"), Text("@czyname"), Integer("@czyid"),
            Integer("@xsws"), Text("@gsdm"),    Text("@kjqj"),    Text("@hllx"),
            Text("@rmb"),     Text("@stzhdm"),  Text("@stdjh")};
}

// Shared by ZJSP_YEHZ and ZJSP_YEMXB, so both procedures must keep declaring these eight
// parameters in this order.
std::vector<TProviderParam> Balances() {
    return {Text("@cxrq"), Text("@gsdm"),  Text("@kjnd"),  Text("@kjqj"),
            Text("@hllx"), Text("@bwbdm"), Text("@bwbmc"), Integer("@xsws")};
}

// The columns that find one voucher's row in GL_pzml; the list below adds flh to find a single
// line in GL_pznr. Both are built during static initialisation, like ReadOnly, so no static object
// of another source file may construct a TServerZJ.
const std::vector<std::string> VoucherKey{"gsdm", "kjqj", "pzly", "pzh"};
const std::vector<std::string> VoucherLineKey{"gsdm", "kjqj", "pzly", "pzh", "flh"};

}  // namespace

// The base class gets the database alias first. None of the four Add functions uses what another
// of them registered.
TServerZJ::TServerZJ() : TAcctServerModule(DatabaseAlias) {
    RegisterLoginMethods();
    AddCommandProviders();
    AddProcedureProviders();
    AddTableProviders();
    AddVoucherProviders();
}

// These providers take their SQL from the request, so their queries start without a text, apart
// from the three with a design text. The provider's class decides how the text is handled, so
// moving a name from one group to another changes what its requests can do.
void TServerZJ::AddCommandProviders() {
    AddProvider<TNoticeTreeSelectProvider>("ProviderTreeSelect", AddQuery())
        .SetAllowCommandText(true);
    AddProvider<TVoucherBatchProvider>("ProviderSavePZ", AddQuery(),
                                       TVoucherBatchProvider::bkTransaction)
        .SetAllowCommandText(true);
    for (const char* name : {"DataSetProviderSave", "ProviderDynamic"})
        AddProvider<TStatementProvider>(name, AddQuery()).SetAllowCommandText(true);
    AddProvider<TSetSqlProvider>("ProviderZJ_cjhk", AddQuery()).SetAllowCommandText(true);
    AddProvider<TSelectProvider>("ProviderPub", AddQuery()).SetAllowCommandText(true);
    // Ten select providers that differ only in name. AddQuery is called once per name, so no two
    // of them are given the same query call's result.
    for (const char* name :
         {"DataSetProviderMail", "ProviderStatic", "Providerzj_zhdy", "Provider_cuikb",
          "ProviderZJ_dkb_cx", "Providerzj_savekb", "ProviderZJ_nbcj_cx", "ProviderZJ_hkb",
          "ProviderZJ_jzlx_cx1", "ProviderZJ_jsb_cx1"})
        AddProvider<TSelectProvider>(name, AddQuery()).SetAllowCommandText(true);
    // Set-SQL over a design text, rows found by the columns listed.
    struct Designed {
        const char* name;
        const char* design;
        Target target;
        // Whether a request may bring its own text in place of design; only DataSetProviderYHDZD
        // allows it.
        bool commandText;
    };
    // The listed columns include amounts and texts, not only codes, so a row whose amount has
    // changed since it was read is no longer found by its old values.
    const std::vector<Designed> designed{
        {"DataSetProviderYHDZD", "select * from ZJ_YHDZD",
         To("ZJ_YHDZD", {"kmdm", "dzdbh", "xh", "pzrq", "zy", "yspz", "jd", "je", "bz"}), true},
        {"DataSetProviderYHRJZ", "select * from ZJ_YHRJZ",
         To("ZJ_YHRJZ",
            {"kjqj", "pzly", "pzh", "flh", "kmdm", "pzrq", "zy", "yspz", "jd", "je", "bz"}),
         false},
        {"DataSetProviderYHZH", "select * from ZJ_YHZH",
         To("ZJ_YHZH", {"zh", "yhye", "bcye", "yjje", "ydje", "bjje", "bdje", "kmmc", "rq"}),
         false},
    };
    for (const Designed& d : designed) {
        // Must stay a reference: a copy would take the two settings below and leave the registered
        // provider without them.
        auto& provider = AddProvider<TSetSqlProvider>(d.name, AddQuery(d.design));
        provider.SetUpdateTarget(*d.target);
        provider.SetAllowCommandText(d.commandText);
    }
}

// Each row comes from Call, so each is an exec text with an empty table name and the ReadOnly
// target. Parameter lists used by more than one procedure come from Posting and Balances; the
// others are written in place.
void TServerZJ::AddProcedureProviders() {
    // Thirteen parameters for ZJSP_LXJS. Here @czyid is text, while Posting declares it as an
    // integer, so entries cannot be copied between the two lists without a look at the type.
    std::vector<TProviderParam> interest{
        Text("@wjzdate"),  Text("@ksdate"), Text("@jsdate"), Text("@czyname"), Text("@czyid"),
        Text("@gsdm"),     Text("@kjqj"),   Text("@hllx"),   Text("@djhtemp"), Text("@zhdmtemp"),
        Text("@dwdmtemp"), Text("@rmb"),    Integer("@xsws")};
    // Posting returns a new vector, so the addition stays in this copy. @zhbj has to come last,
    // since ZJSP_ZWJXJZ receives it by position as the twelfth argument.
    std::vector<TProviderParam> exchange = Posting();
    exchange.push_back(Text("@zhbj"));
    const std::vector<Fixed> procedures{
        Call("DataSetProviderYEHZ", "ZJSP_YEHZ", Balances()),
        Call("DataSetProviderYemxb", "ZJSP_YEMXB", Balances()),
        Call("DataSetProviderJZ", "ZJSP_JZ", Posting()),
        Call("DataSetProviderJJJZ", "ZJSP_JJJZ", Posting()),
        Call("DataSetProviderZWJXJZ", "ZJSP_ZWJXJZ", exchange),
        Call("DataSetProviderZFBR", "ZJSP_ZFBR",
             {Integer("@ffcs"), Text("@nowdate"), Text("@czyname"), Integer("@czyid"),
              Integer("@xsws"), Text("@gsdm"), Text("@kjqj"), Text("@hllx"), Text("@rmb")}),
        Call("DataSetProviderLXJS1", "ZJSP_LXJS", interest),
        Call("DataSetProviderZhlxmxb", "ZJSP_Zhlxmxb",
             {Text("@qsrq"), Text("@jsrq"), Text("@zhdm"), Text("@gsdm"), Integer("@xsws")}),
        Call("DataSetProviderZFGJMXB", "ZJSP_ZFGJJMXB", {Text("@nowdate"), Text("@dwdm")}),
        Call("DataSetProviderZFGJHZB", "ZJSP_ZFGJJHZB", {Text("@kjnd"), Text("@dwdm")}),
        Call("DataSetProviderZJCheck", "ZJSP_ZJCHECK",
             {Text("@begindate"), Text("@enddate"), Text("@zhdm"), Text("@bj")}),
        Call("DataSetProviderDKLX", "ZJSP_DKLX",
             {Text("@rqbegin"), Text("@rqend"), Text("@ywbh"), Text("@wjzdate"), Integer("@xsws")}),
    };
    // The final true gives the provider its data-request handler; two queries in AddTableProviders
    // go without it.
    for (const Fixed& f : procedures)
        AddProvider<TFixedSqlProvider>(f.name, AddQuery(), f.text, f.params, f.table, true)
            .SetUpdateTarget(*f.target);
}

void TServerZJ::AddTableProviders() {
    // Used by the three providers that select by UserID, over gl_gnqx, GL_pzqx and gl_qxkz. The
    // name must match the @iuserid in their texts.
    const std::vector<TProviderParam> user{Integer("@iuserid")};
    // Where a text lists its columns instead of using *, the target's columns must be among them,
    // as JXRLXId, kjnd and JXRRQ are for ZJ_Jxrszzb; otherwise an update has no old value to find
    // its row by.
    const std::vector<Fixed> tables{
        {"DataSetProviderGN", "select * from gl_gn", {}, "gl_gn", To("gl_gn", {"GnID"})},
        {"DataSetProviderGNQX", "select * from gl_gnqx where UserID = @iuserid", user, "gl_gnqx",
         To("gl_gnqx", {"UserID", "GnID"})},
        {"DataSetProviderSHqx", "select * from GL_pzqx where UserID = @iuserid", user, "GL_pzqx",
         To("GL_pzqx", {"UserID", "Qxlx", "PZSR"})},
        {"DataSetProviderQXKZ", "select * from gl_qxkz where UserID = @iuserid", user, "gl_qxkz",
         To("gl_qxkz", {"UserID", "Kzlx", "Kzdm"})},
        {"DataSetProviderCZY", "select * from gl_czy", {}, "gl_czy", To("gl_czy", {"ID"})},
        // Rows of the operation log are found by all their old values.
        {"DataSetProviderCZRZ", "select * from GL_CZRZ", {}, "GL_CZRZ", To("GL_CZRZ", {})},
        {"DataSetProviderXZZT",
         AccountSetRegistryText,
         {},
         "TavoSys.dbo.TavoGL",
         To("TavoSys.dbo.TavoGL", {"zth"})},
        {"ProviderLogin", AccountSetRegistryText, {}, "", ReadOnly},
        {"DataSetProviderGS", "select * from PubGszl", {}, "PubGszl", ReadOnly},
        {"DataSetProviderZHXZ", "select * from ZJ_ZHXZ", {}, "ZJ_ZHXZ", To("ZJ_ZHXZ", {"zhxz"})},
        {"DataSetProviderXTXX", "select * from zj_xxb", {}, "zj_xxb", To("zj_xxb", {"sfbj"})},
        {"DataSetProviderLX",
         "select * from ZJ_JZLX where jxrq between @rqfrom and @rqto",
         {Text("@rqfrom"), Text("@rqto")},
         "ZJ_JZLX",
         To("ZJ_JZLX", {"Djbh"})},
        {"DataSetProviderJxrsz",
         "select * from ZJ_JXRSZ",
         {},
         "ZJ_JXRSZ",
         To("ZJ_JXRSZ", {"JXRLXId"})},
        {"Providerzj_jxrsz",
         "select JXRLXId, JXRLXmc, JXRLXName, Syzt, Jlr_ID, Jl_RQ, Xgr_ID, Xg_RQ, Bz from "
         "ZJ_Jxrsz",
         {},
         "",
         ReadOnly},
        {"Providerzj_jxrszzb",
         "select JXRLXId, kjnd, JXRRQ from ZJ_Jxrszzb",
         {},
         "ZJ_Jxrszzb",
         To("ZJ_Jxrszzb", {"JXRLXId", "kjnd", "JXRRQ"})},
        {"DataSetProviderJXRZB",
         "select JXRLXId, kjnd, JXRRQ from ZJ_Jxrszzb",
         {},
         "ZJ_Jxrszzb",
         To("ZJ_Jxrszzb", {"JXRLXId", "kjnd", "JXRRQ"})},
        {"Providerzj_dwdy",
         "select DWdm, DWmc, DWName, DWlX, Syzt, Jlr_ID, Jl_RQ, Xgr_ID, Xg_RQ, Bz from ZJ_Dwdy",
         {},
         "ZJ_Dwdy",
         To("ZJ_Dwdy", {"DWdm"})},
        {"Providerzj_llsz",
         "select LlID, llmc, llName, Syzt, Jlr_ID, Jl_RQ, Xgr_ID, Xg_RQ, Bz from zj_llsz",
         {},
         "ZJ_Llsz",
         To("ZJ_Llsz", {"llmc"})},
        {"Providerzj_llszzb",
         "select * from zj_llszzb",
         {},
         "zj_llszzb",
         To("zj_llszzb", {"LlID", "LltzRQ"})},
        {"Providerzj_qkb",
         "select qkywbh, zhdm, ywrq, qklb, iMonth, Hl, je, bwbje, zdID, zdr, shID, shr, jzrID, "
         "jzr, Zy, zxjbrmc, bzzd, pzbz from ZJ_Qkb",
         {},
         "",
         ReadOnly},
        {"DataSetProviderXMDL", "select * from ZJ_XMDL", {}, "ZJ_XMDL", To("ZJ_XMDL", {"Lxid"})},
        {"DataSetProviderXmzhkm",
         "select * from ZJ_XMZHKM",
         {},
         "ZJ_XMZHKM",
         To("ZJ_XMZHKM", {"lxmxid"})},
        {"DataSetProviderPzmb",
         "select * from ZJ_PZMB",
         {},
         "ZJ_PZMB",
         To("ZJ_PZMB", {"Djlxdm", "zhdm", "sfbz", "mbflh"})},
        {"DataSetProviderPZMBFZ", "select * from zj_pzmbfz", {}, "", ReadOnly},
        {"DataSetProviderFKTZD", "select * from zj_fktzd", {}, "", ReadOnly},
        {"DataSetProviderFKTZDTP", "select * from zj_fktzdtp", {}, "", ReadOnly},
    };
    // The table name and the target are passed separately, so renaming a table means changing the
    // text, the table and the target of its row.
    for (const Fixed& f : tables)
        AddProvider<TFixedSqlProvider>(f.name, AddQuery(), f.text, f.params, f.table, true)
            .SetUpdateTarget(*f.target);
    // Fixed queries without a data-request handler.
    AddProvider<TFixedSqlProvider>("DataSetProviderXmdlzb", AddQuery(), "select * from ZJ_XMDLZB",
                                   std::vector<TProviderParam>{}, "")
        .SetUpdateTarget(*ReadOnly);
    // Written out because the loop above passes true for every row. Unlike the query before it,
    // this one has a target: zhdm and kmdm together find the row.
    AddProvider<TFixedSqlProvider>("DataSetProviderZHKM", AddQuery(), "select * from ZJ_ZHKM",
                                   std::vector<TProviderParam>{}, "ZJ_ZHKM")
        .SetUpdateTarget(*To("ZJ_ZHKM", {"zhdm", "kmdm"}));
}

void TServerZJ::AddVoucherProviders() {
    // The condition 1 = 0 never holds, so the first two texts return columns without rows, yet
    // their targets let new rows be written without loading existing vouchers. In the other rows
    // text and parameters come in pairs, such as VoucherRangeText with VoucherRangeParams, and
    // must be changed together.
    const std::vector<Fixed> vouchers{
        {"DataSetProviderPZML",
         "select * from GL_pzml where 1 = 0",
         {},
         "GL_pzml",
         To("GL_pzml", VoucherKey)},
        {"DataSetProviderPZNR",
         "select * from GL_pznr where 1 = 0",
         {},
         "GL_pznr",
         To("GL_pznr", VoucherLineKey)},
        {"DataSetProviderPZML1", VoucherRowsText("GL_PZML"), VoucherKeyParams(), "", ReadOnly},
        {"DataSetProviderPZNR1", VoucherRowsText("GL_PZNR"), VoucherKeyParams(), "", ReadOnly},
        {"DataSetProviderFLMX1", VoucherRowsText("GL_PZFLMX"), VoucherKeyParams(), "", ReadOnly},
        {"DataSetProviderFLMX", VoucherRowsText("GL_PZFLMX"), VoucherKeyParams(), "", ReadOnly},
        {"DataSetProviderRPZML", VoucherRangeText("gl_pzml"), VoucherRangeParams(), "", ReadOnly},
        {"DataSetProviderRPznr", VoucherRangeText("gl_pznr"), VoucherRangeParams(), "gl_pznr",
         To("gl_pznr", VoucherLineKey)},
        {"DataSetProviderReadPZFLMX", VoucherRangeText("gl_pzflmx"), VoucherRangeParams(),
         "gl_pzflmx", To("gl_pzflmx", {"gsdm", "kjqj", "pzly", "pzh", "flh", "mxxh"})},
        {"DataSetProviderPZNODEPAD", VoucherBoxText(), VoucherBoxParams(), "GL_Pzml",
         To("GL_Pzml", VoucherKey)},
        {"DataSetProviderPZFW", VoucherSpanText(), VoucherSpanParams(), "", ReadOnly},
        // A text that only a data request makes whole, and no statements for its updates.
        {"DataSetProviderPZ", "select * from", {}, "", ReadOnly},
    };
    // DataSetProviderPZ depends on the true passed here, since its text is incomplete until a data
    // request supplies the rest.
    for (const Fixed& f : vouchers)
        AddProvider<TFixedSqlProvider>(f.name, AddQuery(), f.text, f.params, f.table, true)
            .SetUpdateTarget(*f.target);
}

}  // namespace acctserver
