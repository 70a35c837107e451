// Construction sets the defaults in the member initialisers of viewer_app.h;
// destruction releases whatever the pipeline, the still and the recorder left.
#include "app/viewer_app.h"

ViewerApp::ViewerApp() = default;

// Exchanging the raw buffers with null takes each out in one step, so it is freed once;
// FreeLockedBuffer ignores null.
ViewerApp::~ViewerApp() {
    FreeLockedBuffer(rawBufferA.exchange(nullptr));
    FreeLockedBuffer(rawBufferB.exchange(nullptr));
    ClosePipelineEvents();
    FreeLockedBuffer(stillBits);
    stillBits = nullptr;
    stillMemory = nullptr;
    FreeLockedBuffer(previewBits);
    previewBits = nullptr;
    previewMemory = nullptr;
    for (HANDLE* handle : {&recorderThread, &frameEvent, &finishedEvent}) {
        if (*handle) {
            CloseHandle(*handle);
            *handle = nullptr;
        }
    }
    pacingTimer.reset();
    SysFreeString(outputFileName);
    outputFileName = nullptr;
}

// The command is stored before the flag is raised, so whoever sees commandPending at 1 finds the
// command already in place.
void ViewerApp::QueueCommand(uint32_t command) {
    pendingCommand = command;
    commandPending = 1;
}

std::array<HANDLE*, 14> ViewerApp::PipelineEvents() {
    return {&readDoneA,      &readDoneB,       &filledA,          &filledB,         &freeA,
            &freeB,          &paintDoneA,      &paintDoneB,       &firstFrameShown, &readerStarted,
            &readerFinished, &readerBFinished, &painterAFinished, &painterBFinished};
}

void ViewerApp::ClosePipelineEvents() {
    for (HANDLE* handle : PipelineEvents()) {
        if (*handle) {
            CloseHandle(*handle);
            *handle = nullptr;
        }
    }
}

// Closing first keeps a second call from leaking the earlier handles. A failed event does not stop
// the loop: the rest are still made, so on false some handles may be null.
bool ViewerApp::CreatePipelineEvents() {
    ClosePipelineEvents();
    bool created = true;
    for (HANDLE* handle : PipelineEvents()) {
        *handle = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        created = created && *handle != nullptr;
    }
    return created;
}

// When the lock fails, the memory is freed again and both the returned address and `*memory` are
// null; `memory` may be null when the caller needs no handle.
BYTE* AllocateLockedBuffer(SIZE_T bytes, HGLOBAL* memory) {
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    BYTE* bits = handle ? static_cast<BYTE*>(GlobalLock(handle)) : nullptr;
    if (handle && !bits) {
        GlobalFree(handle);
        handle = nullptr;
    }
    if (memory) {
        *memory = handle;
    }
    return bits;
}

void FreeLockedBuffer(BYTE* bits) {
    if (!bits) {
        return;
    }
    // The handle is found again from the locked address, and the block is unlocked before it is
    // freed.
    HGLOBAL handle = GlobalHandle(bits);
    if (handle) {
        GlobalUnlock(handle);
        GlobalFree(handle);
    }
}
