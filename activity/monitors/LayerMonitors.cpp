#include "activity/monitors/LayerMonitors.h"

#define ZA_DEFINE_LAYER_MONITOR(Global, Class, Name) Class* Global = nullptr;
ZA_LAYER_MONITORS(ZA_DEFINE_LAYER_MONITOR)
#undef ZA_DEFINE_LAYER_MONITOR

void C_DefineMonitors()
{
#define ZA_CREATE_LAYER_MONITOR(Global, Class, Name) Global = new Class(Name);
    ZA_LAYER_MONITORS(ZA_CREATE_LAYER_MONITOR)
#undef ZA_CREATE_LAYER_MONITOR
}
