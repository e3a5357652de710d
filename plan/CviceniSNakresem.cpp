#include "plan/CviceniSNakresem.h"
