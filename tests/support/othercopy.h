#pragma once

// Another running copy of the program, for tests of what copies share: this
// test program started again with one test selected, which plays the
// copy's part. It gets what it needs in environment variables, says
// "READY" (and what it has to tell) on a line of its own, and then follows
// the lines of its standard input until that closes.

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <cstdio>
#include <initializer_list>
#include <utility>

class OtherCopy {
public:
    // test: the name of the test that plays the copy ("Suite.Name").
    OtherCopy(const char *test, std::initializer_list<std::pair<const char *, QString>> env)
    {
        QProcessEnvironment all = QProcessEnvironment::systemEnvironment();
        for (const auto &[name, value] : env)
            all.insert(QString::fromLatin1(name), value);
        m_process.setProcessEnvironment(all);
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--gtest_filter=") + QString::fromLatin1(test)});
        ready = ReadLine("READY");
    }
    ~OtherCopy()
    {
        if (m_process.state() != QProcess::NotRunning)
            Crash();
    }

    // What follows "READY" on the copy's line, without the line's end.
    QByteArray ready;

    qint64 Pid() const { return m_process.processId(); }

    // The rest of the next output line that starts with word; empty when the
    // copy ends or keeps silent for silenceMs.
    QByteArray ReadLine(const QByteArray &word, int silenceMs = 20000)
    {
        for (;;) {
            while (!m_process.canReadLine())
                if (!m_process.waitForReadyRead(silenceMs))
                    return {};
            const QByteArray line = m_process.readLine().trimmed();
            if (line.startsWith(word))
                return line.mid(word.size()).trimmed();
        }
    }
    void Send(const QByteArray &line)
    {
        m_process.write(line + '\n');
        m_process.waitForBytesWritten(20000);
    }
    // Ends the way a copy ends; true when it ended well.
    bool Quit()
    {
        m_process.closeWriteChannel();
        return m_process.waitForFinished(20000) && m_process.exitStatus() == QProcess::NormalExit &&
               m_process.exitCode() == 0;
    }
    // Dies at once, leaving what it holds behind.
    void Crash()
    {
        m_process.kill();
        m_process.waitForFinished(20000);
    }

    // In the copy: tells the test that started it that it is ready.
    static void TellReady(const QByteArray &what = {})
    {
        std::printf("\nREADY %s\n", what.constData());
        std::fflush(stdout);
    }
    // In the copy: the next line of its standard input; false once it closes.
    static bool NextLine(QByteArray *line = nullptr)
    {
        QByteArray text;
        for (int c; (c = std::getchar()) != EOF;) {
            if (c == '\n') {
                if (line)
                    *line = text;
                return true;
            }
            text += char(c);
        }
        return false;
    }

private:
    QProcess m_process;
};
