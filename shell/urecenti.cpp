/*
 * Lists the recent works as clickable rows numbered 1 to RowCount, each showing a file name and
 * its folder. Update dispatches on Tag to clear the rows, recolour them, unlight the lit row,
 * reload them from the settings file or run SelectObjRecenti over them all. LastRow holds the row
 * currently lit, and every lighting step goes through SelectObjRecenti so that the previous row is
 * unlit first. Clicking a row passes the exact path read for it to the host's OpenTariffaEx.
 */
#include "urecenti.h"

#include "clipunit.h"
#include "extend.h"
#include "looks.h"
#include "pagewidgets.h"
#include "pageshost.h"
#include "settings.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

using namespace PageWidgets;

TRecenti::TRecenti(PagesHost &host, QWidget *parent) : TFrame(parent), m_host(host)
{
    InitPictures();
    pnlRecenti = new ClickPanel;
    // A move over the panel outside any row unlights the last lit row.
    pnlRecenti->OnMouseMove = [this](QMouseEvent *) { Unlight(LastRow); };
    QBoxLayout *rows = Column(pnlRecenti);
    for (int n = 1; n <= RowCount; ++n) {
        Rows[n] = MakeListRow(pnlRecenti, QStringLiteral(":/forms/listdocument.png"));
        ClickPanel *row = Rows[n].Panel;
        // Each lambda captures n by value, so each row reports its own number.
        row->OnMouseDown = [this, n](QMouseEvent *) { SelectObjRecenti(n, true); };
        row->OnMouseMove = [this, n](QMouseEvent *event) {
            // The row shows the pressed colour only while the left button is held during the move,
            // and the hover colour otherwise.
            SelectObjRecenti(n, event->buttons() & Qt::LeftButton);
        };
        row->OnClick = [this, n] { UfcSelectFile(m_files[n]); };
        rows->addWidget(row);
    }
    rows->addStretch(1);
    Scrolling(this, pnlRecenti);
}

void TRecenti::Update()
{
    // Tag values other than 0, 1, 4, 5 and 6 do nothing.
    switch (Tag) {
    case 0:
        Initialise();
        break;
    case 1:
        ApplyColors();
        break;
    case 4:
        Unlight(LastRow);
        break;
    case 5:
        Load();
        break;
    case 6:
        // Each step unlights the row before it, so only the last row keeps the hover colour and
        // LastRow becomes RowCount.
        for (int n = 1; n <= RowCount; ++n)
            SelectObjRecenti(n, false);
        break;
    default:
        break;
    }
}

void TRecenti::Initialise()
{
    // Resets LastRow to 1 so that Unlight always has an existing row to work on before any hover.
    LastRow = 1;
    for (int n = 1; n <= RowCount; ++n) {
        Rows[n].SetTexts(QString(), QString());
        Rows[n].Panel->setToolTip(QString());
        Rows[n].Panel->hide();
        m_files[n].clear();
        Rows[n].Size(Scaled(44), Scaled(45), Scaled(6));
    }
}

void TRecenti::ApplyColors()
{
    PressedColor = LitColor(true);
    HoverColor = LitColor(false);
    pnlRecenti->SetColor(PageColor());
    for (int n = 1; n <= RowCount; ++n)
        Rows[n].Panel->SetColor(PageColor());
}

void TRecenti::Load()
{
    const IniFile ini(SettingsPath());
    for (int n = 1; n <= RowCount; ++n) {
        const QByteArray value = Settings::Read(ini, Settings::TextRead{Settings::Recent(n), ""});
        // Splits at the last slash: "a/b/c.dat" gives name "c.dat" and folder "a/b". With no
        // slash, lastIndexOf gives -1, so mid(0) is the whole value and the folder is empty.
        const qsizetype slash = value.lastIndexOf('/');
        const QString name = QString::fromUtf8(value.mid(slash + 1));
        const QString folder = QString::fromUtf8(slash < 0 ? QByteArray() : value.left(slash));
        Rows[n].SetTexts(name, folder);
        // A row opens the path it was read from (a name without a folder
        // too), not one put together again from its two labels.
        m_files[n] = QString::fromUtf8(value);
        Rows[n].Panel->setToolTip(m_files[n]);
        // A row is shown only when its key has text and names an existing file; empty or stale
        // rows stay hidden.
        Rows[n].Panel->setVisible(!Empty(value) && QFileInfo(m_files[n]).isFile());
    }
}

void TRecenti::Unlight(int row)
{
    Rows[size_t(row)].Panel->SetColor(PageColor());
}

void TRecenti::SelectObjRecenti(int nIndex, bool lPressed)
{
    // Moving onto another row unlights the row lit before it, so only one row is lit at a time.
    if (nIndex != LastRow) {
        Unlight(LastRow);
        LastRow = nIndex;
    }
    Rows[size_t(nIndex)].Panel->SetColor(lPressed ? PressedColor : HoverColor);
    Last_Obj = 3;
}

void TRecenti::UfcSelectFile(const QString &cFile)
{
    m_host.OpenTariffaEx(cFile);
}
