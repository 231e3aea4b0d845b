#include "platform/BmpDecoder.h"
