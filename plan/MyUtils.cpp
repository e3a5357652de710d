#include "plan/MyUtils.h"
