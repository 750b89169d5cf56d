// Forbidden: a header named by its place beside the including file. Were this file in src/ui/, the
// compiler would find "Surface.h" there whatever the layer links; the include check refuses it.
#include "../qt/Layout.h"
#include "Surface.h"

int LayerProbe()
{
    return 0;
}
