// All process-wide objects are defined in this one file so that C++'s rule for
// a single translation unit — construction in order of definition, destruction
// in reverse — gives the order the program relies on: the application object
// first, then the camera, the picture service and the windows, each window
// object outliving nothing it refers to.
#include "app/process_objects.h"

#include "app/main_window.h"
#include "device/about_box.h"
#include "device/camera_device.h"
#include "device/control_panel.h"
#include "device/mini_panel.h"
#include "device/splash_window.h"
#include "imaging/dip_dialog.h"
#include "imaging/image_processor.h"
#include "imaging/page_printer.h"
#include "recording/recording_dialog.h"
#include "settings/options_dialog.h"

namespace {

ViewerApp theApp;
zvp::CameraDevice theCamera;
zvp::ImageProcessor theImageProcessor;
MainWindow theMainWindow(theApp);
SplashWindow theSplash;
ControlPanel theControlPanel;
MiniPanel theMiniPanel;
DipDialog theDipDialog;
AboutBox theAboutBox;
OptionsDialog theOptionsDialog;
zvp::PagePrinter thePagePrinter;
RecordingDialog theRecordingDialog;

}  // namespace

ViewerApp& TheApp() {
    return theApp;
}
zvp::CameraDevice& TheCamera() {
    return theCamera;
}
zvp::ImageProcessor& TheImageProcessor() {
    return theImageProcessor;
}
MainWindow& TheMainWindow() {
    return theMainWindow;
}
SplashWindow& TheSplash() {
    return theSplash;
}
ControlPanel& TheControlPanel() {
    return theControlPanel;
}
MiniPanel& TheMiniPanel() {
    return theMiniPanel;
}
DipDialog& TheDipDialog() {
    return theDipDialog;
}
AboutBox& TheAboutBox() {
    return theAboutBox;
}
OptionsDialog& TheOptionsDialog() {
    return theOptionsDialog;
}
zvp::PagePrinter& ThePagePrinter() {
    return thePagePrinter;
}
RecordingDialog& TheRecordingDialog() {
    return theRecordingDialog;
}
