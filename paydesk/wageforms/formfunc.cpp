/*
 * Explains the formula functions and composes a call to one of them as text. A static table drives
 * it all: its order fills ListBoxFunc, and the selected index leads ShowPage to the help and the
 * argument boxes. Page 1 is for choosing the function, page 2 for its arguments, which
 * PickWageItem can supply. RunFunctionGuide shows the form modally and reads Composed before the
 * form is destroyed; an empty string tells the caller to insert nothing.
 */
#include "paydesk/wageforms/formfunc.h"

#include "paydesk/wageforms/formgetgzx.h"
#include "platform/vcl/place.h"

namespace paydesk {

namespace {

// One function's entry. The number of boxes decides how many argument rows page 2 shows, and the
// form has three rows, so a longer list would not be shown in full.
struct TFunctionHelp {
    const char* name;
    std::vector<const char*> signature;  // the signature line
    std::vector<const char*> description;
    std::vector<const char*> example;
    std::vector<const char*> boxes;  // labels of the argument boxes
    const char* pageLabel;           // the second page's label without boxes
};

const char* const DateNote = "另外请注意本系统的日期字段均为8位字符类型,计算时需作适当类型转换";

// Built once, at the first call. The position in this table is also the index in ListBoxFunc, so
// the list must be filled in this order and left unsorted. A new function also needs a look at
// Composed, which treats a name it does not know as having one argument.
const std::vector<TFunctionHelp>& Functions() {
    static const std::vector<TFunctionHelp> functions = {
        {"trunc", {"trunc(算术表达式)"}, {"取算术表达式的整数部分。"}, {"例如：\r\n", "trunc(1231.23)=1231"}, {"算术表达式1"}, nullptr},
        {"round", {"round(算术表达式)"}, {"对算术表达式进行四舍五入。"}, {"例如：\r\n", "round(1231.53)=1232"}, {"算术表达式1"}, nullptr},
        {"abs", {"abs(算术表达式)"}, {"求算术表达式的绝对值。"}, {}, {"算术表达式1"}, nullptr},
        {"upper", {"upper(字符串)"}, {"返回字符串的大写。"}, {"例如：\r\n", "upper('abcd')='ABCD'"}, {"字符串"}, nullptr},
        {"lower", {"lower(字符串)"}, {"返回字符串的小写。"}, {"例如：\r\n", "lower('ABCD')='abcd'"}, {"字符串"}, nullptr},
        {"length", {"length(字符串)"}, {"返回字符串的长度。"}, {"例如：\r\n", "length('ABCD')=4"}, {"字符串"}, nullptr},
        {"copy", {"copy(字符串,位置,个数)"}, {"返回字符串某位置开始的指定个数的字符串。"}, {"例如：\r\n", "copy('ABCD',2,2)='BC'"}, {"字符串", "位置:", "个数:"}, nullptr},
        {"pos", {"pos(子串,字符串)"}, {"返回子串在字符串内的位置(不区分大小写)。"}, {"例如：\r\n", "pos('BC','AbCD')=2"}, {"子串:", "字符串:"}, nullptr},
        {"date", {"date()"}, {"返回当前系统日期。", "注意返回值为一代表年月日的整数", "如date()-s2d([到职日期])=233,结果值233为天数.", DateNote, "参见: s2d,d2s函数"}, {}, {}, nullptr},
        {"ywdate", {"ywdate()"}, {"返回当前业务日期。", "注意返回值为一代表年月日的整数", "如ywdate()-s2d([到职日期])=233,结果值233为天数.", DateNote, "参见: s2d,d2s函数"}, {}, {}, nullptr},
        {"s2d", {"s2d(8位字符串)"}, {"字符类型转换为日期类型。", "注意返回值为一代表年月日的整数", DateNote, "参见: d2s函数"}, {}, {"字符串"}, nullptr},
        {"d2s", {"d2s(日期类型(整形))"}, {"日期类型转换为字符类型。", DateNote, "参见: s2d函数"}, {}, {"日期"}, nullptr},
        {"lbqs", {"lbqs(类别代码,发放年度,发放次数或月份,工资项目)"}, {"取当前职员某年度某次或某月的某工资项的值"},
         {"示例:", "    lbqs('','','','') 取当前类别当前年度当前次当前工资项的值",
          "    lbqs('02','-1','-1','奖金') 取02类别上年度上次奖金的值",
          "    lbqs('02','-2','m1','奖金') 取02类别上上年度1月份奖金的和",
          "    lbqs('02','-2','m-1','奖金') 取02类别上上年度上月份奖金的和"},
         {}, "类别取数"},
        {"avgyear", {"avgyear(发放年度,工资项目)"}, {"取当前职员某年度某工资项的平均值"},
         {"示例:", "    avgyear('','') 取当前年度当前工资项的平均值", "    avgyear('-1','奖金') 取上年度奖金的平均值",
          "    avgyear('1999','奖金') 取1999年度奖金的平均值"},
         {}, "年度平均数"},
    };
    return functions;
}

}  // namespace

TFormFunc::TFormFunc(vcl::TComponent* owner, std::vector<std::string> items)
    : vcl::TForm(owner), items_(std::move(items)) {
    SetName("FormFunc");
    SetCaption("函数引导");
    SetBorderStyle(vcl::bsDialog);
    SetBounds(0, 0, 560, 340);
    SetPosition(vcl::poScreenCenter);
    ListBoxFunc = vcl::Place<vcl::TListBox>(this, this, "ListBoxFunc", 8, 8, 120, 250);
    for (const TFunctionHelp& f : Functions()) ListBoxFunc->Items().Add(f.name);
    ListBoxFunc->SetItemIndex(0);
    ListBoxFunc->OnClick = [this](vcl::TObject*) { FunctionChanged(); };
    MemoDesc = vcl::Place<vcl::TMemo>(this, this, "MemoDesc", 136, 8, 410, 140);
    MemoDesc->SetReadOnly(true);
    for (int i = 0; i < 3; ++i) {
        const int y = 160 + i * 32;
        const std::string n = std::to_string(i + 1);
        LabelArg[i] = vcl::Place<vcl::TLabel>(this, this, ("LabelArg" + n).c_str(), 136, y + 4,
                                              100, 18, "");
        EditArg[i] = vcl::Place<vcl::TEdit>(this, this, ("EditArg" + n).c_str(), 240, y, 240, 22);
        ButtonArg[i] =
            vcl::Place<vcl::TButton>(this, this, ("ButtonArg" + n).c_str(), 486, y, 28, 22, "...");
        ButtonArg[i]->OnClick = [this, i](vcl::TObject*) {
            // The pick is appended to what the box holds, so an expression can be put together
            // from several items with operators typed between them; a cancelled pick changes
            // nothing.
            const std::string picked = PickWageItem(items_);
            if (!picked.empty()) EditArg[i]->SetText(EditArg[i]->Text() + picked);
        };
    }
    ButtonBack = vcl::Place<vcl::TButton>(this, this, "ButtonBack", 200, 270, 80, 26, "上一步(&B)");
    ButtonNext = vcl::Place<vcl::TButton>(this, this, "ButtonNext", 288, 270, 80, 26, "下一步(&N)");
    ButtonFinish = vcl::Place<vcl::TButton>(this, this, "ButtonFinish", 376, 270, 80, 26, "完成(&F)");
    ButtonCancel = vcl::Place<vcl::TButton>(this, this, "ButtonCancel", 464, 270, 80, 26, "取消");
    ButtonBack->OnClick = [this](vcl::TObject*) { ShowPage(1); };
    ButtonNext->OnClick = [this](vcl::TObject*) { ShowPage(2); };
    // Finish has its modal result on both pages. Used on page 1, where the boxes are empty, it
    // yields a bare call such as "trunc()".
    ButtonFinish->SetModalResult(vcl::mrOk);
    ButtonCancel->SetModalResult(vcl::mrCancel);
    ShowPage(1);
}

void TFormFunc::FunctionChanged() { ShowPage(page_); }

// Redraws the help and the argument rows for the selected function. It clears the boxes each time,
// so going back to page 1 discards the arguments typed so far.
void TFormFunc::ShowPage(int page) {
    // With no selection the index is -1, and the first function is taken instead of reading
    // outside the table.
    const int index = std::max(0, ListBoxFunc->ItemIndex());
    const TFunctionHelp& f = Functions()[static_cast<std::size_t>(index)];
    page_ = page;
    MemoDesc->Lines().Clear();
    for (const char* line : f.signature) MemoDesc->Lines().Add(line);
    MemoDesc->Lines().Add("");
    for (const char* line : f.description) MemoDesc->Lines().Add(line);
    if (!f.example.empty()) {
        MemoDesc->Lines().Add("");
        for (const char* line : f.example) MemoDesc->Lines().Add(line);
    }
    for (int i = 0; i < 3; ++i) {
        EditArg[i]->SetText("");
        // On page 2 copy shows three rows, pos two, trunc one and date none.
        const bool shown = page == 2 && static_cast<std::size_t>(i) < f.boxes.size();
        // A function with a page label has no boxes, so the first label is free to carry that
        // text.
        LabelArg[i]->SetCaption(shown ? f.boxes[static_cast<std::size_t>(i)]
                                      : (i == 0 && page == 2 && f.pageLabel ? f.pageLabel : ""));
        EditArg[i]->SetVisible(shown);
        ButtonArg[i]->SetVisible(shown);
    }
    // The list is locked on page 2, so the function cannot change while its arguments are being
    // entered.
    ListBoxFunc->SetEnabled(page == 1);
    ButtonBack->SetEnabled(page == 2);
    // Functions with a page label, lbqs and avgyear, cannot go on to page 2 by this button.
    ButtonNext->SetEnabled(page == 1 && f.pageLabel == nullptr);
}

// Joins the boxes as they stand, without checking them. For copy, the entries [职员姓名], 1 and 2 give
// "copy([职员姓名],1,2)"; boxes left empty still leave their commas, as in "copy(,,)".
std::string TFormFunc::Composed() const {
    const int index = std::max(0, ListBoxFunc->ItemIndex());
    const std::string name = Functions()[static_cast<std::size_t>(index)].name;
    if (name == "copy")
        return name + "(" + EditArg[0]->Text() + "," + EditArg[1]->Text() + "," +
               EditArg[2]->Text() + ")";
    if (name == "pos") return name + "(" + EditArg[0]->Text() + "," + EditArg[1]->Text() + ")";
    if (name == "date" || name == "ywdate") return name + "()";
    // Empty, so that finishing on one of these two has the same effect for the caller as a cancel.
    if (name == "lbqs" || name == "avgyear") return {};
    return name + "(" + EditArg[0]->Text() + ")";
}

std::string RunFunctionGuide(const std::vector<std::string>& items) {
    TFormFunc guide(nullptr, items);
    return guide.ShowModal() == vcl::mrOk ? guide.Composed() : std::string();
}

}  // namespace paydesk
