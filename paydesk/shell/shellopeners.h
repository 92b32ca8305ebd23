#pragma once

namespace paydesk {

// Registers the openers that the client's shell provides itself: the shared desk units
// (company records, current company, password change, system options, user programs, mail
// box), each filling the shared units' host from the session before it runs.
void RegisterShellOpeners();

}  // namespace paydesk
