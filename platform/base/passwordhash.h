#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace base {

// The suite's one routine for operator passwords: a salted Argon2id hash in the text form that
// is stored in GL_CZY.password. The server verifies a login against it; the clients never see
// the stored hash.

std::string HashOperatorPassword(std::string_view password);
// Whether the password matches a stored hash. Blanks that a char column pads the stored value
// with are ignored; a value that is no hash of this routine never matches.
// A check costs the stored hash's full work whatever the password; many checks at once share
// the memory kept for them (THashMemory). A stored value that is empty or no hash of this
// routine (a name that does not exist, a row without a password, or a hash whose parameters ask
// for more work than this routine's own) costs the same: the password
// is checked against a hash of a random password made once per process, and then refused, so
// that the time of an answer does not tell which names exist.
bool VerifyOperatorPassword(std::string_view password, std::string_view storedHash);
// The full checks this process has made, each one hash's work.
std::uint64_t OperatorPasswordChecks();
// The memory one check of a hash made by HashOperatorPassword takes, in bytes.
std::size_t OperatorPasswordMemory();

}  // namespace base
