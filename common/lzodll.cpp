/*
 * Runs LZO's lzo_init self-check and reduces its result code to a bool.
 */
#include "lzodll.h"

#include <lzoconf.h>

bool LzoLibraryUsable()
{
    return lzo_init() == LZO_E_OK;
}
