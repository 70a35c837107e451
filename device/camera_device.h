// CameraDevice: the only way the program reaches the camera. It finds the
// camera's device object, opens it, and issues the driver's four control
// requests. Every request runs on a worker thread of its own (one request at
// a time per worker, parked between requests) while the caller waits with a
// watchdog, so a hung driver call blocks its caller for one watchdog period
// at most; the hung worker is terminated, never joined, and never reused. No operation shows a
// message: results are plain integers
// (-1 not found / not opened / timed out, 0 success, small driver error classes).
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "device/driver_port.h"
#include "device/request_workers.h"
#include "ui/critical_section.h"

namespace zvp {

// What a calling thread hands its worker. It lives on the caller's stack for
// the duration of one request; every field is 32 bits wide on the target.
struct IoRequest {
    HANDLE device;
    DWORD code;
    const void* input;
    DWORD inputSize;
    void* output;
    DWORD outputSize;
    DWORD bytesReturned;
    HANDLE completion;  // auto-reset, signalled by the worker when done; may be null
    DWORD result;       // 1 on success, else the platform's error code
    // Whether the request succeeded: `result` alone cannot tell, since the
    // error a driver gives a request it does not serve is 1 as well.
    DWORD succeeded;
};
#if !defined(_WIN64)
static_assert(sizeof(IoRequest) == 40, "ten 32-bit fields");
#endif

class CameraDevice {
public:
    static constexpr DWORD kWatchdogMs = 60000;
    static constexpr int kHighestIndex = 31;
    static constexpr int kAttempts = 5;
    static constexpr int kMaxTimeouts = 3;
    static constexpr DWORD kRetrySleepMs = 50;

    // Starts on the real driver; start-up may swap in another port first.
    CameraDevice();
    CameraDevice(std::unique_ptr<DriverPort> port, DWORD watchdogMs);
    // Closes the stream handle and terminates workers still in flight.
    virtual ~CameraDevice();
    CameraDevice(const CameraDevice&) = delete;
    CameraDevice& operator=(const CameraDevice&) = delete;

    // Set-up before the first request (start-up, tests).
    void UsePort(std::unique_ptr<DriverPort> port);
    void SetWatchdogMs(DWORD watchdogMs) { watchdogMs_ = watchdogMs; }
    DWORD watchdogMs() const { return watchdogMs_; }
    void SetSleeper(std::function<void(DWORD)> sleeper) { sleep_ = std::move(sleeper); }

    int FindDevice();
    int FindDeviceByBaseName(const char* baseName);
    HANDLE OpenStream();
    void CloseStream(bool closeIt);
    const uint8_t* QueryPipeInfo();
    int QueryUsbSpeed();
    int SendVendorRequest(uint8_t request, uint32_t argument, void* reply, DWORD replySize);
    int SendVendorRequestRetrying(uint8_t request, uint32_t argument, void* reply, DWORD replySize);
    int ResetPipe(uint32_t pipe);
    int ReadPipe(uint32_t pipe, void* buffer, DWORD size);

    const char* deviceName() const { return deviceName_; }
    bool found() const { return found_ != 0; }
    int speed() const { return speed_; }
    HANDLE streamHandle() const { return stream_; }
    DriverPort& port() { return *port_; }
    // Worker threads started so far (each request reuses a parked one).
    size_t workersStarted() { return requestWorkers_.startedCount(); }

private:
    enum class Slot { Read, Other };
    enum class Outcome { Completed, TimedOut, NotStarted };
    // What a completed request gave back.
    struct Completion {
        bool succeeded = false;
        DWORD error = 0;  // when it did not succeed
        DWORD bytesReturned = 0;
    };

    HANDLE OpenName(const char* name);
    HANDLE OpenDevice();
    bool ProbeName(const char* name);
    Outcome Run(HANDLE device, DWORD code, const void* input, DWORD inputSize, void* output,
                DWORD outputSize, int priority, Slot slot, Completion* completion);
    Completion VendorOnHandle(HANDLE device, uint8_t request, uint32_t argument, void* reply,
                              DWORD replySize, Outcome* outcome);
    bool RecordWorker(Slot slot, HANDLE worker);
    void ForgetWorker(Slot slot, HANDLE worker, bool recorded);

    char deviceName_[64] = {};
    uint8_t pipeInfo_[kPipeInfoSize] = {};
    volatile LONG found_ = 0;
    volatile LONG speed_ = -1;
    HANDLE volatile stream_ = nullptr;
    HANDLE workers_[2] = {};
    ui::CriticalSection workersLock_;
    ui::CriticalSection nameLock_;

    std::unique_ptr<DriverPort> port_;
    DWORD watchdogMs_ = kWatchdogMs;
    std::function<void(DWORD)> sleep_;
    // Last, so parked workers have ended before the port goes.
    RequestWorkers requestWorkers_;
};

// The driver port on the real camera driver: CreateFileW and DeviceIoControl.
std::unique_ptr<DriverPort> MakeWin32DriverPort();

}  // namespace zvp
