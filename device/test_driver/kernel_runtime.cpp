// The little of the C and C++ runtime that the camera model needs inside the
// kernel driver, which links no runtime library: the heap is the kernel's
// pool, a C++ failure that the hosted library would throw stops the system
// (nothing in the model throws on purpose), and destructors of function-local
// statics run when the driver unloads.
#include "device/test_driver/kernel_runtime.h"

#include <cstddef>
#include <cstdint>

// The kernel's own entry points, declared here: its headers are C headers
// that do not build as C++.
extern "C" {
__declspec(dllimport) void* __stdcall ExAllocatePoolWithTag(int poolType, size_t size,
                                                            uint32_t tag);
__declspec(dllimport) void __stdcall ExFreePoolWithTag(void* block, uint32_t tag);
[[noreturn]] __declspec(dllimport) void __stdcall KeBugCheckEx(uint32_t code, uintptr_t first,
                                                               uintptr_t second, uintptr_t third,
                                                               uintptr_t fourth);
}

namespace {

constexpr int kNonPagedPool = 0;
constexpr uint32_t kPoolTag = 0x5A43616D;  // "maCZ" in a pool dump
constexpr int kMaxExitFunctions = 32;
constexpr uint32_t kRuntimeFailure = 0xE0000001;

void (*exitFunctions[kMaxExitFunctions])();
int exitFunctionCount = 0;

[[noreturn]] void Fail() {
    KeBugCheckEx(kRuntimeFailure, 0, 0, 0, 0);
}

void* Allocate(size_t size) {
    void* block = ExAllocatePoolWithTag(kNonPagedPool, size ? size : 1, kPoolTag);
    if (!block) {
        Fail();
    }
    return block;
}

}  // namespace

extern "C" void ZvpRuntimeShutdown(void) {
    while (exitFunctionCount > 0) {
        exitFunctions[--exitFunctionCount]();
    }
}

void* operator new(size_t size) {
    return Allocate(size);
}

void* operator new[](size_t size) {
    return Allocate(size);
}

void operator delete(void* block) noexcept {
    if (block) {
        ExFreePoolWithTag(block, kPoolTag);
    }
}

void operator delete[](void* block) noexcept {
    operator delete(block);
}

void operator delete(void* block, size_t) noexcept {
    operator delete(block);
}

void operator delete[](void* block, size_t) noexcept {
    operator delete(block);
}

namespace std {
void __throw_bad_alloc() {
    Fail();
}
void __throw_length_error(const char*) {
    Fail();
}
void __throw_bad_array_new_length() {
    Fail();
}
void __throw_out_of_range_fmt(const char*, ...) {
    Fail();
}
}  // namespace std

extern "C" {

int atexit(void (*function)()) {
    if (exitFunctionCount == kMaxExitFunctions) {
        return -1;
    }
    exitFunctions[exitFunctionCount++] = function;
    return 0;
}

// Rounds half away from zero, as the C library's lround does.
long lround(double value) {
    return static_cast<long>(value < 0 ? value - 0.5 : value + 0.5);
}

}  // extern "C"
