#pragma once

// Print schemes: saved variants of a report's print layout (columns and free texts), one
// ".cas" file per scheme in the "Print" folder, named after the report form and the scheme:
// a flag byte (1 when the default scheme was saved from an engine that rebuilt its columns
// from the grid) and the engine as a component stream.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/print/records/binaryrecord.h"
#include "common/print/records/componentstream.h"

namespace vcl {
class TComponent;
}

namespace common {

class TFormPrint;

// The engine whose set-up dialog or run is using schemes; its owner form names the files.
TFormPrint*& SchemeTarget();
// The engine read from the last scheme file, without an owner; nullptr before any.
TFormPrint* SchemeCopy();

std::string PrintSchemeFileName(const std::string& scheme, const std::string& formName);
// The names of the schemes found for the form, in name order.
std::vector<std::string> ListPrintSchemes(const std::string& formName);
// Writes the engine as that scheme of SchemeTarget's form; failures are ignored.
void SavePrintScheme(const std::string& scheme, TFormPrint& engine);
// Reads that scheme of SchemeTarget's form into a new SchemeCopy; false when the file is
// missing or is not a scheme (the previous SchemeCopy stays).
bool LoadPrintScheme(const std::string& scheme);

// The scheme's bytes, and the engine read back from them; references to components are
// resolved against `form`. EReadError for a stream that is not an engine's.
Bytes SchemeBytes(TFormPrint& engine, bool flag);
std::unique_ptr<TFormPrint> SchemeFromBytes(const Bytes& bytes, vcl::TComponent* form);

}  // namespace common
