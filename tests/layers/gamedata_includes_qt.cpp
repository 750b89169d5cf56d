// Forbidden: the game data must not know the Qt window.
#include "ui/qt/EditorWindow.h"

int LayerProbe()
{
    return 0;
}
