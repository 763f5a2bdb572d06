/*
 * Shows the program's page of colour numbers in an SDL window, either through an SDL renderer or
 * by drawing into the window's surface on the CPU. open() settles which of the two it is, and from
 * then on a non-null renderer_ means the renderer path. present() compares the new page with
 * presentedPage_, the copy of what was last shown, and passes the differing bands to the chosen
 * path through bands_. The copy is updated only after success, so a failed frame's differences are
 * found again. Until the desktop has put its frame around the window, fitToFrame() has to be
 * called repeatedly.
 */
#include "platform/sdl/sdl_display.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

#if defined(__linux__)
#include <dirent.h>
#include <strings.h>
#include <unistd.h>
#endif

#include "platform/display/display_layout.h"
#include "platform/palette.h"

namespace lex {

namespace {

// How long after the window appears its frame may still come.
constexpr uint32_t kFrameWaitMs = 1000;
// Handed out by frameWaitMs() while the frame is awaited, so the 1000 ms allow about 100 looks.
constexpr int kFramePollMs = 10;

constexpr unsigned kGlRenderer = 0x1F01;
#if defined(_WIN32)
// The pointer type must carry the library's calling convention; on 32-bit Windows a mismatch would
// upset the stack.
#define LEX_GL_CALL __stdcall
#else
#define LEX_GL_CALL
#endif
using GlGetString = const unsigned char*(LEX_GL_CALL*)(unsigned);

// Whether a graphics device could be behind OpenGL at all. Where there is
// none, Mesa draws on the CPU; knowing it here spares making a context only
// to find that out.
bool graphicsDeviceLikely() {
#if defined(__linux__)
    // Set to "1" this answers no before any device is looked at; empty, "0" and "false" in any
    // letter case count as not set.
    if (const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
        forced && *forced && std::strcmp(forced, "0") != 0 && strcasecmp(forced, "false") != 0) {
        return false;
    }
    // This node is enough by itself, without an entry in /dev/dri. Here and below, a node the user
    // may not both read and write does not count.
    if (access("/dev/nvidiactl", R_OK | W_OK) == 0) return true;
    bool found = false;
    if (DIR* dir = opendir("/dev/dri")) {
        while (const dirent* entry = readdir(dir)) {
            const std::string_view name(entry->d_name);
            // Accepts names such as renderD128 and card0; substr stops at the end of short names
            // like "..", so they simply fail to match.
            if (name.substr(0, 7) != "renderD" && name.substr(0, 4) != "card") continue;
            const std::string path = "/dev/dri/" + std::string(name);
            if (access(path.c_str(), R_OK | W_OK) == 0) {
                found = true;
                // Leaves the loop instead of returning, so that closedir() still runs.
                break;
            }
        }
        closedir(dir);
    }
    return found;
#else
    // Elsewhere the answer is left to rendererDrawsOnCpu(), once a renderer exists.
    return true;
#endif
}

// True when the renderer's drawing is the CPU's: SDL's software renderer, or
// OpenGL on a software rasteriser.
bool rendererDrawsOnCpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    // Whatever cannot be found out here counts as not the CPU, so createRenderer() keeps the
    // renderer it has.
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    if ((info.flags & SDL_RENDERER_SOFTWARE) != 0) return true;
    const std::string_view name(info.name ? info.name : "");
    if (name == "software") return true;
    if (name.substr(0, 6) != "opengl") return false;
    // glGetString answers only for a current context, so without one the name cannot be asked for.
    if (!SDL_GL_GetCurrentContext()) return false;
    const auto getString = reinterpret_cast<GlGetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    const auto* glRenderer = reinterpret_cast<const char*>(getString(kGlRenderer));
    return glRenderer && isSoftwareRasteriser(glRenderer);
}

// True when the window's pixels are 32 bits of four 8-bit channels, which
// PictureScaler writes directly.
bool fourByteChannels(const SDL_PixelFormat* format) {
    // Four bytes alone are not enough: a format with 10 bits per colour also has four, but its
    // masks, such as 0x3FF00000, are no whole byte and fail below. The order of the channels does
    // not matter, as the colours are mapped to the format before drawing.
    if (format->BytesPerPixel != 4) return false;
    for (const Uint32 mask : {format->Rmask, format->Gmask, format->Bmask}) {
        if (mask != 0xFFu && mask != 0xFF00u && mask != 0xFF0000u && mask != 0xFF000000u) {
            return false;
        }
    }
    return true;
}

}  // namespace

// An unset variable and an unknown word both give automatic, which settledPicturePath() then
// decides.
PicturePath picturePathFromEnvironment() {
    const char* value = std::getenv("LEXIMORA_PICTURE");
    const std::string_view name(value ? value : "");
    if (name == "ask") return PicturePath::askRenderer;
    if (name == "renderer") return PicturePath::renderer;
    if (name == "surface") return PicturePath::surface;
    return PicturePath::automatic;
}

namespace {

// The path where the caller leaves the choice: where the drawing is the
// CPU's in any case, the surface does it on fewer pixels.
PicturePath settledPicturePath(PicturePath path, std::string_view driver) {
    // The environment is read only when the caller has no wish of its own; a path named by either
    // skips the tests below.
    if (path == PicturePath::automatic) path = picturePathFromEnvironment();
    if (path != PicturePath::automatic) return path;
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool softwareAsked = asked && std::string_view(asked) == "software";
    // The device search comes last, so the folder is not read when the hint or the driver has
    // already decided.
    if (softwareAsked || driver == "dummy" || !graphicsDeviceLikely()) return PicturePath::surface;
    // Still provisional: createRenderer() drops the renderer again if it turns out to draw on the
    // CPU.
    return PicturePath::askRenderer;
}

}  // namespace

bool SdlDisplay::open(PicturePath path, const ArgbImage& icon, bool fullScreen, const Page& page,
                      std::string* error) {
    // SDL gives null while no video driver is running, and a string_view must not be built from
    // null.
    const std::string_view driver(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "");
    path = settledPicturePath(path, driver);
    if (!createWindow(path, driver)) return fail("cannot open a window", error);
    setIcon(icon);
    // Success can still leave renderer_ null under askRenderer; the window is then drawn through
    // its surface.
    if (path != PicturePath::surface && !createRenderer(path)) {
        return fail("cannot draw in the window", error);
    }
    trace_.event("renderer", renderer_ ? 1 : 0);
    if (renderer_ && !makeTextures()) return fail("cannot make the picture texture", error);

    // Full screen from the first frame, when asked for.
    if (fullScreen) toggleFullScreen();
    // Shown only after the full screen switch, so the window does not first appear at its normal
    // size.
    SDL_ShowWindow(window_);
    fitPending_ = true;
    fitDeadline_ = SDL_GetTicks() + kFrameWaitMs;
    // A first look; if the frame is not there yet, fitPending_ stays set and frameWaitMs() asks
    // for more.
    fitToFrame();
    present(page, 0, true);
    return true;
}

bool SdlDisplay::fail(const char* what, std::string* error) {
    // The message is taken before close(), whose SDL calls could replace it.
    if (error) *error = std::string(what) + ": " + SDL_GetError();
    close();
    return false;
}

bool SdlDisplay::createWindow(PicturePath path, std::string_view driver) {
    // The largest 4:3 window that fits the desktop.
    SDL_Rect usable{0, 0, 640, 480};
    // A failed call may leave the rectangle half set, and an empty one would give no window size,
    // so both go back to 640 by 480.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        usable = SDL_Rect{0, 0, 640, 480};
    }
    const DisplayLayout fit = layoutFor(usable.w, usable.h);
    // Hidden until its picture path is settled, and made for OpenGL where the
    // renderer will be OpenGL, so that SDL never makes the window anew: one
    // window is ever mapped.
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    const bool openglFirst = driver == "x11" || driver == "wayland" || driver == "kmsdrm";
    if (path != PicturePath::surface && openglFirst) flags |= SDL_WINDOW_OPENGL;
    // A layout of zero size is raised to one pixel, as a window cannot be created with less.
    window_ = SDL_CreateWindow("LEXIMORA", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(fit.width, 1), std::max(fit.height, 1), flags);
    if (!window_) return false;
    SDL_SetWindowMinimumSize(window_, 320, 240);
    return true;
}

void SdlDisplay::setIcon(const ArgbImage& icon) {
    // The surface below reads width times height pixels straight from the vector, so a count that
    // does not match would read past its end. Such an icon is skipped and the window keeps its
    // default one.
    if (icon.width <= 0 || icon.height <= 0 ||
        icon.pixels.size() != static_cast<size_t>(icon.width) * static_cast<size_t>(icon.height)) {
        return;
    }
    // The surface borrows the icon's pixels without copying them, with rows of width * 4 bytes.
    // They are only read, which is why the const_cast does no harm.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(icon.pixels.data()), icon.width, icon.height, 32, icon.width * 4,
        SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return;
    SDL_SetWindowIcon(window_, surface);
    // SDL keeps its own copy of the icon, so the surface can go at once.
    SDL_FreeSurface(surface);
}

bool SdlDisplay::createRenderer(PicturePath path) {
    // Render targets are asked for because sharpPicture() draws the enlarged page into a texture.
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    // Only the renderer path accepts SDL's software renderer; askRenderer goes on without one.
    if (!renderer_ && path == PicturePath::renderer) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer_ && path == PicturePath::askRenderer && rendererDrawsOnCpu(renderer_)) {
        // It has to go before the surface path starts, since SDL does not allow a window's surface
        // to be used together with a renderer on that window.
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    // Only a renderer asked for whatever it is must be there.
    return renderer_ || path != PicturePath::renderer;
}

// Textures go before their renderer and the renderer before its window. All pointers are cleared,
// so a second call, or one after a half-finished open(), does nothing more. drawnSurface_ belongs
// to the window and is only forgotten, not freed.
void SdlDisplay::close() {
    if (shadow_) SDL_FreeSurface(shadow_);
    if (scaledTexture_) SDL_DestroyTexture(scaledTexture_);
    if (pageTexture_) SDL_DestroyTexture(pageTexture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    shadow_ = nullptr;
    scaledTexture_ = nullptr;
    pageTexture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    drawnSurface_ = nullptr;
    presentedValid_ = false;
    fitPending_ = false;
}

// -1 means that no frame is awaited and the caller has no need to wake up for it.
int SdlDisplay::frameWaitMs() const {
    return fitPending_ ? kFramePollMs : -1;
}

void SdlDisplay::fitToFrame() {
    if (!fitPending_ || !window_) return;
    // SDL_TICKS_PASSED compares by difference, so the deadline also holds when the 32-bit tick
    // count wraps around.
    if (fullScreen_ || SDL_TICKS_PASSED(SDL_GetTicks(), fitDeadline_)) {
        fitPending_ = false;
        return;
    }
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) {
        fitPending_ = false;  // not supported: nothing to wait for
        return;
    }
    // All zero is taken as no frame yet: the fit stays pending until borders appear or the
    // deadline passes.
    if (top + left + bottom + right == 0) return;
    // Cleared before the window is changed, so the fit happens once and later sizes chosen by the
    // user stand.
    fitPending_ = false;
    // The usable area includes the frame; the picture takes what is left.
    SDL_Rect usable{0, 0, 640, 480};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return;
    // With 1920 by 1080 usable and a title bar of 30, the layout gets 1920 by 1050. If it answers
    // 1400 by 1050, the window goes to x = (1920 - 1400) / 2 = 260 and y = 30, below the bar.
    const DisplayLayout fit = layoutFor(usable.w - left - right, usable.h - top - bottom);
    if (fit.width <= 0) return;
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    if (width != fit.width || height != fit.height)
        SDL_SetWindowSize(window_, fit.width, fit.height);
    SDL_SetWindowPosition(window_, usable.x + left + (usable.w - left - right - fit.width) / 2,
                          usable.y + top + (usable.h - top - bottom - fit.height) / 2);
}

bool SdlDisplay::makeTextures() {
    if (scaledTexture_) SDL_DestroyTexture(scaledTexture_);
    if (pageTexture_) SDL_DestroyTexture(pageTexture_);
    // Not made anew here: with no texture and zero sizes, makeScaledTexture() creates it at the
    // next frame.
    scaledTexture_ = nullptr;
    scaledWidth_ = 0;
    scaledHeight_ = 0;
    pageTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight);
    if (!pageTexture_) return false;
    SDL_SetTextureScaleMode(pageTexture_, SDL_ScaleModeNearest);
    // The picture is opaque: copied, never blended.
    SDL_SetTextureBlendMode(pageTexture_, SDL_BLENDMODE_NONE);
    // The new texture holds nothing yet, so the next present() must treat the whole page as
    // changed.
    presentedValid_ = false;
    return true;
}

void SdlDisplay::deviceReset() {
    if (renderer_) makeTextures();
    // The surface path has no textures to rebuild; there this flag alone makes the next frame draw
    // the whole window.
    redrawNeeded_ = true;
}

void SdlDisplay::toggleFullScreen() {
    if (!window_) return;
    fullScreen_ = !fullScreen_;
    // Ends the wait for the frame, since a late fit would resize and move the window after the
    // user's switch.
    fitPending_ = false;
    SDL_SetWindowFullscreen(window_, fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_ShowCursor(fullScreen_ ? SDL_DISABLE : SDL_ENABLE);
    redrawNeeded_ = true;
}

void SdlDisplay::present(const Page& page, int pageNumber, bool force) {
    if (!window_) return;
    // The bands of rows that differ from what the window shows: a key mostly
    // changes a few rows of text, not the page.
    bands_.clear();
    // Without a valid copy there is nothing to compare with, so one band covers the page.
    if (!presentedValid_) {
        bands_.push_back(PageArea{{0, kScreenHeight - 1}, {0, kScreenWidth - 1}});
    } else {
        findChangedAreas(page, presentedPage_, &bands_);
    }
    const bool changed = !bands_.empty();
    if (!force && !redrawNeeded_ && !changed) return;
    trace_.event("frame", pageNumber);
    const bool shown = renderer_ ? presentWithRenderer(page) : presentOnSurface(page);
    // What was not shown is tried again at the next wait.
    if (!shown) return;
    redrawNeeded_ = false;
    for (const PageArea& band : bands_) {
        const size_t at = static_cast<size_t>(band.rows.first) * kScreenWidth;
        // Full rows are copied though a band may be narrower: outside its columns the two pages
        // are already equal.
        std::memcpy(presentedPage_.data() + at, page.data() + at,
                    static_cast<size_t>(band.rows.last - band.rows.first + 1) * kScreenWidth);
    }
    presentedValid_ = true;
    trace_.event("present", pageNumber);
}

bool SdlDisplay::presentOnSurface(const Page& page) {
    // Asked for at each frame, because SDL replaces the surface when the window's size changes and
    // the old pointer is then no longer valid.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return false;
    const bool resized =
        surface->w != scaler_.outputWidth() || surface->h != scaler_.outputHeight();
    if (resized) scaler_.setOutput(surface->w, surface->h);
    // Bands are enough only on a surface that already holds the last picture; a new size, a new
    // surface or a requested redraw needs all of it, with the black bars.
    const bool whole = resized || redrawNeeded_ || surface != drawnSurface_;
    drawnSurface_ = surface;

    // Drawn in the window's own pixels where they are 32-bit, else in a
    // shadow surface that is then converted.
    SDL_Surface* target = surface;
    if (!fourByteChannels(surface->format)) {
        // The shadow is kept between frames and replaced only when the window's size changes.
        if (!shadow_ || shadow_->w != surface->w || shadow_->h != surface->h) {
            if (shadow_) SDL_FreeSurface(shadow_);
            shadow_ = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32,
                                                     SDL_PIXELFORMAT_ARGB8888);
            if (!shadow_) return false;
        }
        target = shadow_;
    }
    std::array<uint32_t, 16> colours{};
    for (size_t c = 0; c < colours.size(); ++c) {
        // The palette holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; the casts
        // cut off everything above each byte.
        const uint32_t rgb = kEgaPalette[c];
        colours[c] = SDL_MapRGB(target->format, static_cast<Uint8>(rgb >> 16),
                                static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb));
    }
    const uint32_t black = SDL_MapRGB(target->format, 0, 0, 0);

    std::vector<SDL_Rect> rects;
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
    auto* pixels = static_cast<uint8_t*>(target->pixels);
    if (whole) {
        scaler_.drawRows(page, colours, black, RowSpan{0, surface->h - 1}, pixels, target->pitch);
        rects.push_back(SDL_Rect{0, 0, surface->w, surface->h});
    } else {
        for (const PageArea& band : bands_) {
            // An output pixel may mix two neighbouring page pixels, so the scaler returns every
            // output row and column that takes something from the band.
            const RowSpan rows = scaler_.outputRowsFor(band.rows);
            const RowSpan columns = scaler_.outputColumnsFor(band.columns);
            if (rows.empty() || columns.empty()) continue;
            scaler_.drawArea(page, colours, black, rows, columns, pixels, target->pitch);
            rects.push_back(SDL_Rect{columns.first, rows.first, columns.last - columns.first + 1,
                                     rows.last - rows.first + 1});
        }
    }
    // SDL does not allow a locked surface to be blitted, so this comes before the conversion
    // below.
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    // Nothing to draw counts as shown.
    if (rects.empty()) return true;
    trace_.event("drawn", static_cast<long>(rects.size()));
    if (target != surface) {
        for (SDL_Rect rect : rects) {
            // SDL_BlitSurface writes the clipped rectangle back into its target argument; working
            // on copies keeps rects intact for the update below.
            SDL_Rect to = rect;
            SDL_BlitSurface(shadow_, &rect, surface, &to);
        }
    }
    return SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size())) == 0;
}

bool SdlDisplay::presentWithRenderer(const Page& page) {
    if (!pageTexture_) return false;
    if (!uploadChangedRows(page)) return false;
    int outputWidth = 0, outputHeight = 0;
    // Measured in pixels, which on a high-DPI display can be more than the window's size.
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    const DisplayLayout layout = layoutFor(outputWidth, outputHeight);
    // Sharp first, then smooth for the last fraction to the 4:3 rectangle.
    SDL_Texture* picture = sharpPicture(layout);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // The whole picture is drawn each time, even for a small change, because SDL does not keep the
    // back buffer's contents after a present. The clear also paints the bars beside the picture.
    SDL_RenderClear(renderer_);
    if (layout.width > 0) {
        const SDL_Rect target{layout.x, layout.y, layout.width, layout.height};
        SDL_RenderCopy(renderer_, picture, nullptr, &target);
    }
    SDL_RenderPresent(renderer_);
    return true;
}

bool SdlDisplay::uploadChangedRows(const Page& page) {
    // Only the changed rows are converted and uploaded.
    if (bands_.empty()) return true;
    // Bands come in order from top to bottom, so the first and last bound them all: rows 10 to 12
    // and 100 to 101 give one upload of rows 10 to 101.
    const RowSpan rows{bands_.front().rows.first, bands_.back().rows.last};
    const SDL_Rect rect{0, rows.first, kScreenWidth, rows.last - rows.first + 1};
    void* pixels = nullptr;
    int pitch = 0;
    // Locked pixels do not hold the texture's old contents, so the loop must write every row of
    // the rectangle, including unchanged ones between bands.
    if (SDL_LockTexture(pageTexture_, &rect, &pixels, &pitch) != 0) return false;
    for (int y = rows.first; y <= rows.last; ++y) {
        // The pitch can be larger than the row's pixels, so rows are found by bytes, counted from
        // the start of the locked part.
        auto* row =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + (y - rows.first) * pitch);
        const uint8_t* source = page.data() + static_cast<size_t>(y) * kScreenWidth;
        for (int x = 0; x < kScreenWidth; ++x) {
            // The mask keeps the index within the 16 colours, and the top byte makes the pixel
            // opaque.
            row[x] = 0xFF000000u | kEgaPalette[source[x] & 15];
        }
    }
    SDL_UnlockTexture(pageTexture_);
    return true;
}

SDL_Texture* SdlDisplay::sharpPicture(const DisplayLayout& layout) {
    // The page enlarged by whole numbers with nearest pixels, as far as the
    // renderer's textures reach; the page itself where that cannot be had.
    if (layout.width <= 0 || !SDL_RenderTargetSupported(renderer_)) return pageTexture_;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    int xScale = layout.scaleX, yScale = layout.scaleY;
    if (info.max_texture_width > 0) {
        // The quotient is the largest whole factor whose texture the renderer can still hold; a
        // reported maximum of 0 sets no limit.
        xScale = std::clamp(xScale, 1, info.max_texture_width / kScreenWidth);
    }
    if (info.max_texture_height > 0) {
        yScale = std::clamp(yScale, 1, info.max_texture_height / kScreenHeight);
    }
    makeScaledTexture(kScreenWidth * xScale, kScreenHeight * yScale);
    if (!scaledTexture_ || SDL_SetRenderTarget(renderer_, scaledTexture_) != 0) {
        return pageTexture_;
    }
    // Without rectangles the page fills the whole target, which is an exact multiple of it, so
    // each page pixel becomes an even block.
    SDL_RenderCopy(renderer_, pageTexture_, nullptr, nullptr);
    // Drawing must return to the window, or the clear and copy in presentWithRenderer() would land
    // in this texture.
    SDL_SetRenderTarget(renderer_, nullptr);
    return scaledTexture_;
}

void SdlDisplay::makeScaledTexture(int width, int height) {
    // The size changes only with the layout, so most frames reuse the texture.
    if (scaledTexture_ && width == scaledWidth_ && height == scaledHeight_) return;
    if (scaledTexture_) SDL_DestroyTexture(scaledTexture_);
    scaledTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_TARGET, width, height);
    scaledWidth_ = scaledTexture_ ? width : 0;
    scaledHeight_ = scaledTexture_ ? height : 0;
    if (scaledTexture_) {
        // Linear here, unlike the page texture: this one is stretched by the remaining fraction,
        // where nearest pixels would come out unevenly wide.
        SDL_SetTextureScaleMode(scaledTexture_, SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(scaledTexture_, SDL_BLENDMODE_NONE);
    }
}

}  // namespace lex
