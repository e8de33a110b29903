#include "VtTest.h"
