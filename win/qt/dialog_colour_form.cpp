// The colour controls form: the steps, the starting values with their scroll bars, the
// random palette with its divisor, the two check boxes and the buttons; values through
// win/dialog_colour.
#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "win/dialog_colour.h"
#include "win/dialog_text.h"
#include "win/qt/dialog_forms.h"
#include "win/qt/dialogs_b.h"
#include "win/qt/main_window.h"
#include "win/qt/qt_front_end.h"

namespace win::qt {


// Edits a local copy of the colour settings in a modal dialog and writes it back when the user
// confirms. Each numeric field is bound to one int of that copy through a pointer, so typing,
// scroll bar moves and the Invert and Reset Default buttons change the copy at once. The check
// boxes are read after OK. Slider actions are translated here into the scroll requests that
// colour_scroll_position understands, and that routine decides where a bar lands. Cancel drops the
// copy, so the settings stay as they were.
static int request_of(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return SCROLL_LINE_LEFT;
    case QAbstractSlider::SliderSingleStepAdd: return SCROLL_LINE_RIGHT;
    case QAbstractSlider::SliderPageStepSub: return SCROLL_PAGE_LEFT;
    case QAbstractSlider::SliderPageStepAdd: return SCROLL_PAGE_RIGHT;
    case QAbstractSlider::SliderToMinimum: return SCROLL_LEFT_END;
    case QAbstractSlider::SliderToMaximum: return SCROLL_RIGHT_END;
    case QAbstractSlider::SliderMove: return SCROLL_THUMB;
    default: return SCROLL_OTHER;
    }
}

namespace {

// One value of the working copy: its edit field and, for starts and the divisor, its bar.
struct ColourValue {
    // Points into the ColourFields of run_colour_dialog, which is declared before the dialog and
    // so outlives the slots that write through this pointer.
    int* value;
    QLineEdit* edit = nullptr;
    QScrollBar* bar = nullptr;
};

}  // namespace

int run_colour_dialog() {
    ColourFields f;
    colour_fields_from_settings(f);
    QDialog dialog(main_window());
    dialog.setObjectName("ColourDlg");
    dialog.setWindowTitle(COLOUR_CAPTION);
    auto* layout = new QVBoxLayout(&dialog);
    auto* groups = new QHBoxLayout;
    layout->addLayout(groups);

    std::vector<ColourValue> values;
    // Adds one row of label, edit and optional bar, and records it in `values` for the connections
    // made further down. A `bar_number` of 0 means no bar, and `bar` then stays null, which later
    // loops test. The widgets get their parent from the layout, so the dialog deletes them.
    auto add_value = [&](QGridLayout* grid, int row, const char* label, int number, int* value, int bar_number) {
        ColourValue v{value};
        v.edit = new QLineEdit(QString::number(*value));
        v.edit->setObjectName(control_name(number));
        v.edit->setMaximumWidth(60);
        auto* l = new QLabel(label);
        l->setBuddy(v.edit);
        grid->addWidget(l, row, 0);
        grid->addWidget(v.edit, row, 1);
        if (bar_number) {
            v.bar = new QScrollBar(Qt::Horizontal);
            v.bar->setObjectName(control_name(bar_number));
            v.bar->setRange(0, COLOUR_SCROLL_MAX);
            v.bar->setSingleStep(1);
            v.bar->setPageStep(16);
            // The bar shows the nearest position in its range while the edit shows the true
            // number: a value of -5 puts the bar at 0 but stays -5 in the copy, because
            // valueChanged is not connected yet.
            v.bar->setValue(*value < 0 ? 0 : *value > COLOUR_SCROLL_MAX ? COLOUR_SCROLL_MAX : *value);
            v.bar->setMinimumWidth(120);
            grid->addWidget(v.bar, row, 2);
        }
        values.push_back(v);
    };

    auto* steps = new QGroupBox("Steps, 0 to 1024");
    steps->setObjectName(control_name(COLOUR_STEPS_GROUP));
    auto* steps_grid = new QGridLayout(steps);
    add_value(steps_grid, 0, "Red", COLOUR_RED_STEPS, &f.red_steps, 0);
    add_value(steps_grid, 1, "Grn", COLOUR_GREEN_STEPS, &f.green_steps, 0);
    add_value(steps_grid, 2, "Blu", COLOUR_BLUE_STEPS, &f.blue_steps, 0);
    groups->addWidget(steps);

    auto* starts = new QGroupBox("Iteration Starting values, 0 to 1024");
    starts->setObjectName(control_name(COLOUR_STARTS_GROUP));
    auto* starts_grid = new QGridLayout(starts);
    add_value(starts_grid, 0, "Red", COLOUR_RED_START, &f.red_start, COLOUR_RED_BAR);
    add_value(starts_grid, 1, "Grn", COLOUR_GREEN_START, &f.green_start, COLOUR_GREEN_BAR);
    add_value(starts_grid, 2, "Blu", COLOUR_BLUE_START, &f.blue_start, COLOUR_BLUE_BAR);
    groups->addWidget(starts);

    auto* random = new QGroupBox("Random Palette Generation");
    random->setObjectName(control_name(COLOUR_RANDOM_GROUP));
    auto* random_grid = new QGridLayout(random);
    auto* random_box = new QCheckBox("Generate Random Palette");
    random_box->setObjectName(control_name(COLOUR_RANDOM));
    random_box->setChecked(f.random_palette);
    // Spans three columns, the width of the label, edit and bar in the row below.
    random_grid->addWidget(random_box, 0, 0, 1, 3);
    add_value(random_grid, 1, "Random Number Divisor", COLOUR_DIVISOR, &f.divisor, COLOUR_DIVISOR_BAR);
    groups->addWidget(random);

    auto* bottom = new QHBoxLayout;
    layout->addLayout(bottom);
    auto* true_box = new QCheckBox("Generate True Colour Palette");
    true_box->setObjectName(control_name(COLOUR_TRUE_COLOUR));
    true_box->setChecked(f.true_colour);
    auto* bar_box = new QCheckBox("Display Colour Palette");
    bar_box->setObjectName(control_name(COLOUR_PALETTE_BAR));
    bar_box->setChecked(f.palette_bar);
    bottom->addWidget(true_box);
    bottom->addWidget(bar_box);
    bottom->addStretch();
    auto button = [&](const char* text, int number) {
        auto* b = new QPushButton(text);
        b->setObjectName(control_name(number));
        // Keeps Enter on OK: an auto-default button would take over as the default while it has
        // the focus, so Enter on Invert would invert.
        b->setAutoDefault(false);
        bottom->addWidget(b);
        return b;
    };
    QPushButton* invert = button("&Invert", COLOUR_INVERT);
    QPushButton* reset = button("&Reset Default", COLOUR_RESET_DEFAULT);
    QPushButton* ok = button("&OK", 1);
    QPushButton* cancel = button("&CANCEL", 2);
    ok->setDefault(true);

    for (ColourValue& v : values) {
        // The slots capture this pointer by value, not the loop's reference, so they don't depend
        // on the vector entry.
        int* value = v.value;
        // Editing a field sets its value (a signed integer parse).
        QObject::connect(v.edit, &QLineEdit::textEdited, [value](const QString& text) {
            *value = field_int(text.toStdString(), 10);
        });
        if (!v.bar) continue;
        QScrollBar* bar = v.bar;
        QLineEdit* edit = v.edit;
        QObject::connect(bar, &QAbstractSlider::actionTriggered, [bar](int action) {
            // Qt emits actionTriggered after moving the slider position but before changing the
            // value. So value() is still the old position and sliderPosition() the proposed one,
            // and the position set here is what Qt then takes as the new value.
            bar->setSliderPosition(colour_scroll_position(bar->value(), request_of(action), bar->sliderPosition()));
        });
        QObject::connect(bar, &QAbstractSlider::valueChanged, [value, edit](int position) {
            *value = position;
            // setText does not emit textEdited, so the number is not parsed back into the copy.
            edit->setText(QString::number(position));
        });
    }
    // Invert and Reset Default show their values in the six edits and the three start bars.
    auto show_all = [&values] {
        // Covers every entry with a bar, the divisor's included.
        for (ColourValue& v : values) {
            v.edit->setText(QString::number(*v.value));
            if (v.bar) {
                // Without the blocker, valueChanged would write the bar's position, limited to its
                // range, over the value just computed and over its edit.
                const QSignalBlocker quiet(v.bar);
                v.bar->setValue(*v.value);
            }
        }
    };
    QObject::connect(invert, &QPushButton::clicked, [&] {
        colour_fields_invert(f);
        show_all();
    });
    QObject::connect(reset, &QPushButton::clicked, [&] {
        colour_fields_reset_default(f);
        show_all();
    });
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);

    if (dialog.exec() != QDialog::Accepted) return 0;
    // The numbers are already in the copy, but the check boxes have no slots, so their states are
    // collected before the copy is stored.
    f.random_palette = random_box->isChecked();
    f.true_colour = true_box->isChecked();
    f.palette_bar = bar_box->isChecked();
    colour_fields_to_settings(f);
    return 1;
}

}  // namespace win::qt
