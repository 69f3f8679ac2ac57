#pragma once
// The busy cursor around server calls. Not counted: one HourGlassOff ends any number of HourGlassOn.
namespace ormel::ui {

void HourGlassOn();
void HourGlassOff();

} // namespace ormel::ui
