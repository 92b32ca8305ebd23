/*
 * Runs the window that lists a company's card items and lets a user with the edit right add,
 * change or delete the user-defined ones. Items are read into rows_ and split by name over two
 * list pages; a click on a name looks it up in rows_ to fill the entry boxes. Adding or modifying
 * opens an entry, marked by pending_ and by mode_ ("ADD" or "EDIT"). Saving checks the boxes,
 * writes through a provider and reads the items again; a refused save leaves the entry open, while
 * a failed write ends it. Each item has a column in the card table FA_KP, so changing or deleting
 * one first confirms that the column exists.
 */
#include "assetdesk/codes/formkpxm.h"

#include "assetdesk/cards/cardlookups.h"
#include "assetdesk/cards/providercarddatabase.h"
#include "assetdesk/codes/codesdatabase.h"
#include "assetdesk/codes/codetableform.h"
#include "assetdesk/codes/toolbutton.h"
#include "assetdesk/codetables/carditems.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/operationlog.h"
#include "assetdesk/session/session.h"
#include "common/session/datamodulepubvexo.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/place.h"

namespace assetdesk {

namespace {

// A letter's position is the type's position in ComboBoxSJLX: C 0, D 1, N 2, I 3. The type checks
// in ComboBoxSJLXChange and CheckEntry use these positions as plain numbers, so a new or moved
// type must be changed in all of these places together.
constexpr const char* TypeLetters = "CDNI";
constexpr int EditRight = 0;
constexpr int ViewRight = 1;

using base::Trimmed;

std::string Company() {
    return Session().GszCompanyCode;
}

void Inform(const std::string& text) {
    vcl::MessageDlg(text, vcl::mtInformation, {vcl::mbOK});
}

// Gives -1 for a letter that is not in TypeLetters. ShowItem passes that on as "nothing selected",
// and CheckEntry then refuses to save until a type is chosen.
int TypeIndex(char type) {
    const std::string letters = TypeLetters;
    const auto at = letters.find(type);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

// The lookups go as the shared data module's do; the item's writes through the window's own
// statement providers.
TProviderCardDatabase Lookups() {
    return CodesDatabase();
}

// Adding and changing write through "ProviderSave", deleting through "ProviderSave_Brel".
TProviderCardDatabase Writes(const char* provider) {
    return CodesDatabase("ProviderStaticPUB", provider);
}

}  // namespace

// The order of the steps matters: the tool buttons come first because the menu table keeps
// pointers to them, and the lists, boxes and menus must all exist before ReadItems and PageChanged
// fill and enable them.
TFormKpxm::TFormKpxm(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormKpxm");
    SetFormStyle(vcl::fsMDIChild);
    SetCaption(Caption);
    SetBounds(0, 0, 632, 420);
    auto& connection = TDataModuleConnect::Instance().Connection();
    common::BindToProvider(ClientDataSetXMDY, &connection, "ProviderStaticPUB");
    common::BindToProvider(ClientDataSetPrint, &connection, "ProviderSelect");

    auto button = [this](const char* name, const char* caption, const char* hint, int left,
                         std::function<void()> action) {
        return NewToolButton(this, this, name, caption, hint, left, std::move(action));
    };
    SpeedItemPreview = button("SpeedItemPreview", "预览", "预览", 4, [this] { PrintClick(true); });
    SpeedItemPrint = button("SpeedItemPrint", "打印", "打印", 72, [this] { PrintClick(false); });
    SpeedItemAdd = button("SpeedItemAdd", "增加", "增加卡片项目", 140, [this] { AddClick(); });
    SpeedItemDelete =
        button("SpeedItemDelete", "删除", "删除卡片项目", 208, [this] { DeleteClick(); });
    SpeedItemModify =
        button("SpeedItemModify", "修改", "修改卡片项目", 276, [this] { ModifyClick(); });
    SpeedItemSave = button("SpeedItemSave", "保存", "保存修改资料", 344, [this] { SaveClick(); });
    SpeedItemCancel = button("SpeedItemCancel", "取消", "取消操作", 412, [this] { CancelClick(); });
    SpeedItemHelp =
        button("SpeedItemHelp", "帮助", "帮助", 480, [] { vcl::Application->HelpContext(10070); });
    SpeedItemExit = button("SpeedItemExit", "退出", "退出卡片项目设置", 548, [this] { Close(); });

    PageControlGDX = new vcl::TPageControl(this);
    PageControlGDX->SetName("PageControlGDX");
    PageControlGDX->SetParent(this);
    PageControlGDX->SetBounds(8, 40, 230, 318);
    auto page = [this](const char* name, const char* caption, vcl::TListBox*& list,
                       const char* listName, const char* hint) {
        auto* sheet = new vcl::TTabSheet(this);
        sheet->SetName(name);
        sheet->SetPageControl(PageControlGDX);
        sheet->SetCaption(caption);
        list = new vcl::TListBox(this);
        list->SetName(listName);
        list->SetParent(sheet);
        list->SetAlign(vcl::alClient);
        list->SetHint(hint);
        list->SetShowHint(true);
        // The handler captures a copy of the pointer, because list is a reference parameter that
        // ends with this call.
        vcl::TListBox* self = list;
        list->OnClick = [this, self](vcl::TObject*) { ListClick(self); };
        return sheet;
    };
    TabSheetGDX = page("TabSheetGDX", "固定项", ListBoxGDX, "ListBoxGDX", "系统预定义的固定项");
    TabSheetZDYX =
        page("TabSheetZDYX", "自定义项", ListBoxZDYX, "ListBoxZDYX", "用户定义的自定义项");
    PageControlGDX->OnChanging = [this](vcl::TObject*, bool& allow) { PageChanging(allow); };
    PageControlGDX->OnChange = [this](vcl::TObject*) { PageChanged(); };

    auto label = [this](const char* name, const char* caption, int top) {
        auto* l = new vcl::TLabel(this);
        l->SetName(name);
        l->SetParent(this);
        l->SetCaption(caption);
        l->SetBounds(256, top + 3, 80, 18);
    };
    label("LabelXMMC", "项目名:", 72);
    label("LabelSJLX", "数据类型:", 108);
    label("LabelZDCD", "长度:", 144);
    label("LabelXSWS", "小数位数:", 180);
    EditXMMC = new vcl::TEdit(this);
    EditXMMC->SetName("EditXMMC");
    EditXMMC->SetParent(this);
    EditXMMC->SetBounds(340, 72, 190, 22);
    EditXMMC->SetMaxLength(16);
    ComboBoxSJLX = new vcl::TComboBox(this);
    ComboBoxSJLX->SetName("ComboBoxSJLX");
    ComboBoxSJLX->SetParent(this);
    ComboBoxSJLX->SetStyle(vcl::csDropDownList);
    ComboBoxSJLX->SetBounds(340, 108, 190, 22);
    for (const char* type : {"字符型", "日期型", "数字型", "整  型"})
        ComboBoxSJLX->Items().Add(type);
    ComboBoxSJLX->OnChange = [this](vcl::TObject*) { ComboBoxSJLXChange(); };
    // Covers an add that reaches this box with no type selected: the first type is taken, and the
    // length and decimals boxes are set to suit it.
    ComboBoxSJLX->OnEnter = [this](vcl::TObject*) {
        if (mode_ == "ADD" && ComboBoxSJLX->ItemIndex() < 0) {
            ComboBoxSJLX->SetItemIndex(0);
            ComboBoxSJLXChange();
        }
    };
    // The number cannot be typed, only stepped between 0 and 999. The range is wider than what an
    // item may have; the limits of each type are applied in CheckEntry.
    auto spin = [this](const char* name, int top) {
        auto* s = new vcl::TSpinEdit(this);
        s->SetName(name);
        s->SetParent(this);
        s->SetMinValue(0);
        s->SetMaxValue(999);
        s->SetEditorEnabled(false);
        s->SetBounds(340, top, 100, 22);
        return s;
    };
    RxSpinEditZDCD = spin("RxSpinEditZDCD", 144);
    RxSpinEditXSWS = spin("RxSpinEditXSWS", 180);
    // Return in an entry box goes on to the next box.
    for (vcl::TWinControl* box : std::initializer_list<vcl::TWinControl*>{
             EditXMMC, ComboBoxSJLX, RxSpinEditZDCD, RxSpinEditXSWS}) {
        box->OnKeyDown = [this, box](vcl::TObject*, vcl::WORD& key, vcl::TShiftState) {
            if (key != vcl::VK_RETURN) return;
            // Clearing the key consumes the Return, so the box does not process it as well.
            key = 0;
            SelectNext(box, true, true);
        };
    }

    auto menuItem = [this](vcl::TMenuItem* parent, const char* name, const char* caption,
                           std::function<void()> action) {
        return vcl::NewMenuItem(this, parent, name, caption, std::move(action));
    };
    MainMenu1 = new vcl::TMainMenu(this);
    MainMenu1->SetName("MainMenu1");
    vcl::TMenuItem* file = menuItem(MainMenu1->Items(), "N1", "文件(&F)", nullptr);
    auto* preview = menuItem(file, "N2", "打印预览(&R)", [this] { MenuPrintClick(true); });
    auto* print = menuItem(file, "N3", "打印(&P)", [this] { MenuPrintClick(false); });
    menuItem(file, "N4", "退出(&X)", [this] { Close(); });
    vcl::TMenuItem* run = menuItem(MainMenu1->Items(), "N5", "执行(&R)", nullptr);
    // Ties each menu item to the tool button whose enabled state it follows. The last value marks
    // the editing commands, which SyncMenus hides while the built-in page is shown; preview and
    // print stay visible on both pages.
    menuCommands_ = {
        {preview, SpeedItemPreview, false},
        {print, SpeedItemPrint, false},
        {menuItem(run, "N6", "增加项目(&A)", [this] { AddClick(); }), SpeedItemAdd, true},
        {menuItem(run, "N7", "删除项目(&D)", [this] { DeleteClick(); }), SpeedItemDelete, true},
        {menuItem(run, "N8", "修改项目(&E)", [this] { ModifyClick(); }), SpeedItemModify, true},
        {menuItem(run, "N9", "保存(&S)", [this] { SaveClick(); }), SpeedItemSave, true},
        {menuItem(run, "N10", "取消操作(&C)", [this] { CancelClick(); }), SpeedItemCancel, true}};
    SetMenu(MainMenu1);
    PopupMenu1 = new vcl::TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    const std::pair<const char*, vcl::TButton*> popup[] = {{"增加项目(&A)", SpeedItemAdd},
                                                           {"删除项目(&D)", SpeedItemDelete},
                                                           {"修改项目(&E)", SpeedItemModify},
                                                           {"保存项目(&S)", SpeedItemSave},
                                                           {"取消操作(&C)", SpeedItemCancel}};
    int number = 11;
    for (const auto& [caption, source] : popup) {
        // A plain pointer copy for the lambda to capture, since a structured binding cannot be
        // captured portably. The popup items go through the button's Click, so they run the same
        // action as the tool bar.
        vcl::TButton* target = source;
        auto* item = menuItem(PopupMenu1->Items(), ("N" + std::to_string(number++)).c_str(),
                              caption, [target] { target->Click(); });
        menuCommands_.push_back({item, source, true});
    }
    PageControlGDX->SetPopupMenu(PopupMenu1);
    ListBoxZDYX->SetPopupMenu(PopupMenu1);

    FormPrintKPXM = new common::TFormPrint(this);
    FormPrintKPXM->SetName("FormPrintKPXM");

    OnCloseQuery = [this](vcl::TObject*, bool& canClose) { CloseQuery(canClose); };
    // The window frees itself on closing, so nothing may use a pointer to it afterwards. The log
    // row opened in the constructor is ended here.
    OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
        ClientDataSetXMDY.Close();
        EndOperationLog(logRow_);
        action = vcl::caFree;
    };

    logRow_ = BeginOperationLog("编辑卡片项目");
    ReadItems();
    PageControlGDX->SetActivePage(TabSheetGDX);
    // Called directly so that the boxes, the commands and the first item are set up for the
    // opening page without waiting for a page change by the user.
    PageChanged();
    DoCreate();
}

TFormKpxm::~TFormKpxm() = default;

// Rebuilds rows_ and both lists from the database. Clearing rows_ invalidates every pointer
// FindItem has returned, so callers must look an item up again after this call.
void TFormKpxm::ReadItems() {
    ClientDataSetXMDY.Close();
    ClientDataSetXMDY.SetData(ClientDataSetXMDY.DataRequest(
        data::Variant(CardItemListSelect(Company()))));
    rows_.clear();
    ListBoxGDX->Clear();
    ListBoxZDYX->Clear();
    for (ClientDataSetXMDY.First(); !ClientDataSetXMDY.Eof(); ClientDataSetXMDY.Next()) {
        TItemRow row;
        auto text = [this](const char* field) {
            return common::FieldText(ClientDataSetXMDY, field);
        };
        row.Item.Name = text("name");
        row.Item.Xmdm = ClientDataSetXMDY.FieldByName("xmdm").AsInteger();
        row.Item.FName = text("FName");
        const std::string type = text("FType");
        // An empty type is read as a character item.
        row.Item.FType = type.empty() ? 'C' : type[0];
        row.Item.FLen = ClientDataSetXMDY.FieldByName("FLen").AsInteger();
        row.Item.FDec = ClientDataSetXMDY.FieldByName("FDec").AsInteger();
        row.BuiltIn = text("gdyn") == "1";
        (row.BuiltIn ? ListBoxGDX : ListBoxZDYX)->Items().Add(row.Item.Name);
        rows_.push_back(row);
    }
}

// Names are the only link between the list boxes and rows_. The match is exact and the first hit
// wins; the pointer points into rows_ and holds until the next ReadItems.
const TFormKpxm::TItemRow* TFormKpxm::FindItem(const std::string& name) const {
    for (const TItemRow& row : rows_)
        if (row.Item.Name == name) return &row;
    return nullptr;
}

// A null row blanks the boxes, which is how an empty list and a fresh add are shown.
void TFormKpxm::ShowItem(const TItemRow* row) {
    if (!row) {
        EditXMMC->SetText("");
        ComboBoxSJLX->SetItemIndex(-1);
        RxSpinEditZDCD->SetValue(0);
        RxSpinEditXSWS->SetValue(0);
        return;
    }
    EditXMMC->SetText(row->Item.Name);
    ComboBoxSJLX->SetItemIndex(TypeIndex(row->Item.FType));
    RxSpinEditZDCD->SetValue(row->Item.FLen);
    RxSpinEditXSWS->SetValue(row->Item.FDec);
}

// Selects and shows the first item of the active page, or blanks the boxes when that page has no
// items, so no item from the other page stays on display.
void TFormKpxm::ShowFirstItem() {
    vcl::TListBox* list = UserPage() ? ListBoxZDYX : ListBoxGDX;
    if (list->Items().Count() == 0) {
        ShowItem(nullptr);
        return;
    }
    list->SetItemIndex(0);
    ShowItem(FindItem(list->Items()[0]));
}

bool TFormKpxm::UserPage() const {
    return PageControlGDX->ActivePage() == TabSheetZDYX;
}

// Reads mode_, so mode_ must be set or cleared before the call. Name and type open only for an
// add: in a change SaveEdit finds the row by its name, and a different name would miss it. Both
// entry commands narrow the decimals box after this call, because it is switched on here for any
// type.
void TFormKpxm::EnableBoxes(bool on) {
    EditXMMC->SetEnabled(on && mode_ == "ADD");
    ComboBoxSJLX->SetEnabled(on && mode_ == "ADD");
    RxSpinEditZDCD->SetEnabled(on);
    RxSpinEditXSWS->SetEnabled(on);
}

// During an entry only save and cancel act; otherwise the page and the rights decide.
void TFormKpxm::SetEntryCommands(bool entry) {
    // Editing needs all three: no entry under way, the user-defined page in front, and the edit
    // right.
    const bool edit = !entry && UserPage() && Session().FunctionRights.at(EditRight);
    SpeedItemAdd->SetEnabled(edit);
    SpeedItemDelete->SetEnabled(edit);
    SpeedItemModify->SetEnabled(edit);
    SpeedItemSave->SetEnabled(entry);
    SpeedItemCancel->SetEnabled(entry);
    SpeedItemPreview->SetEnabled(!entry);
    SpeedItemPrint->SetEnabled(!entry);
    // Must come last, as it copies the button states set above to the menus.
    SyncMenus();
}

void TFormKpxm::SyncMenus() {
    for (const TMenuCommand& command : menuCommands_) {
        command.Item->SetEnabled(command.Button->Enabled());
        if (command.EntryCommand) command.Item->SetVisible(UserPage());
    }
}

// Common end of an entry, whether saved, failed or cancelled. The flags are cleared before the
// boxes and commands are set, and the items are read again so that the lists show what is stored.
// The selection goes to the first item of the page, not to the one just saved.
void TFormKpxm::EndEntry() {
    pending_ = false;
    mode_.clear();
    ReadItems();
    EnableBoxes(false);
    SetEntryCommands(false);
    ShowFirstItem();
}

void TFormKpxm::ListClick(vcl::TListBox* list) {
    // A click in the user-defined list during an entry drops the entry without asking, then shows
    // the clicked item. Nothing has been written at that point, so the lists need no new read.
    if (list == ListBoxZDYX && pending_) {
        pending_ = false;
        mode_.clear();
        EnableBoxes(false);
        SetEntryCommands(false);
    }
    const int index = list->ItemIndex();
    if (index < 0) return;
    ShowItem(FindItem(list->Items()[index]));
}

// Runs while the old page is still active, so UserPage tells which page is being left. On OK the
// page changes only if the save succeeds: a refused check keeps the entry open, a failed write
// ends it, and both stay on this page. On Cancel the entry is dropped and the change goes ahead.
void TFormKpxm::PageChanging(bool& allow) {
    if (!pending_ || !UserPage()) return;
    const std::string question = "是否保存项目：" + EditXMMC->Text() + "？";
    if (vcl::MessageDlg(question, vcl::mtInformation, {vcl::mbOK, vcl::mbCancel}) == vcl::mrOk) {
        allow = SaveClick();
        return;
    }
    CancelClick();
}

void TFormKpxm::PageChanged() {
    EnableBoxes(false);
    SetEntryCommands(pending_);
    ShowFirstItem();
}

void TFormKpxm::AddClick() {
    if (!UserPage() || !Session().FunctionRights.at(EditRight)) return;
    // The mode has to be set before EnableBoxes, which opens the name and type boxes only for
    // "ADD".
    mode_ = "ADD";
    pending_ = true;
    ShowItem(nullptr);
    EnableBoxes(true);
    // An add starts as a character item, which has no decimals, so that box is set to 0 and
    // locked.
    ComboBoxSJLX->SetItemIndex(0);
    RxSpinEditXSWS->SetValue(0);
    RxSpinEditXSWS->SetEnabled(false);
    SetEntryCommands(true);
    EditXMMC->SetFocus();
}

// Sets length and decimals to suit the chosen type, during an add only. Date (1) and integer (3)
// are fixed at length 8 with 0 decimals and both boxes locked. Going from date to character (0)
// unlocks the length but leaves it at 8, while decimals stay 0 and locked. Only the numeric type
// (2) opens the decimals box.
void TFormKpxm::ComboBoxSJLXChange() {
    if (mode_ != "ADD") return;
    const int type = ComboBoxSJLX->ItemIndex();
    if (type == 1 || type == 3) {
        RxSpinEditZDCD->SetValue(8);
        RxSpinEditXSWS->SetValue(0);
        RxSpinEditZDCD->SetEnabled(false);
        RxSpinEditXSWS->SetEnabled(false);
        return;
    }
    RxSpinEditZDCD->SetEnabled(true);
    RxSpinEditXSWS->SetEnabled(type == 2);
    if (type == 0) RxSpinEditXSWS->SetValue(0);
}

void TFormKpxm::ModifyClick() {
    if (!UserPage() || !Session().FunctionRights.at(EditRight)) return;
    const int index = ListBoxZDYX->ItemIndex();
    if (index < 0) return;
    const TItemRow* row = FindItem(ListBoxZDYX->Items()[index]);
    if (!row || row->BuiltIn) return;
    // These types have a fixed length and no decimals, and a change cannot touch name or type, so
    // there would be nothing to edit.
    if (row->Item.FType == 'D' || row->Item.FType == 'I') {
        vcl::MessageDlg("日期型或整数型项目,不能修改", vcl::mtWarning, {vcl::mbYes});
        return;
    }
    ShowItem(row);
    mode_ = "EDIT";
    pending_ = true;
    EnableBoxes(true);
    // Has to follow EnableBoxes(true), which has just opened this box; only a numeric item may
    // have decimals.
    RxSpinEditXSWS->SetEnabled(row->Item.FType == 'N');
    SetEntryCommands(true);
}

// Checks the boxes in turn and stops at the first problem, telling the user and putting the focus
// on the box concerned. It writes nothing, but may clear the name or lower the decimals.
bool TFormKpxm::CheckEntry() {
    const std::string name = Trimmed(EditXMMC->Text());
    if (name.empty()) {
        Inform("请输入项目名称。");
        EditXMMC->SetFocus();
        return false;
    }
    // Compares with built-in and user-defined items alike. A change skips this test because the
    // item would match its own row.
    if (mode_ == "ADD") {
        for (const TItemRow& row : rows_) {
            if (!base::SameText(row.Item.Name, name)) continue;
            Inform("项目名称不能重复，请重新输入。");
            EditXMMC->SetText("");
            EditXMMC->SetFocus();
            return false;
        }
    }
    const int type = ComboBoxSJLX->ItemIndex();
    if (type < 0) {
        Inform("请选择数据类型。");
        ComboBoxSJLX->SetFocus();
        return false;
    }
    const int length = RxSpinEditZDCD->Value();
    const int decimals = RxSpinEditXSWS->Value();
    auto refuseLength = [this](const char* text) {
        Inform(text);
        RxSpinEditZDCD->SetFocus();
        return false;
    };
    // Character items may be 1 to 255 long, numeric items 1 to 28. Date and integer items skip
    // this, since their length was set to 8 when the type was chosen.
    if (type == 0 || type == 2) {
        if (length <= 0) return refuseLength("数据长度应大于零，请重新输入。");
        if (type == 2 && length >= 29) return refuseLength("数据长度不能大于28，请重新输入。");
        if (type == 0 && length >= 256) return refuseLength("数据长度不能大于255，请重新输入。");
    }
    if (type == 2) {
        if (decimals < 0) {
            Inform("小数位数长度应大于零，请重新输入。");
            RxSpinEditXSWS->SetFocus();
            return false;
        }
        // Decimals may take up at most half of the length. With length 7, 4 decimals exceed 3.5
        // and are refused, and the box is set to 7 / 2 = 3; the user has to save again to accept
        // that value.
        if (decimals > length / 2.0) {
            Inform("小数位数长度不能大于数据长度的1/2，请重新输入。");
            RxSpinEditXSWS->SetValue(length / 2);
            RxSpinEditXSWS->SetFocus();
            return false;
        }
    }
    return true;
}

// Returns true only when the item was written, which the page change and the closing of the window
// rely on. Refused returns early and keeps the typed values; Saved and Failed both go through
// EndEntry, so after a failed write the typed values are gone.
bool TFormKpxm::SaveClick() {
    if (!pending_ || !CheckEntry()) return false;
    TCardItem item;
    item.Name = Trimmed(EditXMMC->Text());
    // The index is valid here because CheckEntry refuses a box with no type selected.
    item.FType = TypeLetters[ComboBoxSJLX->ItemIndex()];
    item.FLen = RxSpinEditZDCD->Value();
    item.FDec = RxSpinEditXSWS->Value();
    const TSaveResult result = mode_ == "ADD" ? SaveAdd(item) : SaveEdit(item);
    if (result == TSaveResult::Refused) return false;
    EndEntry();
    return result == TSaveResult::Saved;
}

bool TFormKpxm::HasColumn(const std::string& table, const std::string& column) {
    TProviderCardDatabase db = Lookups();
    return TableHasColumn(db, table, column);
}

// Turns an exception from opening the provider or from the write into a message and Failed, so
// callers of SaveClick need not catch write errors.
TFormKpxm::TSaveResult TFormKpxm::Run(const std::function<void(ICardDatabase&)>& write) {
    try {
        TProviderCardDatabase db = Writes("ProviderSave");
        write(db);
        return TSaveResult::Saved;
    } catch (const std::exception&) {
        Inform("存盘失败，请重试!");
        return TSaveResult::Failed;
    }
}

// Completes the item before writing it: its number, and a column name made of "gd" and the next
// column number, so 12 gives "gd12". If either lookup fails, no write is started. The item is
// taken by value because these fields are filled in here.
TFormKpxm::TSaveResult TFormKpxm::SaveAdd(TCardItem item) {
    try {
        TProviderCardDatabase db = Lookups();
        item.Xmdm = NextCardItemNumber(db, Company());
        item.FName = "gd" + std::to_string(NextCardItemColumnNumber(db, Company()));
    } catch (const std::exception&) {
        Inform("存盘失败，请重试!");
        return TSaveResult::Failed;
    }
    return Run([&](ICardDatabase& db) { AddCardItem(db, Company(), item); });
}

TFormKpxm::TSaveResult TFormKpxm::SaveEdit(TCardItem item) {
    const TItemRow* row = FindItem(item.Name);
    if (!row || row->BuiltIn) return TSaveResult::Failed;
    // The column name is not shown in the boxes, so it is taken from the row that was read.
    item.FName = row->Item.FName;
    try {
        // The column's name comes from the item table: it must be a column of the card table.
        if (!HasColumn("FA_KP", item.FName)) {
            Inform("存盘失败，请重试!");
            return TSaveResult::Failed;
        }
        // The backup table need not have the column. The flag goes to both the count and the
        // change, so they agree on whether that table takes part.
        const bool backup = HasColumn("FA_KPBak", item.FName);
        TProviderCardDatabase lookups = Lookups();
        const int count = CardValuesTooLong(lookups, item, backup);
        bool cut = false;
        // A numeric value cannot be cut without changing its amount, so shortening is refused when
        // stored values would not fit. Refused keeps the entry open so that a larger length can be
        // chosen.
        if (count > 0 && item.FType == 'N') {
            Inform("该卡片项目已有超出" + std::to_string(item.FLen) + "位的数值，不能缩短。");
            return TSaveResult::Refused;
        }
        // Character data may be cut, but only after the user agrees. For example, with FLen 20 and
        // 3 longer values the question appears: OK sets cut for the write, Cancel returns to the
        // open entry.
        if (count > 0) {
            const std::string question = "该卡片项目已有长于" + std::to_string(item.FLen) +
                                         "的数据，缩短后将截去超出部分，是否继续？";
            if (vcl::MessageDlg(question, vcl::mtConfirmation, {vcl::mbOK, vcl::mbCancel}) !=
                vcl::mrOk)
                return TSaveResult::Refused;
            cut = true;
        }
        // Run handles a failure of the write itself, so the catch below serves the lookups before
        // it and the message appears once.
        return Run([&](ICardDatabase& db) { ChangeCardItem(db, Company(), item, backup, cut); });
    } catch (const std::exception&) {
        Inform("存盘失败，请重试!");
        return TSaveResult::Failed;
    }
}

void TFormKpxm::CancelClick() {
    EndEntry();
}

void TFormKpxm::DeleteClick() {
    if (!UserPage() || !Session().FunctionRights.at(EditRight)) return;
    const int index = ListBoxZDYX->ItemIndex();
    if (index < 0) return;
    const TItemRow* row = FindItem(ListBoxZDYX->Items()[index]);
    if (!row || row->BuiltIn) return;
    // A copy, so the deletion does not depend on rows_ while the dialogs are open.
    const TCardItem item = row->Item;
    // The column name comes from the item table, so it is confirmed as a real column of the card
    // table before it is used in the lookup and the drop.
    if (!HasColumn("FA_KP", item.FName)) {
        Inform("存盘失败，请重试!");
        return;
    }
    TProviderCardDatabase database = CodesDatabase();
    TCardSession session;
    session.GszCompanyCode = Company();
    TCardLookups lookups({database, session, [](const TCardMessage& message) {
                              vcl::MessageDlg(message.text, vcl::mtWarning, {vcl::mbYes});
                          }});
    // Whether cards hold data in the column changes only the wording; the user has to confirm in
    // both cases.
    const std::string question = lookups.CardColumnHasData(item.FName)
                                     ? "该卡片项目已有数据,是否删除该卡片项目?"
                                     : "该卡片项目没有数据,是否删除该卡片项目?";
    if (vcl::MessageDlg(question, vcl::mtInformation, {vcl::mbOK, vcl::mbCancel}) != vcl::mrOk)
        return;
    try {
        TProviderCardDatabase db = Writes("ProviderSave_Brel");
        // The backup table is looked up inside the try, so a failure there is reported like a
        // failed deletion.
        DropCardItem(db, Company(), item, HasColumn("FA_KPBak", item.FName));
    } catch (const std::exception&) {
        Inform("存盘失败，请重试!");
    }
    // Read again after success and failure alike, so an item that could not be deleted is still
    // listed.
    ReadItems();
    const int count = ListBoxZDYX->Items().Count();
    if (count == 0) {
        ShowItem(nullptr);
        return;
    }
    // Selects the item before the deleted one, kept within the new list. Deleting index 3 of 5
    // leaves 4 items and selects 2; deleting index 0 gives -1, raised to 0.
    const int shown = std::min(std::max(index - 1, 0), count - 1);
    ListBoxZDYX->SetItemIndex(shown);
    ShowItem(FindItem(ListBoxZDYX->Items()[shown]));
}

void TFormKpxm::CloseQuery(bool& canClose) {
    // An entry whose name is still blank is given up without a question.
    if (!pending_ || Trimmed(EditXMMC->Text()).empty()) return;
    const auto answer = vcl::MessageDlg("是否保存项目：" + EditXMMC->Text() + "？",
                                        vcl::mtInformation, {vcl::mbYes, vcl::mbNo, vcl::mbCancel});
    if (answer == vcl::mrCancel)
        canClose = false;
    else if (answer == vcl::mrYes)
        canClose = SaveClick();
}

// Prints the items as stored, read through a separate dataset, so the lists, the selection and an
// open entry are left alone.
void TFormKpxm::PrintClick(bool preview) {
    ClientDataSetPrint.Close();
    ClientDataSetPrint.SetData(
        ClientDataSetPrint.DataRequest(data::Variant(CardItemPrintSelect(Company()))));
    struct TTitle {
        const char* Field;
        const char* Caption;
        int Width;
    };
    // One table drives both the column headings and the cells below, which keeps them in the same
    // order; a new printed column needs just one more line here.
    static const TTitle titles[] = {{"NAME", "项目名称", 120}, {"XMDM", "项目代码", 64},
                                    {"FNAME", "字段名称", 72}, {"FTYPE", "字段类型", 64},
                                    {"FLEN", "字段长度", 64},  {"FDEC", "小数位数", 64},
                                    {"GDYN", "是否固定项", 80}};
    DBGridPrint.Cols.clear();
    DBGridPrint.Rows.clear();
    for (const TTitle& title : titles)
        DBGridPrint.Cols.push_back({title.Caption, title.Width, common::paLeft, title.Field});
    for (ClientDataSetPrint.First(); !ClientDataSetPrint.Eof(); ClientDataSetPrint.Next()) {
        std::vector<std::string> cells;
        for (const TTitle& title : titles)
            cells.push_back(common::FieldText(ClientDataSetPrint, title.Field));
        DBGridPrint.Rows.push_back(cells);
    }
    ClientDataSetPrint.Close();
    FormPrintKPXM->SetGridSource(&DBGridPrint);
    FormPrintKPXM->GridTop = 60;
    common::TOtherItems& items = FormPrintKPXM->OtherItems();
    // The print form lives as long as the window, so its items are cleared first; otherwise each
    // further print would add four more.
    items.Clear();
    for (int i = 0; i < 4; ++i) items.Add();
    items.Items(0).DataType = common::ptTitle;
    items.Items(0).Text = "卡片项目定义";
    items.Items(1).Print = false;
    items.Items(2).DataType = common::ptCompany;
    items.Items(2).Text = "单位:" + Session().GszUnitName;
    items.Items(3).DataType = common::ptPrintMan;
    items.Items(3).Text = "打印人:" + Session().GOperator.Name;
    FormPrintKPXM->PreparePrint();
    if (preview)
        FormPrintKPXM->Preview();
    else
        FormPrintKPXM->Print();
}

// The menu commands go through the print set-up first, and cancelling it prints nothing. The tool
// buttons call PrintClick directly.
void TFormKpxm::MenuPrintClick(bool preview) {
    if (!FormPrintKPXM->PrintSetup()) return;
    PrintClick(preview);
}

// Needs the edit or the view right, and brings an already open window forward instead of opening a
// second one. The new window belongs to the main form and frees itself when closed, so its pointer
// is not kept.
void OpenCardItems() {
    if (!HasEditOrViewRight(EditRight, ViewRight, "对不起，您没有编辑和查阅卡片项目的权限。"))
        return;
    if (BringCodeTableForward(TFormKpxm::Caption)) return;
    new TFormKpxm(vcl::Application->MainForm());
}

}  // namespace assetdesk
