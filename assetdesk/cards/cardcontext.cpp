/*
 * Builds the company condition, quoting the code for use in statements.
 */
#include "assetdesk/cards/cardcontext.h"

#include "platform/bde/sqltext.h"

namespace assetdesk {

std::string TCardContext::Company() const {
    return "gsdm=" + bde::QuotedStr(session.GszCompanyCode);
}

}  // namespace assetdesk
