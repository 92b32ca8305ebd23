// A script made from another by its differences: each kind of edit, the search from where the
// previous edit ended, and the edits that no longer fit the standard script.

#include "setkeeper/accountsets/scriptdifference.h"

#include <gtest/gtest.h>

namespace setkeeper {
namespace {

const char* const Standard =
    "-- The tables.\n"
    "-- Two of them.\n"
    "\n"
    "CREATE TABLE A (\n"
    "    x int NULL,\n"
    "    y int NULL\n"
    ")\n"
    "CREATE INDEX i_A ON A (x)\n"
    "\n"
    "CREATE TABLE B (\n"
    "    x int NULL,\n"
    "    y int NULL\n"
    ")\n";

TEST(ScriptDifference, EachEditChangesTheLinesItNames) {
    struct Case {
        const char* name;
        const char* difference;
        const char* made;
    } cases[] = {
        {"header", "@@ header\n+-- The edition's tables.\n",
         "-- The edition's tables.\n\nCREATE TABLE A (\n    x int NULL,\n    y int NULL\n)\n"
         "CREATE INDEX i_A ON A (x)\n\nCREATE TABLE B (\n    x int NULL,\n    y int NULL\n)\n"},
        // "in" moves on to B, so that its own x is the one replaced, and "after" adds to it.
        {"in, replace and after",
         "a comment line\n@@ in CREATE TABLE B (\n@@ replace     x int NULL,\n+    x int NOT "
         "NULL,\n"
         "@@ after     y int NULL\n+    , z int NULL\n",
         "-- The tables.\n-- Two of them.\n\nCREATE TABLE A (\n    x int NULL,\n    y int NULL\n)\n"
         "CREATE INDEX i_A ON A (x)\n\nCREATE TABLE B (\n    x int NOT NULL,\n    y int NULL\n"
         "    , z int NULL\n)\n"},
        {"replace through, with nothing", "@@ replace     x int NULL,\n@@ through     y int NULL\n",
         "-- The tables.\n-- Two of them.\n\nCREATE TABLE A (\n)\nCREATE INDEX i_A ON A (x)\n\n"
         "CREATE TABLE B (\n    x int NULL,\n    y int NULL\n)\n"},
        {"drop a table with its index", "@@ drop CREATE TABLE A (\n",
         "-- The tables.\n-- Two of them.\n\nCREATE TABLE B (\n    x int NULL,\n    y int "
         "NULL\n)\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplyScriptDifference(Standard, c.difference), c.made) << c.name;
}

TEST(ScriptDifference, AnEditThatNoLongerFitsStopsWithItsLine) {
    struct Case {
        const char* name;
        const char* difference;
        const char* words;
    } cases[] = {
        {"a line the standard lacks", "@@ replace     w int NULL,\n+    w int NOT NULL,\n",
         "    w int NULL,"},
        // Once past B, A's lines are not looked for again.
        {"a line only before the edit before", "@@ in CREATE TABLE B (\n@@ in CREATE TABLE A (\n",
         "CREATE TABLE A ("},
        {"through without replace", "@@ through )\n", "through"},
        {"an unknown edit", "@@ swap x\n", "unknown edit"},
    };
    for (const Case& c : cases) {
        try {
            ApplyScriptDifference(Standard, c.difference);
            ADD_FAILURE() << c.name;
        } catch (const EScriptDifference& e) {
            EXPECT_NE(e.Message().find(c.words), std::string::npos)
                << c.name << ": " << e.Message();
        }
    }
}

}  // namespace
}  // namespace setkeeper
