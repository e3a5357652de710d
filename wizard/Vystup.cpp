#include "wizard/Vystup.h"
