// A small program on the class library: an MDI frame with a child form, menus, a tool bar
// and a status bar. "vcldemo --grab file.png" shows it, grabs the frame to the file and ends;
// "vcldemo --help" tells its options.

#include <cstdio>
#include <string>

#include "platform/vcl/comctrls.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/stdctrls.h"

using namespace vcl;

namespace {

// Makes an item and appends it to parent, so the order of the calls is the order in the menu. The
// owner and the parent are separate: the form owns the items, while parent decides where they
// appear. The item is returned so that the caller can set OnClick or hang a submenu under it.
TMenuItem* NewItem(TComponent* owner, TMenuItem* parent, const std::string& caption,
                   TShortCut shortCut = 0) {
    auto* item = new TMenuItem(owner);
    item->SetCaption(caption);
    item->SetShortCut(shortCut);
    parent->Add(item);
    return item;
}

// A card form built wholly in code. Each control gets the form twice: as owner, which ties its
// lifetime to the form, and as parent, which places it in the window.
class TFormCard : public TForm {
public:
    explicit TFormCard(TComponent* owner) : TForm(owner) {
        // TMainForm::OpenCard looks for the form by this name, so the two must change together.
        SetName("FormCard");
        SetCaption("卡片登记");
        SetFormStyle(fsMDIChild);
        SetBounds(10, 10, 360, 230);
        // The rows are 32 pixels apart: the fields stand at 16, 48, 80 and the check box at 112. A
        // label sits 4 pixels below the top of its field, here 20 against 16, to line up the text.
        auto* labelCode = NewLabel("资产编号：", 16, 20);
        EditCode = NewEdit(100, 16);
        EditCode->SetText("010001");
        labelCode->SetFocusControl(EditCode);
        NewLabel("资产名称：", 16, 52);
        EditName = NewEdit(100, 48);
        EditName->SetText("办公楼");
        NewLabel("使用部门：", 16, 84);
        ComboDept = new TComboBox(this);
        ComboDept->SetParent(this);
        ComboDept->SetBounds(100, 80, 160, 21);
        ComboDept->Items().Add("财务部");
        ComboDept->Items().Add("行政部");
        // Picks the first department, so it has to follow the adding of the items.
        ComboDept->SetItemIndex(0);
        CheckBoxUsed = new TCheckBox(this);
        CheckBoxUsed->SetParent(this);
        CheckBoxUsed->SetBounds(100, 112, 160, 17);
        CheckBoxUsed->SetCaption("在用");
        CheckBoxUsed->SetChecked(true);
        ButtonSave = new TButton(this);
        ButtonSave->SetParent(this);
        ButtonSave->SetBounds(100, 150, 75, 25);
        ButtonSave->SetCaption("保存(&S)");
        ButtonSave->OnClick = [](TObject*) { ShowMessage("卡片已保存。"); };
        ButtonClose = new TButton(this);
        ButtonClose->SetParent(this);
        ButtonClose->SetBounds(185, 150, 75, 25);
        ButtonClose->SetCaption("关闭(&C)");
        ButtonClose->OnClick = [this](TObject*) { Close(); };
        // Frees the form on closing instead of hiding it. OpenCard then no longer finds it and
        // makes a new one.
        OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
        // Comes last, so that whatever it runs finds the controls in place.
        DoCreate();
    }
    TEdit* EditCode;
    TEdit* EditName;
    TComboBox* ComboDept;
    TCheckBox* CheckBoxUsed;
    TButton* ButtonSave;
    TButton* ButtonClose;

private:
    // Sets a position but no size, unlike NewEdit, which gives its fields 160 by 21.
    TLabel* NewLabel(const std::string& caption, int left, int top) {
        auto* label = new TLabel(this);
        label->SetParent(this);
        label->SetCaption(caption);
        label->SetLeft(left);
        label->SetTop(top);
        return label;
    }
    TEdit* NewEdit(int left, int top) {
        auto* edit = new TEdit(this);
        edit->SetParent(this);
        edit->SetBounds(left, top, 160, 21);
        return edit;
    }
};

class TMainForm : public TForm {
public:
    explicit TMainForm(TComponent* owner) : TForm(owner) {
        SetName("MainForm");
        SetCaption("固定资产管理系统");
        SetFormStyle(fsMDIForm);
        SetBounds(0, 0, 640, 420);
        SetPosition(poScreenCenter);
        MainMenu1 = new TMainMenu(this);
        auto* file = NewItem(this, MainMenu1->Items(), "文件(&F)");
        // The item is not kept in a variable, since only its handler is needed; items that get
        // children are kept.
        NewItem(this, file, "卡片登记(&K)", ShortCut('K', {ssCtrl}))->OnClick = [this](TObject*) {
            OpenCard();
        };
        // A caption of a single dash makes a separator line.
        NewItem(this, file, "-");
        NewItem(this, file, "退出(&X)")->OnClick = [this](TObject*) { Close(); };
        auto* window = NewItem(this, MainMenu1->Items(), "窗口(&W)");
        NewItem(this, window, "层叠(&C)")->OnClick = [this](TObject*) { Cascade(); };
        NewItem(this, window, "平铺(&T)")->OnClick = [this](TObject*) { Tile(); };
        auto* help = NewItem(this, MainMenu1->Items(), "帮助(&H)");
        NewItem(this, help, "关于(&A)")->OnClick = [](TObject*) {
            MessageDlg("固定资产管理系统 演示", mtInformation, {mbOK});
        };
        SetMenu(MainMenu1);
        // Names the menu that lists the open child windows.
        SetWindowMenu(window);

        ToolBar1 = new TToolBar(this);
        ToolBar1->SetParent(this);
        // The buttons get no images, so the captions are what tells them apart. The bar is 2
        // pixels higher than its buttons, 38 against 36.
        ToolBar1->SetShowCaptions(true);
        ToolBar1->SetButtonWidth(64);
        ToolBar1->SetButtonHeight(36);
        ToolBar1->SetHeight(38);
        // The buttons are made in the order they should stand in from left to right. Only the
        // first and the last get a click handler.
        for (const char* caption : {"卡片", "折旧", "报表", "退出"}) {
            auto* button = new TToolButton(this);
            button->SetParent(ToolBar1);
            button->SetCaption(caption);
            button->SetHint(caption);
            button->SetShowHint(true);
            // The std::string is needed: comparing two char pointers would compare addresses, not
            // text.
            if (std::string(caption) == "卡片") button->OnClick = [this](TObject*) { OpenCard(); };
            if (std::string(caption) == "退出") button->OnClick = [this](TObject*) { Close(); };
        }
        StatusBar1 = new TStatusBar(this);
        StatusBar1->SetParent(this);
        StatusBar1->Panels().Add()->SetText("操作员：系统管理员");
        // Items() counts in the order of Add(), so 0 is the panel just added. The third panel is
        // given no width.
        StatusBar1->Panels().Items(0)->SetWidth(180);
        StatusBar1->Panels().Add()->SetText("会计期间：2001年3月");
        StatusBar1->Panels().Items(1)->SetWidth(180);
        StatusBar1->Panels().Add()->SetText("就绪");
        // Only a clear yes lets the form close; any other result of the dialog keeps it open.
        OnCloseQuery = [](TObject*, bool& canClose) {
            canClose = MessageDlg("确实要退出系统吗？", mtConfirmation, mbYesNo) == mrYes;
        };
        DoCreate();
    }

    // Keeps at most one card open: an open one is brought to the front instead of making a second.
    void OpenCard() {
        if (TCustomForm* open = FindMDIChild("FormCard")) {
            open->BringToFront();
            return;
        }
        // The pointer is not kept, because Application owns the form and caFree frees it on
        // closing.
        new TFormCard(Application);
    }

    TMainMenu* MainMenu1;
    TToolBar* ToolBar1;
    TStatusBar* StatusBar1;
};

}  // namespace

constexpr const char* Usage =
    "usage: vcldemo [--grab file.png]\n"
    "\n"
    "A small window of the class library, for checking the display and the Chinese fonts.\n"
    "\n"
    "  --grab file.png   show the window, write what it shows to the file and end\n"
    "  -h, --help        print this text\n";

// Returns 0 on success or after the help text, 1 when the grab fails and 2 for a bad command line.
int main(int argc, char** argv) {
    std::string grab;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            std::fputs(Usage, stdout);
            return 0;
        }
        // The file name is taken only if one follows. With "--grab a.png" argc is 3, so at i = 1
        // the test 2 < 3 holds and i moves on past the name. With "--grab" alone it fails and the
        // error below is printed.
        if (arg == "--grab" && i + 1 < argc) {
            grab = argv[++i];
            continue;
        }
        std::fprintf(stderr, "vcldemo: %s '%s'\n%s",
                     arg == "--grab" ? "a file is needed after" : "unknown option", arg.c_str(),
                     Usage);
        return 2;
    }
    // Follows the reading of the options, so help and usage errors do not depend on a display.
    Application->Initialize();
    Application->SetTitle("固定资产管理系统");
    TMainForm* mainForm = nullptr;
    Application->CreateForm(mainForm);
    mainForm->Show();
    // Opens a card at once, so that a grabbed picture shows a child form too.
    mainForm->OpenCard();
    if (!grab.empty()) {
        try {
            GrabToPng(*mainForm, grab);
        } catch (const base::Exception& e) {
            std::fprintf(stderr, "%s\n", e.Message().c_str());
            return 1;
        }
        return 0;
    }
    Application->Run();
    return 0;
}
