// The ten 20 x 35 seven-segment digits. One drawing holds all seven segments; a digit keeps the
// pixels of its lit segments and leaves the rest black.
#include "assets/drawings.h"
#include "assets/pixel_art.h"

#include <string_view>

namespace assets {
namespace {

using namespace art;

constexpr int kWidth = 20;
constexpr int kHeight = 35;
using Map = std::array<std::string_view, kHeight>;

// Shades: '#' core, '+' edge, '-' darker edge at the segment's tips, '.' fringe, ',' faint fringe.
// The tips are cut back so that dark pixels keep neighbouring segments apart.
constexpr Map kShade = {
    "                    ",  //  0
    "                    ",  //  1
    "                    ",  //  2
    "   -############-   ",  //  3
    "  ,.++++++++++++.,  ",  //  4
    "  -. ,,,,,,,,,,  -. ",  //  5
    " +#+.           +#+.",  //  6
    " +#+.           +#+.",  //  7
    " +#+.           +#+.",  //  8
    " +#+.           +#+.",  //  9
    " +#+.           +#+.",  // 10
    " +#+.           +#+.",  // 11
    " +#+.           +#+.",  // 12
    " +#+.           +#+.",  // 13
    " +#+.           +#+.",  // 14
    " +#+.           +#+.",  // 15
    "  -.             -. ",  // 16
    "   .############.   ",  // 17
    "   ,++++++++++++.,  ",  // 18
    "  -. ,,,,,,,,,,  -. ",  // 19
    " +#+.           +#+.",  // 20
    " +#+.           +#+.",  // 21
    " +#+.           +#+.",  // 22
    " +#+.           +#+.",  // 23
    " +#+.           +#+.",  // 24
    " +#+.           +#+.",  // 25
    " +#+.           +#+.",  // 26
    " +#+.           +#+.",  // 27
    " +#+.           +#+.",  // 28
    " +#+.           +#+.",  // 29
    "  -..++++++++++. -. ",  // 30
    "   .-##########-.   ",  // 31
    "    ,++++++++++,    ",  // 32
    "                    ",  // 33
    "                    ",  // 34
};

// Which segment each shaded pixel belongs to.
constexpr Map kOwner = {
    "                    ",  //  0
    "                    ",  //  1
    "                    ",  //  2
    "   aaaaaaaaaaaaaa   ",  //  3
    "  aaaaaaaaaaaaaaaa  ",  //  4
    "  ff aaaaaaaaaa  bb ",  //  5
    " ffff           bbbb",  //  6
    " ffff           bbbb",  //  7
    " ffff           bbbb",  //  8
    " ffff           bbbb",  //  9
    " ffff           bbbb",  // 10
    " ffff           bbbb",  // 11
    " ffff           bbbb",  // 12
    " ffff           bbbb",  // 13
    " ffff           bbbb",  // 14
    " ffff           bbbb",  // 15
    "  ff             bb ",  // 16
    "   gggggggggggggg   ",  // 17
    "   ggggggggggggggg  ",  // 18
    "  ee gggggggggg  cc ",  // 19
    " eeee           cccc",  // 20
    " eeee           cccc",  // 21
    " eeee           cccc",  // 22
    " eeee           cccc",  // 23
    " eeee           cccc",  // 24
    " eeee           cccc",  // 25
    " eeee           cccc",  // 26
    " eeee           cccc",  // 27
    " eeee           cccc",  // 28
    " eeee           cccc",  // 29
    "  eedddddddddddd cc ",  // 30
    "   dddddddddddddd   ",  // 31
    "    dddddddddddd    ",  // 32
    "                    ",  // 33
    "                    ",  // 34
};

// Runs at compile time through the static_assert below, so a slip in either map stops the build. A
// row left out of a map is caught too: the array fills up with empty views, whose size is 0 and
// not 20.
constexpr bool mapsAgree()
{
    for (int y = 0; y < kHeight; ++y) {
        // The widths come first because the inner loop indexes both rows up to column 19.
        if (kShade[y].size() != kWidth || kOwner[y].size() != kWidth)
            return false;
        for (int x = 0; x < kWidth; ++x) {
            // Compares blankness only: a pixel has to be blank in both maps or in neither.
            if ((kShade[y][x] == ' ') != (kOwner[y][x] == ' '))
                return false;
        }
    }
    return true;
}
static_assert(mapsAgree(), "every shaded glyph pixel needs exactly one owning segment");

// Indexed by the digit, with the letters of kOwner: a top, b and c right, d bottom, e and f left,
// g middle. The shapes with a choice are set here: 6 has its top bar, 9 its bottom bar, and 7 no
// upper left segment.
constexpr std::string_view kLitSegments[10] = {
    "abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg", "abcdfg",
};

// The core warms a little from top to bottom.
Rgb shadeColour(char shade, int y)
{
    switch (shade) {
    // Only green changes with the row: 155 at row 3, 151 at row 17, where the middle bar's core
    // lies, and 147 at row 31.
    case '#': return {255, mix(155, 147, y, 3, 32), 7};
    case '+': return {246, 139, 7};
    case '-': return {206, 114, 8};
    case '.': return {114, 65, 7};
    case ',': return {48, 23, 0};
    }
    return kBlack;
}

}  // namespace

// The digit indexes kLitSegments unchecked, so callers must pass 0 to 9; GlyphPicture draws just
// those ten and does its own range check.
QImage drawGlyph(int digit)
{
    QImage img = blackImage(kWidth, kHeight);
    const std::string_view lit = kLitSegments[digit];
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // A blank owner is in no segment list, so the background stays black. For digit 1,
            // "bc", row 6 skips the core pixel at column 2, owned by f, and paints the one at
            // column 17, owned by b, as {255, 154, 7}.
            if (lit.find(kOwner[y][x]) != std::string_view::npos)
                put(img, x, y, shadeColour(kShade[y][x], y));
        }
    }
    return img;
}

}  // namespace assets
