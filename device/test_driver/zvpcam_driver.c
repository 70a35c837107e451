/* zvpcam_test.sys: a kernel driver that publishes the camera's device objects
 * "\\.\ZVP4170KRA-n" and serves the driver's four control codes, with their
 * transfer methods, from the same camera model as the in-process virtual
 * camera. It exists so that the program's real driver path (CreateFile and
 * DeviceIoControl) runs in tests; it is never installed by the program.
 *
 * Its options are the virtual camera's words, read from the REG_SZ value
 * "Options" of its service key when it starts. Requests are answered in the
 * dispatch routine, except picture reads, which a thread of the driver's own
 * carries one after another (they take the bus's time) and requests that are
 * told to hang, which stay pending until they are cancelled, their handle is
 * cleaned up or the driver unloads. */
#include <ntddk.h>

#include "device/driver_port_codes.h"
#include "device/test_driver/camera_bridge.h"
#include "device/test_driver/kernel_runtime.h"

#define ZVP_OPTIONS_LIMIT 512

/* Exported by the kernel, declared only by the file-system headers. */
NTSYSAPI NTSTATUS NTAPI ZwWaitForSingleObject(HANDLE handle, BOOLEAN alertable,
                                              PLARGE_INTEGER timeout);

typedef struct DeviceExtension {
    uint32_t index;
    UNICODE_STRING name;
    WCHAR nameBuffer[40];
    UNICODE_STRING link;
    WCHAR linkBuffer[40];
    BOOLEAN linked; /* the link exists: the camera is there under this index */
} DeviceExtension;

/* How often the read thread looks whether an unplugged camera is back. */
#define ZVP_PLUG_CHECK_MS 20

static PDRIVER_OBJECT driverObject;
static ZvpCamera* camera;
typedef volatile LONG SimpleLock;

static SimpleLock cameraLock; /* every camera call but a read's delivery and pacing */
static SimpleLock listLock;   /* the two IRP lists below */
static LIST_ENTRY readQueue;
static LIST_ENTRY hungRequests;
static KEVENT readQueued;
static volatile LONG stopping;
static HANDLE readThread;
static HANDLE plugThread;
static LONGLONG startTime;

/* The performance counter, not the interrupt time: Wine does not move the
 * latter in the device host. */
static uint64_t NowUs(void) {
    LARGE_INTEGER frequency;
    const LARGE_INTEGER now = KeQueryPerformanceCounter(&frequency);
    const ULONGLONG ticks = (ULONGLONG)(now.QuadPart - startTime);
    const ULONGLONG perSecond = (ULONGLONG)frequency.QuadPart;
    return ticks / perSecond * 1000000 + ticks % perSecond * 1000000 / perSecond;
}

/* A lock of our own: under Wine the kernel's waits with contention or a
 * time-out can stall the device host's threads, while sleeping works. It is
 * held only for short steps (no rendering, no pacing under it). */
static void Lock(SimpleLock* lock) {
    LARGE_INTEGER pause;
    pause.QuadPart = -10000; /* 1 ms */
    while (InterlockedCompareExchange(lock, 1, 0) != 0) {
        KeDelayExecutionThread(KernelMode, FALSE, &pause);
    }
}

static void Unlock(SimpleLock* lock) {
    InterlockedExchange(lock, 0);
}

/* The status that the system turns into exactly this error code for the
 * caller; the camera only asks for these. */
static NTSTATUS StatusFor(uint32_t error) {
    switch (error) {
        case 1:
            return STATUS_INVALID_DEVICE_REQUEST;
        case 2:
            return STATUS_NO_SUCH_FILE;
        case 5:
            return STATUS_ACCESS_DENIED;
        case 87:
            return STATUS_INVALID_PARAMETER;
        case 122:
            return STATUS_BUFFER_TOO_SMALL;
        case 1167:
            return STATUS_DEVICE_NOT_CONNECTED;
        default:
            return STATUS_UNSUCCESSFUL; /* error 31 */
    }
}

static NTSTATUS Complete(PIRP irp, NTSTATUS status, ULONG_PTR information) {
    irp->IoStatus.Status = status;
    irp->IoStatus.Information = information;
    IoCompleteRequest(irp, IO_NO_INCREMENT);
    return status;
}

static VOID NTAPI CancelHung(PDEVICE_OBJECT device, PIRP irp) {
    (void)device;
    IoReleaseCancelSpinLock(irp->CancelIrql);
    Lock(&listLock);
    RemoveEntryList(&irp->Tail.Overlay.ListEntry);
    InitializeListHead(&irp->Tail.Overlay.ListEntry);
    Unlock(&listLock);
    Complete(irp, STATUS_CANCELLED, 0);
}

/* A request told never to complete: it waits for its cancellation. */
static NTSTATUS Hang(PIRP irp) {
    IoMarkIrpPending(irp);
    Lock(&listLock);
    InsertTailList(&hungRequests, &irp->Tail.Overlay.ListEntry);
    IoSetCancelRoutine(irp, CancelHung);
    if (irp->Cancel && IoSetCancelRoutine(irp, NULL) != NULL) {
        RemoveEntryList(&irp->Tail.Overlay.ListEntry);
        Unlock(&listLock);
        Complete(irp, STATUS_CANCELLED, 0);
        return STATUS_PENDING;
    }
    Unlock(&listLock);
    return STATUS_PENDING;
}

/* Ends the hung requests of one file object, or all of them with null. */
static void EndHungRequests(PFILE_OBJECT file) {
    LIST_ENTRY ended;
    InitializeListHead(&ended);
    Lock(&listLock);
    PLIST_ENTRY entry = hungRequests.Flink;
    while (entry != &hungRequests) {
        PIRP irp = CONTAINING_RECORD(entry, IRP, Tail.Overlay.ListEntry);
        entry = entry->Flink;
        if (file && IoGetCurrentIrpStackLocation(irp)->FileObject != file) {
            continue;
        }
        /* One whose cancel routine already runs is left to it. */
        if (IoSetCancelRoutine(irp, NULL) != NULL) {
            RemoveEntryList(&irp->Tail.Overlay.ListEntry);
            InsertTailList(&ended, &irp->Tail.Overlay.ListEntry);
        }
    }
    Unlock(&listLock);
    while (!IsListEmpty(&ended)) {
        PIRP irp = CONTAINING_RECORD(RemoveHeadList(&ended), IRP, Tail.Overlay.ListEntry);
        InitializeListHead(&irp->Tail.Overlay.ListEntry);
        Complete(irp, STATUS_CANCELLED, 0);
    }
}

static NTSTATUS Finish(PIRP irp, ZvpAnswer answer) {
    switch (answer.kind) {
        case kZvpDone:
            return Complete(irp, STATUS_SUCCESS, answer.bytes);
        case kZvpHang:
            return Hang(irp);
        default:
            return Complete(irp, StatusFor(answer.error), 0);
    }
}

static uint32_t GenerationOf(PIO_STACK_LOCATION stack) {
    return (uint32_t)(ULONG_PTR)stack->FileObject->FsContext;
}

/* The output buffer of a direct-I/O request, in the system's view. */
static void* DirectOutput(PIRP irp) {
    return irp->MdlAddress ? MmGetSystemAddressForMdlSafe(irp->MdlAddress, NormalPagePriority)
                           : NULL;
}

/* Publishes or withdraws each device's name as the camera is plugged in or
 * out: the system opens a device through its name, so a camera that is away
 * cannot be opened at all. Called with cameraLock held. */
static void SyncLinks(void) {
    const uint64_t now = NowUs();
    for (PDEVICE_OBJECT device = driverObject->DeviceObject; device; device = device->NextDevice) {
        DeviceExtension* extension = device->DeviceExtension;
        const BOOLEAN wanted = ZvpCameraPublished(camera, extension->index, now) != 0;
        if (wanted && !extension->linked) {
            extension->linked =
                NT_SUCCESS(IoCreateSymbolicLink(&extension->link, &extension->name));
        } else if (!wanted && extension->linked) {
            IoDeleteSymbolicLink(&extension->link);
            extension->linked = FALSE;
        }
    }
}

static void CarryRead(PIRP irp) {
    PIO_STACK_LOCATION stack = IoGetCurrentIrpStackLocation(irp);
    const ULONG inputSize = stack->Parameters.DeviceIoControl.InputBufferLength;
    const ULONG outputSize = stack->Parameters.DeviceIoControl.OutputBufferLength;
    void* output = DirectOutput(irp);
    const uint64_t started = NowUs();
    ZvpAnswer answer;
    Lock(&cameraLock);
    ZvpRead* read = ZvpCameraPlanRead(camera, GenerationOf(stack), irp->AssociatedIrp.SystemBuffer,
                                      inputSize, output ? outputSize : 0, started, &answer);
    Unlock(&cameraLock);
    if (answer.kind == kZvpDone) {
        answer.bytes = output ? ZvpCameraDeliver(camera, read, output) : 0;
        const uint64_t until = ZvpCameraPaceUntil(camera, answer.bytes, started);
        const uint64_t now = NowUs();
        if (until > now) {
            LARGE_INTEGER interval;
            interval.QuadPart = -(LONGLONG)((until - now) * 10);
            KeDelayExecutionThread(KernelMode, FALSE, &interval);
        }
    }
    ZvpReadRelease(read);
    Finish(irp, answer);
}

static VOID NTAPI ReadLoop(PVOID context) {
    (void)context;
    for (;;) {
        KeWaitForSingleObject(&readQueued, Executive, KernelMode, FALSE, NULL);
        for (;;) {
            Lock(&listLock);
            PIRP irp = NULL;
            if (!IsListEmpty(&readQueue)) {
                irp = CONTAINING_RECORD(RemoveHeadList(&readQueue), IRP, Tail.Overlay.ListEntry);
            }
            Unlock(&listLock);
            if (!irp) {
                break;
            }
            if (stopping) {
                Complete(irp, STATUS_CANCELLED, 0);
            } else {
                CarryRead(irp);
            }
        }
        if (stopping) {
            PsTerminateSystemThread(STATUS_SUCCESS);
        }
    }
}

/* Brings an unplugged camera back once it has been away long enough. It has a
 * thread of its own: under Wine a wait with a time-out on the read thread's
 * event stops the paced reads' sleeps from ever ending. */
static VOID NTAPI PlugWatch(PVOID context) {
    (void)context;
    LARGE_INTEGER interval;
    interval.QuadPart = -(LONGLONG)ZVP_PLUG_CHECK_MS * 10000;
    while (!stopping) {
        KeDelayExecutionThread(KernelMode, FALSE, &interval);
        Lock(&cameraLock);
        SyncLinks();
        Unlock(&cameraLock);
    }
    PsTerminateSystemThread(STATUS_SUCCESS);
}

static NTSTATUS NTAPI DispatchCreate(PDEVICE_OBJECT device, PIRP irp) {
    const DeviceExtension* extension = device->DeviceExtension;
    uint32_t generation = 0;
    Lock(&cameraLock);
    const int opened = ZvpCameraOpen(camera, extension->index, NowUs(), &generation);
    Unlock(&cameraLock);
    if (!opened) {
        return Complete(irp, STATUS_NO_SUCH_DEVICE, 0);
    }
    IoGetCurrentIrpStackLocation(irp)->FileObject->FsContext = (PVOID)(ULONG_PTR)generation;
    return Complete(irp, STATUS_SUCCESS, 0);
}

static NTSTATUS NTAPI DispatchClose(PDEVICE_OBJECT device, PIRP irp) {
    (void)device;
    return Complete(irp, STATUS_SUCCESS, 0);
}

static NTSTATUS NTAPI DispatchCleanup(PDEVICE_OBJECT device, PIRP irp) {
    (void)device;
    EndHungRequests(IoGetCurrentIrpStackLocation(irp)->FileObject);
    return Complete(irp, STATUS_SUCCESS, 0);
}

static NTSTATUS NTAPI DispatchControl(PDEVICE_OBJECT device, PIRP irp) {
    (void)device;
    PIO_STACK_LOCATION stack = IoGetCurrentIrpStackLocation(irp);
    const ULONG code = stack->Parameters.DeviceIoControl.IoControlCode;
    const ULONG inputSize = stack->Parameters.DeviceIoControl.InputBufferLength;
    const ULONG outputSize = stack->Parameters.DeviceIoControl.OutputBufferLength;
    if (code == ZVP_IOCTL_READ_PIPE) {
        IoMarkIrpPending(irp);
        Lock(&listLock);
        InsertTailList(&readQueue, &irp->Tail.Overlay.ListEntry);
        Unlock(&listLock);
        KeSetEvent(&readQueued, IO_NO_INCREMENT, FALSE);
        return STATUS_PENDING;
    }
    /* Buffered replies come back through the system buffer, direct ones
     * through the caller's locked pages. */
    void* output =
        code == ZVP_IOCTL_PIPE_INFO ? irp->AssociatedIrp.SystemBuffer : DirectOutput(irp);
    Lock(&cameraLock);
    const ZvpAnswer answer =
        ZvpCameraControl(camera, GenerationOf(stack), code, irp->AssociatedIrp.SystemBuffer,
                         inputSize, output, output ? outputSize : 0, NowUs());
    SyncLinks(); /* a vendor request may have unplugged the camera */
    Unlock(&cameraLock);
    return Finish(irp, answer);
}

static void DeleteDevices(PDRIVER_OBJECT driver) {
    while (driver->DeviceObject) {
        PDEVICE_OBJECT device = driver->DeviceObject;
        DeviceExtension* extension = device->DeviceExtension;
        if (extension->linked) {
            IoDeleteSymbolicLink(&extension->link);
        }
        IoDeleteDevice(device);
    }
}

/* Tells the driver's threads to end and waits for those that were started. */
static void StopThreads(void) {
    InterlockedExchange(&stopping, 1);
    KeSetEvent(&readQueued, IO_NO_INCREMENT, FALSE);
    HANDLE* threads[] = {&readThread, &plugThread};
    for (int i = 0; i < 2; ++i) {
        if (*threads[i]) {
            ZwWaitForSingleObject(*threads[i], FALSE, NULL);
            ZwClose(*threads[i]);
            *threads[i] = NULL;
        }
    }
}

static VOID NTAPI Unload(PDRIVER_OBJECT driver) {
    StopThreads();
    EndHungRequests(NULL);
    DeleteDevices(driver);
    ZvpCameraDestroy(camera);
    ZvpRuntimeShutdown();
}

/* The option words from the service key, narrowed to ASCII; an absent value
 * is the default camera. */
static NTSTATUS ReadOptions(PUNICODE_STRING serviceKey, char* words, ULONG* length) {
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, serviceKey, OBJ_CASE_INSENSITIVE | OBJ_KERNEL_HANDLE,
                               NULL, NULL);
    HANDLE key;
    NTSTATUS status = ZwOpenKey(&key, KEY_READ, &attributes);
    if (!NT_SUCCESS(status)) {
        return status;
    }
    static UCHAR buffer[sizeof(KEY_VALUE_PARTIAL_INFORMATION) + ZVP_OPTIONS_LIMIT * sizeof(WCHAR)];
    UNICODE_STRING name;
    RtlInitUnicodeString(&name, L"Options");
    ULONG returned = 0;
    status =
        ZwQueryValueKey(key, &name, KeyValuePartialInformation, buffer, sizeof buffer, &returned);
    ZwClose(key);
    *length = 0;
    if (status == STATUS_OBJECT_NAME_NOT_FOUND) {
        return STATUS_SUCCESS;
    }
    if (!NT_SUCCESS(status)) {
        return status;
    }
    const KEY_VALUE_PARTIAL_INFORMATION* value = (const KEY_VALUE_PARTIAL_INFORMATION*)buffer;
    if (value->Type != REG_SZ) {
        return STATUS_INVALID_PARAMETER;
    }
    const WCHAR* text = (const WCHAR*)value->Data;
    const ULONG characters = value->DataLength / sizeof(WCHAR);
    for (ULONG i = 0; i < characters && text[i] != 0; ++i) {
        if (text[i] > 0x7F) {
            return STATUS_INVALID_PARAMETER;
        }
        words[(*length)++] = (char)text[i];
    }
    return STATUS_SUCCESS;
}

/* Writes `prefix` followed by `index` in decimal into `out` (room for 40). */
static void NameWithIndex(WCHAR* out, const WCHAR* prefix, uint32_t index) {
    WCHAR digits[10];
    int count = 0;
    do {
        digits[count++] = (WCHAR)(L'0' + index % 10);
        index /= 10;
    } while (index != 0);
    while (*prefix) {
        *out++ = *prefix++;
    }
    while (count > 0) {
        *out++ = digits[--count];
    }
    *out = 0;
}

/* A device object for `index`; its name is published by SyncLinks. */
static NTSTATUS CreateDeviceObject(PDRIVER_OBJECT driver, uint32_t index) {
    WCHAR deviceName[40];
    UNICODE_STRING name;
    NameWithIndex(deviceName, L"\\Device\\ZvpCameraTest", index);
    RtlInitUnicodeString(&name, deviceName);
    PDEVICE_OBJECT device;
    NTSTATUS status = IoCreateDevice(driver, sizeof(DeviceExtension), &name, FILE_DEVICE_UNKNOWN, 0,
                                     FALSE, &device);
    if (!NT_SUCCESS(status)) {
        return status;
    }
    DeviceExtension* extension = device->DeviceExtension;
    extension->index = index;
    extension->linked = FALSE;
    RtlCopyMemory(extension->nameBuffer, deviceName, sizeof deviceName);
    RtlInitUnicodeString(&extension->name, extension->nameBuffer);
    NameWithIndex(extension->linkBuffer, L"\\DosDevices\\ZVP4170KRA-", index);
    RtlInitUnicodeString(&extension->link, extension->linkBuffer);
    return STATUS_SUCCESS;
}

NTSTATUS NTAPI DriverEntry(PDRIVER_OBJECT driver, PUNICODE_STRING serviceKey) {
    startTime = KeQueryPerformanceCounter(NULL).QuadPart;
    static char words[ZVP_OPTIONS_LIMIT];
    ULONG length = 0;
    NTSTATUS status = ReadOptions(serviceKey, words, &length);
    if (!NT_SUCCESS(status)) {
        return status;
    }
    camera = ZvpCameraCreate(words, length, NowUs());
    if (!camera) {
        return STATUS_INVALID_PARAMETER;
    }
    InitializeListHead(&readQueue);
    InitializeListHead(&hungRequests);
    KeInitializeEvent(&readQueued, SynchronizationEvent, FALSE);

    uint32_t indices[kZvpDeviceIndexLimit];
    const uint32_t count = ZvpCameraDeviceIndices(camera, indices);
    for (uint32_t i = 0; i < count && NT_SUCCESS(status); ++i) {
        status = CreateDeviceObject(driver, indices[i]);
    }
    if (NT_SUCCESS(status)) {
        driverObject = driver;
        Lock(&cameraLock);
        SyncLinks();
        Unlock(&cameraLock);
        status =
            PsCreateSystemThread(&readThread, THREAD_ALL_ACCESS, NULL, NULL, NULL, ReadLoop, NULL);
        if (!NT_SUCCESS(status)) {
            readThread = NULL;
        }
    }
    if (NT_SUCCESS(status)) {
        status =
            PsCreateSystemThread(&plugThread, THREAD_ALL_ACCESS, NULL, NULL, NULL, PlugWatch, NULL);
        if (!NT_SUCCESS(status)) {
            plugThread = NULL;
        }
    }
    if (!NT_SUCCESS(status)) {
        StopThreads();
        DeleteDevices(driver);
        ZvpCameraDestroy(camera);
        return status;
    }
    driver->MajorFunction[IRP_MJ_CREATE] = DispatchCreate;
    driver->MajorFunction[IRP_MJ_CLOSE] = DispatchClose;
    driver->MajorFunction[IRP_MJ_CLEANUP] = DispatchCleanup;
    driver->MajorFunction[IRP_MJ_DEVICE_CONTROL] = DispatchControl;
    driver->DriverUnload = Unload;
    return STATUS_SUCCESS;
}
