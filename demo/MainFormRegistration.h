// Registration of the demonstration's classes: the class library's, the controls', and
// TForm1 with its fields and published methods, and the form description resource "TFORM1".
#pragma once

// Registers everything the demonstration's form description names. Call once before
// Application().CreateForm(Form1); calling it again registers the same afresh.
void RegisterDemoClasses();
