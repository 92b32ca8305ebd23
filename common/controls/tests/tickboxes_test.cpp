/*
 * Checks DrawTickBoxes by drawing marks into an image list and reading single pixels back. Each
 * mark, an area and a colour, adds one 16 by 16 picture with a black frame, and the filled area
 * takes the mark's colour. The tests hand tables of probes to ExpectPixels, which covers points on
 * both sides of an edge so that a fill one pixel too large fails.
 */
#include <gtest/gtest.h>

#include "common/controls/tickboxes.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/imglist.h"

using namespace common;

namespace {

// One expected pixel: the picture's index in the list, a position inside that picture, and the
// colour wanted there.
struct Probe {
    int picture, x, y;
    vcl::TColor colour;
};

// The pixels of picture `p.picture` of the list, one probe after another.
void ExpectPixels(const vcl::TImageList& images, std::initializer_list<Probe> probes) {
    for (const Probe& p : probes) {
        // A fresh bitmap for each probe keeps one picture's pixels from showing up in the check of
        // another.
        vcl::TBitmap picture;
        images.GetBitmap(p.picture, picture);
        EXPECT_EQ(picture.Canvas().Pixels(p.x, p.y), p.colour)
            << "picture " << p.picture << " at " << p.x << "," << p.y;
    }
}

TEST(TickBoxes, EachMarkGivesOneFramedBoxInOrder) {
    vcl::TImageList images(nullptr);
    DrawTickBoxes(
        images, {{{}, vcl::clGray}, {{4, 4, 12, 12}, vcl::clGreen}, {{4, 8, 12, 12}, vcl::clGray}});
    // Stops the test here on a wrong count, since the probes below index pictures 0 to 2.
    ASSERT_EQ(images.Count(), 3);
    EXPECT_EQ(images.Width(), 16);
    EXPECT_EQ(images.Height(), 16);
    ExpectPixels(images, {
                             // The frame runs from (2, 2) to (13, 13); outside it is white.
                             {0, 2, 2, vcl::clBlack},
                             {0, 13, 13, vcl::clBlack},
                             {0, 1, 1, vcl::clWhite},
                             {0, 14, 14, vcl::clWhite},
                             // An empty area leaves the box empty whatever its colour.
                             {0, 8, 8, vcl::clWhite},
                             {1, 2, 8, vcl::clBlack},
                             {1, 4, 4, vcl::clGreen},
                             {1, 11, 11, vcl::clGreen},
                             {1, 12, 12, vcl::clWhite},
                             {1, 3, 3, vcl::clWhite},
                             // A half-filled box: the lower half only.
                             {2, 8, 6, vcl::clWhite},
                             {2, 8, 9, vcl::clGray},
                         });
}

TEST(TickBoxes, AddsAfterWhatTheListHolds) {
    vcl::TImageList images(nullptr);
    DrawTickBoxes(images, {{}});
    // Right and bottom are exclusive: the area 5 to 11 fills pixels 5 to 10, so 10 is black, and 4
    // stays white.
    DrawTickBoxes(images, {{{5, 5, 11, 11}, vcl::clBlack}});
    ASSERT_EQ(images.Count(), 2);
    ExpectPixels(images, {{0, 8, 8, vcl::clWhite},
                          {1, 5, 5, vcl::clBlack},
                          {1, 10, 10, vcl::clBlack},
                          {1, 4, 4, vcl::clWhite}});
}

}  // namespace
