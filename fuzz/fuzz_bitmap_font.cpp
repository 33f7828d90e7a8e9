// Fuzz body: a BMFont text file through the bitmap-font reader. An accepted font must be
// self-consistent: every glyph on a page it declares, every lookup answering.
#include <string>
#include <string_view>

#include "engine/assets/bitmap_font_reader.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_environment.h"
#include "fuzz/fuzz_targets.h"

namespace pelmora::fuzz {

// Parses the input as a font and aborts through PELMORA_FUZZ_CHECK when the result breaks a rule.
// A refusal is a normal outcome as long as its error starts with the file name. An accepted font
// has its pages, glyphs and kernings checked in turn, with each stored entry compared to what the
// lookup methods return.
int fuzzOneBitmapFont(const uint8_t* data, size_t size) {
    ensureFuzzEnvironment();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string name = "fuzz.fnt";
    engine::ReadResult<engine::BitmapFontData> read = engine::parseBitmapFont(text, name);
    if (!read.ok()) {
        PELMORA_FUZZ_CHECK(read.error().rfind(name, 0) == 0, "a refused font's error names the file");
        return 0;
    }
    const engine::BitmapFontData& font = read.value();
    PELMORA_FUZZ_CHECK(font.pagePaths.size() == font.pages.size(), "one path per page");
    for (const auto& [id, glyph] : font.chars) {
        PELMORA_FUZZ_CHECK(glyph.id == id, "a glyph is filed under its own id");
        PELMORA_FUZZ_CHECK(font.findChar(id) == &glyph, "lookup finds the glyph");
        // The sign is tested first, since a negative page cast to size_t would become a huge
        // number.
        PELMORA_FUZZ_CHECK(glyph.page >= 0 && static_cast<size_t>(glyph.page) < font.pages.size(),
                           "a glyph lies on a declared page");
        PELMORA_FUZZ_CHECK(glyph.x >= 0 && glyph.y >= 0 && glyph.width >= 0 && glyph.height >= 0,
                           "a glyph's rectangle is not negative");
        // The sums are made in long long so that a large x plus a large width cannot overflow int
        // and pass as small.
        PELMORA_FUZZ_CHECK(static_cast<long long>(glyph.x) + glyph.width <= font.common.scaleW &&
                               static_cast<long long>(glyph.y) + glyph.height <= font.common.scaleH,
                           "a glyph lies inside its page");
    }
    for (const auto& [pair, amount] : font.kernings) {
        // The key packs two ids, the first in the high 32 bits: 0x0000004100000056 splits into
        // 0x41 and 0x56.
        const auto first = static_cast<uint32_t>(pair >> 32);
        const auto second = static_cast<uint32_t>(pair & 0xffffffffu);
        PELMORA_FUZZ_CHECK(font.getKerning(first, second) == amount, "kerning lookup answers its entry");
    }
    return 0;
}

}  // namespace pelmora::fuzz
