#include "recording/avi_encoder_thread.h"

#include <objbase.h>
#include <oleauto.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>

#include "app/viewer_app.h"
#include "imaging/pen_raster.h"
#include "recording/media_type.h"
#include "recording/pacing_schedule.h"
#include "recording/pacing_timer.h"
#include "recording/recording_settings.h"
#include "recording/sample_source.h"
#include "recording/stamp_text.h"
#include "recording/video_format.h"
#include "ui/message_box.h"
#include "ui/program_messages.h"
#include "ui/win32_handles.h"
#include "ui/window_thread.h"

using namespace zvp::recording;
using zvp::ui::kRecordClockPeriodMs;
using zvp::ui::kRecordClockTimer;
using zvp::ui::kRecordingEndedMessage;
using zvp::ui::kRecordingTimersMessage;
using zvp::ui::kRecordLimitTimer;

namespace {

constexpr DWORD kSampleTimeoutMs = 2000;
constexpr int kStampFontHeight = 16;
// The caption is kept in the Korean code page whatever the system's.
constexpr UINT kCaptionCodePage = 949;

std::u16string CaptionText(const ViewerApp& app) {
    const int bytes = static_cast<int>(strnlen(app.captionText, sizeof app.captionText - 1));
    if (bytes == 0) {
        return {};
    }
    const int length = MultiByteToWideChar(kCaptionCodePage, 0, app.captionText, bytes, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(kCaptionCodePage, 0, app.captionText, bytes, wide.data(), length);
    return std::u16string(wide.begin(), wide.end());
}

// One recording: the library objects, the drawing surface and the counters.
// Members are released in reverse order: the fonts and bitmap are selected
// out of the device context before any of them is deleted, and the convert
// object closes its file before the source it reads from goes.
class Recording {
public:
    Recording(ViewerApp& app, const RecorderEnvironment& environment)
        : app_(app), environment_(environment) {}

    // Set-up, cycles and finish; the step that failed, or kNone.
    RecorderStep Run();
    // Frees the drawing objects, then the library objects.
    void Release();

private:
    bool Failed(RecorderStep step, MediaStatus status) {
        return MediaFailed(status) || environment_.failAt == step;
    }
    bool Failed(RecorderStep step, bool succeeded) {
        return !succeeded || environment_.failAt == step;
    }
    RecorderStep SetUpMedia();
    RecorderStep SetUpDrawing();
    // Copies the newest painted picture into the drawing surface and notes
    // when it was taken; false when none has been painted yet.
    bool TakePicture();
    // The delay to the next wake, computed right after a wake: an interval
    // recording has taken this wake's picture (or found none) by then.
    std::uint32_t NextDelay(bool firstCycle, bool pictureTaken) const;
    RecorderStep DeliverFrame();
    void DrawPenStrokes();
    void DrawStamp();

    ViewerApp& app_;
    const RecorderEnvironment& environment_;

    std::unique_ptr<MediaType> mediaType_;
    std::shared_ptr<SampleSource> source_;
    std::unique_ptr<ConvertObject> convert_;
    VideoInfoHeader format_{};

    zvp::ui::ScopedMemoryDC dc_;
    zvp::ui::ScopedBitmap dib_;
    zvp::ui::ScopedFont font_;
    std::unique_ptr<zvp::ui::ScopedSelect> dibSelection_;
    std::unique_ptr<zvp::ui::ScopedSelect> fontSelection_;
    std::uint8_t* pixels_ = nullptr;

    std::u16string caption_;
    // Read once at the start: a choice made during the recording applies to
    // the next one.
    std::uint32_t intervalSeconds_ = 0;
    SYSTEMTIME pictureTakenAt_{};
    std::int64_t sampleTime_ = 0;
    std::int64_t sampleNumber_ = 0;
};

RecorderStep Recording::SetUpMedia() {
    // Creation cannot fail here short of memory, which ends the process;
    // the steps stay for the order and for tests.
    convert_ = std::make_unique<ConvertObject>(environment_.convertOptions);
    if (Failed(RecorderStep::kCreateConvert, true)) {
        return RecorderStep::kCreateConvert;
    }
    source_ = std::make_shared<SampleSource>();
    if (Failed(RecorderStep::kCreateSource, true)) {
        return RecorderStep::kCreateSource;
    }
    mediaType_ = std::make_unique<MediaType>();
    if (Failed(RecorderStep::kCreateMediaType, true)) {
        return RecorderStep::kCreateMediaType;
    }
    if (Failed(RecorderStep::kSetMajorType, mediaType_->SetMajorType(kMediaTypeVideo))) {
        return RecorderStep::kSetMajorType;
    }
    if (Failed(RecorderStep::kSetSubtype, mediaType_->SetSubtype(kMediaSubtypeRgb24))) {
        return RecorderStep::kSetSubtype;
    }
    if (Failed(RecorderStep::kSetFormatType, mediaType_->SetFormatType(kFormatTypeVideoInfo))) {
        return RecorderStep::kSetFormatType;
    }
    const std::uint8_t compression = app_.compressionCode;
    if (compression & kCompressedBit) {
        CompressorCollection* compressors = nullptr;
        if (Failed(RecorderStep::kGetCompressors, convert_->GetVideoCompressors(&compressors))) {
            return RecorderStep::kGetCompressors;
        }
        const char* name = CompressorNameFor(compression);
        std::int32_t index = -1;
        if (Failed(RecorderStep::kFindCompressor,
                   compressors->Find(name != nullptr ? name : "", &index))) {
            return RecorderStep::kFindCompressor;
        }
        if (Failed(RecorderStep::kCompressorMissing, index >= 0)) {
            return RecorderStep::kCompressorMissing;
        }
        if (Failed(RecorderStep::kSelectCompressor, compressors->Select(index))) {
            return RecorderStep::kSelectCompressor;
        }
    }
    format_ = MakeRecordingFormat(app_.frameRate);
    if (Failed(RecorderStep::kSetFormatData, mediaType_->SetFormatData(sizeof format_, &format_))) {
        return RecorderStep::kSetFormatData;
    }
    if (Failed(RecorderStep::kSetFixedSize, mediaType_->SetFixedSizeSamples(true))) {
        return RecorderStep::kSetFixedSize;
    }
    if (Failed(RecorderStep::kSetSampleSize, mediaType_->SetSampleSize(kRecordFrameBytes))) {
        return RecorderStep::kSetSampleSize;
    }
    if (Failed(RecorderStep::kSetSourceType, source_->SetMediaType(*mediaType_))) {
        return RecorderStep::kSetSourceType;
    }
    if (Failed(RecorderStep::kSetConvertSource, convert_->SetSourceObject(source_))) {
        return RecorderStep::kSetConvertSource;
    }
    const BSTR file = app_.outputFileName;
    const std::wstring path = file != nullptr ? std::wstring(file, SysStringLen(file)) : L"";
    if (Failed(RecorderStep::kSetTargetFile, convert_->SetTargetFile(path))) {
        return RecorderStep::kSetTargetFile;
    }
    return RecorderStep::kNone;
}

RecorderStep Recording::SetUpDrawing() {
    dc_.reset(CreateCompatibleDC(nullptr));
    if (Failed(RecorderStep::kCreateDC, static_cast<bool>(dc_))) {
        return RecorderStep::kCreateDC;
    }
    SetBkColor(dc_.get(), RGB(0, 0, 0));
    SetTextColor(dc_.get(), RGB(255, 255, 255));

    BITMAPINFO info{};
    static_assert(sizeof info.bmiHeader == sizeof format_.bmiHeader);
    std::memcpy(&info.bmiHeader, &format_.bmiHeader, sizeof info.bmiHeader);
    void* bits = nullptr;
    dib_.reset(CreateDIBSection(dc_.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (Failed(RecorderStep::kCreateDibSection, dib_ && bits != nullptr)) {
        return RecorderStep::kCreateDibSection;
    }
    pixels_ = static_cast<std::uint8_t*>(bits);

    LOGFONTW face{};
    face.lfHeight = kStampFontHeight;
    wcscpy_s(face.lfFaceName, L"Arial");
    font_.reset(CreateFontIndirectW(&face));
    if (Failed(RecorderStep::kCreateFont, static_cast<bool>(font_))) {
        return RecorderStep::kCreateFont;
    }
    dibSelection_ = std::make_unique<zvp::ui::ScopedSelect>(dc_.get(), dib_.get());
    fontSelection_ = std::make_unique<zvp::ui::ScopedSelect>(dc_.get(), font_.get());
    return RecorderStep::kNone;
}

bool Recording::TakePicture() {
    {
        // The pointer is read under the lock too: a painter may be
        // publishing a new picture this very moment.
        zvp::ui::CriticalSectionLock lock(app_.frameLock);
        if (app_.recordFrame == nullptr) {
            return false;
        }
        std::memcpy(pixels_, app_.recordFrame, kRecordFrameBytes);
    }
    pictureTakenAt_ = environment_.localTime();
    return true;
}

std::uint32_t Recording::NextDelay(bool firstCycle, bool pictureTaken) const {
    const std::uint32_t elapsed = environment_.tickCount() - app_.recordStartTick;
    if (intervalSeconds_ == 0) {
        return NextTickDelay(firstCycle, app_.framesDelivered, app_.frameRate, elapsed);
    }
    const std::uint32_t pictures = app_.framesDelivered + (pictureTaken ? 1 : 0);
    return NextIntervalDelay(pictures, intervalSeconds_, elapsed);
}

// The pen's drawing goes into the copy, under the stamp; the picture on
// screen is drawn on by the renderer, never through this copy.
void Recording::DrawPenStrokes() {
    if (app_.penDrawing.Empty()) {
        return;
    }
    const std::int32_t height = format_.bmiHeader.height;
    zvp::PenCanvas canvas =
        zvp::PictureCanvas(pixels_, static_cast<std::uint32_t>(format_.bmiHeader.width),
                           static_cast<std::uint32_t>(height < 0 ? -height : height));
    canvas.bottomUp = height > 0;
    zvp::BurnStrokes(app_.penDrawing.Snapshot(), canvas);
}

void Recording::DrawStamp() {
    const bool clock = app_.timeStampOn != 0;
    const bool caption = app_.captionOn != 0;
    if (!clock && !caption) {
        return;
    }
    const SYSTEMTIME& at = pictureTakenAt_;
    const StampTime time{at.wYear, at.wMonth, at.wDay, at.wHour, at.wMinute, at.wSecond};
    const std::u16string text = FormatStamp(clock, caption, time, caption_);
    TextOutW(dc_.get(), 0, 0, reinterpret_cast<const wchar_t*>(text.c_str()),
             static_cast<int>(text.size()));
    // GDI may batch the drawing; the file reads the bits directly.
    GdiFlush();
}

RecorderStep Recording::DeliverFrame() {
    SampleLease sample;
    if (Failed(RecorderStep::kGetSampleBuffer,
               source_->GetSampleBuffer(kSampleTimeoutMs, &sample))) {
        return RecorderStep::kGetSampleBuffer;
    }
    const std::int64_t stop = sampleTime_ + format_.avgTimePerFrame;
    const auto high = [](std::int64_t value) { return static_cast<std::int32_t>(value >> 32); };
    const auto low = [](std::int64_t value) { return static_cast<std::int32_t>(value); };
    if (Failed(RecorderStep::kSetSampleTime,
               sample->SetTime(high(sampleTime_), low(sampleTime_), high(stop), low(stop)))) {
        return RecorderStep::kSetSampleTime;
    }
    const std::int64_t next = sampleNumber_ + 1;
    if (Failed(
            RecorderStep::kSetMediaTime,
            sample->SetMediaTime(high(sampleNumber_), low(sampleNumber_), high(next), low(next)))) {
        return RecorderStep::kSetMediaTime;
    }
    if (Failed(RecorderStep::kSetSyncPoint, sample->SetSyncPoint(true))) {
        return RecorderStep::kSetSyncPoint;
    }
    if (Failed(RecorderStep::kSetSampleData, sample->SetData(kRecordFrameBytes, pixels_))) {
        return RecorderStep::kSetSampleData;
    }
    if (Failed(RecorderStep::kDeliverSample, source_->DeliverSample(kSampleTimeoutMs, sample))) {
        return RecorderStep::kDeliverSample;
    }
    sampleTime_ = stop;
    sampleNumber_ = next;
    ++app_.framesDelivered;
    return RecorderStep::kNone;
}

RecorderStep Recording::Run() {
    if (const RecorderStep failed = SetUpMedia(); failed != RecorderStep::kNone) {
        return failed;
    }
    if (const RecorderStep failed = SetUpDrawing(); failed != RecorderStep::kNone) {
        return failed;
    }
    caption_ = CaptionText(app_);
    if (Failed(RecorderStep::kStartConvert, convert_->StartConvert())) {
        return RecorderStep::kStartConvert;
    }

    intervalSeconds_ = app_.recordIntervalSeconds;
    app_.recordStartTick = environment_.tickCount();
    app_.pacingTimer.reset();
    app_.pacingTimer = PacingTimerHolder(
        new PacingTimer(0, app_.frameEvent, *environment_.timerApi), DeletePacingTimer);
    const UINT limitMs = app_.limitEnabled ? app_.limitMinutes * environment_.limitMinuteMs : 0;
    PostMessageW(app_.recordWindow, kRecordingTimersMessage, 1, static_cast<LPARAM>(limitMs));
    SetEvent(app_.frameEvent);

    bool firstCycle = true;
    while (app_.recordingOn) {
        WaitForSingleObject(app_.frameEvent, INFINITE);
        if (!app_.recordingOn) {
            break;
        }
        bool taken = false;
        if (intervalSeconds_ == 0) {
            // Every tick records: the next one is scheduled before this
            // picture is handled, so the handling never delays it.
            app_.pacingTimer->Start(NextDelay(firstCycle, false), false);
            taken = TakePicture();
        } else {
            // The wait to the next picture depends on whether this wake
            // found one; the copy it waits for is short.
            taken = TakePicture();
            app_.pacingTimer->Start(NextDelay(firstCycle, taken), false);
        }
        firstCycle = false;
        if (!taken) {
            continue;
        }
        DrawPenStrokes();
        DrawStamp();
        if (const RecorderStep failed = DeliverFrame(); failed != RecorderStep::kNone) {
            return failed;
        }
    }

    if (Failed(RecorderStep::kDeliverEndOfStream, source_->DeliverEndOfStream(kSampleTimeoutMs))) {
        return RecorderStep::kDeliverEndOfStream;
    }
    if (Failed(RecorderStep::kStopConvert, convert_->StopConvert())) {
        return RecorderStep::kStopConvert;
    }
    PostMessageW(app_.recordWindow, kRecordingTimersMessage, 0, 0);
    return RecorderStep::kNone;
}

void Recording::Release() {
    fontSelection_.reset();
    dibSelection_.reset();
    font_.reset();
    dib_.reset();
    dc_.reset();
    pixels_ = nullptr;
    // Closing the convert object closes the file, playable up to the last
    // frame written, before the source it reads from goes.
    convert_.reset();
    source_.reset();
    mediaType_.reset();
}

}  // namespace

void ApplyRecordingTimers(const ViewerApp& app, HWND panel, WPARAM start, LPARAM limitMs) {
    if (start == 0 || !app.recordingOn) {
        zvp::ui::StopWindowTimer(panel, kRecordLimitTimer);
        zvp::ui::StopWindowTimer(panel, kRecordClockTimer);
        return;
    }
    if (limitMs > 0) {
        zvp::ui::StartWindowTimer(panel, kRecordLimitTimer, static_cast<UINT>(limitMs));
    }
    zvp::ui::StartWindowTimer(panel, kRecordClockTimer, kRecordClockPeriodMs);
}

void EndRecordingAfterFailure(ViewerApp& app) {
    app.recordingOn = 0;
    PostMessageW(app.recordWindow, kRecordingTimersMessage, 0, 0);
    if (app.pacingTimer) {
        app.pacingTimer->Kill();
    }
    // A stop running at the same time may be waiting on the handle; whichever
    // of the two takes it closes it.
    if (HANDLE thread = InterlockedExchangePointer(&app.recorderThread, nullptr)) {
        CloseHandle(thread);
    }
    PostMessageW(app.recordWindow, kRecordingEndedMessage, 0, 0);
}

DWORD RunAviEncoder(ViewerApp& app, const RecorderEnvironment& environment) {
    app.framesDelivered = 0;
    RecorderStep failed = RecorderStep::kNone;
    // COM stays initialised for the life of the thread, which is one recording.
    if (FAILED(CoInitialize(nullptr)) || environment.failAt == RecorderStep::kInitializeCom) {
        failed = RecorderStep::kInitializeCom;
    }
    Recording recording(app, environment);
    if (failed == RecorderStep::kNone) {
        failed = recording.Run();
    }
    recording.Release();
    if (failed == RecorderStep::kNone) {
        SetEvent(app.finishedEvent);
        return 0;
    }
    if (environment.leftTheLibrary) {
        environment.leftTheLibrary();
    }
    if (const zvp::ui::CodedMessage* message = RecorderMessage(failed)) {
        zvp::ui::ShowCodedMessage(app.mainWindow, *message);
    }
    if (environment.recordingEnded) {
        environment.recordingEnded(app);
    }
    return 0;
}
