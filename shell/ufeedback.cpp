/*
 * Builds the feedback page: a 592-pixel column of three rows, one per entry of Kinds, each with a
 * button and two captions beside it. Each button's click builds that row's mail link through
 * Message and passes it to GoFeedback. Update commands 1 and 6 act on all three buttons together.
 */
#include "ufeedback.h"

#include "dataarchives.h"
#include "extend.h"
#include "looks.h"
#include "pagewidgets.h"
#include "settings.h"

#include <QBoxLayout>
#include <QLabel>

using namespace PageWidgets;

namespace {

// Texts of one feedback kind: button picture and caption, the two captions beside it, and the
// subject and body of the prepared message.
struct Kind {
    const char *picture;
    const char *button;
    const char *up;
    const char *down;
    const char *subject;
    const char *body;
};

const Kind Kinds[3] = {
    {":/forms/feedbacksmile.png", "Invia smile", "Mi piace qualcosa",
     "Ci fa piacere sapere quanto i cambiamenti introdotti risultano utili.", "Mi piace qualcosa",
     "Ci fa piacere sapere quanto i cambiamenti introdotti risultano utili."},
    {":/forms/feedbackfrown.png", "Invia faccia imbronciata", "Non mi piace qualcosa",
     "Se c'è un problema, vorremmo saperlo per correggerlo.", "Non mi piace qualcosa",
     "Se c'e' un problema, vorremmo saperlo per correggerlo."},
    {":/forms/feedbackidea.png", "Invia Suggerimento", "Ho un suggerimento",
     "Si ha un'idea per una nuova caratteristica o un miglioramento?", "Ho un suggerimento",
     "Si ha un'idea per una nuova caratteristica o un miglioramento?"},
};

const QColor TextColor = QColor::fromRgb(0x444444);

} // namespace

TFeedback::TFeedback(QWidget *parent) : TFrame(parent)
{
    InitPictures();
    QBoxLayout *frame = Row(this);
    pnlFeedback = new Panel(this);
    pnlFeedback->setFixedWidth(592);
    frame->addWidget(pnlFeedback);
    frame->addStretch(1);
    QBoxLayout *rows = Column(pnlFeedback);
    for (int i = 0; i < 3; ++i) {
        const Kind &kind = Kinds[i];
        auto *row = new QWidget(pnlFeedback);
        // 86 pixels for the button plus the 15-pixel top margin.
        row->setFixedHeight(86 + 15);
        QBoxLayout *line = Row(row);
        line->setContentsMargins(45, 15, 0, 0);
        FeedbackRow &r = Rows[size_t(i)];
        r.btn = new LineButton(row, QString::fromLatin1(kind.picture), QString::fromUtf8(kind.button));
        line->addWidget(r.btn);
        auto *texts = new QVBoxLayout;
        texts->setContentsMargins(20, 8, 0, 0);
        texts->setSpacing(6);
        r.lblUp = Caption(row, QString::fromUtf8(kind.up), 19, false, TextColor);
        r.lblDown = Caption(row, QString::fromUtf8(kind.down), 13, false, TextColor);
        r.lblDown->setWordWrap(true);
        texts->addWidget(r.lblUp);
        texts->addWidget(r.lblDown);
        texts->addStretch(1);
        line->addLayout(texts, 1);
        // i is captured by value, so each button builds its own kind's message when clicked.
        r.btn->Client->OnClick = [i] { GoFeedback(Message(i)); };
        rows->addWidget(row);
    }
    rows->addStretch(1);
}

QUrl TFeedback::Message(int row)
{
    // row must be 0, 1 or 2; it indexes Kinds with no check.
    const Kind &kind = Kinds[row];
    return MailUrl(SupportAddress(), QString::fromUtf8(kind.subject),
                   QString::fromUtf8(kind.body) + QStringLiteral("\n\r\n\r"));
}

void TFeedback::Update()
{
    switch (Tag) {
    case 1:
        pnlFeedback->SetColor(PageColor());
        for (FeedbackRow &row : Rows)
            row.btn->ApplyStyleSize();
        break;
    case 6:
        for (FeedbackRow &row : Rows)
            row.btn->Select(false);
        for (FeedbackRow &row : Rows)
            row.btn->Unselect();
        break;
    default:
        break;
    }
}
