/*
 * Builds and shows modal message boxes whose caption, icon and buttons follow from a message kind
 * and a set of buttons. Both SysMessageBox overloads end in ShowSysMessage: one derives the kind
 * from a message number and fills in placeholders, the other takes kind and text as given.
 * ShowSysMessage hands the box to the application's MessageResponder when one is set, and
 * otherwise builds a TSysMessageForm and returns its modal result. The button table and the
 * identifier table are read by index, so the order of their rows matters.
 */
#include "common/messagebox.h"

#include <algorithm>
#include <iterator>

#include "platform/vcl/canvas.h"

namespace common {

namespace {

// The message identifiers, numbered from 0. Only their suffix is used: it gives the kind.
const char* const SysMessageIds[] = {
    // 0
    "AOther_JG",
    "AOther_XW",
    "AOther_CW",
    "AOther_YB",
    "BJFFKM_02_JG",
    "BJFFKM_03_JG",
    "BJFFKM_04_JG",
    "BJFFKM_51_JG",
    "BJFFKM_52_XW",
    "BJGS_01_JG",
    // 10
    "BJGS_02_JG",
    "BJGS_03_JG",
    "BJGS_04_JG",
    "BJGS_05_JG",
    "BJGS_06_JG",
    "BJKM_01_JG",
    "BJKM_02_JG",
    "BJKM_03_JG",
    "BJKM_04_JG",
    "BJKM_05_JG",
    // 20
    "BJKM_06_JG",
    "BJKM_07_JG",
    "BJKM_51_JG",
    "BJKM_52_JG",
    "BJKM_53_JG",
    "BJKMZ_01_JG",
    "BJKMZ_02_JG",
    "BJKMZ_03_JG",
    "BJKMZ_04_JG",
    "BJKMZ_05_JG",
    // 30
    "BJWLDW_01_JG",
    "BJWLDW_02_JG",
    "BJWLDW_03_JG",
    "BJWLDW_04_JG",
    "BJWLDW_51_JG",
    "BJXJLX_01_JG",
    "BJXJLX_02_JG",
    "BJXJLX_03_JG",
    "BJXJLX_04_JG",
    "BJXJLX_05_JG",
    // 40
    "BJXJLX_06_JG",
    "BJXJLX_07_JG",
    "BJXJLX_08_JG",
    "BJXJLX_09_CC",
    "BJXJLX_51_JG",
    "BJYS_03_JG",
    "BJYS_51_JG",
    "BJZYXX_01_JG",
    "BJZYXX_02_JG",
    "BJZYXX_03_JG",
    // 50
    "BJZYXX_04_JG",
    "BMKMYEB_01_JG",
    "BMKMZZ_01_JG",
    "BMKMZZ_02_JG",
    "CheckPZ_01_JG",
    "CheckPZ_51_JG",
    "ChgPassword_01_CW",
    "ChgPassword_02_CW",
    "CopyXM_01_JG",
    "CopyXM_02_JG",
    // 60
    "CopyXM_03_JG",
    "CZRZ_51_JG",
    "CZYGL_01_JG",
    "CZYGL_02_JG",
    "CZYGL_03_JG",
    "CZYGL_04_JG",
    "CZYGL_05_JG",
    "CZYGL_06_JG",
    "CZYGL_07_JG",
    "CZYGL_08_JG",
    // 70
    "CZYGL_09_JG",
    "CZYGL_10_JG",
    "CZYGL_51_JG",
    "CZYGL_52_JG",
    "CZYGL_53_JG",
    "CZYGL_54_JG",
    "CZYGL_55_JG",
    "CZYGL_56_JG",
    "CZYGL_57_JG",
    "DataBRX_01_JG",
    // 80
    "DataBRX_02_JG",
    "DataBRX_03_JG",
    "DataBRX_04_JG",
    "DataBRX_05_JG",
    "DataBRX_06_JG",
    "DataBRX_07_JG",
    "DataBRX_08_JG",
    "DATABRX_51_XW",
    "DATABRX_52_XW",
    "DATABRX_53_XW",
    // 90
    "DATABRX_54_XW",
    "DataInOut_01_CW",
    "DataInOut_02_CW",
    "DataInOut_03_CW",
    "DataInOut_51_JG",
    "DataInOut_52_JG",
    "DataInOut_53_JG",
    "DataInOut_54_JG",
    "DataInOut_55_JG",
    "DataInOut_56_JG",
    // 100
    "DataInOut_57_JG",
    "DaySelect_51_JG",
    "DWKMZZ_01_JG",
    "DWKMZZ_02_JG",
    "DWWLHX_01_JG",
    "DWWLHX_02_JG",
    "DWWLHX_03_JG",
    "DWWLHX_04_JG",
    "EditTDGS_01_JG",
    "EditTDGS_02_JG",
    // 110
    "EditTDGS_03_CW",
    "FGSHZB_01_JG",
    "FGSHZB_02_JG",
    "FindPZ_51_XW",
    "FJZ_01_CW",
    "FJZ_02_CW",
    "FLMX_01_CW",
    "FLMX_51_JG",
    "FXKMYEB_01_JG",
    "FXKMYEB_02_JG",
    // 120
    "FXKMYEB_03_JG",
    "FXKMZZ_01_JG",
    "FXSZ_01_JG",
    "FXSZ_02_JG",
    "FXSZ_03_JG",
    "FXSZ_04_JG",
    "FXSZ_05_JG",
    "FXSZ_06_JG",
    "FXSZ_07_JG",
    "FXSZ_51_JG",
    // 130
    "FXYE_01_JG",
    "FXYE_02_JG",
    "FXYE_03_JG",
    "GRKMYEB_01_JG",
    "GRKMYEB_02_JG",
    "GRKMZZ_01_JG",
    "GRWLHX_01_JG",
    "GRWLHX_03_JG",
    "GSCL_01_CW",
    "GSCL_02_CW",
    // 140
    "GSCL_03_CW",
    "GSCL_04_CW",
    "GSCL_05_CW",
    "GSCL_06_CW",
    "GSCL_07_CW",
    "GSCL_08_CW",
    "GSCL_09_CW",
    "GSCL_10_CW",
    "GSCL_11_CW",
    "GSCL_12_CW",
    // 150
    "GSCL_13_CW",
    "GSCL_14_CW",
    "GSCL_15_CW",
    "GSCL_16_CW",
    "GSCL_17_CW",
    "GSCL_18_JG",
    "GSCL_51_XW",
    "GSDY_01_JG",
    "GSDY_03_JG",
    "GSDY_04_JG",
    // 160
    "GSDY_05_JG",
    "GSDY_07_JG",
    "GSDY_08_JG",
    "GSDY_09_JG",
    "GSDY_10_JG",
    "GSDY_11_JG",
    "GSDY_14_JG",
    "GSDY_15_JG",
    "GSDY_16_JG",
    "GSDY_18_JG",
    // 170
    "GSDY_24_JG",
    "GSDY_25_JG",
    "GSDY_26_JG",
    "GSTD_01_JG",
    "GSTD_02_JG",
    "GSTD_03_JG",
    "GSTD_04_JG",
    "HLB_01_JG",
    "HLB_02_JG",
    "HLB_03_JG",
    // 180
    "HLB_04_JG",
    "HLB_05_JG",
    "HLB_06_JG",
    "HLB_07_JG",
    "HLB_08_JG",
    "HLB_51_JG",
    "HLB_52_JG",
    "HSDWCS_01_XW",
    "InitSystem_01_JG",
    "InitSystem_02_JG",
    // 190
    "JLBM_01_JG",
    "JLBM_02_JG",
    "JLBM_03_JG",
    "JLBM_04_JG",
    "JLBM_05_JG",
    "JLBM_06_JG",
    "JLBM_07_JG",
    "JLBM_08_JG",
    "JLBM_51_JG",
    "JLBM_52_JG",
    // 200
    "JLBM_53_JG",
    "JLFFKM_51_JG",
    "JLFZX_01_JG",
    "JLFZX_02_JG",
    "JLFZX_03_JG",
    "JLFZX_04_JG",
    "JLFZX_05_JG",
    "JLFZX_06_JG",
    "JLFZX_07_JG",
    "JLFZX_08_JG",
    // 210
    "JLFZX_10_JG",
    "JLFZX_11_JG",
    "JLFZX_12_JG",
    "JLFZX_51_JG",
    "JLFZXX_01_JG",
    "JLFZXX_02_JG",
    "JLFZXX_03_JG",
    "JLFZXX_04_JG",
    "JLFZXX_05_JG",
    "JLFZXX_06_JG",
    // 220
    "JLFZXX_51_JG",
    "JLGS_01_JG",
    "JLGS_02_JG",
    "JLGS_03_JG",
    "JLGS_51_JG",
    "JLKM_01_JG",
    "JLKMZ_51_JG",
    "JLKMZ_52_XW",
    "JLWLDW_01_JG",
    "JLWLDW_02_JG",
    // 230
    "JLWLDW_03_JG",
    "JLWLDW_51_JG",
    "JLWLDW_52_JG",
    "JLWLDW_53_JG",
    "JLWLDW_54_JG",
    "JLWLDW_55_XW",
    "JLWLDW_56_JG",
    "JLWLDW_57_JG",
    "JLWLDW_58_JG",
    "JLWLDW_59_JG",
    // 240
    "JLWLDW_60_JG",
    "JLWLDW_61_JG",
    "JLXM_01_JG",
    "JLXM_02_JG",
    "JLXM_03_JG",
    "JLXM_04_JG",
    "JLXM_05_JG",
    "JLXM_06_JG",
    "JLXM_07_JG",
    "JLXM_08_JG",
    // 250
    "JLXM_09_JG",
    "JLXM_10_JG",
    "JLXM_11_JG",
    "JLXM_12_JG",
    "JLXM_13_JG",
    "JLXM_51_JG",
    "KJQJ_01_JG",
    "KJQJ_02_JG",
    "KJQJ_03_JG",
    "KJQJ_04_JG",
    // 260
    "KJQJ_05_JG",
    "KJQJ_06_JG",
    "KJQJ_07_JG",
    "Login_01_JG",
    "Login_02_JG",
    "Login_03_JG",
    "NEWKJQJ_51_JG",
    "NOTEPZ_51_XW",
    "PRINTPZ_51_XW",
    "Pub_01_CW",
    // 270
    "Pub_02_JG",
    "Pub_03_JG",
    "Pub_04_CW",
    "Pub_05_JG",
    "Pub_06_JG",
    "Pub_07_CW",
    "Pub_08_JG",
    "PZ_01_CW",
    "PZ_02_JG",
    "PZ_03_JG",
    // 280
    "PZ_04_JG",
    "PZ_06_JG",
    "PZ_07_JG",
    "PZ_08_YB",
    "PZ_09_JG",
    "PZ_10_JG",
    "PZ_11_JG",
    "PZ_12_JG",
    "PZ_13_JG",
    "PZ_14_JG",
    // 290
    "PZ_15_JG",
    "PZ_16_JG",
    "PZ_17_JG",
    "PZ_18_JG",
    "PZ_19_JG",
    "PZ_20_JG",
    "PZ_21_JG",
    "PZ_22_JG",
    "PZ_23_JG",
    "PZ_51_XW",
    // 300
    "PZHZB_01_JG",
    "PZHZB_51_CW",
    "PZLXDY_01_JG",
    "PZLXDY_02_JG",
    "PZLXDY_03_JG",
    "PZLXDY_04_JG",
    "PZLXDY_05_JG",
    "PZLXDY_51_JG",
    "PZNotePad_01_JG",
    "PZNotePad_02_JG",
    // 310
    "PZNotePad_03_JG",
    "PZNotePad_04_JG",
    "PZNotePad_05_JG",
    "PZNotePad_51_JG",
    "PZTOZDFL_51_JG",
    "PZZY_01_JG",
    "PZZY_03_JG",
    "PZZY_51_JG",
    "QCYHRJZ_01_JG",
    "QMJH_01_JG",
    // 320
    "QMJH_02_JG",
    "QMJZ_01_JG",
    "QMJZ_02_JG",
    "QMJZ_03_JG",
    "QMJZ_51_JG",
    "QMQJSY_53_JG",
    "QMQJSY_54_JG",
    "QMZDJZ_01_JG",
    "QMZDJZ_02_JG",
    "QuickMain_01_JG",
    // 330
    "QuickMain_51_JG",
    "SaveDLZGS_01_JG",
    "SaveDLZGS_02_JG",
    "SaveDLZGS_51_JG",
    "SelectFZSMX_01_JG",
    "SelectFZSMX_51_JG",
    "SelectFZSMX_52_JG",
    "SetGS_51_XW",
    "SetGS_52_XW",
    "TreeSelectDM_01_JG",
    // 340
    "TreeSelectRYDW_51_YB",
    "TreeSelectRYDW_52_YB",
    "UnCheckPZ_51_JG",
    "WLYE_01_JG",
    "WLYE_02_JG",
    "WLZLFX_01_JG",
    "WLZLFX_02_JG",
    "XJYEB_01_JG",
    "XJYEB_02_JG",
    "XMKMZZ_01_JG",
    // 350
    "YEZR_01_JG",
    "YHDZ_01_JG",
    "YHDZ_02_JG",
    "YHDZ_03_JG",
    "YHDZ_04_JG",
    "YHDZ_51_JG",
    "YHDZ_51_YB",
    "YHDZ_52_YB",
    "YHJSFS_01_CW",
    "YHJSFS_51_XW",
    // 360
    "YHJSFS_52_CW",
    "YHRJZZR_51_JG",
    "YHRJZZRSelect_01_JG",
    "YSPZXX_51_JG",
    "YSPZXX_51_YB",
    "YSPZXX_52_YB",
    "YSZR_01_JG",
    "YSZR_02_JG",
    "YSZR_03_JG",
    "YSZR_04_JG",
    // 370
    "YSZR_51_JG",
    "YSZR_52_JG",
    "ZDFL_01_JG",
    "ZDFL_02_JG",
    "ZDFL_03_JG",
    "ZDFL_04_JG",
    "ZDFL_05_JG",
    "ZDFL_06_JG",
    "ZDFL_07_JG",
    "ZDFL_08_JG",
    // 380
    "ZDFL_09_JG",
    "ZDFL_10_JG",
    "ZDFL_11_JG",
    "ZDFL_12_JG",
    "ZDFL_13_JG",
};

// Adding or removing an identifier without adjusting SysMessageCount stops the build. SysMessageId
// uses that count as its upper bound, so the two have to agree.
static_assert(std::size(SysMessageIds) == SysMessageCount);

// Indexed directly by TSysMsgButton, so the rows must keep the order of that enumeration. The
// first text becomes the control's component name, the second its caption. Help carries mrNone,
// which does not end a modal form, so the box stays open after a click on it.
constexpr TSysMsgButtonInfo Buttons[] = {
    {"Yes", "是(&Y)", vcl::mrYes},
    {"No", "否(&N)", vcl::mrNo},
    {"OK", "确定(&O)", vcl::mrOk},
    {"Cancel", "取消(&C)", vcl::mrCancel},
    {"Abort", "终止(&A)", vcl::mrAbort},
    {"Retry", "重试(&R)", vcl::mrRetry},
    {"Ignore", "忽略(&I)", vcl::mrIgnore},
    {"All", "所有(&A)", vcl::mrAll},
    {"NoToAll", "所有都不(&T)", vcl::mrNoToAll},
    {"YesToAll", "所有都是(&A)", vcl::mrYesToAll},
    {"Help", "帮助(&H)", vcl::mrNone},
    {"Save", "存盘", mrSave},
    {"Abolish", "放弃", mrAbolish},
    {"MyCancel", "取消", mrMyCancel},
};

// The set is a bit mask in which member n owns bit n: a set of 5, binary 101, holds members 0 and
// 2.
bool Has(TSysMsgButtons set, TSysMsgButton member) {
    return (set >> member) & 1;
}

// The window system's MulDiv: a * b / c rounded half away from zero.
int MulDiv(int a, int b, int c) {
    // The product is formed in 64 bits so that it cannot overflow before the division.
    long long p = static_cast<long long>(a) * b;
    // Half the divisor is added away from zero because integer division truncates. 10 * 7 / 4 is
    // 17.5: (70 + 2) / 4 gives 18, and -70 gives -18. The divisor must be positive.
    return static_cast<int>(p >= 0 ? (p + c / 2) / c : (p - c / 2) / c);
}

}  // namespace

// There is no range check, so member must be a real button of the enumeration.
const TSysMsgButtonInfo& SysButtonInfo(TSysMsgButton member) {
    return Buttons[member];
}

std::string SysMessageCaption(vcl::TMsgDlgType kind) {
    switch (kind) {
        case vcl::mtWarning:
            return "警告信息";
        case vcl::mtError:
            return "出错信息";
        case vcl::mtInformation:
            return "系统信息";
        case vcl::mtConfirmation:
            return "确认信息";
        case vcl::mtCustom:
            break;
    }
    // Reached by mtCustom and by a value outside the listed kinds: the box then carries the
    // program's title.
    return vcl::Application->Title();
}

std::string_view SysMessageId(int number) {
    // A number outside the table gives an empty view, which SysMessageKind in turn treats as a
    // warning. Views of valid entries point at string literals and stay valid for the whole run.
    if (number < 0 || number >= SysMessageCount) return {};
    return SysMessageIds[number];
}

// Searches the identifier for its kind mark. Number 1, "AOther_XW", is a confirmation and number
// 110, "EditTDGS_03_CW", an error. Number 43, "BJXJLX_09_CC", matches none of the four marks and
// ends as a warning, as does a number out of range.
vcl::TMsgDlgType SysMessageKind(int number) {
    std::string_view id = SysMessageId(number);
    if (id.find("_JG") != std::string_view::npos) return vcl::mtWarning;
    if (id.find("_XW") != std::string_view::npos) return vcl::mtConfirmation;
    if (id.find("_CW") != std::string_view::npos) return vcl::mtError;
    if (id.find("_YB") != std::string_view::npos) return vcl::mtInformation;
    return vcl::mtWarning;
}

std::string ReplacePlaceholders(std::string text, const std::string& arg1, const std::string& arg2,
                                const std::string& arg3) {
    // The pairs hold pointers to the arguments, which the caller's references keep alive during
    // the loop, so no argument is copied.
    const std::pair<const char*, const std::string*> steps[] = {
        {"%1", &arg1}, {"%2", &arg2}, {"%3", &arg3}};
    for (auto [placeholder, arg] : steps) {
        // Only the first occurrence of a placeholder is replaced: "%1/%1" with "A" becomes "A/%1".
        // A placeholder missing from the text is skipped, and its argument goes unused.
        std::size_t at = text.find(placeholder);
        if (at != std::string::npos) text.replace(at, 2, *arg);
    }
    return text;
}

// Measures the text first, derives the client size from it and the button row, and only then
// creates the controls at computed positions. The controls are owned by the form and are destroyed
// with it.
TSysMessageForm::TSysMessageForm(vcl::TComponent* owner, const std::string& text,
                                 vcl::TMsgDlgType kind, TSysMsgButtons buttons)
    : vcl::TForm(owner), kind_(kind) {
    SetName("SysMessageForm");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);

    // Dialog units of the box's font.
    vcl::TCanvas measure;
    measure.Font().Assign(Font());
    // The average width of the 52 letters and the height of "0" form the base units: 4 horizontal
    // dialog units make one average width, 8 vertical units one height.
    const int x = measure.TextWidth("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52;
    const int y = measure.TextHeight("0");
    // With a font of x = 6 and y = 13 the margins come to 12 and 13, the spacings to 15 and 16, a
    // button to 75 by 23 and the gap between buttons to 6.
    const int horzMargin = MulDiv(8, x, 4);
    const int vertMargin = MulDiv(8, y, 8);
    const int horzSpacing = MulDiv(10, x, 4);
    const int vertSpacing = MulDiv(10, y, 8);
    const int buttonWidth = MulDiv(50, x, 4);
    const int buttonHeight = MulDiv(14, y, 8);
    const int buttonSpacing = MulDiv(4, x, 4);

    vcl::TRect textRect = vcl::Rect(0, 0, vcl::Screen->Width() / 2, 0);
    // DT_CALCRECT draws nothing; it shrinks or grows textRect to fit the text, wrapped at half the
    // screen's width. The rectangle then sizes both the form and the label.
    vcl::DrawText(measure, text, textRect,
                  vcl::DT_EXPANDTABS | vcl::DT_CALCRECT | vcl::DT_WORDBREAK);
    const bool withIcon = kind != vcl::mtCustom;
    int iconTextWidth = textRect.Right;
    int iconTextHeight = textRect.Bottom;
    if (withIcon) {
        // The icon takes 32 pixels plus one spacing. With the font above, a text of 200 by 26
        // needs 247 by 32, the icon being the taller of the two.
        iconTextWidth += 32 + horzSpacing;
        iconTextHeight = std::max(iconTextHeight, 32);
    }
    int count = 0;
    for (int m = smYes; m <= smMyCancel; ++m) count += Has(buttons, TSysMsgButton(m));
    // Gaps lie only between buttons: two buttons of 75 with a gap of 6 take 156. The test for zero
    // keeps an empty set from giving a negative width.
    const int buttonGroupWidth = count ? count * buttonWidth + (count - 1) * buttonSpacing : 0;
    // The wider of text and button row decides. In the example 247 beats 156, so the client area
    // is 247 + 24 = 271 wide and 32 + 16 + 23 + 26 = 97 high.
    SetClientWidth(std::max(iconTextWidth, buttonGroupWidth) + horzMargin * 2);
    SetClientHeight(iconTextHeight + vertSpacing + buttonHeight + vertMargin * 2);
    SetCaption(SysMessageCaption(kind));

    if (withIcon) {
        Image = new vcl::TImage(this);
        Image->SetName("Image");
        Image->SetParent(this);
        vcl::TIcon icon;
        // A warning takes the exclamation mark as the remaining case; mtCustom never gets here,
        // because it has no icon.
        icon.LoadStock(kind == vcl::mtError          ? vcl::IDI_HAND
                       : kind == vcl::mtInformation  ? vcl::IDI_ASTERISK
                       : kind == vcl::mtConfirmation ? vcl::IDI_QUESTION
                                                     : vcl::IDI_EXCLAMATION);
        Image->Picture().Assign(icon);
        Image->SetBounds(horzMargin, vertMargin, 32, 32);
    }
    Message = new vcl::TLabel(this);
    Message->SetName("Message");
    Message->SetParent(this);
    Message->SetWordWrap(true);
    Message->SetCaption(text);
    // The difference is the room taken by the icon: 247 - 200 + 12 puts the label at 59. Without
    // an icon it is zero and the label starts at the margin.
    Message->SetBounds(iconTextWidth - textRect.Right + horzMargin, vertMargin, textRect.Right,
                       textRect.Bottom);

    // OK is preferred over Yes, and Retry is the last choice. If Retry is not in the set either,
    // no button is marked as default.
    const TSysMsgButton defaultButton = Has(buttons, smOK)    ? smOK
                                        : Has(buttons, smYes) ? smYes
                                                              : smRetry;
    // Escape goes to Cancel, then No, then OK, so a box with OK alone can be closed with either
    // Enter or Escape.
    const TSysMsgButton cancelButton = Has(buttons, smCancel) ? smCancel
                                       : Has(buttons, smNo)   ? smNo
                                                              : smOK;
    // Centres the button row: (271 - 156) / 2 starts it at 57.
    int left = (ClientWidth() - buttonGroupWidth) / 2;
    // In the example the row begins at 32 + 13 + 16 = 61; with a height of 23 it ends at 84,
    // leaving the bottom margin of 13 within 97.
    const int top = iconTextHeight + vertMargin + vertSpacing;
    // Buttons appear from left to right in the order of the enumeration, whatever order the caller
    // named them in.
    for (int m = smYes; m <= smMyCancel; ++m) {
        auto member = TSysMsgButton(m);
        if (!Has(buttons, member)) continue;
        auto* button = new vcl::TButton(this);
        button->SetName(Buttons[m].Name);
        button->SetParent(this);
        button->SetCaption(Buttons[m].Caption);
        button->SetModalResult(Buttons[m].Result);
        button->SetDefault(member == defaultButton);
        button->SetCancel(member == cancelButton);
        if (member == smHelp)
            button->OnClick = [this](vcl::TObject* sender) { HelpButtonClick(sender); };
        button->SetBounds(left, top, buttonWidth, buttonHeight);
        left += buttonWidth + buttonSpacing;
        // Slots of buttons outside the set are not written here, so code reading buttons_ has to
        // allow for absent members.
        buttons_[m] = button;
    }
    // Comes last, so that whatever it triggers finds the controls in place.
    DoCreate();
}

void TSysMessageForm::HelpButtonClick(vcl::TObject*) {
    // With neither a context number nor a keyword there is no topic to open, and the click does
    // nothing.
    if (HelpContext() == 0 && helpKeyword_.empty()) return;
    // The form's own help file, when it has one, stands in for the program's.
    std::string programHelp = vcl::Application->HelpFile();
    if (!helpFile_.empty()) vcl::Application->SetHelpFile(helpFile_);
    // A context number takes precedence; the keyword is used only when the number is 0.
    if (HelpContext() != 0)
        vcl::Application->HelpContext(HelpContext());
    else
        vcl::Application->HelpJump(helpKeyword_);
    // The help file is a setting of the whole application, so the previous one is put back for the
    // other forms.
    vcl::Application->SetHelpFile(programHelp);
}

namespace {

vcl::TModalResult ShowSysMessage(const std::string& text, vcl::TMsgDlgType kind,
                                 TSysMsgButtons buttons, const TSysMessageHelp& help) {
    // With a responder set, no form is created and its answer is returned as the result. The help
    // keyword, help file and position are not passed on.
    if (vcl::Application->MessageResponder) {
        // A responder sees the box as a message; the three buttons of this box alone are
        // not in the message's set, but their results are answers like any other.
        vcl::TDialogMessage message;
        message.Source = vcl::msMessageDlg;
        message.Kind = kind;
        message.Caption = SysMessageCaption(kind);
        message.Text = text;
        message.Buttons = vcl::TMsgDlgButtons::FromBits(
            buttons & SysButtons({smYes, smNo, smOK, smCancel, smAbort, smRetry, smIgnore, smAll,
                                  smNoToAll, smYesToAll, smHelp}));
        // The default is chosen as on the form, but with Cancel as the final answer when OK, Yes
        // and Retry are all absent.
        message.DefaultResult = Has(buttons, smOK)      ? vcl::mrOk
                                : Has(buttons, smYes)   ? vcl::mrYes
                                : Has(buttons, smRetry) ? vcl::mrRetry
                                                        : vcl::mrCancel;
        message.HelpContext = help.HelpContext;
        return vcl::Application->MessageResponder(message);
    }
    // The form lives on the stack and has no owner, so it is destroyed on return and nothing else
    // tries to delete it.
    TSysMessageForm form(nullptr, text, kind, buttons);
    form.SetHelpKeyword(help.HelpKeyword);
    form.SetHelpFile(help.HelpFile);
    form.SetHelpContext(help.HelpContext);
    if (help.Left >= 0 || help.Top >= 0) {
        // Centring would override the coordinates when the form is shown, so it is switched off
        // first. A negative coordinate means not given: with Left 100 and Top -1 only the left
        // edge is set.
        form.SetPosition(vcl::poDesigned);
        if (help.Left >= 0) form.SetLeft(help.Left);
        if (help.Top >= 0) form.SetTop(help.Top);
    }
    return form.ShowModal();
}

}  // namespace

// The number selects only the kind; the wording comes from the caller. This form of the call
// passes no help and no position, so the box stays centred.
vcl::TModalResult SysMessageBox(const std::string& text, int number, TSysMsgButtons buttons,
                                const std::string& arg1, const std::string& arg2,
                                const std::string& arg3) {
    return ShowSysMessage(ReplacePlaceholders(text, arg1, arg2, arg3), SysMessageKind(number),
                          buttons, {});
}

// The text is shown as passed, so a "%1" in it stays visible.
vcl::TModalResult SysMessageBox(const std::string& text, vcl::TMsgDlgType kind,
                                TSysMsgButtons buttons, const TSysMessageHelp& help) {
    return ShowSysMessage(text, kind, buttons, help);
}

}  // namespace common
