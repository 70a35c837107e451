/* The camera of the test driver seen from its C dispatch code: the driver's
 * kernel part is C (the kernel headers are C headers), the camera is the C++
 * model the in-process virtual camera carries too. Every call but the read's
 * Deliver and Pace must be serialised by the caller; those two run on the
 * driver's one read thread. Times are microseconds since the driver started. */
#ifndef ZVP_TEST_DRIVER_CAMERA_BRIDGE_H
#define ZVP_TEST_DRIVER_CAMERA_BRIDGE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { kZvpDeviceIndexLimit = 32 };

enum ZvpAnswerKind { kZvpDone, kZvpFailed, kZvpHang };

typedef struct ZvpAnswer {
    int kind;       /* ZvpAnswerKind */
    uint32_t error; /* kZvpFailed: the platform error code the caller should see */
    uint32_t bytes; /* kZvpDone: bytes returned */
} ZvpAnswer;

typedef struct ZvpCamera ZvpCamera;
typedef struct ZvpRead ZvpRead;

/* Builds the camera from its option words (ASCII); null when they are
 * malformed or ask for an error code the driver cannot give. */
ZvpCamera* ZvpCameraCreate(const char* options, uint32_t length, uint64_t nowUs);
void ZvpCameraDestroy(ZvpCamera* camera);
/* The device object indices to create; returns how many. */
uint32_t ZvpCameraDeviceIndices(const ZvpCamera* camera, uint32_t indices[kZvpDeviceIndexLimit]);
/* Whether device `index` is there now: its name is published while it is. */
int ZvpCameraPublished(ZvpCamera* camera, uint32_t index, uint64_t nowUs);
/* Whether device `index` opens now, and the plug generation of the handle. */
int ZvpCameraOpen(ZvpCamera* camera, uint32_t index, uint64_t nowUs, uint32_t* generation);
/* The pipe-information query, the vendor request and the pipe reset. */
ZvpAnswer ZvpCameraControl(ZvpCamera* camera, uint32_t generation, uint32_t code, const void* input,
                           uint32_t inputSize, void* output, uint32_t outputSize, uint64_t nowUs);

/* A pipe read: planned with the others serialised, then delivered and paced
 * on the read thread. A plan whose answer is not kZvpDone is finished with
 * that answer and released. */
ZvpRead* ZvpCameraPlanRead(ZvpCamera* camera, uint32_t generation, const void* input,
                           uint32_t inputSize, uint32_t outputSize, uint64_t nowUs,
                           ZvpAnswer* answer);
uint32_t ZvpCameraDeliver(ZvpCamera* camera, const ZvpRead* read, void* output);
/* When the transfer of `bytes` asked for at `startedUs` has crossed the bus;
 * zero when reads are not paced. */
uint64_t ZvpCameraPaceUntil(ZvpCamera* camera, uint32_t bytes, uint64_t startedUs);
void ZvpReadRelease(ZvpRead* read);

#ifdef __cplusplus
}
#endif

#endif
