/*
 * Builds the provider set of the module. The constructor registers the login and set-up methods,
 * then five Add methods fill the module, mostly from catalogues that pair a provider name with its
 * SQL text, parameters and update target. Loops turn each catalogue row into a provider with a
 * query, so most additions are a new row and no new logic. The update target has three states the
 * loops depend on: a table with key columns, an empty target that refuses updates, and no value,
 * which leaves the provider's own choice in force. An @name used in a text needs its entry in the
 * parameter list beside it.
 */
#include "acctserver/sqlserverpub.h"

#include "acctserver/fixedsqlprovider.h"
#include "acctserver/voucherboxprovider.h"
#include "acctserver/voucherqueries.h"

namespace acctserver {

namespace {

// Declares every name as text, in the order given: Texts({"@kjnd", "@gsdm"}) yields two ftString
// entries. Lists that mix types are written out with Integer and bare-name entries instead, and a
// bare name leaves the type to TProviderParam's own default.
std::vector<TProviderParam> Texts(std::initializer_list<const char*> names) {
    std::vector<TProviderParam> params;
    for (const char* name : names) params.push_back({name, data::ftString});
    return params;
}

// For values that are compared or passed as numbers, such as @iXH in "xh > @iXH".
TProviderParam Integer(const char* name) {
    return {name, data::ftInteger};
}

// Updates of a provider: to the table, rows found by the columns; nullopt leaves the rows'
// own table.
using Target = std::optional<TUpdateTarget>;
// Takes the keys by value, so brace lists and the shared key vectors both work, and moves the copy
// in. The result always holds a value, which is what lets callers dereference it directly.
Target To(const char* table, std::vector<std::string> keys) {
    return TUpdateTarget{table, std::move(keys)};
}
// Read only: no statements.
const Target ReadOnly = TUpdateTarget{};
// Unlike ReadOnly this holds no value: the loops test for one and skip SetUpdateTarget. It can't
// be used in AddProcedureProviders, which dereferences the target without a test.
const Target Built = std::nullopt;

// The three keys nest: a voucher is found by four columns, a line adds flh and a detail adds mxxh.
// A shorter key on a longer table would match several rows, for instance every line of one
// voucher.
const std::vector<std::string> VoucherKey{"gsdm", "kjqj", "pzly", "pzh"};
const std::vector<std::string> VoucherLineKey{"gsdm", "kjqj", "pzly", "pzh", "flh"};
const std::vector<std::string> VoucherDetailKey{"gsdm", "kjqj", "pzly", "pzh", "flh", "mxxh"};

// The accounts linked to a project or a correspondent, with the labels of their kinds. The
// project list marks foreign currency and quantity when fzhs holds "W" or "S", the
// correspondent list only when fzhs is "W" or "S".
std::string LabelledAccounts(const std::string& linkColumns, const std::string& from,
                             const std::string& where, bool contains) {
    // The two modes part when fzhs holds "WS": like '%W%' and like '%S%' both match, so both
    // labels read 是, while = 'W' and = 'S' both fail and both read 否.
    const std::string w = contains ? "k.fzhs like '%W%'" : "k.fzhs = 'W'";
    const std::string s = contains ? "k.fzhs like '%S%'" : "k.fzhs = 'S'";
    // GL_Kmxx k is appended to the caller's from text after a comma, so the where text has to tie
    // k to the link table; otherwise every account would pair with every link. The caller can't
    // use k as an alias of its own. Each case has an else, so NULL gets a label too: a NULL yefx
    // reads 借方 and a NULL fzhs reads 否. The pieces are joined as SQL, so values belong in them as
    // parameters such as @gsdm.
    return "select " + linkColumns +
           ", k.kmdm, k.kmmc, k.zjm, "
           "case when k.kmmx = 1 then '明细科目' else '非明细科目' end as kmmx, "
           "case when k.yefx = 'D' then '贷方' else '借方' end as yefx, "
           "case when " +
           w + " then '是' else '否' end as wbhs, case when " + s +
           " then '是' else '否' end as slhs from " + from + ", GL_Kmxx k where " + where;
}

}  // namespace

// The alias reaches the base class before any query or provider is added. The five groups stand
// alone: none looks up a provider that another one added.
TSqlServerPub::TSqlServerPub() : TAcctServerModule(DatabaseAlias) {
    RegisterLoginMethods();
    RegisterSetDataBaseParams();
    RegisterSetTableName();
    AddCommandProviders();
    AddTableProviders();
    AddVoucherProviders();
    AddProcedureProviders();
    AddCodeProviders();
}

void TSqlServerPub::AddCommandProviders() {
    // AddQuery is called once for each provider, here and in the other groups, so every provider
    // is handed a query of its own.
    auto& pub = AddProvider<TSetSqlProvider>("DataSetProviderPub", AddQuery());
    pub.SetAllowCommandText(true);
    // Hands over the address of the module's table name, not its text, so the table isn't fixed
    // while the module is being built.
    pub.SetUpdateTable(&UpdateTableName());
    // A statement that fails answers its failure.
    AddProvider<TStatementProvider>("DataSetProviderExec", AddQuery()).SetAllowCommandText(true);
    AddProvider<TSelectProvider>("DataSetProviderData", AddQuery()).SetAllowCommandText(true);
    // Nothing here switches command text on or off for these four or for the three statement
    // providers after them, so they keep the default of their class.
    for (const char* name : {"DataSetProviderSelect", "DataSetProviderStatic",
                             "DataSetProviderStatic2", "DataSetProviderYEB"})
        AddProvider<TSelectProvider>(name, AddQuery());
    for (const char* name :
         {"DataSetProviderUpdate", "DataSetProviderDynamic", "DataSetProviderSave"})
        AddProvider<TStatementProvider>(name, AddQuery());
    // One class serves both ways of saving; the kind passed at construction tells them apart,
    // bkTransaction here and bkVoucherNumber for the next.
    AddProvider<TVoucherBatchProvider>("DataSetProviderSavePZ", AddQuery(),
                                       TVoucherBatchProvider::bkTransaction);
    AddProvider<TVoucherBatchProvider>("DataSetProviderNewSavePZ", AddQuery(),
                                       TVoucherBatchProvider::bkVoucherNumber);
    AddProvider<TTreeSelectProvider>("DataSetProviderTreeSelect", AddQuery());
}

void TSqlServerPub::AddTableProviders() {
    // Needed just while the loop below runs; name and design point at literals, so nothing has to
    // be copied for them.
    struct Table {
        const char* name;
        const char* design;
        Target target;
    };
    // The listed columns together have to single out one row. GL_FZYE needs seven, for example:
    // without fzdm2, the rows of one fzdm1 crossed with different fzdm2 values could no longer be
    // told apart by an update.
    const std::vector<Table> tables{
        {"DataSetProviderBMXX", "select * from PubBmxx", To("PubBmxx", {"bmdm", "gsdm"})},
        {"DataSetProviderKMXX", "select * from GL_KMXX", Built},
        {"DataSetProviderZYXX", "select * from pubzyxx", To("pubzyxx", {"zydm", "gsdm"})},
        {"DataSetProviderYHDZD", "select * from GL_YHDZD", To("GL_YHDZD", {"kmdm", "dzdbh", "xh"})},
        {"DataSetProviderWLYW", "select * from GL_WLYW",
         To("GL_WLYW", {"kjqj", "xh", "kmdm", "wldm"})},
        {"DataSetProviderKMYE", "select * from GL_KMYE",
         To("GL_KMYE", {"kjnd", "yeblx", "kmdm", "wbdm", "gsdm"})},
        {"DataSetProviderYHRJZ", "select * from GL_YHRJZ",
         To("GL_YHRJZ", {"kjqj", "pzly", "pzh", "flh"})},
        {"DataSetProviderYHZH", "select * from GL_YHZH", To("GL_YHZH", {"zh"})},
        {"DataSetProviderYETJB", "select * from GL_YETJB", To("GL_YETJB", {"tjbh"})},
        {"DataSetProviderJSGX", "select * from GL_JSGX", To("GL_JSGX", {"yhzh", "jsfs"})},
        {"DataSetProviderFZYE", "select * from GL_FZYE",
         To("GL_FZYE", {"kjnd", "kmdm", "yeblx", "fzdm1", "fzdm2", "wbdm", "gsdm"})},
        {"DataSetProviderKMZXX", "select * from GL_KMZXX", To("GL_KMZXX", {"kmzdm"})},
        {"DataSetProviderKMZNR", "select * from GL_KMZNR",
         To("GL_KMZNR", {"kmzdm", "kmdm", "fzdm"})},
        {"DataSetProviderDLZGSNR", "select * from GL_DLZGSNR",
         To("GL_DLZGSNR", {"gsdm", "ColName"})},
        {"DataSetProviderDLZGSML", "select * from GL_DLZGSML", To("GL_DLZGSML", {"gsdm"})},
        {"DataSetProviderFFKMGX", "select * from GL_FFKMGX",
         To("GL_FFKMGX", {"kmdm", "jdfx", "ffdykmdm"})},
        {"DataSetProviderGS", "select * from PubGSZL", Built},
    };
    // Of these only three take command text.
    auto commandText = [](const std::string& name) {
        // Both loops below ask this, the second for DataSetProviderZB1 and the first for the other
        // two, so a further provider with command text needs its name here as well as in its list.
        // The std::string parameter makes == compare characters; two plain const char pointers
        // would compare addresses.
        return name == "DataSetProviderYHRJZ" || name == "DataSetProviderZB1" ||
               name == "DataSetProviderDLZGSML";
    };
    for (const Table& table : tables) {
        // The design text goes to the query, so these providers have a select from the start,
        // before a client sets another.
        auto& provider = AddProvider<TSetSqlProvider>(table.name, AddQuery(table.design));
        // The test is required, since dereferencing an empty optional is undefined.
        // DataSetProviderKMXX and DataSetProviderGS hold Built and pass over the call.
        if (table.target) provider.SetUpdateTarget(*table.target);
        // Called with false as well as true, so the outcome doesn't hang on the default of the
        // class.
        provider.SetAllowCommandText(commandText(table.name));
    }
    // These start with an empty query and no update target: the select has to be set before there
    // is anything to read.
    for (const char* name :
         {"DataSetProviderDBGridKMXX", "DataSetProviderZB1", "DataSetProviderZB2",
          "DataSetProviderZB3", "DataSetProviderKMZKM", "DataSetProviderFFKM1",
          "DataSetProviderFFKM2", "DataSetProviderUSER", "DataSetProviderPubB"})
        AddProvider<TSetSqlProvider>(name, AddQuery()).SetAllowCommandText(commandText(name));

    // Set-SQL providers whose design text takes parameters.
    std::vector<TFixedSqlProvider*> designed;
    // The reference is kept so the provider can be given a target here and be put on the list that
    // gets set-SQL requests below.
    auto& regions = AddProvider<TFixedSqlProvider>("DataSetProviderDQ", AddQuery(),
                                                   "select * from PubDqzl where gsdm = @gsdm",
                                                   Texts({"@gsdm"}), "PubDqzl");
    // To returns an optional that always holds a value, so it can be dereferenced without a test.
    regions.SetUpdateTarget(*To("PubDqzl", {"dqdm", "gsdm"}));
    designed.push_back(&regions);
    // No target is set, so this one behaves like a Built row: updates are left to the provider,
    // which was told that its rows belong to PubKszl.
    designed.push_back(&AddProvider<TFixedSqlProvider>("DataSetProviderWLDW", AddQuery(),
                                                       "select * from PubKszl where gsdm = @gsdm",
                                                       Texts({"@gsdm"}), "PubKszl"));
    // The outer join keeps a unit whose zzsh has no match in zb_dzk, with dzkmc NULL. As the rows
    // mix columns of two tables, the target names PubKszl and its key outright.
    auto& units = AddProvider<TFixedSqlProvider>(
        "DataSetProviderWLDW4ZYS", AddQuery(),
        "select k.*, z.dzkmc from PubKszl k left outer join zb_dzk z on z.dzkdm = k.zzsh "
        "where k.gsdm = @gsdm",
        Texts({"@gsdm"}), "PubKszl");
    units.SetUpdateTarget(*To("PubKszl", {"dwdm", "gsdm"}));
    designed.push_back(&units);
    // T-SQL takes these exec arguments by position, so their order in the text has to follow the
    // procedure's declaration. The rows come from a procedure, hence the empty table name.
    designed.push_back(&AddProvider<TFixedSqlProvider>(
        "DataSetProviderDosk", AddQuery(), "exec glsp_kmzjs @gsdm, @qslx, @kjqj, @kjnd, @kmzdm",
        std::vector<TProviderParam>{{"@gsdm"}, Integer("@qslx"), {"@kjqj"}, {"@kjnd"}, {"@kmzdm"}},
        ""));
    // Applied to all four in one place. The pointers refer to providers the module has already
    // taken in, and the list itself is dropped on return.
    for (TFixedSqlProvider* provider : designed) provider->SetSetSqlRequests(true);
}

namespace {

// A fixed query: its text, parameters, the table its rows belong to and where updates go.
struct Fixed {
    const char* name;
    // Holds its own characters because some texts are assembled at run time; a pointer into the
    // string LabelledAccounts returns would dangle once the row was built.
    std::string text;
    std::vector<TProviderParam> params;
    // Empty when the rows belong to no single table, as with a procedure or the labelled account
    // lists.
    const char* table;
    // May be without a value in the voucher and code catalogues, but has to hold one in the
    // procedure catalogue.
    Target target;
};

}  // namespace

void TSqlServerPub::AddVoucherProviders() {
    // The range providers differ on purpose of use: DataSetProviderReadPZML refuses updates, while
    // the line and detail ranges accept them under the longer keys. The condition "1 = 0" in
    // DataSetProviderPZFLMX is never true, so it answers the columns of GL_pzflmx with no rows,
    // and details can be added without fetching the existing ones.
    const std::vector<Fixed> fixed{
        {"DataSetProviderPZML", VoucherRowsText("GL_PZML"), VoucherKeyParams(), "GL_PZML",
         To("GL_PZML", VoucherKey)},
        {"DataSetProviderPZNR", VoucherRowsText("GL_PZNR"), VoucherKeyParams(), "GL_PZNR", Built},
        {"DataSetProviderFLMX", VoucherRowsText("GL_PZFLMX"), VoucherKeyParams(), "GL_PZFLMX",
         Built},
        {"DataSetProviderReadPZML", VoucherRangeText("gl_pzml"), VoucherRangeParams(), "gl_pzml",
         ReadOnly},
        {"DataSetProviderReadPZNR", VoucherRangeText("gl_pznr"), VoucherRangeParams(), "gl_pznr",
         To("gl_pznr", VoucherLineKey)},
        {"DataSetProviderReadPZFLMX", VoucherRangeText("gl_pzflmx"), VoucherRangeParams(),
         "gl_pzflmx", To("gl_pzflmx", VoucherDetailKey)},
        {"DataSetProviderPZ",
         "select * from GL_Pznr",
         {},
         "GL_Pznr",
         To("GL_Pznr", VoucherLineKey)},
        {"DataSetProviderPZFLMX",
         "select * from GL_pzflmx where 1 = 0",
         {},
         "GL_pzflmx",
         To("GL_pzflmx", VoucherDetailKey)},
        {"DataSetProviderPZFW", VoucherSpanText(), VoucherSpanParams(), "GL_Pzml", ReadOnly},
        {"DataSetProviderPZHZ",
         // The set's summary procedure takes no company year: @gsdmnd is accepted, not passed.
         "exec glsp_pzhz @mode, @gsdm, @kjqj, @pzly, @pzhFrom, @pzhTo, @pzrqFrom, @pzrqTo, @zt, "
         "@LenFrom, @LenTo",
         {{"@mode"},
          {"@gsdm"},
          {"@kjqj"},
          {"@pzly"},
          {"@pzhFrom"},
          {"@pzhTo"},
          {"@pzrqFrom"},
          {"@pzrqTo"},
          Integer("@zt"),
          Integer("@LenFrom"),
          Integer("@LenTo"),
          {"@gsdmnd"}},
         "",
         ReadOnly},
        {"DataSetProviderPZHZTemp",
         "select * from gl_pzhztemp",
         {},
         "gl_pzhztemp",
         To("gl_pzhztemp", VoucherKey)},
        {"DataSetProviderPZZY", "select * from GL_pzzy", {}, "GL_pzzy", To("GL_pzzy", {"zydm"})},
        {"DataSetProviderPZLX", "select * from GL_PZLX where gsdm = @gsdm", Texts({"@gsdm"}),
         "GL_PZLX", To("GL_PZLX", {"pzlxdm", "gsdm"})},
    };
    for (const Fixed& f : fixed) {
        auto& provider =
            AddProvider<TFixedSqlProvider>(f.name, AddQuery(), f.text, f.params, f.table);
        // A Built row, here DataSetProviderPZNR and DataSetProviderFLMX, leaves the provider
        // without a named target.
        if (f.target) provider.SetUpdateTarget(*f.target);
    }
    // Added apart from the catalogue because it is another class and takes no text, parameters or
    // table here.
    AddProvider<TVoucherBoxProvider>("DataSetProviderPZNotePad", AddQuery());
}

void TSqlServerPub::AddProcedureProviders() {
    // Arguments are passed by position: swapping two names in a text would hand their values to
    // the wrong parameters, and with two text parameters such as @szkjqj and @sztempkjqj nothing
    // need fail. Every row is ReadOnly with an empty table name, since what comes back is a
    // procedure's result.
    const std::vector<Fixed> procedures{
        {"DataSetProviderQMJZ",
         "exec GLSP_QMJZ @gsdm, @ikjqj, @kjnd",
         {{"@gsdm"}, Integer("@ikjqj"), {"@kjnd"}},
         "",
         ReadOnly},
        {"DataSetProviderQMFJZ", "exec GLSP_QMFJZ @gsdm, @szkjqj, @sztempkjqj",
         Texts({"@gsdm", "@szkjqj", "@sztempkjqj"}), "", ReadOnly},
        {"DataSetProviderQMDZ",
         "exec GLSP_QMDZ @gsdm, @wbdm, @kjqj, @bmygkz, @xmygkz, @grwlygkz, @dwwlygkz, @xjygkz, "
         "@fx1ygkz, @fx2ygkz, @fx3ygkz, @fx4ygkz",
         Texts({"@gsdm", "@wbdm", "@kjqj", "@bmygkz", "@xmygkz", "@grwlygkz", "@dwwlygkz",
                "@xjygkz", "@fx1ygkz", "@fx2ygkz", "@fx3ygkz", "@fx4ygkz"}),
         "", ReadOnly},
        {"DataSetProviderYSGYMX",
         "exec GLSP_KMZXFX @gsdm, @jdfx, @qslx, @kjnd, @qsy, @jsy, @ysblx, @kmdm, @fzdm",
         {{"@gsdm"},
          {"@jdfx"},
          {"@qslx"},
          {"@kjnd"},
          Integer("@qsy"),
          Integer("@jsy"),
          {"@ysblx"},
          {"@kmdm"},
          {"@fzdm"}},
         "",
         ReadOnly},
        {"DataSetProviderXJLLTJ",
         "exec GLSP_XJLLTJ @gsdm, @kjqj_min, @kjqj_max, @date_min, @date_max, @state",
         {{"@gsdm"}, {"@kjqj_min"}, {"@kjqj_max"}, {"@date_min"}, {"@date_max"}, Integer("@state")},
         "",
         ReadOnly},
        {"DataSetProviderKMYSKZ", "exec glsp_kmys @kjqj, @kmdm, @jdbz",
         Texts({"@kjqj", "@kmdm", "@jdbz"}), "", ReadOnly},
        {"DataSetProviderFZYSKZ", "exec glsp_fzys @kjqj, @kmdm, @fzlx, @fzdm, @jdbz",
         Texts({"@kjqj", "@kmdm", "@fzlx", "@fzdm", "@jdbz"}), "", ReadOnly},
    };
    // Dereferences the target without the test the other loops make. That holds as long as each
    // row says ReadOnly, which is a present but empty target; a Built row here would be undefined
    // behaviour.
    for (const Fixed& f : procedures)
        AddProvider<TFixedSqlProvider>(f.name, AddQuery(), f.text, f.params, f.table)
            .SetUpdateTarget(*f.target);
}

void TSqlServerPub::AddCodeProviders() {
    // Shared by the three rights queries, which all select on UserID = @iuserid.
    const std::vector<TProviderParam> user{Integer("@iuserid")};
    // In the two budget joins the company test sits in the on clause: a budget row without a
    // matching account stays, with kmmc NULL, whereas in the where clause it would drop out.
    // DataSetProviderZDJZ compares strictly, so @iXH = 5 answers rows from xh 6 upwards, and
    // passing the last xh seen moves on. DataSetProviderXMKMSave selects just the two columns that
    // also form its key. The two labelled lists pass true and false for contains, which decides
    // how "WS" is marked.
    const std::vector<Fixed> codes{
        {"DataSetProviderCompany", "select * from PubGszl", {}, "PubGszl", Built},
        {"DataSetProviderGST", "select gsdm, gsmc from PubGSZL", {}, "PubGSZL", ReadOnly},
        {"DataSetProviderZDFL",
         "select * from GL_ZDFL order by flh, flxh",
         {},
         "GL_ZDFL",
         To("GL_ZDFL", {"flh", "flxh"})},
        {"DataSetProviderSZDFL", "select * from gl_zdfl where flh = @flh", Texts({"@flh"}),
         "gl_zdfl", To("gl_zdfl", {"flh", "flxh"})},
        {"DataSetProviderZDJZ",
         "select * from GL_zdfl where yq = '1' and xh > @iXH",
         {Integer("@iXH")},
         "GL_zdfl",
         To("GL_zdfl", {"flh", "flxh"})},
        {"DataSetProviderCZRZ",
         "select * from gl_czrz",
         {},
         "gl_czrz",
         To("gl_czrz", {"station", "No"})},
        {"DataSetProviderBizh", CurrencyYearText, CurrencyYearParams(), "PubBIZH",
         To("PubBIZH", {"wbdm", "kmnd", "gsdm"})},
        {"DataSetProviderHLB", ExchangeRatesText, ExchangeRatesParams(), "PubHLB",
         To("PubHLB", {"wbdm", "hlrq", "gsdm"})},
        {"DataSetProviderJZ",
         "select * from Pubkjqj where kjnd = @szKJND and kjqjxh = @iKJQJXH",
         {{"@szKJND"}, Integer("@iKJQJXH")},
         "Pubkjqj",
         To("Pubkjqj", {"kjnd", "kjqjxh"})},
        {"DataSetProviderKJQJ", "select * from Pubkjqj where kjnd = @szKJND", Texts({"@szKJND"}),
         "Pubkjqj", To("Pubkjqj", {"kjnd", "kjqjxh"})},
        {"DataSetProviderFZXZL", "select * from GL_fzxzl where lbdm = @lbdm and gsdm = @gsdm",
         Texts({"@lbdm", "@gsdm"}), "GL_fzxzl", To("GL_fzxzl", {"lbdm", "fzdm", "gsdm"})},
        {"DataSetProviderFZXLB", "select * from GL_fzxlb where gsdm = @gsdm", Texts({"@gsdm"}),
         "GL_fzxlb", To("GL_fzxlb", {"lbdm", "gsdm"})},
        {"DataSetProviderXMZL", "select * from gl_xmzl where gsdm = @gsdm", Texts({"@gsdm"}),
         "gl_xmzl", To("gl_xmzl", {"xmdm", "gsdm"})},
        {"DataSetProviderFZSM", "select * from GL_fzsmx where gsdm = @gsdm", Texts({"@gsdm"}),
         "GL_fzsmx", To("GL_fzsmx", {"fzxdm", "gsdm"})},
        {"DataSetProviderZJLX", "select * from GL_xjllxm where gsdm = @gsdm", Texts({"@gsdm"}),
         "GL_xjllxm", To("GL_xjllxm", {"xjdm", "gsdm"})},
        {"DataSetProviderXMKM", "select * from gl_xmkm where xmdm = @xmdm", Texts({"@xmdm"}),
         "gl_xmkm", Built},
        {"DataSetProviderXMKMSave", "select xmdm, kmdm from GL_Xmkm where xmdm = @xmdm",
         Texts({"@xmdm"}), "GL_Xmkm", To("GL_Xmkm", {"xmdm", "kmdm"})},
        {"DataSetProviderKMXM", "select * from gl_xmkm where kmdm = @kmdm", Texts({"@kmdm"}),
         "gl_xmkm", Built},
        {"DataSetProviderXMKMSS",
         LabelledAccounts("x.xmdm, z.xmmc", "GL_xmkm x, GL_XMZL z",
                          "z.xmdm = x.xmdm and z.gsdm = @gsdm and k.kmdm = x.kmdm and "
                          "k.gsdm = @gsdm",
                          true),
         Texts({"@gsdm"}), "", ReadOnly},
        {"DataSetProviderWLKM", "select * from gl_wlkm where wldm = @wldm and wllx = @wllx",
         Texts({"@wldm", "@wllx"}), "gl_wlkm", To("gl_wlkm", {"wllx", "wldm", "kmdm"})},
        {"DataSetProviderWLKMSS",
         LabelledAccounts("w.wllx, w.wldm", "GL_wlkm w", "k.kmdm = w.kmdm and k.gsdm = @gsdm",
                          false),
         Texts({"@gsdm"}), "", ReadOnly},
        {"DataSetProviderKMYS", "select * from gl_kmys where kjnd = @kjnd", Texts({"@kjnd"}),
         "gl_kmys", To("gl_kmys", {"kjnd", "kmdm", "jdfx"})},
        {"DataSetProviderKMYSSave",
         "select y.*, k.kmmc from gl_kmys y left outer join gl_kmxx k on k.kmdm = y.kmdm and "
         "k.gsdm = @gsdm where y.kjnd = @kjnd",
         Texts({"@kjnd", "@gsdm"}), "gl_kmys", To("gl_kmys", {"kjnd", "kmdm", "jdfx"})},
        {"DataSetProviderFZYS", "select * from GL_fzys where kjnd = @kjnd", Texts({"@kjnd"}),
         "GL_fzys", To("GL_fzys", {"kjnd", "ysblx", "fzdm", "kmdm", "jdfx"})},
        {"DataSetProviderFZYSSave",
         "select y.*, k.kmmc from gl_fzys y left outer join gl_kmxx k on k.kmdm = y.kmdm and "
         "k.gsdm = @gsdm where y.kjnd = @kjnd",
         Texts({"@gsdm", "@kjnd"}), "gl_fzys",
         To("gl_fzys", {"kjnd", "ysblx", "fzdm", "kmdm", "jdfx"})},
        {"DataSetProviderHSDW", "select * from Pubhsdw where dwdm = @dwdm", Texts({"@dwdm"}),
         "Pubhsdw", To("Pubhsdw", {"dwdm"})},
        {"DataSetProviderZTCS", "select * from gl_ztcs", {}, "gl_ztcs", To("gl_ztcs", {"ztbh"})},
        {"DataSetProviderPubAppend",
         "select * from gl_kmxx",
         {},
         "GL_KMXX",
         To("GL_KMXX", {"kmdm", "gsdm"})},
        {"DataSetProviderCZY", "select * from gl_czy", {}, "gl_czy", To("gl_czy", {"ID"})},
        {"DataSetProviderGN", "select * from gl_gn", {}, "gl_gn", To("gl_gn", {"GnID"})},
        {"DataSetProviderGNQX", "select * from gl_gnqx where UserID = @iuserid", user, "gl_gnqx",
         To("gl_gnqx", {"UserID", "GnID"})},
        {"DataSetProviderQXKZ", "select * from gl_qxkz where UserID = @iuserid", user, "gl_qxkz",
         To("gl_qxkz", {"UserID", "Kzlx", "Kzdm"})},
        {"DataSetProviderSHQX", "select * from GL_pzqx where UserID = @iuserid", user, "GL_pzqx",
         To("GL_pzqx", {"UserID", "Qxlx", "PZSR"})},
    };
    for (const Fixed& f : codes) {
        // The row's table says where the rows come from; the target set below may override where
        // updates go.
        auto& provider =
            AddProvider<TFixedSqlProvider>(f.name, AddQuery(), f.text, f.params, f.table);
        // Skipped for Built rows such as DataSetProviderXMKM and DataSetProviderKMXM, which leave
        // updates to the provider.
        if (f.target) provider.SetUpdateTarget(*f.target);
    }
}

}  // namespace acctserver
