// AddIns: the add-ins an application knows, and AddIn, one entry with its installed switch. The
// list is kept by the store the application was set up with; an installed add-in that the setup
// defines brings its worksheet functions.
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
  // Switches the add-in on or off, keeps the setting for later runs and registers or removes the
  // functions it brings. Throws office::Error 1004 when the setting cannot be kept (the flag is
  // then unchanged).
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
  // Adds the add-in that the setup defines under that file name (any case) to the list, not
  // installed; an add-in of its title already listed takes the defined title and file name
  // and keeps its flag.
  // Throws office::Error 1004 when the setup defines no such add-in or the list cannot be kept
  // (it is then unchanged).
  AddIn Add(const std::string& file_name);

 private:
  ApplicationState* app_;
};

}  // namespace office::excel
