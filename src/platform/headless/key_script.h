// The key script's grammar is shared by the headless runner and the record
// files of both hosts; it lives with the common host code.
#pragma once

#include "platform/common/key_script.h"
