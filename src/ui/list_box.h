// ui::ListBox: a list of text items with single selection, multiple selection, or a check box
// per item. In a check-box list an item's Selected state is its check mark.
#pragma once

#include <string>
#include <vector>

#include "ui/control.h"

namespace ui {

enum class ListStyle { kStandard, kCheckbox };
enum class MultiSelect { kNone, kSimple, kExtended };

class ListBox : public Control {
 public:
  ListBox(std::string name, ListStyle style = ListStyle::kStandard,
          MultiSelect multi_select = MultiSelect::kNone)
      : Control(std::move(name)), style_(style), multi_select_(multi_select) {}
  ControlKind Kind() const override { return ControlKind::kListBox; }

  ListStyle Style() const { return style_; }
  MultiSelect MultiSelection() const { return multi_select_; }

  // Adds an item at the end, or before the item at index (0-based). Throws office::Error 5 for an
  // index outside 0..ListCount.
  void AddItem(std::string item, int index = -1);
  // Throws office::Error 5 for an index outside the list.
  void RemoveItem(int index);
  // Empties the list; ListIndex becomes -1 without a Click.
  void Clear();
  int ListCount() const { return static_cast<int>(items_.size()); }
  // Throws office::Error 381 (invalid property array index) for an index outside the list.
  const std::string& List(int index) const;
  void SetList(int index, std::string text);

  // The current item, -1 when none.
  int ListIndex() const { return list_index_; }
  // Makes the item current (selecting it in a single-selection list); raises Click when it
  // changed. -1 clears. Throws office::Error 380 for another index outside the list.
  void SetListIndex(int index);

  // The item shown at the top of the list's window. Setting it scrolls the list there, or as far
  // as the list scrolls (the last item then shows at the bottom); the user's scrolling sets it
  // too. Throws office::Error 380 for an index outside the list.
  int TopIndex() const { return top_index_; }
  void SetTopIndex(int index);

  // The items' texts line up in columns of blanks: the list shows them in a fixed-width font.
  bool FixedPitch() const { return fixed_pitch_; }
  void SetFixedPitch(bool fixed_pitch) { Assign(fixed_pitch_, fixed_pitch); }

  bool Selected(int index) const;
  // Selects or clears an item (checks it in a check-box list) and raises Click when that changed
  // anything; in a check-box list ItemCheck is raised first. Throws office::Error 381 for an
  // index outside the list.
  void SetSelected(int index, bool selected);
  // The user's selection of a multiple-selection list, taken at once: every item's state (one per
  // item) and the current item. Raises Click once when that changed anything. Throws
  // office::Error 5 for a list of another kind or a state list of another length.
  void SetSelection(const std::vector<bool>& selected, int current);
  // The number of selected (checked) items.
  int SelCount() const;

  // Whether a click on the current item, which selects nothing new, raises Click (a list whose
  // items are commands the user may give again); off by default.
  bool RepeatClicks() const { return repeat_clicks_; }
  void SetRepeatClicks(bool on) { repeat_clicks_ = on; }
  // The user clicked the current item: raises Click in a list that takes repeat clicks.
  void ClickCurrent() {
    if (repeat_clicks_ && list_index_ >= 0) Raise(on_click_);
  }

  void OnClick(Handler handler) { on_click_ = std::move(handler); }
  void OnDblClick(Handler handler) { on_dbl_click_ = std::move(handler); }
  void OnItemCheck(std::function<void(int)> handler) { on_item_check_ = std::move(handler); }
  // The user double-clicked the current item.
  void DblClick() { Raise(on_dbl_click_); }

 private:
  void CheckIndex(int index) const;

  ListStyle style_;
  MultiSelect multi_select_;
  std::vector<std::string> items_;
  std::vector<bool> selected_;
  int list_index_ = -1;
  int top_index_ = 0;
  bool fixed_pitch_ = false;
  bool repeat_clicks_ = false;
  Handler on_click_;
  Handler on_dbl_click_;
  std::function<void(int)> on_item_check_;
};

}  // namespace ui
