// Registration of what the monitor's form descriptions name: the class library's classes, the
// controls, the monitor's graphs, TMonitorForm (with its method FormResize) and TMonitorSource.
#pragma once

namespace mon {

// Call once before a form is loaded; calling it again registers the same afresh.
void RegisterMonitorClasses();

}  // namespace mon
