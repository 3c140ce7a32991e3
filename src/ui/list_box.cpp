#include "ui/list_box.h"

#include <algorithm>

#include "platform/error.h"

namespace ui {
namespace {

[[noreturn]] void ThrowBadIndex() {
  throw office::Error(office::err::kInvalidPropertyIndex, "Invalid property array index");
}

}  // namespace

void ListBox::CheckIndex(int index) const {
  if (index < 0 || index >= ListCount()) ThrowBadIndex();
}

void ListBox::AddItem(std::string item, int index) {
  if (index < 0) index = ListCount();
  if (index > ListCount())
    throw office::Error(office::err::kInvalidCall, "Invalid procedure call or argument");
  items_.insert(items_.begin() + index, std::move(item));
  selected_.insert(selected_.begin() + index, false);
  if (list_index_ >= index) ++list_index_;
  Changed();
}

void ListBox::RemoveItem(int index) {
  if (index < 0 || index >= ListCount()) {
    throw office::Error(office::err::kInvalidCall, "Invalid procedure call or argument");
  }
  items_.erase(items_.begin() + index);
  selected_.erase(selected_.begin() + index);
  if (list_index_ == index) {
    list_index_ = -1;
  } else if (list_index_ > index) {
    --list_index_;
  }
  if (top_index_ > 0 && top_index_ >= ListCount()) --top_index_;
  Changed();
}

void ListBox::Clear() {
  items_.clear();
  selected_.clear();
  list_index_ = -1;
  top_index_ = 0;
  Changed();
}

const std::string& ListBox::List(int index) const {
  CheckIndex(index);
  return items_[index];
}

void ListBox::SetList(int index, std::string text) {
  CheckIndex(index);
  Assign(items_[index], std::move(text));
}

void ListBox::SetListIndex(int index) {
  if (index < -1 || index >= ListCount())
    throw office::Error(office::err::kInvalidPropertyValue, "Invalid property value");
  bool changed = index != list_index_;
  list_index_ = index;
  if (style_ == ListStyle::kStandard && multi_select_ == MultiSelect::kNone) {
    for (int i = 0; i < ListCount(); ++i) {
      const bool select = i == index;
      if (selected_[i] != select) changed = true;
      selected_[i] = select;
    }
  }
  if (!changed) return;
  Changed();
  Raise(on_click_);
}

void ListBox::SetTopIndex(int index) {
  if (index < 0 || index >= std::max(ListCount(), 1))
    throw office::Error(office::err::kInvalidPropertyValue, "Invalid property value");
  Assign(top_index_, index);
}

bool ListBox::Selected(int index) const {
  CheckIndex(index);
  return selected_[index];
}

void ListBox::SetSelected(int index, bool selected) {
  CheckIndex(index);
  if (style_ == ListStyle::kStandard && multi_select_ == MultiSelect::kNone) {
    if (selected) {
      SetListIndex(index);
    } else if (selected_[index]) {
      selected_[index] = false;
      Changed();
      Raise(on_click_);
    }
    return;
  }
  if (selected_[index] == selected) return;
  selected_[index] = selected;
  list_index_ = index;
  Changed();
  if (style_ == ListStyle::kCheckbox && on_item_check_) Raise([&] { on_item_check_(index); });
  Raise(on_click_);
}

void ListBox::SetSelection(const std::vector<bool>& selected, int current) {
  if (style_ != ListStyle::kStandard || multi_select_ == MultiSelect::kNone ||
      selected.size() != selected_.size() || current < -1 || current >= ListCount()) {
    throw office::Error(office::err::kInvalidCall, "Invalid procedure call or argument");
  }
  if (selected == selected_ && current == list_index_) return;
  selected_ = selected;
  list_index_ = current;
  Changed();
  Raise(on_click_);
}

int ListBox::SelCount() const {
  return static_cast<int>(std::count(selected_.begin(), selected_.end(), true));
}

}  // namespace ui
