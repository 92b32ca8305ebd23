/*
 * Wires up a module with two kinds of service: remote methods that add or change a wage item, and
 * providers over the module's queries. The wage item methods unpack their arguments by position,
 * require a right, and then work through OnServerConnection on a database connection of their own.
 * The providers are either pass-through, taking their text from the client, or start with a text
 * fixed here, some with update statements fixed as well.
 */
#include "acctserver/rmgzserver5.h"

#include "acctserver/fixedsqlprovider.h"
#include "acctserver/operatorrights.h"
#include "acctserver/voucherqueries.h"
#include "acctserver/wageitemcolumns.h"

namespace acctserver {

namespace {

// The staff master: the key columns zydm and gsdm are written by an insert only.
const TUpdateObject StaffUpdate{
    "pubzyxx",
    {"gsdm", "zydm", "zyxm", "zylb", "zjm", "xb", "bmdm", "zw", "whcd", "dzrq", "zyzp"},
    {"zyxm", "zylb", "zjm", "xb", "bmdm", "zw", "whcd", "dzrq", "zyzp"},
    {"zydm", "gsdm"}};

// A position past the end of the list reads as an empty string, so a short argument list does not
// read out of bounds; the callee has to cope with the empty value.
std::string Text(const std::vector<data::Variant>& args, std::size_t index) {
    return index < args.size() ? args[index].AsString() : std::string();
}

// As Text, with 0 for an argument that was not sent.
int Integer(const std::vector<data::Variant>& args, std::size_t index) {
    return index < args.size() ? args[index].AsInteger() : 0;
}

}  // namespace

// Runs a change on a second connection to the same alias, opened for this call and apart from the
// one the module's queries use. The change comes first, so that the views are brought in step with
// the columns as it left them. That step runs whatever result the change returns; only an
// exception from the change skips it.
TWageColumnResult TRMGZServer5::OnServerConnection(
    const std::function<TWageColumnResult(TServerDatabase&)>& change) {
    TServerDatabase server(Database().Alias());
    OpenServerConnection(server);
    const TWageColumnResult result = change(server);
    KeepUsersViewsInStep(server);
    return result;
}

TRMGZServer5::TRMGZServer5() : TAcctServerModule(DatabaseAlias) {
    RegisterLoginMethods();
    RegisterGetServerName();
    RegisterImportMethod(PayrollImportRight);
    // A wage item with its column: company, category, category name, number, name, column,
    // type, width, decimals, inherited mark; the answer is a TWageColumnResult. The item window
    // adds items, and the data import the items of its files.
    RegisterMethod("AddWageItem", [this](std::vector<data::Variant>& args) {
        // Kept in a variable because the type must be exactly one character: "C" gives 'C', while
        // an empty text or "CH" gives '?', which leaves the decision to AddWageItem.
        const std::string type = Text(args, 6);
        const TWageItemRow item{Text(args, 0), Text(args, 1),    Text(args, 2),
                                Integer(args, 3), Text(args, 4), Text(args, 5),
                                type.size() == 1 ? type[0] : '?', Integer(args, 7),
                                Integer(args, 8), Text(args, 9)};
        // Stands ahead of OnServerConnection, so that the right is settled before a connection is
        // opened or a column touched. Nothing is read back from the call, so a refusal can only
        // stop the method by an exception.
        RequireFunctionRight({WageItemsRight, PayrollImportRight});
        // The inner lambda may capture by reference, since OnServerConnection calls it before
        // returning. The enumeration travels to the client as its integer value, so renumbering
        // TWageColumnResult changes what clients receive.
        return data::Variant(static_cast<int>(OnServerConnection(
            [&](TServerDatabase& server) { return AddWageItem(server, item); })));
    });
    // A wage item's name, inherited mark and size: company, category, number, name, inherited
    // mark, width, decimals, and whether its column takes the new size.
    RegisterMethod("ChangeWageItem", [this](std::vector<data::Variant>& args) {
        // Filled field by field because the positions differ from AddWageItem: the number is
        // argument 2 here and 3 there. Fields not assigned keep the values TWageItemRow starts
        // with.
        TWageItemRow item;
        item.Company = Text(args, 0);
        item.Category = Text(args, 1);
        item.Number = Integer(args, 2);
        item.Name = Text(args, 3);
        item.Inherited = Text(args, 4);
        item.Width = Integer(args, 5);
        item.Decimals = Integer(args, 6);
        // The flag is the eighth argument. A call with only seven counts as false, so the column
        // is not asked to take the new size.
        const bool resize = args.size() > 7 && args[7].AsBoolean();
        RequireFunctionRight({WageItemsRight});
        return data::Variant(static_cast<int>(OnServerConnection(
            [&](TServerDatabase& server) { return ChangeWageItem(server, item, resize); })));
    });

    // Each "Static" and each "Dynamic" provider has a query of its own.
    AddProvider<TSelectProvider>("ProviderStaticGart", AddQuery()).SetAllowCommandText(true);
    // Separate from the "Static" query because running a statement closes its query first; on a
    // shared one, that would drop the rows a client is still fetching.
    AddProvider<TStatementProvider>("ProviderDynamicGart", AddQuery()).SetAllowCommandText(true);
    AddProvider<TSelectProvider>("ProviderStaticFume", AddQuery()).SetAllowCommandText(true);
    AddProvider<TStatementProvider>("ProviderDynamicFume", AddQuery()).SetAllowCommandText(true);
    AddProvider<TSelectProvider>("ProviderStaticBrel", AddQuery()).SetAllowCommandText(true);
    AddProvider<TStatementProvider>("ProviderDynamicBrel", AddQuery()).SetAllowCommandText(true);
    AddProvider<TSelectProvider>("ProviderStaticDosk", AddQuery()).SetAllowCommandText(true);
    AddProvider<TStatementProvider>("ProviderDynamicDosk", AddQuery()).SetAllowCommandText(true);
    // Two providers work on this one query. They share its text and its open result, so a request
    // through either can replace what the other would hand out next. ProviderDynamicPUB below
    // stays apart with its own query.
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
    // Without this, a row would be found by the old values of all its columns. With it, zydm and
    // gsdm alone find the row, and a modify writes the nine other columns. The provider keeps only
    // the pointer, so the object has to outlive it, as a namespace constant does.
    staff.SetUpdateObject(&StaffUpdate);
    AddProvider<TTreeSelectProvider>("ProviderTreeSelect", AddQuery()).SetAllowCommandText(true);
    // The provider keeps the collected lines between requests, so a batch must be sent through the
    // same module instance from its first line to its run.
    AddProvider<TVoucherBatchProvider>("ProviderSavePZ", AddQuery(),
                                        TVoucherBatchProvider::bkTransaction)
        .SetAllowCommandText(true);
    // The plain provider class: rows come from the text given here or from a command text.
    AddProvider<TQueryProvider>("PQueryGS", AddQuery("select * from PubGszl"))
        .SetAllowCommandText(true);
    // Held by reference because two settings follow. The text and its key parameters are fixed
    // here, so the client supplies the key values.
    auto& header = AddProvider<TFixedSqlProvider>(
        "PQueryPZML", AddQuery(), VoucherRowsText("GL_PZML"), VoucherKeyParams(), "GL_PZML");
    header.SetAllowCommandText(true);
    // The address of the returned object is kept, so VoucherHeaderUpdate must return a reference
    // to something that outlives the module.
    header.SetUpdateObject(&VoucherHeaderUpdate());
    // No update object is set for this provider or the next, unlike the header above.
    AddProvider<TFixedSqlProvider>("PQueryPZNR", AddQuery(), VoucherRowsText("GL_PZNR"),
                                   VoucherKeyParams(), "GL_PZNR")
        .SetAllowCommandText(true);
    AddProvider<TFixedSqlProvider>("PQueryFLMX", AddQuery(), VoucherRowsText("GL_PZFLMX"),
                                   VoucherKeyParams(), "GL_PZFLMX")
        .SetAllowCommandText(true);
    // Has a query and an update object separate from those of PQueryPZML, so the two can be open
    // together and write different sets of columns.
    auto& box = AddProvider<TFixedSqlProvider>("PQueryPZNotePad", AddQuery(), VoucherBoxText(),
                                               VoucherBoxParams(), "GL_Pzml");
    box.SetAllowCommandText(true);
    box.SetUpdateObject(&VoucherBoxUpdate());
    AddProvider<TFixedSqlProvider>("DataSetProviderBIZH", AddQuery(), CurrencyYearText,
                                   CurrencyYearParams(), "pubbizh")
        .SetAllowCommandText(true);
}

}  // namespace acctserver
