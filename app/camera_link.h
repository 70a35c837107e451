// The application's side of the camera exchange: the two send operations that
// serialise every control request under deviceLock, the status exchange that
// runs after every picture read (or every 100 ms while a still is shown), and
// the two failure reports that end the program after a broken exchange or
// stream. Every dependency is passed in, so tests drive it with a virtual
// camera and their own panel.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "app/end_program_timer.h"
#include "app/viewer_app.h"
#include "device/camera_device.h"
#include "device/status_hand_over.h"
#include "ui/coded_message.h"

// Queries and commands the program sends by name.
inline constexpr uint32_t kStatus1Query = 0x00610000;
inline constexpr uint32_t kStatus2Query = 0x00620000;
inline constexpr uint32_t kIrisQuery = 0x00650000;
inline constexpr uint32_t kZoomQuery = 0x00690000;
inline constexpr uint32_t kEndOfUse = 0x00330005;
inline constexpr uint32_t kNothingHandedOver = 0xFFFFFFFF;

// The message of every failure of the camera link.
inline constexpr std::wstring_view kUsbProblemText =
    L"USB통신에 문제가 발생하여 프로그램을 종료합니다.\nUSB케이블이 빠졌거나 세트 전원이 "
    L"꺼져있는지 확인해보세요!  ";

inline constexpr zvp::ui::CodedMessage kStreamReadFailedUsb2Message{
    L"Error (ABK00005)", kUsbProblemText, zvp::ui::MessageIcon::Exclamation};
inline constexpr zvp::ui::CodedMessage kStreamReadFailedUsb1Message{
    L"Error (ABK00006)", kUsbProblemText, zvp::ui::MessageIcon::Exclamation};
inline constexpr zvp::ui::CodedMessage kFilterFailedMessage{
    L"Error (AIG00001)", L"비트맵 변환 실패", zvp::ui::MessageIcon::Stop};
inline constexpr zvp::ui::CodedMessage kAllocFailedMessage{
    L"Error (AIG00002)", L"비트맵 핸들 생성을 실패하였습니다.", zvp::ui::MessageIcon::Stop};
inline constexpr zvp::ui::CodedMessage kControlRequestFailedMessage{
    L"ERROR (AEP00003)", kUsbProblemText, zvp::ui::MessageIcon::Stop};
inline constexpr zvp::ui::CodedMessage kControlQueryFailedMessage{
    L"ERROR (AEP00004)", kUsbProblemText, zvp::ui::MessageIcon::Stop};

// The reply word, or 0xFFFFFFFF when the request failed after its retries.
uint32_t SendCommand(ViewerApp& app, zvp::CameraDevice& camera, uint32_t command);
// One attempt: the reply word on success, else the request's own result
// (1, 2, 3 or 0xFFFFFFFF).
uint32_t SendCommandOnce(ViewerApp& app, zvp::CameraDevice& camera, uint32_t command);
// Sends the queued command, or asks for one status word (the zoom or iris
// reading instead while it is on screen). A failure only sets controlError.
// With no panel to hand over to, changed status words wait for one.
void ExchangeStatus(ViewerApp& app, zvp::CameraDevice& camera, StatusHandOver* panel);

// Show the failure's message (once per program) owned by the main window and
// arm its timer 2, which ends the program.
void ReportStreamError(ViewerApp& app);
void ReportControlError(ViewerApp& app);
// Disables the main window's buttons and every control of the control panel,
// the mini panel and the recording dialog, before a failure report. The
// recording dialog is disabled its own way (its skin pictures stay drawn)
// through `disableRecordPanel`; without one, every control of it is disabled.
void DisableAllControls(ViewerApp& app, const std::function<void()>& disableRecordPanel = {});
