/*
 * Simulates the camera and records the program's calls. ReadPipe serves frames of frameBytes_
 * bytes, tracked by a cursor and frame counter under mutex_. SendCommand resizes and restarts the
 * frame, ResetPipe rewinds it, and OpenStream and CloseStream decide whether reads succeed.
 * Scripted failures and the hang are matched against the 1-based call number, counted before
 * anything else. Reports, draws and live states are recorded under the same mutex so the test can
 * read them while the pipeline's threads run.
 */
#include "tests/app/live_fake_camera.h"

#include <cstring>

#include "app/viewer_app.h"

// The release event is manual-reset and starts unset, so once ReleaseHang sets it every later wait
// returns at once.
FakeLiveServices::FakeLiveServices(ViewerApp& app)
    : app_(app), hangRelease_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

FakeLiveServices::~FakeLiveServices() {
    CloseHandle(hangRelease_);
}

// A scripted failure is still counted, and returns 1 without rewinding the cursor.
int FakeLiveServices::ResetPipe(uint32_t) {
    ++resets;
    if (failReset) {
        return 1;
    }
    std::lock_guard lock(mutex_);
    cursor_ = 0;
    return 0;
}

// With failOpens = {1} only the first open is refused; while the stream is closed, reads return
// -1.
bool FakeLiveServices::OpenStream() {
    const uint32_t call = ++opens;
    std::lock_guard lock(mutex_);
    streamOpen_ = failOpens.count(call) == 0;
    return streamOpen_;
}

void FakeLiveServices::CloseStream(bool) {
    ++closes;
    std::lock_guard lock(mutex_);
    streamOpen_ = false;
}

int FakeLiveServices::ReadPipe(uint32_t, uint8_t* buffer, uint32_t size) {
    const uint32_t call = ++reads;
    // Numbering comes first, so hung and failed calls are counted in reads too.
    if (call == hangRead) {
        // Blocks outside the lock: the reader may be terminated here.
        WaitForSingleObject(hangRelease_, INFINITE);
        return -1;
    }
    if (readPauseMs) {
        Sleep(readPauseMs);
    }
    std::lock_guard lock(mutex_);
    if (!streamOpen_) {
        return -1;
    }
    if (failReads.count(call)) {
        // The transfer is lost; where the camera stands in its frame is
        // unknown until it is told to start a new one.
        cursor_ = (cursor_ + size / 2) % frameBytes_;
        return 1;
    }
    // The transfer index is cursor_/size: full frames read as two 1310720-byte halves give frame 2
    // the lumas FakeLuma(2,0)=90 and FakeLuma(2,1)=91.
    const uint8_t luma = FakeLuma(frame_, cursor_ / size);
    for (uint32_t i = 0; i + 3 < size; i += 4) {
        buffer[i] = 128;
        buffer[i + 1] = luma;
        buffer[i + 2] = 128;
        buffer[i + 3] = luma;
    }
    if (markRowStarts) {
        // Full, half and quarter frames have rows of 2560, 1280 and 640 bytes.
        const uint32_t rowBytes = frameBytes_ == 2621440  ? 2560
                                  : frameBytes_ == 655360 ? 1280
                                                          : 640;
        // Starts at the next row start at or after the cursor (1280-byte rows, cursor 1000: i =
        // 280) and marks its luma byte.
        for (uint32_t i = (rowBytes - cursor_ % rowBytes) % rowBytes; i + 1 < size; i += rowBytes) {
            buffer[i + 1] = cursor_ + i == 0 ? kTopRowStartLuma : kRowStartLuma;
        }
    }
    cursor_ += size;
    // The cursor restarts at 0 rather than carrying any overrun.
    if (cursor_ >= frameBytes_) {
        cursor_ = 0;
        ++frame_;
    }
    return 0;
}

BYTE* FakeLiveServices::AllocateBuffer(LiveBuffer buffer, SIZE_T bytes, HGLOBAL* memory) {
    if (failBuffers.count(buffer) != 0) {
        if (memory != nullptr) {
            *memory = nullptr;
        }
        return nullptr;
    }
    return LiveServices::AllocateBuffer(buffer, bytes, memory);
}

// Only commands whose upper 16 bits are 0x31 are acted on; the reads logged first let a test check
// the command fell between frames.
uint32_t FakeLiveServices::SendCommand(uint32_t command) {
    if ((command >> 16) != 0x31) {
        return 0;
    }
    std::lock_guard lock(mutex_);
    ++resolutionCommands;
    readsAtResolution.push_back(reads.load());
    if (failResolution) {
        return 0xFFFFFFFFu;
    }
    static constexpr uint32_t kFrameBytes[3] = {2621440, 655360, 163840};
    // The low 16 bits, modulo 3, pick 2621440, 655360 or 163840 bytes.
    frameBytes_ = kFrameBytes[(command & 0xFFFF) % 3];
    // The camera starts a new frame.
    cursor_ = 0;
    ++frame_;
    return 0x31800000u;
}

void FakeLiveServices::ExchangeStatus() {
    ++exchanges;
}

void FakeLiveServices::DisableAllControls() {
    if (duringDisable) {
        duringDisable();
    }
    ++disables;
}

void FakeLiveServices::ReportStreamError() {
    std::lock_guard lock(mutex_);
    const uint32_t code = app_.streamError;
    // Recorded only while armed and only for 49, 50, 65 or 66; recording disarms, so a run reports
    // once.
    if (!app_.errorReportArmed || (code != 49 && code != 50 && code != 65 && code != 66)) {
        return;
    }
    app_.errorReportArmed = 0;
    reportedStreamErrors.push_back(code);
}

void FakeLiveServices::ReportControlError() {
    std::lock_guard lock(mutex_);
    const uint32_t code = app_.controlError;
    // While armed every code is recorded, but only 33, 34 and 66 disarm.
    if (!app_.errorReportArmed) {
        return;
    }
    if (code == 33 || code == 34 || code == 66) {
        app_.errorReportArmed = 0;
    }
    reportedControlErrors.push_back(code);
}

int FakeLiveServices::ApplyToolkitFilter(uint8_t*, const zvp::PictureHeader&, uint8_t) {
    return filterResult;
}

void FakeLiveServices::Record(const BITMAPINFO& info, const BYTE* bits, int width, int height,
                              bool overlay, bool withColumn) {
    const size_t size = info.bmiHeader.biSizeImage;
    Drawn drawn{bits[0], bits[size - 1], width, height, overlay, {}};
    if (withColumn) {
        // The column takes the first byte of each stored row, last stored row first, at 3 bytes a
        // pixel with no padding.
        const size_t rowBytes = static_cast<size_t>(info.bmiHeader.biWidth) * 3;
        const int rows = info.bmiHeader.biHeight;
        for (int row = 0; row < rows; ++row) {
            drawn.column.push_back(bits[(rows - 1 - row) * rowBytes]);
        }
    }
    std::lock_guard lock(mutex_);
    draws_.push_back(std::move(drawn));
}

void FakeLiveServices::DrawUsb2(const BITMAPINFO& info, const BYTE* bits, int width, int height,
                                bool overlay) {
    Record(info, bits, width, height, overlay, false);
}

void FakeLiveServices::DrawUsb1(const BITMAPINFO& info, const BYTE* bits, int width, int height,
                                bool overlay) {
    Record(info, bits, width, height, overlay, true);
}

void FakeLiveServices::ShowMessage(const zvp::ui::CodedMessage&) {}

void FakeLiveServices::PostWarning(const zvp::ui::CodedMessage&) {}

void FakeLiveServices::ToggleRecording() {
    ++recordingToggles;
    app_.recordingOn = 0;
}

bool FakeLiveServices::CaptureFullStill() {
    ++fullCaptures;
    // A scripted failure follows a real one's order: code set, controls disabled, then the report.
    if (captureFails) {
        app_.streamError = kStreamReadFailedUsb2;
        DisableAllControls();
        ReportStreamError();
        return false;
    }
    return true;
}

void FakeLiveServices::ShowLiveState(bool live) {
    std::lock_guard lock(mutex_);
    liveStates.push_back(live);
}

// A copy taken under the lock, safe to walk while draws continue.
std::vector<FakeLiveServices::Drawn> FakeLiveServices::Draws() {
    std::lock_guard lock(mutex_);
    return draws_;
}

size_t FakeLiveServices::DrawCount() {
    std::lock_guard lock(mutex_);
    return draws_.size();
}

// Polls every 5 ms; the unsigned tick difference survives the counter's wrap.
bool FakeLiveServices::WaitForDraws(size_t count, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    while (DrawCount() < count) {
        if (GetTickCount() - start > timeoutMs) {
            return false;
        }
        Sleep(5);
    }
    return true;
}

// Spins with no timeout until no status thread runs.
void FakeLiveServices::WaitForStatusThreads() {
    while (statusThreadsRunning.load() != 0) {
        Sleep(5);
    }
}
