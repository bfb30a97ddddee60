#include "engine/MsXmlApi.h"
