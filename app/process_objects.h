// The process-wide objects of the viewer, constructed before the program's
// entry runs and destroyed after it returns, in reverse order.
#pragma once

#include "app/viewer_app.h"

namespace zvp {
class CameraDevice;
class ImageProcessor;
class PagePrinter;
}  // namespace zvp

class AboutBox;
class ControlPanel;
class DipDialog;
class MainWindow;
class MiniPanel;
class OptionsDialog;
class RecordingDialog;
class SplashWindow;

ViewerApp& TheApp();
zvp::CameraDevice& TheCamera();
zvp::ImageProcessor& TheImageProcessor();
MainWindow& TheMainWindow();
SplashWindow& TheSplash();
ControlPanel& TheControlPanel();
MiniPanel& TheMiniPanel();
DipDialog& TheDipDialog();
AboutBox& TheAboutBox();
OptionsDialog& TheOptionsDialog();
// Holds the page setup choices from one print to the next.
zvp::PagePrinter& ThePagePrinter();
RecordingDialog& TheRecordingDialog();
