/*
 * Ties the component and handler names of the form description to TForm1's members, so that
 * CreateForm1, which runs this first, can load the form by name.
 */
#include "MainFormRegistration.h"

#include "MainForm.h"
#include "Resources.h"
#include "ctl/Registration.h"
#include "ctl/TileImage.h"
#include "ctl/Vantrel.h"
#include "ui/forms/Timer.h"
#include "ui/streaming/ClassBuilder.h"
#include "ui/streaming/FormResources.h"
#include "ui/streaming/StandardClasses.h"

void RegisterDemoClasses() {
  ui::RegisterStandardClasses();
  ctl::RegisterControls();
  // Published fields and methods, in declaration order.
  ui::TClassBuilder<TForm1>("TForm1", "TForm")
      .Field<ctl::TVantrel>("Vantrel1", &TForm1::Vantrel1)
      .Field<ctl::TTileImage>("TileImage1", &TForm1::TileImage1)
      .Field<ctl::TVantrel>("Vantrel2", &TForm1::Vantrel2)
      .Field<ctl::TVantrel>("Vantrel3", &TForm1::Vantrel3)
      .Field<ui::TTimer>("Timer1", &TForm1::Timer1)
      .Method("Timer1Timer", &TForm1::Timer1Timer)
      .Method("FormCreate", &TForm1::FormCreate);
  // CreateForm1 finds the description through the form's ClassName, so this entry has to exist
  // before that lookup.
  ui::RegisterFormResource("TFORM1", Form1Resource());
}
