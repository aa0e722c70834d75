// The full-screen prompt as a form dialog: the heading centred at the top, one row per field
// (comment lines as labels, choices as a list box), the instruction lines, and the entry's
// source text below in a scrollable window. The keys and conversions are win/prompt_form's.
#include "win/qt/prompt_form.h"

#include <QComboBox>
#include <QDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QValidator>
#include <QVBoxLayout>
#include <vector>

#include "win/prompt_form.h"
#include "win/qt/dialogs_b.h"
#include "win/qt/main_window.h"
#include "win/qt/qt_front_end.h"

namespace win::qt {

namespace {

// Takes only the characters the field's kind allows, at their positions.
class KindValidator : public QValidator {
public:
    explicit KindValidator(char kind, QObject* parent) : QValidator(parent), kind(kind) {}
    State validate(QString& text, int&) const override {
        for (int i = 0; i < text.size(); i++) {
            const QChar c = text[i];
            if (c.unicode() > 126 || !prompt_char_allowed(kind, i, (char)c.unicode())) return Invalid;
        }
        return Acceptable;
    }

private:
    char kind;
};

// The key code of a key event, as the key reader would give it; 0 for others.
int key_code(const QKeyEvent* e) {
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    switch (e->key()) {
    case Qt::Key_Return: return PROMPT_ENTER;
    case Qt::Key_Enter: return PROMPT_KEYPAD_ENTER;
    case Qt::Key_Escape: return PROMPT_ESC;
    case Qt::Key_Up: return ctrl ? 1141 : PROMPT_UP;
    case Qt::Key_Down: return ctrl ? 1145 : PROMPT_DOWN;
    case Qt::Key_PageUp: return ctrl ? 1132 : PROMPT_PGUP;
    case Qt::Key_PageDown: return ctrl ? 1118 : PROMPT_PGDN;
    case Qt::Key_Left: return ctrl ? 1115 : 0;
    case Qt::Key_Right: return ctrl ? 1116 : 0;
    case Qt::Key_Home: return ctrl ? 1119 : 0;
    case Qt::Key_End: return ctrl ? 1117 : 0;
    default:
        if (e->key() >= Qt::Key_F1 && e->key() <= Qt::Key_F10) return PROMPT_F1 + (e->key() - Qt::Key_F1);
        return 0;
    }
}

// Handles the form's keys wherever the focus is.
class PromptKeys : public QObject {
public:
    PromptKeys(QDialog* dialog, engine::PromptForm& form, std::vector<QWidget*>& editors, QPlainTextEdit* text)
        : dialog(dialog), form(form), editors(editors), text(text) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
        auto* key_event = static_cast<QKeyEvent*>(event);
        if (event->type() == QEvent::KeyPress && typed_over(key_event)) return true;
        const int key = key_code(key_event);
        if (key == 0) return false;
        // Claim the key before any widget's own use of it (word moves, list steps).
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        if (const int result = prompt_end_result(form, key)) {
            dialog->done(result == -1 ? RESULT_ESC : result);
            return true;
        }
        if (key >= PROMPT_F1 && key <= PROMPT_F10) return true;  // not allowed here
        if (key == PROMPT_UP || key == PROMPT_DOWN || key == PROMPT_PGUP || key == PROMPT_PGDN) {
            const int next = prompt_move(form, current(), key);
            if (next >= 0 && editors[(size_t)next]) editors[(size_t)next]->setFocus();
            return true;
        }
        if (text) scroll_text(key);
        return true;
    }

    // QDialog::done(-1) would read as a rejection code of its own: Esc is kept apart.
    static constexpr int RESULT_ESC = 1000000;

private:
    // Ins toggles insert mode off and on; with it off a typed character replaces the one at
    // the cursor. True when the key was Ins.
    bool typed_over(const QKeyEvent* e) {
        auto* line = qobject_cast<QLineEdit*>(dialog->focusWidget());
        if (!line) return false;
        if (e->key() == Qt::Key_Insert && e->modifiers() == Qt::NoModifier) {
            overwrite = !overwrite;
            return true;
        }
        const QString typed = e->text();
        if (overwrite && typed.size() == 1 && typed[0].isPrint() && !line->hasSelectedText() &&
            line->cursorPosition() < line->text().size())
            line->setSelection(line->cursorPosition(), 1);
        return false;
    }

    int current() const {
        // The dialog's focus child, which it keeps also while it is not the active window.
        QWidget* focus = dialog->focusWidget();
        for (size_t i = 0; i < editors.size(); i++)
            if (editors[i] && editors[i] == focus) return (int)i;
        return 0;
    }

    void scroll_text(int key) {
        QScrollBar* h = text->horizontalScrollBar();
        QScrollBar* v = text->verticalScrollBar();
        switch (key) {
        case 1115: h->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
        case 1116: h->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
        case 1141: v->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
        case 1145: v->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
        case 1132: v->triggerAction(QAbstractSlider::SliderPageStepSub); break;
        case 1118: v->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
        case 1119: v->triggerAction(QAbstractSlider::SliderToMinimum); break;
        case 1117: v->triggerAction(QAbstractSlider::SliderToMaximum); break;
        default: break;
        }
    }

    QDialog* dialog;
    engine::PromptForm& form;
    std::vector<QWidget*>& editors;
    QPlainTextEdit* text;
    bool overwrite = false;
};

}  // namespace

int prompt_form(engine::PromptForm& form) {
    QDialog dialog(main_window());
    dialog.setObjectName("prompt_form");
    dialog.setWindowTitle(DIALOG_CAPTION);
    auto* layout = new QVBoxLayout(&dialog);
    auto* heading = new QLabel(QString::fromStdString(prompt_heading(form)));
    heading->setObjectName("heading");
    heading->setAlignment(Qt::AlignHCenter);
    layout->addWidget(heading);

    auto* rows = new QGridLayout;
    layout->addLayout(rows);
    std::vector<QWidget*> editors(form.fields.size(), nullptr);
    for (size_t i = 0; i < form.fields.size(); i++) {
        engine::PromptField& f = form.fields[i];
        auto* label = new QLabel(QString::fromStdString(f.prompt));
        if (f.kind == '*') {
            rows->addWidget(label, (int)i, 0, 1, 2);
            continue;
        }
        QWidget* editor;
        if (f.kind == 'l') {
            auto* box = new QComboBox;
            for (const std::string& c : f.choices) box->addItem(QString::fromStdString(c));
            box->setCurrentIndex(f.choice);
            editor = box;
        } else {
            auto* line = new QLineEdit(QString::fromStdString(f.value));
            if (f.kind == 's') line->setMaxLength(16);
            line->setValidator(new KindValidator(f.kind, line));
            const char kind = f.kind;
            // A field's value is converted as it is left.
            QObject::connect(line, &QLineEdit::editingFinished, line, [line, kind] {
                line->setText(QString::fromStdString(prompt_convert(kind, line->text().toStdString())));
            });
            editor = line;
        }
        editor->setObjectName(QString("field_%1").arg(i));
        label->setBuddy(editor);
        rows->addWidget(label, (int)i, 0);
        rows->addWidget(editor, (int)i, 1);
        editors[i] = editor;
    }

    bool editable = false;
    for (QWidget* e : editors) editable = editable || e;
    QString instructions;
    for (const std::string& line : prompt_instructions(form, editable))
        instructions += (instructions.isEmpty() ? "" : "\n") + QString::fromStdString(line);
    auto* help = new QLabel(instructions);
    help->setObjectName("instructions");
    help->setAlignment(Qt::AlignHCenter);
    layout->addWidget(help);

    QPlainTextEdit* text = nullptr;
    if (!form.extra_text.empty()) {
        text = new QPlainTextEdit(QString::fromStdString(form.extra_text));
        text->setObjectName("extra_text");
        text->setReadOnly(true);
        text->setFocusPolicy(Qt::NoFocus);
        text->setLineWrapMode(QPlainTextEdit::NoWrap);
        text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        layout->addWidget(text);
    }

    PromptKeys keys(&dialog, form, editors, text);
    dialog.installEventFilter(&keys);
    for (QWidget* e : editors)
        if (e) e->installEventFilter(&keys);
    for (QWidget* e : editors)
        if (e) {
            e->setFocus();
            break;
        }

    const int result = dialog.exec();
    if (result == 0 || result == PromptKeys::RESULT_ESC) return -1;
    for (size_t i = 0; i < form.fields.size(); i++) {
        engine::PromptField& f = form.fields[i];
        if (auto* box = qobject_cast<QComboBox*>(editors[i])) f.choice = box->currentIndex();
        else if (auto* line = qobject_cast<QLineEdit*>(editors[i])) f.value = prompt_convert(f.kind, line->text().toStdString());
    }
    return result;
}

}  // namespace win::qt
