// Everything a whole-program scenario uses, in one include.
#pragma once

#include "tools/harness/bitmap_file.h"
#include "tools/harness/common_dialogs.h"
#include "tools/harness/files.h"
#include "tools/harness/input.h"
#include "tools/harness/message_box.h"
#include "tools/harness/program_under_test.h"
#include "tools/harness/registry.h"
#include "tools/harness/screenshot.h"
#include "tools/harness/wait.h"
#include "tools/harness/windows.h"
