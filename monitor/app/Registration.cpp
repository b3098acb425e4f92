/*
 * Makes the monitor's classes known to form descriptions by tying each published name to a getter
 * and setter or to a method. The library's classes are registered ahead of the two here, which
 * name TForm and TComponent as parents.
 */
#include "Registration.h"

#include "MonitorForm.h"
#include "MonitorSource.h"
#include "ctl/Registration.h"
#include "monitor/graphs/Registration.h"
#include "ui/controls/GraphicControl.h"
#include "ui/streaming/ClassBuilder.h"
#include "ui/streaming/StandardClasses.h"

namespace mon {

void RegisterMonitorClasses() {
  ui::RegisterStandardClasses();
  ctl::RegisterControls();
  RegisterGraphClasses();
  ui::TClassBuilder<TMonitorForm>("TMonitorForm", "TForm")
      .Integer("Spacing", &TMonitorForm::Spacing, &TMonitorForm::SetSpacing)
      .Default(4)
      .Method("FormResize", &TMonitorForm::FormResize);
  // The defaults repeat the starting values of interval_ and auto_max_ in TMonitorSource, so both
  // places have to change together.
  ui::TClassBuilder<TMonitorSource>("TMonitorSource", "TComponent")
      .Component<ui::TGraphicControl>("Graph", &TMonitorSource::Graph, &TMonitorSource::SetGraph)
      .String("Source", &TMonitorSource::Source, &TMonitorSource::SetSource)
      .String("Channel", &TMonitorSource::Channel, &TMonitorSource::SetChannel)
      .String("MaxChannel", &TMonitorSource::MaxChannel, &TMonitorSource::SetMaxChannel)
      .Integer("Interval", &TMonitorSource::Interval, &TMonitorSource::SetInterval)
      .Default(1000)
      .Boolean("AutoMax", &TMonitorSource::AutoMax, &TMonitorSource::SetAutoMax)
      .Default(false);
}

}  // namespace mon
