#include "TForm.h"

#include <QShowEvent>

TForm::TForm(QWidget* parent)
    : QWidget(parent, Qt::Window)
{ }

void TForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (OnShow && !event->spontaneous())
        OnShow(this);
}
