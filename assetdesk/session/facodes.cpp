/*
 * Answers questions about the levels of hierarchical codes by picking the rule for a kind letter
 * from the session and handing it to the common code-rule functions. CodeNotInUse asks the
 * database instead, through the shared select data set. The two families of functions use
 * different kind letters, so a kind from one cannot be passed to the other unchecked.
 */
#include "assetdesk/session/facodes.h"

#include "assetdesk/session/dmclientpub.h"
#include "assetdesk/session/session.h"
#include "common/session/coderules.h"
#include "common/session/datamodulepubvexo.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogmessage.h"

namespace assetdesk {

// Kinds 'Z' and 'Y' have a fixed rule; the others follow the loaded parameters, so the session
// must be filled first. An unknown kind yields an empty rule, which the functions below pass on as
// it is.
std::string FACodeRule(char kind) {
    const TAssetSession& s = Session();
    switch (kind) {
        case 'S':
            return s.FszCategoryCodeRule;
        case 'Z':
        case 'Y':
            return "1-3";
        case 'B':
            return s.GszDeptCodeRule;
        case 'G':
            return s.GszCompanyCodeRule;
        default:
            return {};
    }
}

int FACodeLevelLength(char kind, int level) {
    return common::CodeRuleLevelLength(FACodeRule(kind), level);
}

int FACodeLevelOfCode(char kind, const std::string& code) {
    return common::CodeRuleLevelOfCode(FACodeRule(kind), code);
}

int FACodeLevelCount(char kind) {
    return common::CodeRuleLevelCount(FACodeRule(kind));
}

std::string FAParentCode(char kind, const std::string& code) {
    return common::CodeRuleParent(FACodeRule(kind), code);
}

// Departments are '0' here but 'B' in FACodeRule; only 'G' means the same in both. An unknown kind
// gives length 0.
int PubCodeLevelLength(char kind, int level) {
    const TAssetSession& s = Session();
    switch (kind) {
        case 'G':
            return common::CodeRuleLevelLength(s.GszCompanyCodeRule, level);
        case '0':
            return common::CodeRuleLevelLength(s.GszDeptCodeRule, level);
        case '1':
            return common::CodeRuleLevelLength(s.GszProjectCodeRule, level);
        default:
            return 0;
    }
}

bool CodeNotInUse(const std::string& code, char kind) {
    // The pattern takes in the code and all codes that begin with it: "01" also matches "0102", so
    // a used code further down makes its parent count as used.
    const std::string prefix = base::QuotedStr(code + "%");
    std::string sql;
    switch (kind) {
        case 'G':
            sql = "select max(syzt) syzt from PUBGSZL where (gsdm like " + prefix + ")";
            break;
        case '0':
            sql = "select max(syzt) syzt from PUBBMXX where (bmdm like " + prefix + ")";
            break;
        case '1':
            sql = "select max(syzt) syzt from GL_XMZL where (xmdm like " + prefix + ")";
            break;
        default:
            return false;
    }
    // Departments and projects are looked up within the current company; for 'G' the company code
    // is itself what is being tested.
    if (kind != 'G') sql += " and (gsdm=" + base::QuotedStr(Session().GszCompanyCode) + ")";
    try {
        data::TClientDataSet& row = TDMClientPUB::Instance().Query(sql);
        const std::string state = row.IsEmpty() ? std::string() : common::FieldText(row, "syzt");
        row.Close();
        // A text comparison: an empty state or "0" sorts before "1" and means not in use. As the
        // query takes the maximum, a single "1" among the matches gives false.
        return state < "1";
    } catch (const base::Exception&) {
        // The exception may have skipped the close above. Returning false makes a failed check
        // count as in use.
        TDMClientPUB::Instance().ClientDataSetPub.Close();
        vcl::MessageDlg("打开数据表出错，请退出重试。", vcl::mtError, {vcl::mbOK}, 0);
        return false;
    }
}

}  // namespace assetdesk
