/*
 * Sets up the remote module for budget analysis: its constructor registers the callable methods
 * and the data providers, and nothing else runs until a client calls. The formula methods share
 * data_, which reads through the module's database, and each analysis call builds its own
 * TBGAnalysis on it.
 */
#include "acctserver/bgmidserver.h"

#include "acctserver/bganalysis.h"
#include "acctserver/reportlink.h"
#include "platform/base/strutils.h"

namespace acctserver {

namespace {

// An argument that was not passed reads as empty text, so a short argument list raises nothing
// here.
std::string Text(const std::vector<data::Variant>& args, std::size_t index) {
    return index < args.size() ? args[index].AsString() : std::string();
}

}  // namespace

// The base class is built before data_, which is why Database() can already be handed to it.
TBGMIDServer::TBGMIDServer()
    : TAcctServerModule(DatabaseAlias), data_(Database(), OutsideReportLink()) {
    RegisterLoginMethods();
    // The handlers capture this to reach data_, so they must not outlive the module.
    RegisterMethod("fFxFormulaCheck", [this](std::vector<data::Variant>& args) {
        const int kind = args.size() > 1 ? args[1].AsInteger() : 0;
        return data::Variant(common::formula::CheckAnalysisFormula(
            Text(args, 0), kind, Text(args, 2), Text(args, 3), data_, data_.ReportLink()));
    });
    RegisterMethod("CWFX", [this](std::vector<data::Variant>& args) {
        // A new object for each call keeps the rows and lines of one request out of the next.
        TBGAnalysis analysis(data_);
        return data::Variant(analysis.ComputeFinancialAnalysis(Text(args, 0)));
    });
    RegisterMethod("ZdyYSFX", [this](std::vector<data::Variant>& args) {
        TBGAnalysis analysis(data_);
        return data::Variant(analysis.ComputeFactorAnalysis(Text(args, 0), Text(args, 1)));
    });
    RegisterMethod("YrZdyData", [this](std::vector<data::Variant>& args) {
        TBGAnalysis analysis(data_);
        return data::Variant(analysis.ComputeUserAnalysisData(Text(args, 0), Text(args, 1)));
    });

    // The only provider here that is switched to accept command text.
    AddProvider<TSelectProvider>("DataSetProviderPubStatic", AddQuery()).SetAllowCommandText(true);
    AddProvider<TUncommittedStatementProvider>("DataSetProviderPubDynamic", AddQuery());
    AddProvider<TSelectProvider>("DataSetProviderSearchFume", AddQuery());
    AddProvider<TSelectProvider>("DataSetProviderSearchGart", AddQuery());
    AddProvider<TSelectProvider>("DataSetProviderSearchDrim", AddQuery());
    AddProvider<TUncommittedStatementProvider>("DataSetProviderSaveFume", AddQuery());
    AddProvider<TUncommittedStatementProvider>("DataSetProviderSaveGart", AddQuery());
    AddProvider<TUncommittedStatementProvider>("DataSetProviderSaveDrim", AddQuery());
    AddProvider<TTreeSelectProvider>("ProviderTreeSelect", AddQuery());
}

}  // namespace acctserver
