// Measures the live pipeline as the program runs it: the virtual camera paced
// like USB 2.0 (40 MB/s), the real renderer drawing into a window, for each
// view. Prints the pictures painted per second against what the bus can
// carry, and the process's CPU time per picture with the camera's own share
// (measured by reading alone) taken out, and the wall time of one read and of
// one draw inside the pipeline. Not a test: speed is reported, never
// asserted. Usage: live_speed_probe [seconds per view, default 20]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/live_control.h"
#include "app/live_pipeline_plan.h"
#include "app/renderer.h"
#include "device/virtual_port.h"
#include "tests/app/live_virtual_services.h"
#include "tests/support/message_pump.h"

namespace {

using test_support::PumpFor;

// This is the USB 2.0 pacing rate in bytes; dividing it by a frame's size gives the bus limit, so
// a 2,000,000-byte frame allows 20 pictures a second.
constexpr double kBusBytesPerSecond = 40.0 * 1000 * 1000;

// Microseconds of wall time, summed across threads.
class WallTotal {
public:
    // Adds the time from the counter value in from until now; multiplying before dividing keeps
    // microsecond precision, so 30,000 ticks at 10 MHz add 3,000. The atomic lets the pipeline
    // threads add at once.
    void Add(const LARGE_INTEGER& from) {
        LARGE_INTEGER to, frequency;
        QueryPerformanceCounter(&to);
        QueryPerformanceFrequency(&frequency);
        microseconds += (to.QuadPart - from.QuadPart) * 1000000 / frequency.QuadPart;
    }
    std::atomic<int64_t> microseconds{0};
};

// Each read and draw is wrapped with a timer and a counter; reads still go through the virtual
// camera unchanged, and draws go to the real renderer.
class ProbeServices : public VirtualCameraServices {
public:
    ProbeServices(ViewerApp& app, zvp::CameraDevice& camera)
        : VirtualCameraServices(app, camera), app_(app) {}
    int ReadPipe(uint32_t pipe, uint8_t* buffer, uint32_t size) override {
        LARGE_INTEGER start;
        QueryPerformanceCounter(&start);
        // The result is passed back unchanged, so the pipeline meets the same failures; failed
        // reads are still timed and counted.
        const int result = VirtualCameraServices::ReadPipe(pipe, buffer, size);
        reading.Add(start);
        ++readCount;
        return result;
    }
    void DrawUsb2(const BITMAPINFO& info, const BYTE* bits, int width, int height,
                  bool overlay) override {
        LARGE_INTEGER start;
        QueryPerformanceCounter(&start);
        DrawPictureUsb2(app_, *this, info, bits, width, height, overlay);
        drawing.Add(start);
        ++painted;
    }
    void DrawUsb1(const BITMAPINFO& info, const BYTE* bits, int width, int height,
                  bool overlay) override {
        LARGE_INTEGER start;
        QueryPerformanceCounter(&start);
        DrawPictureUsb1(app_, *this, info, bits, width, height, overlay);
        drawing.Add(start);
        ++painted;
    }
    // Both kinds of draw add to this count.
    std::atomic<uint32_t> painted{0};
    std::atomic<uint32_t> readCount{0};
    WallTotal reading;
    WallTotal drawing;

private:
    ViewerApp& app_;
};

// FILETIME counts 100 ns units in two 32-bit halves: the high word times 2^32 plus the low word,
// divided by 1e7, gives seconds. Kernel and user time cover every thread, so the window thread and
// the virtual camera's own work are included.
double ProcessCpuSeconds() {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    auto seconds = [](FILETIME t) {
        return (static_cast<double>(t.dwHighDateTime) * 4294967296.0 + t.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}

// Builds a USB 2 virtual camera from "usb2,bus=40"; port is a plain pointer to the port that
// device owns, and it is valid only while device lives.
struct Camera {
    zvp::VirtualPort* port = nullptr;
    std::unique_ptr<zvp::CameraDevice> device;
    Camera() {
        zvp::VirtualCameraOptions options;
        std::string error;
        zvp::ParseVirtualCameraOptions("usb2,bus=40", &options, &error);
        auto virtualPort = std::make_unique<zvp::VirtualPort>(options);
        port = virtualPort.get();
        device = std::make_unique<zvp::CameraDevice>(std::move(virtualPort), 60000);
        device->FindDeviceByBaseName("ZVP4170KRA");
    }
};

// What the camera alone gives: CPU seconds per frame (rendering and pacing)
// and frames per second, reading back to back without the pipeline.
struct CameraAlone {
    double cpuPerFrame;
    double framesPerSecond;
};
// Reads whole frames back to back, each in plan.reads parts of plan.readBytes, into one
// frame-sized buffer; CPU is divided per frame, and 30 frames in 1.5 s give 20 per second. The
// buffer must hold reads times readBytes.
CameraAlone MeasureCameraAlone(const zvp::FramePlan& plan, int frames) {
    Camera camera;
    ViewerApp app;
    VirtualCameraServices services(app, *camera.device);
    // The resolution command is sent before the stream opens, so the camera delivers frames of the
    // size that the plan reads.
    services.SendCommand(plan.resolutionCommand);
    camera.device->OpenStream();
    std::vector<uint8_t> buffer(plan.frameBytes);
    const double before = ProcessCpuSeconds();
    const DWORD start = GetTickCount();
    for (int i = 0; i < frames; ++i) {
        for (uint32_t part = 0; part < plan.reads; ++part) {
            // Each part lands at its offset in the frame; the read's return value is ignored.
            camera.device->ReadPipe(1, buffer.data() + part * plan.readBytes, plan.readBytes);
        }
    }
    const double spent = ProcessCpuSeconds() - before;
    const double elapsed = (GetTickCount() - start) / 1000.0;
    camera.device->CloseStream(true);
    return {spent / frames, frames / elapsed};
}

LRESULT CALLBACK PlainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 20;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = PlainWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"ZvpLiveSpeedProbe";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"probe", WS_POPUP | WS_VISIBLE, 0,
                                  0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                  nullptr, nullptr, windowClass.hInstance, nullptr);

    struct View {
        const char* name;
        uint8_t mode;
    };
    const View views[] = {{"Half", kViewHalf},
                          {"Quarter", kViewQuarter},
                          {"Full", kViewFull},
                          {"Screen", kViewScreen}};
    std::printf("%-8s %8s %9s %9s %7s %10s %12s %12s %10s %9s %9s\n", "view", "pictures", "per s",
                "bus per s", "share", "camera/s", "cpu ms/pic", "camera ms", "own ms", "read ms",
                "draw ms");
    for (const View& view : views) {
        // The plan is dereferenced without a check, so each view listed here must have one.
        const zvp::FramePlan plan = *zvp::PlanFrames(view.mode);
        // Each view gets a fresh camera and app, so one view's pipeline state does not carry into
        // the next.
        Camera camera;
        ViewerApp app;
        ProbeServices services(app, *camera.device);
        app.mainWindow = window;
        app.highSpeed = 1;
        app.viewMode = view.mode;
        const bool large = view.mode == kViewFull || view.mode == kViewScreen;
        app.areaWidth = large ? 1280 : 640;
        app.areaHeight = large ? 1024 : 512;
        app.lastScreenWidth = GetSystemMetrics(SM_CXSCREEN);
        app.lastScreenHeight = GetSystemMetrics(SM_CYSCREEN);

        ToggleLive(app, services);
        // The first second after live starts is pumped but not counted; every counter is read only
        // after it.
        PumpFor(1000);  // settle
        const uint32_t paintedBefore = services.painted;
        const uint32_t readsBefore = services.readCount;
        const int64_t readingBefore = services.reading.microseconds;
        const int64_t drawingBefore = services.drawing.microseconds;
        const double cpuBefore = ProcessCpuSeconds();
        const DWORD start = GetTickCount();
        PumpFor(static_cast<DWORD>(seconds) * 1000);
        const double elapsed = (GetTickCount() - start) / 1000.0;
        const uint32_t painted = services.painted - paintedBefore;
        const uint32_t reads = services.readCount - readsBefore;
        // Averages are per read and per picture, and are left at zero when none happened, which
        // avoids dividing by zero.
        const double readMs =
            reads ? (services.reading.microseconds - readingBefore) / 1000.0 / reads : 0;
        const double drawMs =
            painted ? (services.drawing.microseconds - drawingBefore) / 1000.0 / painted : 0;
        // CPU time is taken while live still runs, so stopping the pipeline is not counted in it.
        const double cpu = ProcessCpuSeconds() - cpuBefore;
        ToggleLive(app, services);
        services.WaitForStatusThreads();

        // The share column is 100 times perSecond over busPerSecond: 18 pictures against a bus
        // limit of 20 shows 90%.
        const double perSecond = painted / elapsed;
        const double busPerSecond = kBusBytesPerSecond / plan.frameBytes;
        // The own column subtracts the camera's per-frame CPU from the pipeline's per-picture CPU:
        // 8 ms per picture with 3 ms of camera work leaves 5 ms for reading, processing and
        // drawing.
        const double cpuPerPicture = painted ? cpu / painted * 1000 : 0;
        // The camera-alone run happens after live has stopped, so the two measurements do not
        // compete for the CPU.
        const CameraAlone alone = MeasureCameraAlone(plan, 30);
        const double cameraPerFrame = alone.cpuPerFrame * 1000;
        std::printf("%-8s %8u %9.1f %9.1f %6.0f%% %10.1f %12.2f %12.2f %10.2f %9.2f %9.2f\n",
                    view.name, painted, perSecond, busPerSecond, 100 * perSecond / busPerSecond,
                    alone.framesPerSecond, cpuPerPicture, cameraPerFrame,
                    cpuPerPicture - cameraPerFrame, readMs, drawMs);
        // Flushing prints each row as soon as its view ends, rather than when the buffer fills.
        std::fflush(stdout);
    }
    DestroyWindow(window);
    return 0;
}
