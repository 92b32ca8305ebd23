#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char** argv) {
    // The suite's formats are locale-independent; run the tests under a locale that would
    // show it if they were not.
    std::setlocale(LC_ALL, "C.UTF-8");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
