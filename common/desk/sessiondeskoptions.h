#pragma once

#include <string>

#include "common/desk/deskhost.h"

namespace common {

// The desk's options as a client's session keeps them, kept in the client's options file under
// these names: the background picture, the desk kept per operator, the task and mail pop-ups,
// music, sound and voice. Both sessions hold them as their base.
struct TSessionDeskOptions {
    std::string GszBGImageFileName;
    bool GblAutoSaveDesk = false;
    bool GblRWJSTS = false;
    bool GblYJJSTS = false;
    bool GblMusic = false;
    bool GblSound = false;
    bool GblSoundNum = false;
    bool GblSoundHint = false;
    bool GblVoiceInput = false;
    bool GblVoiceInputOn = false;

    // What the desk's option window shows of them; the tip at start and the account-set filter
    // are the client's to add.
    TDeskOptions ToDeskOptions() const;
    // Takes what the option window set.
    void TakeDeskOptions(const TDeskOptions& options);
};

// The flags above by their names in the options file, in the file's order.
struct TDeskFlagOption {
    const char* Name;
    bool TSessionDeskOptions::*Flag;
};
inline constexpr TDeskFlagOption DeskFlagOptions[] = {
    {"GblAutoSaveDesk", &TSessionDeskOptions::GblAutoSaveDesk},
    {"GblRWJSTS", &TSessionDeskOptions::GblRWJSTS},
    {"GblYJJSTS", &TSessionDeskOptions::GblYJJSTS},
    {"GblMusic", &TSessionDeskOptions::GblMusic},
    {"GblSound", &TSessionDeskOptions::GblSound},
    {"GblSoundNum", &TSessionDeskOptions::GblSoundNum},
    {"GblSoundHint", &TSessionDeskOptions::GblSoundHint},
    {"GblVoiceInput", &TSessionDeskOptions::GblVoiceInput},
    {"GblVoiceInputOn", &TSessionDeskOptions::GblVoiceInputOn},
};

}  // namespace common
