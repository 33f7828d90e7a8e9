// Labels: TrueType rasterising through SDL_ttf and bitmap-font glyph layout.
#include "engine/nodes/label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <map>
#include <unordered_map>

#include "engine/assets/bitmap_font_reader.h"
#include "engine/assets/texture_cache.h"
#include "engine/base/log.h"
#include "engine/core/create_helpers.h"
#include "engine/render/asset_files.h"
#include "engine/render/display_scale.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {

// Open fonts by (path, pixel size), kept for the process: labels change size and text often.
struct FontCache {
    // Owns the handles: openFont() hands out these same pointers, so a caller must not close one.
    // Points sizes that round to the same pixel size share an entry.
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;
    ~FontCache() {
        // Fonts go first, because a font must not be closed after TTF_Quit() has shut the library
        // down.
        for (auto& entry : fonts) TTF_CloseFont(entry.second);
        if (TTF_WasInit()) TTF_Quit();
    }
};

// Returns a font owned by the cache, or nullptr after logging the reason. A failure is not
// remembered, so the next call with the same name tries again. Labels with the same file and pixel
// size get the same handle, so state set on it, such as the wrap alignment, carries over from one
// label to the next.
TTF_Font* openFont(const std::string& name, float pointSize) {
    static FontCache cache;
    auto& fonts = cache.fonts;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        ENGINE_LOG_ERROR("label: SDL_ttf cannot start (%s)", TTF_GetError());
        return nullptr;
    }
    std::string path = resolveAssetPath(name);
    if (path.empty()) {
        ENGINE_LOG_ERROR("%s: font file not found", name.c_str());
        return nullptr;
    }
    // Rasterising happens in pixels: 12 points at a scale of 2 open at 24, and so do 12.2 points,
    // since 24.4 rounds down. The lower bound keeps a zero or negative size from asking for less
    // than one pixel.
    int pixels = std::max(1, static_cast<int>(std::lround(pointSize * getContentScaleFactor())));
    auto key = std::make_pair(path, pixels);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixels);
    if (!font) {
        ENGINE_LOG_ERROR("%s: cannot open font (%s)", path.c_str(), TTF_GetError());
        return nullptr;
    }
    fonts[key] = font;
    return font;
}

// Parses a .fnt file once per resolved path and shares the immutable result between labels. Only a
// font that parsed and names at least one page is stored; anything else logs and returns nullptr,
// and the file is read again on the next request.
std::shared_ptr<const BitmapFontData> loadBitmapFont(const std::string& name) {
    static std::unordered_map<std::string, std::shared_ptr<const BitmapFontData>> fonts;
    std::string path = resolveAssetPath(name);
    if (path.empty()) {
        ENGINE_LOG_ERROR("%s: bitmap font file not found", name.c_str());
        return nullptr;
    }
    if (auto it = fonts.find(path); it != fonts.end()) return it->second;
    auto result = readBitmapFont(path);
    if (!result.ok()) {
        ENGINE_LOG_ERROR("%s", result.error().c_str());
        return nullptr;
    }
    auto font = std::make_shared<const BitmapFontData>(std::move(result).value());
    if (font->pagePaths.empty()) {
        ENGINE_LOG_ERROR("%s: the font has no page image", path.c_str());
        return nullptr;
    }
    fonts[path] = font;
    return font;
}

// Decodes UTF-8; malformed bytes come out as U+FFFD one byte at a time.
std::vector<uint32_t> decodeUtf8(const std::string& s) {
    // One lead byte gives the number of continuation bytes. C3 A9 has one: C3 & 1F is 3, then (3
    // << 6) | 29 hex gives E9. E2 82 41 claims two but the last is no continuation byte, so the
    // result is FFFD, FFFD, 41.
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // The added 1 switches the length test off for ASCII, where i is already known to be in
        // range. For longer sequences the test rejects one cut short by the end of the string.
        if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The shift leaves just the payload bits of the lead byte: 1F, 0F or 07 hex for one, two
        // or three continuation bytes.
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) >> 6) != 2) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Moves on by one byte rather than by the claimed length, so a good character right
            // after a broken sequence is still decoded.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

// Multiplies two channels as fractions of 255, rounded to nearest. 255 is neutral (255 and 80 give
// 80), and 128 with 128 gives 64. The product is computed as int, so it cannot overflow a byte
// before the division.
uint8_t mul(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); }

}  // namespace

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    // The box width doubles as the wrap width; a width of zero means no wrapping.
    Label* label = createWithTTF(TTFConfig{fontFile, fontSize}, text, hAlignment, dimensions.width);
    if (label) {
        // Written straight to the field because setDimensions() lays the text out again right
        // after and picks it up there.
        label->vAlignment_ = vAlignment;
        label->setDimensions(dimensions.width, dimensions.height);
    }
    return label;
}

Label* Label::createWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment hAlignment,
                            float maxLineWidth) {
    return createAutoreleased<Label>(&Label::initWithTTF, config, text, hAlignment, maxLineWidth);
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlignment,
                               float maxLineWidth, const Vec2&) {
    return createAutoreleased<Label>(&Label::initWithBMFont, fntFile, text, hAlignment, maxLineWidth);
}

Label::Label() = default;
Label::~Label() = default;

// Opens the font first so that a bad file or size fails before any text state is set. The handle
// is not kept: layoutTrueType() asks openFont() again and gets the cached one.
bool Label::initWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment hAlignment,
                        float maxLineWidth) {
    if (!Node::init()) return false;
    if (!openFont(config.fontFilePath, config.fontSize)) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // Must be set before updateContent(), which chooses the layout by kind_ and does nothing while
    // it is None.
    kind_ = Kind::TrueType;
    ttfConfig_ = config;
    text_ = text;
    hAlignment_ = hAlignment;
    maxLineWidth_ = std::max(0.0f, maxLineWidth);
    updateContent();
    return true;
}

// Stores text, alignment and wrap width before loading the font, because setBMFontFilePath() runs
// the layout itself. If loading fails, kind_ stays None and the label draws nothing.
bool Label::initWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlignment,
                           float maxLineWidth) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    text_ = text;
    hAlignment_ = hAlignment;
    maxLineWidth_ = std::max(0.0f, maxLineWidth);
    return setBMFontFilePath(fntFile);
}

bool Label::setBMFontFilePath(const std::string& fntFile) {
    auto font = loadBitmapFont(fntFile);
    if (!font) return false;
    // Pages collect in a local list, in the order of pagePaths, since a glyph's page number
    // indexes this list. The members are replaced only once every page has loaded, so a failure
    // halfway leaves the old font, pages and glyphs working together.
    std::vector<RefPtr<Texture2D>> pages;
    for (const std::string& page : font->pagePaths) {
        Texture2D* texture = TextureCache::getInstance()->addImage(page);
        if (!texture) {
            ENGINE_LOG_ERROR("%s: cannot load the font page %s", fntFile.c_str(), page.c_str());
            return false;
        }
        pages.emplace_back(texture);
    }
    kind_ = Kind::Bitmap;
    bmFontPath_ = fntFile;
    bmFont_ = std::move(font);
    pages_ = std::move(pages);
    // The glyphs from the previous layout still refer to the old page list, so they have to be
    // rebuilt before the next draw.
    updateContent();
    return true;
}

void Label::setString(const std::string& text) {
    // Equal text returns early, which spares a TrueType label a new rasterisation and texture.
    if (text == text_) return;
    text_ = text;
    updateContent();
}

// Counts line breaks too, and each malformed byte as one character.
size_t Label::getStringLength() const { return decodeUtf8(text_).size(); }

bool Label::setTTFConfig(const TTFConfig& config) {
    // Nothing is modified before this check, which is what keeps the label unchanged on failure.
    if (!openFont(config.fontFilePath, config.fontSize)) return false;
    kind_ = Kind::TrueType;
    ttfConfig_ = config;
    bmFont_.reset();
    pages_.clear();
    updateContent();
    return true;
}

void Label::setSystemFontSize(float size) {
    if (kind_ != Kind::TrueType) return;
    // Works on a copy, so that ttfConfig_ keeps the old size if the new one cannot be opened. The
    // failure is logged by openFont() and not reported to the caller.
    TTFConfig config = ttfConfig_;
    config.fontSize = size;
    setTTFConfig(config);
}

// Sets both axes before a single layout; calling the two separate setters would lay the text out
// twice.
void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    hAlignment_ = h;
    vAlignment_ = v;
    updateContent();
}

void Label::setHorizontalAlignment(TextHAlignment h) {
    hAlignment_ = h;
    updateContent();
}

void Label::setVerticalAlignment(TextVAlignment v) {
    vAlignment_ = v;
    updateContent();
}

void Label::setDimensions(float width, float height) {
    dimensions_ = Size(std::max(0.0f, width), std::max(0.0f, height));
    // A positive width replaces the wrap width, but zero leaves the earlier one in force: after
    // (200, 0) and then (0, 0) the box fits the text again while lines still wrap at 200.
    // setMaxLineWidth() works the other way round and never alters the box.
    if (dimensions_.width > 0) maxLineWidth_ = dimensions_.width;
    updateContent();
}

void Label::setMaxLineWidth(float width) {
    maxLineWidth_ = std::max(0.0f, width);
    updateContent();
}

size_t Label::getQuadCount() {
    if (kind_ == Kind::Bitmap) return glyphs_.size();
    return ttfTexture_ && ttfRect_.size.width > 0 ? 1 : 0;
}

std::vector<Rect> Label::getGlyphRects() {
    std::vector<Rect> rects;
    for (const Glyph& g : glyphs_) rects.push_back(g.rect);
    return rects;
}

// A size set here lasts until the next layout, which overwrites it with the text box.
void Label::setContentSize(const Size& size) { Node::setContentSize(size); }

// Lays out at once rather than at draw time, so the content size is current as soon as a setter
// returns.
void Label::updateContent() {
    if (kind_ == Kind::TrueType) layoutTrueType();
    else if (kind_ == Kind::Bitmap) layoutBitmap();
}

void Label::layoutTrueType() {
    // The old image is dropped first, so a failure below leaves nothing to draw instead of
    // outdated text.
    ttfTexture_ = nullptr;
    ttfRect_ = Rect::ZERO;
    TTF_Font* font = openFont(ttfConfig_.fontFilePath, ttfConfig_.fontSize);
    if (!font) return;
    const float scale = getContentScaleFactor();
    Size textSize;
    if (!text_.empty()) {
        int align = hAlignment_ == TextHAlignment::CENTER  ? TTF_WRAPPED_ALIGN_CENTER
                    : hAlignment_ == TextHAlignment::RIGHT ? TTF_WRAPPED_ALIGN_RIGHT
                                                           : TTF_WRAPPED_ALIGN_LEFT;
        // Set before every rendering because the font handle is shared, and another label may have
        // left a different alignment on it. It arranges the lines within the image; placing the
        // image in the box comes later.
        TTF_SetFontWrappedAlign(font, align);
        // SDL_ttf wraps in pixels, and takes 0 as "break only at newlines".
        Uint32 wrap = static_cast<Uint32>(std::lround(maxLineWidth_ * scale));
        // Rendered in white so that draw() can colour it by multiplication; changing the colour or
        // opacity then needs no new image.
        SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text_.c_str(), SDL_Color{255, 255, 255, 255}, wrap);
        if (!surface) {
            ENGINE_LOG_WARN("%s: cannot draw text (%s)", ttfConfig_.fontFilePath.c_str(), TTF_GetError());
        } else {
            Image image;
            if (image.loadFromSurface(surface)) ttfTexture_ = Texture2D::createWithImage(image, ttfConfig_.fontFilePath);
            SDL_FreeSurface(surface);
        }
        if (ttfTexture_) textSize = ttfTexture_->getContentSize();
    } else {
        // Empty text keeps the height of one line with zero width, so the node does not collapse
        // vertically.
        textSize = Size(0, TTF_FontLineSkip(font) / scale);
    }
    Size box(dimensions_.width > 0 ? dimensions_.width : textSize.width,
             dimensions_.height > 0 ? dimensions_.height : textSize.height);
    // Places the whole image, with y pointing up. An 80x30 text in a 200x100 box gets x = 60 when
    // centred, y = 70 for TOP and 35 for CENTER. Nothing is clipped: text taller than the box gets
    // a negative y under TOP and hangs out below.
    float x = hAlignment_ == TextHAlignment::LEFT     ? 0
              : hAlignment_ == TextHAlignment::CENTER ? (box.width - textSize.width) * 0.5f
                                                      : box.width - textSize.width;
    float y = vAlignment_ == TextVAlignment::TOP      ? box.height - textSize.height
              : vAlignment_ == TextVAlignment::CENTER ? (box.height - textSize.height) * 0.5f
                                                      : 0;
    if (ttfTexture_) ttfRect_ = Rect(x, y, textSize.width, textSize.height);
    Node::setContentSize(box);
}

// Works in font pixels for kerning and wrapping, then divides by the scale for node space. The
// steps are: split at newlines, wrap, place pens, measure the block, align each line, emit quads.
void Label::layoutBitmap() {
    glyphs_.clear();
    if (!bmFont_) return;
    const BitmapFontData& font = *bmFont_;
    const float scale = getContentScaleFactor();
    const float wrapPixels = maxLineWidth_ * scale;

    struct Placed {
        const BitmapFontChar* ch;
        float penX;  // pixels from the line's start
    };
    // Pen positions of one line of code points; returns the line's advance width.
    auto place = [&](const std::vector<uint32_t>& cps, std::vector<Placed>* out) {
        float pen = 0;
        uint32_t previous = 0;
        for (uint32_t cp : cps) {
            const BitmapFontChar* ch = font.findChar(cp);
            // previous is left alone here, so kerning applies between the neighbours of a skipped
            // character.
            if (!ch) continue;  // the font cannot show it; leave no gap
            if (previous) pen += static_cast<float>(font.getKerning(previous, cp));
            if (out) out->push_back({ch, pen});
            pen += static_cast<float>(ch->xadvance);
            previous = cp;
        }
        return pen;
    };
    // Explicit breaks first, then greedy word wrapping at spaces when a wrap width is set.
    std::vector<std::vector<uint32_t>> textLines(1);
    for (uint32_t cp : decodeUtf8(text_)) {
        if (cp == '\n') textLines.emplace_back();
        else if (cp != '\r') textLines.back().push_back(cp);
    }
    std::vector<std::vector<uint32_t>> wrapped;
    for (const auto& line : textLines) {
        if (wrapPixels <= 0) {
            wrapped.push_back(line);
            continue;
        }
        std::vector<uint32_t> current;
        size_t i = 0;
        while (i < line.size()) {
            size_t j = i;
            while (j < line.size() && line[j] != ' ') ++j;
            std::vector<uint32_t> candidate = current;
            // The loop below steps over the space, so it is put back between words. Two spaces in
            // a row yield an empty word, which keeps the second one.
            if (!candidate.empty()) candidate.push_back(' ');
            candidate.insert(candidate.end(), line.begin() + static_cast<std::ptrdiff_t>(i),
                             line.begin() + static_cast<std::ptrdiff_t>(j));
            // Strictly greater, so a line exactly as wide as the limit stays whole. With a limit
            // of 100, words of 60, 30 and 20 and spaces of 5, the first two make 95 and the third
            // would make 120, so it starts a new line. A first word is taken whatever its width:
            // long words stick out and are not split.
            if (!current.empty() && place(candidate, nullptr) > wrapPixels) {
                wrapped.push_back(current);
                current.assign(line.begin() + static_cast<std::ptrdiff_t>(i), line.begin() + static_cast<std::ptrdiff_t>(j));
            } else {
                current = std::move(candidate);
            }
            i = j + 1;
        }
        // Flushes the last line, and also keeps a blank line blank by adding an empty entry for
        // it.
        wrapped.push_back(current);
    }
    std::vector<std::vector<Placed>> lines(wrapped.size());
    std::vector<float> widths(wrapped.size());
    for (size_t i = 0; i < wrapped.size(); ++i) widths[i] = place(wrapped[i], &lines[i]);

    const float lineHeight = static_cast<float>(font.common.lineHeight);
    float textWidth = 0;
    for (float w : widths) textWidth = std::max(textWidth, w);
    Size textSize(textWidth / scale, lineHeight * lines.size() / scale);
    Size box(dimensions_.width > 0 ? dimensions_.width : textSize.width,
             dimensions_.height > 0 ? dimensions_.height : textSize.height);
    // The upper edge of the text block, from which lines go down. A 40 high text centred in a 100
    // high box starts at 70 and ends at 30; for BOTTOM it starts at its own height and ends at 0.
    float top = vAlignment_ == TextVAlignment::TOP      ? box.height
                : vAlignment_ == TextVAlignment::CENTER ? (box.height + textSize.height) * 0.5f
                                                        : textSize.height;
    for (size_t li = 0; li < lines.size(); ++li) {
        float lineWidth = widths[li] / scale;
        // Computed per line from that line's own width, so short lines are centred or
        // right-aligned individually.
        float x0 = hAlignment_ == TextHAlignment::LEFT     ? 0
                   : hAlignment_ == TextHAlignment::CENTER ? (box.width - lineWidth) * 0.5f
                                                           : box.width - lineWidth;
        float lineTop = top - li * lineHeight / scale;
        for (const Placed& p : lines[li]) {
            const BitmapFontChar& ch = *p.ch;
            // Spaces and other empty characters have already moved the pen; they need no quad and
            // are not counted by getQuadCount().
            if (ch.width <= 0 || ch.height <= 0) continue;
            // draw() indexes pages_ with the stored page number without checking it, so it depends
            // on this test.
            if (ch.page < 0 || ch.page >= static_cast<int>(pages_.size())) continue;
            const Texture2D* page = pages_[ch.page].get();
            float x = x0 + (p.penX + ch.xoffset) / scale;
            // yoffset runs down from the top of the line while node space runs up, so the lower
            // edge is subtracted: a line top of 40, offset 5 and height 20 give y = 15 at scale 1.
            float y = lineTop - (ch.yoffset + ch.height) / scale;
            float pw = static_cast<float>(page->getPixelsWide()), ph = static_cast<float>(page->getPixelsHigh());
            glyphs_.push_back({Rect(x, y, ch.width / scale, ch.height / scale), Vec2(ch.x / pw, ch.y / ph),
                               Vec2((ch.x + ch.width) / pw, (ch.y + ch.height) / ph), ch.page});
        }
    }
    Node::setContentSize(box);
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    // Opacity scales just the alpha, leaving the colour channels alone, as the default
    // non-premultiplied blending expects.
    const Color3B& node = getDisplayedColor();
    Color4B color(mul(textColor_.r, node.r), mul(textColor_.g, node.g), mul(textColor_.b, node.b),
                  mul(textColor_.a, getDisplayedOpacity()));
    auto quad = [&](const Texture2D* texture, const Rect& r, Vec2 uvMin, Vec2 uvMax) {
        // Corners go bottom-left, bottom-right, top-left, top-right. The lower corners take
        // uvMax.y because image rows count down from the top while node space counts up.
        TexturedVertex q[4] = {
            {nodeToWorld.apply({r.getMinX(), r.getMinY()}), color, {uvMin.x, uvMax.y}},
            {nodeToWorld.apply({r.getMaxX(), r.getMinY()}), color, {uvMax.x, uvMax.y}},
            {nodeToWorld.apply({r.getMinX(), r.getMaxY()}), color, {uvMin.x, uvMin.y}},
            {nodeToWorld.apply({r.getMaxX(), r.getMaxY()}), color, {uvMax.x, uvMin.y}},
        };
        renderer.addQuad(texture, blend_, q);
    };
    if (kind_ == Kind::TrueType) {
        if (ttfTexture_ && ttfRect_.size.width > 0) quad(ttfTexture_.get(), ttfRect_, {0, 0}, {1, 1});
    } else if (kind_ == Kind::Bitmap) {
        for (const Glyph& g : glyphs_) quad(pages_[g.page].get(), g.rect, g.uvMin, g.uvMax);
    }
}

}  // namespace engine
