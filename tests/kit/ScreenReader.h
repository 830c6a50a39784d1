#pragma once

// Xlib's macros (None, Bool) break gtest's declarations: include this after gtest.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kit
{

// Reads the X server's screen as RGBA8 rows, top first (alpha 255). A test looks at the screen hundreds of
// times, so the reader keeps one image in memory it shares with the server: a read costs the server a copy and
// this process a conversion, with nothing sent over the connection and no new memory each time. Where the
// server has no shared memory, each read goes through XGetImage.
class ScreenReader
{
public:
    ScreenReader(Display* display, int width, int height) : mDisplay(display), mWidth(width), mHeight(height)
    {
        if (XShmQueryExtension(display))
        {
            attachSharedImage();
        }
    }

    ~ScreenReader()
    {
        if (mShared)
        {
            XShmDetach(mDisplay, &mSegment);
            XSync(mDisplay, False);
            XDestroyImage(mShared);
            shmdt(mSegment.shmaddr);
        }
    }

    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    // The screen into `into`, sized to it; false (and `into` empty) when the server gave no picture.
    bool read(std::vector<uint8_t>& into)
    {
        const Window root = DefaultRootWindow(mDisplay);
        if (mShared && XShmGetImage(mDisplay, root, mShared, 0, 0, AllPlanes))
        {
            convert(*mShared, into);
            return true;
        }
        XImage* image = XGetImage(mDisplay, root, 0, 0, static_cast<unsigned>(mWidth), static_cast<unsigned>(mHeight),
                                  AllPlanes, ZPixmap);
        if (!image)
        {
            into.clear();
            return false;
        }
        convert(*image, into);
        XDestroyImage(image);
        return true;
    }

    std::vector<uint8_t> read()
    {
        std::vector<uint8_t> screen;
        read(screen);
        return screen;
    }

private:
    void attachSharedImage()
    {
        const int screen = DefaultScreen(mDisplay);
        XImage* image = XShmCreateImage(mDisplay, DefaultVisual(mDisplay, screen),
                                        static_cast<unsigned>(DefaultDepth(mDisplay, screen)), ZPixmap, nullptr,
                                        &mSegment, static_cast<unsigned>(mWidth), static_cast<unsigned>(mHeight));
        if (!image)
        {
            return;
        }
        mSegment.shmid =
            shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * image->height, IPC_CREAT | 0600);
        mSegment.shmaddr = mSegment.shmid < 0 ? nullptr : static_cast<char*>(shmat(mSegment.shmid, nullptr, 0));
        if (mSegment.shmid >= 0)
        {
            // Gone once both sides have detached, however the test ends.
            shmctl(mSegment.shmid, IPC_RMID, nullptr);
        }
        if (mSegment.shmaddr == nullptr || mSegment.shmaddr == reinterpret_cast<char*>(-1))
        {
            XDestroyImage(image);
            return;
        }
        image->data = mSegment.shmaddr;
        mSegment.readOnly = False;
        if (!XShmAttach(mDisplay, &mSegment))
        {
            XDestroyImage(image);
            shmdt(mSegment.shmaddr);
            return;
        }
        XSync(mDisplay, False);
        mShared = image;
    }

    // The image's pixels as RGBA8: the 24-bit screen's 32-bit words are read in place, any other layout through
    // XGetPixel.
    void convert(XImage& image, std::vector<uint8_t>& into) const
    {
        into.resize(static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight) * 4);
        uint8_t* out = into.data();
        const bool words = image.bits_per_pixel == 32 && image.byte_order == LSBFirst;
        for (int y = 0; y < mHeight; ++y)
        {
            const auto* row =
                reinterpret_cast<const uint8_t*>(image.data) + static_cast<ptrdiff_t>(y) * image.bytes_per_line;
            for (int x = 0; x < mWidth; ++x, out += 4)
            {
                const unsigned long pixel = words ? static_cast<unsigned long>(row[4 * x]) |
                                                        static_cast<unsigned long>(row[4 * x + 1]) << 8 |
                                                        static_cast<unsigned long>(row[4 * x + 2]) << 16
                                                  : XGetPixel(&image, x, y);
                out[0] = static_cast<uint8_t>((pixel & image.red_mask) >> 16);
                out[1] = static_cast<uint8_t>((pixel & image.green_mask) >> 8);
                out[2] = static_cast<uint8_t>(pixel & image.blue_mask);
                out[3] = 255;
            }
        }
    }

    Display* mDisplay;
    int mWidth;
    int mHeight;
    XShmSegmentInfo mSegment{};
    XImage* mShared = nullptr;
};

} // namespace kit
