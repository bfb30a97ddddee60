/*
 * Colours the program in two layers: a palette for what the style draws itself, and a style sheet
 * for borders, gradients, tabs and check marks. ApplyTheme puts them on in a fixed order:
 * resources, style, palette, style sheet. Several colours stand in both layers, such as #3d7bd9
 * for the selection and #3a5282 for edges, so a change of shade has to be made in both.
 */
#include "frontend/Theme.h"

#include "frontend/Resources.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace {

QPalette CobaltPalette()
{
    const QColor window(0x1c, 0x2b, 0x4a);
    const QColor base(0x14, 0x20, 0x38);
    const QColor button(0x26, 0x3a, 0x63);
    const QColor text(0xe6, 0xec, 0xf5);
    const QColor highlight(0x3d, 0x7b, 0xd9);
    const QColor disabledText(0x7d, 0x8a, 0xa3);

    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    // Alternate rows take the window's colour, a little lighter than Base, so striping stays
    // faint.
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::ToolTipBase, QColor(0x26, 0x3a, 0x63));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, disabledText);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0x7f, 0xb8, 0xff));
    // The shades for raised and sunken edges run from light to dark, with Button between Midlight
    // and Mid; keep that order or bevels look inverted.
    palette.setColor(QPalette::Light, QColor(0x3a, 0x52, 0x82));
    palette.setColor(QPalette::Midlight, QColor(0x2f, 0x46, 0x73));
    palette.setColor(QPalette::Mid, QColor(0x18, 0x25, 0x40));
    palette.setColor(QPalette::Dark, QColor(0x0f, 0x18, 0x2b));
    palette.setColor(QPalette::Shadow, QColor(0x08, 0x0d, 0x18));
    // setColor without a group sets all the groups, so the disabled shades must come after the
    // general ones or they would be overwritten.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    // A disabled field takes the window's colour and so blends into its surroundings.
    palette.setColor(QPalette::Disabled, QPalette::Base, window);
    return palette;
}

// Among equally specific rules the later one wins. A pressed button is also hovered, so :pressed
// has to follow :hover. The :disabled rule for indicators changes just the border, so a checked
// box keeps its fill and mark when disabled.
constexpr char StyleSheet[] = R"(
QTabWidget::pane { border: 1px solid #3a5282; top: -1px; }
QTabBar::tab { background: #1c2b4a; color: #c9d4e6; border: 1px solid #3a5282; padding: 3px 5px; }
QTabBar::tab:selected { background: #26406e; color: #ffffff; border-bottom-color: #26406e; }
QTabBar::tab:hover:!selected { background: #233763; }
QPushButton { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #31518a, stop:1 #223a66);
              border: 1px solid #4a6aa3; border-radius: 3px; padding: 3px 8px; }
QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #3b63a8, stop:1 #2a4a80); }
QPushButton:pressed { background: #1a2d52; }
QPushButton:disabled { background: #1f2f50; border-color: #2d4068; }
QToolButton:hover { background: #2a4a80; border: 1px solid #4a6aa3; border-radius: 3px; }
QListView, QTreeView, QPlainTextEdit, QLineEdit { border: 1px solid #3a5282; selection-background-color: #3d7bd9; }
QCheckBox::indicator, QListView::indicator, QTreeView::indicator { width: 11px; height: 11px;
                                             border: 1px solid #7f9cc9; border-radius: 2px; background: #0f182b; }
QCheckBox::indicator:checked, QListView::indicator:checked, QTreeView::indicator:checked {
                                             background: #3d7bd9; image: url(:/icons/check.png); }
QCheckBox::indicator:disabled, QListView::indicator:disabled, QTreeView::indicator:disabled {
                                             border-color: #4a5a78; }
QSplitter::handle { background: #2f4673; }
QProgressBar { border: 1px solid #3a5282; border-radius: 3px; text-align: center; background: #142038; }
QProgressBar::chunk { background: #3d7bd9; }
)";

} // namespace

void ApplyTheme(QApplication& application)
{
    // Comes before the style sheet, which takes its check mark from the resource path
    // :/icons/check.png.
    LoadResources();
    // The default look stays when Fusion is missing.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        application.setStyle(fusion);
    // Set after the style, because a change of style may bring back default colours.
    application.setPalette(CobaltPalette());
    application.setStyleSheet(QString::fromLatin1(StyleSheet));
}
