#pragma once

// Text drawn at an angle, as with a font whose escapement is set: the angle in tenths of a
// degree, counter-clockwise, about the text's top-left corner. A recording canvas lists the
// call as "TextOutAngle(x,y,angle,"text")".

#include <string>

#include "platform/vcl/canvas.h"

namespace vcl {

void TextOutAngle(TCanvas& canvas, int x, int y, int angleTenths, const std::string& text);

}  // namespace vcl
