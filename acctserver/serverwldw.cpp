#include "acctserver/serverwldw.h"

namespace acctserver {

TServerWldw::TServerWldw() : TAcctServerModule(DatabaseAlias) {
    SetEmptyLoginDatabase("TavoSys");
    // The instances share their session, one batch at a time: those of one operator in one
    // set, since each operator's statements run as his own database user.
    Database().SetShared(true);
    RegisterLoginMethods();
    struct Designed {
        const char* name;
        const char* design;
    };
    for (const Designed& d : std::vector<Designed>{
             {"DataSetProviderZW", ""},
             {"DataSetProviderwlkm", "Select * from Gl_wlkm"},
             {"DataSetProviderdqfl", ""},
             {"DataSetProviderKmSel", ""},
             {"DataSetProviderztxz", AccountSetRegistryText},
             {"DataSetProviderqx", ""},
             {"DataSetProviderwldw", "select * from PubKszl"},
         })
        AddProvider<TSelectProvider>(d.name, AddQuery(d.design)).SetAllowCommandText(true);
}

}  // namespace acctserver
