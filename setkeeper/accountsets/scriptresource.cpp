/*
 * Looks a script up by its exact file name, case included, in the list that ScriptFiles gives.
 */
#include "setkeeper/accountsets/scriptresource.h"

#include <string>

#include "platform/base/exceptions.h"

namespace setkeeper {

std::string_view ScriptResource(std::string_view fileName) {
    for (const ScriptFile& file : ScriptFiles())
        if (file.name == fileName) return file.text;
    throw base::Exception("No script resource " + std::string(fileName));
}

}  // namespace setkeeper
