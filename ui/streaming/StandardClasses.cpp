/*
 * Describes the standard classes to the registry that the form reader consults, and tells the
 * application how to load a form. Each class is one chain of builder calls, in which Default,
 * Stored and NotStored qualify the property added just before them. Descendants name their parent
 * class by string and pick up its declared properties with Publish. RegisterStandardClasses runs
 * the groups and then installs the loader, which finds a form's resource by class name and reads
 * it as binary or text. It has to run before forms that use these classes are loaded.
 */
#include "ui/streaming/StandardClasses.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <string_view>

#include "rtl/Exceptions.h"
#include "ui/controls/Control.h"
#include "ui/controls/GraphicControl.h"
#include "ui/controls/Image.h"
#include "ui/controls/PaintBox.h"
#include "ui/forms/Application.h"
#include "ui/forms/Form.h"
#include "ui/forms/Timer.h"
#include "ui/graphics/GraphicsObjects.h"
#include "ui/graphics/Picture.h"
#include "ui/menus/MenuItem.h"
#include "ui/menus/PopupMenu.h"
#include "ui/streaming/BinaryForm.h"
#include "ui/streaming/ClassBuilder.h"
#include "ui/streaming/FormReader.h"
#include "ui/streaming/FormResources.h"
#include "ui/streaming/TextForm.h"

namespace ui {
namespace {

// Each entry pairs the number of a value with the identifier that stands for it in a form
// description. The number is written out and must match the enumeration; the place in the table
// does not count.
constexpr TIdentName kAlign[] = {{0, "alNone"}, {1, "alTop"},   {2, "alBottom"},
                                 {3, "alLeft"}, {4, "alRight"}, {5, "alClient"}};
// Given to Integer rather than Enumeration, since a cursor is a plain number with names for the
// standard ones. Apart from crDefault at 0 the standard cursors are negative.
constexpr TIdentName kCursor[] = {
    {0, "crDefault"},     {-1, "crNone"},       {-2, "crArrow"},    {-3, "crCross"},
    {-4, "crIBeam"},      {-5, "crSize"},       {-6, "crSizeNESW"}, {-7, "crSizeNS"},
    {-8, "crSizeNWSE"},   {-9, "crSizeWE"},     {-10, "crUpArrow"}, {-11, "crHourGlass"},
    {-12, "crDrag"},      {-13, "crNoDrop"},    {-14, "crHSplit"},  {-15, "crVSplit"},
    {-16, "crMultiDrag"}, {-17, "crSQLWait"},   {-18, "crNo"},      {-19, "crAppStart"},
    {-20, "crHelp"},      {-21, "crHandPoint"}, {-22, "crSizeAll"}};
// The numbers are the Windows character set codes, which have wide gaps: 2 is followed by 77, then
// 128.
constexpr TIdentName kCharset[] = {
    {0, "ANSI_CHARSET"},      {1, "DEFAULT_CHARSET"},    {2, "SYMBOL_CHARSET"},
    {77, "MAC_CHARSET"},      {128, "SHIFTJIS_CHARSET"}, {129, "HANGEUL_CHARSET"},
    {130, "JOHAB_CHARSET"},   {134, "GB2312_CHARSET"},   {136, "CHINESEBIG5_CHARSET"},
    {161, "GREEK_CHARSET"},   {162, "TURKISH_CHARSET"},  {163, "VIETNAMESE_CHARSET"},
    {177, "HEBREW_CHARSET"},  {178, "ARABIC_CHARSET"},   {186, "BALTIC_CHARSET"},
    {204, "RUSSIAN_CHARSET"}, {222, "THAI_CHARSET"},     {238, "EASTEUROPE_CHARSET"},
    {255, "OEM_CHARSET"}};
// Positions of members in a set, not bit masks: fsBold is 0, which as a mask would select nothing.
constexpr TIdentName kFontStyle[] = {
    {0, "fsBold"}, {1, "fsItalic"}, {2, "fsUnderline"}, {3, "fsStrikeOut"}};
constexpr TIdentName kPenStyle[] = {{0, "psSolid"},      {1, "psDash"},       {2, "psDot"},
                                    {3, "psDashDot"},    {4, "psDashDotDot"}, {5, "psClear"},
                                    {6, "psInsideFrame"}};
constexpr TIdentName kPenMode[] = {
    {0, "pmBlack"},       {1, "pmWhite"},      {2, "pmNop"},         {3, "pmNot"},
    {4, "pmCopy"},        {5, "pmNotCopy"},    {6, "pmMergePenNot"}, {7, "pmMaskPenNot"},
    {8, "pmMergeNotPen"}, {9, "pmMaskNotPen"}, {10, "pmMerge"},      {11, "pmNotMerge"},
    {12, "pmMask"},       {13, "pmNotMask"},   {14, "pmXor"},        {15, "pmNotXor"}};
constexpr TIdentName kBrushStyle[] = {{0, "bsSolid"},    {1, "bsClear"},     {2, "bsHorizontal"},
                                      {3, "bsVertical"}, {4, "bsFDiagonal"}, {5, "bsBDiagonal"},
                                      {6, "bsCross"},    {7, "bsDiagCross"}};
constexpr TIdentName kDragMode[] = {{0, "dmManual"}, {1, "dmAutomatic"}};
// Not used by a registration below; it is reached through kPanelBevelNames.
constexpr TIdentName kPanelBevel[] = {{0, "bvNone"}, {1, "bvLowered"}, {2, "bvRaised"}};
constexpr TIdentName kPopupAlignment[] = {{0, "paLeft"}, {1, "paRight"}, {2, "paCenter"}};
// Lists just two styles, and fsStayOnTop keeps its number 3 although it stands second. kPosition
// likewise goes from 0 to 2.
constexpr TIdentName kFormStyle[] = {{0, "fsNormal"}, {3, "fsStayOnTop"}};
constexpr TIdentName kPosition[] = {{0, "poDesigned"}, {2, "poDefaultPosOnly"}};
constexpr TIdentName kWindowState[] = {{0, "wsNormal"}, {1, "wsMinimized"}, {2, "wsMaximized"}};

// The design position of a non-visual component, kept as two signed 16-bit halves.
std::int16_t DesignLeft(const TComponent& c) {
  // The cast brings back the sign of the low half: for 0x0010FFF8 the mask leaves 0xFFF8, or
  // 65528, which becomes -8.
  return static_cast<std::int16_t>(c.DesignInfo() & 0xFFFF);
}
std::int16_t DesignTop(const TComponent& c) {
  // The high half with its sign: 0x0010FFF8 gives 0x0010, or 16.
  return static_cast<std::int16_t>(c.DesignInfo() >> 16);
}
// Left is masked so that the upper bits of a negative value do not spill into top: left -8 and top
// 16 give 0xFFF8 and 0x00100000, joined as 0x0010FFF8. The work is done unsigned to avoid shifting
// a negative number.
void SetDesignPos(TComponent& c, int left, int top) {
  c.SetDesignInfo(static_cast<std::int32_t>((static_cast<std::uint32_t>(top) << 16) |
                                            (static_cast<std::uint32_t>(left) & 0xFFFF)));
}

// These classes name TPersistent as their parent although RegisterComponents describes it later.
// They are the targets of dotted names: a control's Font leads to the properties listed here under
// "TFont", so that string must agree with the one given to SubObject.
void RegisterGraphicsObjects() {
  // The constant condition after Name makes the font's name count as stored whatever its value.
  // Color and Height have neither a default nor a condition.
  TClassBuilder<TFont>("TFont", "TPersistent")
      .Integer("Charset", &TFont::Charset, &TFont::SetCharset, kCharset)
      .Color("Color", &TFont::Color, &TFont::SetColor)
      .Integer("Height", &TFont::Height, &TFont::SetHeight)
      .String("Name", &TFont::Name, &TFont::SetName)
      .Stored([](TFont&) { return true; })
      .Set("Style", kFontStyle, &TFont::Style, &TFont::SetStyle);
  // A Default belongs to the property above it, so the two have to be moved together: clBlack goes
  // with Color, 1 with Width.
  TClassBuilder<TPen>("TPen", "TPersistent")
      .Color("Color", &TPen::Color, &TPen::SetColor)
      .Default(clBlack)
      .Enumeration("Mode", kPenMode, &TPen::Mode, &TPen::SetMode)
      .Default(pmCopy)
      .Enumeration("Style", kPenStyle, &TPen::Style, &TPen::SetStyle)
      .Default(psSolid)
      .Integer("Width", &TPen::Width, &TPen::SetWidth)
      .Default(1);
  TClassBuilder<TBrush>("TBrush", "TPersistent")
      .Color("Color", &TBrush::Color, &TBrush::SetColor)
      .Default(clWhite)
      .Enumeration("Style", kBrushStyle, &TBrush::Style, &TBrush::SetStyle)
      .Default(bsSolid);
}

// Picture.Data: the graphic's class name and its data; stored only when there is a graphic.
void RegisterPicture() {
  TClassBuilder<TPicture>("TPicture", "TPersistent")
      .Binary(
          "Data", [](TPicture& p) { return p.WriteData(); },
          [](TPicture& p, std::span<const std::uint8_t> block) {
            // The form reader adds the property path and stream position only to EReadError.
            // Without this change of type, a damaged picture would be reported with no hint of
            // which image it belongs to.
            try {
              p.ReadData(block);
            } catch (const rtl::EInvalidGraphic& e) {
              throw rtl::EReadError("Invalid picture data: " + e.Message());
            }
          })
      .Stored([](TPicture& p) { return p.Graphic() != nullptr; });
}

void RegisterComponents() {
  // This class and TCollectionItem add no properties; they are registered so that other classes
  // can name them as parent.
  TClassBuilder<TPersistent>("TPersistent", "");
  TClassBuilder<TCollectionItem>("TCollectionItem", "TPersistent");
  // Left and Top share the one DesignInfo number, so each setter reads the other half back and
  // writes both. Both conditions test the whole number too: at left 0 and top 16 it is 0x00100000,
  // so Left is stored along with Top although it is 0.
  TClassBuilder<TComponent>("TComponent", "TPersistent")
      .String("Name", &TComponent::Name, &TComponent::SetName)
      .NotStored()  // the object header carries the name
      .Integer("Tag", &TComponent::Tag, &TComponent::SetTag)
      .Default(0)
      .Trailing()
      .Integer(
          "Left", [](TComponent& c) -> std::int16_t { return DesignLeft(c); },
          [](TComponent& c, std::int16_t v) { SetDesignPos(c, v, DesignTop(c)); })
      .Stored([](TComponent& c) { return c.DesignInfo() != 0; })
      .Integer(
          "Top", [](TComponent& c) -> std::int16_t { return DesignTop(c); },
          [](TComponent& c, std::int16_t v) { SetDesignPos(c, DesignLeft(c), v); })
      .Stored([](TComponent& c) { return c.DesignInfo() != 0; });

  // OnTimer is registered with a getter and a setter, so assigning a handler runs the timer's own
  // code; EventField, used for most events below, is given the member itself.
  TClassBuilder<TTimer>("TTimer", "TComponent")
      .Boolean("Enabled", &TTimer::Enabled, &TTimer::SetEnabled)
      .Default(true)
      .Integer("Interval", &TTimer::Interval, &TTimer::SetInterval)
      .Default(1000)
      .Event("OnTimer", &TTimer::OnTimer, &TTimer::SetOnTimer);
}

// Menu items are stored inside their menu, sub-items inside their item.
void RegisterMenus() {
  // The nesting needs no property here: the form reader gives each item its container through
  // SetParentComponent before it sets the properties below.
  TClassBuilder<TMenuItem>("TMenuItem", "TComponent")
      .String("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption)
      .Boolean("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked)
      .Default(false)
      .Boolean("Default", &TMenuItem::Default, &TMenuItem::SetDefault)
      .Default(false)
      .Boolean("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled)
      .Default(true)
      .Integer("ShortCut", &TMenuItem::ShortCut, &TMenuItem::SetShortCut)
      .Default(0)
      .Boolean("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible)
      .Default(true)
      .EventField("OnClick", &TMenuItem::OnClick);
  // Adds nothing of its own, but TPopupMenu names it as parent.
  TClassBuilder<TMenu>("TMenu", "TComponent");
  TClassBuilder<TPopupMenu>("TPopupMenu", "TMenu")
      .Enumeration("Alignment", kPopupAlignment, &TPopupMenu::Alignment, &TPopupMenu::SetAlignment)
      .Default(paLeft)
      .Boolean("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup)
      .Default(true)
      .EventField("OnPopup", &TPopupMenu::OnPopup);
}

// Parents come before their descendants here, and the order of calls within a chain matters as
// well: a form is saved in published order and loaded in stream order, so moving a line changes
// both the saved form and the order in which setters run on loading it.
void RegisterControls() {
  using C = TControl;
  // Left here is the control's real position, unlike the design position TComponent publishes
  // under that name. Properties after Declared are only on offer until a descendant publishes
  // them. Color, Font and ShowHint count as stored only while the matching Parent flag is off,
  // because otherwise the value is the parent's and not the control's own.
  TClassBuilder<C>("TControl", "TComponent")
      .Integer("Left", &C::Left, &C::SetLeft)
      .Integer("Top", &C::Top, &C::SetTop)
      .Integer("Width", &C::Width, &C::SetWidth)
      .Integer("Height", &C::Height, &C::SetHeight)
      .Integer("Cursor", &C::Cursor, &C::SetCursor, kCursor)
      .Default(crDefault)
      .String("Hint", &C::Hint, &C::SetHint)
      // What descendants may publish, each with the class library's default.
      .Declared()
      .Enumeration("Align", kAlign, &C::Align, &C::SetAlign)
      .Default(alNone)
      .Color("Color", &C::Color, &C::SetColor)
      .Stored([](C& c) { return !c.ParentColor(); })
      .Integer("DragCursor", &C::DragCursor, &C::SetDragCursor, kCursor)
      .Default(crDrag)
      .Enumeration("DragMode", kDragMode, &C::DragMode, &C::SetDragMode)
      .Default(dmManual)
      .Boolean("Enabled", &C::Enabled, &C::SetEnabled)
      .Default(true)
      .SubObject("Font", "TFont", [](C& c) -> TFont& { return c.Font(); })
      .Stored([](C& c) { return !c.ParentFont(); })
      .Boolean("ParentColor", &C::ParentColor, &C::SetParentColor)
      .Default(true)
      .Boolean("ParentFont", &C::ParentFont, &C::SetParentFont)
      .Default(true)
      .Boolean("ParentShowHint", &C::ParentShowHint, &C::SetParentShowHint)
      .Default(true)
      .Component<TPopupMenu>("PopupMenu", &C::PopupMenu, &C::SetPopupMenu)
      .Boolean("ShowHint", &C::ShowHint, &C::SetShowHint)
      .Stored([](C& c) { return !c.ParentShowHint(); })
      .Boolean("Visible", &C::Visible, &C::SetVisible)
      .Default(true)
      .EventField("OnClick", &C::OnClick)
      .EventField("OnDblClick", &C::OnDblClick)
      .EventField("OnDragDrop", &C::OnDragDrop)
      .EventField("OnDragOver", &C::OnDragOver)
      .EventField("OnEndDrag", &C::OnEndDrag)
      .EventField("OnMouseDown", &C::OnMouseDown)
      .EventField("OnMouseMove", &C::OnMouseMove)
      .EventField("OnMouseUp", &C::OnMouseUp)
      .EventField("OnMouseWheel", &C::OnMouseWheel)
      .EventField("OnStartDrag", &C::OnStartDrag);
  TClassBuilder<TGraphicControl>("TGraphicControl", "TControl");
  // Publish takes over a declared property by name, together with its accessors and default, so
  // the strings must match those in TControl. OnPaint is the one property this class defines
  // itself.
  TClassBuilder<TPaintBox>("TPaintBox", "TGraphicControl")
      .Publish("Align")
      .Publish("Color")
      .Publish("DragCursor")
      .Publish("DragMode")
      .Publish("Enabled")
      .Publish("Font")
      .Publish("ParentColor")
      .Publish("ParentFont")
      .Publish("ParentShowHint")
      .Publish("PopupMenu")
      .Publish("ShowHint")
      .Publish("Visible")
      .Publish("OnClick")
      .Publish("OnDblClick")
      .Publish(kDragMouseEvents)
      .EventField("OnPaint", &TPaintBox::OnPaint)
      .Publish("OnStartDrag");
  // Color, Font and their Parent flags are left unpublished here, unlike in TPaintBox. The image
  // arrives as "Picture.Data": the form reader steps into the picture object and hands the block
  // to the reader registered for TPicture. The accessor dereferences Picture(), so an image must
  // have a picture object even when it shows nothing.
  TClassBuilder<TImage>("TImage", "TGraphicControl")
      .Publish("Align")
      .Boolean("Center", &TImage::Center, &TImage::SetCenter)
      .Default(false)
      .Publish("DragCursor")
      .Publish("DragMode")
      .Publish("Enabled")
      .Publish("ParentShowHint")
      .SubObject("Picture", "TPicture", [](TImage& i) -> TPicture& { return *i.Picture(); })
      .Publish("PopupMenu")
      .Publish("ShowHint")
      .Publish("Visible")
      .Publish("OnClick")
      .Publish("OnDblClick")
      .Publish(kDragMouseEvents)
      .Publish("OnStartDrag");
  // Adds no properties, but gives TForm its link to TControl.
  TClassBuilder<TWinControl>("TWinControl", "TControl");

  // Color and Font are defined anew instead of published, so they do not carry TControl's
  // conditions on ParentColor and ParentFont, and Color gets clBtnFace as its default. Enabled,
  // Visible and Align are not published for forms.
  TClassBuilder<TForm>("TForm", "TWinControl")
      .String("Caption", &TForm::Caption, &TForm::SetCaption)
      .Color("Color", &TForm::Color, &TForm::SetColor)
      .Default(clBtnFace)
      .SubObject("Font", "TFont", [](TForm& f) -> TFont& { return f.Font(); })
      .Enumeration("FormStyle", kFormStyle, &TForm::FormStyle, &TForm::SetFormStyle)
      .Default(fsNormal)
      .Publish("PopupMenu")
      .Enumeration("Position", kPosition, &TForm::Position, &TForm::SetPosition)
      .Default(poDesigned)
      .Publish("ShowHint")
      .Enumeration("WindowState", kWindowState, &TForm::WindowState, &TForm::SetWindowState)
      .Default(wsNormal)
      .Publish("OnClick")
      .EventField("OnCreate", &TForm::OnCreate)
      .Publish("OnDblClick")
      .Publish("OnDragDrop")
      .Publish("OnDragOver")
      .Publish("OnMouseDown")
      .Publish("OnMouseMove")
      .Publish("OnMouseUp")
      .Publish("OnMouseWheel")
      .EventField("OnResize", &TForm::OnResize)
      .Integer("PixelsPerInch", &TForm::PixelsPerInch, &TForm::SetPixelsPerInch)
      .Integer("TextHeight", &TForm::TextHeight, &TForm::SetTextHeight);
}

}  // namespace

// The arrays above are private to this file; these five constants stand outside the unnamed
// namespace and refer to the same entries, so a name added to an array shows up here too.
const TIdentTable kAlignNames = kAlign;
const TIdentTable kCursorNames = kCursor;
const TIdentTable kCharsetNames = kCharset;
const TIdentTable kFontStyleNames = kFontStyle;
const TIdentTable kPanelBevelNames = kPanelBevel;

// Until this has run, the form reader finds none of these classes and raises EClassNotFound for
// the first child that uses one. The loader installed at the end captures nothing and looks the
// resource up anew for each form.
void RegisterStandardClasses() {
  RegisterGraphicsObjects();
  RegisterPicture();
  RegisterComponents();
  RegisterMenus();
  RegisterControls();
  TApplication::SetFormLoader([](TForm& form) {
    // Looked up by the form's actual class, so a TForm1 asks for its own description and not for
    // that of TForm.
    std::span<const std::uint8_t> stream = FindFormResource(form.ClassName());
    // A resource registered with no bytes is treated like a missing one. Further down, the length
    // is tested before the signature is compared, so a resource shorter than the signature is not
    // read past its end and is taken as text.
    if (stream.empty())
      throw rtl::EResNotFound("Resource " + std::string(form.ClassName()) + " not found");
    // As the class library tells the two apart: by the binary stream's signature.
    if (stream.size() >= std::size(kFormSignature) &&
        std::equal(std::begin(kFormSignature), std::end(kFormSignature), stream.begin()))
      LoadForm(form, stream);
    else
      LoadForm(form, ReadTextForm(std::string_view(reinterpret_cast<const char*>(stream.data()),
                                                   stream.size())));
  });
}

}  // namespace ui
