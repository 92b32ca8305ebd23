/*
 * Shows the group's additions and removals by change method for a span of months within one year.
 * OpenGroupChangeMethodSummary checks access, runs the condition dialog and passes its results to
 * ShowConditions, which fills the header fields and refreshes. RefreshClick checks method, year
 * and months, then Load reads the fields and fills the grid. The header also has a keyboard path:
 * Enter leads from the year to the first month and on to the last, where it starts Load.
 */
#include "assetdesk/reports/forms/formjtgszjfshztjb.h"

#include <memory>

#include "assetdesk/reports/forms/formjtgszjfshztjbtj.h"
#include "assetdesk/reports/forms/groupcodeedits.h"
#include "assetdesk/reports/forms/periodedits.h"
#include "assetdesk/reports/rows/groupstatistics.h"
#include "assetdesk/session/session.h"
#include "assetdesk/session/sessioncards.h"
#include "common/controls/thstringgrid.h"
#include "common/print/engine/formprint.h"
#include "platform/base/strutils.h"
#include "platform/vcl/comboedit.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

TFormJtgsZjfsHzTjb::TFormJtgsZjfsHzTjb(vcl::TComponent* owner)
    : TFormReportBase(owner, {"FormJtgsZjfsHzTjb", "[集团公司]增减方式汇总统计表", 10875, false,
                              false, true, "查询集团公司增减方式汇总表。"}) {
    SpeedBarZZ->SetName("speedbarzz");
    StringGrid->SetName("THStringGridZjfs");
    AddColumn("ColZjfs", "增减方式", 128, false);
    AddColumn("Colgsmc", "公司名称", 152, false, vcl::taCenter);
    AddColumn("Colzje", "增加额", 158, true);
    AddColumn("Coljse", "减少额", 173, true);
    FormPrint->SetOrientation(vcl::poLandscape);
    Labelyear->SetCaption("年");
    SpinEditStartMonth = NewMonthSpinEdit(this, PanelTop, "SpinEditStartMonth", 106, 44);
    vcl::TLabel* to = AddHeaderLabel("Labeldao", "至", 158, 20);
    SpinEditEndMonth = NewMonthSpinEdit(this, PanelTop, "SpinEditEndMonth", 180, 44);
    vcl::TLabel* month = AddHeaderLabel("Labelendmonth", "月", 232, 20);
    // The element type is spelled out because the list mixes pointers to labels and spin edits,
    // from which no common type would be deduced.
    for (vcl::TControl* c : std::initializer_list<vcl::TControl*>{SpinEditStartMonth, to,
                                                                  SpinEditEndMonth, month})
        FormPrint->OtherItems().Add().SetComponent(c);
    ComboEditZjdm = AddHeaderCodeEdit("ComboEditZjdm", "增减方式：", 260, '2');
    ComboEditZjdm->SetWidth(80);
    Labelzjfsmc = AddHeaderLabel("Labelzjfsmc", "", 416, 140);
    FormPrint->OtherItems().Add().SetComponent(Labelzjfsmc);
    BindGroupCodeEdit(*ComboEditZjdm, *Labelzjfsmc, '2');
    ComboEditZjdm->OnExit = [this](vcl::TObject*) {
        LookupChangeMethodEdit(*ComboEditZjdm, *Labelzjfsmc);
    };
    BindYearKeys(*SpinEditYear);
    const TAssetSession& s = Session();
    // The key handlers keep a reference to the session and not a copy, so they compare with the
    // dates held at the time of the key press. This needs Session() to return an object that
    // outlives the window.
    SpinEditYear->OnKeyDown = [this, &s](vcl::TObject*, vcl::WORD& key, vcl::TShiftState) {
        // Enter moves on only from an accepted year; otherwise the focus stays here for a
        // correction.
        if (key == vcl::VK_RETURN && CheckYearSpinEdit(s.GszBusinessDate, s.FszStartDate, *SpinEditYear))
            SpinEditStartMonth->SetFocus();
    };
    SpinEditStartMonth->OnKeyDown = [this](vcl::TObject*, vcl::WORD& key, vcl::TShiftState) {
        if (key == vcl::VK_RETURN) SpinEditEndMonth->SetFocus();
    };
    SpinEditEndMonth->OnKeyDown = [this, &s](vcl::TObject*, vcl::WORD& key, vcl::TShiftState) {
        // Enter in the last month checks the span and goes straight to Load, without the method
        // lookup that RefreshClick makes.
        if (key == vcl::VK_RETURN &&
            CheckMonthRangeSpinEdits(s.GszBusinessDate, s.FszStartDate, *SpinEditYear,
                                     *SpinEditStartMonth, *SpinEditEndMonth))
            Load();
    };
}

void TFormJtgsZjfsHzTjb::ShowConditions(const std::string& code, const std::string& name,
                                        const std::string& year, const std::string& startMonth,
                                        const std::string& endMonth) {
    ArrangePage();
    // All fields have to be filled before RefreshClick, which takes its input from them and not
    // from these parameters.
    ComboEditZjdm->SetText(code);
    Labelzjfsmc->SetCaption(name);
    SpinEditYear->SetText(year);
    SpinEditStartMonth->SetText(startMonth);
    SpinEditEndMonth->SetText(endMonth);
    RefreshClick();
}

void TFormJtgsZjfsHzTjb::RefreshClick() {
    const TAssetSession& s = Session();
    // The year is checked before the months because the check of the span takes the year as well.
    // Any failure returns before Load and leaves the grid as it was.
    if (!LookupChangeMethodEdit(*ComboEditZjdm, *Labelzjfsmc) ||
        !CheckYearSpinEdit(s.GszBusinessDate, s.FszStartDate, *SpinEditYear) ||
        !CheckMonthRangeSpinEdits(s.GszBusinessDate, s.FszStartDate, *SpinEditYear,
                                  *SpinEditStartMonth, *SpinEditEndMonth))
        return;
    Load();
}

void TFormJtgsZjfsHzTjb::Load() {
    auto month = [](vcl::TSpinEdit& e) {
        std::string m(base::Trim(e.Text()));
        // A one-digit month gets a leading zero: "3" becomes "03", "11" stays, and an empty text
        // stays empty.
        return m.size() == 1 ? "0" + m : m;
    };
    // One year goes with both months, so a span cannot run over the turn of the year: 2024 with 03
    // and 06 means March to June 2024.
    const std::string code(base::Trim(ComboEditZjdm->Text())), year = HeaderYear(),
        from = month(*SpinEditStartMonth), to = month(*SpinEditEndMonth);
    LoadGrid([&] {
        TSessionCards cards;
        return LoadGroupChangeMethodRows(cards.Database(), code, year, from, to);
    });
}

void OpenGroupChangeMethodSummary() {
    if (!ReportOpenChecks("(固资)集团公司增减方式表_查询",
                          "对不起,您没有查询集团公司增减方式汇总表的权限。", true))
        return;
    // Held to the end of the function, because the method, its name and the span are read from the
    // dialog after it has closed.
    std::unique_ptr<TFormJtgsZjfsHzTjbTj, vcl::FreeDeleter> dialog(
        new TFormJtgsZjfsHzTjbTj(nullptr));
    if (dialog->ShowModal() != vcl::mrOk) return;
    // The derived type is needed for ShowConditions, which the base class pointer would not offer
    // here.
    auto* form = dynamic_cast<TFormJtgsZjfsHzTjb*>(FindReportWindow("FormJtgsZjfsHzTjb"));
    if (!form) form = new TFormJtgsZjfsHzTjb(vcl::Application->MainForm());
    BringReport(*form);
    form->ShowConditions(dialog->MethodCode, dialog->LabelZjfs->Caption(), dialog->Year,
                         dialog->StartMonth, dialog->EndMonth);
}

}  // namespace assetdesk
