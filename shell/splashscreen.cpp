#include "splashscreen.h"

#include "closesignals.h"
#include "dataarchives.h"
#include "extend.h"
#include "looks.h"
#include "numbers.h"
#include "settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

namespace {

constexpr int DesignWidth = 500;
constexpr int DesignHeight = 280;

// The screen is refreshed every few steps of a slide; a refresh lasts one
// frame.
constexpr double FrameMs = 16;
// The pause before closing: trunc(18000 / s) + 1 turns of the event loop,
// about a hundred to the millisecond.
constexpr double PauseTurnsPerMs = 100;
// The longest wait for another copy that applies the data archives: what
// it has not applied by then waits for the next start.
constexpr qint64 ArchiveWaitMs = 120000;

// trunc(Count / s) + 1 turns of a loop; a step every third turn.
int Turns(double count, double s)
{
    return s > 0 ? int(std::trunc(count / s)) + 1 : 1;
}

int StepsOf(int turns)
{
    return (turns - 1) / 3 + 1;
}

QLabel *NameLabel(QWidget *parent, const char *name, int pixelSize)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1StringView(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    return label;
}

QWidget *FillingPanel(QWidget *parent, const char *name)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QLatin1StringView(name));
    auto *layout = new QVBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    return panel;
}

} // namespace

TSplashScreen::TSplashScreen(QWidget *parent) : QDialog(parent)
{
    Q_INIT_RESOURCE(shell);
    setObjectName(QStringLiteral("SplashScreen"));
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    resize(DesignWidth, DesignHeight);

    pnlAvvio = FillingPanel(this, "pnlAvvio");
    pnlObj = FillingPanel(pnlAvvio, "pnlObj");

    imgLogo = new QLabel(pnlObj);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setPixmap(QPixmap(QStringLiteral(":/forms/splashlogo.png")));
    imgLogo->setScaledContents(true);
    imgLogo->setGeometry(-184, 6, 187, 75);

    lblProdotto = NameLabel(pnlObj, "lblProdotto", 64);
    lblModulo = NameLabel(pnlObj, "lblModulo", 29);
    lblAvvio = NameLabel(pnlObj, "lblAvvio", 13);
    lblAvvio->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblAvvio->setText(QStringLiteral("Avvio in corso..."));
    auto *bottom = new QVBoxLayout(pnlObj);
    bottom->setContentsMargins(10, 0, 0, 10);
    bottom->addStretch();
    bottom->addWidget(lblAvvio);

    FormCreate();

    lblProdotto->adjustSize();
    lblProdotto->move(-300, 80);
    lblModulo->adjustSize();
    lblModulo->move(-300, 160);

    if (QScreen *screen = this->screen())
        move(screen->geometry().center() - rect().center());

    m_frames.setTimerType(Qt::PreciseTimer);
    connect(&m_frames, &QTimer::timeout, this, &TSplashScreen::NextFrame);
}

void TSplashScreen::FormCreate()
{
    Sfondo = 1;
    StyleOffice = 1;
    ColorOffice = 1;
    {
        const IniFile ini(SettingsPath());
        Sfondo = Settings::Read(ini, Settings::Splash::Sfondo).value;
        StyleOffice = Settings::Read(ini, Settings::Splash::Style).value;
        ColorOffice = Settings::Read(ini, Settings::Splash::Color).value;
        lblProdotto->setText(QString::fromUtf8(Settings::Read(ini, Settings::Splash::Pacchetto)));
        lblModulo->setText(QString::fromUtf8(Settings::Read(ini, Settings::Splash::Modulo)));
    }
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, RibbonColor(ColorOffice, 1));
    setPalette(palette);
}

int TSplashScreen::exec()
{
    const int result = QDialog::exec();
    if (m_failure)
        std::rethrow_exception(std::exchange(m_failure, nullptr));
    return result;
}

void TSplashScreen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_started) {
        m_started = true;
        ScroolText();
    }
}

// The logo, then the product name, then the module name slide in from the
// left; each name stops one pixel right of its centred place. The number of
// steps, and so the time, shrinks as the window grows.
void TSplashScreen::ScroolText()
{
    const double s = double(width()) / DesignWidth;
    nFattoreScala = s;
    const auto centred = [this](const QLabel *label) {
        return int(RoundToInt((width() - label->width()) * 0.5));
    };
    m_slides = {
        {imgLogo, 10, StepsOf(Turns(3000, s)), 19},
        {lblProdotto, centred(lblProdotto), StepsOf(Turns(6000, s)), 20},
        {lblModulo, centred(lblModulo), StepsOf(Turns(9000, s)), 22},
    };
    m_pauseMs = int(Turns(18000, s) / PauseTurnsPerMs);
    m_slide = 0;
    m_step = 0;
    m_frames.start(Wait(FrameMs));
}

void TSplashScreen::NextFrame()
{
    // The program is asked to close: the window goes at once.
    if (CloseSignals::Asked()) {
        m_frames.stop();
        done(QDialog::Rejected);
        return;
    }
    const Slide &slide = m_slides[m_slide];
    for (int n = 0; n < slide.PerFrame && m_step < slide.Steps; ++n, ++m_step) {
        if (slide.Widget->x() <= slide.Limit)
            slide.Widget->move(slide.Widget->x() + 1, slide.Widget->y());
    }
    if (m_step < slide.Steps)
        return;
    m_step = 0;
    if (++m_slide < m_slides.size())
        return;
    m_frames.stop();
    QTimer::singleShot(Wait(m_pauseMs), this, &TSplashScreen::Finish);
}

// The data archives are applied while the window is still on the screen;
// then it closes. While another copy of the program applies them, the
// window stays, drawn, until that copy is done.
void TSplashScreen::Finish()
{
    QElapsedTimer waited;
    waited.start();
    const auto waiting = [&waited] {
        QCoreApplication::processEvents();
        return !CloseSignals::Asked() && waited.elapsed() < ArchiveWaitMs;
    };
    try {
        for (const char *name : {"Prezzari", "Loghi"}) {
            if (!CloseSignals::Asked()) // else they wait for the next start
                UnzipFile(name, waiting);
        }
    } catch (...) {
        m_failure = std::current_exception();
    }
    done(QDialog::Rejected);
}

int TSplashScreen::Wait(double ms) const
{
    return int(std::lround(ms * TimeScale));
}
