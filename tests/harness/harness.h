// Everything a whole-program scenario uses, in one include.
#pragma once

#include "tests/harness/bitmap_file.h"
#include "tests/harness/common_dialogs.h"
#include "tests/harness/files.h"
#include "tests/harness/input.h"
#include "tests/harness/message_box.h"
#include "tests/harness/program_under_test.h"
#include "tests/harness/registry.h"
#include "tests/harness/screenshot.h"
#include "tests/harness/wait.h"
#include "tests/harness/windows.h"
