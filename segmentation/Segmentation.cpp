#include "segmentation/Segmentation.h"
