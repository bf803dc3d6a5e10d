#pragma once

// The splash window shown while the program starts: the product and module
// names from the settings file slide in from the left after the logo, the
// program's scale factor is taken from the window's width, the data
// archives waiting in the data folder are applied, and the window closes by
// itself; when the program is asked to close meanwhile (a SIGTERM), at its
// next step, leaving the archives for the next start.

#include <QDialog>
#include <QList>
#include <QTimer>
#include <exception>

class QLabel;

class TSplashScreen : public QDialog {
    Q_OBJECT
public:
    // Reads the look and the product labels from the settings file; a look
    // value that is missing or no whole number gives that reader's default.
    explicit TSplashScreen(QWidget *parent = nullptr);

    // Shows the window modally until it closes by itself; a failure while
    // applying the data archives is raised again once the window has closed.
    int exec() override;

    // The user cannot dismiss the window.
    void reject() override {}

    // Scales every wait of the animation: 1 gives the program's own pace
    // (about five seconds in all at the design width), 0 runs it as fast as
    // the event loop turns.
    double TimeScale = 1.0;

    QWidget *pnlAvvio = nullptr;
    QWidget *pnlObj = nullptr;
    QLabel *imgLogo = nullptr;
    QLabel *lblProdotto = nullptr;
    QLabel *lblModulo = nullptr;
    QLabel *lblAvvio = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // One widget sliding right one pixel a step while its left edge is at
    // most Limit, for Steps steps, the screen refreshed every PerFrame steps.
    struct Slide {
        QWidget *Widget;
        int Limit;
        int Steps;
        int PerFrame;
    };

    void FormCreate();
    void ScroolText();
    void NextFrame();
    void Finish();
    int Wait(double ms) const;

    QList<Slide> m_slides;
    qsizetype m_slide = 0;
    int m_step = 0;
    int m_pauseMs = 0;
    bool m_started = false;
    QTimer m_frames;
    std::exception_ptr m_failure;
};
