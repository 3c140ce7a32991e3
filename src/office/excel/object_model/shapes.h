// Shapes and Shape: the drawn objects of a worksheet (text boxes, pictures) as its drawing part
// holds them, found by name, renamed, deleted, and text boxes added.
#pragma once

#include <string>

#include "office/excel/object_model/workbook_data.h"

namespace office::excel {

// A shape's text, as Shape.TextFrame.Characters reaches it; lines are separated by line feeds.
class Characters {
 public:
  Characters(WorkbookPtr workbook, SheetId sheet, std::string shape)
      : wb_(std::move(workbook)), sheet_(sheet), shape_(std::move(shape)) {}
  // Both throw office::Error 1004 when the shape is gone or holds no text.
  std::string Text() const;
  void Text(const std::string& text);

 private:
  WorkbookPtr wb_;
  SheetId sheet_;
  std::string shape_;
};

class TextFrame {
 public:
  explicit TextFrame(excel::Characters characters) : characters_(std::move(characters)) {}
  excel::Characters Characters() const { return characters_; }

 private:
  excel::Characters characters_;
};

class Shape {
 public:
  Shape(WorkbookPtr workbook, SheetId sheet, std::string name)
      : wb_(std::move(workbook)), sheet_(sheet), name_(std::move(name)) {}
  // Members of a shape that is gone (deleted, or its sheet or workbook) throw office::Error 1004.
  std::string Name() const;
  void Name(const std::string& name);
  void Delete();
  excel::TextFrame TextFrame() const {
    return excel::TextFrame(excel::Characters(wb_, sheet_, name_));
  }

 private:
  WorkbookPtr wb_;
  SheetId sheet_;
  std::string name_;
};

class Shapes {
 public:
  Shapes(WorkbookPtr workbook, SheetId sheet) : wb_(std::move(workbook)), sheet_(sheet) {}
  int Count() const;
  // The shape of a name (any case) or at a 1-based position. Throws office::Error 1004 when
  // there is none (Excel's "The item with the specified name wasn't found").
  Shape Item(const std::string& name) const;
  Shape Item(int index) const;
  Shape operator()(const std::string& name) const { return Item(name); }
  Shape operator()(int index) const { return Item(index); }
  // Adds an empty text box `width` by `height` points at `left` and `top` points from the
  // sheet's corner, its text running as msoTextOrientationHorizontal (1), Upward (2), Downward
  // (3) or Vertical (5) says. Throws office::Error 1004 for another orientation or a negative
  // size.
  Shape AddTextbox(int orientation, double left, double top, double width, double height);

 private:
  WorkbookPtr wb_;
  SheetId sheet_;
};

}  // namespace office::excel
