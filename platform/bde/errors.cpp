/*
 * Builds an engine exception's message by joining the texts of its entries.
 */
#include "platform/bde/errors.h"

namespace bde {
namespace {

std::string JoinMessages(const std::vector<TDBError>& errors) {
    std::string text;
    for (const TDBError& e : errors) {
        if (!text.empty()) text += '\n';
        text += e.Message;
    }
    return text;
}

}  // namespace

// The base initialises first, so the texts are read before the vector is moved.
EDBEngineError::EDBEngineError(std::vector<TDBError> errors)
    : base::EDatabaseError(JoinMessages(errors)), errors_(std::move(errors)) {}

}  // namespace bde
