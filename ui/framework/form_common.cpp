#include "ui/framework/form_common.h"

#include "ui/framework/resource_images.h"
#include "ui/framework/screen_centre.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <map>
#include <vector>

namespace {

// The window's face under its Japanese or its English name, or else the substitute
// drawn to its metrics; the font database's own list is searched, as asking it for
// a face that is missing costs a fontconfig substitution.
QString FormFaceFamily()
{
    static const QString family = [] {
        const QString faces[] = {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                                 QStringLiteral("IPAPGothic")};
        const QStringList installed = QFontDatabase::families();
        for (const QString& face : faces) {
            if (installed.contains(face)) {
                return face;
            }
        }
        return faces[0];
    }();
    return family;
}

bool IsEnterKey(const QKeyEvent& event)
{
    const auto modifiers = event.modifiers() & ~Qt::KeypadModifier;
    return (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) && modifiers == Qt::NoModifier;
}

bool Overflows(const QWidget* label)
{
    return label->sizeHint().width() > label->width();
}

void SetStretch(const std::vector<QWidget*>& labels, int stretch)
{
    for (QWidget* label : labels) {
        QFont font = label->font();
        font.setStretch(stretch);
        label->setFont(font);
    }
}

// The definition gives each label the width its text takes in the window's face.
// A substitute face that runs wider is condensed, by one stretch for all labels of
// a size, until every text fits its width.
void CondenseToDefinedWidths(const std::vector<QWidget*>& labels)
{
    constexpr int kNarrowestStretch = 75;
    std::map<int, std::vector<QWidget*>> labelsBySize;
    for (QWidget* label : labels) {
        labelsBySize[label->font().pixelSize()].push_back(label);
    }
    for (const auto& [pixelSize, group] : labelsBySize) {
        int stretch = 100;
        for (const QWidget* label : group) {
            if (Overflows(label)) {
                stretch = std::min(stretch, 100 * label->width() / label->sizeHint().width());
            }
        }
        while (stretch < 100) {
            SetStretch(group, stretch);
            if (stretch <= kNarrowestStretch || std::none_of(group.begin(), group.end(), Overflows)) {
                break;
            }
            --stretch;
        }
    }
}

// The definition names a button's glyph and a picture's image by their baked image.
void ApplyImageProperties(QWidget& widget)
{
    const QVariant glyph = widget.property("glyph");
    if (auto* button = qobject_cast<QAbstractButton*>(&widget); button != nullptr && glyph.isValid()) {
        button->setIcon(QIcon(ResourcePixmap(glyph.toString())));
    }
    const QVariant picture = widget.property("picture");
    if (auto* label = qobject_cast<QLabel*>(&widget); label != nullptr && picture.isValid()) {
        label->setPixmap(ResourcePixmap(picture.toString()));
    }
}

void ApplyFontProperties(QWidget& widget)
{
    const QVariant pixelSize = widget.property("fontPixelSize");
    if (pixelSize.isValid()) {
        QFont font;
        font.setPixelSize(pixelSize.toInt());
        widget.setFont(font);
    }
    const QVariant color = widget.property("fontColor");
    if (color.isValid()) {
        QPalette palette = widget.palette();
        for (const auto group : {QPalette::Active, QPalette::Inactive}) {
            palette.setColor(group, QPalette::WindowText, color.value<QColor>());
            palette.setColor(group, QPalette::Text, color.value<QColor>());
        }
        widget.setPalette(palette);
    }
}

} // namespace

QFont FormFont()
{
    QFont font(FormFaceFamily());
    font.setPixelSize(12);
    return font;
}

FormCommon::FormCommon(QWidget& form) : m_form(form)
{
    form.setFont(FormFont());
    form.setAutoFillBackground(true);
}

void FormCommon::SetDefaultButton(QPushButton* button)
{
    m_defaultButton = button;
    button->setDefault(true);
}

void FormCommon::ApplyDefinitionProperties()
{
    const auto children = m_form.findChildren<QWidget*>();
    // Contained widgets take their sizes before their containers do: a container's
    // size then passes over a field that has its own, instead of laying out its
    // text once more in a size it never shows.
    std::for_each(children.rbegin(), children.rend(), [](QWidget* child) { ApplyFontProperties(*child); });
    std::vector<QWidget*> fitted;
    for (QWidget* child : children) {
        ApplyImageProperties(*child);
        if (child->property("fitWidth").toBool()) {
            fitted.push_back(child);
        }
    }
    CondenseToDefinedWidths(fitted);
}

void FormCommon::Show()
{
    if (!m_placed) {
        CentreOnScreen(m_form);
        m_placed = true;
    }
    m_form.show();
    m_form.raise();
    m_form.activateWindow();
    FocusFirstTabStop();
}

void FormCommon::FocusFirstTabStop()
{
    QWidget* focus = m_form.focusWidget();
    if (focus == nullptr) {
        focus = &m_form;
        do {
            focus = focus->nextInFocusChain();
        } while (focus != &m_form && !(focus->isEnabled() && (focus->focusPolicy() & Qt::TabFocus)));
        if (focus == &m_form) {
            return;
        }
        focus->setFocus(Qt::TabFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(focus)) {
            edit->selectAll();
        }
    }
}

bool FormCommon::ClickButtonWithAccessKey(int key)
{
    const QKeySequence wanted(QKeyCombination(Qt::AltModifier, Qt::Key(key)));
    const auto buttons = m_form.findChildren<QAbstractButton*>();
    for (QAbstractButton* button : buttons) {
        if (button->isVisible() && button->isEnabled() && QKeySequence::mnemonic(button->text()) == wanted) {
            button->click();
            return true;
        }
    }
    return false;
}

bool FormCommon::Event(const QEvent& event)
{
    if (event.type() == QEvent::PolishRequest && !m_form.isVisible()) {
        return true;
    }
    if (event.type() == QEvent::Polish && !m_propertiesApplied) {
        m_propertiesApplied = true;
        ApplyDefinitionProperties();
    }
    return false;
}

bool FormCommon::KeyPress(const QKeyEvent& event)
{
    if (IsEnterKey(event) && m_defaultButton && m_defaultButton->isEnabled()) {
        m_defaultButton->click();
        return true;
    }
    if (event.key() == Qt::Key_Escape) {
        return true;
    }
    const bool onButton = qobject_cast<QAbstractButton*>(m_form.focusWidget()) != nullptr;
    return onButton && event.modifiers() == Qt::NoModifier && ClickButtonWithAccessKey(event.key());
}
