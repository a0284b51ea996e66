#pragma once

#include <string>

#include "engine/core/os.h"
#include "engine/files/resources.h"

// The repository's resources, from ZIBO_ROOT as CTest sets it, else found from the working folder.
inline Resources test_resources() { return Resources::locate(Os::from_process(0, nullptr)); }
