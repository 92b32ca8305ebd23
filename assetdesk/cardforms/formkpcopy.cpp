/*
 * Takes one existing asset card, makes a set of copies of it in memory, lets the user correct them
 * one at a time and then inserts them all. A tree click or a search loads source cards into
 * ClientDataSetKPdata, and CopyClick turns the current one into copies_. From then on pending_
 * decides what the screen, the step buttons and the save work on: the loaded cards while it is
 * false, the copies while it is true. Edits live in the card panels until AcceptCurrentCopy writes
 * them back and checks them, so that call has to succeed before the user steps to another copy or
 * saves.
 */
#include "assetdesk/cardforms/formkpcopy.h"

#include <algorithm>

#include "assetdesk/cardforms/cardformcommands.h"
#include "assetdesk/cardforms/codetreepages.h"
#include "assetdesk/cardforms/formkpfzsetup.h"
#include "assetdesk/cardpanels/cardinputrules.h"
#include "assetdesk/cardpanels/cardpanels.h"
#include "assetdesk/cards/cardlookups.h"
#include "assetdesk/cards/cardselects.h"
#include "assetdesk/cards/cardtexts.h"
#include "assetdesk/cardstyles/cardlayout.h"
#include "assetdesk/codes/assetpickers.h"
#include "assetdesk/register/cardview.h"
#include "assetdesk/register/formkpfind.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/openers.h"
#include "assetdesk/session/session.h"
#include "common/controls/commandbars.h"
#include "common/controls/dbtree.h"
#include "common/controls/fxpanel.h"
#include "common/controls/toolbarsize.h"
#include "common/session/datamodulepubvexo.h"
#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/base/formatting.h"
#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/pagecontrol.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

namespace {

// The rights catalogue's "(固资)原始资产卡片_录入" and "(固资)卡片增加_录入": copies are
// original cards or new assets.
constexpr int OriginalEntryRight = 38;
constexpr int AdditionEntryRight = 40;

// Captions that stay read-only on every copy, whichever kind it is; ApplyCopyKind matches them
// against the panel captions, so the spelling must agree exactly.
const std::vector<std::string> NeverTyped = {"固定资产卡片", "卡片编号", "对应折旧科目",
                                             "月折旧率",     "月折旧额", "录入人",
                                             "审核人",       "录入日期"};
// Captions open for typing on an original card only; a new asset has no past use, so KindClick
// blanks the panels of these values other than 净值, which it sets from yz.
const std::vector<std::string> History = {"累计折旧", "净值", "已计提月份", "已用月份",
                                          "累计工作量"};

bool Among(const std::string& caption, const std::vector<std::string>& list) {
    return std::find(list.begin(), list.end(), caption) != list.end();
}

}  // namespace

// The screen is built before the card items are read, so a database failure shows a warning and
// still leaves a complete window.
TformKPcopy::TformKPcopy(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetFormStyle(vcl::fsMDIChild);
    SetName("formKPcopy");
    SetCaption("固定资产卡片批量复制录入");
    SetBounds(0, 0, 820, 560);
    BuildCommands();
    BuildScreen();
    try {
        items_ = ReadCardItems(cards_.Context());
    } catch (const base::EDatabaseError&) {
        ShowCardMessage({TCardMessage::Kind::Warning, NoDatabaseText});
    }
    // An MDI child is otherwise only minimized on close; caFree makes the form delete itself,
    // which matters because OpenCardBatchCopy keeps no pointer to it.
    OnClose = [](vcl::TObject*, vcl::TCloseAction& action) { action = vcl::caFree; };
}

// The data sources are members and are destroyed as soon as this body ends, before the TForm part.
// Detaching the trees first leaves them no pointer to a destroyed source.
TformKPcopy::~TformKPcopy() {
    DBTree_LB->SetDataSource(nullptr);
    DBTree_BM->SetDataSource(nullptr);
}

// Commands are created first because the button and menu rows refer to them by name. Only
// CommandCopy and CommandSave are kept in members, since later steps switch them on and off.
void TformKPcopy::BuildCommands() {
    const common::TCommandBuilder build(this);
    build.Commands({
        {nullptr, "CommandPreview", {}},
        {nullptr, "CommandPrint", {}},
        {&CommandCopy, "CommandCopy", [this] { CopyClick(); }},
        {nullptr, "CommandFind", [this] { FindClick(); }},
        {&CommandSave, "CommandSave", [this] { SaveClick(); }},
        {nullptr, "CommandFirst", [this] { StepClick(0); }},
        {nullptr, "CommandPrior", [this] { StepClick(1); }},
        {nullptr, "CommandNext", [this] { StepClick(2); }},
        {nullptr, "CommandLast", [this] { StepClick(3); }},
        {nullptr, "CommandEquipment",
         [this] { PanelFS->SetHeight(PanelFS->Height() == 0 ? 120 : 0); }},
        {nullptr, "CommandHelp", [] { vcl::Application->HelpContext(10052); }},
        {nullptr, "CommandExit", [this] { Close(); }},
    });
    SpeedBarYL = common::NewSpeedBar(this, "SpeedBarYL", 44);
    const std::vector<common::TButtonRow> buttons = {
        {"File", "Speed_preview", "预览", "CommandPreview", &Speed_preview},
        {"File", "Speed_print", "打印", "CommandPrint", &Speed_print},
        {"Edit", "speed_copy", "复制", "CommandCopy", &speed_copy},
        {"Edit", "speed_Find", "查找", "CommandFind", &speed_Find},
        {"Edit", "SpeedItemSave", "保存", "CommandSave", &SpeedItemSave},
        {"move", "Speed_first", "首张", "CommandFirst", &Speed_first},
        {"move", "Speed_prev", "上张", "CommandPrior", &Speed_prev},
        {"move", "Speed_next", "下张", "CommandNext", &Speed_next},
        {"move", "Speed_last", "末张", "CommandLast", &Speed_last},
        {"Edit", "Speed_FS", "附属", "CommandEquipment", &Speed_FS},
        {"Exit", "Speed_help", "帮助", "CommandHelp", &Speed_help},
        {"Exit", "Speed_exit", "退出", "CommandExit", &Speed_exit},
    };
    build.Buttons(*SpeedBarYL, buttons);
    auto* menu = new vcl::TMainMenu(this);
    menu->SetName("MainMenu1");
    const std::vector<common::TMenuRow> items = {
        {0, "N1", "文件", nullptr, nullptr},
        {1, "N_exit", "退出(&X)", nullptr, "CommandExit"},
        {0, "N2", "执行", nullptr, nullptr},
        {1, "N_copy", "复制(&S)", nullptr, "CommandCopy"},
        {1, "N_find", "查找(&F)", nullptr, "CommandFind"},
        {1, "N_save", "保存(&S)", nullptr, "CommandSave"},
    };
    build.Menu(*menu->Items(), items);
    // Nothing is loaded yet: copying opens after a tree click or a successful search, saving after
    // CopyClick, and the step buttons follow EnableSteps.
    CommandCopy->SetEnabled(false);
    CommandSave->SetEnabled(false);
    for (vcl::TSpeedItem* item :
         {Speed_preview, Speed_print, Speed_first, Speed_prev, Speed_next, Speed_last})
        item->SetEnabled(false);
}

void TformKPcopy::BuildScreen() {
    PageControl1 = new vcl::TPageControl(this);
    PageControl1->SetName("PageControl1");
    PageControl1->SetParent(this);
    PageControl1->SetAlign(vcl::alLeft);
    PageControl1->SetWidth(180);
    const TCodeTrees trees =
        AddCategoryDepartmentPages(this, *PageControl1, "DBTree_LB", {ClientDataSetlb, lbSource_},
                                   "DBTree_BM", {ClientDataSetbm, bmSource_});
    DBTree_LB = trees.Category;
    DBTree_BM = trees.Department;
    DBTree_LB->OnClick = [this](vcl::TObject*) { TreeClick(DBTree_LB, "lbdm"); };
    DBTree_BM->OnClick = [this](vcl::TObject*) { TreeClick(DBTree_BM, "bmdm"); };
    PageControl1->SetActivePageIndex(0);

    auto* top = new vcl::TPanel(this);
    top->SetParent(this);
    top->SetAlign(vcl::alTop);
    top->SetHeight(30);
    top->SetCaption("");
    // Both boxes share one handler and differ only in the newAsset flag they pass, which lets
    // KindClick treat them as an exclusive pair.
    auto check = [this, top](const char* name, const char* caption, int left, bool newAsset) {
        auto* c = new vcl::TCheckBox(this);
        c->SetName(name);
        c->SetParent(top);
        c->SetCaption(caption);
        c->SetBounds(left, 5, 90, 20);
        c->OnClick = [this, newAsset](vcl::TObject*) { KindClick(newAsset); };
        return c;
    };
    CheckBoxKPO = check("CheckBoxKPO", "原始卡片 ", 8, false);
    CheckBoxKPN = check("CheckBoxKPN", "新增资产", 100, true);
    auto label = [this, top](const char* name, int left) {
        auto* l = new vcl::TLabel(this);
        l->SetName(name);
        l->SetParent(top);
        l->SetBounds(left, 7, 140, 18);
        return l;
    };
    LabelSum = label("LabelSum", 220);
    LabelOne = label("LabelOne", 380);
    // The kind boxes and the two counters describe a copy, so they stay hidden until CopyClick has
    // made some.
    ShowCopyControls(false);

    PanelFS = new vcl::TPanel(this);
    PanelFS->SetName("PanelFS");
    PanelFS->SetParent(this);
    PanelFS->SetAlign(vcl::alBottom);
    PanelFS->SetCaption("");
    // Height 0 means folded away; the equipment command switches between 0 and 120 by testing this
    // height, so no separate flag is kept.
    PanelFS->SetHeight(0);
    ScrollBoxKP = new vcl::TScrollBox(this);
    ScrollBoxKP->SetName("ScrollBoxKP");
    ScrollBoxKP->SetParent(this);
    ScrollBoxKP->SetAlign(vcl::alClient);
}

void TformKPcopy::ShowCopyControls(bool on) {
    // The element type is spelled out because the list mixes check box and label pointers, from
    // which a plain braced list could not deduce a common type.
    for (vcl::TControl* control :
         std::initializer_list<vcl::TControl*>{CheckBoxKPO, CheckBoxKPN, LabelSum, LabelOne})
        control->SetVisible(on);
}

// The first flag governs both backward buttons and the last flag both forward ones, so (false,
// true) means standing at the start with more to come.
void TformKPcopy::EnableSteps(bool first, bool last) {
    Speed_first->SetEnabled(first);
    Speed_prev->SetEnabled(first);
    Speed_next->SetEnabled(last);
    Speed_last->SetEnabled(last);
}

// Gives an empty string when the set is closed or has no rows, or when the column is missing or
// null, so callers need not test the set first.
std::string TformKPcopy::SourceText(const char* column) const {
    const data::TClientDataSet& set = ClientDataSetKPdata;
    if (!set.Active() || set.RecordCount() == 0) return {};
    const data::TField* field = set.FindField(column);
    return field && !field->IsNull() ? std::string(base::Trim(field->AsString())) : std::string();
}

// Returns true when the caller may go on. Answering yes also clears pending_, and ShowCard relies
// on that to read from the loaded cards again instead of from copies_.
bool TformKPcopy::ConfirmDiscardCopies() {
    if (!pending_) return true;
    if (vcl::MessageDlg("复制的卡片没有存盘，是否放弃?", vcl::mtInformation,
                        {vcl::mbYes, vcl::mbNo}) != vcl::mrYes)
        return false;
    pending_ = false;
    return true;
}

// Rebuilds the panels from scratch because each category can have its own card layout. The panels
// come out locked; ShowCopy opens them again for a copy through ApplyCopyKind.
void TformKPcopy::ShowCard(const std::string& gddm, const std::string& lbdm) {
    const TCardContext context = cards_.Context();
    // Style 0 remains in force if the category lookup fails, so the card is still drawn after the
    // warning.
    int style = 0;
    try {
        style = TCardLookups(context).CategoryCardStyle(lbdm);
    } catch (const base::EDatabaseError&) {
        ShowCardMessage({TCardMessage::Kind::Warning, NoDatabaseText});
    }
    ClearCardPanels(*ScrollBoxKP);
    BuildCardPanelsFromStyle(style, this, ScrollBoxKP, false, false);
    if (pending_) {
        FillFromCopy();
    } else {
        TCardView view(context);
        if (view.Load(gddm)) view.Fill(*ScrollBoxKP, context.session.FiMonthRateDecimals);
    }
    LockAllCardPanels(*ScrollBoxKP);
    // The rules object works on the panels in the scroll box, which have just been replaced, so it
    // is made anew with them.
    rules_ = std::make_unique<TCardInputRules>(context, *ScrollBoxKP);
    // Handlers are attached after the panels are filled, so loading a card does not run the edit
    // rules as if the user had typed. Each handler captures its own panel.
    for (common::TFXPanel* panel : CardPanels(*ScrollBoxKP)) {
        panel->OnEditChange = [this, panel](vcl::TObject*) { PanelEditChange(*panel); };
        panel->OnExit = [this, panel](vcl::TObject*) { PanelExit(*panel); };
        panel->OnButtonClick = [this, panel](vcl::TObject*) { PanelButtonClick(*panel); };
    }
}

void TformKPcopy::FillFromCopy() {
    // position_ counts from 1 as the user sees it, while the rows of copies_ count from 0.
    const std::size_t copy = static_cast<std::size_t>(position_ - 1);
    const TCardSession& s = cards_.Context().session;
    TCardLookups lookups(cards_.Context());
    for (common::TFXPanel* panel : CardPanels(*ScrollBoxKP)) {
        if (!IsInputPanel(*panel) || panel->Caption() == "固定资产卡片") continue;
        const TCardItemRow* item = FindCardItem(items_, panel->Caption());
        if (!item) continue;
        const data::Variant& v = copies_.Value(copy, item->fname);
        std::string text;
        // The row holds the method as a code in zjff and the panel shows its name. A null value in
        // another column leaves the text empty, which blanks the panel.
        if (panel->Caption() == "折旧方法") {
            text = lookups.MethodNameByCode(static_cast<int>(copies_.Number(copy, "zjff")));
        } else if (v.IsNull()) {
        } else if (item->ftype == "N") {
            // The two rates take their decimals from the session settings, other numbers from the
            // card item. With fdec 2, for example, 1234.5 is shown as 1234.50.
            const int decimals = panel->Caption() == "净残值率"   ? s.FiRateDecimals
                                 : panel->Caption() == "月折旧率" ? s.FiMonthRateDecimals
                                                                  : item->fdec;
            text = base::FloatToStrF(v.AsFloat(), base::ffFixed, 14, decimals);
        } else if (item->ftype == "I") {
            text = base::IntToStr(static_cast<int>(copies_.Number(copy, item->fname)));
        } else {
            text = base::Trim(v.AsString());
        }
        panel->SetContent(text);
    }
}

void TformKPcopy::TreeClick(common::TDBTree* tree, const char* column) {
    // Asked before anything is loaded, so answering no leaves the copies and the card on screen
    // untouched.
    if (!ConfirmDiscardCopies()) return;
    vcl::TTreeNode* node = tree->Selected();
    if (!node) return;
    pending_ = false;
    // A root node has no parent and stands for no single category or department, so it loads
    // nothing.
    if (!node->Parent()) return;
    const std::string code = common::TDBTree::NodeCode(node);
    try {
        common::BindToProvider(ClientDataSetKPdata, &TDataModuleConnect::Instance().Connection(),
                               "ProviderTempBrel");
        // The clicked code goes in as a prefix, which also brings in cards filed under codes that
        // begin with it. Comparing through std::string tests the column text, not the pointer.
        TCardRowsFilter filter;
        (std::string(column) == "lbdm" ? filter.lbdmPrefix : filter.bmdmPrefix) = code;
        filter.byNumber = true;
        ClientDataSetKPdata.SetData(ClientDataSetKPdata.DataRequest(
            data::Variant(CardRowsSelect(Session().GszCompanyCode, filter))));
    } catch (const base::EDatabaseError&) {
        ShowCardMessage({TCardMessage::Kind::Warning, NoDatabaseText});
        return;
    }
    const bool any = ClientDataSetKPdata.RecordCount() > 0;
    if (any) {
        ClientDataSetKPdata.First();
        ShowCard(SourceText("gddm"), SourceText("lbdm"));
    }
    CommandCopy->SetEnabled(true);
    ShowCopyControls(false);
    // When the node has no cards ShowCard is not called, and the panels may still be open from
    // copies just discarded; this locks them in that case too.
    LockAllCardPanels(*ScrollBoxKP);
    EnableSteps(any, any);
}

void TformKPcopy::CopyClick() {
    // The source code is read from the row current before the dialog opens, and the copies are
    // made from it.
    const std::string gddm = SourceText("gddm");
    TFormKPFZSetup setup(nullptr);
    if (setup.ShowModal() == vcl::mrOk) {
        const int n = setup.SpinEdit1->Value();
        entryColumns_.clear();
        // The dialog lists captions, while MakeCopies takes column names; a caption without a
        // matching card item is skipped.
        for (int i = 0; i < setup.ListBoxLRXM->Items().Count(); ++i)
            if (const TCardItemRow* item = FindCardItem(items_, setup.ListBoxLRXM->Items()[i]))
                entryColumns_.push_back(item->fname);
        if (TCardCopies(cards_.Context()).MakeCopies(gddm, n, entryColumns_, copies_)) {
            // Set before ShowCopy, because ShowCard checks pending_ to choose between the copy and
            // the stored card.
            pending_ = true;
            position_ = 1;
            ShowCopyControls(true);
            LabelSum->SetCaption("共复制卡片：" + base::IntToStr(n) + "张");
            ShowCopy();
            EnableSteps(false, true);
        }
    }
    CommandSave->SetEnabled(true);
}

// ApplyCopyKind has to come after ShowCard, which leaves every panel locked.
void TformKPcopy::ShowCopy() {
    const std::size_t copy = static_cast<std::size_t>(position_ - 1);
    ShowCard(copies_.Text(copy, "gddm"), copies_.Text(copy, "lbdm"));
    CheckBoxKPO->SetChecked(copies_.original[copy]);
    CheckBoxKPN->SetChecked(!copies_.original[copy]);
    ApplyCopyKind();
    LabelOne->SetCaption("目前为第 " + base::IntToStr(position_) + " 张");
}

void TformKPcopy::KindClick(bool newAsset) {
    if (!pending_) return;
    vcl::TCheckBox* clicked = newAsset ? CheckBoxKPN : CheckBoxKPO;
    // Only ticking a box changes the kind; unticking is ignored. The same test stops the chain if
    // clearing the other box below raises its own click.
    if (!clicked->Checked()) return;
    (newAsset ? CheckBoxKPO : CheckBoxKPN)->SetChecked(false);
    const std::size_t copy = static_cast<std::size_t>(position_ - 1);
    copies_.original[copy] = !newAsset;
    // The row is reset first, then the panels are brought into line with it. Old history text left
    // in a panel would be written back by PanelsToCopyRow, whereas a blank panel is skipped there.
    // Switching back to an original card does not restore the cleared values.
    if (newAsset) {
        TCardCopies::ResetCopyToNewAsset(copies_, copy);
        SetCardPanelNumber("净值", *ScrollBoxKP, copies_.Number(copy, "yz"),
                           Session().FiRateDecimals);
        for (const char* caption : {"累计折旧", "累计工作量", "已计提月份", "已用月份"})
            ClearCardPanelContent(caption, *ScrollBoxKP);
    }
    ApplyCopyKind();
}

// A panel is open only if it is an input panel, is not in NeverTyped and, on a new asset, is not
// in History. So 累计折旧 can be typed on an original card but not on a new asset, and 月折旧额 on
// neither.
void TformKPcopy::ApplyCopyKind() {
    const bool original = copies_.original[static_cast<std::size_t>(position_ - 1)];
    for (common::TFXPanel* panel : CardPanels(*ScrollBoxKP))
        panel->SetReadOnly(!IsInputPanel(*panel) || Among(panel->Caption(), NeverTyped) ||
                           (!original && Among(panel->Caption(), History)));
}

// Moves the panel texts into the current row, converted by the item's type. A blank panel leaves
// its column as it was.
void TformKPcopy::PanelsToCopyRow() {
    const std::size_t copy = static_cast<std::size_t>(position_ - 1);
    TCardLookups lookups(cards_.Context());
    for (common::TFXPanel* panel : CardPanels(*ScrollBoxKP)) {
        const std::string caption = panel->Caption();
        const std::string content(base::Trim(panel->Content()));
        if (!IsInputPanel(*panel) || caption == "固定资产卡片" || content.empty()) continue;
        const TCardItemRow* item = FindCardItem(items_, caption);
        if (!item) continue;
        if (item->ftype == "N") {
            copies_.Set(copy, item->fname, data::Variant(ParseAmountText(content).ToDouble()));
        } else if (item->ftype == "I") {
            // Text that is not a whole number is stored as 0 instead of raising an exception.
            copies_.Set(copy, item->fname, data::Variant(base::StrToIntDef(content, 0)));
        } else if (caption == "折旧方法") {
            // The panel shows a name but zjff holds the code, so this reverses the lookup made in
            // FillFromCopy.
            copies_.Set(copy, "zjff", data::Variant(lookups.MethodCodeByName(content)));
        } else {
            copies_.Set(copy, item->fname, data::Variant(content));
            // These three keep the name in the item's own column and the matching code in a second
            // one; both must be written together or name and code would disagree.
            if (caption == "部门名称")
                copies_.Set(copy, "bmdm", data::Variant(lookups.DepartmentCodeByName(content)));
            if (caption == "使用部门")
                copies_.Set(copy, "sybmdm", data::Variant(lookups.DepartmentCodeByName(content)));
            if (caption == "使用状况")
                copies_.Set(copy, "zkdm", data::Variant(lookups.UsageStateCodeByName(content)));
        }
    }
}

// Writes the panels back first so that the checks see what is on screen. On false a warning has
// been shown and the caller must stay on this copy.
bool TformKPcopy::AcceptCurrentCopy() {
    try {
        PanelsToCopyRow();
    } catch (const base::Exception&) {
        ShowCardMessage({TCardMessage::Kind::Warning, NoDatabaseText});
        return false;
    }
    std::string reason;
    // Copying the whole set keeps its other settings; rows and original are then both cut down to
    // this one copy, so they still match by index.
    TCopySet one = copies_;
    const std::size_t copy = static_cast<std::size_t>(position_ - 1);
    // The copy on screen is checked alone here; the save checks all of them again.
    const std::string code = copies_.Text(copy, "gddm");
    // The copy counts itself, so 1 is normal and 2 or more is a clash. With codes A1, A1 and A2,
    // the first copy counts 2 and is refused. An empty code is not counted.
    int clashes = 0;
    for (std::size_t i = 0; i < copies_.Count(); ++i)
        if (!code.empty() && copies_.Text(i, "gddm") == code) ++clashes;
    one.rows = {copies_.rows[copy]};
    one.original = {copies_.original[copy]};
    if (TCardCopies(cards_.Context()).CheckCopies(one, reason) != 0) {
        ShowCardMessage({TCardMessage::Kind::Warning, reason});
        return false;
    }
    // CheckCopies was given a single row and cannot see its siblings, so a code repeated among the
    // copies is caught here.
    if (clashes > 1) {
        ShowCardMessage({TCardMessage::Kind::Warning, "复制的卡片中,固定资产代码重复"});
        return false;
    }
    return true;
}

// Steps are 0 first, 1 previous, 2 next and 3 last. Without copies they walk the loaded cards;
// with copies the current one must be accepted before it is left.
void TformKPcopy::StepClick(int step) {
    if (!pending_) {
        data::TClientDataSet& cards = ClientDataSetKPdata;
        if (!cards.Active() || cards.RecordCount() == 0) return;
        const TStepEnds ends = StepThroughCards(cards, step);
        ShowCard(SourceText("gddm"), SourceText("lbdm"));
        EnableSteps(ends.First, ends.Last);
        return;
    }
    if (!AcceptCurrentCopy()) return;
    const int n = static_cast<int>(copies_.Count());
    // Out of 5 copies, next from the fifth gives 6: the position stays at 5 and only the buttons
    // are switched. Previous from the first gives 0 and is handled the same way.
    int target = step == 0 ? 1 : step == 1 ? position_ - 1 : step == 2 ? position_ + 1 : n;
    if (target < 1) return EnableSteps(false, true);
    if (target > n) return EnableSteps(true, false);
    position_ = target;
    ShowCopy();
    EnableSteps(position_ > 1, position_ < n);
}

void TformKPcopy::SaveClick() {
    if (!pending_ || !AcceptCurrentCopy()) return;
    TCardCopies copies(cards_.Context());
    // Every copy is checked before anything is written, not only the one on screen.
    std::string reason;
    // CheckCopies returns 0 when all pass, otherwise the number of the failing copy counted from
    // 1, so it can go straight into position_ and bring that copy on screen.
    if (const int bad = copies.CheckCopies(copies_, reason)) {
        ShowCardMessage(
            {TCardMessage::Kind::Warning, "第 " + base::IntToStr(bad) + " 张卡片：" + reason});
        position_ = bad;
        ShowCopy();
        return;
    }
    // pending_ is cleared only after the insert returns; if it throws, the copies still count as
    // unsaved and leaving them still asks for confirmation.
    copies.InsertCopies(copies_);
    pending_ = false;
    // Saved copies cannot be saved or copied again from here; a new tree click or search opens
    // copying once more.
    CommandCopy->SetEnabled(false);
    CommandSave->SetEnabled(false);
    for (vcl::TSpeedItem* item : {Speed_first, Speed_prev, Speed_next, Speed_last})
        item->SetEnabled(false);
}

void TformKPcopy::FindClick() {
    if (!ConfirmDiscardCopies()) return;
    // Both commands are closed before the search, so they stay closed if the user cancels, the
    // query fails or no card is found.
    CommandSave->SetEnabled(false);
    CommandCopy->SetEnabled(false);
    const std::string code = FindCard();
    if (code.empty()) return;
    try {
        common::BindToProvider(ClientDataSetKPdata, &TDataModuleConnect::Instance().Connection(),
                               "ProviderTempBrel");
        ClientDataSetKPdata.SetData(ClientDataSetKPdata.DataRequest(
            data::Variant(CardRowsSelect(Session().GszCompanyCode, {.gddm = code}))));
    } catch (const base::EDatabaseError&) {
        return;
    }
    if (ClientDataSetKPdata.RecordCount() == 0) return;
    ShowCard(SourceText("gddm"), SourceText("lbdm"));
    // A search loads the card of one code, so there is nothing to step through.
    EnableSteps(false, false);
    CommandCopy->SetEnabled(true);
    ShowCopyControls(false);
}

void TformKPcopy::PanelEditChange(common::TFXPanel& panel) {
    // Month counts entered for the previous start date would no longer fit the new one, so both
    // are emptied. This caption does not reach the general rules.
    if (panel.Caption() == "开始使用日期") {
        ClearCardPanelContent("已计提月份", *ScrollBoxKP);
        ClearCardPanelContent("已用月份", *ScrollBoxKP);
        return;
    }
    rules_->EditChange(panel, panel.PanelFocused());
}

void TformKPcopy::PanelExit(common::TFXPanel& panel) {
    // A refusal gives the panel the focus back, which closes its editor once more.
    if (exiting_) return;
    exiting_ = true;
    // The destructor clears the flag on every way out, including the early returns and an
    // exception; otherwise later exits would be ignored.
    struct TDone {
        bool& flag;
        ~TDone() { flag = false; }
    } done{exiting_};
    if (panel.Caption() == "固定资产代码") {
        const std::string content(base::Trim(panel.Content()));
        // This looks for the code among stored cards; clashes between the copies themselves are
        // found in AcceptCurrentCopy. An empty code is accepted here without a lookup.
        if (!content.empty() && TCardLookups(cards_.Context()).AssetCodeExists(content)) {
            ShowCardMessage({TCardMessage::Kind::Warning, "固定资产代码重复,请重新输入。"});
            panel.SetContent("");
            panel.SetFocus();
            return;
        }
        // The list of the copies' codes follows the code typed.
        copies_.Set(static_cast<std::size_t>(position_ - 1), "gddm", data::Variant(content));
        return;
    }
    rules_->Exit(panel);
}

void TformKPcopy::PanelButtonClick(common::TFXPanel& panel) {
    struct TPicker {
        const char* caption;
        char kind;
        bool leafOnly;
    };
    // The table links a panel caption to its picker kind. Only the two department pickers accept a
    // node that is not a leaf; a caption not listed does nothing.
    static const TPicker pickers[] = {{"折旧方法", 'F', true},  {"使用部门", 'B', false},
                                      {"部门名称", 'M', false}, {"使用状况", 'S', true},
                                      {"增加方式", 'Z', true},  {"减少方式", 'J', true},
                                      {"项目", 'X', true}};
    for (const TPicker& p : pickers) {
        if (panel.Caption() != p.caption) continue;
        std::string code, name;
        // Cancelling the picker leaves the panel as it was.
        if (!PickCodeAndName(p.kind, "1001", p.leafOnly, code, name)) return;
        panel.SetContent(name);
        // 对应折旧科目 is never typed by the user, so it is filled from the department's code. Only the
        // name stays in the panel, and PanelsToCopyRow looks the code up again from it.
        if (panel.Caption() == "部门名称")
            SetCardPanelContent(TCardLookups(cards_.Context()).DepartmentDepreciationAccount(code),
                                "对应折旧科目", *ScrollBoxKP);
        return;
    }
}

// Either of the two entry rights is enough to open the window.
void OpenCardBatchCopy() {
    if (!HasAnyRight({OriginalEntryRight, AdditionEntryRight},
                     "对不起，您无权录入资产卡片，不能保存。"))
        return;
    // The name must equal the one set in the constructor, or an open window would not be found and
    // a second one would appear.
    if (BringOpenWindowToFront("formKPcopy")) return;
    const vcl::TCursor cursor = vcl::Screen->Cursor();
    vcl::Screen->SetCursor(vcl::crHourGlass);
    // Restores the cursor when the function ends, even if building the form throws.
    struct TRestore {
        vcl::TCursor cursor;
        ~TRestore() { vcl::Screen->SetCursor(cursor); }
    } restore{cursor};
    auto* form = new TformKPcopy(vcl::Application->MainForm());
    form->Show();
}

}  // namespace assetdesk
