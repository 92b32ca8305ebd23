/*
 * Stores the settings of a print engine in scheme files and reads them back. SchemeBytes lists the
 * settings as a component image behind one flag byte, and SchemeFromBytes builds a new engine from
 * such bytes. SavePrintScheme and LoadPrintScheme add the file handling and need SchemeTarget to
 * be set first to an engine with an owner, whose name goes into the file name. A load does not
 * touch the target: the result is held here and reached through SchemeCopy. Property names and
 * defaults must agree between the writing and the reading side.
 */
#include "common/print/engine/printscheme.h"

#include <algorithm>
#include <filesystem>

#include "common/print/engine/formprint.h"
#include "common/print/records/printfolder.h"
#include "platform/base/strutils.h"

namespace common {

namespace {

// Owns the engine of the last successful load. The function-local static is created on first use,
// so it does not depend on the initialization order of other files.
std::unique_ptr<TFormPrint>& CopyHolder() {
    static std::unique_ptr<TFormPrint> copy;
    return copy;
}

using Props = std::vector<TStreamProperty>;
using V = TStreamValue;

// These tables are indexed by enum value when writing, and the index found is cast back when
// reading, so their order must be that of the enums: fpCurrency has value 2 and is FPTypeNames[2].
constexpr const char* FootNames[] = {"vtNon", "vtSum", "vtCount", "vtFieldValue", "vtStaticText"};
constexpr const char* FPTypeNames[] = {"fpString", "fpDecimal", "fpCurrency", "fpOrder"};
constexpr const char* AlignNames[] = {"paLeft", "paRight", "paCenter"};
// Paired by position with PTypeValues, not indexed by enum value, because the order differs:
// ptTitle has value 1 but stands at index 7. A new type needs an entry at the same place in both
// tables.
constexpr const char* PTypeNames[] = {"ptNormal",     "ptCompany", "ptPrintMan",
                                      "ptCheckMan",   "ptDate",    "ptDateTime",
                                      "ptPageNumber", "ptTitle",   "FT"};
constexpr TPDataType PTypeValues[] = {ptNormal,   ptCompany,    ptPrintMan, ptCheckMan, ptDate,
                                      ptDateTime, ptPageNumber, ptTitle,    FT};
// Indexed by TOptionMember. The loop over options in SchemeBytes has the same fixed count of 9 and
// must grow with this table.
constexpr const char* OptionNames[] = {"FullPage",       "PrintGridFirstLine", "PrintGridLine",
                                       "ThickFrame",     "ThinFrame",          "TavoMark",
                                       "BlackColorFont", "HideTitle",          "fullwidth"};
constexpr const char* StyleNames[] = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};

// The comparison is case-sensitive. Readers take -1 as an unknown name and leave the setting as it
// is.
template <std::size_t N>
int IndexOf(const char* const (&names)[N], const std::string& name) {
    for (std::size_t i = 0; i < N; ++i)
        if (name == names[i]) return static_cast<int>(i);
    return -1;
}

// Font fields are written even at their default values, so a font that is read back does not
// depend on what a constructor gave it. An empty style set is written too and clears the styles on
// reading.
void PutFont(Props& p, const std::string& prefix, const vcl::TFont& f) {
    p.push_back({prefix + ".Color", V::Integer(f.Color())});
    p.push_back({prefix + ".Height", V::Integer(f.Height())});
    p.push_back({prefix + ".Name", V::String(f.Name())});
    std::vector<std::string> styles;
    for (int s = 0; s < 4; ++s)
        if (f.Style().Contains(static_cast<vcl::TFontStyle>(s))) styles.push_back(StyleNames[s]);
    p.push_back({prefix + ".Style", V::Members(styles)});
}

// True means that the property belongs to this font, even if its field is unknown or its value has
// the wrong type, so callers stop looking at it. The match is anchored at the start and includes
// the dot: CaptionFont.Color is not taken for the prefix Font.
bool TakeFont(const TStreamProperty& p, const std::string& prefix, vcl::TFont& f) {
    if (p.Name.rfind(prefix + ".", 0) != 0) return false;
    const std::string field = p.Name.substr(prefix.size() + 1);
    if (field == "Color" && p.Value.IsInteger()) f.SetColor(p.Value.Int);
    if (field == "Height" && p.Value.IsInteger()) f.SetHeight(p.Value.Int);
    if (field == "Name" && p.Value.IsString()) f.SetName(p.Value.Text);
    if (field == "Style" && p.Value.Kind == V::vaSet) {
        // The stored set replaces the style as a whole; member names not in StyleNames are
        // dropped.
        vcl::TFontStyles styles;
        for (const std::string& m : p.Value.Set)
            if (int s = IndexOf(StyleNames, m); s >= 0)
                styles.Include(static_cast<vcl::TFontStyle>(s));
        f.SetStyle(styles);
    }
    return true;
}

// A value equal to the default is left out, and the reader leaves a missing property alone. The
// default passed here must therefore be the one a newly built object has, or an omitted value
// would come back changed.
void PutInt(Props& p, const char* name, int value, int defaultValue) {
    if (value != defaultValue) p.push_back({name, V::Integer(value)});
}
void PutBool(Props& p, const char* name, bool value, bool defaultValue) {
    if (value != defaultValue) p.push_back({name, V::Boolean(value)});
}
void PutText(Props& p, const char* name, const std::string& value) {
    if (!value.empty()) p.push_back({name, V::String(value)});
}

// A component owned by something other than the engine is written with its owner's name, such as
// Form1.Label1. TakeOther drops the part before the dot and looks up the rest on the form given to
// it.
std::string ComponentReference(const vcl::TComponent* c, const TFormPrint& engine) {
    if (!c) return {};
    if (c->Owner() && c->Owner() != &engine && !c->Owner()->Name().empty())
        return c->Owner()->Name() + "." + c->Name();
    return c->Name();
}

// GridColumn is not stored. The item's position in the collection stands for it, and
// SchemeFromBytes numbers the columns again from that.
Props ColumnProps(const TColumnItem& c) {
    Props p;
    if (c.Alignment != paLeft) p.push_back({"Alignment", V::Ident(AlignNames[c.Alignment])});
    PutFont(p, "Font", c.Font);
    PutInt(p, "Width", c.Width, 0);
    PutBool(p, "WordWrap", c.WordWrap, false);
    PutText(p, "Caption", c.Caption);
    PutFont(p, "CaptionFont", c.CaptionFont);
    PutBool(p, "Print", c.Print, true);
    if (c.FootValueType != vtNon)
        p.push_back({"FootValueType", V::Ident(FootNames[c.FootValueType])});
    PutText(p, "FootText", c.FootText);
    if (c.DataType != fpString) p.push_back({"DataType", V::Ident(FPTypeNames[c.DataType])});
    PutInt(p, "DataDec", c.DataDec, 0);
    return p;
}

Props OtherProps(const TOtherItem& o, const TFormPrint& engine) {
    Props p;
    if (o.Component())
        p.push_back({"Component", V::Ident(ComponentReference(o.Component(), engine))});
    PutText(p, "Text", o.Text);
    PutInt(p, "Left", o.Left, 0);
    PutInt(p, "Top", o.Top, 0);
    PutFont(p, "Font", o.Font);
    // The value is searched for, since its place in PTypeValues is not its enum value; ptNormal is
    // the default and is left out.
    if (o.DataType != ptNormal)
        for (std::size_t i = 0; i < std::size(PTypeValues); ++i)
            if (PTypeValues[i] == o.DataType) p.push_back({"DataType", V::Ident(PTypeNames[i])});
    PutBool(p, "Print", o.Print, true);
    return p;
}

// Unknown properties are passed over, and most values of the wrong kind leave the field at its
// default. WordWrap and Print differ: anything but a stored true reads as false.
void TakeColumn(const Props& props, TColumnItem& c) {
    for (const TStreamProperty& p : props) {
        if (TakeFont(p, "Font", c.Font) || TakeFont(p, "CaptionFont", c.CaptionFont)) continue;
        const V& v = p.Value;
        if (p.Name == "Alignment" && v.Kind == V::vaIdent && IndexOf(AlignNames, v.Text) >= 0)
            c.Alignment = static_cast<TPAlignment>(IndexOf(AlignNames, v.Text));
        else if (p.Name == "Width" && v.IsInteger())
            c.Width = v.Int;
        else if (p.Name == "WordWrap")
            c.WordWrap = v.Kind == V::vaTrue;
        else if (p.Name == "Caption" && v.IsString())
            c.Caption = v.Text;
        else if (p.Name == "Print")
            c.Print = v.Kind == V::vaTrue;
        else if (p.Name == "FootValueType" && IndexOf(FootNames, v.Text) >= 0)
            c.FootValueType = static_cast<TFootValueType>(IndexOf(FootNames, v.Text));
        else if (p.Name == "FootText" && v.IsString())
            c.FootText = v.Text;
        else if (p.Name == "DataType" && IndexOf(FPTypeNames, v.Text) >= 0)
            c.DataType = static_cast<TFPDataType>(IndexOf(FPTypeNames, v.Text));
        else if (p.Name == "DataDec" && v.IsInteger())
            c.DataDec = v.Int;
    }
}

void TakeOther(const Props& props, TOtherItem& o, vcl::TComponent* form) {
    for (const TStreamProperty& p : props) {
        if (TakeFont(p, "Font", o.Font)) continue;
        const V& v = p.Value;
        // Without a form the reference is skipped and the item stays unbound, while its stored
        // text, position and font are still read.
        if (p.Name == "Component" && v.Kind == V::vaIdent && form) {
            std::string name = v.Text;
            if (std::size_t dot = name.find('.'); dot != std::string::npos)
                name = name.substr(dot + 1);
            // A null result is accepted by SetComponent, so an item whose control is not found
            // still prints its stored text.
            o.SetComponent(form->FindComponent(name));
        } else if (p.Name == "Text" && v.IsString()) {
            o.Text = v.Text;
        } else if (p.Name == "Left" && v.IsInteger()) {
            o.Left = v.Int;
        } else if (p.Name == "Top" && v.IsInteger()) {
            o.Top = v.Int;
        } else if (p.Name == "DataType" && IndexOf(PTypeNames, v.Text) >= 0) {
            o.DataType = PTypeValues[IndexOf(PTypeNames, v.Text)];
        } else if (p.Name == "Print") {
            o.Print = v.Kind == V::vaTrue;
        }
    }
}

}  // namespace

// Returns a reference so that callers set the target by assignment. The pointer does not own the
// engine and is null until someone sets it.
TFormPrint*& SchemeTarget() {
    static TFormPrint* target = nullptr;
    return target;
}

// Null until a load has succeeded. The pointer becomes invalid with the next successful load,
// which destroys the engine it points to.
TFormPrint* SchemeCopy() {
    return CopyHolder().get();
}

// Form1 with scheme A gives Form1.A.cas. No separator is added after the folder, so PrintFolder
// has to end with one.
std::string PrintSchemeFileName(const std::string& scheme, const std::string& formName) {
    return PrintFolder() + formName + "." + scheme + ".cas";
}

std::vector<std::string> ListPrintSchemes(const std::string& formName) {
    std::vector<std::string> names;
    const std::string folder = PrintFolder();
    std::error_code error;
    if (folder.empty()) return names;
    // With the error code, a folder that cannot be opened gives no entries instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string file = entry.path().filename().string();
        // The 5 counts the dot after the form name and the four characters of .cas, so for Form1 a
        // file name needs at least 10 characters and Form1.cas is passed over. Checking the length
        // first also keeps the substr calls below within the name.
        if (file.size() < formName.size() + 5 ||
            !base::SameText(file.substr(0, formName.size() + 1), formName + ".") ||
            !base::SameText(file.substr(file.size() - 4), ".cas"))
            continue;
        // The scheme name is what stands between the first and the second dot: Form1.A.cas gives
        // A.cas and then A.
        std::string name = file.substr(file.find('.') + 1);
        if (std::size_t dot = name.find('.'); dot != std::string::npos) name = name.substr(0, dot);
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Besides the collections, which are left out when empty, settings are written only where they
// differ from their defaults; the fonts, Option and AutoPosition are written in any case.
Bytes SchemeBytes(TFormPrint& e, bool flag) {
    TComponentImage image;
    image.ClassName = "TFormPrint";
    image.Name = e.Name();
    Props& p = image.Properties;
    if (e.OtherItems().Count() > 0) {
        std::vector<Props> items;
        for (int i = 0; i < e.OtherItems().Count(); ++i)
            items.push_back(OtherProps(e.OtherItems().Items(i), e));
        p.push_back({"OtherItems", V::Collection(items)});
    }
    if (e.ColumnItems().Count() > 0) {
        std::vector<Props> items;
        for (int i = 0; i < e.ColumnItems().Count(); ++i)
            items.push_back(ColumnProps(e.ColumnItems().Items(i)));
        p.push_back({"ColumnItems", V::Collection(items)});
    }
    PutInt(p, "GridLeft", e.GridLeft, 0);
    PutInt(p, "GridTop", e.GridTop, 0);
    PutInt(p, "HelpContext", e.HelpContext, 0);
    if (e.Orientation() != vcl::poPortrait) p.push_back({"Orientation", V::Ident("poLandscape")});
    PutInt(p, "Pen.Width", e.Pen().Width(), 1);
    PutInt(p, "Page.LeftMargin", e.Page().LeftMargin, 317);
    PutInt(p, "Page.TopMargin", e.Page().TopMargin, 254);
    PutInt(p, "Page.RightMargin", e.Page().RightMargin, 317);
    PutInt(p, "Page.BottomMargin", e.Page().BottomMargin, 254);
    PutFont(p, "Font", e.Font());
    PutInt(p, "WordOffsetX", e.WordOffsetX, 3);
    PutInt(p, "WordOffsetY", e.WordOffsetY, 3);
    std::vector<std::string> options;
    for (int m = 0; m < 9; ++m)
        if (e.Option.Contains(static_cast<TOptionMember>(m))) options.push_back(OptionNames[m]);
    // Written even when empty, because the reader clears Option only when it meets this property;
    // without it the options of a new engine would stay.
    p.push_back({"Option", V::Members(options)});
    PutInt(p, "OffsetLeft", e.OffsetLeft, 0);
    PutInt(p, "OffsetTop", e.OffsetTop, 0);
    PutInt(p, "PrinterSettings.Copies", e.PrinterSettings.Copies, 1);
    PutBool(p, "PrinterSettings.Duplex", e.PrinterSettings.Duplex, false);
    PutInt(p, "PrinterSettings.FirstPage", e.PrinterSettings.FirstPage, 0);
    PutInt(p, "PrinterSettings.LastPage", e.PrinterSettings.LastPage, 0);
    PutInt(p, "PrintRowCount", e.PrintRowCount, 0);
    PutBool(p, "PrintIfEmpty", e.PrintIfEmpty, false);
    PutText(p, "ReportTitle", e.ReportTitle);
    PutBool(p, "SnapToGrid", e.SnapToGrid, false);
    PutBool(p, "ShowProgress", e.ShowProgress, false);
    // A constant, not the engine's value. SchemeFromBytes does not read this property and takes
    // AutoPosition from the flag byte instead.
    p.push_back({"AutoPosition", V::Boolean(false)});
    PutInt(p, "Zoom", e.Zoom, 0);
    PutInt(p, "FixedCols", e.FixedCols, 0);
    PutText(p, "UserMarkPic", e.UserMarkPic);
    PutText(p, "UserMarkDesc", e.UserMarkDesc);
    PutBool(p, "HideTDMark", e.HideTDMark, true);
    PutBool(p, "ShowZero", e.ShowZero, false);
    PutInt(p, "Label2Edit", e.Label2Edit, 3);
    PutInt(p, "SumRowCountTop", e.SumRowCountTop, 0);
    PutInt(p, "SumRowCountBottom", e.SumRowCountBottom, 0);
    PutBool(p, "PrintSum", e.PrintSum, false);
    PutInt(p, "ExclusionRecord", e.ExclusionRecord, 0);
    PutBool(p, "PrintTotalPage", e.PrintTotalPage, true);
    PutInt(p, "StartPage", e.StartPage, 1);

    // The flag takes byte 0 and the component image starts at byte 1, the offset that
    // SchemeFromBytes passes to ReadComponentImage.
    Bytes bytes{static_cast<std::uint8_t>(flag ? 1 : 0)};
    const Bytes stream = WriteComponentImage(image);
    bytes.insert(bytes.end(), stream.begin(), stream.end());
    return bytes;
}

// Throws EReadError for empty bytes and for an image of another class. The engine is built without
// an owner, so the returned pointer alone owns it.
std::unique_ptr<TFormPrint> SchemeFromBytes(const Bytes& bytes, vcl::TComponent* form) {
    if (bytes.empty()) throw EReadError("Empty scheme file");
    const TComponentImage image = ReadComponentImage(bytes, 1);
    if (image.ClassName != "TFormPrint") throw EReadError("Not a print scheme: " + image.ClassName);
    auto e = std::make_unique<TFormPrint>(nullptr);
    // Switched off before any item is read: with it on, binding a control would put the control's
    // current text in place of the stored one.
    e->AutoPosition = false;
    if (vcl::IsValidIdent(image.Name)) e->SetName(image.Name);
    // These helpers keep the engine's default when the stored value is of another kind.
    auto integer = [](const V& v, int& target) {
        if (v.IsInteger()) target = v.Int;
    };
    auto boolean = [](const V& v, bool& target) {
        if (v.Kind == V::vaTrue || v.Kind == V::vaFalse) target = v.Kind == V::vaTrue;
    };
    for (const TStreamProperty& p : image.Properties) {
        const V& v = p.Value;
        if (TakeFont(p, "Font", e->Font())) continue;
        if (p.Name == "OtherItems" && v.Kind == V::vaCollection) {
            for (const Props& item : v.Items) TakeOther(item, e->OtherItems().Add(), form);
        } else if (p.Name == "ColumnItems" && v.Kind == V::vaCollection) {
            for (const Props& item : v.Items) {
                TColumnItem& c = e->ColumnItems().Add();
                TakeColumn(item, c);
                // The item just added gets its own position, so the third stored column reads grid
                // column 2. Stored columns thus have to be in grid order.
                c.GridColumn = e->ColumnItems().Count() - 1;
            }
        } else if (p.Name == "Orientation" && v.Kind == V::vaIdent) {
            e->SetOrientation(v.Text == "poLandscape" ? vcl::poLandscape : vcl::poPortrait);
        } else if (p.Name == "Pen.Width" && v.IsInteger()) {
            e->Pen().SetWidth(v.Int);
        } else if (p.Name == "Option" && v.Kind == V::vaSet) {
            // Cleared first, so that the result holds just the stored members and none of a new
            // engine's.
            e->Option = TOption();
            for (const std::string& m : v.Set)
                if (int i = IndexOf(OptionNames, m); i >= 0)
                    e->Option.Include(static_cast<TOptionMember>(i));
        } else if (p.Name == "ReportTitle" && v.IsString()) {
            e->ReportTitle = v.Text;
        } else if (p.Name == "UserMarkPic" && v.IsString()) {
            e->UserMarkPic = v.Text;
        } else if (p.Name == "UserMarkDesc" && v.IsString()) {
            e->UserMarkDesc = v.Text;
        } else {
            // Plain numbers and booleans are matched by name against these two tables. A new
            // setting needs an entry here and a Put line in SchemeBytes; a name found in neither
            // table is ignored.
            const std::pair<const char*, int*> ints[] = {
                {"GridLeft", &e->GridLeft},
                {"GridTop", &e->GridTop},
                {"HelpContext", &e->HelpContext},
                {"Page.LeftMargin", &e->Page().LeftMargin},
                {"Page.TopMargin", &e->Page().TopMargin},
                {"Page.RightMargin", &e->Page().RightMargin},
                {"Page.BottomMargin", &e->Page().BottomMargin},
                {"WordOffsetX", &e->WordOffsetX},
                {"WordOffsetY", &e->WordOffsetY},
                {"OffsetLeft", &e->OffsetLeft},
                {"OffsetTop", &e->OffsetTop},
                {"PrinterSettings.Copies", &e->PrinterSettings.Copies},
                {"PrinterSettings.FirstPage", &e->PrinterSettings.FirstPage},
                {"PrinterSettings.LastPage", &e->PrinterSettings.LastPage},
                {"PrintRowCount", &e->PrintRowCount},
                {"Zoom", &e->Zoom},
                {"FixedCols", &e->FixedCols},
                {"Label2Edit", &e->Label2Edit},
                {"SumRowCountTop", &e->SumRowCountTop},
                {"SumRowCountBottom", &e->SumRowCountBottom},
                {"ExclusionRecord", &e->ExclusionRecord},
                {"StartPage", &e->StartPage}};
            const std::pair<const char*, bool*> bools[] = {
                {"PrinterSettings.Duplex", &e->PrinterSettings.Duplex},
                {"PrintIfEmpty", &e->PrintIfEmpty},
                {"SnapToGrid", &e->SnapToGrid},
                {"ShowProgress", &e->ShowProgress},
                {"HideTDMark", &e->HideTDMark},
                {"ShowZero", &e->ShowZero},
                {"PrintSum", &e->PrintSum},
                {"PrintTotalPage", &e->PrintTotalPage}};
            for (const auto& [name, target] : ints)
                if (p.Name == name) integer(v, *target);
            for (const auto& [name, target] : bools)
                if (p.Name == name) boolean(v, *target);
        }
    }
    // Set last, after the items are bound, so that their stored texts survive.
    e->AutoPosition = bytes[0] == 1;
    return e;
}

// The settings come from the engine passed in, while the file name comes from the target's owner,
// so an engine other than the target can be saved under the target's form. Without a target or
// owner nothing is written.
void SavePrintScheme(const std::string& scheme, TFormPrint& engine) {
    TFormPrint* target = SchemeTarget();
    if (!target || !target->Owner()) return;
    const bool autoPosition = engine.AutoPosition;
    // Computed before AutoPosition is switched off below. Only the default scheme can carry it; a
    // scheme of another name is stored with flag 0 and loads with AutoPosition off.
    const bool flag = scheme == TFormPrint::DefaultScheme && autoPosition;
    engine.AutoPosition = false;
    try {
        const std::string file = PrintSchemeFileName(scheme, target->Owner()->Name());
        // A missing file is no error for remove, so a first save passes here as well.
        std::filesystem::remove(file);
        WriteFileBytes(file, SchemeBytes(engine, flag));
    } catch (const std::exception&) {
        // A scheme that cannot be written is left as far as it got.
    }
    // Reached after a failed write too, since the handler above falls through, so the caller's
    // engine gets its setting back.
    engine.AutoPosition = autoPosition;
}

bool LoadPrintScheme(const std::string& scheme) {
    TFormPrint* target = SchemeTarget();
    if (!target || !target->Owner()) return false;
    const std::string file = PrintSchemeFileName(scheme, target->Owner()->Name());
    if (!std::filesystem::exists(file)) return false;
    try {
        // The holder is assigned only once SchemeFromBytes has returned, so a file that fails to
        // read leaves the previous copy in place. The target's owner serves as the form on which
        // the items' controls are looked up.
        CopyHolder() = SchemeFromBytes(ReadFileBytes(file), target->Owner());
    } catch (const base::Exception&) {
        return false;
    }
    return true;
}

}  // namespace common
