// The settings of the virtual camera, read from ZVP_VIRTUAL_CAMERA: a
// comma-separated list such as "usb2,index=1,ready=1500,bus=40". Anything
// the list does not know is refused with a message that names it, so a typo
// never silently runs a different camera than the one asked for.
//
//   usb2 | usb1        bus speed the pipe information reports (default usb2)
//   index=N            device object index, 0-31 (default 0)
//   also=N             a further device object of the same camera (repeatable)
//   ready=MS           status word 1 reports busy for this long after start
//   bus=MBPS           read pacing; 0 = none (default 40 at usb2, 1 at usb1)
// Fault switches (counts start at 1):
//   failread=K         pipe read K fails with error 31
//   hangread=K         pipe read K never completes
//   failfullread=K     pipe reads of half a full-resolution frame (1,310,720
//                      bytes) fail with error 31 from the K-th such read on
//   shortread=K        pipe read K delivers only half the bytes asked ...
//   shortreadcount=N   ... and so do the N-1 after it (default 1)
//   refusereset        pipe resets are refused as unsupported (error 1)
//   ctlerror=E         vendor requests fail with platform error E (1: refused) ...
//   ctlafter=N         ... once N requests have gone through ...
//   ctlcount=N         ... for N requests (default: for good)
//   hangvendor=K       vendor request K never completes ...
//   hangvendorcount=N  ... nor do the N-1 after it
//   vanish=K           vendor request K unplugs the camera ...
//   reindex=N          ... which comes back as device N (default index+1) ...
//   absent=MS          ... this long afterwards (default at once)
//   pipeinfoerror=E    the pipe-information query fails with error E
//   hangpipeinfo=K     pipe-information query K never completes
//   watchdog=MS        CameraDevice's request watchdog (default 60000)
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zvp {

struct VirtualCameraOptions {
    bool highSpeed = true;
    uint32_t index = 0;                 // device object index the camera is published under
    std::vector<uint32_t> alsoIndices;  // further device objects of the same camera
    uint32_t readyMs = 0;               // status word 1 reports busy until then
    uint32_t busMBps = 40;              // read pacing in MB/s; 0 = no pacing
    bool busGiven = false;

    // Fault switches. Counts are 1-based; 0 switches the fault off.
    uint32_t failRead = 0;          // this pipe read fails with error 31
    uint32_t hangRead = 0;          // this pipe read never completes
    uint32_t failFullReadFrom = 0;  // full-resolution reads fail from this one on
    uint32_t shortRead = 0;         // this pipe read delivers half of what was asked
    uint32_t shortReadCount = 1;    // ... and so do the next ones, this many in all
    bool refuseReset = false;       // pipe resets are refused as unsupported requests
    uint32_t controlError = 0;      // vendor requests fail with this platform error
    uint32_t controlAfter = 0;      // ... after this many succeeded
    uint32_t controlCount = 0;      // ... for this many requests (0: for good)
    uint32_t hangVendor = 0;        // this vendor request never completes
    uint32_t hangVendorCount = 1;   // ... and so do the next ones, this many in all
    uint32_t vanishAt = 0;          // at this vendor request the camera is unplugged
    uint32_t vanishIndex = 0;       // ... and comes back under this index
    bool vanishIndexGiven = false;
    uint32_t absentMs = 0;       // ... after this long
    uint32_t pipeInfoError = 0;  // the pipe-information query fails with this error
    uint32_t hangPipeInfo = 0;   // this pipe-information query never completes
    uint32_t watchdogMs = 0;     // a shorter request watchdog for CameraDevice (0: the default)
};

// Why a list was refused. The views point into the parsed text.
struct OptionProblem {
    enum class Kind { UnknownWord, UnknownName, BadNumber, BadDeviceIndex, EmptyItem };
    Kind kind = Kind::UnknownWord;
    std::string_view name;             // the word or the option's name
    std::string_view value;            // BadNumber, BadDeviceIndex: what was given
    uint32_t lowest = 0, highest = 0;  // BadNumber: the range asked for
};

// Parses the option list without the hosted library's strings, so that the
// test kernel driver reads its options with the same words. On failure
// returns false with *problem set; *options is then unspecified.
bool ParseCameraOptionWords(std::string_view text, VirtualCameraOptions* options,
                            OptionProblem* problem);

// Parses the option list. On failure returns false and describes the
// offending item in *error; *options is then unspecified.
bool ParseVirtualCameraOptions(const std::string& text, VirtualCameraOptions* options,
                               std::string* error);

}  // namespace zvp
