// The column layout a grid writes when it is destroyed and reads when its form is loaded.

#include <gtest/gtest.h>

#include <fstream>

#include "gridfixture.h"
#include "platform/base/inifile.h"

namespace common::testing {
namespace {

// Each test points the grid at a layout file of its own in the temporary folder and starts with
// the same four columns.
class GridLayoutTest : public GridFormTest {
protected:
    void SetUp() override {
        GridFormTest::SetUp();
        file = TempPath() + "/layout.ini";
        GszGridLayoutFile = file;
        DefineFour();
    }

    void DefineFour() { Define({{"ColBh"}, {"ColMc"}, {"ColJe"}, {"ColBz"}}); }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (int i = 0; i < grid->ColCount(); ++i)
            names.push_back(grid->GridCols().Items(i)->ColName());
        return names;
    }

    // Destroys the form (which writes the layout), builds it again and loads the layout.
    void Reload(const std::vector<ColumnSpec>& columns) {
        // The old form has to go first, because its destruction writes the file that Loaded reads.
        // Only the base SetUp is called, so the columns come from the caller. Loaded follows
        // Define, since the file is matched against defined columns.
        form.reset();
        GridFormTest::SetUp();
        Define(columns);
        grid->Loaded();
    }

    void WriteFile(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

    std::string file;
};

TEST_F(GridLayoutTest, SaveAndLoadKeepOrderWidthsAndHiddenColumns) {
    // ColJe gets 90 at index 2. Moving ColBz from 3 to 1 puts ColMc at index 2, so the 85 belongs
    // to ColMc. Hiding ColMc then sends it to the end.
    grid->SetColWidths(2, 90);
    grid->MoveColumn(3, 1);
    grid->SetColWidths(2, 85);
    grid->HideColumn("ColMc");
    EXPECT_EQ(Names(), (std::vector<std::string>{"ColBh", "ColBz", "ColJe", "ColMc"}));
    grid->LayoutHeader();
    grid->SaveGridLayout("");
    base::TIniFile ini(file);
    EXPECT_EQ(ini.ReadString("FormTest_Grid", "CN3", ""), "ColMc");
    // A hidden column is stored as width -1 and, after the slash, the width it returns to when
    // shown.
    EXPECT_EQ(ini.ReadString("FormTest_Grid", "CW3", ""), "-1/85");

    Reload({{"ColBh"}, {"ColMc"}, {"ColJe"}, {"ColBz"}});
    EXPECT_EQ(Names(), (std::vector<std::string>{"ColBh", "ColBz", "ColJe", "ColMc"}));
    EXPECT_EQ(grid->ColWidths(2), 90);
    EXPECT_EQ(grid->ColWidths(3), -1);
    EXPECT_EQ(grid->GridCols().Items(3)->SavedWidth(), 85);
    grid->ShowColumn("ColMc");
    EXPECT_EQ(grid->ColWidths(3), 85);
}

TEST_F(GridLayoutTest, DestroyingTheFormWritesTheLayout) {
    grid->MoveColumn(3, 1);
    Reload({{"ColBh"}, {"ColMc"}, {"ColJe"}, {"ColBz"}});
    EXPECT_EQ(Names(), (std::vector<std::string>{"ColBh", "ColBz", "ColMc", "ColJe"}));
}

TEST_F(GridLayoutTest, AColumnNotInTheFileComesUpHiddenAtTheEnd) {
    // The form is destroyed before the file is written, otherwise its own layout would overwrite
    // the text.
    form.reset();
    WriteFile(
        "[FormTest_Grid]\r\nCN0=ColBh\r\nCW0=64\r\nCN1=ColJe\r\nCW1=70\r\nCN2=ColMc\r\n"
        "CW2=60\r\n");
    GridFormTest::SetUp();
    Define({{"ColBh"}, {"ColMc"}, {"ColJe"}, {"ColNew"}});
    grid->Loaded();
    EXPECT_EQ(Names(), (std::vector<std::string>{"ColBh", "ColJe", "ColMc", "ColNew"}));
    EXPECT_EQ(grid->ColWidths(1), 70);
    // A negative width marks a hidden column.
    EXPECT_LT(grid->ColWidths(3), 0);
}

TEST_F(GridLayoutTest, AnEmptyFirstNameKeepsColumnZero) {
    form.reset();
    GridFormTest::SetUp();
    // An empty name in the first entry must not be taken for the end of the list or for a missing
    // column.
    Define({{""}, {"ColMc"}, {"ColJe"}});
    grid->SetColWidths(1, 77);
    grid->SaveGridLayout("");
    form.reset();
    GridFormTest::SetUp();
    Define({{""}, {"ColMc"}, {"ColJe"}});
    grid->Loaded();
    EXPECT_EQ(Names(), (std::vector<std::string>{"", "ColMc", "ColJe"}));
    EXPECT_EQ(grid->ColWidths(1), 77);
    EXPECT_GT(grid->ColWidths(1), 0);
}

TEST_F(GridLayoutTest, GarbageInTheFileGivesDefaultsNotCrashes) {
    form.reset();
    WriteFile(
        "[FormTest_Grid]\r\nCN0=ColBh\r\nCW0=wide\r\nCN1=ColMc\r\nCW1=/\r\nCN2=ColJe\r\n"
        "CW2=99999999999999\r\nCN3=ColBz\r\nCW3=-1/x\r\nCN9=ColBh\r\n");
    GridFormTest::SetUp();
    DefineFour();
    EXPECT_NO_THROW(grid->Loaded());
    // A width that is no number, or too large for one, falls back to 50. In "-1/x" the column
    // stays hidden and only the width behind the slash is replaced.
    EXPECT_EQ(grid->ColWidths(0), 50);
    EXPECT_EQ(grid->ColWidths(2), 50);
    EXPECT_EQ(grid->ColWidths(3), -1);
    EXPECT_EQ(grid->GridCols().Items(3)->SavedWidth(), 50);
}

TEST_F(GridLayoutTest, SwitchedOffNothingIsReadOrWritten) {
    GblAutoSaveGridFormat = false;
    grid->MoveColumn(3, 1);
    form.reset();
    EXPECT_FALSE(std::ifstream(file).good());
    // If this file were read, ColBz would come first; ColBh at index 0 shows that it was ignored.
    WriteFile("[FormTest_Grid]\r\nCN0=ColBz\r\nCW0=64\r\n");
    GridFormTest::SetUp();
    DefineFour();
    grid->Loaded();
    EXPECT_EQ(Names()[0], "ColBh");
}

TEST_F(GridLayoutTest, TheDefaultFileLiesInTheProgramsFolder) {
    GszGridLayoutFile.clear();
    std::string name = GridLayoutFileName("");
    EXPECT_EQ(name.substr(name.size() - 12), "/TavoFmt.ini");
    // rfind with position 0 looks only at the start of the string, so this checks that the path
    // begins with the program's folder.
    EXPECT_EQ(name.rfind(TempPath(), 0), 0u);
    EXPECT_EQ(GridLayoutFileName("other.ini"), "other.ini");
}

}  // namespace
}  // namespace common::testing
