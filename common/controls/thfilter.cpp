/*
 * Runs the filter dialog of a grid and applies its outcome: the conditions become either a text
 * for OnFilter or a test of single records, and the chosen columns are laid out on the grid.
 * Execute leads the way: PrepareItems and PrepareLists fill the dialog, and after OK the filter is
 * delivered before the columns change. Normalize prepares the bounds for both ConditionText and
 * AcceptsRow. The conditions of the last OK stay in conditionRows_ for the next run. dialog_ is
 * set only while Execute runs, so the methods that read it must be called from there.
 */
#include "common/controls/thfilter.h"

#include <algorithm>
#include <memory>
#include <set>

#include "common/controls/formpfilter.h"
#include "common/controls/gridheadercontrol.h"
#include "common/controls/gridlayout.h"
#include "common/controls/langmessage.h"
#include "common/controls/thcustomgrid.h"
#include "common/controls/thdbgrid.h"
#include "platform/base/conversions.h"
#include "platform/base/formatting.h"
#include "platform/base/gbk.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"

namespace common {

namespace {

// Turns 2024-03-05 into 20240305.
std::string WithoutDashes(std::string text) {
    std::erase(text, '-');
    return text;
}

// A voucher-number bound: the text before its first digit 1 to 9 in 4 characters, the rest
// right-aligned in 6 (its last 6 kept).
std::string VoucherNumberBound(const std::string& bound) {
    std::string text = base::Trimmed(bound);
    // Zeros do not end the head: AB0012 splits into AB00 and 12 and becomes AB00, four spaces and
    // 12. Without a digit from 1 to 9 the whole text is the head, followed by six spaces.
    std::size_t digit = text.find_first_of("123456789");
    std::string head = digit == std::string::npos ? text : text.substr(0, digit);
    std::string tail = digit == std::string::npos ? "" : text.substr(digit);
    // The cut must come before the padding: the sizes are unsigned, so 6 minus a longer tail would
    // wrap to a huge count. 1234567 keeps 234567.
    if (tail.size() > 6) tail = tail.substr(tail.size() - 6);
    return base::GbkPad(head, 4) + std::string(6 - tail.size(), ' ') + tail;
}

std::string NumberBound(const std::string& bound) {
    std::string text = base::Trimmed(bound);
    // An empty bound means no limit and must stay empty; converted, it would become a limit of 0.
    if (text.empty()) return "";
    // Brings the number to one plain form, 007.50 to 7.5; text that is no number counts as 0.
    return base::FloatToStr(base::StrToFloatDef(text, 0));
}

// Copies what the filter uses of a column definition.
void CopyColumn(const TGridCol& from, TGridCol& to) {
    to.SetCaption(from.Caption());
    to.SetColName(from.ColName());
    to.SetDataTypePro(from.DataTypePro());
    to.SetAlignment(from.Alignment());
    to.SetDataWidth(from.DataWidth());
    to.SetDataDec(from.DataDec());
    to.SetPopupMenu(from.PopupMenu());
    to.SetWidth(from.Width());
}

// The width a grid shows a column in. The data grid leaves the definition of a column that
// takes its field's width at 0, so that the grid's own width counts there.
int ShownWidth(const TTHCustomGrid& grid, int index) {
    int width = grid.GridCols().Items(index)->Width();
    if (width == 0 && index < grid.ColCount()) width = grid.ColWidths(index);
    return width;
}

}  // namespace

TTHFilter::TTHFilter(vcl::TComponent* owner) : vcl::TComponent(owner) {
    // Made first because both column lists are built on it; this component owns it.
    header_ = new TGridHeaderControl(this);
    gridCols_ = std::make_unique<TGridCols>(header_);
    gridItems_ = std::make_unique<TGridCols>(header_);
}

TTHFilter::~TTHFilter() = default;

std::string TTHFilter::YesWord() {
    return LangMessage("S", "是");
}

std::string TTHFilter::NoWord() {
    return LangMessage("F", "否");
}

// Captions must match exactly, and the first of equal ones wins; -1 means not found. Field names,
// in the two methods below, are compared without regard to case.
int TTHFilter::IndexOfCaption(const std::string& caption, bool inGridCols) const {
    const TGridCols& cols = inGridCols ? *gridCols_ : *gridItems_;
    for (int i = 0; i < cols.Count(); ++i)
        if (cols.Items(i)->Caption() == caption) return i;
    return -1;
}

int TTHFilter::IndexOfColName(const std::string& name) const {
    for (int i = 0; i < gridCols_->Count(); ++i)
        if (base::SameText(gridCols_->Items(i)->ColName(), name)) return i;
    return -1;
}

int TTHFilter::IndexOfItemColName(const std::string& name) const {
    for (int i = 0; i < gridItems_->Count(); ++i)
        if (base::SameText(gridItems_->Items(i)->ColName(), name)) return i;
    return -1;
}

TTHFilter::Normalized TTHFilter::Normalize(const TFilterCondition& row) const {
    Normalized n;
    n.Low = base::Trimmed(row.LowArea);
    n.Up = base::Trimmed(row.UpArea);
    n.Fuzzy = row.IsLike;
    int index = IndexOfCaption(row.Item, true);
    if (index < 0) {
        // No column of that caption: the item itself names the field, its values as texts.
        n.Field = row.Item;
        return n;
    }
    const TGridCol& col = *gridCols_->Items(index);
    n.Field = col.ColName();
    switch (col.DataTypePro()) {
        case dpDate1:
            n.Low = WithoutDashes(n.Low);
            n.Up = WithoutDashes(n.Up);
            break;
        case dpDateA:
            // Only a filled bound is padded: padding an empty one would give ten spaces, which
            // AcceptsRow would take for a real limit.
            if (!n.Low.empty()) n.Low = VoucherNumberBound(n.Low);
            if (!n.Up.empty()) n.Up = VoucherNumberBound(n.Up);
            break;
        case dpDecimal:
        case dpCurrency:
            n.Low = NumberBound(n.Low);
            n.Up = NumberBound(n.Up);
            // Numbers are written without quotes and compared by value, so the fuzzy choice is
            // overruled with the no word.
            n.Quoted = false;
            n.Fuzzy = NoWord();
            break;
        default:
            break;
    }
    return n;
}

std::string TTHFilter::ConditionText(const std::vector<TFilterCondition>& rows) const {
    const std::string yes = YesWord();
    std::string text;
    for (const TFilterCondition& row : rows) {
        Normalized n = Normalize(row);
        // Anything other than OR counts as AND, a blank included.
        const std::string joiner = row.AO == "OR" ? "OR" : "AND";
        auto literal = [&](const std::string& v) { return n.Quoted ? base::QuotedStr(v) : v; };
        const std::string& f = n.Field;
        bool low = !base::Trim(n.Low).empty(), up = !base::Trim(n.Up).empty();
        // A row without bounds is left out together with its joiner.
        if (!low && !up) continue;
        // Two different bounds make a range with both ends included, even when the row asks for a
        // fuzzy match: 10 and 20 on a number field F give (F>=10) and (F<=20).
        if (low && up && n.Low != n.Up) {
            text += "(" + f + ">=" + literal(n.Low) + ") and (" + f + "<=" + literal(n.Up) + ")";
        } else if (low && up && n.Fuzzy == yes) {
            text += "(" + f + " like " + base::QuotedStr("%" + n.Low + "%") + ")";
        } else if (low && up) {
            // Under paydesk's rules equality is written as a range from the value to itself.
            if (rules_ == frPayDesk)
                text +=
                    "(" + f + ">=" + literal(n.Low) + ") and (" + f + "<=" + literal(n.Low) + ")";
            else
                text += "(" + f + "=" + literal(n.Low) + ")";
        } else if (low) {
            text += "(" + f + ">=" + literal(n.Low) + ")";
        } else {
            text += "(" + f + "<=" + literal(n.Up) + ")";
        }
        text += " " + joiner + " ";
    }
    // Each row puts its joiner behind itself, so the last one has nothing to join and is cut off.
    for (const char* tail : {" AND ", " OR "}) {
        std::string t = tail;
        if (text.size() >= t.size() && text.compare(text.size() - t.size(), t.size(), t) == 0) {
            text.erase(text.size() - t.size());
            break;
        }
    }
    return text;
}

void TTHFilter::ExecuteColumnsOnly() {
    // Holds for one run only; Execute takes it back once the layout is chosen.
    columnsOnly_ = true;
    Execute();
}

void TTHFilter::PrepareLists() {
    // The condition rows are made from the columns once; later runs show what the last OK left in
    // them.
    if (!listsMade_) {
        conditionRows_.clear();
        for (int i = 0; i < gridCols_->Count(); ++i)
            conditionRows_.push_back({gridCols_->Items(i)->Caption(), "", "", "  ", "AND"});
        listsMade_ = true;
    }
    shown_.clear();
    TTHCustomGrid* grid = Grid();
    if (!grid) return;
    // A data grid keeps the hidden columns of the last OK, unless paydesk's rules say not.
    if (StringGrid || rules_ == frPayDesk) hidden_.clear();
    const TGridCols& cols = grid->GridCols();
    for (int i = 0; i < cols.Count(); ++i) {
        const TGridCol& col = *cols.Items(i);
        if (base::Trim(col.ColName()).empty()) continue;
        (ShownWidth(*grid, i) < 1 ? hidden_ : shown_).push_back(col.Caption());
    }
    // hidden_ may still hold a caption from the last OK whose column is shown by now; under
    // assetdesk's rules the shown state wins.
    if (DBGrid && rules_ == frAssetDesk)
        for (const std::string& caption : shown_) {
            auto it = std::find(hidden_.begin(), hidden_.end(), caption);
            if (it != hidden_.end()) hidden_.erase(it);
        }
}

// The data grid comes first if both are set. Without either the result is null and the dialog
// offers conditions only.
TTHCustomGrid* TTHFilter::Grid() const {
    if (DBGrid) return DBGrid;
    return StringGrid;
}

void TTHFilter::PrepareItems() {
    // Must be settled before gridItems_ is cleared, as its old count decides: a data grid with no
    // items, or as many as gridCols_ has, takes its items from gridCols_.
    mergeMode_ = DBGrid && (gridItems_->Count() == 0 || gridItems_->Count() == gridCols_->Count());
    TTHCustomGrid* grid = Grid();
    if (!grid) return;
    const TGridCols& header = grid->GridCols();
    gridItems_->Clear();
    if (mergeMode_) {
        for (int i = 0; i < gridCols_->Count(); ++i) {
            const TGridCol& col = *gridCols_->Items(i);
            int found = grid->ColumnIndexByName(col.ColName());
            TGridCol& item = *gridItems_->Add();
            if (found >= 0) {
                CopyColumn(*header.Items(found), item);
                item.SetWidth(ShownWidth(*grid, found));
            } else {
                CopyColumn(col, item);
                // Marks a column the grid does not have at present; ReplaceDBGridColumns passes no
                // negative width on.
                item.SetWidth(-1);
            }
        }
        return;
    }
    // Columns without a name (order numbers, the data grid's leading sections) are never
    // offered and stay where they are.
    for (int i = 0; i < header.Count(); ++i) {
        if (base::Trim(header.Items(i)->ColName()).empty()) continue;
        TGridCol& item = *gridItems_->Add();
        CopyColumn(*header.Items(i), item);
        item.SetWidth(ShownWidth(*grid, i));
    }
}

void TTHFilter::Execute() {
    std::unique_ptr<TFormPFilter, vcl::FreeDeleter> dialog(new TFormPFilter(nullptr, *this));
    dialog_ = dialog.get();
    // Clears dialog_ on every way out, whether OK, Cancel or an exception. Declared after the
    // dialog, it is destroyed first, so dialog_ is already null when the form is freed.
    struct Forget {
        TFormPFilter*& dialog;
        ~Forget() { dialog = nullptr; }
    } forget{dialog_};

    PrepareItems();
    if (columnsOnly_) {
        dialog->ColumnsOnlyLayout();
        // Taken back before the dialog opens, so a cancelled run does not leave the next one in
        // the columns-only layout.
        columnsOnly_ = false;
    }
    PrepareLists();
    dialog->SetRows(conditionRows_);
    dialog->ListBoxNoSelected->Items().Assign(hidden_);
    dialog->ListBoxSelected->Items().Assign(shown_);
    dialog->EnableMoveButtons();
    if (!Grid())
        dialog->ConditionsOnlyLayout();
    else
        dialog->ComboBoxGSM->Items().Assign(SchemeNames());

    // Anything but OK ends here: the grid, the filter text and the stored conditions stay as they
    // were.
    if (dialog->ShowModal() != vcl::mrOk) return;

    shown_ = dialog->ListBoxSelected->Items().ToVector();
    hidden_ = dialog->ListBoxNoSelected->Items().ToVector();
    std::vector<TFilterCondition> rows = dialog->Rows();
    filterText_ = ConditionText(rows);
    if (useOnFilterRecord_)
        RunRecordFilter();
    else
        DeliverText();
    conditionRows_.clear();
    // Items, bounds and the fuzzy choice are kept for the next run, but every joiner goes back to
    // AND.
    for (const TFilterCondition& row : rows)
        conditionRows_.push_back({row.Item, row.LowArea, row.UpArea, row.IsLike, "AND"});
    if (DBGrid)
        ApplyToDBGrid();
    else if (StringGrid)
        ApplyToStringGrid();
    // With the list empty, the next PrepareItems takes the same way again even if gridCols_ has
    // changed its count by then.
    if (mergeMode_) gridItems_->Clear();
}

void TTHFilter::ApplyToDBGrid() {
    if (dialog_->CheckBoxSave->Checked() && dialog_->CheckBoxSave->Enabled())
        SaveDBGridScheme(dialog_->ComboBoxGSM->Text());
    std::vector<const TGridCol*> items;
    std::vector<std::string> titles;
    for (const std::string& caption : shown_) {
        int index = IndexOfCaption(caption, false);
        // A caption without an item gets a null entry, which keeps both lists the same length; it
        // becomes a column with a title only.
        items.push_back(index < 0 ? nullptr : gridItems_->Items(index));
        titles.push_back(caption);
    }
    ReplaceDBGridColumns(items, titles);
}

// Adds the new columns behind the old ones and only then removes the old, telling them apart by
// the pointers in added. Both lists must be of equal length, since they are read by the same
// index.
void TTHFilter::ReplaceDBGridColumns(const std::vector<const TGridCol*>& items,
                                     const std::vector<std::string>& titles) {
    TTHDBGridColumns& columns = DBGrid->Columns();
    std::set<TColumn*> added;
    columns.BeginUpdate();
    for (std::size_t i = 0; i < titles.size(); ++i) {
        TColumn* column = columns.Add();
        added.insert(column);
        column->Title().SetCaption(titles[i]);
        if (!items[i]) continue;
        const TGridCol& item = *items[i];
        column->SetFieldName(item.ColName());
        column->SetAlignment(item.Alignment());
        column->SetDataTypePro(item.DataTypePro());
        column->SetDataWidth(item.DataWidth());
        column->SetDataDec(item.DataDec());
        column->SetPopupMenu(item.PopupMenu());
        // A width of 50 or a negative one is not passed on, so the column keeps the width it has
        // by itself.
        if (item.Width() != 50 && item.Width() >= 0) column->SetWidth(item.Width());
    }
    columns.EndUpdate();
    // The grid drops the columns it made for the fields itself once it has columns of the
    // form's; the columns of an earlier choice go here.
    DBGrid->LayoutChanged();
    columns.BeginUpdate();
    // Runs backward, so a deletion does not shift the columns still to be checked.
    for (int i = columns.Count() - 1; i >= 0; --i)
        if (!added.count(columns.Items(i))) columns.Delete(i);
    columns.EndUpdate();
    DBGrid->GridCols().Clear();
    DBGrid->LayoutChanged();
}

void TTHFilter::BuildGridColumns() {
    if (!DBGrid) return;
    std::vector<const TGridCol*> items;
    std::vector<std::string> titles;
    for (int i = 0; i < gridCols_->Count(); ++i) {
        items.push_back(gridCols_->Items(i));
        titles.push_back(gridCols_->Items(i)->Caption());
    }
    ReplaceDBGridColumns(items, titles);
    // The saved layout is loaded last, since replacing the columns afterwards would discard what
    // it had set.
    DBGrid->LoadGridLayout(GridLayoutFileName(""));
}

void TTHFilter::DeliverText() {
    if (!OnFilter) return;
    // A record test left from an earlier run is removed first, or it would go on hiding records
    // beside the new condition text.
    if (datasetFilter_) datasetFilter_->SetOnFilterRecord(nullptr);
    // A condition the data set cannot read is the user's input, not a failure of the
    // program: it is reported, and the list stays as it was.
    try {
        OnFilter(this, filterText_);
    } catch (const base::Exception& e) {
        vcl::Application->ShowException(e);
    }
}

void TTHFilter::RunRecordFilter() {
    // The rows are copied because the data set goes on calling FilterRecord after the dialog is
    // gone.
    recordRows_ = dialog_->Rows();
    if (!datasetFilter_ && DBGrid && DBGrid->DataSource())
        datasetFilter_ = DBGrid->DataSource()->DataSet();
    if (data::TDataSet* dataSet = datasetFilter_) {
        savedFilter_ = dataSet->Filter();
        savedFiltered_ = dataSet->Filtered();
        dataSet->SetOnFilterRecord(
            [this](data::TDataSet* ds, bool& accept) { FilterRecord(ds, accept); });
        // OnFilter gets the data set's own filter text here, not the one built from the
        // conditions, which work through the record handler.
        filterText_ = savedFilter_;
    }
    // Emptied before OnFilter, because filtering the records then may fill it; the message appears
    // once, however many records failed.
    failedField_.clear();
    if (OnFilter) OnFilter(this, filterText_);
    if (!failedField_.empty())
        vcl::ShowMessage("对不起，字段" + failedField_ + "等因为处理方面的原因，不能在此处筛选。");
}

void TTHFilter::FilterRecord(data::TDataSet* dataSet, bool& accept) {
    accept = AcceptsRow([dataSet](const std::string& name) -> std::optional<std::string> {
        data::TField* field = dataSet->FindField(name);
        // A missing field gives no value at all, which AcceptsRow reports as a failure; an empty
        // field gives an empty text and is compared.
        if (!field) return std::nullopt;
        return field->AsString();
    });
}

bool TTHFilter::AcceptsRow(const TRowValue& valueOf) {
    const std::string yes = YesWord();
    // With no row carrying a bound, result stays true and each record is accepted.
    bool evaluated = false, result = true;
    for (const TFilterCondition& row : recordRows_) {
        Normalized n = Normalize(row);
        bool low = !n.Low.empty(), up = !n.Up.empty();
        if (!low && !up) continue;
        bool match = true;
        const std::optional<std::string> found = valueOf(n.Field);
        double value = 0, lowValue = 0, upValue = 0;
        bool readable = found.has_value();
        std::string text;
        if (readable) {
            text = *found;
            // An empty number field reads as 0, so a range from 0 to 5 accepts it. The texts are
            // parsed as numbers, so 10 does not sort before 9.
            if (!n.Quoted)
                readable = base::TryStrToFloat(text.empty() ? "0" : text, value) &&
                           (!low || base::TryStrToFloat(n.Low, lowValue)) &&
                           (!up || base::TryStrToFloat(n.Up, upValue));
        }
        if (!readable) {
            // A condition that cannot be evaluated counts as met, so it rejects no record by
            // itself; the first such item is kept for the message.
            if (failedField_.empty()) failedField_ = row.Item;
        } else if (n.Quoted && n.Fuzzy == yes) {
            // With two different bounds a fuzzy row accepts a text containing either of them: ab
            // and xy let through both cab and xyz. An empty bound is left out, as it would be
            // found in any text.
            if (n.Low == n.Up)
                match = text.find(n.Low) != std::string::npos;
            else
                match = (low && text.find(n.Low) != std::string::npos) ||
                        (up && text.find(n.Up) != std::string::npos);
        } else if (n.Quoted) {
            if (low && n.Low == n.Up)
                match = text == n.Low;
            else
                match = (!low || base::AnsiCompareStr(text, n.Low) >= 0) &&
                        (!up || base::AnsiCompareStr(text, n.Up) <= 0);
        } else {
            if (low && n.Low == n.Up)
                match = value == lowValue;
            else
                match = (!low || value >= lowValue) && (!up || value <= upValue);
        }
        // The first evaluated row sets the result outright; combined with the starting true, an OR
        // there would accept everything.
        if (!evaluated)
            result = match;
        else
            result = row.AO == "OR" ? result || match : result && match;
        evaluated = true;
    }
    return result;
}

void TTHFilter::ApplyToStringGrid() {
    TTHCustomGrid& grid = *StringGrid;
    TGridCols& cols = grid.GridCols();
    // The place of the first column the filter offers. With one order-number column in front it is
    // 1, so the first chosen caption goes to column 1 and the leading column stays put.
    int first = 0;
    for (int i = 0; i < cols.Count(); ++i)
        if (IndexOfCaption(cols.Items(i)->Caption(), false) >= 0) {
            first = i;
            break;
        }
    for (std::size_t r = 0; r < shown_.size(); ++r) {
        int item = IndexOfCaption(shown_[r], false);
        if (item < 0) continue;
        const TGridCol& it = *gridItems_->Items(item);
        int from = grid.ColumnIndexByName(it.ColName());
        if (from < 0) continue;
        int to = static_cast<int>(r) + first;
        grid.ShowColumn(it.ColName());
        // The index is looked up again, since showing the column may have changed it. Placing the
        // columns in the chosen order keeps those already set to the left.
        grid.MoveColumn(grid.ColumnIndexByName(it.ColName()), to);
        // The definition and the grid each hold a width, so both are set together; widths of 50, 0
        // or less leave the column as it is.
        if (it.Width() != 50 && it.Width() > 0 && to < cols.Count()) {
            cols.Items(to)->SetWidth(it.Width());
            grid.SetColWidths(to, it.Width());
        }
    }
    for (const std::string& caption : hidden_) {
        int item = IndexOfCaption(caption, false);
        if (item >= 0) grid.HideColumn(gridItems_->Items(item)->ColName());
    }
    // Named columns the filter does not offer are hidden as well; those without a name are left
    // alone.
    for (int i = 0; i < cols.Count(); ++i)
        if (!base::Trim(cols.Items(i)->ColName()).empty() &&
            IndexOfCaption(cols.Items(i)->Caption(), false) < 0)
            grid.HideColumn(cols.Items(i)->ColName());
    if (dialog_->CheckBoxSave->Checked() && dialog_->CheckBoxSave->Enabled())
        SaveStringGridScheme(dialog_->ComboBoxGSM->Text());
}

}  // namespace common
