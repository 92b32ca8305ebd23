/*
 * Checks both directions of the translation of forms: language files in a temporary folder are
 * applied to a demo form, and a writer component produces such files from the form's own texts.
 * Entries are matched by form and component name, and the exchange runs when the form is shown or
 * when Apply is called. The language comes from the global GLanguage, so a test sets it before
 * showing a form, and the fixture resets it afterwards. Files are GBK on disk while the texts in
 * the code are UTF-8. Messages looked up by key and components with registered handlers are
 * covered too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/controls/alang.h"
#include "common/controls/dbtree.h"
#include "common/controls/finder.h"
#include "common/controls/langmessage.h"
#include "common/controls/lggexchanger.h"
#include "common/controls/thbevel.h"
#include "platform/base/gbk.h"
#include "platform/base/inifile.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/stdctrls.h"
#include "testsupport/tempfolder.h"
#include "testsupport/vcl/scripteddialogs.h"
#include "testsupport/vcl/pictures.h"

using namespace common;

namespace {

// A small asset form with one control of each kind the exchange knows.
class TFormGdzcDemo : public vcl::TForm {
public:
    // Builds the form in code. The names matter, since the language files refer to components by
    // them; "Label_DX" holds an underscore on purpose for the tests, as an underscore also
    // separates a sub key. DoCreate comes last, when the children exist.
    explicit TFormGdzcDemo(vcl::TComponent* owner) : vcl::TForm(owner) {
        SetName("FormGdzcDemo");
        SetCaption("固定资产");
        SetBounds(0, 0, 420, 260);
        Label1 = Make<vcl::TLabel>("Label1", "资产名称", 10, 10);
        LabelDX = Make<vcl::TLabel>("Label_DX", "大写", 10, 40);
        BitBtnOK = Make<vcl::TBitBtn>("BitBtnOK", "确定(&O)", 300, 10);
        BitBtnOK->SetHint("保存并关闭");
        GroupBox1 = Make<vcl::TGroupBox>("GroupBox1", "条件", 10, 70);
        RadioGroup1 = Make<vcl::TRadioGroup>("RadioGroup1", "方式", 200, 70);
        RadioGroup1->Items().Add("按月");
        RadioGroup1->Items().Add("按年");
        CheckBox1 = Make<vcl::TCheckBox>("CheckBox1", "包含下级", 10, 160);
        Bevel1 = Make<TTHBevel>("Bevel1", "已使用", 300, 160);
        N1 = new vcl::TMenuItem(this);
        N1->SetName("N1");
        N1->SetCaption("打印(&P)");
        Finder1 = new TFinder(this);
        Finder1->SetName("Finder1");
        Finder1->SetCaption("查找公司");
        Tree1 = new TDBTree(this);
        Tree1->SetName("Tree1");
        Tree1->SetRootName("所有部门");
        LggExchanger1 = new TLggExchanger(this);
        LggExchanger1->SetName("LggExchanger1");
        DoCreate();
    }
    // Creates a control owned by the form, which frees it. The caption is set after the name,
    // since naming a VCL control can also change its caption. The fixed size of 90 by 24 turns up
    // again in the placement numbers that the template writer test expects.
    template <class C>
    C* Make(const char* name, const char* caption, int left, int top) {
        auto* c = new C(this);
        c->SetName(name);
        c->SetParent(this);
        c->SetCaption(caption);
        c->SetBounds(left, top, 90, 24);
        return c;
    }
    vcl::TLabel* Label1;
    vcl::TLabel* LabelDX;
    vcl::TBitBtn* BitBtnOK;
    vcl::TGroupBox* GroupBox1;
    vcl::TRadioGroup* RadioGroup1;
    vcl::TCheckBox* CheckBox1;
    TTHBevel* Bevel1;
    vcl::TMenuItem* N1;
    TFinder* Finder1;
    TDBTree* Tree1;
    TLggExchanger* LggExchanger1;
};

class Language : public testsupport::TempFolderTest {
protected:
    // GLanguage is global, so a language or flag set in one test would otherwise reach the next
    // one.
    ~Language() override { GLanguage = TLanguageSettings(); }
    // Writes a language file of the language folder, given in UTF-8.
    void WriteLangFile(const std::string& name, const std::string& text) {
        std::string path = LangFilePath(name);
        // Opening an output stream does not create folders, so the language folder is made first.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // Binary mode keeps the "\r\n" line ends as given, and the text is converted because the
        // language files are read as GBK.
        std::ofstream(path, std::ios::binary) << base::Utf8ToGbk(text);
    }
    testsupport::ScriptedDialogs dialogs;
};

// Fields are parted by "|": Chinese, English, third language. The button entry goes on with its
// hint, Chinese and then English. "RadioGroup1_2" means the second item, counted from 1; the first
// has no entry and so keeps its text.
const char* const EnglishFile =
    "[FormGdzcDemo]\r\n"
    "Caption=固定资产|Fixed Assets\r\n"
    "Label1=资产名称|Asset name\r\n"
    "Label_DX=大写|In words\r\n"
    "BitBtnOK=确定(&O)|OK(&O)|OK3|保存并关闭|Save and close\r\n"
    "GroupBox1=条件|Conditions\r\n"
    "RadioGroup1=方式|Mode\r\n"
    "RadioGroup1_2=按年|Yearly\r\n"
    "CheckBox1=包含下级|\r\n"
    "Bevel1=已使用|Used\r\n"
    "N1=打印(&P)|Print(&P)\r\n"
    "Finder1=查找公司|Find company\r\n"
    "Tree1=所有部门|All departments\r\n";

TEST_F(Language, AnEnglishFileTurnsTheCaptionsToEnglishAndChineseLeavesThem) {
    WriteLangFile("Alang_G.txt", EnglishFile);
    {
        TFormGdzcDemo form(nullptr);
        form.Show();
        EXPECT_EQ(form.Caption(), "固定资产");  // Chinese: nothing read
        EXPECT_EQ(form.Label1->Caption(), "资产名称");
    }
    // Set before the form is built, because the texts are exchanged when it is shown.
    GLanguage.Code = "E/";
    {
        TFormGdzcDemo form(nullptr);
        form.Show();
        EXPECT_EQ(form.Caption(), "Fixed Assets");
        EXPECT_EQ(form.Label1->Caption(), "Asset name");
        EXPECT_EQ(form.Label1->Font().Name(), "宋体");
        EXPECT_EQ(form.LabelDX->Caption(), "In words");  // found by the whole key
        EXPECT_EQ(form.BitBtnOK->Caption(), "OK(&O)");
        EXPECT_EQ(form.BitBtnOK->Hint(), "Save and close");
        EXPECT_EQ(form.GroupBox1->Caption(), "Conditions");
        EXPECT_EQ(form.RadioGroup1->Caption(), "Mode");
        EXPECT_EQ(form.RadioGroup1->Items()[0], "按月");
        EXPECT_EQ(form.RadioGroup1->Items()[1], "Yearly");
        EXPECT_EQ(form.CheckBox1->Caption(), "包含下级");  // a blank translation keeps Chinese
        EXPECT_EQ(form.Bevel1->Caption(), "Used");
        EXPECT_EQ(form.N1->Caption(), "Print(&P)");
        EXPECT_EQ(form.Finder1->Caption(), "Find company");
        EXPECT_EQ(form.Tree1->RootName(), "All departments");
        const testsupport::Picture picture =
            testsupport::GrabPicture(form, "controls_language_english.png");
        EXPECT_EQ(picture.Width, form.Width());
        EXPECT_EQ(picture.Height, form.Height());
        // The threshold of 20 pixels only separates a drawn caption from an empty control; it does
        // not check the glyphs.
        EXPECT_GT(testsupport::GrabPicture(*form.CheckBox1).InkedPixels(), 20)
            << "the caption kept in Chinese is drawn";
    }
    // A new form starts again from its Chinese texts, so nothing of the English run carries over.
    GLanguage.Code = "C/";
    TFormGdzcDemo again(nullptr);
    again.Show();
    EXPECT_EQ(again.Caption(), "固定资产");
    EXPECT_EQ(again.Label1->Caption(), "资产名称");
}

TEST_F(Language, TheThirdLanguageAndBothLanguagesSideBySide) {
    WriteLangFile("Alang_G.txt", EnglishFile);
    GLanguage.Code = "D/";
    {
        TFormGdzcDemo form(nullptr);
        form.Show();
        // For code "D/" the third field is used. It is filled only for the button, so the label
        // falls back to its Chinese text.
        EXPECT_EQ(form.BitBtnOK->Caption(), "OK3");
        EXPECT_EQ(form.Label1->Caption(), "资产名称");  // no third text: Chinese
    }
    GLanguage.Code = "E/";
    // Each flag covers its own group of texts. All are on, so that the label below shows which
    // texts are not combined even then.
    GLanguage.BothForMenus = true;
    GLanguage.BothForCaptions = true;
    GLanguage.BothForHints = true;
    TFormGdzcDemo form(nullptr);
    form.Show();
    EXPECT_EQ(form.N1->Caption(), "打印Print(&P)");          // kind 1, without its "(&P)"
    EXPECT_EQ(form.GroupBox1->Caption(), "条件Conditions");  // kind 2
    EXPECT_EQ(form.Label1->Caption(), "Asset name");         // kind 0 is never combined
    EXPECT_EQ(form.BitBtnOK->Hint(), "保存并关闭Save and close");
}

TEST_F(Language, BrokenLinesAreSkipped) {
    // Mixes lines that must be skipped with odd ones that still apply. The radio group has two
    // items, so the sub keys x, 9 and 0 name none of them and both items keep their text. The two
    // NoSuch entries match no component on the form.
    WriteLangFile("Alang_G.txt",
                  "[FormGdzcDemo]\r\n"
                  "garbage without equals\r\n"
                  "=no key\r\n"
                  "Label1\r\n"
                  "NoSuchControl=x|y\r\n"
                  "NoSuch_Sub=x|y\r\n"
                  "RadioGroup1_x=a|b\r\n"
                  "RadioGroup1_9=a|b\r\n"
                  "RadioGroup1_0=a|b\r\n"
                  "GroupBox1=||||||||||||||||||||||||||||||||\r\n"
                  "CheckBox1=包含下级|Include|||||-|x|y|z\r\n"
                  "[Unclosed\r\n"
                  "Bevel1=已使用|Used\r\n");
    GLanguage.Code = "E/";
    TFormGdzcDemo form(nullptr);
    form.Show();
    EXPECT_EQ(form.Label1->Caption(), "");  // a key without a value: empty texts
    EXPECT_EQ(form.RadioGroup1->Caption(), "方式");
    EXPECT_EQ(form.RadioGroup1->Items()[0], "按月");
    EXPECT_EQ(form.RadioGroup1->Items()[1], "按年");
    // When the chosen field is blank, the entry's own first field is used, not the caption on the
    // form. Here that field is blank too, so the caption becomes empty.
    EXPECT_EQ(form.GroupBox1->Caption(), "");
    // Surplus fields and ones that are not numbers do not stop the English text from being taken.
    EXPECT_EQ(form.CheckBox1->Caption(), "Include");
}

TEST_F(Language, AMissingFileExchangesNothing) {
    GLanguage.Code = "E/";
    TFormGdzcDemo form(nullptr);
    form.Show();
    EXPECT_EQ(form.Caption(), "固定资产");
}

TEST_F(Language, MessagesComeFromTheMessageFile) {
    WriteLangFile("TavoPrgMess.txt", "[ALL]\r\nS=是|Yes|Ja\r\nF=否|No\r\nW=Whole\r\nE=空||\r\n");
    struct Case {
        const char* code;
        const char* key;
        const char* result;
    };
    // The first column is the language code. "S" has three texts, one per language. "E" is blank
    // in English and yields the fallback, not its Chinese field, unlike the captions of a form.
    const Case cases[] = {
        {"C/", "S", "是"},    {"E/", "S", "Yes"},  {"X/", "S", "Ja"},
        {"E/", "F", "否|No"},  // one "|": the whole value
        {"E/", "W", "Whole"}, {"E/", "E", "默认"}, {"E/", "Missing", "默认"},
    };
    for (const Case& c : cases) {
        GLanguage.Code = c.code;
        // The fallback is what the program passes as its built-in text. For "F" it is "否", so the
        // expected "否|No" can only have come from the file.
        const char* fallback = std::string(c.key) == "S"   ? "是"
                               : std::string(c.key) == "F" ? "否"
                                                           : "默认";
        EXPECT_EQ(LangMessage(c.key, fallback), c.result) << c.code << " " << c.key;
    }
    GLanguage.LanguageSubdir = "big5";
    // The subfolder is added to the base folder, and the result ends in a backslash so that a file
    // name can follow directly.
    EXPECT_EQ(LangFolder(), "Langs\\big5\\");
}

TEST_F(Language, TheTemplateWriterWritesTheFormsTexts) {
    TFormGdzcDemo form(nullptr);
    auto* lang = new TALANG(&form);
    lang->SetName("ALANG1");
    // The file is addressed through the component's own path, so the checks read what the writer
    // wrote.
    base::TIniFile file(lang->FilePath());
    EXPECT_TRUE(file.SectionExists("FormGdzcDemo") == false);  // the filter option alone

    // A caption of one character is left out of the template; this label exists only to check
    // that.
    auto* one = form.Make<vcl::TLabel>("Label2", "A", 10, 200);
    (void)one;
    lang->SetOptions({aoFormCaption, aoLabel, aoBitBtn, aoMenuItem, aoFinder, aoDBTree});
    // Setting the property is what starts the writing, and it is set again for each further run
    // after the options have changed.
    lang->SetSave(true);
    EXPECT_EQ(file.ReadString("FormGdzcDemo", "Caption", ""), "固定资产||");
    EXPECT_EQ(file.ReadString("FormGdzcDemo", "Label1", ""), "资产名称||");
    EXPECT_FALSE(file.ValueExists("FormGdzcDemo", "Label2"));  // one character
    // The button has two groups of three fields: the caption with two blanks for translations,
    // then the hint with two more.
    EXPECT_EQ(file.ReadString("FormGdzcDemo", "BitBtnOK", ""), "确定(&O)|||保存并关闭||");
    EXPECT_EQ(file.ReadString("FormGdzcDemo", "N1", ""), "打印(&P)||");
    EXPECT_EQ(file.ReadString("FormGdzcDemo", "Finder1", ""), "查找公司||");
    EXPECT_EQ(file.ReadString("FormGdzcDemo", "Tree1", ""), "所有部门||");
    EXPECT_TRUE(lang->Save());

    // With placement on, six text fields are followed by left, top, width and height, written
    // three times. For Label1 that is 10, 10, 90 and 24.
    lang->SetPlaceMent(true);
    lang->SetSave(true);
    EXPECT_EQ(file.ReadString("FormGdzcDemo", "Label1", ""),
              "资产名称|||||" + std::string("|10|10|90|24|10|10|90|24|10|10|90|24"));

    lang->SetPlaceMent(false);
    lang->SetCapOnly(true);
    lang->SetSave(true);
    // Caption-only mode drops the key mark "(&O)", the hint and the separators.
    EXPECT_EQ(file.ReadString("FormGdzcDemo", "BitBtnOK", ""), "确定");
    EXPECT_EQ(file.ReadString("FormGdzcDemo", "N1", ""), "打印");

    // Setting Delete removes the form's whole section at once, and Save then reads false.
    lang->SetDelete(true);
    EXPECT_FALSE(file.SectionExists("FormGdzcDemo"));
    EXPECT_TRUE(lang->Delete());
    EXPECT_FALSE(lang->Save());

    lang->SetIniFileName(" ");
    lang->SetSave(true);
    // Exactly one message also shows that the earlier runs reported nothing.
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].Text, "Input IniFileName!");
}

// A print component of the kind the print module registers: a report title and items.
class TSPrint : public vcl::TComponent {
public:
    using vcl::TComponent::TComponent;
    std::string ReportTitle = "固定资产清单";
    std::vector<std::string> Items{"合计", "制表人"};
};

TEST_F(Language, ComponentsOfOtherModulesJoinByTheirClass) {
    // Handlers are found by class name, which is why the cast to TSPrint holds. The sub key is the
    // part after the underscore: "R" sets the title, 1 or 2 an item. atoi gives 0 for text without
    // a number, and the range check then ignores the entry.
    RegisterLangApply("TSPrint", [](vcl::TComponent& c, const TLangEntry& entry) {
        auto& print = static_cast<TSPrint&>(c);
        if (!entry.SubKey.empty() && entry.SubKey[0] == 'R')
            print.ReportTitle = entry.Text(0);
        else if (int n = std::atoi(entry.SubKey.c_str()); n >= 1 && n <= 2)
            print.Items[n - 1] = entry.Text(4);
    });
    // The counterpart for writing, tied to the option aoSprint. It must use the same keys as the
    // handler above: items count from 1, the title is "_R".
    RegisterLangTemplate("TSPrint", aoSprint, [](vcl::TComponent& c, const TLangWrite& write) {
        auto& print = static_cast<TSPrint&>(c);
        for (std::size_t i = 0; i < print.Items.size(); ++i)
            write(c.Name() + "_" + std::to_string(i + 1), print.Items[i] + "||");
        write(c.Name() + "_R", print.ReportTitle);
    });
    TFormGdzcDemo form(nullptr);
    auto* print = new TSPrint(&form);
    print->SetName("SPrint1");
    auto* lang = new TALANG(&form);
    // The writer is pointed at the file the exchanger reads, so the entries edited below reach
    // Apply.
    lang->SetIniFileName("Langs\\Alang_G.txt");
    lang->SetOptions({aoSprint});
    lang->SetSave(true);
    base::TIniFile file(LangFilePath("Alang_G.txt"));
    EXPECT_EQ(file.ReadString("FormGdzcDemo", "SPrint1_1", ""), "合计||");
    EXPECT_EQ(file.ReadString("FormGdzcDemo", "SPrint1_R", ""), "固定资产清单");

    file.WriteString("FormGdzcDemo", "SPrint1_R", "固定资产清单|Asset list");
    file.WriteString("FormGdzcDemo", "SPrint1_2", "制表人:|Made by:");
    GLanguage.Code = "E/";
    GLanguage.BothForCaptions = true;
    // Apply runs the exchange directly, without showing the form.
    form.LggExchanger1->Apply();
    EXPECT_EQ(print->ReportTitle, "Asset list");
    // From "制表人:|Made by:" both colons are dropped and the English goes in brackets. The title is
    // read as kind 0 and stays uncombined although BothForCaptions is on.
    EXPECT_EQ(print->Items[1], "制表人(Made by)");  // kind 4 pairs the two
}

TEST_F(Language, WhatTheWriterWritesTheExchangerReads) {
    {
        // The form that wrote the template is gone before the next one is built, so the second
        // form can get its English text only from the file.
        TFormGdzcDemo form(nullptr);
        auto* lang = new TALANG(&form);
        lang->SetIniFileName("Langs\\Alang_G.txt");
        lang->SetOptions({aoFormCaption, aoLabel, aoGroupBox});
        lang->SetSave(true);
    }
    // A translator fills in the English field of one entry.
    base::TIniFile file(LangFilePath("Alang_G.txt"));
    file.WriteString("FormGdzcDemo", "GroupBox1", "条件|Conditions|");
    GLanguage.Code = "E/";
    TFormGdzcDemo form(nullptr);
    form.Show();
    EXPECT_EQ(form.GroupBox1->Caption(), "Conditions");
    // The label's entry still has blank translations, so a half-translated file leaves it in
    // Chinese.
    EXPECT_EQ(form.Label1->Caption(), "资产名称");
}

}  // namespace
