/*
 * Counts the company's cards per department or per category and shows the result as a tree in a
 * modal dialog. The check boxes choose the grouping and the audit state, and nothing is queried
 * until 确定 is pressed. Count then reads a total for the root and one row per code, and passes the
 * rows through ClientDataSetdata and source_ to the tree, which follows the session's code rule
 * for the chosen grouping. A database error ends the count without a message.
 */
#include "assetdesk/register/formkpfb.h"

#include "assetdesk/session/sessioncards.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/session.h"
#include "common/controls/dbtree.h"
#include "common/session/datamodulepubvexo.h"
#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

TFormKPFB::TFormKPFB(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormKPFB");
    SetCaption("部门类别卡片数量分布");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(360);
    SetClientHeight(380);
    common::BindToProvider(ClientDataSetdata, &TDataModuleConnect::Instance().Connection(),
                           "ProviderTempBrel");
    source_.SetDataSet(&ClientDataSetdata);
    auto box = [this](const char* name, const char* caption, int left, int top, bool checked) {
        auto* c = new vcl::TCheckBox(this);
        c->SetName(name);
        c->SetParent(this);
        c->SetCaption(caption);
        c->SetBounds(left, top, 170, 18);
        c->SetChecked(checked);
        return c;
    };
    CheckBoxBM = box("CheckBoxBM", "部门的卡片数量分布", 8, 8, true);
    CheckBoxLB = box("CheckBoxLB", "类别的卡片数量分布", 180, 8, false);
    CheckBoxY = box("CheckBoxY", "已审核卡片", 8, 32, true);
    CheckBoxN = box("CheckBoxN", "未审核卡片", 180, 32, true);
    // The two kinds of distribution exclude each other.
    auto exclusive = [this](vcl::TCheckBox* self, vcl::TCheckBox* other) {
        // The flag stops recursion, as setting the other box can fire its handler, which would set
        // this one in turn. Unticking a box ticks the other, so one grouping stays chosen.
        self->OnClick = [this, self, other](vcl::TObject*) {
            if (switching_) return;
            switching_ = true;
            other->SetChecked(!self->Checked());
            switching_ = false;
        };
    };
    exclusive(CheckBoxBM, CheckBoxLB);
    exclusive(CheckBoxLB, CheckBoxBM);

    DBTreeFB = new common::TDBTree(this);
    DBTreeFB->SetName("DBTreeFB");
    DBTreeFB->SetParent(this);
    DBTreeFB->SetBounds(8, 58, 344, 280);
    Button1 = new vcl::TButton(this);
    Button1->SetName("Button1");
    Button1->SetParent(this);
    Button1->SetCaption("确定");
    Button1->SetBounds(190, 348, 75, 25);
    Button1->OnClick = [this](vcl::TObject*) {
        Button1->SetEnabled(false);
        // The destructor enables the button again on every way out of Count, an exception
        // included.
        struct TEnable {
            vcl::TButton* button;
            ~TEnable() { button->SetEnabled(true); }
        } enable{Button1};
        Count();
    };
    Button2 = new vcl::TButton(this);
    Button2->SetName("Button2");
    Button2->SetParent(this);
    Button2->SetCaption("返回");
    Button2->SetBounds(276, 348, 75, 25);
    Button2->OnClick = [this](vcl::TObject*) { Close(); };
}

TFormKPFB::~TFormKPFB() {
    // Members such as source_ are destroyed before the base class frees the controls it owns, so
    // the tree must let go of source_ here.
    DBTreeFB->SetDataSource(nullptr);
}

// A condition arises only when exactly one box is ticked; with both or neither ticked, cards of
// either state are counted.
std::string TFormKPFB::AuditFilter() const {
    if (CheckBoxY->Checked() && !CheckBoxN->Checked()) return " and ysh='1'";
    if (CheckBoxN->Checked() && !CheckBoxY->Checked()) return " and ysh='0'";
    return {};
}

void TFormKPFB::Count() {
    const std::string company = "gsdm=" + bde::QuotedStr(Session().GszCompanyCode);
    const std::string filter = AuditFilter();
    const bool departments = CheckBoxBM->Checked();
    try {
        TSessionCards cards;
        TQueryRows total =
            cards.Database().Select("select count(gddm) from FA_KP where " + company + filter);
        const std::string count = total.Empty() ? "0" : total.rows[0][0].AsString();
        const char* code = departments ? "bmdm" : "lbdm";
        const char* name = departments ? "bmmc" : "lbmc";
        // Each group yields its code and a finished label: a department 财务 with 12 cards reads 财务
        // 数量:12, followed by the blanks of char(30). Grouping by name too means a code stored
        // under two names gives two rows.
        const std::string sql = std::string("select ") + code + " as dm, rtrim(ltrim(" + name +
                                "))+'    数量:'+convert(char(30), count(*)) as mc from FA_KP "
                                "where " +
                                company + filter + " group by " + code + ", " + name +
                                " order by dm";
        // Fetched before the tree is touched, so a failed query leaves the old picture in place.
        data::Variant rows = ClientDataSetdata.DataRequest(data::Variant(sql));
        // The tree stays detached while rows, field names and code rule change, and is attached
        // again once they all match.
        DBTreeFB->SetDataSource(nullptr);
        ClientDataSetdata.Close();
        ClientDataSetdata.SetData(rows);
        DBTreeFB->SetRootName("卡片数量:" + std::string(base::Trim(count)));
        // The tree's data field holds the code, its code-name field the text shown.
        DBTreeFB->SetDataField("dm");
        DBTreeFB->SetFieldCodeName("mc");
        DBTreeFB->SetFieldCodeRule(departments ? Session().GszDeptCodeRule
                                               : Session().FszCategoryCodeRule);
        DBTreeFB->SetDataSource(&source_);
        DBTreeFB->FullExpand();
    } catch (const base::EDatabaseError&) {
        // The tree keeps what it showed.
    }
}

void ShowCardDistribution() {
    TFormKPFB form(nullptr);
    form.ShowModal();
}

}  // namespace assetdesk
