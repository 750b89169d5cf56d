// Allowed: the game data reads and writes through the storage layer.
#include "storage/StateFile.h"

int LayerProbe()
{
    return static_cast<int>(valdane::storage::kMinimumSize);
}
