// All process-wide objects are defined in this one file so that C++'s rule for
// a single translation unit — construction in order of definition, destruction
// in reverse — gives the order the program relies on.
#include "app/process_objects.h"

namespace {

ViewerApp theApp;

}  // namespace

ViewerApp& TheApp() {
    return theApp;
}
