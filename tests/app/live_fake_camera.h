// A scripted camera and program around the live pipeline, for tests: the data
// pipe serves numbered grey frames whose luminance tells which frame and
// which transfer of it a picture came from; reads, opens, resets and
// commands can be made to fail or hang at a given count; the reports, draws
// and other calls are recorded.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <cstdint>
#include <mutex>
#include <set>
#include <vector>

#include "app/live_services.h"

class ViewerApp;

// The luminance of transfer `chunk` of frame `frame`: steps by 37 per frame
// and by 1 per transfer, modulo 220, from 16.
constexpr uint8_t FakeLuma(uint32_t frame, uint32_t chunk) {
    return static_cast<uint8_t>(16 + (frame * 37 + chunk) % 220);
}

class FakeLiveServices : public LiveServices {
public:
    explicit FakeLiveServices(ViewerApp& app);
    ~FakeLiveServices() override;

    // --- Script (set before the run) ---
    std::set<uint32_t> failReads;  // 1-based numbers of ReadPipe calls that fail with 1
    uint32_t hangRead = 0;         // this ReadPipe call blocks until ReleaseHang()
    std::set<uint32_t> failOpens;  // 1-based OpenStream calls that fail
    bool failReset = false;
    std::atomic<bool> failResolution{false};  // every (0x31, n) fails
    int filterResult = 1;
    std::set<LiveBuffer> failBuffers;     // these buffers cannot be allocated
    DWORD readPauseMs = 2;                // pacing of each read
    std::function<void()> duringDisable;  // what disabling the controls also does
    bool captureFails = false;            // the full-resolution capture fails (reported)
    // The left pixel of every row is kRowStartLuma, of the top row
    // kTopRowStartLuma, so that a picture tells which way round it is.
    bool markRowStarts = false;
    static constexpr uint8_t kRowStartLuma = 255;
    static constexpr uint8_t kTopRowStartLuma = 254;

    void ReleaseHang() { SetEvent(hangRelease_); }

    // --- Record ---
    struct Drawn {
        uint8_t lumaFirst;  // first byte of the picture (bottom row)
        uint8_t lumaLast;   // last byte (top row)
        int width;
        int height;
        bool overlay;
        std::vector<uint8_t> column;  // USB 1.1: luma of the left column, top row first
    };
    std::vector<Drawn> Draws();
    size_t DrawCount();
    std::atomic<uint32_t> reads{0};
    std::atomic<uint32_t> opens{0};
    std::atomic<uint32_t> closes{0};
    std::atomic<uint32_t> resets{0};
    std::atomic<uint32_t> resolutionCommands{0};
    std::vector<uint32_t> readsAtResolution;  // ReadPipe calls made before each (0x31, n)
    std::atomic<uint32_t> exchanges{0};
    std::atomic<uint32_t> disables{0};
    std::atomic<uint32_t> recordingToggles{0};
    std::atomic<uint32_t> fullCaptures{0};
    std::vector<uint32_t> reportedStreamErrors;
    std::vector<uint32_t> reportedControlErrors;
    std::vector<bool> liveStates;

    // Waits until `count` pictures were drawn; false after `timeoutMs`.
    bool WaitForDraws(size_t count, DWORD timeoutMs = 20000);
    // Waits until the status threads have all ended.
    void WaitForStatusThreads();

    // LiveServices
    BYTE* AllocateBuffer(LiveBuffer buffer, SIZE_T bytes, HGLOBAL* memory) override;
    int ResetPipe(uint32_t pipe) override;
    bool OpenStream() override;
    void CloseStream(bool closeIt) override;
    int ReadPipe(uint32_t pipe, uint8_t* buffer, uint32_t size) override;
    uint32_t SendCommand(uint32_t command) override;
    void ExchangeStatus() override;
    void DisableAllControls() override;
    void ReportStreamError() override;
    void ReportControlError() override;
    int ApplyToolkitFilter(uint8_t* bits, const zvp::PictureHeader& header, uint8_t mode) override;
    void DrawUsb2(const BITMAPINFO& info, const BYTE* bits, int width, int height,
                  bool overlay) override;
    void DrawUsb1(const BITMAPINFO& info, const BYTE* bits, int width, int height,
                  bool overlay) override;
    void ShowMessage(const zvp::ui::CodedMessage& message) override;
    void PostWarning(const zvp::ui::CodedMessage& message) override;
    void ToggleRecording() override;
    bool CaptureFullStill() override;
    void ShowLiveState(bool live) override;
    void ScreenSaverOff() override {}

private:
    void Record(const BITMAPINFO& info, const BYTE* bits, int width, int height, bool overlay,
                bool withColumn);

    ViewerApp& app_;
    std::mutex mutex_;
    HANDLE hangRelease_;
    bool streamOpen_ = false;
    uint32_t frameBytes_ = 655360;
    uint32_t frame_ = 0;   // number of the frame being delivered
    uint32_t cursor_ = 0;  // bytes of it delivered
    std::vector<Drawn> draws_;
};
