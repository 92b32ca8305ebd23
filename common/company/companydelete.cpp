#include "common/company/companydelete.h"

#include "common/session/datamodulepubvexo.h"
#include "platform/base/strutils.h"
#include "platform/data/clientdataset.h"

namespace common {

namespace {

data::TClientDataSet& Answer(data::TClientDataSet& dataSet, data::TCustomRemoteServer* connection,
                             const std::string& sql) {
    BindToProvider(dataSet, connection, "ProviderStaticPUB");
    dataSet.SetData(dataSet.DataRequest(data::Variant(sql)));
    return dataSet;
}

}  // namespace

std::string CompanyDeleteBatch(const std::string& code) {
    const std::string pattern = base::QuotedStr(code + "%");
    std::string batch = "declare @tab varchar(20)\nbegin transaction\n";
    for (const char* table : CompanyTables) {
        batch += "delete " + std::string(table) + " where GSDM like " + pattern + "\n";
        batch +=
            "if @@error <> 0 begin select @tab = '" + std::string(table) + "' goto failed end\n";
    }
    batch +=
        "commit transaction\nselect Res = 'OK', Tab = ''\nreturn\n"
        "failed:\nif @@trancount > 0 rollback transaction\nselect Res = 'ERR', Tab = @tab\n";
    return batch;
}

bool DeleteCompanyRows(data::TCustomRemoteServer* connection, const std::string& code,
                       std::string& failure) {
    failure.clear();
    data::TClientDataSet answer;
    try {
        Answer(answer, connection, CompanyDeleteBatch(code));
    } catch (const std::exception& e) {
        // An error that ends the batch leaves its transaction open on the server's session.
        failure = e.what();
        try {
            Answer(answer, connection,
                   "if @@trancount > 0 rollback transaction\nselect Res = 'ERR'");
        } catch (const std::exception&) {
        }
        return false;
    }
    if (answer.Eof()) {
        failure = "no answer";
        return false;
    }
    if (FieldText(answer, "Res") == "OK") return true;
    failure = FieldText(answer, "Tab");
    return false;
}

bool CompanyCodeNotInUse(data::TCustomRemoteServer* connection, const std::string& code) {
    data::TClientDataSet answer;
    Answer(answer, connection,
           "select count(*) as n from PUBGSZL where gsdm like " + base::QuotedStr(code + "%") +
               " and syzt >= '1'");
    return answer.Fields()[0]->AsInteger() == 0;
}

}  // namespace common
