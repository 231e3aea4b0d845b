#include "recognition/Recognition.h"
