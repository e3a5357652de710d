#include "plan/Trenink.h"
