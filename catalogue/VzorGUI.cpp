#include "catalogue/VzorGUI.h"
