#pragma once

// Forms, the application object and the screen. Each family has its own header; this one
// gathers them: customform.h (TCustomForm, TForm), scrollbox.h (TScrollBox), application.h
// (TApplication, Application, the messages and help requests as responders see them),
// screen.h (TScreen, Screen, GrabToPng).

#include "platform/vcl/application.h"
#include "platform/vcl/customform.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/scrollbox.h"
