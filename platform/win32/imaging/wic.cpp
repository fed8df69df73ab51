// The imaging factory and the PNG encoder over the Windows Imaging Component.
#include "platform/win32/imaging/wic.h"

#include <windows.h>

#include <vector>

#include <objbase.h>

namespace platform::win32 {

// Encodes rows of pixels as a PNG in memory and then copies the finished bytes to a C file.
// writePng holds an Imaging object for the length of the call, which supplies COM and the factory,
// and passes a memory stream to encode, which builds the picture in it. Nothing is written to the
// file until encoding has succeeded. The steps report failure as false, and the scoped holders
// release whatever was made up to that point.
Imaging::Imaging() {
    const HRESULT started = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // A thread whose COM runs in another mode keeps it; the factory works in both.
    started_ = started == S_OK || started == S_FALSE;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(&factory_)))) {
        factory_ = nullptr;
    }
}

Imaging::~Imaging() {
    // The factory goes first because its interface must not be used once COM has been shut down on
    // the thread.
    if (factory_ != nullptr) factory_->Release();
    // S_FALSE counts as started too, since each successful CoInitializeEx needs its own
    // CoUninitialize.
    if (started_) CoUninitialize();
}

namespace {

bool encode(IWICImagingFactory* factory, IStream* stream, const uint8_t* pixels, uint32_t width, uint32_t height,
            uint32_t pitch, const uint32_t* colours) {
    Held<IWICBitmapEncoder> encoder;
    if (FAILED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.out()))) return false;
    if (FAILED(encoder->Initialize(stream, WICBitmapEncoderNoCache))) return false;
    Held<IWICBitmapFrameEncode> frame;
    if (FAILED(encoder->CreateNewFrame(frame.out(), nullptr))) return false;
    if (FAILED(frame->Initialize(nullptr)) || FAILED(frame->SetSize(width, height))) return false;
    WICPixelFormatGUID format = colours != nullptr ? GUID_WICPixelFormat8bppIndexed : GUID_WICPixelFormat24bppBGR;
    const WICPixelFormatGUID wanted = format;
    // SetPixelFormat may put the nearest format it supports into its argument. Such a substitute
    // counts as failure, because the rows would then be read with the wrong layout.
    if (FAILED(frame->SetPixelFormat(&format)) || !IsEqualGUID(format, wanted)) return false;
    if (colours != nullptr) {
        Held<IWICPalette> palette;
        if (FAILED(factory->CreatePalette(palette.out()))) return false;
        WICColor table[256];
        for (int i = 0; i < 256; ++i) table[i] = colours[i];
        if (FAILED(palette->InitializeCustom(table, 256)) || FAILED(frame->SetPalette(palette.get()))) return false;
    }
    // The rows go over packed, whatever the caller's pitch.
    const uint32_t rowBytes = colours != nullptr ? width : width * 3;
    std::vector<uint8_t> packed(static_cast<size_t>(rowBytes) * height);
    for (uint32_t y = 0; y < height; ++y) {
        // With colours null, width 3 and pitch 12, rowBytes is 9, so row 2 is read from offset 24
        // and stored at 18.
        const uint8_t* row = pixels + static_cast<size_t>(y) * pitch;
        std::copy(row, row + rowBytes, packed.begin() + static_cast<ptrdiff_t>(y) * rowBytes);
    }
    if (FAILED(frame->WritePixels(height, rowBytes, static_cast<UINT>(packed.size()), packed.data()))) return false;
    // The frame must be committed before the encoder, whose commit completes the file in the
    // stream.
    return SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
}

}  // namespace

bool writePng(const uint8_t* pixels, uint32_t width, uint32_t height, uint32_t pitch, const uint32_t* colours,
              std::FILE* out) {
    const Imaging imaging;
    if (imaging.factory() == nullptr || out == nullptr) return false;
    // Declared after imaging, so it is released before COM ends. TRUE ties the memory block to the
    // stream, which is why the handle fetched below is not freed here.
    Held<IStream> stream;
    if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, stream.out()))) return false;
    if (!encode(imaging.factory(), stream.get(), pixels, width, height, pitch, colours)) return false;
    HGLOBAL memory = nullptr;
    if (FAILED(GetHGlobalFromStream(stream.get(), &memory))) return false;
    STATSTG facts{};
    if (FAILED(stream->Stat(&facts, STATFLAG_NONAME))) return false;
    // The stream's own length is used because the memory block may be larger than the data in it.
    const size_t size = static_cast<size_t>(facts.cbSize.QuadPart);
    const void* bytes = GlobalLock(memory);
    if (bytes == nullptr) return false;
    const bool written = std::fwrite(bytes, 1, size, out) == size;
    GlobalUnlock(memory);
    // Flushing brings out write errors that buffering would otherwise hide from the result.
    return written && std::fflush(out) == 0;
}

}  // namespace platform::win32
