#pragma once

#include <string>
#include <vector>

namespace vcl {

// What a user would do at a program's windows, read from a file, for a program that runs
// where nobody sits at it (the suite's end-to-end runs on the offscreen display) or to fill in
// a dialog the same way every time. TApplication::Initialize reads the file that the variable
// TAVO_UI_SCRIPT names, when it is set.
//
// A line holds one step; blank lines and lines beginning with '#' are skipped. Steps belong to
// the block they follow:
//   form NAME          the steps below run when a form of that Name (or class name) is shown
//                      modally; each block serves one showing, in the order of the file
//   idle               the steps below run once the main form shows and no form is modal;
//                      blocks of this kind run one after another, each at the next such moment
//   set CONTROL TEXT   sets the text of the form's component CONTROL (the rest of the line)
//   click CONTROL      clicks a control or a menu item of the form
//   answer RESULT      the next message box is answered with yes, no, ok or cancel (offscreen)
//   grab FILE          writes a picture of the form to FILE (PNG)
//   note TEXT          writes "note: TEXT" to standard error, for whoever watches the run
//   geometry           writes "geometry: NAME LEFT TOP WIDTH HEIGHT CAPTION" to standard error
//                      (NAME "-" for a form without one) for the
//                      form, then "client: WIDTH HEIGHT" of its client area and one
//                      "child: ..." line of each of its MDI children, and "menu:" with the
//                      captions of its menu bar as shown
//   quit               ends the program
// Components are found by Name among those the form owns, at any depth.
//
// Where nobody can answer (the offscreen display) every message box is written to standard
// error as "message: TEXT" and takes its queued answer or else its default button, and a
// modal form without a block (or one its steps left open) is written as "modal: NAME" and
// cancelled; on a real display both go to the user. A step that cannot run is written as "script: ..." and ends the
// program with status 3.
struct TUiStep {
    std::string Verb;
    std::string Target;
    std::string Text;
};

struct TUiBlock {
    bool Idle = false;
    std::string Form;
    std::vector<TUiStep> Steps;
};

// The blocks of a script's text; a line that is no step raises base::EConvertError naming it.
std::vector<TUiBlock> ParseUiScript(const std::string& text);

// Installs the script file's blocks on Application (its responders and a timer for the idle
// blocks). base::EInOutError when the file cannot be read.
void InstallUiScript(const std::string& fileName);
// Whether a script was installed: its steps stand for a user at the windows, even where the
// display is one nobody sees.
bool UiScriptInstalled();

}  // namespace vcl
