#include "platform/desktop/DesktopWindow.h"

#include <gtest/gtest.h>

namespace {

// --window 16384x16384 used to be taken as it was: minutes a frame and gigabytes for three frames.
TEST(DesktopWindow, TooLargeAWindowShrinksToFitKeepingItsShape)
{
    struct Case {
        int w, h, limit, fitW, fitH;
        bool shrunk;
    };
    const Case cases[] = {
        {540, 960, 8192, 540, 960, false},      {8192, 8192, 8192, 8192, 8192, false},
        {16384, 16384, 8192, 8192, 8192, true}, {1200, 16384, 8192, 600, 8192, true},
        {16384, 64, 4096, 4096, 16, true},
    };
    for (const Case& c : cases) {
        int w = c.w, h = c.h;
        EXPECT_EQ(DesktopWindow::FitWithin(w, h, c.limit), c.shrunk) << c.w << "x" << c.h;
        EXPECT_EQ(w, c.fitW);
        EXPECT_EQ(h, c.fitH);
    }
}

} // namespace
