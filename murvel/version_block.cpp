// The library's version record, read by file name through the platform's version blocks.
#include "platform/version/version_block.h"

TESSARK_VERSION_BLOCK("3, 1, 0, 3", "3, 1, 0, 3",
                      "ZOL-CAD for Windows Service DLL for Option Command");
