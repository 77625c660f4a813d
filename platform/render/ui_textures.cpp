/*
 * Supplies the UI pass with placements, each a texture and the part of it to sample, for image
 * paths, raw pixels and text. Every request goes through a cache first, and failures are cached
 * too, so a bad path is not retried each frame. Sprites and fonts live as long as the object,
 * while raw images and texts carry a used flag that a request sets and EndFrame clears, freeing
 * entries found unset. Because EndFrame can delete textures and move texts within their atlas, it
 * has to run after the frame's quads are drawn, and earlier text placements must not be kept past
 * it.
 */
#include "platform/render/ui_textures.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/render/text_layout.h"

namespace engine::render {

UITextures::UITextures()
    : spriteAtlas_(std::make_unique<UIAtlas>(1024, 1024, true)),
      textAtlas_(std::make_unique<UIAtlas>(2048, 1024, false)) {
    const std::vector<uint8_t> white(8 * 8 * 4, 255);
    // Every plain quad samples inside this square, away from its edge.
    white_ = spriteAtlas_->Place(white.data(), 8, 8).value_or(Placement{});
    // Keeps the middle half of the 8x8 square, texels 2 to 6 on each axis, so that filtering does
    // not blend in neighbouring sprites. The offset has to move before the scale is halved: the
    // other way round it would shift by one texel instead of two.
    white_.uvOffset += white_.uvScale * 0.25f;
    white_.uvScale *= 0.5f;
    placeholder_ = UploadTexture(PlaceholderImage());
    ttfStarted_ = TTF_WasInit() > 0 || TTF_Init() == 0;
    if (!ttfStarted_) Log::Warning(std::string("Text cannot be drawn: ") + TTF_GetError());
}

UITextures::~UITextures() {
    DeleteTexture(placeholder_);
    for (auto& [_, e] : sprites_) DeleteTexture(e.own);
    for (auto& [_, e] : raw_) DeleteTexture(e.texture);
    for (auto& [_, e] : texts_) DeleteTexture(e.own);
    // A font that failed to open is stored as null and skipped here. The others must be closed
    // before TTF_Quit shuts the library down.
    for (auto& [_, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ttfStarted_) TTF_Quit();
}

void UITextures::WarnOnce(const std::string& key, const std::string& message) {
    if (warned_.insert(key).second) Log::Warning(message);
}

Placement UITextures::Sprite(const std::string& path) {
    // An entry whose placement has id 0 records an earlier failure. It answers with the
    // placeholder without loading the image again.
    if (auto it = sprites_.find(path); it != sprites_.end())
        return it->second.place.id ? it->second.place : Placeholder();
    std::string error;
    auto asset = Resources::LoadImage(path, &error);
    SpriteEntry entry;
    if (asset && asset->image.width > 0) {
        // Sprites are made larger than they are usually shown (icons, sliced corners drawn at
        // half size); mipmaps keep them smooth when drawn smaller.
        const Image& image = asset->image;
        // Place yields nothing when it cannot take the image. The image then gets its own texture,
        // mipmapped like the atlas so that it shrinks equally smoothly.
        if (auto placed = spriteAtlas_->Place(image.rgba.data(), image.width, image.height)) {
            entry.place = *placed;
        } else {
            entry.own = UploadMipmappedTexture(image);
            entry.place = Whole(entry.own);
        }
    } else {
        WarnOnce("sprite:" + path,
                 "Image '" + path + "' cannot be shown" +
                     (error.empty() ? std::string(": no such image") : ": " + error) +
                     "; drawing a placeholder.");
    }
    // Stored on failure as well; the placeholder is substituted only on return, so the entry
    // itself keeps id 0 as its failure mark.
    const SpriteEntry& slot = sprites_[path] = entry;
    return slot.place.id ? slot.place : Placeholder();
}

Placement UITextures::Raw(const std::shared_ptr<const Image>& image) {
    // The upload reads width * height * 4 bytes, so a shorter buffer is refused: a 16x16 image
    // needs 1024. The factors are widened to size_t before multiplying so that large sizes do not
    // overflow int.
    if (!image || image->width <= 0 || image->height <= 0 ||
        image->rgba.size() <
            static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 4)
        return Placeholder();
    // Entries are keyed by address and hold only a weak pointer, so the cache does not keep a
    // caller's image alive. An expired pointer locks to null, which never equals the non-null
    // image asked for.
    auto it = raw_.find(image.get());
    // The same address may come back for new pixels once the old image is gone.
    if (it != raw_.end() && it->second.image.lock() != image) {
        DeleteTexture(it->second.texture);
        raw_.erase(it);
        it = raw_.end();
    }
    // Pixels rewritten in place (a video's next frame) are uploaded again.
    if (it != raw_.end() && it->second.revision != image->revision) {
        DeleteTexture(it->second.texture);
        raw_.erase(it);
        it = raw_.end();
    }
    // Reached without an entry for a new image, for a reused address and for a changed revision,
    // so one upload path serves all three.
    if (it == raw_.end())
        it =
            raw_.emplace(image.get(), RawEntry{image, UploadTexture(*image), image->revision, true})
                .first;
    it->second.used = true;
    return Whole(it->second.texture);
}

// Returns the cached font for this path, size and emboldening, or null when it cannot be had.
// Warnings are keyed by path alone, so a missing font asked for in five sizes is reported once.
TTF_Font* UITextures::Font(const std::string& path, int pixelSize, bool embolden) {
    const auto key = std::make_tuple(path, pixelSize, embolden);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = nullptr;
    if (ttfStarted_) {
        auto asset = Resources::LoadFont(path);
        if (!asset)
            WarnOnce("font:" + path,
                     "Font '" + path + "' not found; drawing a placeholder for its text.");
        else if (!(font = TTF_OpenFont(asset->file.string().c_str(), pixelSize)))
            WarnOnce("font:" + path, "Font '" + path + "' cannot be opened (" + TTF_GetError() +
                                         "); drawing a placeholder for its text.");
        else if (embolden)
            TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    }
    // Null is stored too, so a failed open is not repeated for each text that wants the font.
    fonts_[key] = font;
    return font;
}

namespace {

// Rounds to the nearest byte after clamping: 0.5 becomes 127.5 and then 128, and 1.2 becomes 255.
uint8_t Channel(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

// Copies a surface's pixels as tight RGBA rows, top row first.
std::vector<uint8_t> TightRgba(SDL_Surface* surface, int* width, int* height) {
    std::vector<uint8_t> pixels;
    *width = *height = 0;
    // RGBA32 means the bytes R, G, B, A in memory order on any byte order. If the conversion
    // fails, the caller gets an empty buffer and a size of 0x0.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return pixels;
    pixels.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
    // Rows are copied one at a time because the surface's pitch may be larger than width * 4.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&pixels[static_cast<size_t>(y * rgba->w) * 4],
                    static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    *width = rgba->w;
    *height = rgba->h;
    SDL_FreeSurface(rgba);
    return pixels;
}

// Lays src over dst at (x, y), both straight (not premultiplied) RGBA; pieces of neighbouring
// runs may overlap by a pixel of kerning.
void Composite(std::vector<uint8_t>& dst, int dstW, int dstH, const std::vector<uint8_t>& src,
               int srcW, int srcH, int x, int y) {
    for (int sy = 0; sy < srcH; ++sy) {
        const int dy = y + sy;
        if (dy < 0 || dy >= dstH) continue;
        for (int sx = 0; sx < srcW; ++sx) {
            const int dx = x + sx;
            if (dx < 0 || dx >= dstW) continue;
            const uint8_t* s = &src[(static_cast<size_t>(sy) * srcW + sx) * 4];
            uint8_t* d = &dst[(static_cast<size_t>(dy) * dstW + dx) * 4];
            const float sa = s[3] / 255.f, da = d[3] / 255.f;
            // The usual "over" blend. Half-opaque red on half-opaque blue gives alpha 0.5 + 0.5 *
            // 0.5 = 0.75, red 0.5 / 0.75 = 0.67 and blue 0.25 / 0.75 = 0.33. Dividing by the alpha
            // returns the colour to straight form.
            const float out = sa + da * (1.f - sa);
            // Both pixels are fully transparent; going on would divide by zero.
            if (out <= 0.f) continue;
            for (int c = 0; c < 3; ++c)
                d[c] = Channel((s[c] / 255.f * sa + d[c] / 255.f * da * (1.f - sa)) / out);
            d[3] = Channel(out);
        }
    }
}

}  // namespace

std::vector<uint8_t> UITextures::RenderRuns(TTF_Font* font, const std::vector<ui::TextRun>& runs,
                                            ui::Color base, int align, int wrapWidth, int* outW,
                                            int* outH) {
    // The piece is copied into a string because a string_view need not end in the null that
    // SDL_ttf expects. A piece that cannot be measured counts as zero wide.
    const auto measure = [font](std::string_view piece) {
        int w = 0, h = 0;
        if (piece.empty() || TTF_SizeUTF8(font, std::string(piece).c_str(), &w, &h) != 0) return 0;
        return w;
    };
    const std::vector<TextLine> lines = LayoutRuns(runs, wrapWidth, measure);
    const int lineSkip = std::max(1, TTF_FontLineSkip(font));
    // Width and height start from 1, so even a text without lines yields a valid, transparent
    // buffer.
    int width = 1;
    for (const TextLine& line : lines) width = std::max(width, line.width);
    const int height = std::max(1, static_cast<int>(lines.size()) * lineSkip);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    for (size_t l = 0; l < lines.size(); ++l) {
        const TextLine& line = lines[l];
        const int lineX = align == 0   ? 0
                          : align == 1 ? (width - line.width) / 2
                                       : width - line.width;
        for (const TextPiece& piece : line.pieces) {
            // The base alpha is forced to 1 because the text's alpha is applied when it is drawn;
            // baking it in here would apply it twice.
            const ui::Color c =
                runs[piece.run].color.value_or(ui::Color(base.r, base.g, base.b, 1.f));
            const SDL_Color colour{Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
            SDL_Surface* s = TTF_RenderUTF8_Blended(font, piece.text.c_str(), colour);
            if (!s) continue;
            int w = 0, h = 0;
            const std::vector<uint8_t> glyphs = TightRgba(s, &w, &h);
            SDL_FreeSurface(s);
            Composite(pixels, width, height, glyphs, w, h, lineX + piece.x,
                      static_cast<int>(l) * lineSkip);
        }
    }
    *outW = width;
    *outH = height;
    return pixels;
}

Placement UITextures::PlaceText(const std::vector<uint8_t>& pixels, int width, int height,
                                Texture* own) {
    if (auto placed = textAtlas_->Place(pixels.data(), width, height)) return *placed;
    // A texture of its own: for good when too large for a cell, for now when the atlas is full
    // (it is packed afresh once the frame is drawn).
    if (textAtlas_->Holds(width, height)) repackTexts_ = true;
    *own = UploadTexture(pixels.data(), width, height);
    return Whole(*own);
}

const UITextures::TextTexture* UITextures::Text(const ui::Text& text, int pixelSize,
                                                int wrapWidth) {
    const bool bold = text.fontStyle == ui::FontStyle::Bold;
    const std::string fontPath = !text.font.empty() ? text.font
                                 : bold             ? kDefaultBoldFont
                                                    : kDefaultFont;
    // The default font has a real bold face; any other is emboldened by the rasteriser.
    const bool embolden = bold && !text.font.empty();
    // Only the horizontal part matters here: 0 is left, 1 centre and 2 right, so alignment values
    // 1, 4 and 7 are all centred and share a cached texture.
    const int align = static_cast<int>(text.alignment) % 3;
    std::vector<ui::TextRun> runs;
    if (text.supportRichText) runs = ui::ParseRichText(text.text);
    const bool coloured =
        std::any_of(runs.begin(), runs.end(), [](const ui::TextRun& r) { return r.color; });
    // Text drawn in one colour is the markup-free text, rendered white.
    std::string shown;
    if (!text.supportRichText) {
        shown = text.text;
    } else if (!coloured) {
        for (const auto& r : runs) shown += r.text;
    }
    // The extra bit above the 24 colour bits keeps coloured text on a black base (0x1000000) apart
    // from plain text (0). Plain text leaves its colour out of the key, so changing its tint does
    // not render it again.
    const uint32_t base =
        coloured ? (uint32_t{Channel(text.color.r)} << 16 | uint32_t{Channel(text.color.g)} << 8 |
                    uint32_t{Channel(text.color.b)}) |
                       0x1000000u
                 : 0u;
    // Coloured text is keyed with its markup, since the tags decide its pixels. Plain text is
    // keyed by what is shown, so strings that strip to the same words share an entry.
    const auto key = std::make_tuple(fontPath, pixelSize, wrapWidth, align, embolden, base,
                                     coloured ? text.text : shown);
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.used = true;
        return &it->second.text;
    }
    TTF_Font* font = Font(fontPath, pixelSize, embolden);
    if (!font) return nullptr;
    TextEntry entry;
    entry.text.coloured = coloured;
    if (coloured) {
        entry.pixels =
            RenderRuns(font, runs, text.color, align, wrapWidth, &entry.width, &entry.height);
    } else if (!shown.empty()) {
        // The alignment is a state of the font, which texts of other alignments share, so it is
        // set before each render.
        TTF_SetFontWrappedAlign(font, align == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                      : align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                   : TTF_WRAPPED_ALIGN_RIGHT);
        // A wrap width of 0 breaks lines at newlines only. Negative widths are raised to 0, as the
        // cast would turn them into huge ones.
        if (SDL_Surface* s =
                TTF_RenderUTF8_Blended_Wrapped(font, shown.c_str(), {255, 255, 255, 255},
                                               static_cast<Uint32>(std::max(wrapWidth, 0)))) {
            entry.pixels = TightRgba(s, &entry.width, &entry.height);
            SDL_FreeSurface(s);
        }
    }
    // An empty text or a failed render is still cached, with no texture placed.
    if (entry.width > 0 && entry.height > 0)
        entry.text.texture = PlaceText(entry.pixels, entry.width, entry.height, &entry.own);
    // Map nodes do not move when others are added, so the returned pointer stays valid until
    // EndFrame drops the entry.
    return &(texts_[key] = std::move(entry)).text;
}

void UITextures::EndFrame() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        // A text survives the end of the frame that used it and goes at the end of the first one
        // that did not.
        if (!it->second.used) {
            DeleteTexture(it->second.own);
            it = texts_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
    // Runs after the unused texts are gone, so only live ones compete for room. Evicting a text
    // does not tell the atlas, so its space comes back only through this Clear.
    if (repackTexts_) {
        // The texts still shown, packed from scratch; the rest of the atlas was free space.
        textAtlas_->Clear();
        for (auto& [_, e] : texts_) {
            if (e.width <= 0 || e.height <= 0) continue;
            DeleteTexture(e.own);
            e.text.texture = PlaceText(e.pixels, e.width, e.height, &e.own);
        }
        // What still does not fit keeps a texture of its own: packing again would not help.
        repackTexts_ = false;
    }
    for (auto it = raw_.begin(); it != raw_.end();) {
        if (!it->second.used) {
            DeleteTexture(it->second.texture);
            it = raw_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

}  // namespace engine::render
