#pragma once

// The common controls: page and tab controls, trees, list views, progress bars, status bars,
// tool bars, date pickers, up-down buttons and the rich edit. Each family has its own header;
// this one gathers them.

#include "platform/vcl/datetimepicker.h"
#include "platform/vcl/listview.h"
#include "platform/vcl/pagecontrol.h"
#include "platform/vcl/progressbar.h"
#include "platform/vcl/richedit.h"
#include "platform/vcl/statusbar.h"
#include "platform/vcl/toolbar.h"
#include "platform/vcl/treeview.h"
#include "platform/vcl/updown.h"
