/*
 * Builds the main window of a tool that manages account sets on a database server, and runs what
 * its buttons and menus ask for. Most work turns on two shared things: CurrentSet(), which
 * SelectSet fills and the other operations read, and DatabaseMain, which a method points at the
 * database it needs and closes when done. The constructor creates the controls tab by tab, then
 * ConnectEvents attaches most handlers, and FormShow resets the selection and loads the list of
 * sets. An empty CurrentSet().database means that no set is chosen, and the pages and module menus
 * that need one send the user back to the list. Backup, restore, unload and reload share the
 * controls of the backup tab as their input.
 */
#include "setkeeper/formmain.h"

#include <filesystem>

#include "platform/base/clock.h"
#include "platform/base/datetime.h"
#include "platform/base/paths.h"
#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"
#include "platform/bde/valuetext.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/place.h"
#include "platform/win/computername.h"
#include "setkeeper/accountsets/sqlrun.h"
#include "setkeeper/formbackup.h"
#include "setkeeper/formbackupto.h"
#include "setkeeper/formbrowser.h"
#include "setkeeper/formchgpassword.h"
#include "setkeeper/formbg_jzt.h"
#include "setkeeper/formbz_jzt.h"
#include "setkeeper/formcm_jzt.h"
#include "setkeeper/formfa_jzt.h"
#include "setkeeper/formfa_jzt_3.h"
#include "setkeeper/formgz_jzt.h"
#include "setkeeper/formhszx.h"
#include "setkeeper/formiac_jzt.h"
#include "setkeeper/formjzt.h"
#include "setkeeper/formpr_jzt.h"
#include "setkeeper/formrestore.h"
#include "setkeeper/formxjpjzt.h"
#include "setkeeper/formzb_jzt.h"
#include "setkeeper/formzj_jzt.h"
#include "setkeeper/legacyentry.h"
#include "setkeeper/loginvalues.h"
#include "setkeeper/messages.h"
#include "setkeeper/scriptbatches.h"
#include "setkeeper/scriptrunner.h"
#include "setkeeper/yearunload.h"

namespace setkeeper {

namespace {

// A module wizard works on the chosen set and is freed when it closes.
template <class Wizard, class... Arguments>
void ShowModuleWizard(const TCurrentSet& set, Arguments... arguments) {
    // The wizard gets no owner, so this pointer alone frees it. The set always comes first in the
    // constructor call, and extra arguments such as ProgramFolder follow in the order given.
    std::unique_ptr<Wizard, vcl::FreeDeleter> wizard(new Wizard(nullptr, set, arguments...));
    wizard->ShowModal();
}

constexpr const char* ChooseSetFirst = "请首先选择需要操作的账套。";
constexpr const char* NeedWorkFile = "请在\"选项\"中设置缓冲文件。";

// A file name with a blank in it is taken to stand in quotes.
std::string Unquoted(const std::string& name) {
    // Blanks around the name go first, so only an inner blank counts. For example "D:\my
    // data\a.bak" typed with its quotes has 18 characters, and substr(1, 16) leaves the path
    // without them. A name without an inner blank comes back just as trimmed.
    std::string trimmed(base::TrimBlanks(name));
    if (trimmed.find(' ') != std::string::npos && trimmed.size() >= 2)
        return trimmed.substr(1, trimmed.size() - 2);
    return trimmed;
}

// The choice 文件夹 with its file, or 多盘 with its drive, in a group of the backup or unload tab.
void MakeBackupTarget(vcl::TWinControl* group, const std::string& tab, vcl::TRadioButton*& folder,
                      vcl::TEdit*& file, vcl::TRadioButton*& disks, vcl::TComboBox*& drive) {
    // The group's owner is the form, so the new controls belong to the form and only sit inside
    // the group visually.
    vcl::TComponent* owner = group->Owner();
    // The tab text goes into the middle of the control names: an empty text gives
    // RadioButtonToFolder, "Unload" gives RadioButtonUnloadToFolder. The two calls must use
    // different texts, or the form would own two controls of one name.
    folder = vcl::Place<vcl::TRadioButton>(owner, group, ("RadioButton" + tab + "ToFolder").c_str(),
                                           12, 22, 70, 20, "文件夹");
    folder->SetChecked(true);
    // This name does not follow the pattern of the others, so it is picked outright. Both possible
    // names are listed in the constructor's StoredProps.
    file = vcl::Place<vcl::TEdit>(owner, group, (tab.empty() ? "EditBackupFile" : "EditUnloadFile"),
                                  90, 20, 410, 22);
    disks = vcl::Place<vcl::TRadioButton>(owner, group, ("RadioButton" + tab + "ToDisks").c_str(),
                                          12, 50, 70, 20, "多盘");
    drive = vcl::Place<vcl::TComboBox>(owner, group, ("ComboBox" + tab + "Drive").c_str(), 90, 48,
                                       70, 22);
    drive->SetStyle(vcl::csDropDownList);
    for (const char* letter : {"A:", "B:"}) drive->Items().Add(letter);
    drive->SetItemIndex(0);
    // Editing a file name or picking a drive also selects the radio button beside it. The lambdas
    // copy the button pointers, so both buttons have to be created before these two lines.
    file->OnChange = [folder](vcl::TObject*) { folder->SetChecked(true); };
    drive->OnChange = [disks](vcl::TObject*) { disks->SetChecked(true); };
}

int CurrentYear() {
    return std::stoi(base::FormatDateTime("yyyy", base::Now()));
}

}  // namespace

// The order matters here: the tabs create the controls, the stored property list refers to them by
// name, and ConnectEvents dereferences nearly all of them. Start values set inside the Make
// methods come before ConnectEvents, so they do not set off the handlers attached there.
TFormMain::TFormMain(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormMain");
    SetCaption("Tavo后台数据管理工具");
    SetBorderStyle(vcl::bsSingle);
    SetPosition(vcl::poScreenCenter);
    SetBounds(0, 0, 720, 470);

    PageControl = vcl::Place<vcl::TPageControl>(this, this, "PageControl", 8, 8, 696, 400);
    // Pages join the control in the order of the calls below, which is the order the user sees
    // them in.
    auto sheet = [this](const char* name, const char* caption) {
        auto* page = new vcl::TTabSheet(this);
        page->SetName(name);
        page->SetPageControl(PageControl);
        page->SetCaption(caption);
        return page;
    };
    TabSheetSets = sheet("TabSheetSets", "账套管理");
    TabSheetUpgrade = sheet("TabSheetUpgrade", "数据升级");
    TabSheetTables = sheet("TabSheetTables", "数据表编辑");
    TabSheetBackup = sheet("TabSheetBackup", "备份与恢复");
    TabSheetUnload = sheet("TabSheetUnload", "卸载与重装");
    TabSheetOptions = sheet("TabSheetOptions", "选项");

    StatusBar = vcl::Place<vcl::TStatusBar>(this, this, "StatusBar", 0, 416, 720, 22);
    // The four panels are used by index elsewhere: 0 holds the fixed operator text, 1 the server
    // (FormShow), 2 the database and 3 the name of the chosen set (SelectSet, cleared by
    // DeleteSet).
    for (int width : {80, 160, 80, 50}) StatusBar->Panels().Add()->SetWidth(width);
    StatusBar->Panels()[0]->SetText("系统管理员");

    MakeSetsTab();
    MakeUpgradeTab();
    MakeTablesTab();
    MakeBackupTab();
    MakeUnloadTab();
    MakeOptionsTab();
    // Has to follow MakeUnloadTab, which creates the spin edit. FormShow gives the two year fields
    // of the backup tab their values, but leaves this one alone because it is among the stored
    // properties.
    SpinEditUnloadYear->SetValue(CurrentYear());
    FormStorage = new vcl::TFormStorage(this);
    FormStorage->SetName("FormStorage");
    FormStorage->SetIniFileName("setkeeper");
    FormStorage->SetOptions({});
    // Each entry is a component name and a property. The names must match those given in the Make
    // methods, so a control renamed there has to be renamed here too.
    for (const char* property :
         {"RadioButtonAutoName.Checked", "RadioButtonGivenName.Checked", "EditDatabaseName.Text",
          "SpinEditSize.Value", "CheckBoxLimitSize.Checked", "EditFolder.Text", "EditWorkFile.Text",
          "EditLegacyFolder.Text", "ComboBoxVersion.ItemIndex", "EditBackupFile.Text",
          "EditUnloadFile.Text", "SpinEditUnloadYear.Value", "ComboBoxPeriod.ItemIndex"})
        FormStorage->StoredProps().push_back(property);

    DatabaseMain.SetDatabaseName("ztxx");

    // Handlers are attached before DoCreate, so they are in place for whatever creation sets off.
    ConnectEvents();
    DoCreate();
}

// Builds the list of sets with its buttons, and the popup menu whose items start the module
// wizards. The menu actions are closures kept by the items long after this method returns, so they
// capture by value and look up CurrentSet() only when clicked.
void TFormMain::MakeSetsTab() {
    LabelSetsNote = vcl::Place<vcl::TLabel>(this, TabSheetSets, "LabelSetsNote", 12, 8, 560, 60,
                                            "    "
                                            "请选择账套。以下选择的账套，将是升级、数据表编辑、数"
                                            "据\r\n\r\n备份与恢复、数据卸载与重装等的账套。");
    ListViewZtxx = vcl::Place<vcl::TListView>(this, TabSheetSets, "ListViewZtxx", 12, 72, 560, 280);
    ListViewZtxx->SetViewStyle(vcl::vsReport);
    ListViewZtxx->SetRowSelect(true);
    ListViewZtxx->SetReadOnly(true);
    // The first column shows an item's caption and the others its SubItems, so this order must
    // agree with the order in which RefreshSets adds the fields. SelectSet and DeleteSet rely on
    // it as well: SubItems 0 is the set's name and 1 its database. Only the first entry spells out
    // std::pair; the element type of the list comes from it.
    for (auto [caption, width] : {std::pair{"账套号", 60},
                                  {"账套名称", 210},
                                  {"数据库名", 100},
                                  {"单位名称", 160},
                                  {"创建人", 60},
                                  {"创建日期", 80}}) {
        vcl::TListColumn* column = ListViewZtxx->Columns().Add();
        column->SetCaption(caption);
        column->SetWidth(width);
    }
    BitBtnRefresh =
        vcl::Place<vcl::TBitBtn>(this, TabSheetSets, "BitBtnRefresh", 584, 72, 96, 28, "刷新(&R)");
    BitBtnNew =
        vcl::Place<vcl::TBitBtn>(this, TabSheetSets, "BitBtnNew", 584, 112, 96, 28, "新建账套(&N)");
    BitBtnDelete = vcl::Place<vcl::TBitBtn>(this, TabSheetSets, "BitBtnDelete", 584, 152, 96, 28,
                                            "删除账套(&D)");
    BitBtnTruncateLog = vcl::Place<vcl::TBitBtn>(this, TabSheetSets, "BitBtnTruncateLog", 584, 192,
                                                 96, 28, "删除操作日志");
    BitBtnSelect =
        vcl::Place<vcl::TBitBtn>(this, TabSheetSets, "BitBtnSelect", 584, 324, 96, 28, "选定(&S)");
    // Enter in this tab chooses the highlighted set, the same as a double click on its row.
    BitBtnSelect->SetDefault(true);
    BitBtnSelect->SetHint(
        "    选定账套后,后台数据管理中的所有操作均基于该账套:\r\n   1,数据升级\r\n   "
        "2,数据表编辑\r\n   "
        "3,备份与恢复\r\n   4,卸载与重装");

    PopupMenuNew = new vcl::TPopupMenu(this);
    PopupMenuNew->SetName("PopupMenuNew");
    auto item = [this](const char* name, const char* caption, std::function<void()> action) {
        return vcl::NewMenuItem(this, PopupMenuNew->Items(), name, caption, std::move(action));
    };
    // The one wizard item that does not pass through RequireSetMenu, since it creates a set and
    // does not need one chosen beforehand.
    NNewZW = item("NNewZW", "新建账务账套(必建)", [this] { NewAccountSet(); });
    // Both editions of the fixed-asset module ask before replacing one the set already has.
    const auto fixedAssets = [this](std::function<void()> wizard) {
        // The inner lambdas copy the wizard function, because the parameter itself is gone by the
        // time the menu item is clicked.
        return [this, wizard] {
            RequireSetMenu([this, wizard] {
                if (ModuleMayBeCreated(
                        "FA_Ztcs", "固定资产账套已存在,继续操作会删除原有数据并不可恢复,继续吗?"))
                    wizard();
            });
        };
    };
    // CurrentSet() is evaluated inside the lambda, at the click, so the wizard gets the set chosen
    // at that moment and not the one from when the menu was built.
    NNewGDZC = item("NNewGDZC", "新建固定资产账套",
                    fixedAssets([this] { ShowModuleWizard<TFormFA_JZt>(CurrentSet()); }));
    NNewGDZC3 = item("NNewGDZC3", "新建固定资产账套(三资版)",
                     fixedAssets([this] { ShowModuleWizard<TFormFA_JZt_3>(CurrentSet()); }));
    NNewGZ = item("NNewGZ", "新建工资账套", [this] {
        RequireSetMenu([this] {
            if (ModuleMayBeCreated("GZ_Ztcs",
                                   "工资账套已存在,继续操作会删除原有数据并不可恢复,继续吗?"))
                ShowModuleWizard<TFormGZ_JZt>(CurrentSet());
        });
    });
    // A module that stands on the general ledger is refused on a set without its tables.
    const auto onLedger = [this](const char* refusal) {
        // The presence of the table pubzyxx stands for the whole general ledger. On false the
        // refusal has already been shown, so callers only need to stop.
        if (CurrentSetHas("pubzyxx")) return true;
        ShowInformation(refusal);
        return false;
    };
    // Makes the action for a module whose wizard may need a question first. A null table means no
    // check at all, and then the question is not read. The texts are kept as bare pointers, so
    // callers must pass string literals, which live as long as the program.
    const auto wizard = [this](const char* table, const char* question,
                               std::function<void()> show) {
        return [this, table, question, show] {
            RequireSetMenu([this, table, question, show] {
                if (!table || ModuleMayBeCreated(table, question)) show();
            });
        };
    };
    // With a null table the wizard opens as soon as a set is chosen, with no question here about
    // existing data.
    NNewZJ = item("NNewZJ", "新建资金账套", wizard(nullptr, nullptr, [this] {
                      ShowModuleWizard<TFormZJ_JZt>(CurrentSet(), ProgramFolder);
                  }));
    NNewBZ = item("NNewBZ", "新建报账账套",
                  wizard(nullptr, nullptr, [this] { ShowModuleWizard<TFormBZ_JZT>(CurrentSet()); }));
    NNewCN = item("NNewCN", "新建出纳账套",
                  wizard("CM_ZTCS", "出纳账套已存在,继续操作会删除原有数据并不可恢复,继续吗?",
                         [this] { ShowModuleWizard<TFormCM_JZt>(CurrentSet()); }));
    // No wizard here: the tables come from a script file run by RunCostScript. The false means
    // that the set's own record is left unchanged afterwards.
    N2 = item("N2", "新建成本帐套", [this] {
        RequireSetMenu([this] { RunCostScript("CbVexo/cbsql.sql", "成本帐套", false); });
    });
    NNewIAC = item("NNewIAC", "新建Quillet账套", [this, onLedger] {
        // The ledger is tested before the question about replacing data, so a user whose set lacks
        // the ledger is refused at once and is never asked about a replacement that cannot go
        // ahead.
        RequireSetMenu([this, onLedger] {
            if (onLedger("帐务账套未建立,不能新建Quillet帐套。") &&
                ModuleMayBeCreated("sys_ztcs",
                                   "Quillet账套已存在,继续操作会删除原有数据并不可恢复,继续吗?"))
                ShowModuleWizard<TFormIAC_JZt>(CurrentSet(), ProgramFolder, win::ComputerName());
        });
    });
    NNewBG = item("NNewBG", "新建预算管理与分析帐套",
                  wizard("BG_Ztcs", "预算帐套已存在,继续操作会删除原有数据并不可恢复,继续吗?",
                         [this] { ShowModuleWizard<TFormBG_JZT>(CurrentSet(), ProgramFolder); }));
    MnuPrVexo = item("MnuPrVexo", "外部凭证接口账套", [this, onLedger] {
        RequireSetMenu([this, onLedger] {
            if (onLedger("帐务账套未建立,不能新建外部凭证接口帐套。") &&
                ModuleMayBeCreated(
                    "pr_ResMl", "外部凭证接口账套已存在,继续操作会删除原有数据并不可恢复,继续吗?"))
                ShowModuleWizard<TFormPR_JZt>(CurrentSet(), ProgramFolder);
        });
    });
    // A caption of "-" makes a separator line, which has no action, hence the null function.
    item("NSeparatorHSZX", "-", nullptr);
    NHSZX = item("NHSZX", "新建集中式财务管理专用账套",
                 wizard("GL_BZFY",
                        "集中式财务管理专用账套已存在,继续操作会删除原有数据并不可恢复,继续吗?",
                        [this] { ShowModuleWizard<TFormHSZX>(CurrentSet()); }));
    N3 = item("N3", "新建财政指标与拨款系统帐套",
              wizard("ZB_ZZB", "财政指标帐套已存在,继续操作会删除原有数据并不可恢复,继续吗?",
                     [this] { ShowModuleWizard<TFormZB_JZT>(CurrentSet(), ProgramFolder); }));
    // Passing true makes RunCostScript also mark the set's record and drop the current selection,
    // so the user has to choose the set again before further work.
    NPCM = item("NPCM", "新建项目成本核算管理账套", [this] {
        RequireSetMenu([this] { RunCostScript("PcmVexo/Pcmsql.sql", "项目成本帐套", true); });
    });
    N4 = item("N4", "新建票据账套",
              wizard("PJ_PJXX", "票据账套已存在,继续操作会删除原有数据并不可恢复,继续吗?",
                     [this] { ShowModuleWizard<TFormXJPJZT>(CurrentSet()); }));
}

// Fills in the choices for moving data from an older release. The button handlers are attached in
// ConnectEvents and pass on the positions in the lists, not their texts.
void TFormMain::MakeUpgradeTab() {
    LabelVersion = vcl::Place<vcl::TLabel>(this, TabSheetUpgrade, "LabelVersion", 12, 20, 110, 16,
                                           "选择旧版本(&V)");
    ComboBoxVersion =
        vcl::Place<vcl::TComboBox>(this, TabSheetUpgrade, "ComboBoxVersion", 130, 16, 200, 22);
    // Upgrade receives the index of the chosen line, so the order is part of the meaning: 0 is
    // "1.0 for dos" and 6 is "3.1 for windows", the default set below. A new version inserted in
    // the middle would shift the indexes after it.
    for (const char* version : {"1.0 for dos", "2.0 for dos", "3.0 for dos", "1.0 for windows",
                                "2.0 for windows", "3.0 for windows", "3.1 for windows"})
        ComboBoxVersion->Items().Add(version);
    ComboBoxVersion->SetItemIndex(6);
    LabelProduct = vcl::Place<vcl::TLabel>(this, TabSheetUpgrade, "LabelProduct", 12, 54, 110, 16,
                                           "选择产品(&P)");
    ComboBoxProduct =
        vcl::Place<vcl::TComboBox>(this, TabSheetUpgrade, "ComboBoxProduct", 130, 50, 200, 22);
    // The index is cast to TLegacyEntry::Product in ConnectEvents, so these lines must stay in the
    // order of that enumeration.
    for (const char* product : {"账务系统", "固定资产系统", "工资系统"})
        ComboBoxProduct->Items().Add(product);
    ComboBoxProduct->SetItemIndex(0);
    LabelLegacyFolder = vcl::Place<vcl::TLabel>(this, TabSheetUpgrade, "LabelLegacyFolder", 12, 88,
                                                110, 16, "选择文件夹(&D)");
    EditLegacyFolder =
        vcl::Place<vcl::TEdit>(this, TabSheetUpgrade, "EditLegacyFolder", 130, 84, 360, 22);
    BitBtnSearch = vcl::Place<vcl::TBitBtn>(this, TabSheetUpgrade, "BitBtnSearch", 500, 82, 100, 28,
                                            "快速搜索(&S)");
    BitBtnUpgrade = vcl::Place<vcl::TBitBtn>(this, TabSheetUpgrade, "BitBtnUpgrade", 500, 124, 100,
                                             28, "升级(&U)");
    BitBtnExec = vcl::Place<vcl::TBitBtn>(this, TabSheetUpgrade, "BitBtnExec", 12, 180, 140, 28,
                                          "执行脚本文件");
}

// Builds the choice between a table of the chosen set and a separate dbf file. The handlers that
// enable one side or the other are attached here and not in ConnectEvents, because the start state
// below depends on them.
void TFormMain::MakeTablesTab() {
    GroupBoxDatabase = vcl::Place<vcl::TGroupBox>(this, TabSheetTables, "GroupBoxDatabase", 12, 12,
                                                  560, 150, " 数据库 ");
    RadioButtonCurrentSet = vcl::Place<vcl::TRadioButton>(
        this, GroupBoxDatabase, "RadioButtonCurrentSet", 12, 24, 120, 20, "当前账套(&C)");
    LabelTable =
        vcl::Place<vcl::TLabel>(this, GroupBoxDatabase, "LabelTable", 150, 26, 60, 16, "数据表");
    ComboBoxTables =
        vcl::Place<vcl::TComboBox>(this, GroupBoxDatabase, "ComboBoxTables", 230, 22, 240, 22);
    RadioButtonOtherDatabase = vcl::Place<vcl::TRadioButton>(
        this, GroupBoxDatabase, "RadioButtonOtherDatabase", 12, 64, 120, 20, "其它数据库(&O)");
    LabelDatabaseType = vcl::Place<vcl::TLabel>(this, GroupBoxDatabase, "LabelDatabaseType", 150,
                                                66, 70, 16, "数据库类型");
    ComboBoxDatabaseType = vcl::Place<vcl::TComboBox>(this, GroupBoxDatabase,
                                                      "ComboBoxDatabaseType", 230, 62, 240, 22);
    // A drop-down list allows no typed text, so the file type is one of the entries. FormShow
    // picks entry 0.
    ComboBoxDatabaseType->SetStyle(vcl::csDropDownList);
    ComboBoxDatabaseType->Items().Add("dBase, Foxbase & Foxpro(*.dbf)");
    LabelFileName = vcl::Place<vcl::TLabel>(this, GroupBoxDatabase, "LabelFileName", 150, 104, 70,
                                            16, "文件名");
    EditFileName =
        vcl::Place<vcl::TEdit>(this, GroupBoxDatabase, "EditFileName", 230, 100, 240, 22);
    BitBtnChooseFile = vcl::Place<vcl::TBitBtn>(this, GroupBoxDatabase, "BitBtnChooseFile", 480, 98,
                                                64, 26, "选择...");
    BitBtnBrowse = vcl::Place<vcl::TBitBtn>(this, TabSheetTables, "BitBtnBrowse", 382, 180, 90, 28,
                                            "浏览(&B)");
    BitBtnBrowse->SetDefault(true);
    BitBtnDictionary = vcl::Place<vcl::TBitBtn>(this, TabSheetTables, "BitBtnDictionary", 482, 180,
                                                90, 28, "字典(&D)");
    BitBtnDictionary->SetEnabled(false);
    // Both buttons share one handler that looks only at RadioButtonCurrentSet, so it gives the
    // right state whichever of the two was clicked.
    for (vcl::TRadioButton* kind : {RadioButtonCurrentSet, RadioButtonOtherDatabase})
        kind->OnClick = [this](vcl::TObject*) {
            bool current = RadioButtonCurrentSet->Checked();
            // The list type is spelled out because a label and a combo box pointer have no common
            // type that the compiler could deduce from the braces.
            for (vcl::TControl* control :
                 std::initializer_list<vcl::TControl*>{LabelTable, ComboBoxTables})
                control->SetEnabled(current);
            for (vcl::TControl* control : std::initializer_list<vcl::TControl*>{
                     LabelDatabaseType, ComboBoxDatabaseType, LabelFileName, EditFileName,
                     BitBtnChooseFile})
                control->SetEnabled(!current);
        };
    // Set after the handlers are attached, so that checking the buttons in turn runs them. The
    // last one wins: the table list ends up enabled and the controls for the dbf file disabled.
    RadioButtonOtherDatabase->SetChecked(true);
    RadioButtonCurrentSet->SetChecked(true);
    BitBtnChooseFile->OnClick = [this](vcl::TObject*) {
        vcl::TOpenDialog dialog(nullptr);
        dialog.SetTitle("选择文件");
        dialog.SetFilter("dBase, Foxbase & Foxpro(*.dbf)|*.dbf");
        dialog.SetOptions(vcl::TOpenOptions{vcl::ofHideReadOnly, vcl::ofNoLongNames});
        // Cancelling the dialog leaves the file name typed before as it was.
        if (dialog.Execute()) EditFileName->SetText(dialog.FileName());
    };
}

// Builds the choice of what to back up or restore and where to. TextBackup and TextRestore read
// these controls directly, and UnloadYear and ReloadYear set them for a while to make use of those
// two methods.
void TFormMain::MakeBackupTab() {
    RadioButtonWhole = vcl::Place<vcl::TRadioButton>(this, TabSheetBackup, "RadioButtonWhole", 12,
                                                     12, 200, 20, "整个数据库");
    RadioButtonYear = vcl::Place<vcl::TRadioButton>(this, TabSheetBackup, "RadioButtonYear", 12, 44,
                                                    120, 20, "指定年度数据");
    SpinEditYear =
        vcl::Place<vcl::TSpinEdit>(this, TabSheetBackup, "SpinEditYear", 140, 42, 70, 22);
    SpinEditYear->SetMinValue(1900);
    SpinEditYear->SetMaxValue(2099);
    CheckBoxYearBusiness = vcl::Place<vcl::TCheckBox>(this, TabSheetBackup, "CheckBoxYearBusiness",
                                                      224, 44, 160, 20, "仅含业务及汇总数据");
    RadioButtonPeriod = vcl::Place<vcl::TRadioButton>(this, TabSheetBackup, "RadioButtonPeriod", 12,
                                                      76, 120, 20, "指定会计期间");
    SpinEditPeriodYear =
        vcl::Place<vcl::TSpinEdit>(this, TabSheetBackup, "SpinEditPeriodYear", 140, 74, 70, 22);
    SpinEditPeriodYear->SetMinValue(1900);
    SpinEditPeriodYear->SetMaxValue(2099);
    ComboBoxPeriod =
        vcl::Place<vcl::TComboBox>(this, TabSheetBackup, "ComboBoxPeriod", 224, 74, 70, 22);
    // The opening balance entry comes first, so an item's index equals its period number: index 0
    // is 期初, index 1 is period 1 and index 13 is period 13. TextBackup and TextRestore use the
    // index as the period without converting it.
    ComboBoxPeriod->Items().Add("期初");
    for (int p = 1; p <= 13; ++p) ComboBoxPeriod->Items().Add(std::to_string(p));
    ComboBoxPeriod->SetItemIndex(1);
    CheckBoxPeriodBusiness = vcl::Place<vcl::TCheckBox>(
        this, TabSheetBackup, "CheckBoxPeriodBusiness", 308, 76, 160, 20, "仅含业务及汇总数据");
    // Checked before ConnectEvents attaches the OnClick handler, which would otherwise choose the
    // period range as a side effect.
    CheckBoxPeriodBusiness->SetChecked(true);
    CheckBoxOperators = vcl::Place<vcl::TCheckBox>(this, TabSheetBackup, "CheckBoxOperators", 12,
                                                   108, 200, 20, "恢复时包括操作员及权限");
    CheckBoxAnySet = vcl::Place<vcl::TCheckBox>(this, TabSheetBackup, "CheckBoxAnySet", 224, 108,
                                                300, 20, "备份可恢复到其它账套");
    GroupBoxTarget = vcl::Place<vcl::TGroupBox>(this, TabSheetBackup, "GroupBoxTarget", 12, 140,
                                                520, 80, " 数据备份到(&T) ");
    // The empty tab text yields names such as RadioButtonToDisks and the file field
    // EditBackupFile.
    MakeBackupTarget(GroupBoxTarget, "", RadioButtonToFolder, EditBackupFile, RadioButtonToDisks,
                     ComboBoxDrive);
    BitBtnBackup = vcl::Place<vcl::TBitBtn>(this, TabSheetBackup, "BitBtnBackup", 440, 236, 90, 28,
                                            "备份(&E)");
    BitBtnRestore = vcl::Place<vcl::TBitBtn>(this, TabSheetBackup, "BitBtnRestore", 540, 236, 90,
                                             28, "恢复(&R)");
}

// Builds the tab for removing one year from the set and putting it back. It has only a year and a
// target of its own; the range and the content options come from the backup tab.
void TFormMain::MakeUnloadTab() {
    LabelUnloadYear = vcl::Place<vcl::TLabel>(this, TabSheetUnload, "LabelUnloadYear", 12, 16, 70,
                                              16, "指定年度");
    SpinEditUnloadYear =
        vcl::Place<vcl::TSpinEdit>(this, TabSheetUnload, "SpinEditUnloadYear", 90, 12, 70, 22);
    SpinEditUnloadYear->SetMinValue(1900);
    SpinEditUnloadYear->SetMaxValue(2099);
    GroupBoxUnloadTarget = vcl::Place<vcl::TGroupBox>(this, TabSheetUnload, "GroupBoxUnloadTarget",
                                                      12, 44, 520, 80, " 数据备份文件 ");
    // Fills this tab's own four members, so its file and drive stay separate from those of the
    // backup tab. BackupPlace chooses between the two groups.
    MakeBackupTarget(GroupBoxUnloadTarget, "Unload", RadioButtonUnloadToFolder, EditUnloadFile,
                     RadioButtonUnloadToDisks, ComboBoxUnloadDrive);
    BitBtnUnload = vcl::Place<vcl::TBitBtn>(this, TabSheetUnload, "BitBtnUnload", 340, 140, 90, 28,
                                            "卸载(&U)");
    BitBtnReload = vcl::Place<vcl::TBitBtn>(this, TabSheetUnload, "BitBtnReload", 440, 140, 90, 28,
                                            "重装(&R)");
}

// Holds the settings for new sets, read by NewAccountSet, and the work file that backup, restore,
// unload and reload require.
void TFormMain::MakeOptionsTab() {
    RadioButtonAutoName = vcl::Place<vcl::TRadioButton>(
        this, TabSheetOptions, "RadioButtonAutoName", 12, 12, 140, 20, "自动生成数据库名");
    RadioButtonAutoName->SetChecked(true);
    RadioButtonGivenName = vcl::Place<vcl::TRadioButton>(
        this, TabSheetOptions, "RadioButtonGivenName", 12, 40, 120, 20, "指定数据库名");
    EditDatabaseName =
        vcl::Place<vcl::TEdit>(this, TabSheetOptions, "EditDatabaseName", 140, 38, 140, 22);
    LabelSize = vcl::Place<vcl::TLabel>(this, TabSheetOptions, "LabelSize", 12, 76, 120, 16,
                                        "初始容量(M字节)");
    SpinEditSize =
        vcl::Place<vcl::TSpinEdit>(this, TabSheetOptions, "SpinEditSize", 140, 72, 90, 22);
    // The size is in megabytes, as the label says: 15 is the least, the arrows move by 5, and the
    // start value is 30.
    SpinEditSize->SetMinValue(15);
    SpinEditSize->SetMaxValue(999999);
    SpinEditSize->SetIncrement(5);
    SpinEditSize->SetValue(30);
    CheckBoxLimitSize = vcl::Place<vcl::TCheckBox>(this, TabSheetOptions, "CheckBoxLimitSize", 250,
                                                   74, 120, 20, "限制最大容量");
    CheckBoxLimitSize->SetChecked(true);
    LabelFolder = vcl::Place<vcl::TLabel>(this, TabSheetOptions, "LabelFolder", 12, 110, 120, 16,
                                          "设备文件路径");
    EditFolder = vcl::Place<vcl::TEdit>(this, TabSheetOptions, "EditFolder", 140, 106, 360, 22);
    LabelWorkFile = vcl::Place<vcl::TLabel>(this, TabSheetOptions, "LabelWorkFile", 12, 144, 120,
                                            16, "数据缓冲区文件");
    // Prefilled so that the work file check in BackupClick, UnloadYear and ReloadYear passes
    // without a visit to this tab. Clearing the field brings up the NeedWorkFile message there.
    EditWorkFile = vcl::Place<vcl::TEdit>(this, TabSheetOptions, "EditWorkFile", 140, 140, 360, 22,
                                          base::paths::DataFolder() + "tavo.tmp");
    BitBtnPassword = vcl::Place<vcl::TBitBtn>(this, TabSheetOptions, "BitBtnPassword", 140, 180,
                                              100, 28, "口令修改(&E)");
}

// Attaches the handlers once the controls exist. Several of them check a radio button as a side
// effect of another control changing, and code that sets those controls itself has to allow for
// that; see FormShow, UnloadYear and ReloadYear.
void TFormMain::ConnectEvents() {
    OnShow = [this](vcl::TObject* s) { FormShow(s); };
    PageControl->OnChanging = [this](vcl::TObject* s, bool& allow) {
        PageControlChanging(s, allow);
    };
    BitBtnRefresh->OnClick = [this](vcl::TObject*) { RefreshSets(); };
    BitBtnNew->OnClick = [this](vcl::TObject*) {
        PopupMenuNew->Popup(BitBtnNew->Left(), BitBtnNew->Top() + BitBtnNew->Height());
    };
    BitBtnDelete->OnClick = [this](vcl::TObject*) { DeleteSet(); };
    BitBtnTruncateLog->OnClick = [this](vcl::TObject*) { TruncateLog(); };
    BitBtnSelect->OnClick = [this](vcl::TObject*) { SelectSet(); };
    ListViewZtxx->OnDblClick = [this](vcl::TObject*) { SelectSet(); };
    BitBtnPassword->OnClick = [this](vcl::TObject*) {
        std::unique_ptr<TFormChgPassword, vcl::FreeDeleter> form(new TFormChgPassword(nullptr));
        form->ShowModal();
    };
    // Keeps NewSet in step while the user edits. The start value never comes this way, which is
    // one reason why NewAccountSet reads the field again.
    SpinEditSize->OnChange = [this](vcl::TObject*) { NewSet.sizeMB = SpinEditSize->Value(); };
    EditDatabaseName->OnChange = [this](vcl::TObject*) {
        NewSet.databaseName = EditDatabaseName->Text();
    };
    // Checks the first character when the field is left, and only if a given name is in use.
    // "zt01" and "_zt01" pass, "01zt" is refused. An empty name passes here so that the user can
    // leave the field; NewAccountSet refuses it later.
    EditDatabaseName->OnExit = [this](vcl::TObject*) {
        std::string name(base::TrimBlanks(EditDatabaseName->Text()));
        if (!RadioButtonGivenName->Checked() || name.empty()) return;
        // The cast is needed because isalpha is undefined for negative values, and the bytes of
        // Chinese text are negative where char is signed.
        if (std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_') return;
        ShowError("数据库名称必须以字母或下划线开头，请重新输入数据库名。");
        // The field may have been left by a switch to another tab, so its page is brought back
        // first; a control on a hidden page cannot take the focus.
        PageControl->SetActivePage(TabSheetOptions);
        EditDatabaseName->SetFocus();
    };
    // Ctrl held on the press runs the file showing each batch's rows; the click that follows
    // that press runs nothing more.
    BitBtnExec->OnMouseDown = [this](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState shift, int,
                                     int) {
        if (!shift.Contains(vcl::ssCtrl)) return;
        // Set before the run, so the flag is already up when the click belonging to this press
        // arrives.
        skipExecClick_ = true;
        TScriptRunner runner(DatabaseMain);
        runner.RunChosenFile(CurrentSet().database, true);
    };
    BitBtnExec->OnClick = [this](vcl::TObject*) {
        if (skipExecClick_) {
            // The flag is good for one click only. Without the reset, the next plain click would
            // do nothing.
            skipExecClick_ = false;
            return;
        }
        TScriptRunner runner(DatabaseMain);
        runner.RunChosenFile(CurrentSet().database);
    };
    // An upgrade needs a folder, so the button is off while the field is blank. FormShow and the
    // search callback set the text through the same field and so switch the button on as well.
    EditLegacyFolder->OnChange = [this](vcl::TObject*) {
        BitBtnUpgrade->SetEnabled(!base::TrimBlanks(EditLegacyFolder->Text()).empty());
    };
    BitBtnUpgrade->OnClick = [this](vcl::TObject*) {
        TLegacyEntry::Upgrade(ComboBoxVersion->ItemIndex(),
                              static_cast<TLegacyEntry::Product>(ComboBoxProduct->ItemIndex()),
                              EditLegacyFolder->Text());
    };
    BitBtnSearch->OnClick = [this](vcl::TObject*) {
        // The search hands its result to the callback, which puts the folder into the field; the
        // upgrade then starts from there.
        TLegacyEntry::Search(static_cast<TLegacyEntry::Product>(ComboBoxProduct->ItemIndex()),
                             EditLegacyFolder->Text(), [this](const std::string& folder) {
                                 EditLegacyFolder->SetText(folder);
                             });
    };
    BitBtnBrowse->OnClick = [this](vcl::TObject*) { BrowseTable(); };
    BitBtnBackup->OnClick = [this](vcl::TObject*) { BackupClick(true); };
    BitBtnRestore->OnClick = [this](vcl::TObject*) { BackupClick(false); };
    BitBtnUnload->OnClick = [this](vcl::TObject*) { UnloadYear(); };
    BitBtnReload->OnClick = [this](vcl::TObject*) { ReloadYear(); };
    // Changing any detail of a range selects that range, so the user need not click the radio
    // button too. This also happens when code changes the value, which is why the methods below
    // set the radio button last.
    SpinEditYear->OnChange = [this](vcl::TObject*) { RadioButtonYear->SetChecked(true); };
    CheckBoxYearBusiness->OnClick = [this](vcl::TObject*) { RadioButtonYear->SetChecked(true); };
    ComboBoxPeriod->OnChange = [this](vcl::TObject*) { RadioButtonPeriod->SetChecked(true); };
    CheckBoxPeriodBusiness->OnClick = [this](vcl::TObject*) {
        RadioButtonPeriod->SetChecked(true);
    };
    // The target group applies to a year or a period only. A whole-database backup asks for its
    // place in TFormBackupTo, so the group is hidden for it.
    for (vcl::TRadioButton* range : {RadioButtonWhole, RadioButtonYear, RadioButtonPeriod})
        range->OnClick = [this](vcl::TObject*) {
            GroupBoxTarget->SetVisible(!RadioButtonWhole->Checked());
        };
    SpinEditPeriodYear->OnChange = [this](vcl::TObject*) { RadioButtonPeriod->SetChecked(true); };
}

// Gives the first column of the first row as text, or an empty string when there is no result set
// or no row; callers use the empty string as "not found". The caller points DatabaseMain first,
// closes it afterwards and catches the database errors.
std::string TFormMain::Scalar(const std::string& sql) {
    sqlserver::BatchResult result = DatabaseMain.ExecuteBatch(sql);
    const sqlserver::ResultSet* rows = result.FirstResultSet();
    return rows && !rows->rows.empty() ? bde::DisplayText(rows->rows[0][0]) : std::string();
}

// Brings the form to its start state each time it is shown: no set chosen, list reloaded, first
// tab in front.
void TFormMain::FormShow(vcl::TObject*) {
    // With the database emptied, the pages and menus that need a set stay closed until SelectSet
    // runs, even though RefreshSets highlights a row.
    CurrentSet() = {};
    RefreshSets();
    StatusBar->Panels()[1]->SetText("服务器：" + LoginValues().server);
    PageControl->SetActivePage(TabSheetSets);
    // Setting the years can check the year or the period button through OnChange, so the
    // whole-database button is checked after both.
    SpinEditYear->SetValue(CurrentYear());
    SpinEditPeriodYear->SetValue(CurrentYear());
    RadioButtonWhole->SetChecked(true);
    ComboBoxDatabaseType->SetItemIndex(0);
    // Only a blank field gets the current directory; a folder remembered from earlier use is kept.
    if (base::TrimBlanks(EditLegacyFolder->Text()).empty())
        EditLegacyFolder->SetText(std::filesystem::current_path().string());
    // The update script needs the server, so it is skipped when the login did not succeed.
    if (LoginValues().succeeded) {
        TScriptRunner runner(DatabaseMain);
        runner.RunAutoUpdate(ProgramFolder, base::paths::WindowsFolder() + "AutoUp.ini");
    }
}

// Reloads the list from the table tavogl and sets the buttons to match. It runs when the form is
// shown, on the refresh button and after a set has been created or deleted.
void TFormMain::RefreshSets() {
    if (!LoginValues().succeeded) return;
    ListViewZtxx->Items().Clear();
    try {
        PointDatabase(DatabaseMain, "TavoSys");
        sqlserver::BatchResult result = DatabaseMain.ExecuteBatch("select * from tavogl");
        const sqlserver::ResultSet* rows = result.FirstResultSet();
        if (rows) {
            // Maps lower-cased column names to positions, so the code does not depend on the
            // column order of "select *" or on the case the server reports. The names passed to
            // field must therefore be lower case.
            std::map<std::string, std::size_t> at;
            for (std::size_t i = 0; i < rows->columns.size(); ++i)
                at[base::LowerCase(rows->columns[i].name)] = i;
            for (const auto& row : rows->rows) {
                auto field = [&](const char* name) { return bde::DisplayText(row[at[name]]); };
                vcl::TListItem* entry = ListViewZtxx->Items().Add();
                // A set whose syzt is 1 gets a star before its number: 003 appears as *003. Code
                // that takes the number from the caption for a query has to remove the star, as
                // DeleteSet does.
                entry->SetCaption((field("syzt") == "1" ? "*" : "") + field("zth"));
                // This order fills SubItems 0 to 4 and must match the columns made in MakeSetsTab.
                for (const char* name : {"ztmc", "dbname", "dwmc", "cjr", "cjrq"})
                    entry->SubItems().Add(field(name));
            }
        }
    } catch (const base::EDatabaseError& e) {
        ShowError(e.what());
    }
    // Reached after success and after an error alike, so the connection is never left open here.
    DatabaseMain.Close();
    bool any = ListViewZtxx->Items().Count() > 0;
    // This only highlights the first row. CurrentSet() stays as it was until the user chooses a
    // set.
    if (any) ListViewZtxx->SetSelected(ListViewZtxx->Items()[0]);
    // An empty list is disabled, so code that moves the focus here tests Enabled() first.
    ListViewZtxx->SetEnabled(any);
    BitBtnDelete->SetEnabled(any);
    BitBtnSelect->SetEnabled(any);
}

// Makes the highlighted set the current one, shows it in the status bar and loads its table names
// for the table tab.
void TFormMain::SelectSet() {
    vcl::TListItem* item = ListViewZtxx->Selected();
    if (!LoginValues().succeeded || !item) return;
    // A reference to the shared selection, so these assignments take effect at once for every
    // method that reads CurrentSet(). The number is stored as displayed, with its star if there is
    // one.
    TCurrentSet& set = CurrentSet();
    set.no = item->Caption();
    set.name = item->SubItems()[0];
    set.database = item->SubItems()[1];
    StatusBar->Panels()[2]->SetText(set.database);
    StatusBar->Panels()[3]->SetText(set.name);
    ComboBoxTables->Items().Clear();
    try {
        // If this or the query fails, the set stays chosen and the table list stays short or
        // empty; only the message tells the user.
        PointDatabase(DatabaseMain, set.database);
        // Type U in sysobjects selects user tables, leaving system tables and views out of the
        // list.
        sqlserver::BatchResult result =
            DatabaseMain.ExecuteBatch("select name from sysobjects where type = 'U' order by name");
        const sqlserver::ResultSet* rows = result.FirstResultSet();
        if (rows)
            for (const auto& row : rows->rows)
                ComboBoxTables->Items().Add(bde::DisplayText(row[0]));
        if (ComboBoxTables->Items().Count()) ComboBoxTables->SetItemIndex(0);
    } catch (const base::EDatabaseError& e) {
        ShowError(e.what());
    }
    DatabaseMain.Close();
    ShowWarning("请注意，您已经选择并开始使用如下账套：\r\n\r\n   账套号：" + set.no +
                "    账套名称：" + set.name +
                "  \r\n\r\n以后数据管理工具中的所有数据操作均基于该账套。");
}

// Removes the highlighted set, which need not be the current one: first its database, then its row
// in TavoGL. If the database is already gone, only the row is removed, after a separate question.
// Any failure or refusal before that leaves the row in place, so the set remains in the list.
void TFormMain::DeleteSet() {
    vcl::TListItem* item = ListViewZtxx->Selected();
    if (!item) return;
    std::string name = item->SubItems()[0], database = item->SubItems()[1];
    std::string number = item->Caption();
    // The table holds the number without the star that RefreshSets adds, so *003 has to become 003
    // before it can match zth.
    if (!number.empty() && number[0] == '*') number.erase(0, 1);
    if (!AskOkCancel("请注意您要删除的账套是：\n\n账套名：" + name + "    数据库名：" + database +
                     "\n\n您确定删除该账套吗?"))
        return;
    bool present = false;
    try {
        // The check and the drop both run from master, because a database cannot be dropped while
        // a connection is using it, this one included.
        PointDatabase(DatabaseMain, "master");
        present = !Scalar("select name from sysdatabases where name = " + bde::QuotedStr(database))
                       .empty();
    } catch (const base::EDatabaseError&) {
        DatabaseMain.Close();
        ShowError("删除账套失败，请查阅数据库操作日志或退出后重试.");
        return;
    }
    if (present) {
        if (!AskOkCancel("账套被删除后,该账套的所有信息将不能再被恢复,您确定删除该账套吗?")) {
            DatabaseMain.Close();
            return;
        }
        ShowWarning("按下[确定]键，开始删除指定账套。");
        try {
            // The name stands here as an identifier and goes through QuotedName, whereas in the
            // sysdatabases query it is a string value and goes through QuotedStr.
            DatabaseMain.Execute("drop database " + QuotedName(database));
        } catch (const base::EDatabaseError&) {
            // Returning here keeps the TavoGL row, so the user can try again from the list.
            DatabaseMain.Close();
            ShowError("删除账套失败(可能该账套正在使用),请重试.");
            return;
        }
    } else if (!AskYesNo("该账套的数据库已被非法删除,立即删除账套信息吗?")) {
        DatabaseMain.Close();
        return;
    }
    // Clears the selection whichever set was deleted. The empty database name is what
    // RequireSetMenu and PageControlChanging test, so a set must be chosen again.
    CurrentSet().name.clear();
    CurrentSet().database.clear();
    StatusBar->Panels()[2]->SetText("");
    StatusBar->Panels()[3]->SetText("");
    try {
        PointDatabase(DatabaseMain, "TavoSys");
        DatabaseMain.Execute("delete from TavoGL where zth = " + bde::QuotedStr(number));
    } catch (const base::EDatabaseError&) {
        ShowError("删除账套记录时失败,请重试.");
    }
    DatabaseMain.Close();
    // Run after a failed delete as well, so the list shows what the table really holds.
    RefreshSets();
}

// Works on the highlighted row, not on CurrentSet(). It confirms that the database still exists
// before it sends the command.
void TFormMain::TruncateLog() {
    vcl::TListItem* item = ListViewZtxx->Selected();
    if (!item) return;
    std::string database = item->SubItems()[1];
    if (!AskOkCancel("您确定指定账套的数据库操作日志吗?")) return;
    try {
        PointDatabase(DatabaseMain, "master");
        if (Scalar("select name from sysdatabases where name = " + bde::QuotedStr(database))
                .empty()) {
            DatabaseMain.Close();
            ShowError("该账套的数据库已被非法删除。");
            return;
        }
    } catch (const base::EDatabaseError&) {
        DatabaseMain.Close();
        ShowError("删除账套失败，请查阅数据库操作日志或退出后重试.");
        return;
    }
    try {
        // With no_log the server discards the inactive part of the transaction log without saving
        // a copy, so that part can no longer serve for a restore.
        DatabaseMain.Execute("dump transaction " + QuotedName(database) + " with no_log");
    } catch (const base::EDatabaseError&) {
        ShowError("删除当前账套的数据库操作日志时，出现意外错误。");
    }
    DatabaseMain.Close();
}

// Collects the options for a new set, checks a name given by the user and opens the wizard.
void TFormMain::NewAccountSet() {
    // Read afresh at each start, because the naming mode, the size limit and the folder have no
    // handler that keeps NewSet current.
    NewSet.sizeMB = SpinEditSize->Value();
    NewSet.automaticName = RadioButtonAutoName->Checked();
    NewSet.limitSize = CheckBoxLimitSize->Checked();
    NewSet.dataFolder = std::string(base::TrimBlanks(EditFolder->Text()));
    // An automatic name skips both checks. A given one must not be blank or belong to an existing
    // database; in either case the user is taken to the field on the options tab.
    if (!NewSet.automaticName) {
        std::string name(base::TrimBlanks(EditDatabaseName->Text()));
        if (name.empty()) {
            ShowError("数据库名不能为空,请设定.");
            PageControl->SetActivePage(TabSheetOptions);
            EditDatabaseName->SetFocus();
            return;
        }
        NewSet.databaseName = name;
        bool used = false;
        try {
            PointDatabase(DatabaseMain, "master");
            used = !Scalar("select name from sysdatabases where name = " + bde::QuotedStr(name))
                        .empty();
        } catch (const base::EDatabaseError&) {
            DatabaseMain.Close();
            ShowError("检查数据库名是否重复时发生错误,原因请查SQL Server操作日志.");
            return;
        }
        if (used) {
            DatabaseMain.Close();
            ShowError("新建数据库名重复，请在<选项>中指定数据库名。");
            PageControl->SetActivePage(TabSheetOptions);
            EditDatabaseName->SetFocus();
            return;
        }
    }
    // Closes what the name check opened before the wizard starts its own work.
    DatabaseMain.Close();
    std::unique_ptr<TFormJZT, vcl::FreeDeleter> wizard(
        new TFormJZT(nullptr, NewSet, ProgramFolder));
    wizard->ShowModal();
    // Frees the wizard before the list is reloaded. The reload happens whatever the wizard's
    // outcome was.
    wizard.reset();
    RefreshSets();
}

// Tests for a table by selecting from it: if the server raises no error, the table is there, even
// when it has no rows. Any database error counts as absent. The name goes into the statement as it
// stands, so pass only fixed table names.
bool TFormMain::CurrentSetHas(const std::string& table) {
    bool present = false;
    try {
        PointDatabase(DatabaseMain, CurrentSet().database);
        DatabaseMain.ExecuteBatch("select * from " + table);
        present = true;
    } catch (const base::EDatabaseError&) {
    }
    DatabaseMain.Close();
    return present;
}

// True at once when the table is absent, so nothing is asked for a first installation; otherwise
// the user's answer decides.
bool TFormMain::ModuleMayBeCreated(const std::string& parameterTable, const std::string& question) {
    return !CurrentSetHas(parameterTable) || AskYesNo(question, vcl::mtWarning);
}

// Guards the menu actions that need a set: the action runs only if one is chosen, otherwise the
// user is sent to the list.
void TFormMain::RequireSetMenu(const std::function<void()>& action) {
    if (CurrentSet().database.empty()) {
        ShowWarning(ChooseSetFirst);
        PageControl->SetActivePage(TabSheetSets);
        // A disabled control cannot take the focus, and RefreshSets disables the list when there
        // are no sets.
        if (ListViewZtxx->Enabled()) ListViewZtxx->SetFocus();
        return;
    }
    action();
}

void TFormMain::PageControlChanging(vcl::TObject*, bool& allowChange) {
    // The page being left is the active one; the one asked for is not known before the change,
    // so every page but the two free ones is checked after it in OnChange.
    allowChange = true;
    // Attached anew at each change, with the same function every time, so the repetition has no
    // further effect.
    PageControl->OnChange = [this](vcl::TObject*) {
        vcl::TTabSheet* page = PageControl->ActivePage();
        if (page == TabSheetSets || page == TabSheetOptions || !CurrentSet().database.empty())
            return;
        ShowWarning("请首先选择需要操作的账套，或新建账套，参数在<选项>中设置。");
        // The return goes to a page that the test above lets through, so it cannot set off a
        // second warning.
        PageControl->SetActivePage(TabSheetSets);
        if (ListViewZtxx->Enabled()) ListViewZtxx->SetFocus();
    };
}

std::string TFormMain::WorkFile() const {
    return Unquoted(EditWorkFile->Text());
}

// Entry point for both buttons; true backs up and false restores. A whole database goes to
// TFormBackupTo, a year or a period to the text backup or restore.
void TFormMain::BackupClick(bool backup) {
    if (WorkFile().empty()) {
        ShowWarning(NeedWorkFile);
        return;
    }
    if (RadioButtonWhole->Checked()) {
        if (LoginValues().version > "7.00") {
            ShowWarning("SQL Server7.0以上版本的数据库备份请在SQL Manager中进行。");
            return;
        }
        std::unique_ptr<TFormBackupTo, vcl::FreeDeleter> form(
            new TFormBackupTo(nullptr, backup, DatabaseMain));
        form->ShowModal();
        return;
    }
    // TextBackup returns a bool and TextRestore nothing; the cast gives both branches the type
    // void, which the conditional operator needs.
    backup ? static_cast<void>(TextBackup(BackupPlace(false), false))
           : TextRestore(BackupPlace(false));
}

// Reads the target from the unload tab or the backup tab. The work file comes from the options tab
// in both cases, and callers have already made sure that it is not blank.
TextBackupPlace TFormMain::BackupPlace(bool unloadTab) const {
    TextBackupPlace place;
    place.volumes = (unloadTab ? RadioButtonUnloadToDisks : RadioButtonToDisks)->Checked();
    std::string file = Unquoted((unloadTab ? EditUnloadFile : EditBackupFile)->Text());
    // A blank name leaves the field at its default instead of mapping an empty path.
    if (!file.empty()) place.file = base::paths::MapWindowsPath(file);
    std::string drive = (unloadTab ? ComboBoxUnloadDrive : ComboBoxDrive)->Text();
    // Only the letter is kept: "B:" becomes 'B'.
    if (!drive.empty()) place.drive = drive[0];
    place.workFile = base::paths::MapWindowsPath(WorkFile());
    return place;
}

// Turns the controls of the backup tab into a scope and runs the backup form, returning whether it
// completed. It reads the controls even when unloading, so UnloadYear has to set them first.
bool TFormMain::TextBackup(const TextBackupPlace& place, bool unloading) {
    // Anything that is not a year is treated as a period; BackupClick has dealt with the whole
    // database before this point.
    bool year = RadioButtonYear->Checked();
    TextBackupScope scope;
    scope.year = std::to_string(year ? SpinEditYear->Value() : SpinEditPeriodYear->Value());
    // The period is -1 for a full year, 0 for the opening balance and 1 to 13 for a single period.
    scope.period = year ? -1 : ComboBoxPeriod->ItemIndex();
    scope.businessOnly = year ? CheckBoxYearBusiness->Checked() : CheckBoxPeriodBusiness->Checked();
    scope.setNo = CurrentSet().no;
    scope.setName = CurrentSet().name;
    scope.database = CurrentSet().database;
    // An unload backup is never marked as fit for other sets, whatever the check box says.
    scope.anySet = !unloading && CheckBoxAnySet->Checked();
    std::unique_ptr<TFormBackup, vcl::FreeDeleter> form(
        new TFormBackup(nullptr, DatabaseMain, scope, place, unloading));
    form->ShowModal();
    return form->Completed();
}

// The counterpart of TextBackup, reading the same controls, with the operator option in addition.
void TFormMain::TextRestore(const TextBackupPlace& place) {
    bool year = RadioButtonYear->Checked();
    TextRestoreTarget target;
    target.year = std::to_string(year ? SpinEditYear->Value() : SpinEditPeriodYear->Value());
    // This scope is filled only with the year and period, to obtain the key from the same
    // PeriodKey method instead of building it a second time here.
    TextBackupScope key;
    key.year = target.year;
    key.period = year ? -1 : ComboBoxPeriod->ItemIndex();
    target.periodKey = key.PeriodKey();
    target.setNo = CurrentSet().no;
    target.database = CurrentSet().database;
    target.businessOnly =
        year ? CheckBoxYearBusiness->Checked() : CheckBoxPeriodBusiness->Checked();
    target.includeOperators = CheckBoxOperators->Checked();
    std::unique_ptr<TFormRestore, vcl::FreeDeleter> form(
        new TFormRestore(nullptr, DatabaseMain, target, place));
    form->ShowModal();
}

// Deletes one year from the current set, offering a full backup first. The backup borrows the
// controls of the backup tab and puts them back afterwards.
void TFormMain::UnloadYear() {
    if (WorkFile().empty()) {
        ShowWarning(NeedWorkFile);
        return;
    }
    std::string year = std::to_string(SpinEditUnloadYear->Value());
    std::string lost = "数据卸载后，" + year + "年度的数据将被永远地删除。";
    if (!AskYesNo(lost + "\n\n您确定继续吗？")) return;
    if (AskYesNo(
            lost +
            "\n\n建议您作好该年度所有数据的备份，以便日后恢复使用。\n\n您立即作数据备份吗？")) {
        // Remembered because TextBackup takes its input from these controls, and the user's own
        // choices must survive.
        int keptYear = SpinEditYear->Value();
        bool keptBusiness = CheckBoxYearBusiness->Checked();
        vcl::TRadioButton* keptRange = RadioButtonWhole->Checked()    ? RadioButtonWhole
                                       : RadioButtonPeriod->Checked() ? RadioButtonPeriod
                                                                      : RadioButtonYear;
        // Selects the full year with all its content, not just business and summary data, so the
        // backup covers more than the unload removes.
        RadioButtonYear->SetChecked(true);
        SpinEditYear->SetValue(SpinEditUnloadYear->Value());
        CheckBoxYearBusiness->SetChecked(false);
        TextBackup(BackupPlace(true), true);
        // The spin edit and the check box can both select the year range through their handlers,
        // so the remembered range button has to be restored last.
        SpinEditYear->SetValue(keptYear);
        CheckBoxYearBusiness->SetChecked(keptBusiness);
        keptRange->SetChecked(true);
    }
    // Asked whether or not a backup was made, as the last chance to stop before the deletion.
    if (!AskYesNo(year + "年度业务及汇总数据将被永远地删除!\n\n您确定开始删除吗？")) return;
    try {
        PointDatabase(DatabaseMain, CurrentSet().database);
        DeleteYear(DatabaseMain, year);
    } catch (const base::EDatabaseError&) {
        DatabaseMain.Close();
        ShowError("数据卸载时发现意外错误，请与Tavo公司技术支持部联系。");
        return;
    }
    DatabaseMain.Close();
    ShowInformation(year +
                    "年度业务及汇总数据已经被成功地删除。\n\n您可以用该年度的数据备份进行恢复。");
}

// Puts an unloaded year back from its file. The year must be empty first: existing vouchers or
// balances stop the reload, so restored rows cannot mix with present ones.
void TFormMain::ReloadYear() {
    if (WorkFile().empty()) {
        ShowWarning(NeedWorkFile);
        return;
    }
    if (!AskYesNo("您确定立即重装数据吗？")) return;
    std::string year = std::to_string(SpinEditUnloadYear->Value());
    try {
        PointDatabase(DatabaseMain, CurrentSet().database);
        const long long vouchers = YearVoucherCount(DatabaseMain, year);
        if (vouchers != 0) {
            DatabaseMain.Close();
            ShowWarning("已经有该年度的数据，有" + std::to_string(vouchers) + "张凭证。");
            return;
        }
        if (YearHasBalances(DatabaseMain, year)) {
            DatabaseMain.Close();
            ShowWarning("已经有该年度汇总数据。");
            return;
        }
    } catch (const base::EDatabaseError&) {
        DatabaseMain.Close();
        return;
    }
    // The checks are finished, so the connection is closed before the restore form receives
    // DatabaseMain.
    DatabaseMain.Close();
    vcl::TRadioButton* keptRange = RadioButtonWhole->Checked()    ? RadioButtonWhole
                                   : RadioButtonPeriod->Checked() ? RadioButtonPeriod
                                                                  : RadioButtonYear;
    int keptYear = SpinEditYear->Value();
    bool keptBusiness = CheckBoxYearBusiness->Checked();
    RadioButtonYear->SetChecked(true);
    SpinEditYear->SetValue(SpinEditUnloadYear->Value());
    // Unlike the backup in UnloadYear, the reload is limited to business and summary data, which
    // is what the unload message says was deleted.
    CheckBoxYearBusiness->SetChecked(true);
    TextRestore(BackupPlace(true));
    // Same order as in UnloadYear: the range button comes last because the two lines before it can
    // change it.
    SpinEditYear->SetValue(keptYear);
    CheckBoxYearBusiness->SetChecked(keptBusiness);
    keptRange->SetChecked(true);
}

void TFormMain::BrowseTable() {
    // The browser shows any table of the set: the server's sa login is asked for again first,
    // in place of an access code built into the program.
    std::string password;
    if (!vcl::InputQuery("数据库浏览", "请输入数据库服务器sa的口令：", password)) return;
    // A separate connection, so the sa login does not replace the one DatabaseMain uses.
    bde::TDatabase check;
    check.SetDatabaseName("browsecheck");
    PointDatabase(check, CurrentSet().database);
    // Set after PointDatabase, so the login used by Open is sa with the password just typed.
    check.Params().SetValue("USER NAME", "sa");
    check.Params().SetValue("PASSWORD", password);
    try {
        // Opening is the password check itself; a wrong password arrives as an exception.
        check.Open();
    } catch (const base::EDatabaseError&) {
        ShowError("数据库服务器，用户名或口令错,连接失败.");
        return;
    }
    std::unique_ptr<TFormBrowser, vcl::FreeDeleter> browser(new TFormBrowser(nullptr));
    // A table is read over the checked connection. A dbf file needs none, yet the password is
    // required for it too, as the check comes before this choice.
    if (RadioButtonCurrentSet->Checked())
        browser->ShowTable(check, std::string(base::TrimBlanks(ComboBoxTables->Text())));
    else
        browser->ShowDbfFile(
            base::paths::MapWindowsPath(std::string(base::TrimBlanks(EditFileName->Text()))));
    check.Close();
}

// Creates a module's tables from a script below the program folder, all in one transaction. With
// project set, it then marks the set's record and clears the selection.
void TFormMain::RunCostScript(const std::string& file, const std::string& kind, bool project) {
    std::filesystem::path path = std::filesystem::path(ProgramFolder) / file;
    if (!std::filesystem::exists(path)) {
        // Cuts the ending 帐套 off by its length in bytes, and the next text adds it again: 成本帐套 is
        // cut to 成本. The kind passed in must therefore end with these two characters.
        ShowWarning("建立" + kind.substr(0, kind.size() - std::string("帐套").size()) +
                    "帐套的脚本不存在。");
        return;
    }
    try {
        PointDatabase(DatabaseMain, CurrentSet().database);
        // One transaction spans all batches, so a script that fails halfway leaves none of its
        // earlier batches behind.
        DatabaseMain.StartTransaction();
        for (const std::string& batch : GoTerminatedBatches(ReadScriptLines(path.string())))
            DatabaseMain.Execute(batch);
        DatabaseMain.Commit();
    } catch (const std::exception&) {
        // The failure may come from connecting, before any transaction was started, so this is
        // checked before rolling back. The catch takes every standard exception, which includes
        // trouble reading the script.
        if (DatabaseMain.InTransaction()) DatabaseMain.Rollback();
        DatabaseMain.Close();
        ShowWarning(kind + "创建失败！");
        return;
    }
    ShowInformation(kind + "创建成功!");
    if (project) {
        try {
            PointDatabase(DatabaseMain, "TavoSys");
            // Appends PM to ljxt directly after its text, with trailing blanks removed: 'AB  '
            // becomes 'ABPM'. The charindex condition skips a record that already has the mark, so
            // a second run adds nothing. The script is already committed by now, so an error here
            // does not undo the tables.
            DatabaseMain.Execute("update TavoGL set ljxt = rtrim(ljxt) + 'PM' where zth = " +
                                 bde::QuotedStr(CurrentSet().BareNo()) +
                                 " and charindex('PM', ljxt) = 0");
        } catch (const base::EDatabaseError& e) {
            ShowError(e.what());
        }
        // Without a database name the set counts as not chosen, so the user has to select it
        // again. This happens even if the update above failed.
        CurrentSet().database.clear();
    }
    DatabaseMain.Close();
}

}  // namespace setkeeper
