// Shows live video from the virtual camera through the real pipeline and
// renderer in a window covering the screen, with a chosen set of overlays,
// for screenshots. Not a test.
// Usage: live_showcase <quarter|half|full|screen> <usb2|usb1> <texts|graph|plain> [seconds]
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/live_control.h"
#include "app/renderer.h"
#include "device/virtual_port.h"
#include "tests/app/live_virtual_services.h"
#include "tests/support/message_pump.h"

namespace {

// Both draw calls go to the real renderer with the app this was built on, so the virtual camera's
// pictures are painted by DrawPictureUsb2 or DrawPictureUsb1; everything else comes from
// VirtualCameraServices.
class ShowcaseServices : public VirtualCameraServices {
public:
    ShowcaseServices(ViewerApp& app, zvp::CameraDevice& camera)
        : VirtualCameraServices(app, camera), app_(app) {}
    void DrawUsb2(const BITMAPINFO& info, const BYTE* bits, int width, int height,
                  bool overlay) override {
        DrawPictureUsb2(app_, *this, info, bits, width, height, overlay);
    }
    void DrawUsb1(const BITMAPINFO& info, const BYTE* bits, int width, int height,
                  bool overlay) override {
        DrawPictureUsb1(app_, *this, info, bits, width, height, overlay);
    }

private:
    // Held by reference, so the ViewerApp must outlive these services; in main it is declared
    // first and so is destroyed after them.
    ViewerApp& app_;
};

// Every message goes to default handling; the window is only a surface for the renderer to paint
// on.
LRESULT CALLBACK PlainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

// Any name other than the three matched here, including a misspelt one, falls back to the half
// view.
uint8_t ViewNamed(const char* name) {
    if (!std::strcmp(name, "quarter"))
        return kViewQuarter;
    if (!std::strcmp(name, "full"))
        return kViewFull;
    if (!std::strcmp(name, "screen"))
        return kViewScreen;
    return kViewHalf;
}

}  // namespace

int main(int argc, char** argv) {
    // With fewer than three arguments the program ends with exit code 2 before any window or
    // camera is made.
    if (argc < 4) {
        return 2;
    }
    const uint8_t view = ViewNamed(argv[1]);
    // Only the exact word "usb1" selects USB 1; any other second argument runs the USB 2 camera.
    const bool usb2 = std::strcmp(argv[2], "usb1") != 0;
    const std::string overlays = argv[3];
    // With no fourth argument live runs for 10 seconds; atoi gives 0 for text that is not a
    // number, so the pump is then given zero milliseconds.
    const int seconds = argc > 4 ? std::atoi(argv[4]) : 10;

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = PlainWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"ZvpLiveShowcase";
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(DKGRAY_BRUSH));
    RegisterClassW(&windowClass);
    // Full and screen views get a window as large as the screen and a 1280 by 1024 area; quarter
    // and half get a 730 by 652 window and a 640 by 512 area.
    const bool large = view == kViewFull || view == kViewScreen;
    HWND window = CreateWindowExW(
        0, windowClass.lpszClassName, L"live showcase", WS_POPUP | WS_VISIBLE, 0, 0,
        large ? GetSystemMetrics(SM_CXSCREEN) : 730, large ? GetSystemMetrics(SM_CYSCREEN) : 652,
        nullptr, nullptr, windowClass.hInstance, nullptr);

    zvp::VirtualCameraOptions options;
    std::string error;
    // The parse result and its error text are not checked, and neither is the device lookup below.
    zvp::ParseVirtualCameraOptions(usb2 ? "usb2" : "usb1,bus=4", &options, &error);
    auto port = std::make_unique<zvp::VirtualPort>(options);
    zvp::CameraDevice camera(std::move(port), 60000);
    camera.FindDeviceByBaseName("ZVP4170KRA");

    ViewerApp app;
    ShowcaseServices services(app, camera);
    app.mainWindow = window;
    app.highSpeed = usb2 ? 1 : 0;
    app.viewMode = view;
    app.areaWidth = large ? 1280 : 640;
    app.areaHeight = large ? 1024 : 512;
    app.lastScreenWidth = GetSystemMetrics(SM_CXSCREEN);
    app.lastScreenHeight = GetSystemMetrics(SM_CYSCREEN);
    // "texts" fills the fields that the text overlays show, and "graph" sets the dip mode and
    // threshold; "plain" or any other word leaves the app as it was constructed.
    if (overlays == "texts") {
        app.zoomShown = 1;
        app.zoomReply = 0x69800700u;  // digital zoom 1792
        app.quickSaveBusy = 1;
        app.status2 = 0x6280CC30u;  // grid, recalled and divided, memory 3
    } else if (overlays == "graph") {
        app.dipMode = 96;
        app.dipThreshold = 140;
    }

    // The first ToggleLive starts live and the second stops it, with the window's messages pumped
    // in between so the pictures are painted.
    ToggleLive(app, services);
    test_support::PumpFor(static_cast<DWORD>(seconds) * 1000);
    ToggleLive(app, services);
    // Waiting here keeps any status thread from outliving the window, the app and the camera that
    // are torn down below.
    services.WaitForStatusThreads();
    DestroyWindow(window);
    return 0;
}
