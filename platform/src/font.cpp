// The built-in font's glyph table, compiled in so that no font file is read at run time.
#include <cstdint>

#include "backend.h"

namespace platform::detail {
namespace {

constexpr std::uint8_t kGlyphs[kLastGlyph - kFirstGlyph + 1][kGlyphHeight] = {
#include "font_glyphs.inc"
};

}  // namespace

const std::uint8_t* GlyphRows(int code) {
    if (code < kFirstGlyph || code > kLastGlyph) return nullptr;
    return kGlyphs[code - kFirstGlyph];
}

}  // namespace platform::detail
