/* The runtime pieces the driver provides itself (see kernel_runtime.cpp). */
#ifndef ZVP_TEST_DRIVER_KERNEL_RUNTIME_H
#define ZVP_TEST_DRIVER_KERNEL_RUNTIME_H

#ifdef __cplusplus
extern "C" {
#endif

/* Runs the destructors registered by function-local statics; the driver's
 * unload calls it last. */
void ZvpRuntimeShutdown(void);

#ifdef __cplusplus
}
#endif

#endif
