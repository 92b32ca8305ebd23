#pragma once

#include <string>

#include "platform/base/exceptions.h"

namespace setkeeper {

// A script made from another by its differences: the foreign-investment edition's table and
// preset scripts are the standard ones with the edits of a difference file applied.
//
// A difference file is a list of edits, each a line beginning "@@ " and the lines that belong
// to it, which begin "+" (the rest of such a line is a line of the result). Lines of neither
// kind are comments. An edit names a line of the standard script by its whole text, found
// from where the previous edit ended on:
//
//   @@ header                    the standard's opening comment lines ("--") become the + lines
//   @@ in <line>                 goes on to that line; it changes nothing
//   @@ after <line>              the + lines follow that line
//   @@ replace <line>            that line becomes the + lines (none: it is dropped), or, when
//   @@ through <line>            the next edit is "through", every line from it to that one
//   @@ drop <line>               that line and those after it up to and with the next blank
//                                line go (a table with its indexes)
//
// An edit whose line cannot be found raises EScriptDifference with the line, so that a change of
// the standard script that the differences no longer fit stops the creation rather than making
// another set.
class EScriptDifference : public base::Exception {
    using Exception::Exception;
};

std::string ApplyScriptDifference(const std::string& standard, const std::string& difference);

}  // namespace setkeeper
