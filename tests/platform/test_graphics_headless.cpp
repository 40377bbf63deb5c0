// Drawing state and the headless recorder, image cutting and masking, and both picture decoders.
#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "decoders.h"
#include "platform/freeimage.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/testing.h"
#include "png_fixtures.h"

namespace {

using namespace platform;
namespace pt = platform::testing;
using pt::CallKind;

// Turns an 8-bit std::string into the platform's String through FromLatin1.
String Text(const std::string& s) { return FromLatin1(s); }

class HeadlessGraphics : public ::testing::Test {
protected:
    // Headless mode and the manual clock are switched on before Graphics, so the window opens into
    // the recorder and Flip pacing is counted from this frozen moment.
    void SetUp() override {
        pt::UseHeadless(true);
        pt::UseManualClock(true);
        Graphics(320, 240, 0, 60, 0);
    }
    void TearDown() override {
        // The hook is removed first, because hooks in these tests capture the test's local
        // variables.
        pt::OnFlip(nullptr);
        EndGraphics();
        pt::UseManualClock(false);
        pt::UseHeadless(false);
    }
};

// A pixmap of the given size, each pixel from a function of (x, y).
template <class F>
PixmapRef MakePixmap(int w, int h, bool hasAlpha, F pixel) {
    // Copies exactly four bytes, RGBA, from each value the callback gives; hasAlpha sets only the
    // pixmap's flag, not its pixels.
    PixmapRef p = CreatePixmap(w, h, hasAlpha);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            auto c = pixel(x, y);
            std::memcpy(p->At(x, y), c.data(), 4);
        }
    }
    return p;
}

TEST_F(HeadlessGraphics, GraphicsResetsTheDrawingState) {
    SetColor(1, 2, 3);
    SetAlpha(0.25f);
    SetBlend(kLightBlend);
    SetRotation(45);
    SetScale(2, 3);
    SetOrigin(7, 8);
    Graphics(100, 50);
    int r, g, b;
    GetColor(r, g, b);
    float sx, sy, ox, oy;
    GetScale(sx, sy);
    GetOrigin(ox, oy);
    // Graphics must reset the colour to white, alpha to 1, blending to mask, rotation to 0, scale
    // to 1 and the origin to 0.
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{255, 255, 255}));
    EXPECT_EQ(GetAlpha(), 1.0f);
    EXPECT_EQ(GetBlend(), kMaskBlend);
    EXPECT_EQ(GetRotation(), 0.0f);
    EXPECT_EQ((std::vector<float>{sx, sy, ox, oy}), (std::vector<float>{1, 1, 0, 0}));
    EXPECT_EQ(GraphicsWidth(), 100);
    EXPECT_EQ(GraphicsHeight(), 50);
}

TEST_F(HeadlessGraphics, AlphaIsKeptAsGivenOutsideZeroToOne) {
    for (float alpha : {1.5f, -0.25f, 0.0f, 7.0f, 0.5f}) {
        SetAlpha(alpha);
        EXPECT_EQ(GetAlpha(), alpha);
        DrawRect(0, 0, 1, 1);
        // The recorded alpha must equal the value that was given, so values such as 1.5 and -0.25
        // stay as they are.
        EXPECT_EQ(pt::DrawLog().back().state.alpha, alpha) << "recorded unclamped";
    }
}

TEST_F(HeadlessGraphics, UnknownBlendModesAreIgnored) {
    SetBlend(kShadeBlend);
    // 0 and 6 are not blend modes, so both calls leave the earlier kShadeBlend in force.
    SetBlend(0);
    SetBlend(6);
    EXPECT_EQ(GetBlend(), kShadeBlend);
}

TEST_F(HeadlessGraphics, RecordsEveryCallInOrderWithTheStateInForce) {
    ImageRef image = CreateImage(8, 4, 2, kDynamicImage);
    SetClsColor(9, 8, 7);
    Cls();
    SetColor(10, 20, 30);
    SetAlpha(0.5f);
    SetBlend(kAlphaBlend);
    DrawRect(1, 2, 3, 4);
    SetRotation(90);
    DrawOval(5, 6, 7, 8);
    SetScale(2, -1);
    DrawLine(1, 1, 9, 9);
    SetOrigin(3, 4);
    DrawPoly({0, 0, 10, 0, 5, 5});
    DrawImage(image, 11, 12, 1);
    TileImage(image, -3, -4, 0);
    DrawText(Text("Hi"), 20, 30);
    GrabImage(image, 2, 3, 1);
    Flip(0);
    // Changing the state afterwards does not touch what was recorded.
    SetColor(0, 0, 0);

    const auto& log = pt::DrawLog();
    // State setters add no records, so the ten drawing, grab and flip calls give exactly ten
    // entries.
    ASSERT_EQ(log.size(), 10u);
    const std::vector<CallKind> kinds = {CallKind::Cls,  CallKind::Rect,  CallKind::Oval, CallKind::Line,
                                         CallKind::Poly, CallKind::Image, CallKind::Tile, CallKind::Text,
                                         CallKind::Grab, CallKind::Flip};
    for (size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(log[i].kind, kinds[i]) << "call " << i;

    EXPECT_EQ(log[0].args, (std::vector<float>{9, 8, 7}));
    EXPECT_EQ(log[1].args, (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(log[1].state.red, 10);
    EXPECT_EQ(log[1].state.green, 20);
    EXPECT_EQ(log[1].state.blue, 30);
    EXPECT_EQ(log[1].state.alpha, 0.5f);
    EXPECT_EQ(log[1].state.blend, kAlphaBlend);
    // Rotation was set after the rectangle, so its record keeps 0; each record holds the state as
    // it was when the call was made.
    EXPECT_EQ(log[1].state.rotation, 0.0f);
    EXPECT_EQ(log[2].state.rotation, 90.0f);
    EXPECT_EQ(log[2].state.scaleX, 1.0f);
    EXPECT_EQ(log[3].args, (std::vector<float>{1, 1, 9, 9}));
    EXPECT_EQ(log[3].state.scaleX, 2.0f);
    EXPECT_EQ(log[3].state.scaleY, -1.0f);
    // The origin is set only after the line, so the line's record keeps the earlier origin of 0.
    EXPECT_EQ(log[3].state.originX, 0.0f);
    EXPECT_EQ(log[4].args, (std::vector<float>{0, 0, 10, 0, 5, 5}));
    EXPECT_EQ(log[4].state.originX, 3.0f);
    EXPECT_EQ(log[4].state.originY, 4.0f);
    // Image calls record only x and y as arguments; the image and the frame are kept in their own
    // fields.
    EXPECT_EQ(log[5].args, (std::vector<float>{11, 12}));
    EXPECT_EQ(log[5].image, image.get());
    EXPECT_EQ(log[5].frame, 1);
    EXPECT_EQ(log[6].args, (std::vector<float>{-3, -4}));
    EXPECT_EQ(log[6].frame, 0);
    EXPECT_EQ(log[7].text, Text("Hi"));
    EXPECT_EQ(log[7].args, (std::vector<float>{20, 30}));
    EXPECT_EQ(log[8].args, (std::vector<float>{2, 3}));
    EXPECT_EQ(log[8].frame, 1);
    EXPECT_EQ(log[9].args, (std::vector<float>{0}));
    EXPECT_EQ(log[9].state.red, 10) << "Flip shows the state in force";
}

TEST_F(HeadlessGraphics, CallsWithoutAnImageOrFrameDrawNothing) {
    ImageRef image = CreateImage(4, 4, 1);
    DrawImage(nullptr, 0, 0);
    // A one-frame image has only frame 0, so frames 1 and -1 are out of range, as is frame 3 in
    // the grab below.
    DrawImage(image, 0, 0, 1);
    DrawImage(image, 0, 0, -1);
    TileImage(nullptr);
    GrabImage(image, 0, 0, 3);
    DrawPoly({1, 2, 3, 4});  // two points are no polygon
    EXPECT_TRUE(pt::DrawLog().empty());
    // Seven values make three points; the odd 99 is dropped, leaving 6 coordinates.
    DrawPoly({0, 0, 4, 0, 0, 4, 99});
    ASSERT_EQ(pt::DrawLog().size(), 1u);
    EXPECT_EQ(pt::DrawLog()[0].args.size(), 6u) << "a lone trailing coordinate is dropped";
}

TEST_F(HeadlessGraphics, GrabGivesOpaqueBlack) {
    ImageRef image = CreateImage(3, 2, 1, -1);
    // Fills the frame with 0x7F, so the black that must follow can only have come from the grab.
    std::memset(image->pixmaps[0]->pixels.data(), 0x7F, image->pixmaps[0]->pixels.size());
    GrabImage(image, 5, 5);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            const std::uint8_t* p = image->pixmaps[0]->At(x, y);
            EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{0, 0, 0, 255}));
        }
    }
    PixmapRef screen = GrabBackBuffer();
    ASSERT_EQ(screen->width, 320);
    ASSERT_EQ(screen->height, 240);
    // The grabbed back buffer matches the 320x240 opened in SetUp and is opaque black right to its
    // far corner.
    EXPECT_EQ(screen->At(319, 239)[3], 255);
    EXPECT_EQ(screen->At(0, 0)[0], 0);
}

TEST(TextMetrics, CountsOnlyCodes32To127) {
    struct Case {
        std::u16string text;
        int width;
    } cases[] = {
        {u"", 0},
        {u"Fehler:", 56},
        {u" ", 8},
        {u"\u007f", 8},              // 127 is in the font's range
        {u"\u001f\u0080", 0},        // just outside on both sides
        {u"a\u00e4b\u20ac\nc", 24},  // umlaut, euro sign and newline skipped
        {u"\t", 0},
    };
    for (const Case& c : cases) {
        // Casting each char16_t to char serves only to label a failure, and non-ASCII characters
        // come out garbled.
        EXPECT_EQ(TextWidth(c.text), c.width) << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(TextHeight(c.text), 16);
    }
}

TEST_F(HeadlessGraphics, FlipCountsAndCallsTheHookAfterPresenting) {
    std::vector<int> seen;
    pt::OnFlip([&](int count) {
        seen.push_back(count);
        EXPECT_EQ(pt::DrawLog().back().kind, CallKind::Flip) << "hook runs after the present";
    });
    Flip(0);
    Flip(1);
    Flip(0);
    // The hook gets the running flip count, starting at 1.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(pt::FlipCount(), 3);
    pt::ClearDrawLog();
    // Clearing the log also sets the flip count back to 0, so the next flip counts as 1.
    EXPECT_EQ(pt::FlipCount(), 0);
    pt::OnFlip(nullptr);
    Flip(0);
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(pt::FlipCount(), 1);
}

// The hook removes itself while it is running; the second Flip must no longer call it.
TEST_F(HeadlessGraphics, HookMayRemoveItself) {
    int calls = 0;
    pt::OnFlip([&](int) {
        ++calls;
        pt::OnFlip(nullptr);
    });
    Flip(0);
    Flip(0);
    EXPECT_EQ(calls, 1);
}

TEST_F(HeadlessGraphics, FlipZeroAndOneNeverWait) {
    const auto start = pt::ClockNow();
    for (int i = 0; i < 5; ++i) Flip(i % 2);
    // Flips with 0 or 1 never advance the manual clock, so time stands still over all five.
    EXPECT_EQ(pt::ClockNow(), start);
}

TEST_F(HeadlessGraphics, FlipMinusOnePacesToSlotsFromTheOpening) {
    // Graphics() in SetUp opened the window at this time; slots lie at floor(k * 1000 / 60).
    const auto opened = pt::ClockNow();
    std::vector<std::int64_t> times;
    for (int i = 0; i < 4; ++i) {
        Flip(-1);
        times.push_back(pt::ClockNow() - opened);
    }
    // Slot k lies at floor(k * 1000 / 60) after the opening: 16, 33, 50 and 66 for k from 1 to 4.
    EXPECT_EQ(times, (std::vector<std::int64_t>{16, 33, 50, 66}));

    // Part way to the next slot: sleeps only the rest.
    pt::AdvanceClock(10);
    // The clock is at 66 + 10 = 76 and slot 5 is floor(5000 / 60) = 83, so the flip sleeps only
    // the remaining 7.
    Flip(-1);
    EXPECT_EQ(pt::ClockNow() - opened, 83);

    // A slot missed: presents at once and counts the next slots from now.
    pt::AdvanceClock(40);
    const auto late = pt::ClockNow();
    // At 83 + 40 = 123 both slot 6 (100) and slot 7 (116) have passed, so the flip presents at
    // once and the following slots are counted from 123: 16, then 33.
    Flip(-1);
    EXPECT_EQ(pt::ClockNow(), late);
    Flip(-1);
    EXPECT_EQ(pt::ClockNow() - late, 16);
    Flip(-1);
    EXPECT_EQ(pt::ClockNow() - late, 33);
}

TEST_F(HeadlessGraphics, DrawingWorksBeforeGraphicsInHeadlessMode) {
    EndGraphics();
    // In headless mode drawing needs no open window and is recorded all the same.
    DrawRect(1, 1, 2, 2);
    ASSERT_EQ(pt::DrawLog().size(), 1u);
    Graphics(10, 10);
    EXPECT_TRUE(pt::DrawLog().empty()) << "Graphics() clears the log";
}

// --- images -------------------------------------------------------------------

TEST(Images, AutomaticFlagsMaskBlackOnlyWherePicturesHaveNoAlpha) {
    // Column 0 is pure black, and column 1 is (1,0,0), which is just one step from black.
    auto pattern = [](int x, int) -> std::array<std::uint8_t, 4> {
        return x == 0 ? std::array<std::uint8_t, 4>{0, 0, 0, 255} : std::array<std::uint8_t, 4>{1, 0, 0, 255};
    };
    struct Case {
        bool hasAlpha;
        int flags;
        int blackAlpha;
    } cases[] = {
        {false, -1, 0},
        {false, kMaskedImage, 0},
        {true, -1, 255},
        {false, kFilteredImage, 255},
        {false, kDynamicImage, 255},
    };
    for (const Case& c : cases) {
        PixmapRef source = MakePixmap(2, 1, c.hasAlpha, pattern);
        ImageRef image = LoadImage(source, c.flags);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixmaps[0]->At(0, 0)[3], c.blackAlpha)
            << "hasAlpha " << c.hasAlpha << " flags " << c.flags;
        EXPECT_EQ(image->pixmaps[0]->At(1, 0)[3], 255) << "near-black (1,0,0) stays opaque";
        EXPECT_EQ(source->At(0, 0)[3], 255) << "the source pixmap is not changed";
    }
    // Automatic flags on a picture without alpha resolve to masked and filtered, and the masked
    // copy gains an alpha channel.
    EXPECT_EQ(LoadImage(MakePixmap(1, 1, false, pattern), -1)->flags, kMaskedImage | kFilteredImage);
    EXPECT_TRUE(LoadImage(MakePixmap(1, 1, false, pattern), -1)->pixmaps[0]->hasAlpha);
    EXPECT_EQ(CreateImage(2, 2, 1, kDynamicImage)->flags, kDynamicImage);
}

TEST(Images, CreateImageRefusesMorePixelsThanAPictureMayHold) {
    const struct {
        int width, height, frames;
    } refused[] = {
        {100000, 100000, 1},  // far beyond memory
        {65537, 1024, 1},     // one row past the ceiling
        {46341, 46341, 1},    // int pixel count overflows
        {4096, 4096, 5},      // each frame fits, all do not
        {1, 1, 2147483647},   // frames alone
    };
    for (const auto& c : refused) {
        EXPECT_EQ(CreateImage(c.width, c.height, c.frames), nullptr)
            << c.width << "x" << c.height << " x" << c.frames;
    }
    // 16400 wide with 3 frames must still be accepted, so width alone does not decide whether an
    // image is refused.
    ImageRef wide = CreateImage(16400, 2, 3);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->Frames(), 3);
}

TEST(Images, AnimImageCutsCellsRowByRowFromTheFirst) {
    // 3 x 2 cells of 2 x 2 pixels; each pixel's red value is its cell number.
    PixmapRef sheet = MakePixmap(7, 5, true, [](int x, int y) -> std::array<std::uint8_t, 4> {
        return {static_cast<std::uint8_t>((y / 2) * 3 + x / 2), static_cast<std::uint8_t>(x),
                static_cast<std::uint8_t>(y), 255};
    });
    struct Case {
        int first, count;
        bool ok;
    } cases[] = {{0, 6, true},  {2, 3, true},   {5, 1, true}, {0, 7, false},
                 {4, 3, false}, {-1, 2, false}, {0, 0, false}};
    for (const Case& c : cases) {
        ImageRef image = LoadAnimImage(sheet, 2, 2, c.first, c.count, kDynamicImage);
        ASSERT_EQ(image != nullptr, c.ok) << c.first << "+" << c.count;
        if (!image) continue;
        ASSERT_EQ(image->Frames(), c.count);
        EXPECT_EQ(image->width, 2);
        EXPECT_EQ(image->height, 2);
        for (int f = 0; f < c.count; ++f) {
            const int cell = c.first + f;
            for (int y = 0; y < 2; ++y) {
                for (int x = 0; x < 2; ++x) {
                    const std::uint8_t* p = image->pixmaps[f]->At(x, y);
                    EXPECT_EQ(p[0], cell);
                    // Cells run left to right and then down, so cell 4 sits in column 1 and row 1,
                    // and its pixels have green 2 + x and blue 2 + y.
                    EXPECT_EQ(p[1], (cell % 3) * 2 + x);
                    EXPECT_EQ(p[2], (cell / 3) * 2 + y);
                }
            }
        }
    }
    EXPECT_FALSE(LoadAnimImage(sheet, 0, 2, 0, 1));
    // An 8-pixel cell does not fit in the 7-pixel-wide sheet, so there is no whole cell to cut.
    EXPECT_FALSE(LoadAnimImage(sheet, 8, 2, 0, 1)) << "no whole cell";
    EXPECT_FALSE(LoadAnimImage(PixmapRef(), 2, 2, 0, 1));
    EXPECT_FALSE(LoadAnimImage(Text("/nonexistent/strip.png"), 2, 2, 0, 1));
}

TEST(Images, HandlesAndSizes) {
    ImageRef image = CreateImage(25, 10, 2);
    ASSERT_TRUE(image);
    EXPECT_EQ(ImageWidth(image), 25);
    EXPECT_EQ(ImageHeight(image), 10);
    EXPECT_EQ(image->Frames(), 2);
    EXPECT_EQ(image->handleX, 0.0f);
    MidHandleImage(image);
    // The mid handle is half the size, 25 / 2 = 12.5 and 10 / 2 = 5, kept as float without
    // rounding.
    EXPECT_EQ(image->handleX, 12.5f);
    EXPECT_EQ(image->handleY, 5.0f);
    SetImageHandle(image, 0, 0);
    EXPECT_EQ(image->handleX, 0.0f);
    EXPECT_EQ(image->pixmaps[1]->At(24, 9)[3], 0) << "created transparent";
    EXPECT_FALSE(CreateImage(0, 5));
    EXPECT_FALSE(CreateImage(5, 5, 0));
    // A null image gives 0, and MidHandleImage on null is expected to return without doing
    // anything.
    EXPECT_EQ(ImageWidth(nullptr), 0);
    MidHandleImage(nullptr);
}

TEST(Images, CopyPixmapIsIndependent) {
    PixmapRef a = CreatePixmap(2, 2, false);
    PixmapRef b = CopyPixmap(a);
    b->At(1, 1)[0] = 200;
    // Writing to the copy leaves the original's pixel at 0, so the two pixmaps share no pixel
    // buffer.
    EXPECT_EQ(a->At(1, 1)[0], 0);
    EXPECT_FALSE(b->hasAlpha);
    EXPECT_FALSE(CopyPixmap(nullptr));
    EXPECT_EQ(PixmapWidth(nullptr), 0);
}

// --- PNG decoding -------------------------------------------------------------

struct PngCase {
    const char* name;
    fixtures::PngPicture picture;
    bool hasAlpha;
    // Expected RGBA of each pixel, row by row.
    std::vector<std::array<int, 4>> pixels;
};

std::vector<PngCase> PngCases() {
    std::vector<PngCase> cases;
    {
        fixtures::PngPicture s;
        s.width = 2;
        s.colorType = PNG_COLOR_TYPE_RGB;
        s.rows = {10, 20, 30, 0, 0, 0};
        cases.push_back({"rgb8", s, false, {{10, 20, 30, 255}, {0, 0, 0, 255}}});
    }
    {
        fixtures::PngPicture s;
        s.width = 2;
        s.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
        s.rows = {10, 20, 30, 40, 0, 0, 0, 255};
        cases.push_back({"rgba8", s, true, {{10, 20, 30, 40}, {0, 0, 0, 255}}});
    }
    {
        fixtures::PngPicture s;
        s.width = 3;
        s.colorType = PNG_COLOR_TYPE_PALETTE;
        s.bitDepth = 2;
        s.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
        // 2-bit indices are packed from the top bit down: 00, 01 and 10, followed by two unused
        // padding bits.
        s.rows = {0b00011000};  // indices 0, 1, 2
        cases.push_back({"palette2", s, false, {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}}});
    }
    {
        fixtures::PngPicture s;
        s.width = 2;
        s.colorType = PNG_COLOR_TYPE_PALETTE;
        s.palette = {{1, 2, 3}, {4, 5, 6}};
        // tRNS gives palette entry 0 alpha 0 and entry 1 alpha 128, so the decoded picture gains
        // an alpha channel.
        s.trns = {0, 128};
        s.rows = {0, 1};
        cases.push_back({"palette+tRNS", s, true, {{1, 2, 3, 0}, {4, 5, 6, 128}}});
    }
    {
        fixtures::PngPicture s;
        s.width = 8;
        s.colorType = PNG_COLOR_TYPE_GRAY;
        s.bitDepth = 1;
        // 1-bit grey reads bits 1,0,1,0,0,0,0,0 from the top, with 1 as white (255) and 0 as
        // black.
        s.rows = {0b10100000};
        cases.push_back({"grey1",
                         s,
                         false,
                         {{255, 255, 255, 255},
                          {0, 0, 0, 255},
                          {255, 255, 255, 255},
                          {0, 0, 0, 255},
                          {0, 0, 0, 255},
                          {0, 0, 0, 255},
                          {0, 0, 0, 255},
                          {0, 0, 0, 255}}});
    }
    {
        fixtures::PngPicture s;
        s.width = 2;
        s.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
        s.rows = {100, 50, 0, 255};
        cases.push_back({"grey+alpha", s, true, {{100, 100, 100, 50}, {0, 0, 0, 255}}});
    }
    {
        fixtures::PngPicture s;
        s.width = 2;
        s.colorType = PNG_COLOR_TYPE_GRAY;
        // Grey value 7 is the transparent key, so the first pixel gets alpha 0 and the picture
        // counts as having alpha.
        s.trns = {7};
        s.rows = {7, 8};
        cases.push_back({"grey+tRNS", s, true, {{7, 7, 7, 0}, {8, 8, 8, 255}}});
    }
    {
        fixtures::PngPicture s;
        s.width = 1;
        s.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
        s.bitDepth = 16;
        // 16-bit samples are big-endian and keep their high byte: 0xFFFF gives 255, 0x8000 gives
        // 128, and alpha 0x1234 gives 0x12.
        s.rows = {0xFF, 0xFF, 0x80, 0x00, 0x00, 0x00, 0x12, 0x34};
        cases.push_back({"rgba16", s, true, {{255, 128, 0, 0x12}}});
    }
    {
        fixtures::PngPicture s;
        s.width = 1;
        s.colorType = PNG_COLOR_TYPE_GRAY;
        s.bitDepth = 16;
        s.rows = {0x40, 0x00};
        cases.push_back({"grey16", s, false, {{64, 64, 64, 255}}});
    }
    {
        // Interlaced: Adam7 spreads a 3x3 picture over several passes.
        fixtures::PngPicture s;
        s.width = 3;
        s.height = 3;
        s.interlaced = true;
        s.colorType = PNG_COLOR_TYPE_RGB;
        std::vector<std::array<int, 4>> expect;
        for (int i = 0; i < 9; ++i) {
            // Pixel i gets (i * 20, i, 9), so each of the 9 pixels can be told apart after the
            // passes are put back together.
            s.rows.insert(s.rows.end(), {static_cast<std::uint8_t>(i * 20), static_cast<std::uint8_t>(i), 9});
            expect.push_back({i * 20, i, 9, 255});
        }
        cases.push_back({"interlaced", s, false, expect});
    }
    return cases;
}

TEST(PngDecoding, EveryColourTypeBecomesRgba8) {
    fixtures::TempDir dir;
    for (const PngCase& c : PngCases()) {
        // The encoded file is written out so that the test goes through LoadPixmap's path lookup,
        // not straight to the decoder.
        const std::vector<std::uint8_t> bytes = fixtures::EncodePng(c.picture);
        ASSERT_FALSE(bytes.empty()) << c.name;
        const std::string path = dir.File(std::string(c.name) + ".png");
        fixtures::WriteBytes(path, bytes);
        PixmapRef p = LoadPixmap(FromSystemPath(path));
        ASSERT_TRUE(p) << c.name;
        EXPECT_EQ(PixmapWidth(p), c.picture.width) << c.name;
        EXPECT_EQ(PixmapHeight(p), c.picture.height) << c.name;
        EXPECT_EQ(p->hasAlpha, c.hasAlpha) << c.name;
        for (size_t i = 0; i < c.pixels.size(); ++i) {
            const std::uint8_t* px =
                p->At(static_cast<int>(i) % c.picture.width, static_cast<int>(i) / c.picture.width);
            EXPECT_EQ((std::array<int, 4>{px[0], px[1], px[2], px[3]}), c.pixels[i])
                << c.name << " pixel " << i;
        }
    }
}

TEST(PngDecoding, MaskingFollowsTheFilesAlphaChannel) {
    fixtures::TempDir dir;
    PixmapRef picture = MakePixmap(2, 1, false, [](int x, int) -> std::array<std::uint8_t, 4> {
        return {static_cast<std::uint8_t>(x * 200), 0, 0, 255};
    });
    ASSERT_TRUE(pt::SavePixmapPng(picture, dir.File("rgb.png")));
    // Setting the flag makes SavePixmapPng write an RGBA file instead of RGB, with the same
    // pixels.
    picture->hasAlpha = true;
    ASSERT_TRUE(pt::SavePixmapPng(picture, dir.File("rgba.png")));
    ImageRef noAlpha = LoadImage(FromSystemPath(dir.File("rgb.png")));
    ImageRef withAlpha = LoadImage(FromSystemPath(dir.File("rgba.png")));
    ASSERT_TRUE(noAlpha && withAlpha);
    // Only the file without alpha gets its black pixel masked; the RGBA file keeps its black pixel
    // opaque.
    EXPECT_EQ(noAlpha->pixmaps[0]->At(0, 0)[3], 0);
    EXPECT_EQ(noAlpha->pixmaps[0]->At(1, 0)[3], 255);
    EXPECT_EQ(withAlpha->pixmaps[0]->At(0, 0)[3], 255);
}

TEST(PngDecoding, EveryTruncationAndDamageGivesNull) {
    // Uses the last case, the interlaced 3x3 picture, so the cuts and bit flips also land inside
    // the Adam7 data.
    const PngCase c = PngCases().back();
    std::vector<std::uint8_t> bytes = fixtures::EncodePng(c.picture);
    ASSERT_TRUE(detail::DecodePngMemory(bytes.data(), bytes.size()));
    // Cut before the final IEND chunk is still a whole picture; any shorter cut loses pixel data.
    for (size_t n = 0; n + 12 < bytes.size(); ++n) {
        EXPECT_FALSE(detail::DecodePngMemory(bytes.data(), n)) << "cut at " << n;
    }
    // A flipped bit anywhere after the signature breaks a checksum, the header or the data.
    for (size_t i = 8; i + 12 < bytes.size(); ++i) {
        std::vector<std::uint8_t> damaged = bytes;
        damaged[i] ^= 0x10;
        EXPECT_FALSE(detail::DecodePngMemory(damaged.data(), damaged.size())) << "byte " << i;
    }
    EXPECT_FALSE(detail::DecodePngMemory(nullptr, 0));
}

// A valid chunk stream (with correct checksums) whose header claims a huge picture.
std::vector<std::uint8_t> HostileHeader(std::uint32_t width, std::uint32_t height) {
    fixtures::PngPicture s;
    s.colorType = PNG_COLOR_TYPE_GRAY;
    s.rows = {0};
    std::vector<std::uint8_t> bytes = fixtures::EncodePng(s);
    auto put32 = [&](size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    };
    // In the PNG layout the 8-byte signature comes first, then the IHDR length at 8 and its type
    // at 12, so width sits at 16 and height at 20.
    put32(16, width);
    put32(20, height);
    // The IHDR CRC at 29 covers the 4 type bytes and 13 data bytes from offset 12; crc32(0,
    // nullptr, 0) gives zlib's starting value.
    put32(29, static_cast<std::uint32_t>(crc32(crc32(0, nullptr, 0), bytes.data() + 12, 17)));
    return bytes;
}

TEST(PngDecoding, HostileHeadersAreRefusedBeforeAllocating) {
    for (auto [w, h] : std::vector<std::pair<std::uint32_t, std::uint32_t>>{
             {60000, 60000}, {0x7FFFFFFF, 1}, {1, 0x7FFFFFFF}, {9000, 9000}, {4000, 4000}}) {
        std::vector<std::uint8_t> bytes = HostileHeader(w, h);
        EXPECT_FALSE(detail::DecodePngMemory(bytes.data(), bytes.size())) << w << "x" << h;
    }
}

TEST(PngDecoding, MissingAndForeignFilesGiveNull) {
    fixtures::TempDir dir;
    EXPECT_FALSE(LoadPixmap(FromSystemPath(dir.File("none.png"))));
    fixtures::WriteBytes(dir.File("text.png"), {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'});
    EXPECT_FALSE(LoadPixmap(FromSystemPath(dir.File("text.png"))));
    fixtures::WriteBytes(dir.File("empty.png"), {});
    EXPECT_FALSE(LoadPixmap(FromSystemPath(dir.File("empty.png"))));
    // A directory path must fail like a missing file.
    EXPECT_FALSE(LoadPixmap(FromSystemPath(dir.Path().string())));
    EXPECT_FALSE(LoadImage(FromSystemPath(dir.File("none.png"))));
}

TEST(PngDecoding, LoadsThroughTheCaseInsensitiveLookup) {
    fixtures::TempDir dir;
    std::filesystem::create_directory(dir.Path() / "Gfx");
    // The file is stored with mixed case and looked up in lower case, so the lookup must match
    // names regardless of case.
    ASSERT_TRUE(pt::SavePixmapPng(CreatePixmap(3, 2, true), dir.File("Gfx/Tiles.PNG")));
    PixmapRef p = LoadPixmap(FromSystemPath(dir.File("gfx/tiles.png")));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->width, 3);
}

TEST(SavePixmapPng, RoundTripsPixelsAndRefusesBadInput) {
    fixtures::TempDir dir;
    PixmapRef p = MakePixmap(5, 3, true, [](int x, int y) -> std::array<std::uint8_t, 4> {
        // Alpha values x * 60 + y differ for each pixel, so the round trip has to keep the alpha
        // channel exactly.
        return {static_cast<std::uint8_t>(x * 50), static_cast<std::uint8_t>(y * 80), 7,
                static_cast<std::uint8_t>(x * 60 + y)};
    });
    ASSERT_TRUE(pt::SavePixmapPng(p, dir.File("a.png")));
    PixmapRef back = LoadPixmap(FromSystemPath(dir.File("a.png")));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->hasAlpha);
    EXPECT_EQ(back->pixels, p->pixels);
    EXPECT_FALSE(pt::SavePixmapPng(nullptr, dir.File("b.png")));
    EXPECT_FALSE(pt::SavePixmapPng(CreatePixmap(0, 0), dir.File("b.png")));
    // Saving fails when the target's parent directories do not exist.
    EXPECT_FALSE(pt::SavePixmapPng(p, dir.File("missing/dir/c.png")));
}

// --- FreeImage decoding ---------------------------------------------------------

TEST(FreeImageDecoding, DecodesPngsWithAndWithoutAlpha) {
    fixtures::TempDir dir;
    PixmapRef p = MakePixmap(4, 3, false, [](int x, int y) -> std::array<std::uint8_t, 4> {
        return {static_cast<std::uint8_t>(x * 60), static_cast<std::uint8_t>(y * 100), 33, 255};
    });
    ASSERT_TRUE(pt::SavePixmapPng(p, dir.File("rgb.png")));
    FreeImageRef rgb = LoadFreeImage(FromSystemPath(dir.File("rgb.png")));
    ASSERT_TRUE(rgb && rgb->pixmap);
    EXPECT_FALSE(rgb->pixmap->hasAlpha);
    EXPECT_EQ(rgb->pixmap->width, 4);
    EXPECT_EQ(rgb->pixmap->height, 3);
    // The pixmap was saved without alpha but all its alpha bytes are 255, so the whole buffer,
    // alpha included, must match.
    EXPECT_EQ(rgb->pixmap->pixels, p->pixels) << "top row first, RGBA order";

    p->At(1, 2)[3] = 99;
    p->hasAlpha = true;
    ASSERT_TRUE(pt::SavePixmapPng(p, dir.File("rgba.png")));
    FreeImageRef rgba = LoadFreeImage(FromSystemPath(dir.File("rgba.png")));
    ASSERT_TRUE(rgba && rgba->pixmap);
    EXPECT_TRUE(rgba->pixmap->hasAlpha);
    EXPECT_EQ(rgba->pixmap->pixels, p->pixels);
}

TEST(FreeImageDecoding, DecodesEveryColourType) {
    for (const PngCase& c : PngCases()) {
        const std::vector<std::uint8_t> bytes = fixtures::EncodePng(c.picture);
        FreeImageRef image =
            detail::LoadFreeImageFromStream(detail::MemoryStream(bytes.data(), bytes.size()));
        ASSERT_TRUE(image && image->pixmap) << c.name;
        EXPECT_EQ(image->pixmap->width, c.picture.width) << c.name;
        for (size_t i = 0; i < c.pixels.size(); ++i) {
            const std::uint8_t* px =
                image->pixmap->At(static_cast<int>(i) % c.picture.width, static_cast<int>(i) / c.picture.width);
            // Colour exactly; 16-bit samples may round differently from libpng's scaling.
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(px[k], c.pixels[i][k], 1) << c.name << " pixel " << i;
        }
    }
}

// The fuzz seeds are every colour type the games may meet: both decoders read them alike.
TEST(FreeImageDecoding, SeedPicturesDecodeAsWithLibpng) {
    // The seed directory is found three levels above TEST_DATA_DIR, under fuzz/corpus/png.
    const std::filesystem::path seeds =
        std::filesystem::path(TEST_DATA_DIR).parent_path().parent_path().parent_path() / "fuzz" / "corpus" /
        "png";
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(seeds)) {
        const String path = FromSystemPath(entry.path().string());
        PixmapRef viaPng = LoadPixmap(path);
        FreeImageRef viaFreeImage = LoadFreeImage(path);
        const std::string name = entry.path().filename().string();
        ASSERT_TRUE(viaPng) << name;
        ASSERT_TRUE(viaFreeImage && viaFreeImage->pixmap) << name;
        const TPixmap& a = *viaPng;
        const TPixmap& b = *viaFreeImage->pixmap;
        ASSERT_EQ(a.width, b.width) << name;
        ASSERT_EQ(a.height, b.height) << name;
        EXPECT_EQ(a.hasAlpha, b.hasAlpha) << name;
        int differing = 0;
        // Counts the bytes that differ by more than 1 between the two decoders, so a difference of
        // one step from rounding is allowed.
        for (size_t i = 0; i < a.pixels.size(); ++i) differing += std::abs(a.pixels[i] - b.pixels[i]) > 1;
        EXPECT_EQ(differing, 0) << name;
        ++checked;
    }
    // At least ten seed files must have been compared, so an empty or moved directory cannot pass
    // unnoticed.
    EXPECT_GE(checked, 10);
}

TEST(FreeImageDecoding, FindsAFileWhoseNameDiffersInCase) {
    fixtures::TempDir dir;
    std::filesystem::create_directory(dir.Path() / "gfx");
    ASSERT_TRUE(pt::SavePixmapPng(CreatePixmap(6, 2, true), dir.File("gfx/portal.png")));
    FreeImageRef image = LoadFreeImage(FromSystemPath(dir.File("GFX/Portal.png")));
    ASSERT_TRUE(image && image->pixmap);
    EXPECT_EQ(image->pixmap->width, 6);
}

TEST(FreeImageDecoding, BrokenInputGivesNull) {
    fixtures::TempDir dir;
    EXPECT_FALSE(LoadFreeImage(FromSystemPath(dir.File("missing.png"))));
    const PngCase c = PngCases().front();
    std::vector<std::uint8_t> bytes = fixtures::EncodePng(c.picture);
    ::testing::internal::CaptureStdout();
    for (size_t n :
         {size_t{0}, size_t{4}, size_t{8}, size_t{20}, size_t{33}, bytes.size() / 2, bytes.size() - 13}) {
        EXPECT_FALSE(detail::LoadFreeImageFromStream(detail::MemoryStream(bytes.data(), n)))
            << "cut at " << n;
    }
    for (auto [w, h] : std::vector<std::pair<std::uint32_t, std::uint32_t>>{{60000, 60000}, {9000, 9000}}) {
        std::vector<std::uint8_t> hostile = HostileHeader(w, h);
        EXPECT_FALSE(detail::LoadFreeImageFromStream(detail::MemoryStream(hostile.data(), hostile.size())));
    }
    const std::string printed = ::testing::internal::GetCapturedStdout();
    // Standard output is captured around the broken inputs, and the library's error messages must
    // appear in it.
    EXPECT_NE(printed.find("FreeImage"), std::string::npos) << "the library's messages reach standard output";
}

TEST(MemoryStream, ReadsSeeksAndStopsAtTheEnd) {
    const std::uint8_t data[] = {1, 2, 3, 4, 5};
    StreamRef s = detail::MemoryStream(data, sizeof data);
    std::uint8_t out[8] = {};
    EXPECT_EQ(s->Read(out, 3), 3);
    EXPECT_EQ(s->Pos(), 3);
    // Only 2 of the 8 requested bytes remain, so the read gives a short count and sets failed.
    EXPECT_EQ(s->Read(out, 8), 2);
    EXPECT_EQ(out[1], 5);
    // The second read leaves out[0] = 4 and out[1] = 5, and out[2], which the first read had set
    // to 3, is now zero-filled.
    EXPECT_EQ(out[2], 0) << "past the end reads zeros";
    EXPECT_TRUE(s->failed);
    EXPECT_TRUE(s->Seek(1));
    EXPECT_FALSE(s->Seek(6));
    EXPECT_FALSE(s->Seek(-1));
    // The refused seeks to 6 and -1 leave the position at 1, where the last successful seek put
    // it.
    EXPECT_EQ(s->Pos(), 1);
    EXPECT_EQ(s->Size(), 5);
}

}  // namespace
