/*
 * Sets up a data module in its constructor: the login and data-info methods first, then the
 * providers, each on a query of its own from AddQuery. A local table drives most of the
 * registration, so a further provider of these two kinds needs only a new entry.
 */
#include "acctserver/zbserver.h"

namespace acctserver {

TZBServer::TZBServer() : TAcctServerModule(DatabaseAlias) {
    RegisterLoginMethods();
    RegisterGetDataInfo();
    struct Entry {
        const char* name;
        bool writes;
        bool commandText;
    };
    for (const Entry& e : std::vector<Entry>{
             {"DataSetProviderPubStatic", false, true},
             {"DataSetProviderPubDynamic", true, true},
             {"DataSetProviderSearchFume", false, true},
             {"DataSetProviderSearchPemb", false, true},
             {"DataSetProviderSearchVorn", false, true},
             {"DataSetProviderSearchGart", false, true},
             {"DataSetProviderSaveFume", true, true},
             {"DataSetProviderSavePemb", true, true},
             {"DataSetProviderSaveVorn", true, true},
             {"DataSetProviderSaveGart", true, true},
             {"DataSetProviderSearchTisk", false, false},
             {"DataSetProviderFZX", false, false},
             {"DataSetProviderSaveTisk", true, false},
         }) {
        // The writes flag chooses the provider class; commandText separately decides whether a
        // client may send its own statement text.
        if (e.writes)
            AddProvider<TUncommittedStatementProvider>(e.name, AddQuery())
                .SetAllowCommandText(e.commandText);
        else
            AddProvider<TSelectProvider>(e.name, AddQuery()).SetAllowCommandText(e.commandText);
    }
    // Stands outside the table because its class is a third one.
    AddProvider<TTreeSelectProvider>("ProviderTreeSelect", AddQuery());
}

}  // namespace acctserver
