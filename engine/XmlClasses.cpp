#include "engine/XmlClasses.h"
