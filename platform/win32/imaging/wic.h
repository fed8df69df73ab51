// The Windows Imaging Component's PNG coder, shared by the library's PNG row
// and the headless backend's screenshots on Windows.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdio>

#include <wincodec.h>

namespace platform::win32 {

// Starts COM on the calling thread for as long as it lives, when it was not
// started already, and makes the imaging factory (null when that fails).
class Imaging {
public:
    Imaging();
    ~Imaging();
    Imaging(const Imaging&) = delete;
    Imaging& operator=(const Imaging&) = delete;

    IWICImagingFactory* factory() const { return factory_; }

private:
    IWICImagingFactory* factory_ = nullptr;
    bool started_ = false;  // this object started COM and ends it
};

// Releases a COM object when it goes out of scope.
template <typename T>
class Held {
public:
    Held() = default;
    ~Held() {
        if (object_ != nullptr) object_->Release();
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

    T* get() const { return object_; }
    T** out() { return &object_; }
    T* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_ = nullptr;
};

// Writes rows of 8-bit pixels as a PNG file to out: with colours (256 entries
// of 0xAARRGGBB) as an 8-bit palette picture, else rows of blue, green, red.
// The rows lie pitch bytes apart. False when any step fails.
bool writePng(const uint8_t* pixels, uint32_t width, uint32_t height, uint32_t pitch, const uint32_t* colours,
              std::FILE* out);

}  // namespace platform::win32
