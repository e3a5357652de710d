#include "platform/ExitEvents.h"
