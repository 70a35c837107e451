// A short guided tour of the viewer for people who cannot sit in front of it:
// started with the virtual camera, driven from outside through the
// whole-program harness as a user would drive it, photographed at each stop,
// with the pictures and the recording it makes left in one folder.
//
// Several parts of the viewer may still be missing or broken when the tour
// runs. Every wait is bounded, a step that does not work is written down with
// what the viewer showed and the tour goes on with the next one, and the
// viewer never outlives the tour.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

#include "tools/harness/program_under_test.h"
#include "tools/demo_session/session_log.h"

namespace zvp::demo {

struct SessionSettings {
    std::wstring viewer;           // the viewer's .exe, as a Windows path
    std::filesystem::path outDir;  // screenshots, saved pictures, recording, log
    std::wstring virtualCamera;    // ZVP_VIRTUAL_CAMERA for the viewer
};

struct StepResult {
    bool worked = false;
    std::wstring detail;
};

class DemoSession {
public:
    DemoSession(SessionSettings settings, SessionLog& log);

    // Runs the tour from start to exit; true when every step worked.
    bool Run();

private:
    StepResult StartViewer();
    StepResult HalfViewWithLiveVideo();
    StepResult QuarterView();
    StepResult FullView();
    StepResult ScreenView();
    StepResult ControlPanel();
    StepResult AboutBox();
    StepResult EdgeDetection();
    StepResult CaptureStill();
    StepResult SaveStillAsBmp();
    StepResult BackToLive();
    StepResult QuickSaveButton();
    StepResult QuickSaveKey();
    StepResult VideoPanel();
    StepResult Record();
    StepResult ExitViewer();

    // Switches on the Video Panel's date and time stamp and a caption, so the
    // recording shows them.
    void StampDateAndCaption(HWND panel);

    // After a step: a message box still up is an unexpected report of the
    // viewer; it is written down and answered so the tour can go on.
    bool AnswerStrayMessageBoxes();
    // After a failed step: closes what the step may have left open.
    void Tidy();

    // Saves the desktop as <out>/<name>.bmp; the name, or a note why not.
    std::wstring Screenshot(const std::wstring& name);
    // True once the live picture moves on the screen within the time-out.
    bool PictureMoves(RECT area) const;
    RECT HalfPictureArea() const;
    HWND MainControl(int id) const;
    HWND Panel(int controlId) const;
    StepResult QuickSave(const std::wstring& how, bool (*press)(HWND main));

    SessionSettings settings_;
    SessionLog& log_;
    harness::ProgramUnderTest viewer_;
    HWND main_ = nullptr;
};

}  // namespace zvp::demo
