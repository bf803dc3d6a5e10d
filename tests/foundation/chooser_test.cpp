/*
 * Drives the real QtChooser dialogs inside a running application. OpenFile and Folder block in a
 * modal dialog until it closes, so each test first schedules a callback with whenListed. The
 * callback finds the dialog and waits for its folder to be listed. It then checks that every
 * visible detail column is wide enough, and either types a path and presses Enter or cancels. The
 * test then compares the path the chooser returned.
 */
#include "chooser.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Acts on the file dialog once it is shown and has listed its folder, so
// exec() returns.
void whenListed(std::function<void(QFileDialog *, QTreeView *)> act)
{
    // A zero-delay timer fires only once events are processed, and that happens inside the
    // dialog's exec(), so by then the active modal widget is the dialog.
    QTimer::singleShot(0, [act] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto *details = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
        if (details)
            QTest::qWaitFor([details] { return details->model()->rowCount(details->rootIndex()) > 0; }, 10000);
        EXPECT_NE(details, nullptr);
        if (details)
            act(dialog, details);
        // Rejecting a dialog that is still open makes exec() return even when the act stopped
        // early on a failed check, so the test cannot hang.
        if (dialog->isVisible()) // the act did not close it
            dialog->reject();
    });
}

// Every column of the details is as wide as its header and its texts.
void expectWholeColumns(QTreeView *details)
{
    QHeaderView *header = details->header();
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        // QTreeView declares sizeHintForColumn as protected. Calling it through QAbstractItemView,
        // where it is public, reaches the same virtual override and gives the width the column's
        // contents ask for.
        const int needed = qMax(header->sectionSizeHint(column), static_cast<QAbstractItemView *>(details)->sizeHintForColumn(column));
        EXPECT_GE(header->sectionSize(column), needed)
            << header->model()->headerData(column, Qt::Horizontal).toString().toStdString();
    }
}

// Types a path into the dialog's name box and presses Enter, as a user does.
void type(QFileDialog *dialog, const QString &path)
{
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(path);
    QTest::keyClick(name, Qt::Key_Return);
}

TEST(ChooserTest, TheFileDialogShowsItsColumnsWholeAndGivesTheFileChosen)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString list = folder.filePath(QStringLiteral("LAZIO_2023_PARTE_A.trf"));
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A file of this size gives the size column a longer text that the column has to fit.
    file.write(QByteArray(230000, 'x'));
    file.close();

    QtChooser qt;
    whenListed([&list](QFileDialog *dialog, QTreeView *details) {
        dialog->setViewMode(QFileDialog::Detail);
        expectWholeColumns(details);
        type(dialog, list);
    });
    EXPECT_EQ(qt.OpenFile(QStringLiteral("Apri file esistenti"), folder.path(),
                          QStringLiteral("Tariffa Prezzi (*.trf)")),
              list);

    // A cancelled dialog gives an empty string.
    whenListed([](QFileDialog *dialog, QTreeView *) { dialog->reject(); });
    EXPECT_EQ(qt.OpenFile(QStringLiteral("Apri"), folder.path(), QStringLiteral("Tariffa Prezzi (*.trf)")), QString());
}

TEST(ChooserTest, TheFolderDialogGivesTheFolderChosen)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Prezzari")));
    const QString chosen = folder.filePath(QStringLiteral("Prezzari"));

    QtChooser qt;
    whenListed([&chosen](QFileDialog *dialog, QTreeView *details) {
        dialog->setViewMode(QFileDialog::Detail);
        expectWholeColumns(details);
        type(dialog, chosen);
    });
    EXPECT_EQ(qt.Folder(QStringLiteral("Cartella"), folder.path()), chosen);
}

} // namespace
