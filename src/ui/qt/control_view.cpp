#include "ui/qt/control_view.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

#include "ui/check_box.h"
#include "ui/command_button.h"
#include "ui/dir_list_box.h"
#include "ui/file_list_box.h"
#include "ui/frame.h"
#include "ui/grid.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/option_button.h"
#include "ui/progress_bar.h"
#include "ui/qt/fixed_pitch_font.h"
#include "ui/qt/layout_builder.h"
#include "ui/scroll_bar.h"
#include "ui/text_box.h"

namespace ui::qt {
namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

QColor ToQColor(Color color) {
  return QColor((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
}

// The widget of one control kind, with the state every control has.
template <class Model, class W>
class View : public ControlView {
 public:
  explicit View(Model& model) : model_(model), widget_(new W) {
    widget_->setObjectName(Q(model.Name()));
  }
  ~View() override {
    Detach();
    delete widget_.data();  // QPointer: no-op when Qt already deleted it with its parent
  }
  QWidget* Widget() const override { return widget_; }
  void Detach() override {
    if (detached_) return;
    detached_ = true;
    model_.SetObserver(nullptr);
    if (widget_) QObject::disconnect(widget_, nullptr, nullptr, nullptr);
    DetachChildren();
  }
  void Update() final {
    if (detached_ || !widget_) return;
    QSignalBlocker block(widget_);
    widget_->setEnabled(model_.Enabled());
    widget_->setVisible(model_.Visible());
    widget_->setToolTip(Q(model_.ToolTipText()));
    if (model_.Width() > 0) widget_->setFixedWidth(model_.Width());
    if (model_.Height() > 0) widget_->setFixedHeight(model_.Height());
    UpdateOwn();
  }
  // Called once the view is in place: starts following the model.
  void Follow() {
    model_.SetObserver([this] { Update(); });
    Update();
  }

 protected:
  virtual void UpdateOwn() = 0;
  virtual void DetachChildren() {}
  Model& model_;
  QPointer<W> widget_;
  bool detached_ = false;
};

Qt::Alignment Horizontal(Alignment alignment) {
  switch (alignment) {
    case Alignment::kCenter:
      return Qt::AlignHCenter;
    case Alignment::kRight:
      return Qt::AlignRight;
    case Alignment::kLeft:
      break;
  }
  return Qt::AlignLeft;
}

void SetBold(QWidget& widget, bool bold) {
  QFont font = widget.font();
  font.setBold(bold);
  widget.setFont(font);
}

class LabelView : public View<Label, QLabel> {
 public:
  using View::View;
  void UpdateOwn() override {
    widget_->setText(Q(model_.Caption()));
    widget_->setWordWrap(model_.Caption().size() > 60);  // short captions keep to one line
    QFont font = widget_->font();
    if (model_.FontSize() > 0) font.setPointSizeF(model_.FontSize());
    font.setBold(model_.FontBold());
    widget_->setFont(font);
    if (model_.ForeColor()) {
      QPalette palette = widget_->palette();
      palette.setColor(QPalette::WindowText, ToQColor(*model_.ForeColor()));
      widget_->setPalette(palette);
    }
    widget_->setAlignment(Horizontal(model_.TextAlignment()) | Qt::AlignVCenter);
  }
};

class ButtonView : public View<CommandButton, QPushButton> {
 public:
  explicit ButtonView(CommandButton& model) : View(model) {
    QObject::connect(widget_, &QPushButton::clicked, [&model] { model.Click(); });
  }
  void UpdateOwn() override {
    widget_->setText(Q(model_.Caption()));
    widget_->setDefault(model_.Default());
    widget_->setAutoDefault(model_.Default());
    SetBold(*widget_, model_.FontBold());
  }
};

// A disabled text box takes no input, but its text reads as well as an enabled box's: the
// desktop's style would draw it grey on grey.
void ReadableWhenDisabled(QWidget& widget) {
  QPalette palette = widget.palette();
  for (const QPalette::ColorRole role : {QPalette::Text, QPalette::Base}) {
    palette.setColor(QPalette::Disabled, role, palette.color(QPalette::Active, role));
  }
  widget.setPalette(palette);
}

class LineEditView : public View<TextBox, QLineEdit> {
 public:
  explicit LineEditView(TextBox& model) : View(model) {
    ReadableWhenDisabled(*widget_);
    QObject::connect(widget_, &QLineEdit::textEdited,
                     [&model](const QString& text) { model.SetText(text.toStdString()); });
  }
  void UpdateOwn() override {
    if (widget_->text() != Q(model_.Text())) widget_->setText(Q(model_.Text()));
    widget_->setReadOnly(model_.Locked());
    widget_->setAlignment(Horizontal(model_.TextAlignment()) | Qt::AlignVCenter);
    if (model_.BackColor()) {
      QPalette palette = widget_->palette();
      palette.setColor(QPalette::Base, ToQColor(*model_.BackColor()));
      widget_->setPalette(palette);
    }
  }
};

// Multi-line text keeps CR LF line ends in the model, as typed text in such a box has them.
class TextEditView : public View<TextBox, QPlainTextEdit> {
 public:
  explicit TextEditView(TextBox& model) : View(model) {
    ReadableWhenDisabled(*widget_);
    QObject::connect(widget_, &QPlainTextEdit::textChanged, [this] {
      model_.SetText(widget_->toPlainText().replace("\n", "\r\n").toStdString());
    });
  }
  void UpdateOwn() override {
    const QString shown = Q(model_.Text()).replace("\r\n", "\n");
    if (widget_->toPlainText() != shown) widget_->setPlainText(shown);
    widget_->setReadOnly(model_.Locked());
  }
};

class CheckBoxView : public View<CheckBox, QCheckBox> {
 public:
  explicit CheckBoxView(CheckBox& model) : View(model) {
    widget_->setTristate(true);
    QObject::connect(widget_, &QCheckBox::clicked, [this, &model] {
      // The user toggles between checked and unchecked; grayed is set by code only.
      model.SetValue(model.Value() == vbChecked ? vbUnchecked : vbChecked);
      Update();
    });
  }
  void UpdateOwn() override {
    widget_->setText(Q(model_.Caption()));
    widget_->setCheckState(model_.Value() == vbChecked  ? Qt::Checked
                           : model_.Value() == vbGrayed ? Qt::PartiallyChecked
                                                        : Qt::Unchecked);
  }
};

class OptionView : public View<OptionButton, QRadioButton> {
 public:
  explicit OptionView(OptionButton& model) : View(model) {
    widget_->setAutoExclusive(false);
    QObject::connect(widget_, &QRadioButton::clicked, [this, &model] {
      model.SetValue(true);
      Update();
    });
  }
  void UpdateOwn() override {
    widget_->setText(Q(model_.Caption()));
    widget_->setChecked(model_.Value());
  }
};

class ScrollBarView : public View<ScrollBar, QScrollBar> {
 public:
  explicit ScrollBarView(ScrollBar& model) : View(model) {
    widget_->setOrientation(model.BarOrientation() == Orientation::kVertical ? Qt::Vertical
                                                                             : Qt::Horizontal);
    QObject::connect(widget_, &QScrollBar::valueChanged, [this](int value) {
      model_.SetValue(Sign() * value);
      EndPressOnceReleased();
    });
  }
  void UpdateOwn() override {
    // Min stands at the top (or left) end and each arrow moves towards its own end, also when Min
    // is larger than Max: such a bar shows its values negated, so that Qt's order runs the same
    // way.
    const int sign = Sign();
    widget_->setRange(std::min(sign * model_.Min(), sign * model_.Max()),
                      std::max(sign * model_.Min(), sign * model_.Max()));
    widget_->setSingleStep(model_.SmallChange());
    widget_->setPageStep(model_.LargeChange());
    widget_->setValue(sign * model_.Value());
  }

 private:
  int Sign() const { return model_.Min() > model_.Max() ? -1 : 1; }
  // A handler that shows a message box while an arrow is pressed takes the mouse release with the
  // box, and the bar would go on stepping by itself: once no button is held, its press ends.
  void EndPressOnceReleased() {
    QMetaObject::invokeMethod(
        widget_.data(),
        [bar = widget_.data()] {
          if (QGuiApplication::mouseButtons() & Qt::LeftButton) return;
          QMouseEvent release(QEvent::MouseButtonRelease, QPointF(), QPointF(), Qt::LeftButton,
                              Qt::NoButton, Qt::NoModifier);
          QCoreApplication::sendEvent(bar, &release);
        },
        Qt::QueuedConnection);
  }
};

// Calls back on a mouse press in the watched widget, before the widget handles it.
class PressWatch : public QObject {
 public:
  PressWatch(QObject* parent, std::function<void()> on_press)
      : QObject(parent), on_press_(std::move(on_press)) {}

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress) on_press_();
    return false;
  }

 private:
  std::function<void()> on_press_;
};

// List boxes and file list boxes: the items, their selection or check marks, the font and the
// scroll position. The widget's selection is written only where it differs from the model, so
// that Qt keeps the anchor and the range of an extended selection between clicks.
template <class Model>
class ListView : public View<Model, QListWidget> {
  using Base = View<Model, QListWidget>;

 public:
  explicit ListView(Model& model) : Base(model) {
    QListWidget* list = this->widget_;
    list->setSelectionMode(
        model.Style() == ListStyle::kCheckbox              ? QAbstractItemView::SingleSelection
        : model.MultiSelection() == MultiSelect::kSimple   ? QAbstractItemView::MultiSelection
        : model.MultiSelection() == MultiSelect::kExtended ? QAbstractItemView::ExtendedSelection
                                                           : QAbstractItemView::SingleSelection);
    QObject::connect(list, &QListWidget::itemSelectionChanged, [this] { TakeSelection(); });
    QObject::connect(list, &QListWidget::itemChanged, [this](QListWidgetItem* item) {
      const int row = this->widget_->row(item);
      this->model_.SetSelected(row, item->checkState() == Qt::Checked);
    });
    QObject::connect(list, &QListWidget::itemDoubleClicked, [this] { this->model_.DblClick(); });
    // A click that lands on the item already current selects nothing new, so the selection
    // raises no Click; the list is told of it here.
    list->viewport()->installEventFilter(
        new PressWatch(list, [this] { index_at_press_ = this->model_.ListIndex(); }));
    QObject::connect(list, &QListWidget::itemClicked, [this](QListWidgetItem* item) {
      const int row = this->widget_->row(item);
      if (row == index_at_press_ && row == this->model_.ListIndex()) this->model_.ClickCurrent();
    });
    QObject::connect(list->verticalScrollBar(), &QScrollBar::valueChanged, [this] { TakeTop(); });
  }
  void UpdateOwn() override {
    QListWidget* list = this->widget_;
    Model& model = this->model_;
    const bool checkable = model.Style() == ListStyle::kCheckbox;
    if (fixed_pitch_ != model.FixedPitch()) {
      fixed_pitch_ = model.FixedPitch();
      list->setFont(fixed_pitch_ ? FixedPitchFont() : QFont());
    }
    while (list->count() > model.ListCount()) delete list->takeItem(list->count() - 1);
    while (list->count() < model.ListCount()) list->addItem(QString());
    for (int i = 0; i < model.ListCount(); ++i) {
      QListWidgetItem* item = list->item(i);
      if (item->text() != Q(model.List(i))) item->setText(Q(model.List(i)));
      bool selected = model.Selected(i);
      if (checkable) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        const Qt::CheckState check = selected ? Qt::Checked : Qt::Unchecked;
        // A new item has no check state yet, which Qt shows as no box at all.
        if (!item->data(Qt::CheckStateRole).isValid() || item->checkState() != check) {
          item->setCheckState(check);
        }
        selected = i == model.ListIndex();
      }
      if (item->isSelected() != selected) item->setSelected(selected);
    }
    if (list->currentRow() != model.ListIndex()) {
      list->setCurrentRow(model.ListIndex(), QItemSelectionModel::NoUpdate);
    }
    if (model.TopIndex() != shown_top_ && model.TopIndex() < list->count()) {
      shown_top_ = model.TopIndex();
      const QSignalBlocker block(list->verticalScrollBar());
      list->scrollToItem(list->item(shown_top_), QAbstractItemView::PositionAtTop);
    }
  }

 private:
  void TakeSelection() {
    QListWidget* list = this->widget_;
    Model& model = this->model_;
    if (model.Style() == ListStyle::kCheckbox || model.MultiSelection() == MultiSelect::kNone) {
      model.SetListIndex(list->currentRow());
    } else {
      std::vector<bool> selected(static_cast<std::size_t>(model.ListCount()));
      for (int i = 0; i < model.ListCount() && i < list->count(); ++i) {
        selected[static_cast<std::size_t>(i)] = list->item(i)->isSelected();
      }
      model.SetSelection(selected,
                         list->currentRow() < model.ListCount() ? list->currentRow() : -1);
    }
    this->Update();
  }
  // The user scrolled: the item now at the top becomes the list's top index.
  void TakeTop() {
    const QModelIndex top = this->widget_->indexAt(QPoint(0, 0));
    if (!top.isValid() || top.row() >= this->model_.ListCount()) return;
    shown_top_ = top.row();
    this->model_.SetTopIndex(shown_top_);
  }

  int shown_top_ = 0;
  bool fixed_pitch_ = false;
  int index_at_press_ = -1;  // the model's current item when the mouse was last pressed
};

// The path of a folder list's folder: shortened in the middle to the width its window gives it,
// so that a long path never widens the window, with the whole path as its tool tip.
class PathLabel : public QLabel {
 public:
  PathLabel() { setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred); }
  void SetPath(const QString& path) {
    path_ = path;
    setToolTip(path);
    Elide();
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    Elide();
  }

 private:
  void Elide() {
    setText(fontMetrics().elidedText(path_, Qt::ElideMiddle, contentsRect().width()));
  }
  QString path_;
};

// A folder list: the current folder on top, then ".." and its subfolders; a double click opens one.
class DirListView : public View<DirListBox, QWidget> {
 public:
  explicit DirListView(DirListBox& model)
      : View(model), path_(new PathLabel), list_(new QListWidget) {
    auto* layout = new QVBoxLayout(widget_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(path_);
    layout->addWidget(list_);
    widget_->setFocusProxy(list_);
    QObject::connect(list_, &QListWidget::itemDoubleClicked, [this](QListWidgetItem* item) {
      const int row = list_->row(item);
      // The list is filled anew for the folder opened: do that after the list's own signal.
      QMetaObject::invokeMethod(
          widget_,
          [this, row] {
            if (detached_) return;
            if (row == 0) {
              model_.GoUp();
            } else if (row - 1 < static_cast<int>(model_.SubFolders().size())) {
              model_.SetPath(model_.SubFolders()[row - 1]);
            }
          },
          Qt::QueuedConnection);
    });
  }
  void UpdateOwn() override {
    QSignalBlocker block(list_);
    path_->SetPath(Q(model_.Path()));
    list_->clear();
    list_->addItem("..");
    for (const auto& folder : model_.SubFolders()) {
      list_->addItem(QString::fromStdString(std::filesystem::path(folder).filename().string()));
    }
  }

 private:
  void DetachChildren() override { QObject::disconnect(list_, nullptr, nullptr, nullptr); }
  PathLabel* path_;
  QListWidget* list_;
};

class ProgressView : public View<ProgressBar, QProgressBar> {
 public:
  explicit ProgressView(ProgressBar& model) : View(model) {
    widget_->setRange(static_cast<int>(ProgressBar::kMin), static_cast<int>(ProgressBar::kMax));
  }
  void UpdateOwn() override {
    // A progress bar draws itself at once on a visible change of its value; a job that moves it
    // thousands of times would spend its time drawing. With updates off the change waits, as any
    // other widget's does, for the window's next drawing.
    widget_->setUpdatesEnabled(false);
    widget_->setValue(static_cast<int>(model_.Value()));
    widget_->setUpdatesEnabled(true);
  }
};

class ImageView : public View<Image, QLabel> {
 public:
  using View::View;
  void UpdateOwn() override {
    widget_->setAlignment(Qt::AlignCenter);
    widget_->setScaledContents(model_.Stretch());
    QPixmap picture;
    if (!model_.Picture().empty()) picture.load(Q(model_.Picture()));
    widget_->setPixmap(picture);
  }
};

class FrameView : public View<Frame, QGroupBox> {
 public:
  explicit FrameView(Frame& model) : View(model) {
    BuildLayout(model.Layout(), *widget_, children_);
  }
  void UpdateOwn() override { widget_->setTitle(Q(model_.Caption())); }

 private:
  void DetachChildren() override {
    for (auto& child : children_) child->Detach();
  }
  std::vector<std::unique_ptr<ControlView>> children_;
};

// A table that shows texts and takes no editing; no headers, the columns sized to their texts.
class GridView : public View<Grid, QTableWidget> {
 public:
  explicit GridView(Grid& model) : View(model) {
    widget_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    widget_->setSelectionMode(QAbstractItemView::NoSelection);
    widget_->horizontalHeader()->hide();
    widget_->verticalHeader()->hide();
  }
  void UpdateOwn() override {
    const Grid::Rows& rows = model_.Cells();
    std::size_t columns = 0;
    for (const auto& row : rows) columns = std::max(columns, row.size());
    widget_->clearContents();
    widget_->setRowCount(static_cast<int>(rows.size()));
    widget_->setColumnCount(static_cast<int>(columns));
    for (std::size_t r = 0; r < rows.size(); ++r) {
      for (std::size_t c = 0; c < rows[r].size(); ++c) {
        widget_->setItem(static_cast<int>(r), static_cast<int>(c),
                         new QTableWidgetItem(Q(rows[r][c])));
      }
    }
    widget_->resizeColumnsToContents();
    widget_->resizeRowsToContents();
  }
};

template <class V, class M>
std::unique_ptr<ControlView> Make(M& model) {
  auto view = std::make_unique<V>(model);
  view->Follow();
  return view;
}

}  // namespace

std::unique_ptr<ControlView> MakeControlView(Control& control) {
  switch (control.Kind()) {
    case ControlKind::kLabel:
      return Make<LabelView>(static_cast<Label&>(control));
    case ControlKind::kCommandButton:
      return Make<ButtonView>(static_cast<CommandButton&>(control));
    case ControlKind::kTextBox: {
      auto& box = static_cast<TextBox&>(control);
      return box.MultiLine() ? Make<TextEditView>(box) : Make<LineEditView>(box);
    }
    case ControlKind::kListBox:
      return Make<ListView<ListBox>>(static_cast<ListBox&>(control));
    case ControlKind::kFileListBox:
      return Make<ListView<ListBox>>(static_cast<FileListBox&>(control));
    case ControlKind::kCheckBox:
      return Make<CheckBoxView>(static_cast<CheckBox&>(control));
    case ControlKind::kOptionButton:
      return Make<OptionView>(static_cast<OptionButton&>(control));
    case ControlKind::kScrollBar:
      return Make<ScrollBarView>(static_cast<ScrollBar&>(control));
    case ControlKind::kDirListBox:
      return Make<DirListView>(static_cast<DirListBox&>(control));
    case ControlKind::kProgressBar:
      return Make<ProgressView>(static_cast<ProgressBar&>(control));
    case ControlKind::kImage:
      return Make<ImageView>(static_cast<Image&>(control));
    case ControlKind::kFrame:
      return Make<FrameView>(static_cast<Frame&>(control));
    case ControlKind::kGrid:
      return Make<GridView>(static_cast<Grid&>(control));
  }
  return nullptr;
}

}  // namespace ui::qt
