/*
 * Passes once the data set header compiles and the test program runs.
 */
#include <gtest/gtest.h>
#include "platform/data/dataset.h"
TEST(Smoke, Builds) {}
