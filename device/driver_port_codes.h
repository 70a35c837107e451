/* The camera driver's control codes (device type 0x22, any access), in a
 * header that C code can include too: the test kernel driver is C. */
#ifndef ZVP_DEVICE_DRIVER_PORT_CODES_H
#define ZVP_DEVICE_DRIVER_PORT_CODES_H

#define ZVP_IOCTL_PIPE_INFO 0x222000u      /* buffered */
#define ZVP_IOCTL_VENDOR_REQUEST 0x222059u /* direct in */
#define ZVP_IOCTL_RESET_PIPE 0x22203Du     /* direct in */
#define ZVP_IOCTL_READ_PIPE 0x22204Eu      /* direct out */

#endif
