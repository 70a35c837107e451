// The image processor of the live tests that also include the device
// headers (see live_program_services_test.cpp): the program's own.
#include "app/process_objects.h"
#include "imaging/image_processor.h"

const zvp::ImageProcessor& TestImageProcessor() {
    return TheImageProcessor();
}
