// Registration of the monitor's graphs for form descriptions: TScaledVantrel, TSeriesGraph and
// its TGraphSeries, with their published properties.
#pragma once

namespace mon {

// Call after ctl::RegisterControls (TScaledVantrel publishes TVantrel's properties); calling it
// again registers the same afresh.
void RegisterGraphClasses();

}  // namespace mon
