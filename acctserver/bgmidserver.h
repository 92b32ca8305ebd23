#pragma once

#include "acctserver/bganalysisdata.h"
#include "acctserver/module.h"

namespace acctserver {

inline constexpr const char* BGMIDServerProgId = "Corvex.BGMIDServer";

// The remote data module of the budget and financial-analysis client: its login, the
// pass-through providers and the four methods of the analysis formulas: fFxFormulaCheck
// (formulas, object kind, current report items, current report name), CWFX (request),
// ZdyYSFX (conditions, formulas) and YrZdyData (conditions, formula), each answering a text.
// Its statement pass-through commits nothing by itself: the client ends its writes with a
// commit statement.
class TBGMIDServer : public TAcctServerModule {
public:
    TBGMIDServer();
    static constexpr const char* DatabaseAlias = "DBBG";

private:
    TBGAnalysisData data_;
};

}  // namespace acctserver
