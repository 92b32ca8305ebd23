/*
 * Collects the home currency and the precision of four kinds of figures, and creates the inventory
 * module from them. The four figures are handled by index throughout: captions, control names,
 * spin edits and the fields filled in Answers share one order. The set's identity, the program
 * folder and the host name are kept from the constructor until the creation.
 */
#include "setkeeper/formiac_jzt.h"

#include "platform/vcl/place.h"

namespace setkeeper {

namespace {

// Both arrays and the spin edits use the order price, money, quantity, rate. Moving an entry means
// moving it in the captions and in the pointer list in Answers too.
const char* const FigureNames[4] = {"Price", "Money", "Quantity", "Rate"};
const char* const FigureCaptions[4] = {"单价", "金额", "数量", "汇率"};

}  // namespace

TFormIAC_JZt::TFormIAC_JZt(vcl::TComponent* owner, const TCurrentSet& set,
                           std::string programFolder, std::string hostName)
    : TModuleWizardForm(owner, "FormIAC_JZt", "新建Quillet账套", set.database, "1.系统参数设置"),
      set_(set),
      programFolder_(std::move(programFolder)),
      hostName_(std::move(hostName)) {
    SetHelpContext(10110);
    vcl::TWinControl* page = CodesPage();
    auto* currency =
        vcl::Place<vcl::TGroupBox>(this, page, "GroupBoxCurrency", 16, 8, 448, 92, " 本位币 ");
    // Each entry holds the address of a member pointer, so that the loop can create the edit and
    // store it in the right member.
    struct Field {
        vcl::TEdit** edit;
        const char* name;
        const char* caption;
        const char* text;
    } fields[] = {{&EditCurrencyCode, "EditCurrencyCode", "代码", "RMB"},
                  {&EditCurrencyName, "EditCurrencyName", "名称", "人民币"},
                  {&EditCurrencySymbol, "EditCurrencySymbol", "符号", "RMB"},
                  {&EditCurrencyUnit, "EditCurrencyUnit", "单位", "元"}};
    for (int i = 0; i < 4; ++i) {
        // The fields fill two columns row by row: index 1 lands at left 232, top 22, and index 2
        // at left 16, top 56.
        const int left = 16 + (i % 2) * 216, top = 22 + (i / 2) * 34;
        vcl::Place<vcl::TLabel>(this, currency, ("LabelCurrency" + std::to_string(i)).c_str(), left,
                                top + 4, 40, 16, fields[i].caption);
        *fields[i].edit =
            vcl::Place<vcl::TEdit>(this, currency, fields[i].name, left + 44, top, 140, 22);
        (*fields[i].edit)->SetText(fields[i].text);
    }
    auto* precision =
        vcl::Place<vcl::TGroupBox>(this, page, "GroupBoxPrecision", 16, 108, 448, 176, " 精度 ");
    vcl::Place<vcl::TLabel>(this, precision, "LabelLength", 100, 18, 80, 16, "总长度");
    vcl::Place<vcl::TLabel>(this, precision, "LabelDecimals", 220, 18, 80, 16, "小数位数");
    for (int i = 0; i < 4; ++i) {
        const int top = 40 + i * 32;
        vcl::Place<vcl::TLabel>(this, precision, (std::string("Label") + FigureNames[i]).c_str(),
                                16, top + 4, 60, 16, FigureCaptions[i]);
        SpinEditLength[i] = vcl::Place<vcl::TSpinEdit>(
            this, precision, (std::string("SpinEdit") + FigureNames[i] + "Length").c_str(), 100,
            top, 70, 22);
        // The shortest length, 10, exceeds the most decimals, 6, so each combination leaves at
        // least four digits before the decimal point. The defaults of 12 and 2 leave ten.
        SpinEditLength[i]->SetMinValue(10);
        SpinEditLength[i]->SetMaxValue(18);
        SpinEditLength[i]->SetValue(12);
        SpinEditDecimals[i] = vcl::Place<vcl::TSpinEdit>(
            this, precision, (std::string("SpinEdit") + FigureNames[i] + "Decimals").c_str(), 220,
            top, 70, 22);
        SpinEditDecimals[i]->SetMinValue(0);
        SpinEditDecimals[i]->SetMaxValue(6);
        SpinEditDecimals[i]->SetValue(2);
    }
    ShowStep(0);
    DoCreate();
}

NewInventorySet TFormIAC_JZt::Answers() const {
    NewInventorySet set;
    set.setNumber = set_.no;
    set.setName = set_.name;
    set.currencyCode = EditCurrencyCode->Text();
    set.currencyName = EditCurrencyName->Text();
    set.currencySymbol = EditCurrencySymbol->Text();
    set.currencyUnit = EditCurrencyUnit->Text();
    // The pointers follow the order of FigureNames, which pairs each row of spin edits with its
    // own field; another order would swap precisions without any error.
    FigurePrecision* figures[4] = {&set.price, &set.money, &set.quantity, &set.exchangeRate};
    for (int i = 0; i < 4; ++i)
        *figures[i] = {SpinEditLength[i]->Value(), SpinEditDecimals[i]->Value()};
    set.hostName = hostName_;
    return set;
}

ModuleCreationResult TFormIAC_JZt::CreateModule(sqlserver::Session& session,
                                                const ModuleCreationOptions& options) {
    // The folder goes to the creation as a separate argument, while the host name travels inside
    // the answers.
    return CreateInventorySet(session, Answers(), programFolder_, options);
}

const char* TFormIAC_JZt::FailureWords() const {
    return "建立Quillet账套时出现错误,服务器返回的错误信息如下:\r\n";
}

}  // namespace setkeeper
