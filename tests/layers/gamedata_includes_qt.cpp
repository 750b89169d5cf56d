// Forbidden: the game data must not know the Qt window.
#include "qt/EditorWindow.h"

int LayerProbe()
{
    return 0;
}
