/*
 * Writes the texts of a form and its components to an ini file, in a section named after the form.
 * Setting the save property rebuilds that section, and setting the delete property erases it.
 * WriteSection goes through the chosen options one at a time, picks the form's components by class
 * name and lets SectionWriter put each entry together. Classes added with RegisterLangTemplate are
 * written in the pass of their own option, after the built-in entries.
 */
#include "common/controls/alang.h"

#include <functional>
#include <map>
#include <utility>

#include "common/controls/dbtree.h"
#include "common/controls/finder.h"
#include "common/controls/gradpan.h"
#include "common/controls/programfolder.h"
#include "common/controls/thbevel.h"
#include "common/controls/thcustomgrid.h"
#include "common/controls/thfilter.h"
#include "platform/base/formatting.h"
#include "platform/base/gbk.h"
#include "platform/base/inifile.h"
#include "platform/base/paths.h"
#include "platform/base/strutils.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/tabs.h"

namespace common {

namespace {

// The double-byte characters of a text.
std::string DoubleByteOnly(const std::string& text) {
    std::string kept;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = base::Utf8SequenceLength(static_cast<unsigned char>(text[i]));
        if (length > 1) kept += text.substr(i, length);
        i += length;
    }
    return kept;
}

// Writes the entries of one form's section.
class SectionWriter {
public:
    SectionWriter(base::TIniFile& file, std::string section, bool placement, bool capOnly)
        : file_(file), section_(std::move(section)), placement_(placement), capOnly_(capOnly) {}

    void Write(const std::string& key, const std::string& value) {
        file_.WriteString(section_, key, value);
    }
    // "|hint||", or "|||" when there is no hint but positions follow.
    std::string HintPart(const std::string& hint, bool positions) const {
        if (!hint.empty()) return "|" + hint + "||";
        return positions ? "|||" : "";
    }
    std::string Positions(const vcl::TControl& c) const {
        if (!placement_) return "";
        // The same four numbers are written three times over: a control at 8, 40 sized 230 by 18
        // gives "|8|40|230|18" three times in a row.
        std::string one = base::Format("|%d|%d|%d|%d", c.Left(), c.Top(), c.Width(), c.Height());
        return one + one + one;
    }
    // Text, hint and positions; only for a text of two characters or more.
    void Standard(const vcl::TControl& c) {
        if (base::GbkLength(c.Caption()) < 2) return;
        // With placement the coordinates start behind the sixth bar, hint or no hint:
        // "公司|||提示|||8|40..." and "公司||||||8|40..." both have six bars before the 8. This holds as
        // long as the texts contain no bar of their own.
        Write(c.Name(), c.Caption() + "||" + HintPart(c.Hint(), placement_) + Positions(c));
    }
    // The caption alone with CapOnly, else the caption and the rest.
    void Caption(const std::string& name, const std::string& caption, const std::string& rest) {
        if (capOnly_) {
            // The length is tested after the ASCII part is gone, so "OK" is left out and "确定(&O)"
            // is written as "确定", without bars, hint or positions. Without CapOnly a caption of
            // any length is written.
            std::string kept = DoubleByteOnly(caption);
            if (base::GbkLength(kept) >= 2) Write(name, kept);
            return;
        }
        Write(name, caption + "||" + rest);
    }
    bool Placement() const { return placement_; }

private:
    base::TIniFile& file_;
    std::string section_;
    bool placement_, capOnly_;
};

struct RegisteredTemplate {
    TALangOption Option;
    TLangTemplate Write;
};

// The map is created on first use, so a registration made while other static objects are being
// initialised already finds it.
std::map<std::string, RegisteredTemplate>& Registered() {
    static std::map<std::string, RegisteredTemplate> classes;
    return classes;
}

}  // namespace

void RegisterLangTemplate(const std::string& className, TALangOption option,
                          TLangTemplate writeEntries) {
    // Registering a class name again replaces its earlier option and template.
    Registered()[className] = {option, std::move(writeEntries)};
}

TALANG::TALANG(vcl::TComponent* owner) : vcl::TComponent(owner) {
    SetSave(true);
}

vcl::TCustomForm* TALANG::Form() const {
    // Gives null when the owner is not a form; WriteSection and SetDelete then leave the file
    // alone.
    return dynamic_cast<vcl::TCustomForm*>(Owner());
}

std::string TALANG::FilePath() const {
    return base::paths::MapWindowsPath(iniFileName_, ProgramFolder());
}

// Both setters ask this first: with a blank file name the message appears and neither the file nor
// the flags change.
bool TALANG::CheckFileName() const {
    if (!base::Trim(iniFileName_).empty()) return true;
    vcl::ShowMessage("Input IniFileName!");
    return false;
}

// Assigning the property is what triggers the writing; the assigned value itself is not looked at.
// The two flags exclude each other, so saving clears delete_.
void TALANG::SetSave(bool) {
    if (!CheckFileName()) return;
    WriteSection();
    save_ = true;
    delete_ = false;
}

void TALANG::SetDelete(bool) {
    if (!CheckFileName()) return;
    // Only the section named after this form is removed; those of other forms in the same file
    // stay.
    if (vcl::TCustomForm* form = Form()) base::TIniFile(FilePath()).EraseSection(form->Name());
    save_ = false;
    delete_ = true;
}

void TALANG::WriteSection() {
    vcl::TCustomForm* form = Form();
    if (!form) return;
    base::TIniFile file(FilePath());
    // The section is rebuilt from nothing, so entries of components since removed or renamed, or
    // of options since switched off, do not linger.
    file.EraseSection(form->Name());
    SectionWriter out(file, form->Name(), placement_, capOnly_);
    // Visits the components the form owns and hands over their exact class name. The casts in the
    // branches below rest on that name test, so a class must be compared before its component is
    // cast, and a descendant with another class name is not matched.
    auto each = [&](const std::function<void(vcl::TComponent&, const std::string&)>& write) {
        for (int i = 0; i < form->ComponentCount(); ++i) {
            vcl::TComponent& c = *form->Components(i);
            write(c, c.ClassName());
        }
    };
    // The options are taken in the order of their enumeration, whatever order they were set in.
    for (int o = 0; o < ALangOptionCount; ++o) {
        auto option = static_cast<TALangOption>(o);
        if (!options_.Contains(option)) continue;
        switch (option) {
            case aoFormCaption:
                out.Write("Caption", form->Caption() + "||");
                break;
            case aoMenuItem:
                each([&](vcl::TComponent& c, const std::string& cls) {
                    if (cls != "TMenuItem") return;
                    auto& item = static_cast<vcl::TMenuItem&>(c);
                    // A caption of "-" is a separator line in a menu and has no text to write.
                    if (item.Caption() != "-") out.Caption(item.Name(), item.Caption(), "");
                });
                break;
            case aoLabel:
            case aoCheckBox:
            case aoRadioButton:
            case aoGroupBox:
            case aoRadioGroup:
            case aoTHBevel: {
                static const char* const classes[] = {"TLabel",    "TCheckBox",   "TRadioButton",
                                                      "TGroupBox", "TRadioGroup", "TTHBevel"};
                // The six classes share one entry layout and differ only in their class name. The
                // position in the array must agree with this chain.
                const char* wanted = option == aoLabel         ? classes[0]
                                     : option == aoCheckBox    ? classes[1]
                                     : option == aoRadioButton ? classes[2]
                                     : option == aoGroupBox    ? classes[3]
                                     : option == aoRadioGroup  ? classes[4]
                                                               : classes[5];
                each([&](vcl::TComponent& c, const std::string& cls) {
                    if (cls == wanted) out.Standard(static_cast<vcl::TControl&>(c));
                });
                break;
            }
            case aoBitBtn:
                each([&](vcl::TComponent& c, const std::string& cls) {
                    if (cls != "TBitBtn" && cls != "TButton") return;
                    auto& b = static_cast<vcl::TControl&>(c);
                    // Hint and positions go in as the rest of the entry, which Caption drops when
                    // CapOnly is set.
                    out.Caption(b.Name(), b.Caption(),
                                out.HintPart(b.Hint(), out.Placement()) + out.Positions(b));
                });
                break;
            case aoSpeedItem:
                each([&](vcl::TComponent& c, const std::string& cls) {
                    if (cls != "TSpeedItem") return;
                    auto& item = static_cast<vcl::TSpeedItem&>(c);
                    // Passing false leaves out the empty hint bars, because no positions follow
                    // for a speed item.
                    out.Caption(item.Name(), item.Caption(), out.HintPart(item.Hint(), false));
                });
                break;
            case aoPanel:
                each([&](vcl::TComponent& c, const std::string& cls) {
                    if (cls != "TPanel" && cls != "TGradPan") return;
                    auto& p = static_cast<vcl::TControl&>(c);
                    out.Caption(p.Name(), p.Caption(), out.HintPart(p.Hint(), false));
                });
                break;
            case aoTabSet:
            case aoPageControl:
                each([&](vcl::TComponent& c, const std::string& cls) {
                    if (option == aoTabSet && cls == "TTabSet") {
                        // Tab keys count from 1: a control PageControl1 with three pages gives
                        // PageControl1_1 to PageControl1_3. They follow the order of the tabs, so
                        // moving a tab changes its key.
                        auto& tabs = static_cast<vcl::TTabSet&>(c).Tabs();
                        for (int i = 0; i < tabs.Count(); ++i)
                            out.Write(c.Name() + "_" + std::to_string(i + 1), tabs[i] + "||");
                    } else if (option == aoPageControl && cls == "TPageControl") {
                        auto& pages = static_cast<vcl::TPageControl&>(c);
                        for (int i = 0; i < pages.PageCount(); ++i)
                            out.Write(c.Name() + "_" + std::to_string(i + 1),
                                      pages.Pages(i)->Caption() + "||");
                    }
                });
                break;
            case aoComboBox:
            case aoListView:
                each([&](vcl::TComponent& c, const std::string& cls) {
                    bool combo = option == aoComboBox && cls == "TComboBox";
                    bool list = option == aoListView && cls == "TListView";
                    if (!combo && !list) return;
                    auto& control = static_cast<vcl::TControl&>(c);
                    // The entry under the control's own name starts with "||" because there is no
                    // caption to put before it. It is written only when it has a hint or positions
                    // to carry; the items or columns follow under numbered keys either way.
                    if (!control.Hint().empty() || out.Placement())
                        out.Write(c.Name(), "||" + out.HintPart(control.Hint(), out.Placement()) +
                                                out.Positions(control));
                    if (combo) {
                        auto& items = static_cast<vcl::TComboBox&>(c).Items();
                        for (int i = 0; i < items.Count(); ++i)
                            out.Write(c.Name() + "_" + std::to_string(i + 1), items[i] + "||");
                    } else {
                        auto& columns = static_cast<vcl::TListView&>(c).Columns();
                        for (int i = 0; i < columns.Count(); ++i)
                            out.Write(c.Name() + "_" + std::to_string(i + 1),
                                      columns[i]->Caption() + "||");
                    }
                });
                break;
            case aoFinder:
                each([&](vcl::TComponent& c, const std::string& cls) {
                    if (cls != "TFinder") return;
                    const std::string& caption = static_cast<TFinder&>(c).Caption();
                    if (base::GbkLength(caption) >= 2) out.Write(c.Name(), caption + "||");
                });
                break;
            case aoDBTree:
                each([&](vcl::TComponent& c, const std::string& cls) {
                    if (cls == "TDBTree")
                        out.Write(c.Name(), static_cast<TDBTree&>(c).RootName() + "||");
                });
                break;
            case aoTHStringGrid:
            case aoTHDBGrid:
                each([&](vcl::TComponent& c, const std::string& cls) {
                    // One branch serves both grids, since the columns come from their common base
                    // TTHCustomGrid.
                    if (cls != (option == aoTHStringGrid ? "TTHStringGrid" : "TTHDBGrid")) return;
                    const TGridCols& cols = static_cast<TTHCustomGrid&>(c).GridCols();
                    for (int i = 0; i < cols.Count(); ++i)
                        if (!base::Trim(cols.Items(i)->ColName()).empty())
                            out.Write(c.Name() + "_" + cols.Items(i)->ColName(),
                                      cols.Items(i)->Caption() + "||");
                });
                break;
            case aoTHFilter:
                each([&](vcl::TComponent& c, const std::string& cls) {
                    if (cls != "TTHFilter") return;
                    auto& filter = static_cast<TTHFilter&>(c);
                    for (int i = 0; i < filter.GridCols().Count(); ++i) {
                        const TGridCol& col = *filter.GridCols().Items(i);
                        out.Write(c.Name() + "_" + col.ColName(), col.Caption() + "||");
                    }
                    for (int i = 0; i < filter.GridItems().Count(); ++i) {
                        const TGridCol& col = *filter.GridItems().Items(i);
                        // The asterisk keeps the two lists apart: a column gsdm present in both
                        // gives THFilterGS_gsdm and THFilterGS_*gsdm, where a shared key would let
                        // the second overwrite the first.
                        out.Write(c.Name() + "_*" + col.ColName(), col.Caption() + "||");
                    }
                });
                break;
            case aoSprint:
            case aoRxLabel:
            case aoStatusBar:
                // These options have no built-in entries; only a registered template can write
                // something for them below.
                break;
        }
        // Runs for each chosen option, also those with an empty branch above. The option test
        // means a registered class is written in one pass only, not once for every option.
        each([&](vcl::TComponent& c, const std::string& cls) {
            auto it = Registered().find(cls);
            if (it == Registered().end() || it->second.Option != option) return;
            // The template supplies finished keys and values, which go to the same section as they
            // are, without the CapOnly or length rules.
            it->second.Write(c, [&](const std::string& key, const std::string& value) {
                out.Write(key, value);
            });
        });
    }
}

}  // namespace common
