#include "plan/Cviceni.h"
