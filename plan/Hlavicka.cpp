#include "plan/Hlavicka.h"
