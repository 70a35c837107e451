#include "device/camera_device.h"

#include <cstdio>
#include <cstring>

namespace zvp {
namespace {

constexpr char kIndexedNameFormat[] = "ZVP4170KRA-%d";
constexpr char kPathPrefix[] = "\\\\.\\";
// The platform call's success value, which IoRequest::result carries.
constexpr DWORD kCallSucceeded = 1;
// How long a terminated worker may take to be gone before its request
// record (on the caller's stack) is given up.
constexpr DWORD kTerminationWaitMs = 5000;

struct WorkerArgs {
    IoRequest* request;
    DriverPort* port;
};

// The worker's whole job: one driver call, its result, the completion event.
// Nothing of the request is touched after the event is set.
void IssueRequest(void* param) {
    const WorkerArgs* args = static_cast<const WorkerArgs*>(param);
    IoRequest* request = args->request;
    uint32_t returned = 0;
    const ControlResult outcome =
        args->port->Control(request->device, request->code, request->input, request->inputSize,
                            request->output, request->outputSize, &returned);
    request->bytesReturned = returned;
    request->succeeded = outcome.succeeded ? 1 : 0;
    request->result = outcome.succeeded ? kCallSucceeded : outcome.error;
    if (request->completion) {
        SetEvent(request->completion);
    }
}

int MapVendorResult(bool succeeded, DWORD error) {
    if (succeeded) {
        return 0;
    }
    switch (error) {
        case kErrorGenFailure:
            return 1;
        case kErrorDeviceNotConnected:
            return 2;
        default:
            return 3;
    }
}

}  // namespace

CameraDevice::CameraDevice() : CameraDevice(MakeWin32DriverPort(), kWatchdogMs) {}

CameraDevice::CameraDevice(std::unique_ptr<DriverPort> port, DWORD watchdogMs)
    : port_(std::move(port)), watchdogMs_(watchdogMs), sleep_([](DWORD ms) { Sleep(ms); }) {}

CameraDevice::~CameraDevice() {
    if (stream_) {
        port_->Close(stream_);
        stream_ = nullptr;
    }
    ui::CriticalSectionLock lock(workersLock_);
    for (HANDLE& worker : workers_) {
        if (!worker) {
            continue;
        }
        DWORD exitCode = 0;
        if (GetExitCodeThread(worker, &exitCode) && exitCode == STILL_ACTIVE) {
            TerminateThread(worker, STILL_ACTIVE);
            // The port goes with this object: let the worker be gone first.
            WaitForSingleObject(worker, kTerminationWaitMs);
        }
        worker = nullptr;  // the handle belongs to requestWorkers_
    }
}

void CameraDevice::UsePort(std::unique_ptr<DriverPort> port) {
    port_ = std::move(port);
}

HANDLE CameraDevice::OpenName(const char* name) {
    char path[64];
    const int length = std::snprintf(path, sizeof path, "%s%s", kPathPrefix, name);
    if (length < 0 || length >= static_cast<int>(sizeof path)) {
        return nullptr;
    }
    return port_->Open(path);
}

bool CameraDevice::ProbeName(const char* name) {
    HANDLE probe = OpenName(name);
    if (!probe) {
        return false;
    }
    port_->Close(probe);
    ui::CriticalSectionLock lock(nameLock_);
    std::snprintf(deviceName_, sizeof deviceName_, "%s", name);
    return true;
}

// The retrying request may search again on a status thread while a reader
// reopens its stream: the name is read whole, never half rewritten.
HANDLE CameraDevice::OpenDevice() {
    char name[sizeof deviceName_];
    {
        ui::CriticalSectionLock lock(nameLock_);
        std::memcpy(name, deviceName_, sizeof name);
    }
    return OpenName(name);
}

int CameraDevice::FindDevice() {
    for (int index = 0; index <= kHighestIndex; ++index) {
        char name[64];
        std::snprintf(name, sizeof name, kIndexedNameFormat, index);
        if (ProbeName(name)) {
            found_ = 1;
            return 1;
        }
    }
    found_ = 0;
    return 0;
}

int CameraDevice::FindDeviceByBaseName(const char* baseName) {
    found_ = 0;
    for (int index = 0; index <= kHighestIndex; ++index) {
        char name[64];
        const int length = std::snprintf(name, sizeof name, "%s-%d", baseName, index);
        if (length < 0 || length >= static_cast<int>(sizeof name)) {
            continue;  // a base this long names nothing the driver publishes
        }
        // No early stop: the highest index that opens wins.
        if (ProbeName(name)) {
            found_ = 1;
        }
    }
    return found_;
}

HANDLE CameraDevice::OpenStream() {
    if (!found_) {
        return nullptr;
    }
    if (stream_) {
        port_->Close(stream_);
        stream_ = nullptr;
    }
    stream_ = OpenDevice();
    return stream_;
}

void CameraDevice::CloseStream(bool closeIt) {
    if (closeIt && stream_) {
        port_->Close(stream_);
    }
    stream_ = nullptr;
}

bool CameraDevice::RecordWorker(Slot slot, HANDLE worker) {
    ui::CriticalSectionLock lock(workersLock_);
    HANDLE& held = workers_[static_cast<int>(slot)];
    const bool recorded = held == nullptr;
    if (recorded) {
        held = worker;
    }
    return recorded;
}

// Clears the worker's slot, unless destruction took the slot first.
void CameraDevice::ForgetWorker(Slot slot, HANDLE worker, bool recorded) {
    ui::CriticalSectionLock lock(workersLock_);
    HANDLE& held = workers_[static_cast<int>(slot)];
    if (recorded && held == worker) {
        held = nullptr;
    }
}

CameraDevice::Outcome CameraDevice::Run(HANDLE device, DWORD code, const void* input,
                                        DWORD inputSize, void* output, DWORD outputSize,
                                        int priority, Slot slot, Completion* completed) {
    HANDLE completion = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!completion) {
        return Outcome::NotStarted;
    }
    IoRequest request{device, code, input, inputSize, output, outputSize, 0, completion, 0, 0};
    WorkerArgs args{&request, port_.get()};
    RequestWorkers::Worker* worker = requestWorkers_.Acquire();
    if (!worker) {
        CloseHandle(completion);
        return Outcome::NotStarted;
    }
    HANDLE thread = worker->thread();
    const bool recorded = RecordWorker(slot, thread);
    worker->SetPriority(priority);
    worker->Start(IssueRequest, &args);

    if (WaitForSingleObject(completion, watchdogMs_) != WAIT_OBJECT_0) {
        DWORD exitCode = 0;
        GetExitCodeThread(thread, &exitCode);
        TerminateThread(thread, exitCode);
        // Termination is asynchronous; the request record it writes lives on
        // this stack, so wait for the thread to be gone before returning.
        WaitForSingleObject(thread, kTerminationWaitMs);
        // Only now may the event go: a request that came back at the last
        // moment would otherwise signal a closed handle, or whichever object
        // the system has given that handle's number to since.
        CloseHandle(completion);
        ForgetWorker(slot, thread, recorded);
        requestWorkers_.Discard(worker);
        return Outcome::TimedOut;
    }
    ForgetWorker(slot, thread, recorded);
    requestWorkers_.Release(worker);
    CloseHandle(completion);
    completed->succeeded = request.succeeded != 0;
    completed->error = request.succeeded ? 0 : request.result;
    completed->bytesReturned = request.bytesReturned;
    return Outcome::Completed;
}

const uint8_t* CameraDevice::QueryPipeInfo() {
    if (!found_) {
        return nullptr;
    }
    std::memset(pipeInfo_, 0, sizeof pipeInfo_);
    HANDLE device = OpenDevice();
    if (!device) {
        return nullptr;
    }
    Completion completed;
    const Outcome outcome = Run(device, kIoctlPipeInfo, nullptr, 0, pipeInfo_, sizeof pipeInfo_,
                                THREAD_PRIORITY_LOWEST, Slot::Other, &completed);
    if (outcome == Outcome::TimedOut) {
        return nullptr;  // the device handle is abandoned with the hung request
    }
    port_->Close(device);
    // A driver error still returns the (zero-filled) reply; only a request
    // that never ran has none.
    return outcome == Outcome::Completed ? pipeInfo_ : nullptr;
}

int CameraDevice::QueryUsbSpeed() {
    speed_ = -1;
    if (!found_) {
        return -1;
    }
    const uint8_t* reply = QueryPipeInfo();
    if (reply) {
        const uint16_t packetSize = static_cast<uint16_t>(
            reply[kPipeInfoPacketSizeOffset] | (reply[kPipeInfoPacketSizeOffset + 1] << 8));
        speed_ = packetSize == kHighSpeedPacketSize ? 1 : 0;
    }
    return speed_;
}

CameraDevice::Completion CameraDevice::VendorOnHandle(HANDLE device, uint8_t request,
                                                      uint32_t argument, void* reply,
                                                      DWORD replySize, Outcome* outcome) {
    const VendorRequestBlock block = MakeVendorRequest(request, argument);
    Completion completed;
    *outcome = Run(device, kIoctlVendorRequest, &block, sizeof block, reply, replySize,
                   THREAD_PRIORITY_HIGHEST, Slot::Other, &completed);
    if (*outcome != Outcome::TimedOut) {
        port_->Close(device);  // a hung request keeps its handle, abandoned with it
    }
    return completed;
}

int CameraDevice::SendVendorRequest(uint8_t request, uint32_t argument, void* reply,
                                    DWORD replySize) {
    if (!found_) {
        return -1;
    }
    HANDLE device = OpenDevice();
    if (!device) {
        return -1;
    }
    Outcome outcome;
    const Completion completed =
        VendorOnHandle(device, request, argument, reply, replySize, &outcome);
    return outcome == Outcome::Completed ? MapVendorResult(completed.succeeded, completed.error)
                                         : -1;
}

int CameraDevice::SendVendorRequestRetrying(uint8_t request, uint32_t argument, void* reply,
                                            DWORD replySize) {
    int attempts = 0;
    int timeouts = 0;
    int running = 0;
    while (timeouts < kMaxTimeouts) {
        HANDLE device = nullptr;
        if (found_) {
            device = OpenDevice();
            if (!device) {
                found_ = 0;
                running = -1;
                sleep_(kRetrySleepMs);
            }
        } else {
            sleep_(kRetrySleepMs);
            if (FindDevice()) {
                device = OpenDevice();
                if (!device) {
                    found_ = 0;
                }
            }
            if (!device) {
                running = -1;
            }
        }
        if (device) {
            Outcome outcome;
            const Completion completed =
                VendorOnHandle(device, request, argument, reply, replySize, &outcome);
            if (outcome == Outcome::TimedOut) {
                ++timeouts;
                running = -1;
            } else if (outcome == Outcome::NotStarted) {
                return -1;  // the system refused a thread or an event: retrying cannot help
            } else if (completed.succeeded) {
                return 0;
            } else if (completed.error == kErrorGenFailure ||
                       completed.error == kErrorDeviceNotConnected) {
                running = -1;  // retried at once, without a sleep
            } else {
                return -1;
            }
        }
        if (++attempts >= kAttempts) {
            break;
        }
    }
    return running;
}

int CameraDevice::ResetPipe(uint32_t pipe) {
    if (!found_) {
        return -1;
    }
    SetLastError(ERROR_SUCCESS);
    HANDLE device = OpenDevice();
    if (!device) {
        const DWORD error = GetLastError();
        return error != ERROR_SUCCESS ? static_cast<int>(error) : ERROR_FILE_NOT_FOUND;
    }
    Completion completed;
    const Outcome outcome = Run(device, kIoctlResetPipe, &pipe, sizeof pipe, nullptr, 0,
                                THREAD_PRIORITY_LOWEST, Slot::Other, &completed);
    if (outcome == Outcome::TimedOut) {
        return -1;
    }
    port_->Close(device);
    if (outcome == Outcome::NotStarted) {
        return -1;
    }
    // A reset that came back is done with, whatever the driver said of it:
    // after a reset the pipeline sends the picture-size command, which starts
    // the camera's frames afresh, and every read is checked on its own.
    return 0;
}

int CameraDevice::ReadPipe(uint32_t pipe, void* buffer, DWORD size) {
    HANDLE stream = stream_;
    if (!stream) {
        return -1;
    }
    Completion completed;
    if (Run(stream, kIoctlReadPipe, &pipe, sizeof pipe, buffer, size, THREAD_PRIORITY_HIGHEST,
            Slot::Read, &completed) != Outcome::Completed) {
        return -1;
    }
    // A transfer that delivered less than asked leaves the rest of the
    // buffer stale: it is a failed read, which the pipeline recovers from.
    return completed.succeeded && completed.bytesReturned == size ? 0 : 1;
}

}  // namespace zvp
