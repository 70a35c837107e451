// The harness's own tests drive zvp_harness_subject, a stand-in program whose
// behaviour they know (see subject_main.cpp), started afresh for each test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tools/harness/harness.h"

namespace zvp::harness {

inline const wchar_t kSubjectRegistryKey[] = L"Software\\ZvpHarnessSubject";
inline constexpr int kSubjectExit = 2;
inline constexpr int kSubjectHold = 100;
inline constexpr int kSubjectDisabled = 101;
inline constexpr int kSubjectHidden = 102;
inline constexpr int kSubjectSave = 103;
inline constexpr int kSubjectStatus = 200;
inline constexpr int kSubjectSaved = 201;
inline constexpr DWORD kSubjectExitCode = 7;
inline constexpr DWORD kSubjectSecondCopyExitCode = 3;
inline constexpr Rgb kSubjectBackground{32, 160, 96};
inline constexpr Rgb kSubjectButtonUp{0, 0, 255};
inline constexpr Rgb kSubjectButtonDown{255, 0, 0};

inline std::wstring SubjectPath() {
    return WindowsPathFromBuildPath(ZVP_SUBJECT_PATH);
}

inline std::wstring SubjectTitle(const std::wstring& camera) {
    return L"Harness Subject - " + camera;
}

class SubjectTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(DeleteRegistryKey(kSubjectRegistryKey)); }
    void TearDown() override { DeleteRegistryKey(kSubjectRegistryKey); }

    // Starts the subject and waits for its window; the test stops on failure.
    void StartSubject(const LaunchOptions& options = {}) {
        ASSERT_TRUE(subject_.Start(SubjectPath(), options));
        const std::wstring camera = options.virtualCamera.value_or(L"no camera");
        window_ = WaitForWindowOf(subject_.ProcessId(), {.title = SubjectTitle(camera)});
        ASSERT_NE(window_, nullptr) << DescribeWindows(subject_.ProcessId());
    }

    HWND Child(int id) const { return Control(window_, id); }
    std::wstring Status() const { return WindowText(Child(kSubjectStatus)); }
    // True once the status line shows `part` (e.g. L"clicks=1 ").
    bool StatusShows(const std::wstring& part) const {
        return WaitFor([&] { return Status().find(part) != std::wstring::npos; });
    }

    ProgramUnderTest subject_;
    HWND window_ = nullptr;
};

}  // namespace zvp::harness
