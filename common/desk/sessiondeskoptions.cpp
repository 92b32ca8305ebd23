/*
 * Copies the desk options between a session's fields and the record that the option window edits.
 */
#include "common/desk/sessiondeskoptions.h"

namespace common {

TDeskOptions TSessionDeskOptions::ToDeskOptions() const {
    TDeskOptions options;
    options.SoundHint = GblSoundHint;
    options.VoiceInput = GblVoiceInput;
    options.RWJSTS = GblRWJSTS;
    options.YJJSTS = GblYJJSTS;
    options.AutoSaveDesk = GblAutoSaveDesk;
    options.Sound = GblSound;
    options.BGImageFileName = GszBGImageFileName;
    return options;
}

// Sound is not taken back, as it tells what the computer can do. The music, sound number and
// voice-input-on flags are copied in neither direction and keep their session values.
void TSessionDeskOptions::TakeDeskOptions(const TDeskOptions& options) {
    GblSoundHint = options.SoundHint;
    GblVoiceInput = options.VoiceInput;
    GblRWJSTS = options.RWJSTS;
    GblYJJSTS = options.YJJSTS;
    GblAutoSaveDesk = options.AutoSaveDesk;
    GszBGImageFileName = options.BGImageFileName;
}

}  // namespace common
