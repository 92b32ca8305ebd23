#pragma once

#include <functional>
#include <string>

#include "paydesk/session/paysession.h"
#include "platform/data/clientdataset.h"

namespace paydesk {

// Runs a select and hands back the open set: the session's own sets by default, the login's
// connection while a login loads a new session.
using TSelect = std::function<data::TClientDataSet&(const std::string& sql)>;
// A select on the session's ClientDataSetStaticPub.
TSelect StaticPubSelect();

// The function-rights catalogue: GL_GN.gnscript of each flag of gvGNQX by its index; empty
// for the last index, which has no name.
const std::string& FunctionRightName(int index);
// The index of a name, matched exactly; -1 for a name not in the catalogue.
int FunctionRightIndex(const std::string& gnscript);

// Reads the operator's row (name, group, data-rights mode letters) and his function rights
// into the session: every flag off first, then each function GL_GNQX grants him on. A missing
// operator row leaves his name, group and letters as they were. The operator administration
// calls the first form when it closes, so changed rights of the current operator apply at once.
void ApplyOperatorRights(int operatorID);
void ApplyOperatorRights(TPaySession& session, int operatorID, const TSelect& select);

// "H" when the kind is one of the mode letters (the operator's rows of that kind in GL_QXKZ
// are what he may see), "N" otherwise (they are what he may not see).
std::string RightsModeLetter(const std::string& modeLetters, const std::string& kind);
// The data-rights condition of one kind on a column, to be joined with " and ": the column in
// (or, in "N" mode, not in) the codes of the operator's GL_QXKZ rows of that kind. Kinds: "0"
// departments (bmdm), "L" employee types (lxdm), "2" employees (zydm), "M" wage items (gzdm).
// The server holds the first three on the wage rows and employee lists whatever a statement
// says (acctserver/operatorrights.h); the filter names them for the other tables too.
std::string BuildRightsFilter(const std::string& kind, const std::string& column);

// Whether a wage item's name is used by a formula of the category (in brackets), an
// allocation expression (as it stands) or a department's item choice. Errors reach the caller.
bool IsWageItemReferenced(const std::string& name);

}  // namespace paydesk
