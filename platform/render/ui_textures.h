#pragma once
// The textures of the UI pass: sprites from the packaged resources, program-supplied pixels
// (RawImage) and rendered text. What cannot be loaded is warned about once and drawn as a
// placeholder, never fatal.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/image.h"
#include "platform/render/gl_util.h"
#include "platform/render/ui_atlas.h"
#include "platform/ui/graphics.h"
#include "platform/ui/rich_text.h"

typedef struct _TTF_Font TTF_Font;

namespace engine::render {

class UITextures {
  public:
    // The fonts used when a Text names none.
    static constexpr const char* kDefaultFont = "fonts/DejaVuSans";
    static constexpr const char* kDefaultBoldFont = "fonts/DejaVuSans-Bold";

    UITextures();
    ~UITextures();
    UITextures(const UITextures&) = delete;
    UITextures& operator=(const UITextures&) = delete;

    // Sprites, plain white and text come from two atlases (small ones; a large picture has a
    // texture of its own): the sprites' (mipmapped) and the text's (plain), so that a whole
    // interface draws from two textures.
    const Placement& White() const { return white_; }
    Placement Placeholder() const { return Whole(placeholder_); }
    Placement Sprite(const std::string& path);
    Placement Raw(const std::shared_ptr<const Image>& image);
    GLuint SpriteAtlas() const { return spriteAtlas_->id(); }
    GLuint TextAtlas() const { return textAtlas_->id(); }
    struct TextTexture {
        Placement texture;
        // The colours are in the pixels (a text with colour markup): drawn with the text's
        // alpha and the selectable's tint only, not its colour.
        bool coloured = false;
    };
    // The rendered lines of a text, wrapped at wrapWidth pixels: in white, to be tinted by the
    // text's colour when drawn, or in their colours when the text has colour markup; nullptr
    // when its font cannot be opened.
    const TextTexture* Text(const ui::Text& text, int pixelSize, int wrapWidth);
    // Frees text and raw-image textures that were not used since the last call; when the text
    // atlas ran out of room, packs the texts still shown into it afresh.
    void EndFrame();

  private:
    TTF_Font* Font(const std::string& path, int pixelSize, bool embolden);
    // Lays out and draws runs of several colours (SDL_ttf draws one colour per call).
    std::vector<uint8_t> RenderRuns(TTF_Font* font, const std::vector<ui::TextRun>& runs,
                                    ui::Color base, int align, int wrapWidth, int* width,
                                    int* height);
    void WarnOnce(const std::string& key, const std::string& message);
    static Placement Whole(const Texture& t) { return {t.id, t.width, t.height}; }
    // A text's pixels placed in the text atlas, or in a texture of their own when they do not
    // fit (the atlas is then packed afresh at the end of the frame).
    Placement PlaceText(const std::vector<uint8_t>& pixels, int width, int height, Texture* own);

    std::unique_ptr<UIAtlas> spriteAtlas_, textAtlas_;
    bool repackTexts_ = false;
    Texture placeholder_;
    Placement white_;
    struct SpriteEntry {
        Placement place;
        Texture own;  // when too large for the atlas
    };
    std::map<std::string, SpriteEntry> sprites_;
    struct RawEntry {
        std::weak_ptr<const Image> image;
        Texture texture;
        uint64_t revision = 0;  // of the pixels uploaded
        bool used = true;
    };
    std::map<const Image*, RawEntry> raw_;
    struct TextEntry {
        TextTexture text;
        std::vector<uint8_t> pixels;  // kept to pack the atlas afresh
        int width = 0, height = 0;
        Texture own;  // when not in the atlas
        bool used = true;
    };
    // Font, pixel size, wrap width, alignment, emboldened, base colour of coloured text (0
    // otherwise), text.
    std::map<std::tuple<std::string, int, int, int, bool, uint32_t, std::string>, TextEntry> texts_;
    std::map<std::tuple<std::string, int, bool>, TTF_Font*> fonts_;
    std::set<std::string> warned_;
    bool ttfStarted_ = false;
};

}  // namespace engine::render
