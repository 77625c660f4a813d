#include "platform/render/ui_textures.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/resources.h"

namespace engine::render {

UITextures::UITextures() {
    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = UploadTexture(white, 1, 1);
    placeholder_ = UploadTexture(PlaceholderImage());
    ttfStarted_ = TTF_WasInit() > 0 || TTF_Init() == 0;
    if (!ttfStarted_) Log::Warning(std::string("Text cannot be drawn: ") + TTF_GetError());
}

UITextures::~UITextures() {
    DeleteTexture(white_);
    DeleteTexture(placeholder_);
    for (auto& [_, t] : sprites_) DeleteTexture(t);
    for (auto& [_, e] : raw_) DeleteTexture(e.texture);
    for (auto& [_, e] : texts_) DeleteTexture(e.texture);
    for (auto& [_, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ttfStarted_) TTF_Quit();
}

void UITextures::WarnOnce(const std::string& key, const std::string& message) {
    if (warned_.insert(key).second) Log::Warning(message);
}

const Texture& UITextures::Sprite(const std::string& path) {
    if (auto it = sprites_.find(path); it != sprites_.end())
        return it->second.id ? it->second : placeholder_;
    std::string error;
    auto asset = Resources::LoadImage(path, &error);
    Texture t;
    if (asset && asset->image.width > 0) {
        t = UploadTexture(asset->image);
        // Sprites are made larger than they are usually shown (icons, sliced corners drawn at
        // half size); mipmaps keep them smooth when drawn smaller.
        glBindTexture(GL_TEXTURE_2D, t.id);
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        WarnOnce("sprite:" + path,
                 "Image '" + path + "' cannot be shown" +
                     (error.empty() ? std::string(": no such image") : ": " + error) +
                     "; drawing a placeholder.");
    }
    auto& slot = sprites_[path] = t;
    return slot.id ? slot : placeholder_;
}

const Texture& UITextures::Raw(const std::shared_ptr<const Image>& image) {
    if (!image || image->width <= 0 || image->height <= 0 ||
        image->rgba.size() <
            static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 4)
        return placeholder_;
    auto it = raw_.find(image.get());
    // The same address may come back for new pixels once the old image is gone.
    if (it != raw_.end() && it->second.image.lock() != image) {
        DeleteTexture(it->second.texture);
        raw_.erase(it);
        it = raw_.end();
    }
    if (it == raw_.end())
        it = raw_.emplace(image.get(), RawEntry{image, UploadTexture(*image), true}).first;
    it->second.used = true;
    return it->second.texture;
}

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
    fonts_[key] = font;
    return font;
}

const Texture* UITextures::Text(const ui::Text& text, int pixelSize, int wrapWidth) {
    const bool bold = text.fontStyle == ui::FontStyle::Bold;
    const std::string fontPath = !text.font.empty() ? text.font
                                 : bold             ? kDefaultBoldFont
                                                    : kDefaultFont;
    // The default font has a real bold face; any other is emboldened by the rasteriser.
    const bool embolden = bold && !text.font.empty();
    const int align = static_cast<int>(text.alignment) % 3;
    const auto key = std::make_tuple(fontPath, pixelSize, wrapWidth, align, embolden, text.text);
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.used = true;
        return &it->second.texture;
    }
    TTF_Font* font = Font(fontPath, pixelSize, embolden);
    if (!font) return nullptr;
    TTF_SetFontWrappedAlign(font, align == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                               : TTF_WRAPPED_ALIGN_RIGHT);
    Texture t;
    if (SDL_Surface* s =
            TTF_RenderUTF8_Blended_Wrapped(font, text.text.c_str(), {255, 255, 255, 255},
                                           static_cast<Uint32>(std::max(wrapWidth, 0)))) {
        if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0)) {
            // Rows may be padded; copy them tight for the upload.
            std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w) *
                                        static_cast<size_t>(rgba->h) * 4);
            for (int y = 0; y < rgba->h; ++y)
                std::memcpy(&pixels[static_cast<size_t>(y * rgba->w) * 4],
                            static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                            static_cast<size_t>(rgba->w) * 4);
            t = UploadTexture(pixels.data(), rgba->w, rgba->h);
            SDL_FreeSurface(rgba);
        }
        SDL_FreeSurface(s);
    }
    auto& entry = texts_[key] = TextEntry{t, true};
    return &entry.texture;
}

void UITextures::EndFrame() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (!it->second.used) {
            DeleteTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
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
