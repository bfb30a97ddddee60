#include "platform/ZipReader.h"
