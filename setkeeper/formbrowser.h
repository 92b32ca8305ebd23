#pragma once

#include <string>

#include "platform/bde/database.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/grids.h"

namespace setkeeper {

// "数据库浏览": the rows of one table of the current set, or of a dBASE/FoxPro file, in a grid
// that fills the window.
class TFormBrowser : public vcl::TForm {
public:
    explicit TFormBrowser(vcl::TComponent* owner);

    vcl::TStringGrid* Grid;

    // Shows the table's rows modally; a table that cannot be opened gives the open error and
    // the window does not show.
    void ShowTable(bde::TDatabase& connection, const std::string& table);
    // Shows a DBF file's rows modally, its header opened as a plain dBASE III table meanwhile.
    void ShowDbfFile(const std::string& file);
};

}  // namespace setkeeper
