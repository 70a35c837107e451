/*
 * Opens a file through Windows' AVIFile library between AVIFileInit and AVIFileExit, reads its
 * first video stream's length, and releases the stream and then the file. hresult keeps the last
 * call's result, so frames stays -1 whenever opening either the file or the stream failed.
 */
#include "tests/recording/avifile_frames.h"

#include <windows.h>

#include <vfw.h>

namespace zvp::recording::testing {

AviFileReading ReadWithAviFile(const std::filesystem::path& path) {
    AviFileReading reading;
    AVIFileInit();
    PAVIFILE file = nullptr;
    HRESULT result = AVIFileOpenW(&file, path.c_str(), OF_READ | OF_SHARE_DENY_NONE, nullptr);
    if (SUCCEEDED(result)) {
        PAVISTREAM stream = nullptr;
        result = AVIFileGetStream(file, &stream, streamtypeVIDEO, 0);
        if (SUCCEEDED(result)) {
            reading.frames = AVIStreamLength(stream);
            AVIStreamRelease(stream);
        }
        AVIFileRelease(file);
    }
    reading.hresult = static_cast<long>(result);
    AVIFileExit();
    return reading;
}

}  // namespace zvp::recording::testing
