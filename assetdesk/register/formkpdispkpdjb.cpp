/*
 * Shows one asset card and lets its attached equipment, the FA_FSSB rows, be added, changed,
 * deleted and saved. ShowCardOf must run before the form is shown: it loads the card, takes the
 * last equipment number in use and fills the client dataset behind the grid. New and changed rows
 * wait in that dataset until SaveClick writes them in one transaction, while a delete goes to the
 * database at once. clean_ records whether closing has to ask first.
 */
#include "assetdesk/register/formkpdispkpdjb.h"

#include "assetdesk/cardpanels/cardpanels.h"
#include "assetdesk/cards/cardlookups.h"
#include "assetdesk/cards/transaction.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/session.h"
#include "common/controls/commandbars.h"
#include "common/controls/thdbgrid.h"
#include "common/session/datamodulepubvexo.h"
#include "platform/base/conversions.h"
#include "platform/base/formatting.h"
#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/speedbar.h"

namespace assetdesk {

using bde::QuotedStr;

TForm_KPdispKPDJB::TForm_KPdispKPDJB(vcl::TComponent* owner)
    : TCardDisplayBase(owner, "ScrollBox_KPdispDJB") {
    SetName("Form_KPdispKPDJB");
    SetBorderStyle(vcl::bsSingle);
    monthRateDecimals = Session().FiRateDecimals;
    common::BindToProvider(ClientDataSet_KPDJBdispKPFS,
                           &TDataModuleConnect::Instance().Connection(), "ProviderTempBrel");
    equipment_.SetDataSet(&ClientDataSet_KPDJBdispKPFS);
    ClientDataSet_KPDJBdispKPFS.OnNewRecord = [this](data::TDataSet*) { NumberRow(); };

    const common::TCommandBuilder build(this);
    // Pointers are kept for the add and delete commands alone, because their enabled state changes
    // as the equipment panel and the rows do.
    build.Commands({
        {nullptr, "CommandSave", [this] { SaveClick(); }},
        {nullptr, "CommandPicture", [this] { PictureClick(); }},
        {nullptr, "CommandEquipment", [this] { EquipmentClick(); }},
        {&CommandAddFS, "CommandAddFS", [this] { AddClick(); }},
        {&CommandDeleteFS, "CommandDeleteFS", [this] { DeleteClick(); }},
        {nullptr, "CommandExit", [this] { Close(); }},
    });
    const std::vector<common::TButtonRow> buttons = {
        {"bar", "Speed_save", "保存", "CommandSave", &Speed_save},
        {"bar", "Speed_Pic", "图片", "CommandPicture", &Speed_Pic},
        {"bar", "Speed_FS", "附属", "CommandEquipment", &Speed_FS},
        {"bar", "Speed_AddFS", "增加", "CommandAddFS", &Speed_AddFS},
        {"bar", "Speed_delFS", "删除", "CommandDeleteFS", &Speed_delFS},
        {"bar", "Speed_exit", "退出", "CommandExit", &Speed_exit},
    };
    build.Buttons(*SpeedBar1, buttons);
    Speed_Pic->SetHint("显示资产图片|");
    // The panel starts closed, so there is no grid to add to or delete from yet; EquipmentClick
    // opens it and enables adding.
    CommandAddFS->SetEnabled(false);
    CommandDeleteFS->SetEnabled(false);

    const TEquipmentGrid equipment = BuildEquipmentGrid(equipment_, false);
    Panel1 = equipment.Panel;
    Splitter1 = equipment.Splitter;
    THDBGrid_FSSB = equipment.Grid;
    // Deleting is offered after a click on a cell while rows exist. A delete or a save takes the
    // offer back, so a fresh click is needed for the next row.
    THDBGrid_FSSB->OnCellClick = [this](common::TColumn*) {
        if (ClientDataSet_KPDJBdispKPFS.RecordCount() > 0) CommandDeleteFS->SetEnabled(true);
    };

    PopupMenu_KPDJB = new vcl::TPopupMenu(this);
    PopupMenu_KPDJB->SetName("PopupMenu_KPDJB");
    build.Menu(*PopupMenu_KPDJB->Items(),
               {
                   {0, "N1", "保存(&S)", "Ctrl+S", "CommandSave"},
                   {0, "N2", "显示编辑附属设备((&O)", nullptr, "CommandEquipment"},
                   {0, "N3", "增加附属设备(&A)", "Ctrl+A", "CommandAddFS"},
                   {0, "N4", "删除附属设备(&D)", nullptr, "CommandDeleteFS"},
               });
    SetPopupMenu(PopupMenu_KPDJB);
    OnCloseQuery = [this](vcl::TObject*, bool& canClose) { CloseQuery(canClose); };
}

TForm_KPdispKPDJB::~TForm_KPdispKPDJB() {
    // The handler calls into this form, so it is removed before the members it uses are destroyed.
    // The grid likewise lets go of equipment_, which goes before the base class part does.
    ClientDataSet_KPDJBdispKPFS.OnNewRecord = nullptr;
    THDBGrid_FSSB->SetDataSource(nullptr);
}

std::string TForm_KPdispKPDJB::AssetCode() const {
    return GetCardPanelContent("固定资产代码", *ScrollBox);
}

void TForm_KPdispKPDJB::ShowCardOf(const std::string& gddm) {
    if (!LoadCard(gddm)) return;
    // New rows count on from this number: if the lookup gives 7, the first added row gets 8.
    lastNumber_ = TCardLookups(cards_.Context()).MaxAttachedEquipmentNumber();
    clean_ = true;
    Panel1->SetHeight(0);
    FillCard();
    // The code displayed in the card's panels is preferred; the loaded card's gddm stands in when
    // the panels give none.
    const std::string code = AssetCode().empty() ? View().Value("gddm") : AssetCode();
    const std::string sql =
        "select * from FA_FSSB where gsdm=" + QuotedStr(Session().GszCompanyCode) +
        " and gddm=" + QuotedStr(code);
    // Fetching comes before closing, so the old rows survive a request that throws.
    data::Variant rows = ClientDataSet_KPDJBdispKPFS.DataRequest(data::Variant(sql));
    ClientDataSet_KPDJBdispKPFS.Close();
    ClientDataSet_KPDJBdispKPFS.SetData(rows);
}

void TForm_KPdispKPDJB::EquipmentClick() {
    // The height of the panel is the open flag. Closing it also locks the grid and disables adding
    // and deleting, so that the menu cannot change rows out of sight.
    if (Panel1->Height() == 0) {
        Panel1->SetHeight(120);
        CommandAddFS->SetEnabled(true);
        // An empty grid stays locked until AddClick appends a row and unlocks it; otherwise
        // existing rows can be edited straight away.
        THDBGrid_FSSB->SetReadOnly(ClientDataSet_KPDJBdispKPFS.RecordCount() == 0);
    } else {
        Panel1->SetHeight(0);
        CommandAddFS->SetEnabled(false);
        CommandDeleteFS->SetEnabled(false);
        THDBGrid_FSSB->SetReadOnly(true);
    }
}

// A row the grid or 增加 appends takes the next number and the card's keys.
void TForm_KPdispKPDJB::NumberRow() {
    data::TClientDataSet& rows = ClientDataSet_KPDJBdispKPFS;
    // Numbers are not given back. With 7 as the last, adding two rows gives 8 and 9; deleting 9
    // and adding again gives 10.
    ++lastNumber_;
    rows.FieldByName("sbbh").SetAsInteger(lastNumber_);
    rows.FieldByName("gddm").SetAsString(View().Value("gddm"));
    rows.FieldByName("gsdm").SetAsString(Session().GszCompanyCode);
}

void TForm_KPdispKPDJB::AddClick() {
    // Append fires OnNewRecord, so NumberRow has filled the keys by the time the grid is unlocked.
    clean_ = false;
    ClientDataSet_KPDJBdispKPFS.Append();
    THDBGrid_FSSB->SetReadOnly(false);
}

void TForm_KPdispKPDJB::DeleteClick() {
    data::TClientDataSet& rows = ClientDataSet_KPDJBdispKPFS;
    clean_ = false;
    if (rows.RecordCount() > 0) {
        const std::string number = common::FieldText(rows, "sbbh");
        // The database goes first: if it fails, the row stays in the grid as well. For a row not
        // saved yet the statement matches nothing and just the local row goes.
        try {
            // The row leaves FA_FSSB at once, whatever the save does later.
            if (!number.empty())
                cards_.Database().Execute(
                    "delete from FA_FSSB where gsdm=" + QuotedStr(Session().GszCompanyCode) +
                    " and gddm=" + QuotedStr(View().Value("gddm")) +
                    " and sbbh=" + base::IntToStr(base::StrToIntDef(number, 0)));
            rows.Delete();
        } catch (const base::EDatabaseError&) {
            ShowCardMessage({TCardMessage::Kind::Warning, NoDatabaseText});
        }
    }
    CommandDeleteFS->SetEnabled(false);
}

void TForm_KPdispKPDJB::SaveClick() {
    data::TClientDataSet& rows = ClientDataSet_KPDJBdispKPFS;
    // A row still being typed is posted first, so that its values are in the dataset when the loop
    // reads them.
    if (rows.State() == data::dsEdit || rows.State() == data::dsInsert) rows.Post();
    CommandDeleteFS->SetEnabled(false);
    TCardContext context = cards_.Context();
    const std::string company = QuotedStr(Session().GszCompanyCode);
    auto text = [&](const char* column) { return QuotedStr(common::FieldText(rows, column)); };
    // value starts at 0, the fallback for text that does not convert to a number.
    auto number = [&](const char* column) {
        double value = 0;
        base::TryStrToFloat(common::FieldText(rows, column), value);
        return value;
    };
    try {
        // The rows are written together: all of them or, on a failure, none.
        TTransaction transaction(context.db);
        for (rows.First(); !rows.Eof(); rows.Next()) {
            const std::string sbbh = base::IntToStr(static_cast<long long>(number("sbbh")));
            const std::string gddm = text("gddm");
            // Company, asset code and sbbh identify a row. Finding it in the table decides between
            // update and insert, so unchanged rows are rewritten too.
            const bool exists = !context.db
                                     .Select("select sbbh from FA_FSSB where gsdm=" + company +
                                             " and gddm=" + gddm + " and sbbh=" + sbbh)
                                     .Empty();
            // sl is cut to a whole number, so 2.7 is stored as 2, while zz keeps its fraction.
            const std::string sl = base::IntToStr(static_cast<long long>(number("sl")));
            const std::string zz = base::FloatToStr(number("zz"));
            if (exists)
                context.db.Execute("update FA_FSSB set sbh=" + text("sbh") +
                                   ", sbmc=" + text("sbmc") + ", ggxh=" + text("ggxh") +
                                   ", dw=" + text("dw") + ", sl=" + sl + ", zz=" + zz +
                                   ", syrq=" + text("syrq") + " where gsdm=" + company +
                                   " and gddm=" + gddm + " and sbbh=" + sbbh);
            else
                context.db.Execute(
                    "insert into FA_FSSB (gsdm, gddm, sbbh, sbh, sbmc, ggxh, dw, sl, zz, syrq) "
                    "values (" +
                    company + ", " + gddm + ", " + sbbh + ", " + text("sbh") + ", " + text("sbmc") +
                    ", " + text("ggxh") + ", " + text("dw") + ", " + sl + ", " + zz + ", " +
                    text("syrq") + ")");
        }
        // The order matters: the change log is folded in and clean_ set after the commit has
        // succeeded. On a failure both stay as they were, so the user can save again.
        transaction.Commit();
        rows.MergeChangeLog();
        clean_ = true;
    } catch (const base::EDatabaseError&) {
        ShowCardMessage({TCardMessage::Kind::Warning, NoDatabaseText});
    }
}

void TForm_KPdispKPDJB::CloseQuery(bool& canClose) {
    // With nothing to lose canClose keeps the value it came with. Otherwise Yes closes and drops
    // the unsaved rows, and No keeps the form open.
    if (clean_) return;
    canClose = vcl::MessageDlg("退出并且不保存修改的卡片数据?", vcl::mtInformation,
                               {vcl::mbYes, vcl::mbNo}) == vcl::mrYes;
}

void ShowRegisterCard(const std::string& gddm) {
    TForm_KPdispKPDJB form(nullptr);
    // The card is loaded before the modal loop starts and cleared after it ends, while the form
    // still exists.
    form.ShowCardOf(gddm);
    form.ShowModal();
    form.ClearCard();
}

}  // namespace assetdesk
