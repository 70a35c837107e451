// The virtual camera's picture: a synthetic document page (a title, lines of
// text, a colour chart and a marker that moves with time) rendered in the
// camera's own 4:2:2 byte order (Cr, Y left, Cb, Y right), rows top first.
// The page is drawn once at full resolution; each frame is only a resampling
// through the camera's optics (zoom, rotation) and three lookup tables
// (lamps, iris, colour gains, negative), so a frame costs far less than the
// bus time it stands for.
#pragma once

#include <cstdint>

#include "device/camera_commands.h"

namespace zvp {

enum class PictureSource : uint8_t { Internal, External1, External2 };
enum class LampState : uint8_t { Off, Upper, Lower };

// Everything that decides what the camera's lens and processing show.
struct CameraView {
    PictureSource source = PictureSource::Internal;
    uint16_t zoom = 0;         // zoom position, 0 .. kZoomMax
    uint16_t iris = 0x280;     // iris position, 0 .. kIrisMax
    uint8_t quarterTurns = 0;  // rotation, 0 .. 3
    bool negative = false;
    LampState lamp = LampState::Off;
    int16_t redGain = 0;   // added to Cr
    int16_t blueGain = 0;  // added to Cb
    uint8_t blur = 0;      // out of focus: 0 sharp, 1 soft, 2 blurred
    uint32_t phaseMs = 0;  // time of the moving marker
    bool valid = true;     // false: an empty memory, shown as black
};

inline constexpr uint16_t kZoomMax = 2500;
inline constexpr uint16_t kIrisMax = 0x4FF;
inline constexpr int16_t kGainLimit = 100;

// How a frame is composed from views.
enum class FrameLayout : uint8_t {
    Single,  // one view over the whole frame
    Split,   // two views side by side (divide with one memory)
    Grid9,   // the live view in the centre, memories 1-8 around it
};

struct FrameScene {
    FrameLayout layout = FrameLayout::Single;
    CameraView
        views[9];  // Single: [0]; Split: [0] left, [1] right; Grid9: [0] centre, [1..8] cells 1-8
};

// Renders one frame of the given size into `frame` (width * height * 2 bytes):
// the page (RenderPage) and over it the moving markers (RenderMarkers). A
// camera whose page has not changed renders it once and only moves the
// markers frame by frame.
void RenderFrame(const FrameScene& scene, PictureSize size, uint8_t* frame);
void RenderPage(const FrameScene& scene, PictureSize size, uint8_t* frame);
void RenderMarkers(const FrameScene& scene, PictureSize size, uint8_t* frame);
// Whether two scenes differ only in the time of their markers.
bool SamePage(const FrameScene& a, const FrameScene& b);

// Magnification of a zoom position: optical up to 5x at kZoomOpticalMax,
// digital beyond, up to 10x.
double ZoomMagnification(uint16_t zoom);

}  // namespace zvp
