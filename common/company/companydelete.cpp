/*
 * Removes a company and those below it with plain SQL sent over the given connection, and tells
 * whether such a group is still in use. Both work on a code prefix. DeleteCompanyRows does not ask
 * CompanyCodeNotInUse itself, so a caller that must spare companies in use has to ask first.
 */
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

std::string CompanyDeleteStatement(const char* table, const std::string& code) {
    // Code "01" gives like '01%', which takes "01", "0102" and "010203". An empty code would give
    // '%' and match every company, so the caller must pass a real one.
    return "delete " + std::string(table) + " where GSDM like " + base::QuotedStr(code + "%");
}

bool DeleteCompanyRows(data::TCustomRemoteServer* connection, const std::string& code,
                       std::string& failure) {
    failure.clear();
    data::TClientDataSet statement;
    BindToProvider(statement, connection, "ProviderDynamicPUB");
    // The reply is dropped: a statement counts as failed only when DataRequest throws.
    auto run = [&](const std::string& sql) { statement.DataRequest(data::Variant(sql)); };
    try {
        run("begin transaction");
    } catch (const std::exception& e) {
        failure = e.what();
        return false;
    }
    for (const char* table : CompanyTables) {
        try {
            run(CompanyDeleteStatement(table, code));
        } catch (const std::exception& e) {
            failure = std::string(table) + ": " + e.what();
            try {
                // An error may have ended the transaction already.
                run("if @@trancount > 0 rollback transaction");
            } catch (const std::exception&) {
            }
            return false;
        }
    }
    try {
        run("commit transaction");
    } catch (const std::exception& e) {
        failure = e.what();
        return false;
    }
    return true;
}

bool CompanyCodeNotInUse(data::TCustomRemoteServer* connection, const std::string& code) {
    data::TClientDataSet answer;
    Answer(answer, connection,
           "select count(*) as n from PUBGSZL where gsdm like " + base::QuotedStr(code + "%") +
               " and syzt >= '1'");
    // States "0" and "0" count no row and give true; a single "2" among them gives false.
    return answer.Fields()[0]->AsInteger() == 0;
}

}  // namespace common
