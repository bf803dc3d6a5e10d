/*
 * Routes the program's message boxes and beep through one Notifier. notifier() returns the one
 * installed by SetNotifier, or else a QtNotifier built on first use. The Qt boxes are modal over
 * the active window and show their text as plain text.
 */
#include "notifier.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

Notifier *installed = nullptr;

void showBox(QMessageBox::Icon icon, const QString &title, const QString &text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

void QtNotifier::Warning(const QString &title, const QString &text)
{
    showBox(QMessageBox::Warning, title, text);
}

void QtNotifier::Message(const QString &title, const QString &text)
{
    showBox(QMessageBox::Information, title, text);
}

int QtNotifier::Question(const QString &title, const QString &text, const QStringList &buttons, int defaultButton)
{
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::NoButton, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    QList<QAbstractButton *> added;
    for (const QString &caption : buttons)
        added.append(box.addButton(caption, QMessageBox::ActionRole));
    // A default index outside the added buttons is ignored, so Enter gets no set default.
    if (defaultButton >= 0 && defaultButton < added.size())
        box.setDefaultButton(qobject_cast<QPushButton *>(added[defaultButton]));
    box.exec();
    // indexOf gives -1 when clickedButton() is nullptr, which happens when the box is escaped with
    // no escape button.
    return int(added.indexOf(box.clickedButton()));
}

void QtNotifier::Beep()
{
    QApplication::beep();
}

Notifier &notifier()
{
    static QtNotifier qtNotifier;
    return installed ? *installed : qtNotifier;
}

void SetNotifier(Notifier *n)
{
    installed = n;
}
