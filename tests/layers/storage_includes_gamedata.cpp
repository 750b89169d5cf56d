// Forbidden: the storage layer must not know the game data built on it.
#include "gamedata/Fields.h"

int LayerProbe()
{
    return 0;
}
