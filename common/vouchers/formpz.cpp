/*
 * Builds the voucher editor window, loads one voucher at a time into it and keeps its labels,
 * stamps and commands in step with what is loaded. Showing the window, moving through the list and
 * finding a voucher all end in LoadVoucher, which reads header, lines and details by the voucher's
 * key and hands each line to PutLine. The visible grid holds the lines, many of their columns
 * hidden, while an invisible second grid holds the detail rows, tied to their line by the LSFLH
 * key. The loading_ flag is up while the controls are filled, so that this does not count as an
 * edit. What the user may change is decided last, from the state of the list's current record, so
 * the list must stand on the voucher shown.
 */
#include "common/vouchers/formpz.h"

#include <cmath>

#include "common/messagebox.h"
#include "common/controls/toolbarsize.h"
#include "common/session/datamodulepubvexo.h"
#include "common/session/glcodes.h"
#include "common/session/gllookup.h"
#include "common/session/glparams.h"
#include "common/vouchers/formfindpz.h"
#include "common/vouchers/formpzxsxx.h"
#include "common/vouchers/voucherdisplay.h"
#include "common/vouchers/vouchernumbers.h"
#include "common/vouchers/voucherprofile.h"
#include "common/vouchers/voucherrights.h"
#include "common/vouchers/vouchertext.h"
#include "platform/base/datetime.h"
#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/base/formatting.h"
#include "platform/base/gbk.h"
#include "platform/vcl/application.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/place.h"

namespace common {

namespace {

// One entry of the column table from which BuildGrids sets up the line grid. Name is the key by
// which the rest of the editor reaches a cell, which keeps working after the user has moved
// columns; the table's order is only the starting order.
struct TLineColumn {
    const char* Name;
    const char* Caption;
    TTHDataTypePro Type;
    int Width;
    int Decimals;  // -1: the amount decimals of the set, -2: its quantity decimals
    bool ReadOnly;
    bool Button;
};

// The 26 columns of the line grid.
const TLineColumn LineColumns[] = {
    {"Zy", "摘      要", dpString, 115, 0, false, true},
    {"Km", "科      目", dpString, 233, 0, false, true},
    {"Jfje", "借 方", dpCurrency, 97, -1, false, false},
    {"Dfje", "贷 方", dpCurrency, 89, -1, false, false},
    {"Wb", "币种", dpString, 31, 0, false, true},
    {"HL", "汇  率", dpDecimal, 61, 4, false, true},
    {"WBJE", "外币金额", dpCurrency, 82, 2, false, false},
    {"SL", "数  量", dpDecimal, 91, -2, true, false},
    {"DJ", "单  价", dpCurrency, 92, -1, true, false},
    {"BM", "部  门", dpString, 97, 0, true, false},
    {"Xm", "项目", dpString, 58, 0, true, false},
    {"Wl", "往来", dpString, 94, 0, true, false},
    {"Ysdjh", "原始单号", dpString, 93, 0, true, false},
    {"Ywy", "业务员", dpString, 64, 0, true, false},
    {"RQ", "日期", dpString, 71, 0, true, false},
    {"Fzhs", "辅助核算", dpString, 62, 0, true, false},
    {"FZSM1", "辅助说明一", dpString, 100, 0, true, false},
    {"FZSM2", "辅助说明二", dpString, 100, 0, true, false},
    {"FZSM3", "辅助说明三", dpString, 100, 0, true, false},
    {"FZSM4", "辅助说明四", dpString, 100, 0, true, false},
    {"FZSM5", "辅助说明五", dpString, 100, 0, true, false},
    {"FZSM6", "辅助说明六", dpString, 100, 0, true, false},
    {"FZSM7", "辅助说明七", dpString, 100, 0, true, false},
    {"FZSM8", "辅助说明八", dpString, 100, 0, true, false},
    {"FZSM9", "辅助说明九", dpString, 100, 0, true, false},
    {"LSFLH", "临时分录号", dpString, 76, 0, true, false},
};

// All columns except Zy, Km, Jfje and Dfje. Hidden columns still hold the line's data: PutLine
// fills them and ShowLineAuxInfo reads them for the panel below the grid.
const char* const HiddenAtShow[] = {"Wb", "HL", "WBJE", "SL", "DJ", "BM", "Xm", "Wl", "Ysdjh",
                                    "Ywy", "RQ", "Fzhs", "FZSM1", "FZSM2", "FZSM3", "FZSM4",
                                    "FZSM5", "FZSM6", "FZSM7", "FZSM8", "FZSM9", "LSFLH"};

// A column the list does not have gives an empty text instead of an error, since the editor is
// opened over lists whose columns it does not control.
std::string ListText(const data::TDataSet& list, const char* column) {
    const data::TField* field = list.FindField(column);
    return field ? FieldText(list, column) : std::string();
}

// 'yyyymmdd' as 'yyyy-mm-dd', and back.
std::string DashedDate(const std::string& date) {
    // Eight characters are cut 4, 2 and 2 and joined with dashes. A text of any other length, such
    // as an empty or an already dashed one, comes back unchanged.
    return date.size() == 8 ? date.substr(0, 4) + "-" + date.substr(4, 2) + "-" + date.substr(6)
                            : date;
}

// The name zyxm of an employee of PubZyxx.
std::string EmployeeName(const std::string& code) {
    return LookupValue("PubZyxx", "zydm", code, "zyxm");
}

}  // namespace

// The line clipboard. Being a function's static it is shared by all editor windows of the process
// and outlives each of them, so a line copied in one voucher can be pasted into another. Callers
// get the vector itself, and SetEditable offers pasting only while it is not empty.
std::vector<std::pair<std::string, std::string>>& CopiedVoucherLine() {
    static std::vector<std::pair<std::string, std::string>> line;
    return line;
}

// In ModeHidden the form is returned without being shown, and the caller owns it, as it has no
// owner component. OnShow has not run then, so no voucher is loaded and the period, otherwise set
// by LoadVoucher, is set here to the current one. In the other modes the call lasts until the
// window closes, deletes the form and returns null.
TFormPZ* TFormPZ::OpenVoucher(int mode, data::TClientDataSet& list) {
    auto* form = new TFormPZ(nullptr, mode, list);
    if (mode == ModeHidden) {
        form->voucherPeriod_ = GLParams().CurrentPeriod;
        return form;
    }
    form->ShowModal();
    delete form;
    return nullptr;
}

TFormPZ::TFormPZ(vcl::TComponent* owner, int mode, data::TClientDataSet& list)
    : vcl::TForm(owner), mode_(mode), list_(list) {
    SetName("FormPZ");
    SetCaption("凭证");
    SetHelpContext(10362);
    SetClientWidth(680);
    SetClientHeight(456);
    SetKeyPreview(true);
    // The commands come first because BuildGrids attaches PopupMenuPz, and LoadTypes and
    // SetEditable below use the menu items, the header labels and the grid. All four build steps
    // must be done before those two calls.
    BuildCommands();
    BuildHeader();
    BuildGrids();
    BuildTotals();
    const TVoucherProfile& profile = VoucherProfile();
    // The row number of the log entry is kept for the destructor, which closes the entry.
    if (profile.BeginLog) logRow_ = profile.BeginLog("编辑，修改凭证");
    // The date picker starts on the list's date, never before the ledger's first day.
    const std::string begin = GLParams().BeginDate;
    base::TDateTime first = 0;
    if (begin.size() == 8 &&
        base::TryEncodeDate(std::stoi(begin.substr(0, 4)), std::stoi(begin.substr(4, 2)),
                            std::stoi(begin.substr(6, 2)), first))
        DateEditRQ->SetMinDate(first);
    const std::string date = ListText(list_, "pzrq");
    base::TDateTime value = 0;
    std::string digits;
    // Dropping the dashes lets the list's date come as yyyymmdd or yyyy-mm-dd; anything that does
    // not leave eight digits' length is ignored and the picker keeps its own date.
    for (char c : date)
        if (c != '-') digits += c;
    if (digits.size() == 8 && base::TryEncodeDate(std::stoi(digits.substr(0, 4)),
                                                  std::stoi(digits.substr(4, 2)),
                                                  std::stoi(digits.substr(6, 2)), value)) {
        // A date before the ledger's first day is raised to that day, so that the picker is not
        // given a date below its minimum.
        if (value < DateEditRQ->MinDate()) value = DateEditRQ->MinDate();
        DateEditRQ->SetDate(value);
    }
    // With no type wanted, the first type read from the server is taken until a voucher is loaded.
    LoadTypes({});
    SetEditable(mode_ != ModeReadOnly);
    // The voucher is loaded when the window shows, not here, so a form opened in ModeHidden stays
    // blank.
    OnShow = [this](vcl::TObject*) { ShowEditor(); };
    // An unchanged voucher closes at once. Otherwise ConfirmSaveChanges decides, and its false
    // keeps the window open.
    OnCloseQuery = [this](vcl::TObject*, bool& canClose) {
        canClose = !Changed() || ConfirmSaveChanges();
    };
    OnResize = [this](vcl::TObject*) { Layout(); };
}

// The log entry is closed only if one was begun; logRow_ must be above zero.
TFormPZ::~TFormPZ() {
    const TVoucherProfile& profile = VoucherProfile();
    if (profile.EndLog && logRow_ > 0) profile.EndLog(logRow_);
}

// Places the title, type, number, date, attachment count, source and the two stamps. The number
// and date fields start disabled and LoadVoucher disables them again after each load.
void TFormPZ::BuildHeader() {
    PanelHead = vcl::Place<vcl::TPanel>(this, this, "PanelHead", 0, 44, 680, 70);
    PanelHead->SetBevelOuter(vcl::bvNone);
    RxLabelTitle =
        vcl::PlaceFixedLabel(this, PanelHead, "RxLabelTitle", 200, 4, 280, 28, "记 账 凭 证");
    RxLabelTitle->SetAlignment(vcl::taCenter);
    RxLabelTitle->Font().SetSize(16);
    RxLabelTitle->Font().SetColor(vcl::clNavy);
    vcl::PlaceFixedLabel(this, PanelHead, "LabelPzlxCaption", 8, 44, 40, 18, "类型：");
    LabelPzlx = vcl::PlaceFixedLabel(this, PanelHead, "LabelPzlx", 48, 44, 40, 18, "");
    vcl::PlaceFixedLabel(this, PanelHead, "LabelPzxhCaption", 92, 44, 24, 18, "号：");
    EditPzxh = vcl::Place<vcl::TEdit>(this, PanelHead, "EditPzxh", 116, 40, 60, 22);
    EditPzxh->SetEnabled(false);
    DateEditRQ = vcl::Place<vcl::TDateTimePicker>(this, PanelHead, "DateEditRQ", 270, 40, 110, 22);
    DateEditRQ->SetEnabled(false);
    vcl::PlaceFixedLabel(this, PanelHead, "LabelFjzs", 520, 44, 40, 18, "附件：");
    SpinEditFJZS = vcl::Place<vcl::TSpinEdit>(this, PanelHead, "SpinEditFJZS", 560, 40, 60, 22);
    SpinEditFJZS->SetMinValue(0);
    SpinEditFJZS->SetMaxValue(9999);
    // LoadVoucher sets this value too; without the loading_ test the freshly loaded voucher could
    // be marked as changed.
    SpinEditFJZS->OnChange = [this](vcl::TObject*) {
        if (!loading_) MarkChanged();
    };
    vcl::PlaceFixedLabel(this, PanelHead, "LabelPzlyCaption", 8, 8, 40, 18, "来源：");
    LabelPzly = vcl::PlaceFixedLabel(this, PanelHead, "LabelPzly", 48, 8, 30, 18, "");
    // Both stamps start hidden and share the same corner. LoadVoucher shows this one for header
    // state 0 and the error stamp for a shID of -2.
    LabelStampVoid = vcl::PlaceFixedLabel(this, PanelHead, "LabelStampVoid", 520, 4, 80, 26, "已作废");
    LabelStampVoid->Font().SetColor(vcl::clRed);
    LabelStampVoid->Font().SetSize(14);
    LabelStampVoid->SetVisible(false);
    LabelStampError =
        vcl::PlaceFixedLabel(this, PanelHead, "LabelStampError", 520, 4, 100, 26, "错误凭证");
    LabelStampError->Font().SetColor(vcl::clRed);
    LabelStampError->Font().SetSize(14);
    LabelStampError->SetVisible(false);
}

// Sets up the visible line grid from LineColumns and the invisible grid of detail rows. In both,
// row 0 is the heading and data start at row 1.
void TFormPZ::BuildGrids() {
    THStringGridPz = vcl::Place<TTHStringGrid>(this, this, "THStringGridPz", 4, 114, 672, 175);
    TTHStringGrid& g = *THStringGridPz;
    const int count = static_cast<int>(std::size(LineColumns));
    g.SetColCount(count);
    // One heading row and five lines, the number Layout divides the height by. ClearLines goes
    // back to it, and LoadVoucher adds rows from the sixth line on.
    g.SetRowCount(6);
    g.SetFixedCols(0);
    const TGLParams& gl = GLParams();
    for (int i = 0; i < count; ++i) {
        const TLineColumn& column = LineColumns[i];
        TGridCol* col = g.GridCols().Items(i);
        col->SetColName(column.Name);
        col->SetCaption(column.Caption);
        col->SetDataTypePro(column.Type);
        col->SetDataWidth(18);
        // The two negative marks are replaced by the account set's own decimals, so GLParams must
        // be filled before the form is created.
        col->SetDataDec(column.Decimals == -1   ? gl.AmountDecimals
                        : column.Decimals == -2 ? gl.QuantityDecimals
                                                : column.Decimals);
        col->SetReadOnly(column.ReadOnly);
        col->SetLoadButton(column.Button);
        g.SetColWidths(i, column.Width);
    }
    // goTabs and goAlwaysShowEditor are on from the start and must agree with the initial check
    // marks of MenuTabMoves and MenuAlwaysEditing.
    vcl::TGridOptions options{vcl::goFixedVertLine, vcl::goFixedHorzLine, vcl::goVertLine,
                              vcl::goHorzLine, vcl::goEditing, vcl::goTabs,
                              vcl::goAlwaysShowEditor};
    g.SetOptions(options);
    g.OnSelectCell = [this](vcl::TObject*, int& col, int& row, bool& can) {
        GridSelectCell(col, row, can);
    };
    g.OnEdited = [this](vcl::TObject*) { GridEdited(); };
    g.OnSetEditText = [this](vcl::TObject*, int col, int row, const std::string& text) {
        GridSetEditText(col, row, text);
    };
    g.OnKeyDown = [this](vcl::TObject*, vcl::WORD& key, vcl::TShiftState shift) {
        GridKeyDown(key, shift);
    };
    g.OnKeyPress = [this](vcl::TObject*, char& key) { GridKeyPress(key); };
    g.OnLoadButtonClick = [this](vcl::TObject*) { GridLoadButtonClick(); };
    g.SetPopupMenu(PopupMenuPz);
    g.OnDblClick = [this](vcl::TObject*) {
        if (VoucherEditAllowed()) OpenLineDetailDialogs(THStringGridPz->Row());
    };

    // This grid serves as a table in memory and is not shown. Each row is one detail of a line:
    // its kind, the line's key, code, name and amount.
    THStringGridMXXM = vcl::Place<TTHStringGrid>(this, this, "THStringGridMXXM", 0, 0, 10, 10);
    THStringGridMXXM->SetVisible(false);
    THStringGridMXXM->SetColCount(6);
    THStringGridMXXM->SetRowCount(2);
    const char* detailNames[] = {"Type", "LSFLH", "Code", "Name", "FX", "JE"};
    for (int i = 0; i < 6; ++i) {
        TGridCol* col = THStringGridMXXM->GridCols().Items(i);
        col->SetColName(detailNames[i]);
        // Index 5 is JE, the one numeric column of the details.
        if (i == 5) {
            col->SetDataTypePro(dpDecimal);
            col->SetDataWidth(20);
            col->SetDataDec(6);
        }
    }
}

// Places the totals, the amount in capital figures, the page label, the panel with the current
// line's auxiliary data and the signature labels. Most texts stay blank until LoadVoucher fills
// them.
void TFormPZ::BuildTotals() {
    LabelHJ = vcl::PlaceFixedLabel(this, this, "LabelHJ", 8, 294, 80, 18, "合 计 金 额");
    LabelHJJFJE = vcl::PlaceFixedLabel(this, this, "LabelHJJFJE", 352, 294, 94, 18, "");
    LabelHJJFJE->SetAlignment(vcl::taRightJustify);
    // With a fixed width the right-aligned figure ends at the column's edge; Layout later moves
    // the label under its column.
    LabelHJJFJE->SetAutoSize(false);
    LabelHJDFJE = vcl::PlaceFixedLabel(this, this, "LabelHJDFJE", 452, 294, 86, 18, "");
    LabelHJDFJE->SetAlignment(vcl::taRightJustify);
    LabelHJDFJE->SetAutoSize(false);
    // Ten places are only the starting headings; UpdateTotals replaces them by as many as the
    // debit total needs.
    Label_DX = vcl::PlaceFixedLabel(this, this, "Label_DX", 8, 314, 340, 16, CapitalHeadings(10));
    LabelDX = vcl::PlaceFixedLabel(this, this, "LabelDX", 8, 332, 340, 16, "");
    // The places of the capital figures stand under their headings in a fixed-pitch face.
    for (vcl::TLabel* l : {Label_DX, LabelDX}) l->Font().SetName("新宋体");
    LabelPosition = vcl::PlaceFixedLabel(this, this, "LabelPosition", 620, 314, 50, 18, "1/1");
    LabelPosition->SetAlignment(vcl::taRightJustify);
    LabelPosition->SetAutoSize(false);
    PanelInfo = vcl::Place<vcl::TPanel>(this, this, "PanelInfo", 4, 352, 672, 48);
    PanelInfo->SetBevelOuter(vcl::bvLowered);
    // Labels of the info panel are created hidden, and ShowLineAuxInfo shows those that the
    // current line's account calls for.
    auto info = [&](const char* name, int left, int top, int width) {
        vcl::TLabel* l = vcl::PlaceFixedLabel(this, PanelInfo, name, left, top, width, 18, "");
        l->SetVisible(false);
        return l;
    };
    LabelFX1 = info("LabelFX1", 6, 4, 64);
    LabelFXValue1 = info("LabelFXValue1", 70, 4, 150);
    LabelFX2 = info("LabelFX2", 226, 4, 64);
    LabelFXValue2 = info("LabelFXValue2", 290, 4, 150);
    LabelYSDJH = info("LabelYSDJH", 6, 26, 200);
    LabelRQ = info("LabelRQ", 226, 26, 150);
    LabelYWY = info("LabelYWY", 446, 26, 150);
    SpeedButtonEdit = vcl::Place<vcl::TSpeedButton>(this, PanelInfo, "SpeedButtonEdit", 640, 4,
                                                     24, 22, "…");
    SpeedButtonEdit->OnClick = [this](vcl::TObject*) {
        if (VoucherEditAllowed()) OpenLineDetailDialogs(THStringGridPz->Row());
    };
    LabelSL = info("LabelSL", 446, 4, 110);
    LabelDJ = info("LabelDJ", 556, 4, 110);
    LabelSR = vcl::PlaceFixedLabel(this, this, "LabelSR", 8, 408, 150, 18, "制单：");
    LabelSH = vcl::PlaceFixedLabel(this, this, "LabelSH", 178, 408, 150, 18, "审核：");
    LabelZG = vcl::PlaceFixedLabel(this, this, "LabelZG", 348, 408, 150, 18, "主管：");
    LabelJZ = vcl::PlaceFixedLabel(this, this, "LabelJZ", 518, 408, 150, 18, "记账：");
}

// Creates the toolbar, the main menu and the grid's pop-up menu. The grid does not exist yet at
// this point, so the actions capture this and read THStringGridPz when they run; copying the
// pointer here would store null.
void TFormPZ::BuildCommands() {
    SpeedBar = NewSpeedBar(this, "SpeedBar");
    SpeedBar->SetHint("双击这里，隐藏/显示按钮标题");
    auto item = [&](const char* section, const char* name, const char* caption,
                    std::function<void()> action, const char* hint = "") {
        return SpeedBar->AddButton(
            section, name, caption, [action](vcl::TObject*) { action(); }, hint);
    };
    SpeedItemSave = item("File", "SpeedItemSave", "保存", [this] { SaveCommand(); },
                         "保存当前编辑好的凭证");
    SpeedItemCheck = item("File", "SpeedItemCheck", "试审", [this] { TrialAuditCommand(); },
                          "试审核");
    SpeedItemFirst = item("Query", "SpeedItemFirst", "首张", [this] { FirstVoucher(); });
    SpeedItemPrior = item("Query", "SpeedItemPrior", "上张", [this] { PriorVoucher(); });
    SpeedItemNext = item("Query", "SpeedItemNext", "下张", [this] { NextVoucher(); });
    SpeedItemLast = item("Query", "SpeedItemLast", "末张", [this] { LastVoucher(); });
    SpeedItemFind = item("Query", "SpeedItemFind", "查找", [this] { FindVoucher(); },
                         "查找指定凭证号的凭证");
    item("Help", "SpeedItemHelp", "帮助", [] { vcl::Application->HelpContext(10362); },
         "打开帮助文件");
    SpeedItemExit = item("Exit", "SpeedItemExit", "退出", [this] { Close(); }, "退出凭证编辑查阅");
    SpeedBar->ArrangeItems(1, 8);
    // Toggling the captions changes the bar's size, so the window is laid out again.
    SpeedBar->OnDblClick = [this](vcl::TObject*) {
        ToggleToolBarSize(*SpeedBar);
        Layout();
    };

    MainMenu = new vcl::TMainMenu(this);
    MainMenu->SetName("MainMenu");
    // A null action makes a plain parent entry, and a shortcut of 0 means none is set.
    auto menu = [&](vcl::TMenuItem* parent, const char* name, const char* caption,
                    std::function<void()> action, vcl::TShortCut shortCut = 0) {
        auto* m = vcl::NewMenuItem(this, parent, name, caption, std::move(action));
        if (shortCut) m->SetShortCut(shortCut);
        return m;
    };
    using vcl::ShortCut;
    const vcl::TShiftState ctrl{vcl::ssCtrl};
    vcl::TMenuItem* file = menu(MainMenu->Items(), "MenuFile", "文件(&F)", nullptr);
    MenuSave = menu(file, "MenuSave", "保存(&S)", [this] { SaveCommand(); }, ShortCut('S', ctrl));
    MenuCheck = menu(file, "MenuCheck", "试审核(&R)", [this] { TrialAuditCommand(); });
    menu(file, "MenuExit", "退出(&X)", [this] { Close(); }, ShortCut('X', ctrl));
    vcl::TMenuItem* edit = menu(MainMenu->Items(), "MenuEdit", "编辑(&E)", nullptr);
    MenuLineDetails = menu(edit, "MenuLineDetails", "原始凭证信息(&M)",
                           [this] { OpenLineDetailDialogs(THStringGridPz->Row()); },
                           ShortCut(vcl::VK_F10, {}));
    MenuCopyLine = menu(edit, "MenuCopyLine", "复制分录行(&C)", [this] { CopyLine(); },
                        ShortCut(vcl::VK_INSERT, ctrl));
    MenuPasteLine = menu(edit, "MenuPasteLine", "粘贴分录行(&P)", [this] { PasteLine(); },
                         ShortCut(vcl::VK_INSERT, vcl::TShiftState{vcl::ssShift}));
    MenuInsertLine = menu(edit, "MenuInsertLine", "插入分录行(&I)", [this] { InsertLine(); },
                          ShortCut(vcl::VK_INSERT, {}));
    MenuDeleteLine = menu(edit, "MenuDeleteLine", "删除分录行(&D)", [this] { DeleteLine(); },
                          ShortCut('Y', ctrl));
    MenuUndelete = menu(edit, "MenuUndelete", "恢复删除(&U)", [this] { RestoreDeletedLine(); },
                        ShortCut('U', ctrl));
    // The option set is read into a local, changed and set back as a whole; changing the local
    // alone would leave the grid as it was. MenuTabMoves works the same way.
    MenuAlwaysEditing = menu(edit, "MenuAlwaysEditing", "总处于编辑显示状态(&W)", [this] {
        MenuAlwaysEditing->SetChecked(!MenuAlwaysEditing->Checked());
        vcl::TGridOptions options = THStringGridPz->Options();
        if (MenuAlwaysEditing->Checked())
            options.Include(vcl::goAlwaysShowEditor);
        else
            options.Exclude(vcl::goAlwaysShowEditor);
        THStringGridPz->SetOptions(options);
    });
    MenuAlwaysEditing->SetChecked(true);
    MenuTabMoves = menu(edit, "MenuTabMoves", "Tab键在表格内连续移动(&T)", [this] {
        MenuTabMoves->SetChecked(!MenuTabMoves->Checked());
        vcl::TGridOptions options = THStringGridPz->Options();
        if (MenuTabMoves->Checked())
            options.Include(vcl::goTabs);
        else
            options.Exclude(vcl::goTabs);
        THStringGridPz->SetOptions(options);
    });
    MenuTabMoves->SetChecked(true);
    MenuShowCapital = menu(edit, "MenuShowCapital", "显示中文大写金额(&H)", [this] {
        MenuShowCapital->SetChecked(!MenuShowCapital->Checked());
        Label_DX->SetVisible(MenuShowCapital->Checked());
        LabelDX->SetVisible(MenuShowCapital->Checked());
    });
    MenuShowCapital->SetChecked(true);
    // The title follows the type only while this is checked and the type has a full name;
    // otherwise the general title is shown. SetVoucherTypeText applies the same test when the type
    // changes.
    MenuTitleLinked = menu(edit, "MenuTitleLinked", "凭证标题与凭证类型关联(&L)", [this] {
        MenuTitleLinked->SetChecked(!MenuTitleLinked->Checked());
        RxLabelTitle->SetCaption(MenuTitleLinked->Checked() && !type_.FullName.empty()
                                     ? VoucherTitleText(type_.FullName)
                                     : "记 账 凭 证");
    });
    vcl::TMenuItem* query = menu(MainMenu->Items(), "MenuQuery", "查询(&Q)", nullptr);
    menu(query, "MenuFirst", "首张(&A)", [this] { FirstVoucher(); });
    menu(query, "MenuPrior", "上一张(&P)", [this] { PriorVoucher(); });
    menu(query, "MenuNext", "下一张(&N)", [this] { NextVoucher(); });
    menu(query, "MenuLast", "末张(&L)", [this] { LastVoucher(); });
    MenuRegularFormat = menu(query, "MenuRegularFormat", "常规凭证格式(&G)", [this] {
        ApplyRegularFormat();
    });
    MenuFreeFormat = menu(query, "MenuFreeFormat", "自由凭证格式(&R)", [this] {
        ApplyFreeFormat();
    });
    // The two formats form one radio group, so checking one in ApplyRegularFormat or
    // ApplyFreeFormat unchecks the other.
    for (vcl::TMenuItem* item : {MenuRegularFormat, MenuFreeFormat}) {
        item->SetRadioItem(true);
        item->SetGroupIndex(1);
    }
    MenuRegularFormat->SetChecked(true);
    menu(query, "MenuFind", "查找(&F)", [this] { FindVoucher(); }, ShortCut('F', ctrl));
    // Usable in the free format only: ApplyFreeFormat enables it and ApplyRegularFormat disables
    // it. The layout is redone after the dialog, since the choice of columns may have changed.
    MenuDisplayOptions = menu(query, "MenuDisplayOptions", "显示选项(&O)", [this] {
        TFormPZXSXX dialog(nullptr, *this);
        dialog.ShowModal();
        Layout();
    });
    MenuDisplayOptions->SetEnabled(false);
    SetMenu(MainMenu);

    PopupMenuPz = new vcl::TPopupMenu(this);
    PopupMenuPz->SetName("PopupMenuPz");
    auto popup = [&](const char* name, const char* caption, std::function<void()> action) {
        return vcl::NewMenuItem(this, PopupMenuPz->Items(), name, caption, std::move(action));
    };
    popup("PopupLineDetails", "原始凭证信息(&M)",
          [this] { OpenLineDetailDialogs(THStringGridPz->Row()); });
    popup("PopupCopyLine", "复制分录行(&C)", [this] { CopyLine(); });
    popup("PopupPasteLine", "粘贴分录行(&P)", [this] { PasteLine(); });
    popup("PopupInsertLine", "插入分录行(&I)", [this] { InsertLine(); });
    popup("PopupDeleteLine", "删除分录行(&D)", [this] { DeleteLine(); });
    popup("PopupUndelete", "恢复删除(&U)", [this] { RestoreDeletedLine(); });
    popup("PopupRegularFormat", "常规凭证格式(&G)", [this] { ApplyRegularFormat(); });
    popup("PopupFreeFormat", "自由凭证格式(&R)", [this] { ApplyFreeFormat(); });
}

// Fits the controls to the window's width, shares the grid's height among heading and five rows,
// and gives the account column the width that is left. It reads the current column widths and
// positions, so it must run again after columns are shown, hidden or rearranged.
void TFormPZ::Layout() {
    const int width = ClientWidth();
    PanelHead->SetWidth(width);
    THStringGridPz->SetWidth(width - 8);
    PanelInfo->SetWidth(width - 8);
    TTHStringGrid& g = *THStringGridPz;
    const int h = g.Height();
    // The remainder of the division goes to the heading so that the rows stay equal. A height of
    // 175 leaves 146: each row gets 29 and the heading 24 + 1 = 25. Rows do not go below 18.
    g.SetHeaderHeight(24 + (h - 29) % 5);
    g.SetRowsHeight(std::max(18, (h - 29) / 5));
    LabelPosition->SetLeft(width - LabelPosition->Width() - 8);
    const int jf = g.ColumnIndexByName("Jfje"), df = g.ColumnIndexByName("Dfje"),
              zy = g.ColumnIndexByName("Zy"), km = g.ColumnIndexByName("Km");
    // The vertical scroll bar takes its room beside the columns.
    int account = g.Width() - g.ColWidths(jf) - g.ColWidths(df) - 118 - 18;
    if (g.RowCount() > 6) account -= 18;
    account = std::max(account, 70);
    g.SetColWidths(km, account);
    g.SetColWidths(zy, account <= 70 ? account + 45 : 115);
    // The totals stand under their amount columns.
    int left = g.Left();
    // Columns are walked in their present order, so the totals follow a moved column. Each visible
    // column adds its width and one pixel of grid line, a hidden one nothing. With the starting
    // widths the debit column begins at 4 + 116 + 351 = 471 and its total at 474.
    for (int c = 0; c < g.ColCount(); ++c) {
        if (c == jf) LabelHJJFJE->SetBounds(left + 3, LabelHJJFJE->Top(), g.ColWidths(c) - 3, 18);
        if (c == df) LabelHJDFJE->SetBounds(left + 3, LabelHJDFJE->Top(), g.ColWidths(c) - 3, 18);
        if (g.ColWidths(c) > 0) left += g.ColWidths(c) + 1;
    }
    UpdatePageLabel();
}

// The position in this array is the bit number in the line grid's Tag, which records the columns
// chosen for the free format. Tag 5, bits 0 and 2, stands for SL and BM. Reordering the names
// would change the meaning of a Tag already set.
const char* const TFormPZ::OptionalColumns[17] = {
    "SL", "DJ", "BM", "Xm", "Wl", "Ysdjh", "Ywy", "RQ", "FZSM1",
    "FZSM2", "FZSM3", "FZSM4", "FZSM5", "FZSM6", "FZSM7", "FZSM8", "FZSM9"};

// Locks the columns in place and hides the optional ones. The currency columns Wb, HL and WBJE are
// not in OptionalColumns, so they stay as ShowCurrencyColumns left them.
void TFormPZ::ApplyRegularFormat() {
    TTHStringGrid& g = *THStringGridPz;
    vcl::TGridOptions options = g.Options();
    options.Exclude(vcl::goColSizing);
    options.Exclude(vcl::goColMoving);
    g.SetOptions(options);
    for (const char* name : OptionalColumns) g.HideColumn(name);
    // The current cell may have stood in a column that is now hidden, so the cursor goes back to
    // the first one.
    g.SetCol(0);
    MenuRegularFormat->SetChecked(true);
    MenuDisplayOptions->SetEnabled(false);
    Layout();
}

// Lets the user size and move columns and shows those whose bit is set in the grid's Tag. It hides
// nothing itself; columns shown before stay visible even if their bit is clear.
void TFormPZ::ApplyFreeFormat() {
    TTHStringGrid& g = *THStringGridPz;
    vcl::TGridOptions options = g.Options();
    options.Include(vcl::goColSizing);
    options.Include(vcl::goColMoving);
    g.SetOptions(options);
    for (int bit = 0; bit < 17; ++bit)
        if (g.Tag() & (1 << bit)) g.ShowColumn(OptionalColumns[bit]);
    MenuFreeFormat->SetChecked(true);
    MenuDisplayOptions->SetEnabled(true);
    Layout();
}

// Brings the columns to a known state and loads the list's current voucher. An inactive or empty
// list leaves the editor blank.
void TFormPZ::ShowEditor() {
    for (const char* name : HiddenAtShow) THStringGridPz->HideColumn(name);
    if (MenuRegularFormat->Checked()) {
        ApplyRegularFormat();
    } else {
        // The free format only adds columns, so the regular one is applied first to hide them all.
        ApplyRegularFormat();
        ApplyFreeFormat();
    }
    if (list_.Active() && !list_.IsEmpty())
        LoadVoucher(ListText(list_, "Gsdm"), ListText(list_, "Kjqj"), ListText(list_, "PZH"),
                    ListText(list_, "Pzly"));
    UpdateNavigation();
    DateEditRQ->SetEnabled(false);
}

// Reads the short names of the company's voucher types into typeNames_ and sets the editor's type.
// Returns false if the query fails, with the type left as it was.
bool TFormPZ::LoadTypes(const std::string& wanted) {
    typeNames_.clear();
    try {
        data::TClientDataSet& rows = TDataModuleDataPubVexo::Instance().Query(
            "select pzlxjc from GL_PZLX where gsdm=" + base::QuotedStr(GLParams().CompanyCode) +
            " and syzt<'2'");
        for (rows.First(); !rows.Eof(); rows.Next()) typeNames_.push_back(FieldText(rows, "pzlxjc"));
        rows.Close();
    } catch (const base::Exception&) {
        TDataModuleDataPubVexo::Instance().ClientDataSetPub.Close();
        return false;
    }
    // The first type is the default and a wanted one replaces it. A wanted type that is not among
    // those read is still taken, so that an existing voucher shows its own type: with types 收 and
    // 付 read, wanting 转 gives 转, and wanting nothing gives 收.
    std::string chosen = typeNames_.empty() ? std::string() : typeNames_.front();
    for (const std::string& name : typeNames_)
        if (name == Trimmed(wanted)) chosen = name;
    if (!wanted.empty() && chosen != Trimmed(wanted)) chosen = Trimmed(wanted);
    SetVoucherTypeText(chosen);
    return true;
}

// Reads the rules of the type and shows its name. If reading fails, the user is told and both
// type_ and the labels keep their former values.
void TFormPZ::SetVoucherTypeText(const std::string& shortName) {
    TVoucherTypeRules rules;
    try {
        // An unknown type gets default rules with just its short name. Its full name is then
        // empty, so the title is left alone below.
        if (!ReadVoucherTypeRules(shortName, rules)) rules.ShortName = shortName;
    } catch (const base::Exception&) {
        TDataModuleDataPubVexo::Instance().ClientDataSetPub.Close();
        SysMessageBox("打开数据表出错，请退出重试。", 269, SysButtons({smOK}));
        return;
    }
    type_ = rules;
    LabelPzlx->SetCaption(base::GbkLeft(shortName, 4));
    LabelPzlx->SetHint(rules.FullName);
    if (MenuTitleLinked->Checked() && !rules.FullName.empty())
        RxLabelTitle->SetCaption(VoucherTitleText(rules.FullName));
}

// The state of the voucher the list stands on, or -1 if the list has no zt column or it is null.
// ApplyVoucherState treats -1 as unknown.
int TFormPZ::ListState() const {
    const data::TField* field = list_.FindField("zt");
    if (!field || field->IsNull()) return -1;
    return field->AsInteger();
}

// The grid's read-only flag is the one record of whether the voucher may be edited; change it
// through SetEditable so that the menu items follow.
bool TFormPZ::Editable() const { return !THStringGridPz->ReadOnly(); }

// Switches the grid, the attachment count and the line commands together. Pasting also needs a
// copied line, and undeleting a deleted one. Saving is only ever switched off here; MarkChanged
// switches it on once something has been edited.
void TFormPZ::SetEditable(bool editable) {
    THStringGridPz->SetReadOnly(!editable);
    SpinEditFJZS->SetEnabled(editable);
    MenuInsertLine->SetEnabled(editable);
    MenuDeleteLine->SetEnabled(editable);
    MenuPasteLine->SetEnabled(editable && !CopiedVoucherLine().empty());
    MenuUndelete->SetEnabled(editable && !undelete_.empty());
    MenuCopyLine->SetEnabled(editable);
    if (!editable) EnableSave(false);
}

// Sets what the user may do from the state of the list's current record, not of the header just
// read. LoadVoucher therefore moves the list to the voucher first when it was reached another way.
void TFormPZ::ApplyVoucherState() {
    const int state = ListState();
    const TVoucherProfile& profile = VoucherProfile();
    // Without the edit right, the right over the preparer's vouchers, or for a voucher of
    // another company of the group, the editor only shows the voucher.
    bool allowed = VoucherEditAllowed() && !foreignCompany_;
    if (allowed && state == 1) {
        const data::TField* preparer = list_.FindField("srID");
        // If the list gives no preparer, the operator counts as the preparer, and the right is
        // checked as for his own voucher.
        const int preparerID = preparer && !preparer->IsNull() ? preparer->AsInteger()
                                                               : profile.OperatorID;
        allowed = VoucherRightGranted(TVoucherRight::Change, preparerID);
    }
    switch (state) {
    case 0:
        SetEditable(false);
        SpeedItemCheck->SetEnabled(false);
        LabelStampVoid->SetVisible(true);
        break;
    case 1:
        SetEditable(allowed);
        SpeedItemCheck->SetEnabled(true);
        LabelStampVoid->SetVisible(false);
        break;
    case 2:
    case 3:
        SetEditable(false);
        SpeedItemCheck->SetEnabled(false);
        LabelStampVoid->SetVisible(false);
        break;
    // With an unknown state editing can only be taken away here: an editor that was read-only
    // stays so, and the stamp is left as it is.
    default:
        if (!allowed) SetEditable(false);
        break;
    }
    DateEditRQ->SetEnabled(false);
}

// Empties both grids and brings them back to their starting size. Line cells are blanked before
// the row count shrinks, so that rows added again later do not bring back old text. The detail
// keys start again from 0, as they belong to one voucher.
void TFormPZ::ClearLines() {
    TTHStringGrid& g = *THStringGridPz;
    for (int r = 1; r < g.RowCount(); ++r)
        for (int c = 0; c < g.ColCount(); ++c) g.SetCells(c, r, "");
    g.SetRowCount(6);
    THStringGridMXXM->SetRowCount(2);
    for (int c = 0; c < THStringGridMXXM->ColCount(); ++c) THStringGridMXXM->SetCells(c, 1, "");
    detailKeyCounter_ = 0;
}

std::string TFormPZ::Cell(int row, const char* name) const {
    std::string text;
    THStringGridPz->GetCellByName(row, name, text);
    return text;
}

void TFormPZ::SetCell(int row, const char* name, const std::string& text) {
    THStringGridPz->SetCellByName(row, name, text);
}

// Reads an amount cell as a number, dropping thousands separators: "1,234.50" gives 1234.5. A
// blank cell or one that is not a number gives 0, so a half-typed amount does not stop
// UpdateTotals.
double TFormPZ::Amount(int row, const char* name) const {
    const std::string text = Cell(row, name);
    std::string digits;
    for (char c : text)
        if (c != ',') digits += c;
    if (Trimmed(digits).empty()) return 0;
    try {
        return base::StrToFloat(Trimmed(digits));
    } catch (const base::Exception&) {
        return 0;
    }
}

// Fills one grid row from the current record of lines and takes over the details that belong to
// it. The caller moves lines on, while this method moves details on, so details must stand on its
// first record before the first line, and both sets must come in the same order of flh.
void TFormPZ::PutLine(int row, const data::TDataSet& line, data::TDataSet& details,
                      bool& hasDetails) {
    const std::string account = FieldText(line, "kmdm");
    std::string kinds;
    const std::string name = AuxCodeFullName(account, 'K', true, &kinds);
    SetCell(row, "Zy", FieldText(line, "zy"));
    // Codes are stored in the cells as code[name], or as the bare code when no name is found. Code
    // that needs the account alone cuts the text at the bracket.
    SetCell(row, "Km", name.empty() ? account : account + "[" + name + "]");
    SetCell(row, "Fzhs", kinds);
    // The letters before the first semicolon tell which auxiliary data the account keeps; without
    // a semicolon the whole text is taken. ShowLineAuxInfo reads the Fzhs cell in the same way.
    const std::string letters = kinds.substr(0, kinds.find(';'));
    auto has = [&](char k) { return letters.find(k) != std::string::npos; };
    if (has('W')) {
        // A single line in foreign currency shows these columns for the whole grid. LoadVoucher
        // hides them before the first line, so they stay hidden for a voucher without such a line.
        ShowCurrencyColumns(true);
        SetCell(row, "Wb", FieldText(line, "wbdm"));
        THStringGridPz->SetCellFloatByName(row, "HL", line.FieldByName("hl").AsFloat());
        THStringGridPz->SetCellFloatByName(row, "WBJE", line.FieldByName("wbje").AsFloat());
    }
    const double amount = line.FieldByName("je").AsFloat();
    // Anything but 借 puts the amount on the credit side. The sign is kept, so a negative amount
    // stays in its own column.
    const bool debit = Trimmed(FieldText(line, "jdbz")) == "借";
    THStringGridPz->SetCellFloatByName(row, debit ? "Jfje" : "Dfje", amount);
    SetCell(row, "Ysdjh", FieldText(line, "spz"));
    SetCell(row, "RQ", DashedDate(FieldText(line, "wldrq")));
    THStringGridPz->SetCellFloatByName(row, "SL", line.FieldByName("sl").AsFloat());
    THStringGridPz->SetCellFloatByName(row, "DJ", line.FieldByName("dj").AsFloat());
    // A blank code leaves the cell untouched. Kind '2' takes its name from the employee table, the
    // other kinds from AuxCodeFullName.
    auto coded = [&](const char* cell, const std::string& code, char kind) {
        if (Trimmed(code).empty()) return;
        const std::string codeName =
            kind == '2' ? EmployeeName(Trimmed(code)) : AuxCodeFullName(Trimmed(code), kind, false);
        SetCell(row, cell, codeName.empty() ? Trimmed(code) : Trimmed(code) + "[" + codeName + "]");
    };
    if (has('0')) coded("BM", FieldText(line, "bmdm"), '0');
    if (has('1')) coded("Xm", FieldText(line, "xmdm"), '1');
    // Employee and unit share the wldm field and the Wl cell, so one of them is looked up; '2'
    // goes before '3'.
    if (has('2')) coded("Wl", FieldText(line, "wldm"), '2');
    else if (has('3')) coded("Wl", FieldText(line, "wldm"), '3');
    for (int i = 1; i <= 8; ++i) {
        const std::string column = "fzsm" + std::to_string(i);
        SetCell(row, ("FZSM" + std::to_string(i)).c_str(), FieldText(line, column));
    }
    // The ninth remark field feeds two cells, FZSM9 and Ywy, so both show the same text after
    // loading.
    SetCell(row, "FZSM9", FieldText(line, "fzsm9"));
    SetCell(row, "Ywy", FieldText(line, "fzsm9"));
    // The line's details carry its line number as their key.
    const int flh = line.FieldByName("flh").AsInteger();
    hasDetails = false;
    // Takes records as long as they carry this line's number and stops on the first of another
    // line, where the next call goes on. The LSFLH cell is filled only for a line that has
    // details.
    while (details.Active() && !details.Eof() && details.FieldByName("flh").AsInteger() == flh) {
        if (!hasDetails) SetCell(row, "LSFLH", std::to_string(flh));
        hasDetails = true;
        TTHStringGrid& d = *THStringGridMXXM;
        // Rows are added at the end. ClearLines leaves two rows, so the first detail of a voucher
        // goes into row 2 and row 1 stays blank.
        const int r = d.RowCount();
        d.SetRowCount(r + 1);
        const std::string kind = FieldText(details, "mxlx");
        const std::string code = FieldText(details, "fzdm");
        d.SetCellByName(r, "Type", kind);
        d.SetCellByName(r, "LSFLH", std::to_string(flh));
        d.SetCellByName(r, "Code", code);
        d.SetCellByName(r, "Name", AuxCodeFullName(code, kind.empty() ? 'X' : kind[0], false));
        d.SetCellByName(r, "JE", VoucherAmountText(details.FieldByName("je").AsFloat()));
        details.Next();
    }
    detailKeyCounter_ = std::max(detailKeyCounter_, flh);
}

// Loads the voucher with this key and makes it the current one. Returns false if it has no header
// or no lines; the grid is cleared only after both have been found. On success the editor is left
// unchanged, with saving off and the cursor on the first line.
bool TFormPZ::LoadVoucher(const std::string& company, const std::string& period,
                          const std::string& number, const std::string& source) {
    TGLParams& gl = GLParams();
    foreignCompany_ = false;
    if (Trimmed(company) != Trimmed(gl.CompanyCode) && gl.GroupAccountSet) {
        // The question comes up only in a group account set. Yes moves the session to the
        // voucher's company, whose types must then be read again; No marks the voucher as foreign,
        // which makes ApplyVoucherState lock it.
        if (SysMessageBox("凭证所属公司不是系统当前设定公司，改变系统当前设定公司吗？", QuestionMessage,
                          SysButtons({smYes, smNo})) == vcl::mrYes) {
            gl.CompanyCode = company;
            LoadTypes({});
        } else {
            // Shown, never saved under the session's company.
            foreignCompany_ = true;
        }
    }
    TDataModuleDataPubVexo& pub = TDataModuleDataPubVexo::Instance();
    // The three fixed selects of one voucher, by its key.
    auto open = [&](data::TClientDataSet& set) -> data::TClientDataSet& {
        // The set is closed first, so that opening it runs the select with the new key instead of
        // keeping the previous voucher's records.
        set.Close();
        set.Params().ParamByName("Gsdm").SetAsString(company);
        set.Params().ParamByName("Kjqj").SetAsString(period);
        set.Params().ParamByName("Pzly").SetAsString(source);
        set.Params().ParamByName("Pzh").SetAsString(number);
        set.Open();
        return set;
    };
    data::TClientDataSet& header = open(pub.ClientDataSetPZML);
    // Without a header only the type and number are shown, taken from the list's record.
    if (header.IsEmpty()) {
        header.Close();
        SetVoucherTypeText(Trimmed(VoucherTypePart(ListText(list_, "PZH"))));
        EditPzxh->SetText(VoucherSequencePart(ListText(list_, "PZH")));
        return false;
    }
    // A voucher reached by its key may not be the list's current one. The list has to follow,
    // because ListState and UpdateNavigation read from it.
    if (!(ListText(list_, "Gsdm") == company && ListText(list_, "Kjqj") == period &&
          ListText(list_, "PZH") == number && ListText(list_, "Pzly") == source))
        LocateVoucher(list_, company, period, source, number);
    data::TClientDataSet& lines = open(pub.ClientDataSetPZNR);
    if (lines.IsEmpty()) {
        lines.Close();
        header.Close();
        SysMessageBox("指定凭证没有分录行，可能需要软件供应商进行数据修复。", WarningMessage,
                      SysButtons({smOK}));
        return false;
    }
    data::TClientDataSet& details = open(pub.ClientDataSetFLMX);
    // From here to the end of the loading, changes to the controls are the program's own and must
    // not mark the voucher as changed.
    loading_ = true;
    EditPzxh->SetText(VoucherSequencePart(number));
    SetVoucherTypeText(Trimmed(VoucherTypePart(number)));
    LabelPzly->SetCaption(source);
    const std::string date = FieldText(header, "pzrq");
    base::TDateTime value = 0;
    // A date that cannot be read or lies before the ledger's first day leaves the picker as it
    // was.
    if (date.size() == 8 && base::TryEncodeDate(std::stoi(date.substr(0, 4)),
                                                std::stoi(date.substr(4, 2)),
                                                std::stoi(date.substr(6, 2)), value) &&
        value >= DateEditRQ->MinDate())
        DateEditRQ->SetDate(value);
    SpinEditFJZS->SetValue(header.FieldByName("fjzs").AsInteger());
    std::string preparer = FieldText(header, "sr");
    if (VoucherProfile().WidenAdministratorName && preparer == "系统管理") preparer = "系统管理员";
    LabelSR->SetCaption("制单：" + preparer);
    LabelSH->SetCaption("审核：" + FieldText(header, "sh"));
    LabelJZ->SetCaption("记账：" + FieldText(header, "jzr"));
    // Keeps a missing or null column apart from an empty text: the first gives no value, the
    // second an empty string.
    auto kept = [&](const char* column) -> std::optional<std::string> {
        const data::TField* field = header.FindField(column);
        if (!field || field->IsNull()) return std::nullopt;
        return FieldText(header, column);
    };
    keptCN_ = kept("CN");
    keptBZ_ = kept("BZ");
    LabelStampVoid->SetVisible(header.FieldByName("zt").AsInteger() == 0);
    LabelStampError->SetVisible(header.FieldByName("shID").AsInteger() == -2);
    // Clearing and hiding must come before the loop, as PutLine appends detail rows and shows the
    // currency columns when a line needs them.
    ClearLines();
    ShowCurrencyColumns(false);
    details.First();
    int row = 1;
    for (lines.First(); !lines.Eof(); lines.Next(), ++row) {
        // Row 0 is the heading, so the sixth line, row 6, is the first to need a larger grid.
        if (row >= THStringGridPz->RowCount()) THStringGridPz->SetRowCount(row + 1);
        bool hasDetails = false;
        PutLine(row, lines, details, hasDetails);
    }
    lines.Close();
    details.Close();
    header.Close();
    // The key is remembered once the lines are in the grid; FindVoucher starts from the period and
    // source kept here.
    loadedCompany_ = company;
    loadedSource_ = source;
    loadedNumber_ = number;
    voucherPeriod_ = period;
    snapshot_ = ReadVoucherSnapshot({company, period, source, number});
    UpdateTotals();
    UpdatePageLabel();
    THStringGridPz->SetRow(1);
    entryAccountText_ = Cell(1, "Km");
    ShowLineAuxInfo(1);
    // Rights and state may switch editing on, so saving and the change marks are reset after this
    // call and not before it.
    ApplyVoucherState();
    EnableSave(false);
    modified_ = false;
    pendingCashFlow_ = false;
    loading_ = false;
    EditPzxh->SetEnabled(false);
    DateEditRQ->SetEnabled(false);
    return true;
}

// RecNo counts from 1: on record 1 of 3 only the forward buttons work. An empty or closed list
// gives 0 and disables all four.
void TFormPZ::UpdateNavigation() {
    const bool rows = list_.Active() && !list_.IsEmpty();
    const int recNo = rows ? list_.RecNo() : 0;
    const int count = rows ? list_.RecordCount() : 0;
    SpeedItemFirst->SetEnabled(recNo > 1);
    SpeedItemPrior->SetEnabled(recNo > 1);
    SpeedItemNext->SetEnabled(rows && recNo < count);
    SpeedItemLast->SetEnabled(rows && recNo < count);
}

// Moves the list and loads the voucher it then stands on: 0 is first, 1 previous, 2 next, anything
// else last. Unsaved changes are settled before the list moves, so if the user backs out, list and
// editor still show the same voucher.
void TFormPZ::Navigate(int how) {
    if (Changed() && !ConfirmSaveChanges()) return;
    if (!list_.Active() || list_.IsEmpty()) return;
    const int recNo = list_.RecNo();
    const int count = list_.RecordCount();
    switch (how) {
    case 0: list_.First(); break;
    case 1:
        // The list is not moved past its ends; the user gets a message and the present voucher
        // stays loaded.
        if (recNo <= 1) {
            SysMessageBox("当前查询范围内没有上张凭证，请设置查询范围。", InformationMessage, SysButtons({smOK}));
            return;
        }
        list_.Prior();
        break;
    case 2:
        if (recNo >= count) {
            SysMessageBox("当前查询范围内没有下张凭证，请设置查询范围。", InformationMessage, SysButtons({smOK}));
            return;
        }
        list_.Next();
        break;
    default: list_.Last(); break;
    }
    LoadVoucher(ListText(list_, "Gsdm"), ListText(list_, "Kjqj"), ListText(list_, "PZH"),
                ListText(list_, "Pzly"));
    UpdateNavigation();
}

// Opens the find dialog with the present voucher's key as its starting values and loads the
// voucher chosen. A cancelled dialog changes nothing in the editor.
void TFormPZ::FindVoucher() {
    std::string period = voucherPeriod_;
    // A voucher number is the type part followed by the sequence set right in six places, filled
    // with blanks: 12 becomes four blanks and 12.
    std::string number = VoucherTypePart(LabelPzlx->Caption()) +
                         base::GbkRight("      " + Trimmed(EditPzxh->Text()), 6);
    std::string source = loadedSource_;
    if (!ShowFindVoucherDialog(list_, GLParams().CompanyCode, period, number, source)) return;
    // The list stands on the voucher found.
    if (Changed() && !ConfirmSaveChanges()) return;
    LoadVoucher(GLParams().CompanyCode, period, number, source);
    UpdateNavigation();
}

void TFormPZ::FirstVoucher() { Navigate(0); }
void TFormPZ::PriorVoucher() { Navigate(1); }
void TFormPZ::NextVoucher() { Navigate(2); }
void TFormPZ::LastVoucher() { Navigate(3); }

// Sums both amount columns over all lines and shows the totals, with the debit total in capital
// figures as well. Amount makes blank cells count as 0.
void TFormPZ::UpdateTotals() {
    double debit = 0, credit = 0;
    for (int r = 1; r < THStringGridPz->RowCount(); ++r) {
        debit += Amount(r, "Jfje");
        credit += Amount(r, "Dfje");
    }
    // Two decimals give "#,##0.00", so 1234.5 shows as 1,234.50. With none the point must go too,
    // hence the separate format.
    const std::string format = "#,##0." + std::string(GLParams().AmountDecimals, '0');
    const std::string shown = GLParams().AmountDecimals > 0 ? format : "#,##0";
    LabelHJJFJE->SetCaption(base::FormatFloat(shown, debit));
    LabelHJDFJE->SetCaption(base::FormatFloat(shown, credit));
    // The headings are made for as many places as the figure needs, and must be set with it, or
    // the figures would not stand under their own places. A negative total is shown in red.
    const int places = CapitalPlaces(debit);
    Label_DX->SetCaption(CapitalHeadings(places));
    LabelDX->SetCaption(CapitalFigures(debit));
    LabelDX->Font().SetColor(debit >= 0 ? vcl::clBlue : vcl::clRed);
}

// Shows the page of the current row and returns the number of pages. The last line with an account
// or a summary decides the count, so blank lines before it count and blank lines after it do not.
int TFormPZ::UpdatePageLabel() {
    int last = 0;
    for (int r = 1; r < THStringGridPz->RowCount(); ++r)
        if (!Trimmed(Cell(r, "Km")).empty() || !Trimmed(Cell(r, "Zy")).empty()) last = r;
    const int pages = VoucherPageCount(last);
    // The row is taken as at least 1, so that the heading row does not give a page of its own.
    const int page = VoucherPageOfRow(std::max(1, THStringGridPz->Row()), pages);
    LabelPosition->SetCaption(std::to_string(page) + "/" + std::to_string(pages));
    return pages;
}

// Shows in the panel what the line's account keeps besides the amount. The values come from the
// line's cells, hidden or not, so the method has to run again when the row or those cells change.
void TFormPZ::ShowLineAuxInfo(int row) {
    // All nine labels are hidden first; otherwise data of the previous line would remain for an
    // account that does not keep them.
    for (vcl::TLabel* l : {LabelFX1, LabelFXValue1, LabelFX2, LabelFXValue2, LabelYSDJH, LabelRQ,
                           LabelYWY, LabelSL, LabelDJ})
        l->SetVisible(false);
    if (row < 1 || row >= THStringGridPz->RowCount()) return;
    const std::string kinds = Cell(row, "Fzhs");
    const std::string letters = kinds.substr(0, kinds.find(';'));
    auto has = [&](char k) { return letters.find(k) != std::string::npos; };
    struct Pair {
        char Kind;
        const char* Caption;
        const char* Cell;
    } pairs[] = {{'0', "部门：", "BM"}, {'1', "项目：", "Xm"}, {'2', "职员：", "Wl"},
                 {'3', "往来单位：", "Wl"}};
    int place = 0;
    for (const Pair& p : pairs) {
        // There is room for two kinds, taken in the order of the table. For the letters 0, 1 and 3
        // the department and the project are shown and the unit gets no label.
        if (!has(p.Kind) || place >= 2) continue;
        vcl::TLabel* caption = place == 0 ? LabelFX1 : LabelFX2;
        vcl::TLabel* value = place == 0 ? LabelFXValue1 : LabelFXValue2;
        caption->SetCaption(p.Caption);
        value->SetCaption(Cell(row, p.Cell));
        caption->SetVisible(true);
        value->SetVisible(true);
        ++place;
    }
    // Document number and date belong to employees, units and accounts marked 'Y'; the salesman
    // further down is shown for units alone.
    if (has('3') || has('Y') || has('2')) {
        LabelYSDJH->SetCaption("原始单据号：" + Cell(row, "Ysdjh"));
        LabelRQ->SetCaption("日期：" + Cell(row, "RQ"));
        LabelYSDJH->SetVisible(true);
        LabelRQ->SetVisible(true);
    }
    if (has('3')) {
        LabelYWY->SetCaption("业务员：" + Cell(row, "Ywy"));
        LabelYWY->SetVisible(true);
    }
    if (has('S')) {
        LabelSL->SetCaption("数量：" + Cell(row, "SL"));
        LabelDJ->SetCaption("单价：" + Cell(row, "DJ"));
        LabelSL->SetVisible(true);
        LabelDJ->SetVisible(true);
    }
}

void TFormPZ::EnableSave(bool on) {
    SpeedItemSave->SetEnabled(on);
    MenuSave->SetEnabled(on);
}

// Records an edit and switches saving on. In a read-only voucher it does nothing, so an event
// fired there cannot enable saving.
void TFormPZ::MarkChanged() {
    if (!Editable()) return;
    modified_ = true;
    EnableSave(true);
}

}  // namespace common
