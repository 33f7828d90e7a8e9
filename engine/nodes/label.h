// Label: a line (or lines) of text, drawn either from a TrueType font through SDL_ttf or from an
// AngelCode bitmap font (.fnt text file with PNG pages). TrueType text is rasterised once per
// change of text, font or size; bitmap text is one quad per glyph from the font's page textures.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/ref_ptr.h"
#include "engine/core/node.h"
#include "engine/render/blend_func.h"
#include "engine/render/render_backend.h"
#include "engine/render/texture2d.h"

namespace engine {

struct BitmapFontData;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

struct TTFConfig {
    std::string fontFilePath;
    float fontSize = 12.0f;  // points
    bool operator==(const TTFConfig&) const = default;
};

class Label : public Node {
public:
    // TrueType: nullptr (and an error naming the file) when the font cannot be opened. `dimensions`
    // of zero size the label to its text; otherwise the text is wrapped to the width and aligned in
    // the box.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithTTF(const TTFConfig& config, const std::string& text,
                                TextHAlignment hAlignment = TextHAlignment::LEFT, float maxLineWidth = 0);
    // Bitmap font: nullptr (and an error naming the file and the problem) when the .fnt file or a
    // page image cannot be read.
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment hAlignment = TextHAlignment::LEFT, float maxLineWidth = 0,
                                   const Vec2& imageOffset = Vec2::ZERO);

    Label();
    ~Label() override;
    bool initWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment hAlignment, float maxLineWidth);
    bool initWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlignment,
                        float maxLineWidth);

    virtual void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // Number of characters (UTF-8 code points).
    size_t getStringLength() const;

    // TrueType only: another font file or size; false (label unchanged) when the font cannot be opened.
    bool setTTFConfig(const TTFConfig& config);
    const TTFConfig& getTTFConfig() const { return ttfConfig_; }
    void setSystemFontSize(float size);
    float getFontSize() const { return ttfConfig_.fontSize; }
    // Bitmap font only: switch to another .fnt file; false (label unchanged) when it cannot be read.
    bool setBMFontFilePath(const std::string& fntFile);
    const std::string& getBMFontFilePath() const { return bmFontPath_; }
    bool isBitmapFont() const { return kind_ == Kind::Bitmap; }

    void setAlignment(TextHAlignment h) { setHorizontalAlignment(h); }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h);
    void setVerticalAlignment(TextVAlignment v);
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }
    // A fixed box for the text (zero: fit the text).
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return dimensions_; }
    // Wrap width in points (0: only explicit line breaks).
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return maxLineWidth_; }

    // Colour of the glyphs; the node colour and opacity tint on top of it.
    void setTextColor(const Color4B& color) { textColor_ = color; }
    const Color4B& getTextColor() const { return textColor_; }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }

    // Quads of the last layout (bitmap font: one per visible glyph; TrueType: one).
    size_t getQuadCount();
    // The node-space rectangle covered by each glyph of a bitmap-font label, in text order.
    std::vector<Rect> getGlyphRects();

    void setContentSize(const Size& size) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    enum class Kind { None, TrueType, Bitmap };
    struct Glyph {
        Rect rect;  // node space
        Vec2 uvMin, uvMax;  // top-left, bottom-right texture coordinates
        int page;
    };

    void updateContent();
    void layoutTrueType();
    void layoutBitmap();

    Kind kind_ = Kind::None;
    std::string text_;
    TTFConfig ttfConfig_;
    std::string bmFontPath_;
    std::shared_ptr<const BitmapFontData> bmFont_;
    std::vector<RefPtr<Texture2D>> pages_;
    TextHAlignment hAlignment_ = TextHAlignment::LEFT;
    TextVAlignment vAlignment_ = TextVAlignment::TOP;
    Size dimensions_;
    float maxLineWidth_ = 0;
    Color4B textColor_ = Color4B::WHITE;
    BlendFunc blend_ = BlendFunc::alphaNonPremultiplied();

    bool dirty_ = true;
    bool settingOwnSize_ = false;
    RefPtr<Texture2D> ttfTexture_;
    Rect ttfRect_;
    std::vector<Glyph> glyphs_;
};

}  // namespace engine
