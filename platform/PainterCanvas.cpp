#include "platform/PainterCanvas.h"
