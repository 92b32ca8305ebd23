/*
 * Asks for a backup device's name and file and has the server define it through sp_addumpdevice.
 * As the name is typed, NameChange hands the old and new names to FollowName, which rewrites the
 * end of the path, so previousName_ has to hold the last name applied. OKClick then tidies the
 * path and runs the procedure on master over the caller's connection. Success closes the form with
 * mrOk; an empty file name or a database error leaves it open for another try.
 */
#include "setkeeper/formnewdevice1.h"

#include <cctype>
#include <filesystem>

#include "platform/base/paths.h"
#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"
#include "platform/vcl/place.h"
#include "setkeeper/loginvalues.h"
#include "setkeeper/messages.h"

namespace setkeeper {

namespace {

// The path is first mapped to this machine's file system. The error_code overload makes a path
// that can't be examined count as missing instead of throwing.
bool FolderExists(const std::string& windowsPath) {
    std::error_code error;
    return std::filesystem::is_directory(base::paths::MapWindowsPath(windowsPath), error);
}

}  // namespace

TFormNewDevice1::TFormNewDevice1(vcl::TComponent* owner, bde::TDatabase& connection)
    : vcl::TForm(owner), connection_(connection) {
    SetName("FormNewDevice1");
    SetCaption("创建新设备");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetBounds(0, 0, 420, 230);
    PageControl = vcl::Place<vcl::TPageControl>(this, this, "PageControl", 8, 8, 396, 150);
    TabSheetDevice = new vcl::TTabSheet(this);
    TabSheetDevice->SetName("TabSheetDevice");
    TabSheetDevice->SetPageControl(PageControl);
    TabSheetDevice->SetCaption("设备属性");
    LabelName =
        vcl::Place<vcl::TLabel>(this, TabSheetDevice, "LabelName", 12, 16, 70, 16, "设备名称");
    EditName = vcl::Place<vcl::TEdit>(this, TabSheetDevice, "EditName", 90, 12, 150, 22);
    LabelNameNote = vcl::Place<vcl::TLabel>(this, TabSheetDevice, "LabelNameNote", 90, 40, 280, 16,
                                            "备注：设备名称第一位不能为数字");
    LabelFile =
        vcl::Place<vcl::TLabel>(this, TabSheetDevice, "LabelFile", 12, 72, 70, 16, "物理文件");
    EditFile =
        vcl::Place<vcl::TEdit>(this, TabSheetDevice, "EditFile", 90, 68, 280, 22, DefaultFolder());
    BitBtnOK = vcl::Place<vcl::TBitBtn>(this, this, "BitBtnOK", 214, 168, 90, 28, "确定(&O)");
    BitBtnOK->SetDefault(true);
    BitBtnOK->SetEnabled(false);
    BitBtnCancel =
        vcl::Place<vcl::TBitBtn>(this, this, "BitBtnCancel", 314, 168, 90, 28, "取消(&C)");
    BitBtnCancel->SetCancel(true);
    BitBtnCancel->SetModalResult(vcl::mrCancel);

    OnShow = [this](vcl::TObject*) { EditName->SetFocus(); };
    EditName->OnKeyPress = [this](vcl::TObject* s, char& key) { NameKeyPress(s, key); };
    EditName->OnChange = [this](vcl::TObject* s) { NameChange(s); };
    // Leaving the field ends the path in a backslash, so that a name can be appended to a bare
    // folder. A full path becomes "C:\A.bak\" this way, which OKClick undoes.
    EditFile->OnExit = [this](vcl::TObject*) {
        std::string file = EditFile->Text();
        if (file.empty() || file.back() != '\\') EditFile->SetText(file + "\\");
    };
    BitBtnOK->OnClick = [this](vcl::TObject* s) { OKClick(s); };
    DoCreate();
}

std::string TFormNewDevice1::DefaultFolder() {
    for (const char* folder :
         {"C:\\MSSQL7\\BACKUP\\", "D:\\MSSQL7\\BACKUP\\", "C:\\Windows\\system\\"})
        if (FolderExists(folder)) return folder;
    return "C:\\";
}

// With no previous name, the new one and ".bak" are appended; otherwise everything from the first
// "<previous>.bak" on is replaced. Typing A and then B turns "C:\" into "C:\A.bak" and then
// "C:\AB.bak"; clearing the name gives "C:\" again. A path that no longer contains the old name,
// say after a hand edit, is left alone.
std::string TFormNewDevice1::FollowName(const std::string& file, const std::string& previous,
                                        const std::string& name) {
    if (previous.empty()) return name.empty() ? file : file + name + ".bak";
    std::size_t at = file.find(previous + ".bak");
    if (at == std::string::npos) return file;
    return file.substr(0, at) + (name.empty() ? "" : name + ".bak");
}

void TFormNewDevice1::NameKeyPress(vcl::TObject*, char& key) {
    bool digit = std::isdigit(static_cast<unsigned char>(key)) != 0;
    // A key of 0 drops the keystroke.
    if (key == ' ' || (digit && EditName->Text().empty())) key = 0;
}

void TFormNewDevice1::NameChange(vcl::TObject*) {
    std::string name(base::TrimBlanks(EditName->Text()));
    BitBtnOK->SetEnabled(!name.empty());
    EditFile->SetText(FollowName(EditFile->Text(), previousName_, name));
    // Set after FollowName has run, which needs the name the path was built with.
    previousName_ = name;
}

void TFormNewDevice1::OKClick(vcl::TObject*) {
    std::string file = EditFile->Text();
    if (file.size() > 5 && file.compare(file.size() - 5, 5, ".bak\\") == 0) file.pop_back();
    if (base::TrimBlanks(file).empty() || file.back() == '\\') {
        ShowWarning("没有定义物理设备名。");
        return;
    }
    std::size_t slash = file.rfind('\\');
    // This only warns and goes on: the check looks at this machine, while the server resolves the
    // path for itself.
    if (slash != std::string::npos && !FolderExists(file.substr(0, slash + 1)))
        ShowWarning("定义的物理设备目录路经不存在。");
    try {
        PointDatabase(connection_, "master");
        connection_.Execute("exec sp_addumpdevice 'disk', " +
                            bde::QuotedStr(std::string(base::TrimBlanks(EditName->Text()))) + ", " +
                            bde::QuotedStr(file));
    } catch (const base::EDatabaseError&) {
        connection_.Close();
        ShowError("创建新设备失败。");
        return;
    }
    connection_.Close();
    SetModalResult(vcl::mrOk);
}

}  // namespace setkeeper
