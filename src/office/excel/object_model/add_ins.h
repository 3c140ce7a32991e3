// AddIns: the add-ins an application knows, and AddIn, one entry with its installed switch.
#pragma once

#include <cstddef>
#include <string>

namespace office::excel {

struct ApplicationState;

class AddIn {
 public:
  AddIn(ApplicationState* app, std::size_t index) : app_(app), index_(index) {}
  // The add-in's file name ("analys32.xll").
  std::string Name() const;
  std::string Title() const;
  bool Installed() const;
  // Switches the add-in on or off and keeps the setting for later runs. Throws office::Error
  // 1004 when the setting cannot be written.
  void Installed(bool installed);

 private:
  ApplicationState* app_;
  std::size_t index_;
};

class AddIns {
 public:
  explicit AddIns(ApplicationState* app) : app_(app) {}
  int Count() const;
  // The add-in of a title or file name (any case) or a 1-based position. Throws office::Error
  // 9 when there is none.
  AddIn Item(const std::string& title) const;
  AddIn Item(int index) const;
  AddIn operator()(const std::string& title) const { return Item(title); }

 private:
  ApplicationState* app_;
};

}  // namespace office::excel
