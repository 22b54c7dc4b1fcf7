// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

// A bare Qt window, without the viewer's screen-reader layer, that does what the tab list does on a switch: a
// list whose selection moves from one child to the other (SelectionRemove, then Selection), one child hidden and
// the other shown. Its press button makes the switch. What Qt's own bridge then tells shows which of the gaps the
// layer fills this Qt still has (test_atspi_gaps.py).

#include "AccessibleSelection.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// The list: its two labels, the shown one selected.
class ProbeList : public QAccessibleWidget, public AccessibleSelection
{
public:
    explicit ProbeList(QWidget* list)
        : QAccessibleWidget(list, QAccessible::PageTabList)
    { }

    int selectedItemCount() const override { return 1; }
    QAccessibleInterface* selectedItem(int index) const override { return index == 0 ? shown() : nullptr; }
    bool isSelected(QAccessibleInterface* child) const override { return child && child == shown(); }
    bool select(QAccessibleInterface* child) override { return child == shown(); }
    bool unselect(QAccessibleInterface*) override { return false; }
    bool selectAll() override { return false; }
    bool clear() override { return false; }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        void* selection = castToSelection(this, t);
        return selection ? selection : QAccessibleWidget::interface_cast(t);
    }

private:
    QAccessibleInterface* shown() const
    {
        for (int k = 0; k < childCount(); ++k)
            if (QAccessibleInterface* c = child(k); c && c->object() && static_cast<QWidget*>(c->object())->isVisible())
                return c;
        return nullptr;
    }
};

QAccessibleInterface* factory(const QString&, QObject* object)
{
    if (object && object->objectName() == QLatin1String("list") && object->isWidgetType())
        return new ProbeList(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QAccessible::installFactory(factory);
    QWidget window;
    window.setWindowTitle(QStringLiteral("gap probe"));
    auto* layout = new QVBoxLayout(&window);
    auto* button = new QPushButton(QStringLiteral("switch"), &window);
    // Named before it is anyone's child, so that its accessible is the list's from the first.
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("list"));
    list->setParent(&window);
    auto* inner = new QVBoxLayout(list);
    auto* first = new QLabel(QStringLiteral("first"), list);
    auto* second = new QLabel(QStringLiteral("second"), list);
    inner->addWidget(first);
    inner->addWidget(second);
    second->hide();
    layout->addWidget(button);
    layout->addWidget(list);
    QObject::connect(button, &QPushButton::clicked, [=] {
        first->hide();
        second->show();
        QAccessibleEvent removed(first, QAccessible::SelectionRemove);
        QAccessible::updateAccessibility(&removed);
        QAccessibleEvent added(second, QAccessible::Selection);
        QAccessible::updateAccessibility(&added);
    });
    window.resize(300, 200);
    window.show();
    return app.exec();
}
