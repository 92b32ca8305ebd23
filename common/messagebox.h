#pragma once

// The library's own message box: a text with up to three placeholders, a kind taken from a
// numbered message identifier, any of fourteen buttons, and the result of the one pressed.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace common {

// ---- Message identifiers --------------------------------------------------------------------

constexpr int SysMessageCount = 385;

// The identifier of a message number ("Pub_01_CW"); empty outside the catalogue.
std::string_view SysMessageId(int number);
// The kind the identifier's suffix gives: _JG warning, _XW confirmation, _CW error, _YB
// information, looked for in that order anywhere in the name; a warning otherwise, also for
// a number outside the catalogue.
vcl::TMsgDlgType SysMessageKind(int number);
// The box's caption for a kind; the custom kind takes the application's title.
std::string SysMessageCaption(vcl::TMsgDlgType kind);

// Replaces the first "%1" by arg1, then in the result the first "%2" by arg2, then the first
// "%3" by arg3.
std::string ReplacePlaceholders(std::string text, const std::string& arg1 = {},
                                const std::string& arg2 = {}, const std::string& arg3 = {});

// ---- Buttons --------------------------------------------------------------------------------

enum TSysMsgButton {
    smYes,
    smNo,
    smOK,
    smCancel,
    smAbort,
    smRetry,
    smIgnore,
    smAll,
    smNoToAll,
    smYesToAll,
    smHelp,
    smSave,
    smAbolish,
    smMyCancel
};

// A set of buttons, bit n for member n, as callers write them: 3 is Yes+No, 12 OK+Cancel,
// 14336 Save+Abolish+MyCancel.
using TSysMsgButtons = std::uint32_t;

constexpr TSysMsgButtons SysButtons(std::initializer_list<TSysMsgButton> members) {
    TSysMsgButtons set = 0;
    for (TSysMsgButton m : members) set |= TSysMsgButtons{1} << m;
    return set;
}

// The results of the three buttons the class library's boxes do not have.
constexpr vcl::TModalResult mrSave = 51;
constexpr vcl::TModalResult mrAbolish = 52;
constexpr vcl::TModalResult mrMyCancel = 53;

struct TSysMsgButtonInfo {
    const char* Name;     // the button's component name
    const char* Caption;  // what it shows
    vcl::TModalResult Result;
};
// The button of a member.
const TSysMsgButtonInfo& SysButtonInfo(TSysMsgButton member);

// ---- The box --------------------------------------------------------------------------------

// The form of the box, built for one message. Its components: `Image` (the kind's icon, none
// for the custom kind), `Message` (the word-wrapped text) and one button per member of the
// set, named as SysButtonInfo says, in member order.
class TSysMessageForm : public vcl::TForm {
public:
    TSysMessageForm(vcl::TComponent* owner, const std::string& text, vcl::TMsgDlgType kind,
                    TSysMsgButtons buttons);

    vcl::TImage* Image = nullptr;
    vcl::TLabel* Message = nullptr;
    // The button of a member, or nullptr when the set has none.
    vcl::TButton* Button(TSysMsgButton member) const { return buttons_[member]; }
    vcl::TMsgDlgType Kind() const { return kind_; }
    // The Help button asks for the help context (HelpContext) when it is not 0, else for
    // the keyword when there is one, in the form's help file when it has one.
    const std::string& HelpKeyword() const { return helpKeyword_; }
    void SetHelpKeyword(const std::string& keyword) { helpKeyword_ = keyword; }
    const std::string& HelpFile() const { return helpFile_; }
    void SetHelpFile(const std::string& file) { helpFile_ = file; }

private:
    void HelpButtonClick(vcl::TObject* sender);

    vcl::TMsgDlgType kind_;
    vcl::TButton* buttons_[smMyCancel + 1] = {};
    std::string helpKeyword_;
    std::string helpFile_;
};

// Shows text in the box, its placeholders replaced by the arguments, with the kind of the
// message number and the buttons given; returns the result of the button pressed (mrCancel
// when the box is closed from its title bar). An application's message responder, when
// there is one, answers in place of the box; the default result it is offered is that of
// the box's default button, or mrCancel when there is none.
vcl::TModalResult SysMessageBox(const std::string& text, int number, TSysMsgButtons buttons,
                                const std::string& arg1 = {}, const std::string& arg2 = {},
                                const std::string& arg3 = {});

// The administration tool's form of the box: the kind itself in place of a number, no
// placeholders, and optionally a help keyword, help file, position (-1 centres the box on
// the screen) and help context for its Help button.
struct TSysMessageHelp {
    std::string HelpKeyword;
    std::string HelpFile;
    int Left = -1;
    int Top = -1;
    int HelpContext = 0;
};
vcl::TModalResult SysMessageBox(const std::string& text, vcl::TMsgDlgType kind,
                                TSysMsgButtons buttons, const TSysMessageHelp& help = {});

}  // namespace common
