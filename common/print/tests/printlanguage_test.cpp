// The list and voucher print components in the language exchange of the form that holds them:
// the template writer writes their title and item captions, and the exchanger, under another
// language, sets what a translator filled in.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/controls/alang.h"
#include "common/controls/langmessage.h"
#include "common/controls/lggexchanger.h"
#include "common/print/engine/pzprint.h"
#include "common/print/engine/sprint.h"
#include "platform/base/gbk.h"
#include "platform/base/inifile.h"
#include "platform/vcl/forms.h"
#include "testsupport/tempfolder.h"

namespace common {
namespace {

// A report form with a list print and a voucher print, as the clients' report forms hold them.
class TFormGdzcList : public vcl::TForm {
public:
    explicit TFormGdzcList(vcl::TComponent* owner) : vcl::TForm(owner) {
        SetName("FormGdzcList");
        SetCaption("固定资产清单");
        SPrint1 = new TSPrint(this);
        SPrint1->SetName("SPrint1");
        SPrint1->ReportTitle = "固定资产清单";
        SPrint1->OtherItems.resize(2);
        SPrint1->OtherItems[0].Caption = "单位:";
        SPrint1->OtherItems[1].Caption = "制表人:";
        PZPrint1 = new TPZPrint(this);
        PZPrint1->SetName("PZPrint1");
        PZPrint1->ReportTitle = "记账凭证";
        PZPrint1->OtherItems.resize(1);
        PZPrint1->OtherItems[0].Caption = "附件";
        PZPrint1->ColumnItems.resize(2);
        PZPrint1->ColumnItems[0].Caption = "摘要";
        PZPrint1->ColumnItems[1].Caption = "科目";
        LggExchanger1 = new TLggExchanger(this);
        LggExchanger1->SetName("LggExchanger1");
        DoCreate();
    }
    TSPrint* SPrint1;
    TPZPrint* PZPrint1;
    TLggExchanger* LggExchanger1;
};

class PrintLanguage : public testsupport::TempFolderTest {
protected:
    ~PrintLanguage() override { GLanguage = TLanguageSettings(); }
};

TEST_F(PrintLanguage, TheWriterWritesThePrintTextsAndTheExchangerSetsTheTranslations) {
    {
        TFormGdzcList form(nullptr);
        auto* lang = new TALANG(&form);
        lang->SetIniFileName("Langs\\Alang_G.txt");
        lang->SetOptions({aoSprint});
        lang->SetSave(true);
    }
    base::TIniFile file(LangFilePath("Alang_G.txt"));
    struct Written {
        const char* key;
        const char* value;
    } written[] = {
        {"SPrint1_1", "单位:||"},     {"SPrint1_2", "制表人:||"}, {"SPrint1_R", "固定资产清单"},
        {"PZPrint1_1", "附件||"},     {"PZPrint1_C1", "摘要||"},  {"PZPrint1_C2", "科目||"},
        {"PZPrint1_R", "记账凭证||"},
    };
    for (const Written& w : written)
        EXPECT_EQ(file.ReadString("FormGdzcList", w.key, "?"), w.value) << w.key;

    // A translator fills in English; a number outside the items sets nothing.
    file.WriteString("FormGdzcList", "SPrint1_R", "固定资产清单|Asset list");
    file.WriteString("FormGdzcList", "SPrint1_2", "制表人:|Made by:");
    file.WriteString("FormGdzcList", "SPrint1_3", "页码|Page");
    file.WriteString("FormGdzcList", "PZPrint1_R", "记账凭证|Voucher");
    file.WriteString("FormGdzcList", "PZPrint1_C2", "科目|Account");
    file.WriteString("FormGdzcList", "PZPrint1_1", "附件|Attached");
    GLanguage.Code = "E/";
    TFormGdzcList form(nullptr);
    form.Show();
    EXPECT_EQ(form.SPrint1->ReportTitle, "Asset list");
    EXPECT_EQ(form.SPrint1->OtherItems[0].Caption, "单位:");
    EXPECT_EQ(form.SPrint1->OtherItems[1].Caption, "Made by:");
    EXPECT_EQ(form.SPrint1->OtherItems[1].Font.Name(), "宋体");
    EXPECT_EQ(form.SPrint1->OtherItems.size(), 2u);
    EXPECT_EQ(form.PZPrint1->ReportTitle, "Voucher");
    EXPECT_EQ(form.PZPrint1->ColumnItems[0].Caption, "摘要");
    EXPECT_EQ(form.PZPrint1->ColumnItems[1].Caption, "Account");
    EXPECT_EQ(form.PZPrint1->OtherItems[0].Caption, "Attached");

    // Under Chinese nothing changes.
    GLanguage.Code = "C/";
    TFormGdzcList chinese(nullptr);
    chinese.Show();
    EXPECT_EQ(chinese.SPrint1->ReportTitle, "固定资产清单");
}

}  // namespace
}  // namespace common
