// The window of the SDL backend and the way a page gets into it. Two ways:
// - the renderer: the page as a texture, enlarged by the graphics card;
// - the window surface: the page enlarged on the CPU by PictureScaler,
//   straight into the window's pixels, only the rows that changed, and only
//   those rows handed to the display.
// The surface is taken whenever the enlargement would be the CPU's anyway
// (no graphics device, SDL's software renderer, OpenGL on a software
// rasteriser): it does the same work on far fewer pixels, and needs no
// OpenGL context, whose start costs more than the rest of the start-up.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/display_layout.h"
#include "platform/display/picture_scaler.h"
#include "platform/image.h"
#include "platform/platform.h"
#include "platform/sdl/trace.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace lex {

enum class PicturePath {
    automatic,    // LEXIMORA_PICTURE if set, else as the machine suits
    askRenderer,  // make the renderer, keep it unless it draws on the CPU
    renderer,     // the renderer, whatever it is
    surface,      // the window surface and PictureScaler
};

// LEXIMORA_PICTURE=auto|ask|renderer|surface, for measuring and trying out.
PicturePath picturePathFromEnvironment();

class SdlDisplay {
public:
    explicit SdlDisplay(PlatformTrace& trace) : trace_(trace) {}
    ~SdlDisplay() { close(); }
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    // Opens the one window, with icon (none when empty), full screen or
    // not, and shows page as its first picture. SDL's video must be up. On
    // failure says why in *error.
    bool open(PicturePath path, const ArgbImage& icon, bool fullScreen, const Page& page,
              std::string* error);
    void close();

    // The window, for questions asked over it.
    SDL_Window* window() const { return window_; }

    // Shows page in the window when it differs from what the window shows,
    // or when a redraw is due (or force).
    void present(const Page& page, int pageNumber, bool force);
    // The window needs its picture again (exposed, resized, restored).
    void redrawNeeded() { redrawNeeded_ = true; }
    bool redrawPending() const { return redrawNeeded_; }
    // The renderer lost its textures.
    void deviceReset();
    void toggleFullScreen();

    // The window manager puts its frame around the window a moment after it
    // appears; until then waits should wake after this many milliseconds to
    // fit the window to the desktop (-1: no need).
    int frameWaitMs() const;
    // Fits the window to the desktop less the frame, once the frame is known.
    void fitToFrame();

private:
    // Says why in *error (with SDL's reason), closes, and returns false.
    bool fail(const char* what, std::string* error);
    // The steps of open: the hidden window, its icon, and the renderer for
    // path (false only when the renderer must be there and is not).
    bool createWindow(PicturePath path, std::string_view driver);
    void setIcon(const ArgbImage& icon);
    bool createRenderer(PicturePath path);
    bool makeTextures();
    // Each shows page (the bands_ rows changed); false when it could not.
    bool presentWithRenderer(const Page& page);
    bool presentOnSurface(const Page& page);
    // The renderer path's steps: the changed rows into pageTexture_; the page
    // enlarged by whole numbers for layout (pageTexture_ when that cannot
    // be had), in a scaledTexture_ of width x height.
    bool uploadChangedRows(const Page& page);
    SDL_Texture* sharpPicture(const DisplayLayout& layout);
    void makeScaledTexture(int width, int height);

    PlatformTrace& trace_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* pageTexture_ = nullptr;    // 640x350, colours of the shown page
    SDL_Texture* scaledTexture_ = nullptr;  // the page enlarged by whole numbers
    int scaledWidth_ = 0;
    int scaledHeight_ = 0;
    bool fullScreen_ = false;

    // The surface path: the scaler for the surface's size, and a surface of
    // 32-bit pixels to draw in when the window's own pixels are not such.
    PictureScaler scaler_;
    SDL_Surface* drawnSurface_ = nullptr;  // the window surface last drawn in
    SDL_Surface* shadow_ = nullptr;
    // The page's changed areas since the last picture, top to bottom.
    std::vector<PageArea> bands_;

    // What the window shows, so that waits do not redraw an unchanged page.
    Page presentedPage_{};
    bool presentedValid_ = false;
    bool redrawNeeded_ = true;

    // The fit to the desktop waits for the frame until this SDL tick.
    bool fitPending_ = false;
    uint32_t fitDeadline_ = 0;
};

}  // namespace lex
