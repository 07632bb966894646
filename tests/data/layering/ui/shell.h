#pragma once

#include "app/state.h"
#include "widgets/host.h"
