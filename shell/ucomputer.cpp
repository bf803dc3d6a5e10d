/*
 * Builds the folders page of the open page: a scrolled column with one hidden current-folder row,
 * 3 rows for the added positions and 20 for the recent folders, each block under a heading. Update
 * carries out the Tag command. Command 0 clears and sizes the added and recent rows, command 4
 * fills them from the settings file, and command 2 or the end of Load sets the current-folder row
 * from the host's open file. A row is shown only when its folder exists. A click passes the path
 * the row shows at that moment to the host.
 */
#include "ucomputer.h"

#include "clipunit.h"
#include "extend.h"
#include "looks.h"
#include "pageshost.h"
#include "settings.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>

using namespace PageWidgets;

namespace {

// The last component of a folder: the text after its last "/" that is not
// its final character, with every "/" taken out; empty without one.
QByteArray FolderName(const QByteArray &folder)
{
    // Starting at size - 2 skips a trailing slash: "/home/a/b/" finds the slash before "b", takes
    // "b/" and strips it to "b". A folder of size 0 or 1 never enters the loop.
    for (qsizetype i = folder.size() - 2; i >= 0; --i)
        if (folder[i] == '/')
            return StrTran(folder.mid(i + 1), "/", "");
    return {};
}

bool FolderExists(const QByteArray &folder)
{
    return QFileInfo(QString::fromUtf8(folder)).isDir();
}

void ShowFolder(ListRow &row, const QByteArray &folder)
{
    const QString path = QString::fromUtf8(folder);
    row.SetTexts(QString::fromUtf8(FolderName(folder)), path);
    row.Panel->setToolTip(path);
}

} // namespace

TComputer::TComputer(PagesHost &host, QWidget *parent) : TFrame(parent), m_host(host)
{
    InitPictures();
    // Created without a parent; Scrolling at the end puts it under this frame.
    pnlComputer = new ClickPanel;
    QBoxLayout *rows = Column(pnlComputer);
    rows->setContentsMargins(0, 0, 40, 0);
    // The lambda adds a heading band to rows and returns its label, so the three headings share
    // the same margins.
    const auto heading = [&](const QString &text, int height) {
        auto *band = new QWidget(pnlComputer);
        band->setFixedHeight(height);
        QBoxLayout *layout = Column(band);
        layout->setContentsMargins(0, 9, 0, 9);
        QLabel *label = Heading(band, text);
        layout->addWidget(label);
        rows->addWidget(band);
        return label;
    };
    labelTitleCartellaCorrente = heading(QStringLiteral("Cartella corrente"), 38);
    pnlCartellaCorrente = AddRow(rows);
    // The current-folder row is sized here, unscaled, and hidden. Initialise skips it.
    pnlCartellaCorrente.Size(44, 35, 6);
    pnlCartellaCorrente.Panel->hide();
    labelTitleCatelleAggiunte = heading(QStringLiteral("Cartelle aggiunte"), 40);
    for (int n = 1; n <= AggiunteRows; ++n)
        pnlCartellaAggiunte.append(AddRow(rows));
    labelTitleCatelleRecenti = heading(QStringLiteral("Cartelle recenti"), 40);
    for (int n = 1; n <= RecentRows; ++n)
        pnlCartellaRecente.append(AddRow(rows));
    rows->addStretch(1);
    Scrolling(this, pnlComputer);
}

ListRow TComputer::AddRow(QLayout *layout)
{
    ListRow row = MakeListRow(pnlComputer, QStringLiteral(":/forms/listfolder.png"));
    ClickPanel *panel = row.Panel;
    QLabel *path = row.Path;
    // Holding the left button shows the pressed look; the same handler on move keeps it while the
    // pointer drags across the row.
    panel->OnMouseDown = [panel](QMouseEvent *event) {
        SelectBtnAvvioStandard(event->buttons() & Qt::LeftButton, panel);
    };
    panel->OnMouseMove = panel->OnMouseDown;
    panel->OnMouseLeave = [panel] { UnselectBtnAvvioStandard(panel, PageColor()); };
    // The path label is read when clicked, so the click follows whatever text ShowFolder last put
    // in the row.
    panel->OnClick = [this, path] { SelectCartella(path->text()); };
    layout->addWidget(panel);
    return row;
}

QList<ListRow *> TComputer::AllRows()
{
    // The pointers point into the row lists, so they stay valid only while the lists are not
    // changed; they are filled once in the constructor.
    QList<ListRow *> all{&pnlCartellaCorrente};
    for (ListRow &row : pnlCartellaAggiunte)
        all.append(&row);
    for (ListRow &row : pnlCartellaRecente)
        all.append(&row);
    return all;
}

void TComputer::Update()
{
    switch (Tag) {
    case 0:
        Initialise();
        break;
    case 1:
        pnlComputer->SetColor(PageColor());
        for (ListRow *row : AllRows())
            row->Panel->SetColor(PageColor());
        break;
    case 2:
        ShowCurrentFolder();
        break;
    case 4:
        Load();
        break;
    case 5:
        for (ListRow *row : AllRows())
            SelectBtnAvvioStandard(false, row->Panel);
        break;
    default:
        break;
    }
}

void TComputer::Initialise()
{
    for (ListRow *row : AllRows()) {
        if (row == &pnlCartellaCorrente)
            continue;
        row->SetTexts(QString(), QString());
        row->Panel->hide();
        row->Size(Scaled(44), Scaled(35), Scaled(6));
    }
}

void TComputer::Load()
{
    const IniFile ini(SettingsPath());
    for (int n = 1; n <= AggiunteRows; ++n) {
        const QByteArray value = Settings::Read(ini, Settings::TextRead{Settings::Aggiunta(n), ""});
        ListRow &row = pnlCartellaAggiunte[n - 1];
        ShowFolder(row, value);
        // An added position is shown only if it is set and is still an existing folder.
        row.Panel->setVisible(!Empty(value) && FolderExists(value));
    }
    // Each folder of the recent files is listed at its first occurrence.
    QList<QByteArray> seen;
    for (int n = 1; n <= RecentRows; ++n) {
        const QByteArray value = Settings::Read(ini, Settings::TextRead{Settings::Recent(n), ""});
        // The folder is the text before the last slash: "C:/work/list.txt" gives "C:/work". A
        // value with no slash gives an empty folder, which FolderExists rejects.
        const qsizetype slash = value.lastIndexOf('/');
        const QByteArray folder = slash < 0 ? QByteArray() : value.left(slash);
        ListRow &row = pnlCartellaRecente[n - 1];
        ShowFolder(row, folder);
        row.Panel->setVisible(!Empty(value) && FolderExists(folder) && !seen.contains(folder));
        // The folder is recorded even when its row stays hidden, so later duplicates stay hidden
        // too.
        seen.append(folder);
    }
    ShowCurrentFolder();
}

// The current-folder row shows the folder of the price list open now, and
// is hidden while none is open.
void TComputer::ShowCurrentFolder()
{
    const QString file = m_host.CurrentFile();
    // With no open file the folder is empty and the row is hidden; otherwise it is the absolute
    // folder of the open file.
    const QByteArray folder = file.isEmpty() ? QByteArray() : QFileInfo(file).absolutePath().toUtf8();
    ShowFolder(pnlCartellaCorrente, folder);
    pnlCartellaCorrente.Panel->setVisible(!folder.isEmpty() && FolderExists(folder));
}

void TComputer::SelectCartella(const QString &cPath)
{
    m_host.OpenFileTariffa(cPath);
}
