#pragma once

namespace paydesk {

// Registers the openers of the close and its undo (OpenPeriodClose, OpenUndoPeriodClose).
void RegisterCloseOpeners();

}  // namespace paydesk
