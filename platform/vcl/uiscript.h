#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vcl {

// What a user would do at a program's windows, read from a file, for a program that runs
// where nobody sits at it (the suite's end-to-end runs on the offscreen display) or to fill in
// a dialog the same way every time. TApplication::Initialize reads the file that the variable
// TAVO_UI_SCRIPT names, when it is set; a file it cannot read or a line that is no step is told
// on standard error ("script: ...") and in the error file, and the program starts without it.
//
// A line holds one step; blank lines and lines beginning with '#' are skipped. Steps belong to
// the block they follow:
//   form NAME          the steps below run when a form of that Name (or class name) is shown
//                      modally; each block serves one showing, in the order of the file
//   idle               the steps below run once the main form shows and no form is modal
//   window NAME        the steps below run on the form of that Name, class name or Caption
//                      (an MDI child or a modeless window) once it shows and no form is modal;
//                      idle and window blocks run one after another, each at the next such
//                      moment, and a window that has not shown within a minute ends the run
//   set CONTROL TEXT   sets the text of the form's component CONTROL (the rest of the line)
//   click CONTROL      clicks a control, a menu item or a speed button of the form, only while
//                      it is shown and enabled, as a user can
//   click CONTROL KEYS clicks the control with the mouse while the keys are held down ("Ctrl",
//                      "Shift", "Alt", or joined: "Ctrl+Shift")
//   click GRID COL ROW clicks the cell of a grid with the mouse; "click GRID COL ROW button"
//                      the button of the cell's editor, where its family has one
//   menu PATH          chooses the main menu's command by its captions, "功能/卡片/卡片增加"
//                      (access keys left out), as the user opens each menu; the main form's
//                      menu serves its MDI children
//   focus CONTROL      gives CONTROL the focus, as a click into it does
//   type TEXT          types TEXT into the focused control, key by key
//   key KEY            presses a key ("Enter", "F2", "Ctrl+S", "Down") in the focused control,
//                      or in CONTROL when the line names one: key KEY CONTROL
//   select CONTROL TEXT  picks the entry TEXT of a combo box, list box, list view or radio
//                      group, the tree node whose text is TEXT or begins with it, or the date
//                      yyyymmdd of a date picker, as a click on it does; CONTROL "." is the
//                      focused control
//   cell GRID COL ROW TEXT  types TEXT into the cell of a grid through its editor, as a user
//                      who moves there, types and leaves the cell
//   answer RESULT      the next message box is answered with yes, no, ok or cancel (offscreen)
//   file NAME          the next file dialog, to open or to save, is answered with the file NAME,
//                      or "cancel" (offscreen); a dialog no step answers is cancelled, and each
//                      writes "dialog: TITLE" to standard error
//   grab FILE          writes a picture of the form to FILE (PNG)
//   note TEXT          writes "note: TEXT" to standard error, for whoever watches the run
//   geometry           writes "geometry: NAME LEFT TOP WIDTH HEIGHT CAPTION" to standard error
//                      (NAME "-" for a form without one) for the
//                      form, then "client: WIDTH HEIGHT" of its client area and one
//                      "child: ..." line of each of its MDI children, and "menu:" with the
//                      captions of its menu bar as shown
//   quit               ends the program
// Components are found by Name among those the form owns, at any depth; "@TEXT" finds the
// shown control whose caption is TEXT, for the fields a form makes at run time without names.
//
struct TUiStep {
    std::string Verb;
    std::string Target;
    std::string Text;
};

enum class TUiBlockKind { Modal, Idle, Window };

struct TUiBlock {
    TUiBlockKind Kind = TUiBlockKind::Modal;
    std::string Form;
    std::vector<TUiStep> Steps;
};

// The blocks of a script's text; a line that is no step raises base::EConvertError naming it.
std::vector<TUiBlock> ParseUiScript(const std::string& text);

// Installs the script file's blocks on Application (its responders and a timer for the idle
// blocks). base::EInOutError when the file cannot be read.
void InstallUiScript(const std::string& fileName);
// How a family of controls answers a step that reaches into its entries ("select", "cell",
// "click" with a text):
// false when the component is none of the family's; a base::Exception names what cannot be
// done. Each family registers its own where its classes are defined, so that a program holds
// the answer of every control it can show.
class TComponent;
using TUiControlStep = std::function<bool(TComponent& target, const std::string& text)>;
bool RegisterUiControlStep(const std::string& verb, TUiControlStep step);

// Whether a script was installed: its steps stand for a user at the windows, even where the
// display is one nobody sees.
bool UiScriptInstalled();

// The answer of the script's next "file" step, taken: the file's name, or empty for "cancel";
// nullopt when no step is left to answer a file dialog.
std::optional<std::string> TakeUiScriptFile();

}  // namespace vcl
