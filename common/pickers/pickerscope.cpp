/*
 * Builds the picker scope from the shared data module and GLParams(), and opens a data set on a
 * select's answer, or on the provider's records when that answer is null.
 */
#include "common/pickers/pickerscope.h"

#include "common/session/datamodulepubvexo.h"
#include "common/session/glparams.h"

namespace common {

TPickerScope GLPickerScope() {
    TDataModuleDataPubVexo& pub = TDataModuleDataPubVexo::Instance();
    TPickerScope scope;
    scope.Pub = &pub.ClientDataSetPub;
    scope.TreeSelect = &pub.ClientDataSetTreeSelect;
    scope.CompanyCode = GLParams().CompanyCode;
    // The first four characters are the year: "200103" gives "2001".
    scope.Year = GLParams().CurrentPeriod.substr(0, 4);
    scope.DeptCodeRule = GLParams().DeptCodeRule;
    scope.ProjectCodeRule = GLParams().ProjectCodeRule;
    return scope;
}

void OpenSelect(data::TClientDataSet& dataSet, const std::string& sql) {
    dataSet.Close();
    data::Variant answer = dataSet.DataRequest(data::Variant(sql));
    if (answer.IsNull())
        dataSet.Open();
    else
        dataSet.SetData(answer);
}

}  // namespace common
