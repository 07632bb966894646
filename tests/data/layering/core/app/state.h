#pragma once

#include "base/wrong.h"
